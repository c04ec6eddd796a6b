/*
 * Writes the folder ID and then the object IDs into the payload.
 */
#include "netrequests/vuzNReqPlaceInFolder.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqPlaceInFolder::vuzNReqPlaceInFolder(un32 inFolderID, const std::vector<un32>& inObjectIDs)
{
	itsWriter.putUn32(inFolderID);
	vuzWriteList(itsWriter, inObjectIDs);
}
