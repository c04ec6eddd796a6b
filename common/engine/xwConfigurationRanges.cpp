// The IPAM and DHCP side of the configuration cache: IP ranges in address order with their ID
// index, auto-assign list and inherited AD sites, scope instances, DHCP servers and failover
// relationships.
#include <algorithm>
#include <set>

#include "controllers/xwApplication.h"
#include "controllers/xwManagerWindow.h"
#include "datastruct/qvObjReference.h"
#include "debug/qvInfoLog.h"
#include "engine/xwConfiguration.h"
#include "messages/qvException.h"
#include "threads/qvStMutex.h"
#include "util/qvStringParser.h"
#include "util/qvStringUtils.h"

namespace
{
// Doubles as the not-found result of getRangeIndex and getRangeContaining and as the mark of a
// range that has no AD site of its own, so no real range or site may use this value as its ID.
constexpr un32 kNoRange = 0xFFFFFFFF;

// The range's own AD site; the ID after the range ID carries it.
un32 ownADSiteID(const xwIPAMRange& inRange)
{
	return inRange.value2;
}

// The caller passes its own __LINE__, because the macro expanded in here would give this helper's
// line. Callers carry on after the call, so the code behind a failed check still runs.
void assertionLine(int inLine, const char* inText)
{
	if (qvInfoLog::checksEnabled())
		qvInfoLog::assertionFailed(__FILE__, inLine, inText);
}
}

// ---- IP ranges

bool xwConfiguration::sortByAddress::operator()(const xwIPAMRange& inA, const xwIPAMRange& inB) const
{
	if (inA.from != inB.from)
		return inA.from < inB.from;
	// A range before the ranges inside it that start at the same address.
	return inB.to < inA.to;
}

// Turns a range ID into its position in itsIPAMRanges, or kNoRange. It takes no lock itself: the
// caller must hold itsMutex, and the position is good only until the list changes or the lock
// goes.
un32 xwConfiguration::getRangeIndex(un32 inRangeID)
{
	// Only a difference in size triggers a rebuild. A change that keeps the size but shifts
	// positions goes unnoticed here, so code that reorders the list has to clear itsRangeIndex
	// itself. IDs must be unique for the sizes to match after a rebuild.
	if (itsRangeIndex.size() != itsIPAMRanges.size())
	{
		itsRangeIndex.clear();
		for (un32 i = 0; i < itsIPAMRanges.size(); ++i)
		{
			if (itsIPAMRanges[i].rangeId == kNoRange)
				assertionLine(__LINE__, "itsIPAMRanges[i].getRangeID() != qvConst_undefined");
			itsRangeIndex[itsIPAMRanges[i].rangeId] = i;
		}
	}
	const auto theEntry = itsRangeIndex.find(inRangeID);
	return theEntry == itsRangeIndex.end() ? kNoRange : theEntry->second;
}

bool xwConfiguration::getRangeByID(un32 inRangeID, xwIPAMRange& outRange)
{
	// Worker threads merge ranges meanwhile; the index is rebuilt here too.
	qvStMutex theLock(itsMutex);
	const un32 i = getRangeIndex(inRangeID);
	if (i == kNoRange)
		return false;
	outRange = itsIPAMRanges[i];
	return true;
}

// Hands out just the values needed for sorting, which spares the caller a copy of the whole range.
// The outputs stay untouched when the ID is unknown.
bool xwConfiguration::getRangeSortKey(un32 inRangeID, qvIPv6& outFrom, qvIPv6& outTo, un32& outUtilization)
{
	qvStMutex theLock(itsMutex);
	const un32 i = getRangeIndex(inRangeID);
	if (i == kNoRange)
		return false;
	const xwIPAMRange& theRange = itsIPAMRanges[i];
	outFrom = theRange.from;
	outTo = theRange.to;
	outUtilization = theRange.utilization2;
	return true;
}

// The result follows the order of inIDs, not address order. Unknown IDs are left out, so outRanges
// can be shorter than inIDs and must not be matched to it by position.
void xwConfiguration::getRangesByID(const std::vector<un32>& inIDs, std::vector<xwIPAMRange>& outRanges)
{
	qvStMutex theLock(itsMutex);
	outRanges.clear();
	outRanges.reserve(inIDs.size());
	for (const un32 theID : inIDs)
	{
		const un32 i = getRangeIndex(theID);
		if (i != kNoRange)
			outRanges.push_back(itsIPAMRanges[i]);
	}
}

