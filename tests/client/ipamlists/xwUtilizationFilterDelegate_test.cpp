// The utilization terms of the quick filter: which texts are taken, and which ranges pass.
#include <gtest/gtest.h>

#include <memory>

#include "controllers/xwUtilizationFilterDelegate.h"
#include "engine/ManagerLists/xwManagerAddressRangeList.h"
#include "engine/ManagerLists/xwManagerBucket.h"
#include "engine/ManagerLists/xwManagerZoneList.h"
#include "../support/xwTestApplication.h"
#include "xwFakeCache.h"
#include "xwListWindow.h"

using namespace ipamliststest;

namespace
{
// Feeds filter terms to the utilization delegate and checks which it takes and which range rows
// then pass. The delegate works on the window's current list, so showList has to select a bucket
// before a term is offered. A taken term is held by the delegate, and matches then compares it
// with the percentage of the row's range. The same terms are also run through the window's quick
// filter, where they combine with plain text.
typedef xwManagerWindow::utilizationPercentageFilterDelegate delegate;

class UtilizationTermTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		xwtest::app();
		itsSkin = std::make_unique<CountingManagerSkin>();
	}
	// Selects a category bucket of the kind's list, as the bucket tree would.
	void showList(unsigned inIndex)
	{
		xwManagerList* const theList = itsSkin->window()->getNthList(inIndex);
		// The window is handed a bare pointer, so the fixture keeps the bucket alive. Each one
		// sits behind its own unique_ptr, so a second showList may grow the vector without moving
		// the first bucket.
		itsBuckets.push_back(std::make_unique<xwManagerBucket>(
		    theList->getObjectType(), xwManagerBucket::kNoObject, theList->getObjectType(), theList->getTitle(),
		    nullptr, theList, true, false, xwManagerBucket::type_list, nullptr, false));
		itsSkin->window()->loadBucket(itsBuckets.back().get());
	}

	FakeCache itsCache;
	std::unique_ptr<CountingManagerSkin> itsSkin;
	std::vector<std::unique_ptr<xwManagerBucket>> itsBuckets;
};
}

TEST_F(UtilizationTermTest, TermsAreTakenOnlyWholeAndOnlyWhileIPRangesAreShown)
{
	xwIPAMRange theRanges[] = {makeRange(1, "10.0.0.0", "10.0.0.255"), makeRange(2, "10.1.0.0", "10.1.0.255"),
	                           makeRange(3, "10.2.0.0", "10.2.0.255"), makeRange(4, "10.3.0.0", "10.3.0.255"),
	                           makeRange(5, "10.4.0.0", "10.4.0.255")};
	// Values on both sides of the thresholds 50 and 100. Range i + 1 gets entry i, so range 2 has
	// 49 percent.
	const un32 kPercent[] = {0, 49, 50, 100, 101};
	for (size_t i = 0; i < 5; ++i)
		theRanges[i].utilization2 = kPercent[i];
	itsCache.ranges(std::vector<xwIPAMRange>(std::begin(theRanges), std::end(theRanges)));
	xwManagerAddressRangeList& theList = *itsSkin->window()->getAddressRangeList();
	theList.doUpdate();
	showList(xwManagerWindow::list_addressRanges);

	// The name may be shortened and written in either case, and a plus or percent sign around the
	// number is allowed. Range 5 with 101 percent fails even ">49" and ">100", and a threshold of
	// 101 is refused outright.
	const struct
	{
		const char* itsTerm;
		bool itsTaken;
		std::vector<un32> itsPassing;
	} kCases[] = {
	    {"Utilization<50", true, {1, 2}},
	    {"util=0%", true, {1}},
	    {"UTILIZATION>49", true, {3, 4}},
	    {"u>100", true, {}},
	    {"u=+100", true, {4}},
	    {"u>101", false, {}},
	    {"u<=50", false, {}},
	    {"<50", false, {}},
	    {"used<5", false, {}},
	    {"utilisation<5", false, {}},
	    {"u<5x", false, {}},
	    {"u<", false, {}},
	};
	for (const auto& theCase : kCases)
	{
		// A new delegate for each term, so that isFiltering cannot report a term held from the
		// case before.
		delegate theDelegate(itsSkin->window());
		EXPECT_EQ(theDelegate.swallowColumnFilter(theCase.itsTerm), theCase.itsTaken) << theCase.itsTerm;
		EXPECT_EQ(theDelegate.isFiltering(), theCase.itsTaken) << theCase.itsTerm;
		if (!theCase.itsTaken)
			continue;
		std::vector<un32> thePassing;
		for (un32 theID = 1; theID <= 5; ++theID)
			if (theDelegate.matches(rowOf(theList, theID)))
				thePassing.push_back(theID);
		EXPECT_EQ(thePassing, theCase.itsPassing) << theCase.itsTerm;
	}

	// Through the window's quick filter: the term narrows the rows, other words stay text terms.
	xwTreeQuickFilter& theFilter = itsSkin->window()->getQuickFilter();
	theList.getTree()->addFilter(&theFilter);
	theFilter.setFilterStr("u<50");
	theList.getTree()->applyFilters();
	EXPECT_EQ(theList.getTree()->countVisibleChildren(nullptr), 2u);
	theFilter.setFilterStr("10.0 u<50");
	theList.getTree()->applyFilters();
	EXPECT_EQ(theList.getTree()->countVisibleChildren(nullptr), 1u);
	theFilter.setFilterStr("");
	theList.getTree()->applyFilters();
	theList.getTree()->removeFilter(&theFilter);

	// In the zone list the same text is no utilization term, and a held one is cleared.
	delegate theDelegate(itsSkin->window());
	EXPECT_TRUE(theDelegate.swallowColumnFilter("u<50"));
	showList(xwManagerWindow::list_zones);
	EXPECT_FALSE(theDelegate.swallowColumnFilter("u<50"));
	EXPECT_FALSE(theDelegate.isFiltering());
	EXPECT_EQ(theDelegate.getThreshold(), -1);
}

TEST_F(UtilizationTermTest, ARangeLeftTheCacheOrWithoutAPercentageNeverPasses)
{
	xwIPAMRange theRange = makeRange(1, "10.0.0.0", "10.0.0.255");
	// Stands for no percentage. Read as a signed number it would be -1 and pass "u<100", which is
	// what this term would reveal.
	theRange.utilization2 = 0xFFFFFFFF;
	itsCache.ranges({theRange});
	xwManagerAddressRangeList& theList = *itsSkin->window()->getAddressRangeList();
	theList.doUpdate();
	showList(xwManagerWindow::list_addressRanges);
	delegate theDelegate(itsSkin->window());
	ASSERT_TRUE(theDelegate.swallowColumnFilter("u<100"));
	xwTree::node* const theRow = rowOf(theList, 1);
	EXPECT_FALSE(theDelegate.matches(theRow));
	// No doUpdate follows, so theRow still stands in the tree while its range has left the cache.
	itsCache.ranges({});
	EXPECT_FALSE(theDelegate.matches(theRow));
}
