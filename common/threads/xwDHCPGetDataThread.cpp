/*
 * Reads the contents and failover peers of each scope, then the access bits, devices and blocks of
 * one range. The five per-scope lists grow together, so index i in each of them belongs to
 * itsScopes[i]. The results collect in members while run works, and takeLists moves the per-scope
 * ones out, which must wait until run is over because nothing here locks them.
 */
#include "threads/xwDHCPGetDataThread.h"

#include "netrequests/qdNReqGetFailoverPeers.h"
#include "netrequests/qdNReqGetScopeContents.h"
#include "netrequests/vuzNReqIPAMGetDeviceList.h"
#include "netrequests/vuzNReqIPAMGetRangeAccessBits.h"
#include "netrequests/vuzNReqIPAMGetRangeBlocks.h"
#include "threads/xwGetIPAMRangeDataThread.h"

#include <utility>

xwDHCPGetDataThread::xwDHCPGetDataThread(un32 inScopeRangeID, un32 inRangeID, const std::vector<xwScope>& inScopes,
                                         xwIPAMRangeListInterface* inWindow)
    : itsScopes(inScopes), itsWindow(inWindow), itsScopeRangeID(inScopeRangeID), itsRangeID(inRangeID)
{
}

xwDHCPGetDataThread::~xwDHCPGetDataThread()
{
	stopAndWait(stopReason_none);
}

void xwDHCPGetDataThread::run()
{
	// With two scopes the total is 7: two steps for the scopes, three for the range requests, and
	// completeProgress covers the rest.
	setProgressValues(0, static_cast<un32>(itsScopes.size()) + 5, 0);
	itsPools.clear();
	itsExclusions.clear();
	itsReservations.clear();
	itsLeases.clear();
	itsFailoverPeers.clear();
	for (const xwScope& theScope : itsScopes)
	{
		// Each list gets its new entry before the requests start, as they write straight into
		// back(). A later emplace_back may move the entries in memory, but each request is gone by
		// the end of its block.
		itsPools.emplace_back();
		itsExclusions.emplace_back();
		itsReservations.emplace_back();
		itsLeases.emplace_back();
		itsFailoverPeers.emplace_back();
		{
			qdNReqGetScopeContents theRequest(theScope.scopeInstanceID, false, &itsPools.back(),
			                                  &itsExclusions.back(), &itsReservations.back(), &itsLeases.back());
			doRequest(theRequest, true, nullptr, true);
		}
		{
			qdNReqGetFailoverPeers theRequest(theScope.dhcpServerID, itsFailoverPeers.back());
			doRequest(theRequest, true, nullptr, true);
		}
		moveProgress(1);
	}
	// The window's own range wins: with itsRangeID 12 and itsScopeRangeID 30 the requests ask for
	// 12, and for 30 only when itsRangeID is kNoObjectID.
	const un32 theRange = itsRangeID != kNoObjectID ? itsRangeID : itsScopeRangeID;
	{
		vuzNReqIPAMGetRangeAccessBits theRequest(theRange, itsAccessBits);
		doRequest(theRequest, true, nullptr, true);
	}
	moveProgress(1);
	{
		vuzNReqIPAMGetDeviceList theRequest(itsWindow, theRange);
		doRequest(theRequest, true, nullptr, true);
	}
	moveProgress(1);
	{
		vuzNReqIPAMGetRangeBlocks theRequest(theRange, itsBlocksFlag, itsBlocks);
		doRequest(theRequest, true, nullptr, true);
	}
	moveProgress(1);
	// A window without a range of its own shows no blocks.
	if (itsRangeID == kNoObjectID)
		itsBlocks.clear();
	xwGetIPAMRangeDataThread::updateUtilizationOfRangeIfNeeded(theRange, this);
	setSuccess(true);
	completeProgress();
}

void xwDHCPGetDataThread::takeLists(std::vector<std::vector<vuzAddressPoolInfo>>& outPools,
                                    std::vector<std::vector<vuzExclusionInfo>>& outExclusions,
                                    std::vector<std::vector<vuzReservationInfo>>& outReservations,
                                    std::vector<std::vector<qvLease>>& outLeases,
                                    std::vector<std::vector<qdFailoverPeer>>& outFailoverPeers)
{
	outPools = std::move(itsPools);
	outExclusions = std::move(itsExclusions);
	outReservations = std::move(itsReservations);
	outLeases = std::move(itsLeases);
	outFailoverPeers = std::move(itsFailoverPeers);
	// The clears make the lists empty for certain instead of relying on the state a move leaves
	// behind.
	itsPools.clear();
	itsExclusions.clear();
	itsReservations.clear();
	itsLeases.clear();
	itsFailoverPeers.clear();
}
