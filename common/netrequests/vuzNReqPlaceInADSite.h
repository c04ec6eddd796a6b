// Places objects in an Active Directory site. No reply is read.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"

class vuzNReqPlaceInADSite : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x207E;

	vuzNReqPlaceInADSite(un32 inSiteID, const std::vector<un32>& inObjectIDs, bool inFlag,
	                     const std::string& inSaveComment);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_PlaceInADSite"; }
	std::string getName() const override { return "PlaceInADSite"; }
};
