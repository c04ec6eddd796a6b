/*
 * Tests the ranges, scopes and DHCP servers that the global gConfig caches, and the change
 * notifications it sends. The tests merge ranges with updateIPAMRanges or fill the containers
 * directly, then compare the lookups with hand-worked answers. A receiver window collects the
 * notifications and takeChanges reads and resets them, so a test takes the old ones before the
 * step it wants to observe. Because gConfig is shared, emptyRangesAndDHCP runs before and after a
 * test, and again between the cases of RangeRules.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "client/support/xwTestApplication.h"
#include "engine/xwConfiguration.h"
#include "messages/qvException.h"
#include "support/qvAssertionCapture.h"
#include "threads/qvStMutex.h"

using namespace xwtest;

namespace
{
// Serves two purposes here: a range without an AD site, and the answer of getRangeContaining when
// no range holds the addresses.
constexpr un32 kNone = 0xFFFFFFFF;

qvIPv6 v4(un8 inA, un8 inB, un8 inC, un8 inD)
{
	return qvIPv6(inA, inB, inC, inD);
}

// A range as the central server sends it: its own AD site (none by default) and its kind.
xwIPAMRange rangeOf(un32 inID, const qvIPv6& inFrom, const qvIPv6& inTo, un32 inADSite = kNone, un32 inKind = 0)
{
	ipamRange theWire;
	theWire.rangeId = inID;
	theWire.value2 = inADSite;
	theWire.rangeType = inKind;
	theWire.from = inFrom;
	theWire.to = inTo;
	return xwIPAMRange(theWire, {}, true, true, true, true, true, true, false, false);
}

xwScope scopeOf(un32 inInstanceID, un32 inRangeID, const qvIPv6& inServer, const qvIPAddress& inAddress,
                const std::string& inSuperscope = std::string())
{
	xwScope theScope;
	theScope.scopeInstanceID = inInstanceID;
	theScope.ipRangeID = inRangeID;
	theScope.dhcpServerAddress = inServer;
	theScope.fromAddress = inAddress;
	theScope.superscope = inSuperscope;
	return theScope;
}

xwDHCPServer dhcpServerWith(un32 inID, const std::string& inName, voskDHCPServerType inType, bool inCreateScopes = false,
                            vuzServerState inState = serverState_ok)
{
	return xwDHCPServer(inID, inName, "", v4(10, 9, 0, static_cast<un8>(inID)), qvIPv6(), inType,
	                    voskDHCPServerSubType_unknown, inState, "", true, false, false, inCreateScopes, false, false,
	                    false, false, false, "");
}

// The IDs of the cached ranges in cache order.
std::vector<un32> cachedRangeIDs()
{
	std::vector<un32> theIDs;
	for (const xwIPAMRange& theRange : gConfig.itsIPAMRanges)
		theIDs.push_back(theRange.rangeId);
	return theIDs;
}

un32 inheritedSite(un32 inRangeID)
{
	xwIPAMRange theRange(0);
	// An unknown ID fails the test here but the function goes on and returns the value of the
	// blank range. ASSERT_TRUE cannot be used, as it needs a function that returns void.
	EXPECT_TRUE(gConfig.getRangeByID(inRangeID, theRange)) << inRangeID;
	return theRange.itsInheritedADSiteID;
}

void emptyRangesAndDHCP()
{
	// One lock covers all the clears, so another thread that takes the mutex does not find the
	// range vector emptied while the index still points into it.
	qvStMutex theLock(gConfig.itsMutex);
	gConfig.itsIPAMRanges.clear();
	gConfig.itsAutoAssignRanges.clear();
	gConfig.itsRangeIndex.clear();
	gConfig.itsScopes.clear();
	gConfig.itsDHCPServers.clear();
	gConfig.itsFailoverRelationships.clear();
	gConfig.itsScopeFailoverRelationshipNames.clear();
}

class RangeCacheTest : public ::testing::Test
{
public:
	void SetUp() override
	{
		// The application comes first because the receiver window is created with it as owner.
		app();
		emptyRangesAndDHCP();
		itsReceiver = makeWindow(app());
	}
	void TearDown() override
	{
		// Notifications queued by worker threads are delivered before the receiver goes.
		for (int i = 0; i < 20; ++i)
			app()->doIdle();
		// The window is closed after the idle rounds, so the notifications still queued find their
		// receiver; what the closing itself queues is drained on the next line.
		itsReceiver->attemptClose(false);
		drainMessages();
		emptyRangesAndDHCP();
	}
	// The change types of the notifications 3 received since the last call.
	std::vector<un32> takeChanges()
	{
		std::vector<un32> theTypes = itsReceiver->dataOf(xwConfiguration::kChangeNotification);
		// This drops whatever the receiver has collected, not just the change notifications
		// returned here.
		itsReceiver->itsReceived.clear();
		return theTypes;
	}
	Receiver* itsReceiver = nullptr;
};

// Comparing with this list checks the number as well as the type: a second notification for the
// same step fails the test.
const std::vector<un32> kOneRangeChange = {xwConfiguration::change_scopesAndRanges};

// 10.0.0.0/8 (1) holding 10.0.0.0/24 (2), and 11.0.0.0/8 (3) beside it.
std::vector<xwIPAMRange> nestedAndDisjoint()
{
	// The order is deliberately not the address order, so a merge has to sort. Tests that change
	// single elements depend on the positions: element 0 is range 2, element 1 is range 3 and
	// element 2 is range 1.
	return {rangeOf(2, v4(10, 0, 0, 0), v4(10, 0, 0, 255)), rangeOf(3, v4(11, 0, 0, 0), v4(11, 255, 255, 255)),
	        rangeOf(1, v4(10, 0, 0, 0), v4(10, 255, 255, 255))};
}
}

TEST_F(RangeCacheTest, RangeRules)
{
	struct rangeCase
	{
		const char* itsName;
		// The running fixture is passed in because the lambdas are not members and need it to call
		// takeChanges.
		std::function<void(RangeCacheTest&)> itsRun;
	};
	const std::vector<rangeCase> theCases = {
	    {"a merge into an empty cache announces and puts the ranges in address order",
	     [](RangeCacheTest& t) {
		     gConfig.updateIPAMRanges(nestedAndDisjoint());
		     EXPECT_EQ(t.takeChanges(), kOneRangeChange);
		     EXPECT_EQ(cachedRangeIDs(), (std::vector<un32>{1, 2, 3})) << "10.0.0.0/8 before 10.0.0.0/24";
	     }},
	    {"the innermost range holds the addresses; outside every range there is none",
	     [](RangeCacheTest&) {
		     gConfig.updateIPAMRanges(nestedAndDisjoint());
		     EXPECT_EQ(gConfig.getRangeContaining(v4(10, 0, 0, 5), v4(10, 0, 0, 6)), 2u);
		     EXPECT_EQ(gConfig.getRangeContaining(v4(10, 0, 0, 5), v4(10, 0, 1, 0)), 1u);
		     EXPECT_EQ(gConfig.getRangeContaining(v4(11, 1, 0, 0), v4(11, 1, 0, 0)), 3u);
		     EXPECT_EQ(gConfig.getRangeContaining(v4(12, 0, 0, 1), v4(12, 0, 0, 1)), kNone);
		     // The first address lies in range 1 and the second in range 3, but no single range
		     // holds both, so the answer is none.
		     EXPECT_EQ(gConfig.getRangeContaining(v4(10, 255, 255, 0), v4(11, 0, 0, 1)), kNone);
	     }},
	    {"the innermost holders of many addresses, each once, as the single lookup gives them",
	     [](RangeCacheTest&) {
		     std::vector<xwIPAMRange> theRanges = nestedAndDisjoint();
		     // 10.0.2.0/24 (4) inside 10.0.0.0/8 after 10.0.0.0/24 ends; 10.0.0.8/29 (5) in 10.0.0.0/24.
		     theRanges.push_back(rangeOf(4, v4(10, 0, 2, 0), v4(10, 0, 2, 255)));
		     theRanges.push_back(rangeOf(5, v4(10, 0, 0, 8), v4(10, 0, 0, 15)));
		     gConfig.updateIPAMRanges(theRanges);
		     const std::vector<qvIPv6> theAddresses = {v4(10, 0, 2, 7),  v4(12, 0, 0, 1), v4(10, 0, 0, 9),
		                                               v4(10, 0, 0, 20), v4(10, 0, 1, 1), v4(10, 0, 0, 9),
		                                               v4(11, 0, 0, 1),  v4(9, 0, 0, 1)};
		     std::set<un32> theSingle;
		     for (const qvIPv6& theAddress : theAddresses)
			     if (const un32 theID = gConfig.getRangeContaining(theAddress, theAddress); theID != kNone)
				     theSingle.insert(theID);
		     EXPECT_EQ(theSingle, (std::set<un32>{1, 2, 3, 4, 5}));
		     // The result is ordered by ID, neither by the order of the addresses asked nor by
		     // cache order, which would be 1, 2, 5, 4, 3.
		     EXPECT_EQ(gConfig.getRangesHolding(theAddresses), (std::vector<un32>{1, 2, 3, 4, 5}));
		     EXPECT_EQ(gConfig.getRangesHolding({v4(10, 0, 0, 9), v4(10, 0, 3, 0)}), (std::vector<un32>{1, 5}));
		     EXPECT_TRUE(gConfig.getRangesHolding({v4(12, 0, 0, 1)}).empty());
		     EXPECT_TRUE(gConfig.getRangesHolding({}).empty());
	     }},
	    {"children: the wide range has one, the narrow one and the last one have none",
	     [](RangeCacheTest&) {
		     gConfig.updateIPAMRanges(nestedAndDisjoint());
		     EXPECT_TRUE(gConfig.hasChildren(1));
		     EXPECT_FALSE(gConfig.hasChildren(2));
		     EXPECT_FALSE(gConfig.hasChildren(3));
		     // Range 99 is not cached; the answer is a plain no and not an exception.
		     EXPECT_FALSE(gConfig.hasChildren(99));
	     }},
	    {"a range that moved leaves its place and is inserted at its new one",
	     [](RangeCacheTest& t) {
		     gConfig.updateIPAMRanges(nestedAndDisjoint());
		     t.takeChanges();
		     gConfig.updateIPAMRanges({rangeOf(2, v4(11, 0, 0, 0), v4(11, 0, 0, 255))});
		     EXPECT_EQ(t.takeChanges(), kOneRangeChange);
		     EXPECT_EQ(cachedRangeIDs(), (std::vector<un32>{1, 3, 2}));
		     EXPECT_EQ(gConfig.getRangeContaining(v4(11, 0, 0, 9), v4(11, 0, 0, 9)), 2u);
		     // With range 2 gone from this block, the wide range 1 is the innermost holder again.
		     EXPECT_EQ(gConfig.getRangeContaining(v4(10, 0, 0, 9), v4(10, 0, 0, 9)), 1u);
		     EXPECT_EQ(gConfig.getRangeIndex(2), 2u);
	     }},
	    {"identical data announces nothing, also where ranges inherit a site; a new value announces",
	     [](RangeCacheTest& t) {
		     std::vector<xwIPAMRange> theRanges = nestedAndDisjoint();
		     // Element 2 is range 1, which now has site 7 of its own. Range 2 lies inside it, has
		     // no site and so inherits 7.
		     theRanges[2] = rangeOf(1, v4(10, 0, 0, 0), v4(10, 255, 255, 255), 7);
		     gConfig.updateIPAMRanges(theRanges);
		     ASSERT_EQ(inheritedSite(2), 7u);
		     t.takeChanges();
		     // Range 2 is sent again without a site of its own while its cached entry has
		     // inherited 7. That difference must not count as a change, or every refresh would
		     // announce one.
		     gConfig.updateIPAMRanges(theRanges);
		     EXPECT_TRUE(t.takeChanges().empty());
		     EXPECT_EQ(inheritedSite(2), 7u);
		     theRanges[0].itsCustomFields = {{4, "lab"}};
		     gConfig.updateIPAMRanges(theRanges);
		     EXPECT_EQ(t.takeChanges(), kOneRangeChange);
		     theRanges[0] = rangeOf(4, v4(12, 0, 0, 0), v4(12, 0, 0, 255));
		     // A merge is not a replacement: just range 4 is sent, and the three ranges already
		     // cached have to survive.
		     gConfig.updateIPAMRanges({theRanges[0]});
		     EXPECT_EQ(t.takeChanges(), kOneRangeChange) << "a new range";
		     EXPECT_EQ(cachedRangeIDs(), (std::vector<un32>{1, 2, 3, 4})) << "ranges not sent stay";
	     }},
	    {"ranges of equal bounds are each held once: a merge matches the ranges it gets by their IDs",
	     [](RangeCacheTest& t) {
		     // One block twice (as in two address spaces): 4 and 5 of 10.51.0.0/24, 6 of 10.52.0.0/24.
		     const xwIPAMRange theFirst = rangeOf(4, v4(10, 51, 0, 0), v4(10, 51, 0, 255));
		     xwIPAMRange theSecond = rangeOf(5, v4(10, 51, 0, 0), v4(10, 51, 0, 255));
		     const xwIPAMRange theNew = rangeOf(6, v4(10, 52, 0, 0), v4(10, 52, 0, 255));
		     gConfig.updateIPAMRanges({theFirst});
		     gConfig.updateIPAMRanges({theSecond});
		     // Both have to be in the cache before the next merge, or that merge would not test
		     // the matching of ranges with equal bounds.
		     ASSERT_EQ(cachedRangeIDs().size(), 2u);
		     t.takeChanges();
		     // Every range read again, with one new range, twice.
		     gConfig.updateIPAMRanges({theFirst, theSecond, theNew});
		     EXPECT_EQ(t.takeChanges(), kOneRangeChange);
		     const std::set<un32> theAll = {4, 5, 6};
		     std::vector<un32> theIDs = cachedRangeIDs();
		     // The order of 4 and 5 is not laid down, as their bounds are equal, so the IDs are
		     // compared as a set. A set hides duplicates, hence the separate check of the size.
		     EXPECT_EQ(theIDs.size(), 3u);
		     EXPECT_EQ(std::set<un32>(theIDs.begin(), theIDs.end()), theAll);
		     gConfig.updateIPAMRanges({theFirst, theSecond, theNew});
		     EXPECT_TRUE(t.takeChanges().empty());
		     // Whatever order the two equal ranges got, merging the same data again has to leave
		     // it alone.
		     EXPECT_EQ(cachedRangeIDs(), theIDs);
		     // A new value of one goes to that one only.
		     theSecond.itsCustomFields = {{4, "lab"}};
		     gConfig.updateIPAMRanges({theSecond});
		     EXPECT_EQ(t.takeChanges(), kOneRangeChange);
		     EXPECT_EQ(cachedRangeIDs(), theIDs);
		     xwIPAMRange theRange(0);
		     ASSERT_TRUE(gConfig.getRangeByID(5, theRange));
		     EXPECT_EQ(theRange.itsCustomFields.size(), 1u);
		     // Range 4 has the same bounds as range 5 but must not have received its custom field.
		     ASSERT_TRUE(gConfig.getRangeByID(4, theRange));
		     EXPECT_TRUE(theRange.itsCustomFields.empty());
		     // The lookups see both; removing one leaves the other.
		     EXPECT_EQ(gConfig.getRangesHolding({v4(10, 51, 0, 1), v4(10, 52, 0, 1)}).size(), 2u);
		     gConfig.removeIPAMRange(4);
		     theIDs = cachedRangeIDs();
		     EXPECT_EQ(std::set<un32>(theIDs.begin(), theIDs.end()), (std::set<un32>{5, 6}));
		     EXPECT_EQ(gConfig.getRangeContaining(v4(10, 51, 0, 1), v4(10, 51, 0, 1)), 5u);
		     // A reply that holds a range twice adds it once.
		     gConfig.updateIPAMRanges({theFirst, theFirst});
		     // Ranges 5 and 6 were left after the removal, so adding range 4 once makes three;
		     // adding it for both entries of the reply would make four.
		     EXPECT_EQ(cachedRangeIDs().size(), 3u);
	     }},
	    {"after a removal the lookups find the ranges at their new places",
	     [](RangeCacheTest& t) {
		     gConfig.updateIPAMRanges(nestedAndDisjoint());
		     xwIPAMRange theRange(0);
		     ASSERT_TRUE(gConfig.getRangeByID(3, theRange));
		     t.takeChanges();
		     // The unknown ID 99 is passed over without spoiling the removal of range 1, and the
		     // call as a whole sends one notification. Range 2 stays although the range around it
		     // goes.
		     gConfig.removeIPAMRanges({1, 99});
		     EXPECT_EQ(t.takeChanges(), kOneRangeChange);
		     EXPECT_FALSE(gConfig.getRangeByID(1, theRange));
		     ASSERT_TRUE(gConfig.getRangeByID(3, theRange));
		     EXPECT_EQ(theRange.from, v4(11, 0, 0, 0));
		     // Range 3 was at place 2 and moves up to 1, then to 0 once range 2 goes too. An index
		     // not renewed after a removal would point past the end or at the wrong range.
		     EXPECT_EQ(gConfig.getRangeIndex(3), 1u);
		     gConfig.removeIPAMRange(2);
		     EXPECT_EQ(cachedRangeIDs(), (std::vector<un32>{3}));
		     EXPECT_EQ(gConfig.getRangeIndex(3), 0u);
	     }},
	    {"a locked auto-assign range is left out of the auto-assign list",
	     [](RangeCacheTest&) {
		     std::vector<xwIPAMRange> theRanges = nestedAndDisjoint();
		     // Element 0 is range 2 and element 1 is range 3. Both are marked for auto-assign, but
		     // the lock on range 2 leaves range 3 as the single entry.
		     theRanges[0].autoAssign = true;
		     theRanges[0].locked = true;
		     theRanges[1].autoAssign = true;
		     gConfig.updateIPAMRanges(theRanges);
		     // The assertion stops the case here if the list is empty, because the next line reads
		     // its first element.
		     ASSERT_EQ(gConfig.itsAutoAssignRanges.size(), 1u);
		     EXPECT_EQ(gConfig.itsAutoAssignRanges[0].rangeId, 3u);
		     EXPECT_TRUE(gConfig.canIPAMAutoAssign());
		     // A removal has to update the auto-assign list along with the ranges, otherwise
		     // canIPAMAutoAssign would still say yes for a range that is gone.
		     gConfig.removeIPAMRanges({3});
		     EXPECT_FALSE(gConfig.canIPAMAutoAssign());
	     }},
	    {"AD sites are inherited through nesting, under every top-level range",
	     [](RangeCacheTest&) {
		     gConfig.updateIPAMRanges({
		         rangeOf(1, v4(10, 0, 0, 0), v4(10, 255, 255, 255), 7),
		         rangeOf(2, v4(10, 0, 0, 0), v4(10, 0, 255, 255)),
		         rangeOf(3, v4(10, 1, 0, 0), v4(10, 1, 255, 255), 9),
		         rangeOf(4, v4(10, 1, 0, 0), v4(10, 1, 0, 255)),
		         rangeOf(5, v4(10, 2, 0, 0), v4(10, 2, 255, 255)),
		         rangeOf(6, v4(11, 0, 0, 0), v4(11, 255, 255, 255), 5),
		         rangeOf(7, v4(11, 0, 0, 0), v4(11, 0, 0, 255)),
		         rangeOf(8, v4(12, 0, 0, 0), v4(12, 255, 255, 255)),
		         rangeOf(9, v4(12, 0, 0, 0), v4(12, 0, 0, 255)),
		     });
		     // Ranges 1, 3 and 6 have sites of their own. Range 2 takes 7 from range 1 and range 4
		     // takes 9 from range 3, the nearer parent. Range 5 follows 4 in address order but
		     // lies outside 3, so it gets 7 again. Range 8 is top-level without a site, so the 5
		     // of range 6 must not carry over to 8 and 9.
		     const un32 kExpected[] = {7, 7, 9, 9, 7, 5, 5, kNone, kNone};
		     for (un32 theID = 1; theID <= 9; ++theID)
			     EXPECT_EQ(inheritedSite(theID), kExpected[theID - 1]) << "range " << theID;
		     // A later top-level range that changes its site passes the new one on.
		     gConfig.updateIPAMRanges({rangeOf(6, v4(11, 0, 0, 0), v4(11, 255, 255, 255), 6)});
		     // Range 7 was not in that merge, so its inherited site has to be worked out anew from
		     // the cached ranges.
		     EXPECT_EQ(inheritedSite(7), 6u);
	     }},
	    {"a range is a scope's or an ancestor of a scope's; one that only holds scopes is not",
	     [](RangeCacheTest&) {
		     gConfig.updateIPAMRanges({rangeOf(1, v4(10, 0, 0, 0), v4(10, 255, 255, 255)),
		                               rangeOf(2, v4(10, 0, 0, 0), v4(10, 0, 255, 255), kNone, 1),
		                               rangeOf(3, v4(10, 0, 0, 0), v4(10, 0, 0, 255)),
		                               rangeOf(4, v4(11, 0, 0, 0), v4(11, 0, 0, 255))});
		     // Scope 20 belongs to range 2, which has range 1 around it and range 3 inside it.
		     // Range 4 lies apart.
		     gConfig.itsScopes = {scopeOf(20, 2, v4(10, 9, 0, 1), qvIPAddress(10, 0, 0, 0))};
		     EXPECT_TRUE(gConfig.isAncestorOrSelfScope(2));
		     // The question looks upwards from the range given: range 3 says yes because the
		     // scope's range 2 encloses it, while range 1, which encloses range 2, says no.
		     EXPECT_TRUE(gConfig.isAncestorOrSelfScope(3));
		     EXPECT_FALSE(gConfig.isAncestorOrSelfScope(1));
		     EXPECT_FALSE(gConfig.isAncestorOrSelfScope(4));
		     EXPECT_FALSE(gConfig.isAncestorOrSelfScope(99));
		     // Range 8 is not in the cache; it is put in beforehand to show that
		     // getRangesWithScopes keeps what the vector holds.
		     std::vector<xwIPAMRange> theWithScopes = {rangeOf(8, v4(1, 0, 0, 0), v4(1, 0, 0, 0))};
		     gConfig.getRangesWithScopes(theWithScopes);
		     ASSERT_EQ(theWithScopes.size(), 2u) << "appended";
		     EXPECT_EQ(theWithScopes[1].rangeId, 2u);
	     }},
	};
	for (const rangeCase& theCase : theCases)
	{
		SCOPED_TRACE(theCase.itsName);
		// SetUp runs once for the whole table, so a case must clear the ranges left by the case
		// before it, and the next line its notifications.
		emptyRangesAndDHCP();
		takeChanges();
		theCase.itsRun(*this);
	}
}

TEST_F(RangeCacheTest, RangeLookupsByIDAndTitle)
{
	gConfig.updateIPAMRanges(nestedAndDisjoint());
	// Five blank ranges go in and two come out, so getRangesByID replaces the contents. The answer
	// follows the order of the IDs asked, 3 before 1, and leaves out the unknown 77 without a gap.
	std::vector<xwIPAMRange> theRanges(5, xwIPAMRange(0));
	gConfig.getRangesByID({3, 77, 1}, theRanges);
	ASSERT_EQ(theRanges.size(), 2u);
	EXPECT_EQ(theRanges[0].rangeId, 3u);
	EXPECT_EQ(theRanges[1].rangeId, 1u);

	xwIPAMRange theRange(0);
	ASSERT_TRUE(gConfig.getRangeByTitle("10.0.0.0/24", theRange));
	EXPECT_EQ(theRange.rangeId, 2u);
	EXPECT_FALSE(gConfig.getRangeByTitle("10.0.0.0/25", theRange));

	gConfig.setIPAMRangeCustomFields(2, {{3, "x"}});
	// An unknown ID must neither throw nor put its value on a range that is known; the same goes
	// for the utilization of range 99 below.
	gConfig.setIPAMRangeCustomFields(99, {{3, "y"}});
	ASSERT_TRUE(gConfig.getRangeByID(2, theRange));
	ASSERT_EQ(theRange.itsCustomFields.size(), 1u);
	EXPECT_EQ(theRange.itsCustomFields[0].value, "x");

	gConfig.updateRangeUtilization(3, 40, 60, true);
	gConfig.updateRangeUtilization(99, 1, 1, true);
	ASSERT_TRUE(gConfig.getRangeByID(3, theRange));
	EXPECT_EQ(theRange.utilization1, 40u);
	EXPECT_EQ(theRange.utilization2, 60u);
	EXPECT_TRUE(takeChanges().size() == 1) << "only the first merge announced";

	// Ranges taken whole from a reply are kept in address order too.
	gConfig.setIPAMRanges(nestedAndDisjoint());
	EXPECT_EQ(cachedRangeIDs(), (std::vector<un32>{1, 2, 3}));
	// None of these ranges is marked for auto-assign, so the list stays empty after a whole
	// replacement as well.
	EXPECT_TRUE(gConfig.itsAutoAssignRanges.empty());
}

TEST_F(RangeCacheTest, ScopeInstances)
{
	const qvIPv6 kServerA = v4(10, 9, 0, 1);
	const qvIPv6 kServerB = v4(10, 9, 0, 2);
	// Scopes 10 and 11 are the same block on two servers, with superscope names that differ in
	// case alone. Scope 12 is on the first server without a superscope.
	gConfig.itsScopes = {scopeOf(10, 1, kServerA, qvIPAddress(10, 0, 0, 0), "Office"),
	                     scopeOf(11, 1, kServerB, qvIPAddress(10, 0, 0, 0), "office"),
	                     scopeOf(12, 2, kServerA, qvIPAddress(10, 1, 0, 0), "")};
	// scopeOf leaves the end address and the server ID alone, so they are set where the lookups
	// below need them. Scope 11 gets no server ID and must stay out of the answers for server 1.
	gConfig.itsScopes[0].toAddress = qvIPAddress(10, 0, 0, 255);
	gConfig.itsScopes[0].dhcpServerID = 1;
	gConfig.itsScopes[2].dhcpServerID = 1;

	EXPECT_EQ(gConfig.getScopeInstanceID(kServerB, qvIPAddress(10, 0, 0, 0)), 11u);
	try
	{
		gConfig.getScopeInstanceID(kServerB, qvIPAddress(10, 1, 0, 0));
		ADD_FAILURE() << "no such scope on that server";
	}
	catch (const qvException& theException)
	{
		EXPECT_EQ(theException.code(), 5379);
		EXPECT_STREQ(theException.what(), "Scope not found in database.");
	}

	std::vector<std::string> theNames = {"stale"};
	EXPECT_TRUE(gConfig.getSuperscopes(theNames));
	// The old entry is gone, "office" counts as the same name as "Office", and the empty name of
	// scope 12 adds nothing.
	EXPECT_EQ(theNames, (std::vector<std::string>{"Office"})) << "one name, the first spelling";

	std::vector<xwScope> theScopes;
	EXPECT_TRUE(gConfig.getSplitScopeInstances(gConfig.itsScopes[0], theScopes));
	// The scope that was asked about is part of the result, so the pair of 10 and 11 gives two.
	EXPECT_EQ(theScopes.size(), 2u);
	EXPECT_FALSE(gConfig.getSplitScopeInstances(gConfig.itsScopes[2], theScopes));
	gConfig.getScopesByRangeIDs({2, 1}, theScopes);
	// Range 2 has scope 12 and range 1 has scopes 10 and 11. The same vector is used throughout,
	// so a total of three also shows that no earlier entries were kept.
	EXPECT_EQ(theScopes.size(), 3u);
	gConfig.getScopesByServerID(1, theScopes);
	EXPECT_EQ(theScopes.size(), 2u);
	// The 77 is put in beforehand to show that the set is replaced, not added to.
	std::set<un32> theRangeIDs = {77};
	gConfig.getRangeIDsOfScopesOnServer(1, theRangeIDs);
	EXPECT_EQ(theRangeIDs, (std::set<un32>{1, 2}));
	EXPECT_TRUE(gConfig.hasScopeContaining(qvIPAddress(10, 0, 0, 200)));
	EXPECT_FALSE(gConfig.hasScopeContaining(qvIPAddress(10, 0, 1, 0)));

	// Known IDs are replaced in place, new ones appended.
	takeChanges();
	// The copy keeps instance ID 11, by which updateScopes finds the entry to replace.
	xwScope theRenamed = gConfig.itsScopes[1];
	theRenamed.name = "renamed";
	gConfig.updateScopes({theRenamed, scopeOf(13, 3, kServerA, qvIPAddress(10, 2, 0, 0))});
	EXPECT_EQ(takeChanges(), kOneRangeChange);
	ASSERT_EQ(gConfig.itsScopes.size(), 4u);
	EXPECT_EQ(gConfig.itsScopes[1].name, "renamed");
	EXPECT_EQ(gConfig.itsScopes[3].scopeInstanceID, 13u);

	// The first and the last of the four scopes go; 11 and 12 have to close up without changing
	// their order.
	gConfig.removeScopesByInstanceID({10, 13});
	ASSERT_EQ(gConfig.itsScopes.size(), 2u);
	EXPECT_EQ(gConfig.itsScopes[0].scopeInstanceID, 11u);
	EXPECT_EQ(gConfig.itsScopes[1].scopeInstanceID, 12u);
	gConfig.addScopeInstance(scopeOf(14, 4, kServerA, qvIPAddress(10, 3, 0, 0)));
	// The removal took two scopes but announced once, and the addition announced once, which makes
	// two notifications.
	EXPECT_EQ(takeChanges(), (std::vector<un32>{3, 3}));
	xwScope theScope;
	EXPECT_TRUE(gConfig.getScope(14, theScope));
	EXPECT_FALSE(gConfig.getScope(10, theScope));
}

TEST_F(RangeCacheTest, DHCPServersAndFailoverRelationships)
{
	// Server 1 has the right to create scopes but is in state 5; server 2 is in order but lacks
	// the right. The checks of canCreateScopes below depend on this split.
	gConfig.itsDHCPServers = {dhcpServerWith(1, "isc-a", voskDHCPServerType_isc, true, serverState_usable5),
	                          dhcpServerWith(2, "isc-b", voskDHCPServerType_isc),
	                          dhcpServerWith(3, "Kea-1", voskDHCPServerType_kea)};
	const std::set<un32> theISCServers = {1, 2};
	// With false as the last argument a server outside the set is needed: {1} leaves server 2,
	// while {1, 2} leaves none. With true, the two listed ISC servers are enough for a yes, but
	// the single Kea server is not.
	EXPECT_TRUE(gConfig.hasRemainingServersOfType(voskDHCPServerType_isc, theISCServers, true));
	EXPECT_FALSE(gConfig.hasRemainingServersOfType(voskDHCPServerType_isc, theISCServers, false));
	EXPECT_TRUE(gConfig.hasRemainingServersOfType(voskDHCPServerType_isc, {1}, false));
	EXPECT_FALSE(gConfig.hasRemainingServersOfType(voskDHCPServerType_kea, {3}, true));

	xwDHCPServer theServer;
	// The case differs from the stored "Kea-1", so the lookup by name has to ignore it.
	ASSERT_TRUE(gConfig.getDHCPServerByName("KEA-1", theServer));
	EXPECT_EQ(theServer.getID(), 3u);
	ASSERT_TRUE(gConfig.getDHCPServerByAddress(v4(10, 9, 0, 2), theServer));
	EXPECT_EQ(theServer.getName(), "isc-b");
	EXPECT_FALSE(gConfig.getDHCPServerByID(9, theServer));
	EXPECT_EQ(gConfig.getDHCPServerName(1), "isc-a");
	{
		// The capture is confined to this block, so it counts the three calls with the unknown ID
		// 9 and nothing before or after them.
		qvAssertionCapture theCapture;
		EXPECT_EQ(gConfig.getDHCPServerName(9), "");
		EXPECT_FALSE(gConfig.hasChildren(9));
		EXPECT_FALSE(gConfig.isAncestorOrSelfScope(9));
		EXPECT_TRUE(theCapture.saw("false"));
		EXPECT_EQ(theCapture.count(), 3u) << "each unknown ID is reported";
	}

	// The only server with the create-scopes right is in state 5, which is not accessible.
	EXPECT_FALSE(gConfig.canCreateScopes());
	// Element 1 is server 2, replaced by one that has the right and is in order. Right and
	// accessibility now meet in one server.
	gConfig.itsDHCPServers[1] = dhcpServerWith(2, "isc-b", voskDHCPServerType_isc, true);
	EXPECT_TRUE(gConfig.canCreateScopes());
	// A disabled server is not accessible even when its state is good, so its right stops
	// counting.
	gConfig.setDHCPServerEnabled(2, false);
	EXPECT_FALSE(gConfig.canCreateScopes());
	gConfig.setDHCPServerCustomFields(2, {{1, "rack"}});
	ASSERT_TRUE(gConfig.getDHCPServerByID(2, theServer));
	EXPECT_FALSE(theServer.isEnabled());
	EXPECT_EQ(theServer.getCustomFields().size(), 1u);

	qdFailoverRelationship theRelationship;
	theRelationship.name = "pair";
	gConfig.itsFailoverRelationships[1] = {theRelationship};
	// Server 2 is known but has no relationships, which is a different answer from server 3, for
	// which there is no entry.
	gConfig.itsFailoverRelationships[2] = {};
	// Three blank entries show the difference: an unknown server leaves the vector untouched,
	// while a known server with none empties it.
	std::vector<qdFailoverRelationship> theRelationships(3);
	EXPECT_FALSE(gConfig.getFailoverRelationships(3, theRelationships));
	EXPECT_EQ(theRelationships.size(), 3u) << "left as it was";
	EXPECT_TRUE(gConfig.getFailoverRelationships(2, theRelationships));
	EXPECT_TRUE(theRelationships.empty());
	EXPECT_TRUE(gConfig.getFailoverRelationships(1, theRelationships));
	ASSERT_EQ(theRelationships.size(), 1u);
	EXPECT_EQ(theRelationships[0].name, "pair");

	gConfig.itsScopeFailoverRelationshipNames[10] = "pair";
	std::string theName = "unchanged";
	EXPECT_FALSE(gConfig.getScopeFailoverRelationshipName(11, theName));
	EXPECT_EQ(theName, "unchanged");
	EXPECT_TRUE(gConfig.getScopeFailoverRelationshipName(10, theName));
	EXPECT_EQ(theName, "pair");
}

TEST_F(RangeCacheTest, ClearEmptiesScopesAndDHCPServersAndKeepsRanges)
{
	gConfig.updateIPAMRanges(nestedAndDisjoint());
	gConfig.itsScopes = {scopeOf(10, 1, v4(10, 9, 0, 1), qvIPAddress(10, 0, 0, 0))};
	gConfig.itsDHCPServers = {dhcpServerWith(1, "isc-a", voskDHCPServerType_isc)};
	// The ranges survive clear(), which is why the fixture empties the containers itself and does
	// not rely on this call.
	gConfig.clear();
	EXPECT_TRUE(gConfig.itsScopes.empty());
	EXPECT_TRUE(gConfig.itsDHCPServers.empty());
	EXPECT_EQ(gConfig.itsIPAMRanges.size(), 3u);
}

// Two workers, one merging ranges and one removing them, at the same time: the mutex keeps the
// vector, the index and the auto-assign list whole.
TEST_F(RangeCacheTest, MergingAndRemovingOnTwoThreads)
{
	qvTestInitThreads();
	constexpr int kRounds = 200;
	std::vector<xwIPAMRange> theRanges;
	for (un8 i = 0; i < 20; ++i)
	{
		theRanges.push_back(rangeOf(100 + i, v4(20, i, 0, 0), v4(20, i, 255, 255), i % 2 ? kNone : 7));
		theRanges.back().autoAssign = true;
	}
	gConfig.updateIPAMRanges(theRanges);
	// theRanges is shared by reference without a lock of its own. That works because nothing
	// writes to it while the thread runs.
	qvFunctionThread theMerger([&theRanges](qvFunctionThread&) {
		for (int i = 0; i < kRounds; ++i)
			gConfig.updateIPAMRanges(theRanges);
	});
	qvFunctionThread theRemover([](qvFunctionThread&) {
		for (int i = 0; i < kRounds; ++i)
		{
			// The second ID is seven places further on, wrapping at 20, so the two always differ:
			// round 15 removes 115 and 102.
			gConfig.removeIPAMRanges({static_cast<un32>(100 + i % 20), static_cast<un32>(100 + (i + 7) % 20)});
			xwIPAMRange theRange(0);
			// The lookup runs with itsMutex already held. Its result is ignored, because the
			// merger may or may not have put the range back by then.
			qvStMutex theLock(gConfig.itsMutex);
			(void)gConfig.getRangeByID(static_cast<un32>(100 + (i + 3) % 20), theRange);
		}
	});
	theMerger.start();
	theRemover.start();
	// Both threads must have ended before the last merge, or a late removal could still take
	// ranges out of the state checked below.
	theMerger.join();
	theRemover.join();

	// Whatever the interleaving, one last merge restores every range in address order.
	gConfig.updateIPAMRanges(theRanges);
	// The loop below reads elements 0 to 19 directly, so the test must stop here if any are
	// missing.
	ASSERT_EQ(gConfig.itsIPAMRanges.size(), 20u);
	for (un32 i = 0; i < 20; ++i)
	{
		EXPECT_EQ(gConfig.itsIPAMRanges[i].rangeId, 100 + i);
		EXPECT_EQ(gConfig.getRangeIndex(100 + i), i);
	}
	// All twenty are marked for auto-assign and none is locked, so the list has to be as long as
	// the range vector.
	EXPECT_EQ(gConfig.itsAutoAssignRanges.size(), 20u);
}
