// The DHCP configuration window's deletions of reservations, leases, pools and exclusion ranges
// (mirrored onto the pages that hold a split scope's counterparts), the lookups at the selected
// addresses, and the bookkeeping that keeps the instances' lists in step without a reload.
#include <algorithm>

#include "controllers/qvProgressThread.h"
#include "controllers/xwDHCPConfigWindow.h"
#include "controllers/xwSaveCommentDialog.h"
#include "debug/qvInfoLog.h"
#include "engine/xwDHCPServer.h"
#include "engine/xwThreadLauncher.h"
#include "messages/qvMessage.h"
#include "netrequests/qdNReqDeleteReservation.h"
#include "threads/xwCommandThread.h"
#include "threads/xwDHCPDeleteExcludeThread.h"
#include "threads/xwDHCPDeleteIPRangeThread.h"
#include "threads/xwDHCPDeleteLeaseThread.h"
#include "threads/xwDHCPDeleteReservationThread.h"
#include "util/qvStringUtils.h"

namespace
{
bool rangeHolds(const qvIPAddress& inStart, const qvIPAddress& inEnd, const qvIPAddress& inAddress)
{
	return !(inAddress < inStart) && !(inEnd < inAddress);
}

// A reservation can hold several addresses, so a hit on one of them is enough.
bool lists(const vuzReservationInfo& inReservation, const qvIPAddress& inAddress)
{
	return std::find(inReservation.addresses.begin(), inReservation.addresses.end(), inAddress) !=
	       inReservation.addresses.end();
}

// Removes the first element with the ID; false when there is none.
template <class T, class ID>
bool eraseFirst(std::vector<T>& ioList, ID inID)
{
	// inID is a predicate called on the elements, not a value to compare with. The search stops at
	// the first hit, so further matching elements stay in the list.
	const auto theFound = std::find_if(ioList.begin(), ioList.end(), inID);
	if (theFound == ioList.end())
		return false;
	ioList.erase(theFound);
	return true;
}
}

// ---- lookups

bool xwDHCPConfigWindow::getReservationByAddress(const qvIPAddress& inAddress, vuzReservationInfo& outReservation,
                                                 un32 inPage) const
{
	// On false outReservation keeps its old content, so callers have to test the result before
	// they read it.
	if (inPage >= itsReservations.size())
		return false;
	for (const vuzReservationInfo& theReservation : itsReservations[inPage])
		if (lists(theReservation, inAddress))
		{
			outReservation = theReservation;
			return true;
		}
	return false;
}

bool xwDHCPConfigWindow::getReservations(std::vector<vuzReservationInfo>& outReservations) const
{
	outReservations.clear();
	std::vector<qvIPAddress> theAddresses;
	// False means that nothing is selected. A selection without a reservation returns true with an
	// empty list, which is why deleteReservations tests both.
	if (!getSelectedAddresses(theAddresses))
		return false;
	if (itsPageIndex >= itsReservations.size())
		return true;
	for (const vuzReservationInfo& theReservation : itsReservations[itsPageIndex])
		for (const qvIPAddress& theAddress : theAddresses)
			if (lists(theReservation, theAddress))
			{
				outReservations.push_back(theReservation);
				// The break lists a reservation once even if several of its addresses are
				// selected.
				break;
			}
	return true;
}

bool xwDHCPConfigWindow::getExclusions(std::vector<vuzExclusionInfo>& outExclusions) const
{
	outExclusions.clear();
	std::vector<qvIPAddress> theAddresses;
	if (!getSelectedAddresses(theAddresses))
		return false;
	if (itsPageIndex >= itsExclusions.size())
		return true;
	// An exclusion counts as selected when one selected address lies in it. Selecting .12 and .13
	// of the range .10 to .20 returns that range once, with its full bounds.
	for (const vuzExclusionInfo& theExclusion : itsExclusions[itsPageIndex])
		for (const qvIPAddress& theAddress : theAddresses)
			if (rangeHolds(theExclusion.start, theExclusion.end, theAddress))
			{
				outExclusions.push_back(theExclusion);
				break;
			}
	return true;
}

