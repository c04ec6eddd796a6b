// The DNS part of the configuration cache from the central server: the custom-field definitions
// of DNS servers and zones, then every DNS server with its views and zones, refreshed in place or
// added. Runs during the reload, whose batch holds back the change notices. The caller's two sets
// get the IDs of the cached servers and of the cached, loaded zones that the reply no longer
// holds; the caller removes them.
#pragma once

#include <set>
#include <string>

#include "netobjects/qvNetRequest.h"

class vuzNReqGetDNSData : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x2084;

	// The bytes of the smallest server record: ID, two texts, two addresses, platform, state, a
	// text, port, two flags, type, subtype, three texts, nine flags, no values and no views.
	static constexpr un32 kMinServerRecordSize = 4 + 2 + 32 + 2 + 1 + 2 + 2 + 2 + 3 + 9 + 4 + 4;

	vuzNReqGetDNSData(std::set<un32>& outMissingServers, std::set<un32>& outMissingZones);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_GetDNSData"; }
	std::string getName() const override { return "GetDNSData"; }

private:
	std::set<un32>& itsMissingServers;
	std::set<un32>& itsMissingZones;
};
