// The DHCP servers and scope instances the logged-on user may see, with the user's rights on each,
// for the configuration reload. Both caller's vectors are replaced; the custom-field definitions of
// DHCP servers go to the configuration cache.
#pragma once

#include <string>
#include <vector>

#include "engine/xwDHCPServer.h"
#include "engine/xwScope.h"
#include "netobjects/qvNetRequest.h"

class qdNReqGetDHCPData : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x2085;

	qdNReqGetDHCPData(std::vector<xwDHCPServer>& outServers, std::vector<xwScope>& outScopes);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_GetDHCPData"; }
	std::string getName() const override { return "GetDHCPData"; }

private:
	void readServer(qvNetReader& inReader);

	std::vector<xwDHCPServer>& itsServers;
	std::vector<xwScope>& itsScopes;
};