// Both bounds must match exactly; a range that merely contains the text's addresses is no hit. Of
// several ranges with equal bounds, the first in the list is returned.
bool xwConfiguration::getRangeByTitle(const std::string& inText, xwIPAMRange& outRange) const
{
	qvIPv6 theFrom;
	qvIPv6 theTo;
	// A text that does not parse searches with whatever the parser left.
	(void)qvStringParser::parseIPRange(inText, theFrom, theTo);
	qvStMutex theLock(itsMutex);
	for (const xwIPAMRange& theRange : itsIPAMRanges)
		if (theRange.from == theFrom && theRange.to == theTo)
		{
			outRange = theRange;
			return true;
		}
	return false;
}

un32 xwConfiguration::getRangeContaining(const qvIPv6& inAddressA, const qvIPv6& inAddressB) const
{
	qvAssert(inAddressA <= inAddressB);
	un32 theCandidate = kNoRange;
	qvStMutex theLock(itsMutex);
	for (const xwIPAMRange& theRange : itsIPAMRanges)
	{
		// The list is in address order, so every later range starts beyond inAddressA as well.
		if (theRange.from > inAddressA)
			break;
		// Containers come before the ranges inside them: the last one passed is the innermost.
		if (theRange.to >= inAddressB)
			theCandidate = theRange.rangeId;
	}
	return theCandidate;
}

std::vector<un32> xwConfiguration::getRangesHolding(std::vector<qvIPv6> inAddresses) const
{
	std::sort(inAddresses.begin(), inAddresses.end());
	std::set<un32> theIDs;
	// The ranges that hold the current place, outermost first: ranges are nested or disjoint, so
	// the inner ones end first.
	std::vector<const xwIPAMRange*> theOpen;
	// The lock has to last until the loop is done, since theOpen points into itsIPAMRanges.
	qvStMutex theLock(itsMutex);
	// Never moves back: a range opened for one address stays in theOpen for the following ones
	// until it ends.
	size_t theNext = 0;
	for (const qvIPv6& theAddress : inAddresses)
	{
		for (; theNext < itsIPAMRanges.size() && itsIPAMRanges[theNext].from <= theAddress; ++theNext)
		{
			// Ranges that ended before this one starts are not its containers. Dropping them keeps
			// theOpen a chain of nested ranges.
			while (!theOpen.empty() && theOpen.back()->to < itsIPAMRanges[theNext].from)
				theOpen.pop_back();
			theOpen.push_back(&itsIPAMRanges[theNext]);
		}
		// The ranges opened last may end before the address, as in the gap behind a child range;
		// what remains on top is then the parent.
		while (!theOpen.empty() && theOpen.back()->to < theAddress)
			theOpen.pop_back();
		if (!theOpen.empty())
			theIDs.insert(theOpen.back()->rangeId);
	}
	return {theIDs.begin(), theIDs.end()};
}

// The caller must pass the ID of a cached range; an unknown one trips the assertion and counts as
// childless.
bool xwConfiguration::hasChildren(un32 inRangeID)
{
	qvStMutex theLock(itsMutex);
	const un32 i = getRangeIndex(inRangeID);
	if (i == kNoRange)
	{
		qvAssert(false);
		return false;
	}
	if (i + 1 >= itsIPAMRanges.size())
		return false;
	// In address order a range's first child, when it has one, follows it directly.
	const xwIPAMRange& theRange = itsIPAMRanges[i];
	const xwIPAMRange& theNext = itsIPAMRanges[i + 1];
	return theNext.from >= theRange.from && theNext.to <= theRange.to;
}

