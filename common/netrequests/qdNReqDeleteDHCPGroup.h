// Deletes a DHCP group.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"

// The flag is a un8 sent as given, not reduced to 0 or 1 as a bool flag would be.
class qdNReqDeleteDHCPGroup : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x604B;

	qdNReqDeleteDHCPGroup(un32 inGroupID, un8 inFlag, const std::string& inSaveComment);
	un16 getType() const override { return kType; }
	// The text is plural, although one request carries a single group ID.
	std::string getTypeAsString() const override { return "qdNOT_DeleteGroups"; }
	std::string getName() const override { return "DeleteDHCPGroup"; }
};