// Unlike getReservations and getExclusions this one appends and does not clear outPools, because
// the overload for several instances collects the pools of its pages through repeated calls. A
// caller that wants just one page has to pass an empty list.
bool xwDHCPConfigWindow::getPools(std::vector<vuzAddressPoolInfo>& outPools, un32 inPage) const
{
	std::vector<qvIPAddress> theAddresses;
	if (!getSelectedAddresses(theAddresses))
		return false;
	if (inPage >= itsPools.size())
		return true;
	for (const vuzAddressPoolInfo& thePool : itsPools[inPage])
		for (const qvIPAddress& theAddress : theAddresses)
			if (rangeHolds(thePool.start, thePool.end, theAddress))
			{
				outPools.push_back(thePool);
				break;
			}
	return true;
}

bool xwDHCPConfigWindow::getPools(std::vector<vuzAddressPoolInfo>& outPools, const std::vector<un32>& inInstanceIDs) const
{
	// The addresses selected on the active page are looked up on the page of each requested
	// instance. If no instance matches, the result is true even without a selection.
	for (size_t p = 0; p < itsScopes.size(); ++p)
		if (std::find(inInstanceIDs.begin(), inInstanceIDs.end(), itsScopes[p].scopeInstanceID) != inInstanceIDs.end() &&
		    !getPools(outPools, static_cast<un32>(p)))
			return false;
	return true;
}

std::pair<std::vector<un32>, std::vector<vuzReservationInfo>>
xwDHCPConfigWindow::getScopesAndReservationsForOptionsEdit(const xwAddressNode& inRow) const
{
	// The two lists are parallel: the scope instance ID at position i belongs to the reservation
	// at position i. Pages without a reservation at the address add nothing.
	std::pair<std::vector<un32>, std::vector<vuzReservationInfo>> theResult;
	for (size_t p = 0; p < itsScopes.size(); ++p)
	{
		vuzReservationInfo theReservation;
		if (!getReservationByAddress(inRow.ip, theReservation, static_cast<un32>(p)))
			continue;
		if (itsServerType == voskDHCPServerType_isc)
		{
			// The reservations of these servers belong to the server: one copy per instance there.
			for (const xwScope& theScope : itsScopes)
				if (theScope.dhcpServerID == theReservation.scopeValue1)
				{
					vuzReservationInfo theCopy = theReservation;
					theCopy.scopeValue2 = theScope.scopeInstanceID;
					theResult.second.push_back(theCopy);
					theResult.first.push_back(theScope.scopeInstanceID);
				}
		}
		else
		{
			theResult.first.push_back(theReservation.scopeValue2);
			theResult.second.push_back(theReservation);
		}
	}
	return theResult;
}

// IDs are appended, so outIDs may already hold entries from an earlier call. An empty inPeerName
// collects the instances whose row at the address has no peer, since two empty names match.
void xwDHCPConfigWindow::findAllPeersAt(const qvIPAddress& inAddress, const std::string& inPeerName,
                                        std::vector<un32>& outIDs) const
{
	const un32 theIndex = indexOf(inAddress.asNumber());
	for (size_t p = 0; p < itsAddresses.size() && p < itsScopes.size(); ++p)
		if (theIndex < itsAddresses[p].size() && namesMatch(itsAddresses[p][theIndex].failoverPeer, inPeerName))
			outIDs.push_back(itsScopes[p].scopeInstanceID);
}

// The result is the scope instance ID of the first page that knows the peer, not an ID of the
// peer. inSkippedPage keeps a page from being returned as its own partner.
un32 xwDHCPConfigWindow::getPeerID(const std::string& inPeerName, un32 inSkippedPage) const
{
	// An empty name is refused up front, because namesMatch would accept a stored peer with an
	// empty name.
	if (inPeerName.empty())
		return kNoObjectID;
	for (size_t p = 0; p < itsFailoverPeers.size() && p < itsScopes.size(); ++p)
	{
		if (p == inSkippedPage)
			continue;
		for (const qdFailoverPeer& thePeer : itsFailoverPeers[p])
			if (namesMatch(thePeer.name, inPeerName))
				return itsScopes[p].scopeInstanceID;
	}
	return kNoObjectID;
}

