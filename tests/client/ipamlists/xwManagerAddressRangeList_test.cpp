// The address range list over a cache filled in code: nesting, expansion, status line, order,
// tree type per bucket, the trailing-gaps preference and the refresh of rows.
#include <gtest/gtest.h>

#include <memory>

#include "controllers/xwApplication.h"
#include "engine/ManagerLists/xwManagerAddressRangeList.h"
#include "engine/ManagerLists/xwManagerBucket.h"
#include "../support/xwTestApplication.h"
#include "xwFakeCache.h"
#include "xwListWindow.h"

using namespace ipamliststest;

namespace
{
// Drives the address range list without a server: a test puts ranges into the fake cache, calls
// doUpdate() to turn them into rows and compares the tree as indented text. The list lives through
// the whole test, so what one fill leaves behind, such as expanded rows, affects the next. The
// skin counts reloads, which shows whether a refresh reached the screen side. The cache is
// declared before the skin, so the window and its lists are destroyed first.
class RangeListTest : public ::testing::Test
{
protected:
	// The application comes first, so that it exists when the window is built.
	void SetUp() override
	{
		xwtest::app();
		itsSkin = std::make_unique<CountingManagerSkin>();
	}
	xwManagerAddressRangeList& list() { return *itsSkin->window()->getAddressRangeList(); }

	FakeCache itsCache;
	std::unique_ptr<CountingManagerSkin> itsSkin;
};

// Works on its own copy of the range. Ranges that do not pass through here keep the constructor's
// values, which the sort test takes as never measured.
xwIPAMRange withUtilization(xwIPAMRange inRange, un32 inFree, un32 inPercent)
{
	inRange.utilization1 = inFree;
	inRange.utilization2 = inPercent;
	return inRange;
}
}

TEST_F(RangeListTest, RangesNestUnderTheSmallestEarlierRangeThatHoldsThemAndIPv4NeverUnderIPv6)
{
	const struct
	{
		const char* itsName;
		std::vector<xwIPAMRange> itsRanges;
		const char* itsTree;
	} kCases[] = {
	    {"siblings under one parent",
	     {makeRange(1, "10.0.0.0", "10.255.255.255"), makeRange(2, "10.0.0.0", "10.0.0.255"),
	      makeRange(3, "10.1.0.0", "10.1.0.255")},
	     "+10.0.0.0/8\n  10.0.0.0/24\n  10.1.0.0/24\n"},
	    {"four levels and a gap back to the top",
	     {makeRange(1, "10.0.0.0", "10.255.255.255"), makeRange(2, "10.1.0.0", "10.1.255.255"),
	      makeRange(3, "10.1.2.0", "10.1.2.255"), makeRange(4, "10.1.2.0", "10.1.2.15"),
	      makeRange(5, "192.168.0.0", "192.168.0.255")},
	     "+10.0.0.0/8\n  -10.1.0.0/16\n    -10.1.2.0/24\n      10.1.2.0/28\n192.168.0.0/24\n"},
	    {"the whole IPv6 space holds IPv6 ranges only",
	     {makeRange(1, "::", "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff", 2), makeRange(2, "10.0.0.0", "10.0.0.255"),
	      makeRange(3, "2001:db8::", "2001:db8::ffff")},
	     "+::/0\n  2001:db8::/112\n10.0.0.0/24\n"},
	};
	for (const auto& theCase : kCases)
	{
		itsCache.ranges(theCase.itsRanges);
		// An empty tree makes each case a first fill; expansion left from the case before could
		// otherwise change the "+" and "-" marks.
		list().getTree()->clear();
		list().doUpdate();
		EXPECT_EQ(dumpTree(*list().getTree()), theCase.itsTree) << theCase.itsName;
		// Nested ranges count too: the second case has two top rows but a count of five.
		EXPECT_EQ(list().getRangeCount(), theCase.itsRanges.size()) << theCase.itsName;
	}
}

TEST_F(RangeListTest, TheFirstFillExpandsTheTopLevelAndANewRangeOpensItsAncestorsUpToAnExpandedOne)
{
	std::vector<xwIPAMRange> theRanges{makeRange(1, "10.0.0.0", "10.255.255.255"),
	                                   makeRange(2, "10.1.0.0", "10.1.255.255"),
	                                   makeRange(3, "10.1.2.0", "10.1.2.255"),
	                                   makeRange(4, "10.1.2.0", "10.1.2.15")};
	itsCache.ranges(theRanges);
	list().doUpdate();
	EXPECT_EQ(dumpTree(*list().getTree()), "+10.0.0.0/8\n  -10.1.0.0/16\n    -10.1.2.0/24\n      10.1.2.0/28\n");

	// A range below the collapsed ones: every ancestor opens, the expanded top stays so.
	theRanges.push_back(makeRange(5, "10.1.2.16", "10.1.2.31"));
	itsCache.ranges(theRanges);
	list().doUpdate();
	EXPECT_EQ(dumpTree(*list().getTree()),
	          "+10.0.0.0/8\n  +10.1.0.0/16\n    +10.1.2.0/24\n      10.1.2.0/28\n      10.1.2.16/28\n");
}

