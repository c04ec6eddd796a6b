// Refreshes the named zones in the configuration cache: each record names its server and view,
// which must be cached for the zone to be applied. A list of zone IDs at the end, when not empty,
// becomes the cache's set of missing zones.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"

class vuzNReqGetDNSZones : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x2076;

	explicit vuzNReqGetDNSZones(const std::vector<un32>& inZoneIDs);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_GetDNSZones"; }
	std::string getName() const override { return "GetDNSZones"; }
};