// ---- deleting

void xwDHCPConfigWindow::deleteReservations()
{
	std::vector<vuzReservationInfo> theSelected;
	if (!getReservations(theSelected) || theSelected.empty())
		return;
	std::vector<vuzReservationInfo> theList;
	std::vector<un32> theIDs;
	std::string theComment;
	// There are two ways to delete. With generic reservations the selected ones are taken first
	// and their counterparts are added from the other pages. Otherwise the pages are all searched
	// by address in one pass. In both, theIDs goes to the server and theList, filled in step with
	// it, updates the local lists afterwards.
	if (xwDHCPServer::supportsGenericReservations(itsServerType))
	{
		std::vector<qvIPAddress> theAddresses;
		for (const vuzReservationInfo& theReservation : theSelected)
		{
			// The assertion states that a generic reservation holds a single address. The address
			// list gathered here is the key for finding counterparts, since their reservation IDs
			// differ from page to page in this lookup.
			qvAssertAs(theReservation.addresses.size() == 1, "iter->addresses.size() == 1");
			theIDs.push_back(theReservation.reservationId);
			theAddresses.insert(theAddresses.end(), theReservation.addresses.begin(), theReservation.addresses.end());
			theList.push_back(theReservation);
		}
		// The counterparts of a split scope on the other pages.
		for (size_t p = 0; p < itsReservations.size(); ++p)
		{
			// The active page is skipped because its reservations are already in the list and
			// would be sent twice.
			if (p == itsPageIndex)
				continue;
			for (const vuzReservationInfo& theReservation : itsReservations[p])
				if (std::any_of(theAddresses.begin(), theAddresses.end(),
				                [&](const qvIPAddress& inAddress) { return lists(theReservation, inAddress); }))
				{
					theIDs.push_back(theReservation.reservationId);
					theList.push_back(theReservation);
				}
		}
		// Cancelling the dialog ends the method before anything is sent. The title counts the
		// counterparts too: one selected reservation with a counterpart on a second page gives
		// "Deleting reservations", while the other branch counts the selected ones and says
		// "Deleting reservation".
		if (!xwSaveCommentDialog::doSaveCommentDialog(theComment, xwSaveCommentDialog::Reservation,
		                                              theList.size() == 1 ? "Deleting reservation"
		                                                                  : "Deleting reservations",
		                                              std::string()))
			return;
		qvProgressThread* const theThread =
		    xwThreadLauncher::launchThread(new xwDHCPDeleteReservationThread(theIDs, itsPageIndex, theComment),
		                                   qvMessage("Deleting reservation."), this, xwThreadLauncher::flags_window);
		// The local lists change just after the wait reports success, so a failed or abandoned
		// deletion leaves the window as it was.
		if (theThread && waitOnThread(theThread, nullptr))
			deleteReservations(theList);
		return;
	}
	const std::string theTitle = theSelected.size() == 1 ? "Deleting reservation" : "Deleting reservations";
	std::vector<qvIPAddress> theAddresses;
	getSelectedAddresses(theAddresses);
	// This pass includes the active page, so nothing is carried over from theSelected except the
	// wording of the title.
	for (size_t p = 0; p < itsScopes.size(); ++p)
		for (const qvIPAddress& theAddress : theAddresses)
		{
			vuzReservationInfo theReservation;
			if (getReservationByAddress(theAddress, theReservation, static_cast<un32>(p)))
			{
				theIDs.push_back(theReservation.reservationId);
				theList.push_back(theReservation);
			}
		}
	if (theList.empty() ||
	    !xwSaveCommentDialog::doSaveCommentDialog(theComment, xwSaveCommentDialog::Reservation, theTitle, std::string()))
		return;
	qvProgressThread* const theThread = xwThreadLauncher::launchThread(
	    new xwCommandThread(new qdNReqDeleteReservation(theIDs, theComment), true, false, std::string(), 0),
	    qvMessage("Deleting reservation(s)"), this, xwThreadLauncher::flags_window);
	if (theThread && waitOnThread(theThread, nullptr))
		deleteReservations(theList);
}