TEST_F(RangeListTest, TheStatusCountsEveryRangeAndTheRowsAQuickFilterLeaves)
{
	std::vector<xwIPAMRange> theRanges;
	// The first 12 ranges end in .255 and are /24, the other 28 end in .127 and are /25, so the
	// filter "/24" leaves 12 of 40.
	for (un32 i = 0; i < 40; ++i)
	{
		const std::string theFrom = "10." + std::to_string(i) + ".0.0";
		const std::string theTo = "10." + std::to_string(i) + ".0." + (i < 12 ? "255" : "127");
		theRanges.push_back(makeRange(100 + i, theFrom.c_str(), theTo.c_str()));
	}
	itsCache.ranges(theRanges);
	list().doUpdate();
	EXPECT_EQ(list().getStatusString(), "40 IP address ranges");

	xwTreeQuickFilter& theFilter = itsSkin->window()->getQuickFilter();
	list().getTree()->addFilter(&theFilter);
	theFilter.setFilterStr("/24");
	list().getTree()->applyFilters();
	EXPECT_EQ(list().getStatusString(), "12 of 40 IP address ranges");
	// The filter belongs to the window, not to this block; left on the tree it would go on hiding
	// rows in the fills below.
	list().getTree()->removeFilter(&theFilter);

	itsCache.ranges({makeRange(1, "10.0.0.0", "10.0.0.255")});
	list().doUpdate();
	EXPECT_EQ(list().getStatusString(), "1 IP address range");
	// Zero takes the plural, as any count but one does in these texts.
	itsCache.ranges({});
	list().doUpdate();
	EXPECT_EQ(list().getStatusString(), "0 IP address ranges");
}

TEST_F(RangeListTest, RowsSortByAddressWiderFirstAndByUtilizationFullerFirstUnknownLast)
{
	// Ranges 1, 2 and 7 have no utilization set, and range 6 has 101, which is no valid
	// percentage.
	itsCache.ranges({makeRange(1, "10.0.0.0", "10.0.0.255"), makeRange(2, "10.0.0.0", "10.0.255.255"),
	                 withUtilization(makeRange(3, "10.2.0.0", "10.2.0.255"), 5, 90),
	                 withUtilization(makeRange(4, "10.3.0.0", "10.3.0.255"), 5, 40),
	                 withUtilization(makeRange(5, "10.4.0.0", "10.4.0.255"), 5, 0),
	                 withUtilization(makeRange(6, "10.5.0.0", "10.5.0.255"), 5, 101),
	                 makeRange(7, "2001:db8::", "2001:db8::ff")});
	list().doUpdate();
	xwManagerAddressRangeList& theList = list();
	// As usual for a comparison, a negative result puts the first row before the second.
	const auto order = [&](un32 inA, un32 inB, unsigned inColumn) {
		return theList.compareNodes(rowOf(theList, inA), rowOf(theList, inB), inColumn);
	};
	const unsigned theUtilization = theList.getUtilizationColumn();
	EXPECT_EQ(theUtilization, 4u);
	EXPECT_LT(order(2, 1, 0), 0) << "of two ranges starting alike the wider one first";
	EXPECT_GT(order(1, 2, 0), 0);
	EXPECT_LT(order(7, 1, 0), 0) << "IPv6 before IPv4";
	EXPECT_LT(order(3, 4, theUtilization), 0) << "90 before 40";
	EXPECT_LT(order(4, 6, theUtilization), 0) << "40 before unknown";
	// An empty range is still a measured one, so 0 must not be treated like a missing value.
	EXPECT_LT(order(5, 6, theUtilization), 0) << "0 before unknown";
	EXPECT_LT(order(5, 1, theUtilization), 0) << "0 before a range never measured";
	// 101 and never measured are equally unknown, so neither comes first.
	EXPECT_EQ(order(6, 1, theUtilization), 0);
	// Without a valid column rows compare as equal, even two that differ by address.
	EXPECT_EQ(order(1, 2, 0xFFFFFFFF), 0);
	EXPECT_EQ(theList.getBarChartPercentage(rowOf(theList, 3), theUtilization), 90u);
	// Columns other than the utilization have no bar, and 0xFFFFFFFF says so.
	EXPECT_EQ(theList.getBarChartPercentage(rowOf(theList, 3), 0), 0xFFFFFFFFu);
}

