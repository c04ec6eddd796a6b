/*
 * Writes the folder ID and its new name, in order.
 */
#include "netrequests/vuzNReqRenameFolder.h"

vuzNReqRenameFolder::vuzNReqRenameFolder(un32 inFolderID, const std::string& inName)
{
	itsWriter.putUn32(inFolderID);
	itsWriter.putString(inName);
}
