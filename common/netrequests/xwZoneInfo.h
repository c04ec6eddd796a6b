// One zone of the address-management part's zone-name list: zone ID, two texts and a flag, in
// this order both in memory and on the wire.
#pragma once

#include <string>

#include "qvTypes.h"
#include "voskdns/vuzNetTypes.h"

struct xwZoneInfo
{
	un32 zoneId = kNoObjectID;
	std::string text1;
	std::string text2;
	bool flag1 = false;
};