// True when a scope instance belongs to the range itself or to a range that encloses it. Scopes in
// ranges further inside do not count.
bool xwConfiguration::isAncestorOrSelfScope(un32 inRangeID)
{
	qvStMutex theLock(itsMutex);
	const un32 i = getRangeIndex(inRangeID);
	if (i == kNoRange)
	{
		qvAssert(false);
		return false;
	}
	const xwIPAMRange& theRange = itsIPAMRanges[i];
	if (theRange.rangeId != inRangeID)
		assertionLine(__LINE__, "inRangeID == theIter->getRangeID()");
	std::set<un32> theLine;
	// Counts down from i to 0 inclusive without the unsigned index wrapping: for i = 2 it visits
	// 2, 1, 0. Enclosing ranges sort before the range, so nothing behind i matters. The walk
	// cannot stop at the first range that fails, as siblings may lie between the range and its
	// parents.
	for (un32 p = i + 1; p-- > 0;)
	{
		const xwIPAMRange& theOther = itsIPAMRanges[p];
		if (theOther.from <= theRange.from && theOther.to >= theRange.to)
			theLine.insert(theOther.rangeId);
	}
	for (const xwScope& theScope : itsScopes)
		if (theLine.count(theScope.ipRangeID) != 0)
			return true;
	return false;
}

// Appends to outRanges without clearing it. Whatever the caller left in there must sort before the
// ranges added, which the check inside the loop verifies.
void xwConfiguration::getRangesWithScopes(std::vector<xwIPAMRange>& outRanges)
{
	qvStMutex theLock(itsMutex);
	for (size_t i = 0; i < itsIPAMRanges.size(); ++i)
	{
		if (itsIPAMRanges[i].rangeType != 1)
			continue;
		if (!(outRanges.empty() || sortByAddress()(*outRanges.rbegin(), itsIPAMRanges[i])))
			assertionLine(__LINE__, "outRanges.empty() || sortByAddress(*outRanges.rbegin(), itsIPAMRanges[i])");
		outRanges.push_back(itsIPAMRanges[i]);
	}
}

// Merges a reply into the cache. Cached ranges that the reply does not mention stay; taking ranges
// out is the job of removeIPAMRanges.
void xwConfiguration::updateIPAMRanges(const std::vector<xwIPAMRange>& inRanges)
{
	qvStMutex theLock(itsMutex);
	bool theChanged = false;
	if (itsIPAMRanges.empty())
	{
		// The lookups search in address order, whatever order the reply has.
		itsIPAMRanges = inRanges;
		std::stable_sort(itsIPAMRanges.begin(), itsIPAMRanges.end(), sortByAddress());
		// A first load counts as a change even when the reply is empty.
		theChanged = true;
	}
	else
	{
		// Each incoming range is matched to the cached one by its ID, never by its bounds: ranges
		// of equal bounds (one block in two address spaces) are ranges of their own. A range of
		// the reply that is new, or that moved, is inserted at its place in address order below
		// (a moved one leaves its old place first).
		std::set<un32> theSeen;
		std::set<un32> theMoved;
		// Insertions and erasures wait until the loop is over, so positions from getRangeIndex
		// stay valid throughout it. The pointers refer to inRanges, not to the cache, and survive
		// the erasing.
		std::vector<const xwIPAMRange*> theInserted;
		for (const xwIPAMRange& theIncoming : inRanges)
		{
			// A range the reply holds twice counts once.
			if (!theSeen.insert(theIncoming.rangeId).second)
				continue;
			const un32 i = getRangeIndex(theIncoming.rangeId);
			if (i == kNoRange)
			{
				theInserted.push_back(&theIncoming);
				theChanged = true;
				continue;
			}
			xwIPAMRange& theCached = itsIPAMRanges[i];
			// The sort order depends on the bounds, so a range with new bounds cannot be
			// overwritten in place.
			if (theCached.from != theIncoming.from || theCached.to != theIncoming.to)
			{
				theMoved.insert(i);
				theInserted.push_back(&theIncoming);
				theChanged = true;
				continue;
			}
			// One difference is enough to notify, so the copy and comparison are skipped once a
			// change is known.
			if (!theChanged)
			{
				// The inherited site is the cache's own, recomputed below: it is not news from
				// the server.
				xwIPAMRange theComparable(theIncoming);
				theComparable.itsInheritedADSiteID = theCached.itsInheritedADSiteID;
				theChanged = theCached != theComparable;
			}
			theCached = theIncoming;
		}
		// Erases from the highest position down: with 2 and 5 to go, erasing 5 first leaves 2
		// where it was, while the other way round the second range would have slid to 4.
		for (auto theIter = theMoved.rbegin(); theIter != theMoved.rend(); ++theIter)
			itsIPAMRanges.erase(itsIPAMRanges.begin() + *theIter);
		// Each insertion searches the list as the previous one left it, so new ranges also land
		// correctly relative to each other.
		for (const xwIPAMRange* const theIncoming : theInserted)
			itsIPAMRanges.insert(
			    std::lower_bound(itsIPAMRanges.begin(), itsIPAMRanges.end(), *theIncoming, sortByAddress()),
			    *theIncoming);
	}
	// Needed even when the size is the same as before: a moved range shifts positions without
	// changing the count, and getRangeIndex would go on using the old ones.
	itsRangeIndex.clear();
	// Runs even without a change, because the overwritten ranges carry the inherited site of the
	// reply. It locks itsMutex again, so the mutex must allow a second lock by the same thread.
	updateIPAMRangesWithAutoAssign();
	if (theChanged)
		configurationHasChanged(change_scopesAndRanges);
}

