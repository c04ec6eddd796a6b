// An Active Directory site as the central server reports it: the site record with the subnets that
// belong to it.
#pragma once

#include <string>
#include <vector>

#include "qvTypes.h"
#include "voskdns/vuzNetTypes.h"

class xwADSite
{
public:
	xwADSite() = default;
	xwADSite(const vuzADSiteInfo& inInfo, const std::vector<vuzADSubnetInfo>& inSubnets)
	    : itsInfo(inInfo), itsSubnets(inSubnets)
	{
	}

	un32 getID() const { return itsInfo.value1; }
	un32 getForestID() const { return itsInfo.value2; }
	const std::string& getName() const { return itsInfo.text1; }
	const std::string& getDescription() const { return itsInfo.text2; }
	const std::string& getLocation() const { return itsInfo.text3; }

	// Site ID, forest ID, name, description, location.
	vuzADSiteInfo itsInfo;
	std::vector<vuzADSubnetInfo> itsSubnets;
};
