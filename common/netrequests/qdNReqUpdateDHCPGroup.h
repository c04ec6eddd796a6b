// Changes a DHCP group.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"

// The group is identified by its ID, and both texts are written even when empty; this class adds
// no reply handling of its own.
class qdNReqUpdateDHCPGroup : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x604A;

	qdNReqUpdateDHCPGroup(un32 inGroupID, const std::string& inText1, const std::string& inText2);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "qdNOT_UpdateGroup"; }
	std::string getName() const override { return "UpdateDHCPGroup"; }
};