// Replaces the whole list without notifying. Until updateIPAMRangesWithAutoAssign runs,
// canIPAMAutoAssign answers false and the inherited sites are the ones that came with inRanges.
void xwConfiguration::setIPAMRanges(const std::vector<xwIPAMRange>& inRanges)
{
	qvStMutex theLock(itsMutex);
	itsIPAMRanges = inRanges;
	std::stable_sort(itsIPAMRanges.begin(), itsIPAMRanges.end(), sortByAddress());
	itsAutoAssignRanges.clear();
	itsRangeIndex.clear();
}

void xwConfiguration::removeIPAMRanges(const std::vector<un32>& inRangeIDs)
{
	qvStMutex theLock(itsMutex);
	// Collecting all positions first drops repeated IDs, and spares the index rebuild that erasing
	// inside the lookup loop would cause for each ID.
	std::set<un32> thePositions;
	for (const un32 theID : inRangeIDs)
	{
		const un32 i = getRangeIndex(theID);
		if (i != kNoRange)
			thePositions.insert(i);
	}
	// From the highest position down, so that the others stay valid.
	for (auto theIter = thePositions.rbegin(); theIter != thePositions.rend(); ++theIter)
		itsIPAMRanges.erase(itsIPAMRanges.begin() + *theIter);
	itsRangeIndex.clear();
	updateIPAMRangesWithAutoAssign();
	// Sent even when none of the IDs was cached.
	configurationHasChanged(change_scopesAndRanges);
}

void xwConfiguration::removeIPAMRange(un32 inRangeID)
{
	removeIPAMRanges(std::vector<un32>{inRangeID});
}

// Neither bounds nor ID change, so order and index stay valid. No change notification is sent, and
// an unknown ID is ignored.
void xwConfiguration::setIPAMRangeCustomFields(un32 inRangeID, const std::vector<vuzCustomFieldValue>& inValues)
{
	qvStMutex theLock(itsMutex);
	const un32 i = getRangeIndex(inRangeID);
	if (i != kNoRange)
		itsIPAMRanges[i].itsCustomFields = inValues;
}

// Instead of a configuration change, this asks the manager window for a deferred update of the one
// range, and only if inRefresh is set and the window exists. An unknown ID does nothing.
void xwConfiguration::updateRangeUtilization(un32 inRangeID, un32 inFirst, un32 inSecond, bool inRefresh)
{
	qvStMutex theLock(itsMutex);
	for (xwIPAMRange& theRange : itsIPAMRanges)
	{
		if (theRange.rangeId != inRangeID)
			continue;
		theRange.utilization1 = inFirst;
		theRange.utilization2 = inSecond;
		if (inRefresh && gApp && gApp->getManagerWindow())
			gApp->getManagerWindow()->requestDeferredUpdate(qvObjReference(objectType_range, inRangeID));
		return;
	}
}

// Rebuilds what is derived from the range list: the auto-assign list, which leaves out locked
// ranges, and the inherited sites. Run it after changes to the ranges.
void xwConfiguration::updateIPAMRangesWithAutoAssign()
{
	// The reload runs this while the main thread reads the ranges.
	qvStMutex theLock(itsMutex);
	itsAutoAssignRanges.clear();
	for (const xwIPAMRange& theRange : itsIPAMRanges)
		if (theRange.autoAssign && !theRange.locked)
			itsAutoAssignRanges.push_back(theRange);
	// Each top-level range roots a subtree of its own.
	un32 i = 0;
	// The call returns the position behind the subtree it handled, which is at least i + 1, so the
	// loop ends.
	while (i < itsIPAMRanges.size())
		i = updateInheritedADSiteIDs(i);
}

