// The zone indexes under churn, checked with the standard library's debug mode, which verifies the
// comparisons it is handed (irreflexivity, ordered ranges for the searches) and every iterator the
// algorithms move. This test unit is compiled in that mode on its own; it reaches the cache only
// through the plain interface of xwZoneChurnDriver.h, so it shares no container layout with the
// library. The cache's name order is run through the checked sort, set and searches here.
#define _GLIBCXX_DEBUG 1

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "client/engine/churncheck/xwZoneChurnDriver.h"

namespace
{
struct byCacheNameOrder
{
	bool operator()(const void* inA, const void* inB) const { return xwchurn::compareByName(inA, inB) < 0; }
};

class ZoneChurnCheck : public ::testing::Test
{
protected:
	void SetUp() override { itsViewCount = xwchurn::setUp(); }
	void TearDown() override { xwchurn::tearDown(); }

	unsigned itsViewCount = 0;
};
}

// A seeded random run of additions, removals and re-keyings, checked after every step against a
// plain model of which instances exist.
TEST_F(ZoneChurnCheck, IndexesStayConsistentUnderTheCheckedLibrary)
{
	constexpr std::size_t kMaxZones = 400;
	std::mt19937 theRandom(23);
	std::vector<const void*> theModel;
	std::vector<xwchurn::zoneKey> theKeys(kMaxZones);
	for (int theStep = 0; theStep < 2000; ++theStep)
	{
		const unsigned theAction = theRandom() % 10;
		if ((theAction < 5 || theModel.empty()) && theModel.size() < kMaxZones)
		{
			const unsigned theView = theRandom() % itsViewCount;
			const unsigned theName = theRandom() % 5;
			const unsigned theScope = theRandom() % 5;
			const bool theSlave = theRandom() % 2 == 1;
			const unsigned theID = theRandom() % 4 == 0 ? 0xFFFFFFFF : theRandom() % 20;
			if (const void* const theZone = xwchurn::addZone(theView, theName, theScope, theSlave, theID))
				theModel.push_back(theZone);
		}
		else if (theAction < 8 && !theModel.empty())
		{
			const std::size_t theIndex = theRandom() % theModel.size();
			xwchurn::removeZone(theModel[theIndex]);
			theModel.erase(theModel.begin() + static_cast<std::ptrdiff_t>(theIndex));
		}
		else if (!theModel.empty())
			xwchurn::updateZoneID(theModel[theRandom() % theModel.size()], theRandom() % 20);

		ASSERT_EQ(xwchurn::countZones(), theModel.size()) << theStep;
		std::vector<const void*> theSorted = theModel;
		std::sort(theSorted.begin(), theSorted.end());

		// The ID index: every instance once, sorted by (zone ID, server ID), each found by its key.
		const std::size_t theIDCount = xwchurn::zonesByID(theKeys.data(), theKeys.size());
		ASSERT_EQ(theIDCount, theModel.size()) << theStep;
		std::vector<std::pair<unsigned, unsigned>> theIDOrder;
		std::vector<const void*> theByID;
		for (std::size_t i = 0; i < theIDCount; ++i)
		{
			theIDOrder.push_back({theKeys[i].itsZoneID, theKeys[i].itsServerID});
			theByID.push_back(theKeys[i].itsZone);
		}
		ASSERT_TRUE(std::is_sorted(theIDOrder.begin(), theIDOrder.end())) << theStep;
		std::sort(theByID.begin(), theByID.end());
		ASSERT_EQ(theByID, theSorted) << theStep;
		if (theIDCount > 0)
		{
			const xwchurn::zoneKey& theProbe = theKeys[theRandom() % theIDCount];
			unsigned theFound = 0;
			ASSERT_TRUE(xwchurn::findInIDIndex(theProbe.itsZoneID, theProbe.itsServerID, theFound)) << theStep;
			ASSERT_EQ(theFound, theProbe.itsZoneID) << theStep;
			const auto theRange = std::equal_range(theIDOrder.begin(), theIDOrder.end(),
			                                       std::make_pair(theProbe.itsZoneID, theProbe.itsServerID));
			ASSERT_NE(theRange.first, theRange.second) << theStep;
		}

		// The name index: the cache's order is the checked sort's order of the same instances under
		// the cache's comparison, a checked set built from them holds them all, and the links join
		// exactly the neighbours of one name.
		const std::size_t theNameCount = xwchurn::zonesByName(theKeys.data(), theKeys.size());
		ASSERT_EQ(theNameCount, theModel.size()) << theStep;
		std::vector<const void*> theByName;
		for (std::size_t i = 0; i < theNameCount; ++i)
			theByName.push_back(theKeys[i].itsZone);
		std::vector<const void*> theResorted = theModel;
		std::sort(theResorted.begin(), theResorted.end(), byCacheNameOrder());
		ASSERT_EQ(theResorted, theByName) << theStep;
		const std::set<const void*, byCacheNameOrder> theChecked(theModel.begin(), theModel.end());
		ASSERT_EQ(theChecked.size(), theModel.size()) << theStep;
		ASSERT_TRUE(std::equal(theChecked.begin(), theChecked.end(), theByName.begin(), theByName.end())) << theStep;
		if (!theByName.empty())
		{
			const void* const theProbe = theByName[theRandom() % theByName.size()];
			const auto theAt = std::lower_bound(theByName.begin(), theByName.end(), theProbe, byCacheNameOrder());
			ASSERT_TRUE(theAt != theByName.end() && *theAt == theProbe) << theStep;
		}
		for (std::size_t i = 0; i < theNameCount; ++i)
		{
			const char* const theName = theKeys[i].itsLowerCaseName;
			const void* const thePrev = i > 0 && theKeys[i - 1].itsLowerCaseName == theName ? theKeys[i - 1].itsZone : nullptr;
			const void* const theNext =
			    i + 1 < theNameCount && theKeys[i + 1].itsLowerCaseName == theName ? theKeys[i + 1].itsZone : nullptr;
			ASSERT_EQ(theKeys[i].itsPrev, thePrev) << theStep;
			ASSERT_EQ(theKeys[i].itsNext, theNext) << theStep;
		}
	}
}
