/*
 * Fills the request body with one value, the folder ID.
 */
#include "netrequests/vuzNReqDeleteFolder.h"

vuzNReqDeleteFolder::vuzNReqDeleteFolder(un32 inFolderID)
{
	itsWriter.putUn32(inFolderID);
}
