/*
 * Writes folder ID, parent ID, object type and name in that order, the type widened to 32 bits.
 */
#include "netrequests/vuzNReqUpdateFolder.h"

vuzNReqUpdateFolder::vuzNReqUpdateFolder(un32 inFolderID, un32 inParentFolderID, objectType inObjectType,
                                         const std::string& inName)
{
	itsWriter.putUn32(inFolderID);
	itsWriter.putUn32(inParentFolderID);
	itsWriter.putUn32(static_cast<un32>(inObjectType));
	itsWriter.putString(inName);
}
