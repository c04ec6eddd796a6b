/*
 * Fills the body in fixed order: parent folder ID, object type, name.
 */
#include "netrequests/vuzNReqCreateFolder.h"

vuzNReqCreateFolder::vuzNReqCreateFolder(un32 inParentFolderID, objectType inObjectType, const std::string& inName)
{
	itsWriter.putUn32(inParentFolderID);
	itsWriter.putUn32(static_cast<un32>(inObjectType));
	itsWriter.putString(inName);
}
