// The DHCP scope window's loading thread without a central server: never run, it hands over the
// lists, blocks and access bits it is given, as if its requests had read them. For the client's
// suites and benchmarks.
#pragma once

#include <vector>

#include "threads/xwDHCPGetDataThread.h"

namespace qvtest
{
// The lists of one page (scope instance) as the loading thread reads them.
struct DHCPPageData
{
	std::vector<vuzAddressPoolInfo> itsPools;
	std::vector<vuzExclusionInfo> itsExclusions;
	std::vector<vuzReservationInfo> itsReservations;
	std::vector<qvLease> itsLeases;
	std::vector<qdFailoverPeer> itsPeers;
};

class FilledDHCPDataThread : public xwDHCPGetDataThread
{
public:
	FilledDHCPDataThread(un32 inScopeRangeID, un32 inRangeID, const std::vector<xwScope>& inScopes,
	                     xwIPAMRangeListInterface* inWindow, const xwIPAMRangeAccessBits& inBits,
	                     const std::vector<xwAddrBlock>& inBlocks, const std::vector<DHCPPageData>& inPages,
	                     bool inShowLastSeen)
	    : xwDHCPGetDataThread(inScopeRangeID, inRangeID, inScopes, inWindow)
	{
		itsBlocksFlag = inShowLastSeen;
		itsBlocks = inBlocks;
		itsAccessBits = inBits;
		for (const DHCPPageData& thePage : inPages)
		{
			itsPools.push_back(thePage.itsPools);
			itsExclusions.push_back(thePage.itsExclusions);
			itsReservations.push_back(thePage.itsReservations);
			itsLeases.push_back(thePage.itsLeases);
			itsFailoverPeers.push_back(thePage.itsPeers);
		}
	}
};
}
