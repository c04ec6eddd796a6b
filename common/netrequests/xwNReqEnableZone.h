// Enables or disables a zone on its DNS server. No reply body is read.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"

class xwNReqEnableZone : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x4020;

	xwNReqEnableZone(un32 inZoneID, bool inEnable);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "zxNOT_EnableZone"; }
	std::string getName() const override { return "EnableZone"; }
};
