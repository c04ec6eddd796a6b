// The zone names of the address-management part. The target takes exactly as many entries as
// the reply holds; each is overwritten in place.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"
#include "netrequests/xwZoneInfo.h"

class vuzNReqGetIPAMZoneNames : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20D6;

	explicit vuzNReqGetIPAMZoneNames(std::vector<xwZoneInfo>& outZones) : itsZones(outZones) {}
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_GetIPAMZoneNames"; }
	std::string getName() const override { return "GetIPAMZoneNames"; }

	// The bytes of the smallest entry: zone ID, two empty texts, the flag.
	static constexpr un32 kMinEntrySize = 7;

private:
	std::vector<xwZoneInfo>& itsZones;
};
