/*
 * Writes the folder ID first, then the IDs of the objects.
 */
#include "netrequests/vuzNReqRemoveFromFolder.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqRemoveFromFolder::vuzNReqRemoveFromFolder(un32 inFolderID, const std::vector<un32>& inObjectIDs)
{
	itsWriter.putUn32(inFolderID);
	vuzWriteList(itsWriter, inObjectIDs);
}
