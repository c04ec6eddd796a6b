// Changes a folder: its parent, object type and name. No reply is read.
#pragma once

#include <string>

#include "datastruct/qvObjReference.h"
#include "netobjects/qvNetRequest.h"

class vuzNReqUpdateFolder : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x209A;

	vuzNReqUpdateFolder(un32 inFolderID, un32 inParentFolderID, objectType inObjectType, const std::string& inName);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_UpdateFolder"; }
	std::string getName() const override { return "UpdateFolder"; }
};
