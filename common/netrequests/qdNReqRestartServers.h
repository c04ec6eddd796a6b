// Restarts the DHCP service of the given DHCP servers.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"

// Does not override doResponse, so this class itself takes nothing from a reply; an empty ID list
// is still written, as a count of 0.
class qdNReqRestartServers : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x6063;

	explicit qdNReqRestartServers(const std::vector<un32>& inServerIDs);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "qdNOT_RestartServer"; }
	std::string getName() const override { return "RestartServers"; }
};