bool xwConfiguration::canIPAMAutoAssign() const
{
	qvStMutex theLock(itsMutex);
	return !itsAutoAssignRanges.empty();
}

un32 xwConfiguration::updateInheritedADSiteIDs(un32 inPosition)
{
	const un32 theCount = static_cast<un32>(itsIPAMRanges.size());
	if (inPosition >= theCount)
		return theCount;
	xwIPAMRange& theRoot = itsIPAMRanges[inPosition];
	// Without a site of its own the root gets kNoRange, and so do the ranges below it up to the
	// next one that has a site.
	theRoot.itsInheritedADSiteID = ownADSiteID(theRoot);
	const un32 theSite = theRoot.itsInheritedADSiteID;
	const qvIPv6 theRootTo = theRoot.to;
	un32 i = inPosition + 1;
	while (i < theCount)
	{
		xwIPAMRange& theRange = itsIPAMRanges[i];
		if (!(theRange.from < theRootTo))
			break;
		// A range without its own site needs no nested call: the ranges inside it inherit the same
		// site, so this loop can go on through them.
		if (ownADSiteID(theRange) == kNoRange)
		{
			theRange.itsInheritedADSiteID = theSite;
			++i;
		}
		else
			i = updateInheritedADSiteIDs(i);
	}
	return i;
}

// ---- scope instances

bool xwConfiguration::getScope(un32 inInstanceID, xwScope& outScope) const
{
	qvStMutex theLock(itsMutex);
	for (const xwScope& theScope : itsScopes)
		if (theScope.scopeInstanceID == inInstanceID)
		{
			outScope = theScope;
			return true;
		}
	return false;
}

// Both addresses are needed, since instances on different servers can share a scope address.
bool xwConfiguration::getScope(const qvIPv6& inServerAddress, qvIPAddress inScopeAddress, xwScope& outScope) const
{
	qvStMutex theLock(itsMutex);
	for (const xwScope& theScope : itsScopes)
		if (theScope.fromAddress == inScopeAddress && theScope.dhcpServerAddress == inServerAddress)
		{
			outScope = theScope;
			return true;
		}
	return false;
}

// For callers that require the scope to exist: a miss throws here, where getScope returns false.
un32 xwConfiguration::getScopeInstanceID(const qvIPv6& inServerAddress, const qvIPAddress& inScopeAddress) const
{
	qvStMutex theLock(itsMutex);
	xwScope theScope;
	if (!getScope(inServerAddress, inScopeAddress, theScope))
		throw qvException(5379, "Scope not found in database.");
	qvAssert(theScope.scopeInstanceID != kNoRange);
	return theScope.scopeInstanceID;
}

bool xwConfiguration::hasScopeContaining(const qvIPAddress& inAddress) const
{
	qvStMutex theLock(itsMutex);
	const un32 theAddress = inAddress.asNumber();
	for (const xwScope& theScope : itsScopes)
		if (theScope.fromAddress.asNumber() <= theAddress && theAddress <= theScope.toAddress.asNumber())
			return true;
	return false;
}

void xwConfiguration::getScopesByRangeID(un32 inRangeID, std::vector<xwScope>& outScopes) const
{
	qvStMutex theLock(itsMutex);
	outScopes.clear();
	for (const xwScope& theScope : itsScopes)
		if (theScope.ipRangeID == inRangeID)
			outScopes.push_back(theScope);
}

void xwConfiguration::getScopesByRangeIDs(const std::vector<un32>& inRangeIDs, std::vector<xwScope>& outScopes) const
{
	qvStMutex theLock(itsMutex);
	// A set makes each scope's test a quick lookup and lets inRangeIDs hold duplicates without
	// repeating scopes in the output.
	const std::set<un32> theIDs(inRangeIDs.begin(), inRangeIDs.end());
	outScopes.clear();
	for (const xwScope& theScope : itsScopes)
		if (theIDs.count(theScope.ipRangeID) != 0)
			outScopes.push_back(theScope);
}

void xwConfiguration::getScopesByServerID(un32 inServerID, std::vector<xwScope>& outScopes) const
{
	qvStMutex theLock(itsMutex);
	outScopes.clear();
	for (const xwScope& theScope : itsScopes)
		if (theScope.dhcpServerID == inServerID)
			outScopes.push_back(theScope);
}