void xwDHCPConfigWindow::deleteLeases()
{
	std::vector<qvIPAddress> theAddresses;
	if (!getSelectedAddresses(theAddresses) || !pageIsValid() || itsPageIndex >= itsScopes.size())
		return;
	// The page number travels with the thread, so deletionIsDone can still find the right lease
	// list if the user has switched pages by then.
	xwDHCPDeleteLeaseThread::launchForLeases(itsScopes[itsPageIndex].scopeInstanceID, theAddresses, itsPageIndex, this);
}

void xwDHCPConfigWindow::deletePools()
{
	std::vector<vuzAddressPoolInfo> thePools;
	// thePools holds copies, so an erase from itsPools by deletionIsDone cannot disturb the loop
	// below.
	if (!getPools(thePools, itsPageIndex) || thePools.empty())
		return;
	std::string theComment;
	if (!xwSaveCommentDialog::doSaveCommentDialog(theComment, xwSaveCommentDialog::AddressPool,
	                                              thePools.size() == 1 ? "Deleting pool" : "Deleting pools",
	                                              std::string()))
		return;
	const qvMessage theMessage("Deleting address pool.");
	for (const vuzAddressPoolInfo& thePool : thePools)
	{
		// The threads are launched without waiting. Each pool leaves the local list in
		// deletionIsDone, when its own thread ends.
		xwThreadLauncher::launchThread(new xwDHCPDeleteIPRangeThread(thePool.poolId, itsPageIndex, theComment), theMessage,
		                               this, xwThreadLauncher::flags_window);
		if (thePool.text1.empty())
			continue;
		// The partner instance's pool of the same range naming the same peer goes too.
		const un32 thePartner = getPeerID(thePool.text1, itsPageIndex);
		if (thePartner == kNoObjectID)
			continue;
		const un32 thePage = getScopeIndex(thePartner);
		if (thePage >= itsPools.size())
			continue;
		// Start and end both have to be equal. A partner pool of .10 to .40 does not go along with
		// a deleted pool of .10 to .50, even if both name the same peer.
		const auto theSame = std::find_if(itsPools[thePage].begin(), itsPools[thePage].end(), [&](const vuzAddressPoolInfo& inPool) {
			return inPool.start == thePool.start && inPool.end == thePool.end;
		});
		if (theSame != itsPools[thePage].end() && namesMatch(theSame->text1, thePool.text1))
			xwThreadLauncher::launchThread(new xwDHCPDeleteIPRangeThread(theSame->poolId, thePage, theComment),
			                               theMessage, this, xwThreadLauncher::flags_window);
	}
}

void xwDHCPConfigWindow::deleteExclusions()
{
	std::vector<vuzExclusionInfo> theExclusions;
	if (!getExclusions(theExclusions) || theExclusions.empty())
		return;
	std::string theComment;
	if (!xwSaveCommentDialog::doSaveCommentDialog(theComment, xwSaveCommentDialog::Exclusion,
	                                              theExclusions.size() == 1 ? "Deleting excluded range"
	                                                                        : "Deleting excluded ranges",
	                                              std::string()))
		return;
	// Each range gets its own thread with the active page's number, and the one comment applies to
	// them all.
	for (const vuzExclusionInfo& theExclusion : theExclusions)
		xwThreadLauncher::launchThread(new xwDHCPDeleteExcludeThread(theExclusion.exclusionId, itsPageIndex, theComment),
		                               qvMessage("Removing excluded range."), this, xwThreadLauncher::flags_window);
}

