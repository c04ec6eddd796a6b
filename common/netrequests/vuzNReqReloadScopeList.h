// Has the central server's DHCP servers re-read their scope lists. No reply is read.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"

class vuzNReqReloadScopeList : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20E3;

	explicit vuzNReqReloadScopeList(const std::vector<un32>& inServerIDs);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_ReloadScopeList"; }
	std::string getName() const override { return "ReloadScopeList"; }
};