// A scope counts as split when at least two instances share its range. outScopes is filled even
// when the answer is false. If inScope is an element of outScopes, it must not be used after the
// call.
bool xwConfiguration::getSplitScopeInstances(const xwScope& inScope, std::vector<xwScope>& outScopes) const
{
	qvStMutex theLock(itsMutex);
	// A copy first: the scope may be one of the output's own elements.
	const un32 theRangeID = inScope.ipRangeID;
	getScopesByRangeID(theRangeID, outScopes);
	return outScopes.size() >= 2;
}

// Several scopes in one range yield a single ID.
void xwConfiguration::getRangeIDsOfScopesOnServer(un32 inServerID, std::set<un32>& outRangeIDs) const
{
	qvStMutex theLock(itsMutex);
	outRangeIDs.clear();
	for (const xwScope& theScope : itsScopes)
		if (theScope.dhcpServerID == inServerID)
			outRangeIDs.insert(theScope.ipRangeID);
}

bool xwConfiguration::getSuperscopes(std::vector<std::string>& outNames) const
{
	qvStMutex theLock(itsMutex);
	// Names the comparator treats as equal become one entry, in the spelling met first, because
	// insert does not replace an element. The comparator also sets the order of outNames.
	std::set<std::string, qvStringUtils::lowercase_compare> theNames;
	for (const xwScope& theScope : itsScopes)
		if (!theScope.superscope.empty())
			theNames.insert(theScope.superscope);
	outNames.assign(theNames.begin(), theNames.end());
	return !outNames.empty();
}

// Appends without looking for an instance of the same ID; updateScopes is the one that replaces.
void xwConfiguration::addScopeInstance(const xwScope& inScope)
{
	qvStMutex theLock(itsMutex);
	itsScopes.push_back(inScope);
	// Ends this function's hold before the notification, so whatever that triggers does not run
	// under it.
	theLock.unlock();
	configurationHasChanged(change_scopesAndRanges);
}

// Replaces instances with a known ID in place and appends the others; instances missing from
// inScopes stay.
void xwConfiguration::updateScopes(const std::vector<xwScope>& inScopes)
{
	qvStMutex theLock(itsMutex);
	// Appending does not shift the recorded positions, so they hold for the whole loop. Appended
	// scopes are not recorded, so inScopes should name each new ID once.
	std::map<un32, size_t> thePositions;
	for (size_t i = 0; i < itsScopes.size(); ++i)
		thePositions[itsScopes[i].scopeInstanceID] = i;
	for (const xwScope& theScope : inScopes)
	{
		const auto theEntry = thePositions.find(theScope.scopeInstanceID);
		if (theEntry != thePositions.end())
			itsScopes[theEntry->second] = theScope;
		else
			itsScopes.push_back(theScope);
	}
	theLock.unlock();
	configurationHasChanged(change_scopesAndRanges);
}

// The remaining instances keep their order. Unknown IDs are ignored, and the notification goes out
// regardless.
void xwConfiguration::removeScopesByInstanceID(const std::vector<un32>& inInstanceIDs)
{
	qvStMutex theLock(itsMutex);
	const std::set<un32> theIDs(inInstanceIDs.begin(), inInstanceIDs.end());
	itsScopes.erase(std::remove_if(itsScopes.begin(), itsScopes.end(),
	                               [&theIDs](const xwScope& inScope) { return theIDs.count(inScope.scopeInstanceID) != 0; }),
	                itsScopes.end());
	theLock.unlock();
	configurationHasChanged(change_scopesAndRanges);
}

// ---- DHCP servers
//
// The scope instances, DHCP servers and failover relationships are read and changed under
// itsMutex: reply readers ask on the connection's handler thread and the main thread reads them
// while a reload swaps the lists in (a short hold), so a reader sees the old lists or the new ones.

bool xwConfiguration::getDHCPServerByID(un32 inID, xwDHCPServer& outServer) const
{
	qvStMutex theLock(itsMutex);
	for (const xwDHCPServer& theServer : itsDHCPServers)
		if (theServer.getID() == inID)
		{
			outServer = theServer;
			return true;
		}
	return false;
}