// The result says whether the thread was one of the three kinds handled here, not whether
// something was removed. Reservation deletions are not among them: they are waited for and update
// the lists themselves. The trees are not rebuilt in this method.
bool xwDHCPConfigWindow::deletionIsDone(const qvProgressThread* inThread)
{
	if (const auto* const theLease = dynamic_cast<const xwDHCPDeleteLeaseThread*>(inThread))
	{
		const un32 thePage = theLease->getScopeIndex();
		if (thePage < itsLeases.size())
		{
			// The leases store their addresses as qvIPv6, so the thread's address is converted
			// once before the search.
			const qvIPv6 theAddress(theLease->getLeaseAddress());
			eraseFirst(itsLeases[thePage], [&](const qvLease& inLease) { return inLease.address == theAddress; });
		}
		return true;
	}
	if (const auto* const thePool = dynamic_cast<const xwDHCPDeleteIPRangeThread*>(inThread))
	{
		const un32 thePage = thePool->getScopeIndex();
		if (thePage >= itsPools.size())
			return true;
		std::vector<vuzAddressPoolInfo>& thePools = itsPools[thePage];
		const auto theFound = std::find_if(thePools.begin(), thePools.end(), [&](const vuzAddressPoolInfo& inPool) {
			return inPool.poolId == thePool->getPoolID();
		});
		if (theFound == thePools.end())
			return true;
		// The bounds are copied before the erase, which invalidates theFound, and are needed
		// afterwards for the exclusions.
		const qvIPAddress theStart = theFound->start;
		const qvIPAddress theEnd = theFound->end;
		thePools.erase(theFound);
		if (thePage < itsExclusions.size())
		{
			std::vector<vuzExclusionInfo>& theExclusions = itsExclusions[thePage];
			// Exclusions that lie wholly inside the deleted pool go with it. For a pool of .10 to
			// .50, the exclusion .20 to .30 is removed and one of .45 to .60 stays.
			theExclusions.erase(std::remove_if(theExclusions.begin(), theExclusions.end(),
			                                   [&](const vuzExclusionInfo& inExclusion) {
				                                   return rangeHolds(theStart, theEnd, inExclusion.start) &&
				                                          rangeHolds(theStart, theEnd, inExclusion.end);
			                                   }),
			                    theExclusions.end());
		}
		return true;
	}
	if (const auto* const theExclusion = dynamic_cast<const xwDHCPDeleteExcludeThread*>(inThread))
	{
		const un32 thePage = theExclusion->getScopeIndex();
		if (thePage < itsExclusions.size())
			eraseFirst(itsExclusions[thePage], [&](const vuzExclusionInfo& inExclusion) {
				return inExclusion.exclusionId == theExclusion->getExclusionID();
			});
		return true;
	}
	return false;
}

// ---- keeping the lists in step

void xwDHCPConfigWindow::deleteReservations(const std::vector<vuzReservationInfo>& inReservations)
{
	const bool theLeasesGo = xwDHCPServer::supportsDeleteLeaseAlongWithReservations(itsServerType);
	for (const vuzReservationInfo& theReservation : inReservations)
	{
		// The page comes from the reservation itself, not from the active page, since the list may
		// mix reservations of several instances.
		const un32 thePage = findIndex(theReservation.scopeValue1);
		if (thePage >= itsReservations.size())
			continue;
		eraseFirst(itsReservations[thePage], [&](const vuzReservationInfo& inStored) {
			return inStored.reservationId == theReservation.reservationId;
		});
		if (!theLeasesGo || thePage >= itsLeases.size())
			continue;
		// An inactive lease goes with its reservation; an active one stays.
		eraseFirst(itsLeases[thePage], [&](const qvLease& inLease) {
			// The isIPv4 test has to stand before asIPAddress, so that just IPv4 leases are
			// converted. An empty expiry counts as inactive, as does "inactive" in any letter
			// case.
			return inLease.address.isIPv4() && lists(theReservation, inLease.address.asIPAddress()) &&
			       (inLease.expiry.empty() || namesMatch(inLease.expiry, "INACTIVE"));
		});
	}
	// The trees are rebuilt once after the whole list, not per reservation.
	buildAllTrees();
}

