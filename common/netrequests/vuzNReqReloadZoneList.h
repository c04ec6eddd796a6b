// Has the central server's DNS servers re-read their zone lists. No reply is read.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"

class vuzNReqReloadZoneList : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x2087;

	explicit vuzNReqReloadZoneList(const std::vector<un32>& inServerIDs);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_ReloadZoneList"; }
	std::string getName() const override { return "ReloadZoneList"; }
};
