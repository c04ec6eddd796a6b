// Sets the preferred servers of an object. No reply is read.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"

class vuzNReqSetPreferredServers : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20EE;

	vuzNReqSetPreferredServers(un32 inID, const std::vector<un32>& inServerIDs);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_SetPreferredServers"; }
	std::string getName() const override { return "SetPreferredServers"; }
};
