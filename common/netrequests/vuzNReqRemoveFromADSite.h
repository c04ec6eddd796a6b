// Takes objects out of their Active Directory site. No reply is read.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"

class vuzNReqRemoveFromADSite : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x207F;

	vuzNReqRemoveFromADSite(const std::vector<un32>& inObjectIDs, const std::string& inSaveComment);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_RemoveFromADSite"; }
	std::string getName() const override { return "RemoveFromADSite"; }
};