void xwDHCPConfigWindow::updateReservations(const std::vector<vuzReservationInfo>& inReservations)
{
	for (const vuzReservationInfo& theReservation : inReservations)
	{
		// A reservation without an ID cannot be told from others without one, so it is left out
		// rather than overwriting a wrong element.
		if (theReservation.reservationId == kNoObjectID)
			continue;
		const un32 thePage = findIndex(theReservation.scopeValue1);
		if (thePage >= itsReservations.size())
			continue;
		std::vector<vuzReservationInfo>& theList = itsReservations[thePage];
		const auto theFound = std::find_if(theList.begin(), theList.end(), [&](const vuzReservationInfo& inStored) {
			return inStored.reservationId == theReservation.reservationId;
		});
		// A known ID is replaced in place and keeps its position; an unknown one is added at the
		// end.
		if (theFound != theList.end())
			*theFound = theReservation;
		else
			theList.push_back(theReservation);
	}
	buildAllTrees();
}

void xwDHCPConfigWindow::updatePool(const vuzAddressPoolInfo& inPool, bool inDropPeer, un32 inPage)
{
	const un32 thePage = pageOf(inPage);
	if (thePage >= itsPools.size())
		return;
	std::vector<vuzAddressPoolInfo>& thePools = itsPools[thePage];
	const auto theFound = std::find_if(thePools.begin(), thePools.end(),
	                                   [&](const vuzAddressPoolInfo& inStored) { return inStored.poolId == inPool.poolId; });
	if (theFound != thePools.end())
	{
		if (inDropPeer)
		{
			// The peer's removal rewrites the pools: the found one is taken by its ID again.
			const std::string thePeer = theFound->text1;
			deleteFailoverPeer(thePeer, thePage);
		}
		eraseFirst(thePools, [&](const vuzAddressPoolInfo& inStored) { return inStored.poolId == inPool.poolId; });
	}
	// The new pool is stored after the peer's removal, so its own text1 is not cleared by it. An
	// updated pool moves to the end of the list, which matters where pools overlap, because the
	// pool check takes the first one in list order.
	thePools.push_back(inPool);
	buildAllTrees();
}

void xwDHCPConfigWindow::updateExclusion(const vuzExclusionInfo& inExclusion)
{
	// Exclusions are updated on the active page, with no page parameter as in updatePool. An
	// unknown ID removes nothing, so the same call also adds a new exclusion.
	if (itsPageIndex >= itsExclusions.size())
		return;
	std::vector<vuzExclusionInfo>& theExclusions = itsExclusions[itsPageIndex];
	eraseFirst(theExclusions,
	           [&](const vuzExclusionInfo& inStored) { return inStored.exclusionId == inExclusion.exclusionId; });
	theExclusions.push_back(inExclusion);
	buildAllTrees();
}

void xwDHCPConfigWindow::addFailoverPeer(const qdFailoverPeer& inPeer, un32 inPage)
{
	const un32 thePage = pageOf(inPage);
	if (thePage >= itsFailoverPeers.size())
		return;
	// The first peer of a page is written into all of its pools, and later peers leave the pools
	// alone. The test has to run before the push_back below, after which the list is no longer
	// empty.
	if (itsFailoverPeers[thePage].empty() && thePage < itsPools.size())
		for (vuzAddressPoolInfo& thePool : itsPools[thePage])
			thePool.text1 = inPeer.name;
	itsFailoverPeers[thePage].push_back(inPeer);
}

void xwDHCPConfigWindow::deleteFailoverPeer(const std::string& inName, un32 inPage)
{
	const un32 thePage = pageOf(inPage);
	if (thePage >= itsFailoverPeers.size())
		return;
	std::vector<qdFailoverPeer>& thePeers = itsFailoverPeers[thePage];
	eraseFirst(thePeers, [&](const qdFailoverPeer& inPeer) { return namesMatch(inPeer.name, inName); });
	// This mirrors addFailoverPeer: the pools lose their peer name when the page has no peer left.
	// The trees are not rebuilt here; updatePool does that after its call.
	if (thePeers.empty() && thePage < itsPools.size())
		for (vuzAddressPoolInfo& thePool : itsPools[thePage])
			thePool.text1.clear();
}
