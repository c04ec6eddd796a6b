// Takes objects out of a folder. No reply is read.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"

class vuzNReqRemoveFromFolder : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x209D;

	vuzNReqRemoveFromFolder(un32 inFolderID, const std::vector<un32>& inObjectIDs);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_RemoveFromFolder"; }
	std::string getName() const override { return "RemoveFromFolder"; }
};
