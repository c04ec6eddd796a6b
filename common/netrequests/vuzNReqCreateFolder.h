// Creates a folder for objects of a type. No reply is read.
#pragma once

#include <string>

#include "datastruct/qvObjReference.h"
#include "netobjects/qvNetRequest.h"

class vuzNReqCreateFolder : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x2099;

	vuzNReqCreateFolder(un32 inParentFolderID, objectType inObjectType, const std::string& inName);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_CreateFolder"; }
	std::string getName() const override { return "CreateFolder"; }
};