TEST_F(RangeListTest, AnADSiteBucketGivesAFlatListAndTheRangeCategoryBringsTheTreeBack)
{
	xwIPAMRange theInSite = makeRange(2, "10.0.0.0", "10.0.0.255");
	// This is the field the site filter goes by: with 11 range 2 matches, while range 1, its
	// parent, does not.
	theInSite.value2 = 11;
	itsCache.ranges({makeRange(1, "10.0.0.0", "10.255.255.255"), theInSite});
	list().doUpdate();
	EXPECT_EQ(list().getTree()->getType(), xwTree::type_tree);

	auto* const theSite = new xwManagerBucket(objectType_range, 11, objectType_adSite, "Berlin", nullptr, &list(),
	                                          true, false, xwManagerBucket::type_list,
	                                          new xwManagerAddressRangeList::filterBySiteID(11), false);
	// Selecting the bucket is enough to change the tree type; no further update is called.
	list().bucketSelected(theSite);
	EXPECT_FALSE(list().supportsHierMode());
	EXPECT_EQ(list().getTree()->getType(), xwTree::type_list);
	EXPECT_TRUE(theSite->getFilter()->matches(rowOf(list(), 2)));
	EXPECT_FALSE(theSite->getFilter()->matches(rowOf(list(), 1)));

	auto* const theCategory = new xwManagerBucket(objectType_range, xwManagerBucket::kNoObject, objectType_range,
	                                              "IP Address Ranges", nullptr, &list(), true, false,
	                                              xwManagerBucket::type_list, nullptr, false);
	list().bucketSelected(theCategory);
	EXPECT_TRUE(list().supportsHierMode());
	EXPECT_EQ(list().getTree()->getType(), xwTree::type_tree);

	// With hierarchical mode off the type stays flat.
	list().setHierMode(false);
	list().enforceTreeType();
	EXPECT_EQ(list().getTree()->getType(), xwTree::type_list);
	list().setHierMode(true);
	delete theSite;
	// This bucket is the selected one. Its deletion has to clear the list's pointer, or the next
	// line would read a dangling one.
	delete theCategory;
	EXPECT_EQ(list().getSelectedBucket(), nullptr);
}

TEST_F(RangeListTest, TrailingGapsAreOffWithoutAPreferenceAndTheToggleStoresOne)
{
	// The preferences belong to the application and outlive this test, so the key is erased both
	// before and after.
	gApp->getPrefs().erase("ShowTrailingGaps");
	EXPECT_FALSE(list().getShowTrailingGaps());
	list().toggleShowTrailingGaps();
	std::string theValue;
	EXPECT_TRUE(gApp->getPrefs().getString("ShowTrailingGaps", theValue));
	EXPECT_EQ(theValue, "1");
	EXPECT_TRUE(list().getShowTrailingGaps());
	list().toggleShowTrailingGaps();
	EXPECT_TRUE(gApp->getPrefs().getString("ShowTrailingGaps", theValue));
	EXPECT_EQ(theValue, "0");
	gApp->getPrefs().erase("ShowTrailingGaps");
}

TEST_F(RangeListTest, RefreshingRowsChangesCellsInPlaceAndNothingForNoIDs)
{
	itsCache.ranges({makeRange(1, "10.0.0.0", "10.255.255.255"), makeRange(2, "10.0.0.0", "10.0.0.255")});
	list().doUpdate();
	// The first fill may have asked for reloads itself, so counting starts after it.
	itsSkin->itsReloads = 0;
	list().updateRangeNodes({});
	EXPECT_EQ(itsSkin->itsReloads, 0u);

	// Changes the cache alone; the row shows 7 and 42% only after updateRangeNodes.
	gConfig.updateRangeUtilization(2, 7, 42, false);
	xwTree::node* const theRow = rowOf(list(), 2);
	// ID 99 has no range and is passed over, and the whole call asks for one reload, not one per
	// ID.
	list().updateRangeNodes({2, 99});
	EXPECT_EQ(itsSkin->itsReloads, 1u);
	EXPECT_EQ(rowOf(list(), 2), theRow) << "the row stays where it was";
	EXPECT_EQ(theRow->getCol(4), "42%");
	EXPECT_EQ(theRow->getCol(3), "7");
	EXPECT_EQ(dumpTree(*list().getTree()), "+10.0.0.0/8\n  10.0.0.0/24\n");
}

TEST_F(RangeListTest, TheParentsOfTheSelectedRangeComeNearestFirst)
{
	itsCache.ranges({makeRange(1, "10.0.0.0", "10.255.255.255"), makeRange(2, "10.1.0.0", "10.1.255.255"),
	                 makeRange(3, "10.1.2.0", "10.1.2.255")});
	list().doUpdate();
	select(list(), {3});
	std::vector<xwNameIDEntry> theParents;
	// The /16 directly around the selected /24 comes first, then the /8 with ID 1.
	ASSERT_TRUE(list().getParentsOfSelectedRange(theParents));
	ASSERT_EQ(theParents.size(), 2u);
	EXPECT_EQ(theParents[0].itsName, "10.1.0.0/16");
	EXPECT_EQ(theParents[1].itsID, 1u);
	// A top-level range has no parents, which gives false rather than true with an empty list.
	select(list(), {1});
	EXPECT_FALSE(list().getParentsOfSelectedRange(theParents));
	// Both ranges have parents, but the question is defined for a single selected range only.
	select(list(), {2, 3});
	EXPECT_FALSE(list().getParentsOfSelectedRange(theParents));
}