bool xwConfiguration::getDHCPServerByName(const std::string& inName, xwDHCPServer& outServer) const
{
	// The first match in list order wins; outServer is untouched when there is none.
	qvStMutex theLock(itsMutex);
	for (const xwDHCPServer& theServer : itsDHCPServers)
		if (qvStringUtils::stringCompare(theServer.getName().c_str(), inName.c_str(), false) == 0)
		{
			outServer = theServer;
			return true;
		}
	return false;
}

bool xwConfiguration::getDHCPServerByAddress(const qvIPv6& inAddress, xwDHCPServer& outServer) const
{
	qvStMutex theLock(itsMutex);
	for (const xwDHCPServer& theServer : itsDHCPServers)
		if (theServer.getAddress() == inAddress)
		{
			outServer = theServer;
			return true;
		}
	return false;
}

// Meant for IDs known to be cached: a miss trips the assertion and gives an empty name. Use
// getDHCPServerByID where the server may be gone.
std::string xwConfiguration::getDHCPServerName(un32 inID) const
{
	qvStMutex theLock(itsMutex);
	for (const xwDHCPServer& theServer : itsDHCPServers)
		if (theServer.getID() == inID)
			return theServer.getName();
	qvAssert(false);
	return std::string();
}

// Changes the cached server in place, without a change notification; an unknown ID is ignored.
void xwConfiguration::setDHCPServerCustomFields(un32 inID, const std::vector<vuzCustomFieldValue>& inValues)
{
	qvStMutex theLock(itsMutex);
	for (xwDHCPServer& theServer : itsDHCPServers)
		if (theServer.getID() == inID)
		{
			theServer.setCustomFields(inValues);
			return;
		}
}

void xwConfiguration::setDHCPServerEnabled(un32 inID, bool inEnabled)
{
	qvStMutex theLock(itsMutex);
	for (xwDHCPServer& theServer : itsDHCPServers)
		if (theServer.getID() == inID)
		{
			theServer.setEnabled(inEnabled);
			return;
		}
}

// One server must meet both conditions; an accessible one and another that can create scopes are
// not enough together.
bool xwConfiguration::canCreateScopes() const
{
	qvStMutex theLock(itsMutex);
	for (const xwDHCPServer& theServer : itsDHCPServers)
		if (theServer.isAccessible() && theServer.canCreateScopes())
			return true;
	return false;
}

bool xwConfiguration::hasRemainingServersOfType(voskDHCPServerType inType, const std::set<un32>& inExcludedIDs,
                                                bool inKeaCountsAsISC) const
{
	qvStMutex theLock(itsMutex);
	for (const xwDHCPServer& theServer : itsDHCPServers)
	{
		const voskDHCPServerType theType = theServer.getServerType();
		// The Kea rule works one way: a search for ISC accepts Kea, a search for Kea does not
		// accept ISC. With ISC server 3 excluded and Kea server 4 left, a search for ISC succeeds
		// only if inKeaCountsAsISC is set.
		const bool theMatches = theType == inType || (inKeaCountsAsISC && inType == voskDHCPServerType_isc &&
		                                              theType == voskDHCPServerType_kea);
		if (theMatches && inExcludedIDs.count(theServer.getID()) == 0)
			return true;
	}
	return false;
}

// ---- failover relationships

bool xwConfiguration::getFailoverRelationships(un32 inDHCPServerID,
                                               std::vector<qdFailoverRelationship>& outRelationships) const
{
	qvStMutex theLock(itsMutex);
	// True means the server has an entry, even one with an empty list. On false, outRelationships
	// keeps its old content, so callers must check the result.
	const auto theEntry = itsFailoverRelationships.find(inDHCPServerID);
	if (theEntry == itsFailoverRelationships.end())
		return false;
	outRelationships = theEntry->second;
	return true;
}

bool xwConfiguration::getScopeFailoverRelationshipName(un32 inScopeInstanceID, std::string& outName) const
{
	qvStMutex theLock(itsMutex);
	// This map is keyed by scope instance, unlike the one above, which is keyed by server. A scope
	// without an entry leaves outName as it was.
	const auto theEntry = itsScopeFailoverRelationshipNames.find(inScopeInstanceID);
	if (theEntry == itsScopeFailoverRelationshipNames.end())
		return false;
	outName = theEntry->second;
	return true;
}
