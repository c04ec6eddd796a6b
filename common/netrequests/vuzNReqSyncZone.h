// Asks the central server to synchronise zones. No reply is read.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"

class vuzNReqSyncZone : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x2088;

	vuzNReqSyncZone(std::vector<un32> inZoneIDs, bool inFlag);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_SyncZone"; }
	std::string getName() const override { return "SyncZone"; }
};
