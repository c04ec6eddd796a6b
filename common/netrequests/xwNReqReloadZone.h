// Reloads a zone on its DNS server. No reply body is read.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"

class xwNReqReloadZone : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x401F;

	void reloadZone(un32 inZoneID);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "zxNOT_ReloadZone"; }
	std::string getName() const override { return "ReloadZone"; }
};
