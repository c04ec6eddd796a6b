/*
 * Rebuilds the caller's list from a nested reply, in which each forest carries its sites and each
 * site its subnets.
 */
#include "netrequests/vuzNReqGetADSitesAndSubnets.h"

#include <vector>

#include "netrequests/vuzNetRequest.h"

un16 vuzNReqGetADSitesAndSubnets::doResponse(qvNetReader& inReader)
{
	itsForests.clear();
	// The 4 extra bytes are the site count, present even for a forest without sites.
	const un32 theForestCount = vuzReadListCount(inReader, vuzMinWireSize<vuzADForestInfo>() + 4);
	for (un32 f = 0; f < theForestCount; ++f)
	{
		vuzADForestInfo theForest;
		inReader >> theForest;
		std::list<xwADSite> theSites;
		const un32 theSiteCount = vuzReadListCount(inReader, vuzMinWireSize<vuzADSiteInfo>() + 4);
		for (un32 s = 0; s < theSiteCount; ++s)
		{
			vuzADSiteInfo theSite;
			inReader >> theSite;
			std::vector<vuzADSubnetInfo> theSubnets;
			vuzReadList(inReader, theSubnets);
			theSites.emplace_back(theSite, theSubnets);
		}
		itsForests.emplace_back(theForest, theSites);
	}
	vuzAssertEndOfReply(inReader);
	return 0;
}
