// Sets the groups a user belongs to; no reply is read.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzNetTypes.h"

class vuzNReqSetUserGroups : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20BA;

	vuzNReqSetUserGroups(un32 inUserId, const std::vector<un32>& inGroupIds);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_SetUserGroups"; }
	std::string getName() const override { return "SetUserGroups"; }
};
