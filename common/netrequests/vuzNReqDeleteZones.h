// Deletes zones, with the user's save comment for their history. No reply is read.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"

class vuzNReqDeleteZones : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x208D;

	vuzNReqDeleteZones(const std::vector<un32>& inZoneIDs, const std::string& inSaveComment);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_DeleteZones"; }
	std::string getName() const override { return "DeleteZones"; }
};
