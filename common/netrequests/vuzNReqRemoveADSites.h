// Removes Active Directory sites. No reply is read.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"

// Adds only a constructor, a type number and two names to the base class; doResponse is not
// overridden here.
class vuzNReqRemoveADSites : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x207D;

	// Explicit, so that an ID list never converts unasked.
	explicit vuzNReqRemoveADSites(const std::vector<un32>& inSiteIDs);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_RemoveADSites"; }
	std::string getName() const override { return "RemoveADSites"; }
};
