// The ranges of a reload against the stand-in when its reply is not in address order: the cache
// keeps them in address order all the same, so that the lookups and later merges hold.
#include <algorithm>
#include <vector>

#include "engine/xwConfiguration.h"
#include "threads/qvStMutex.h"
#include "util/qvIPv6.h"
#include "xwCloudListsTest.h"

using namespace cloudliststest;

namespace
{
class ReloadedRanges : public CloudStandin
{
protected:
	std::vector<un32> cachedIDs()
	{
		std::vector<un32> theIDs;
		qvStMutex theLock(gConfig.itsMutex);
		for (const xwIPAMRange& theRange : gConfig.itsIPAMRanges)
			theIDs.push_back(theRange.rangeId);
		return theIDs;
	}
};
}

TEST_F(ReloadedRanges, AReplyOutOfAddressOrderIsKeptInAddressOrder)
{
	// The fixture's ranges backwards, and a container 10.0.0.0/8 of the 10.x ranges last: the
	// stand-in answers in fixture order.
	itsFixtureChange = [](Json::Value& ioRoot) {
		Json::Value& theRanges = ioRoot["ipam"]["ranges"];
		Json::Value theBackwards(Json::arrayValue);
		for (Json::ArrayIndex i = theRanges.size(); i-- > 0;)
			theBackwards.append(theRanges[i]);
		Json::Value theContainer;
		theContainer["id"] = 20;
		theContainer["first"] = "10.0.0.0";
		theContainer["last"] = "10.255.255.255";
		theContainer["rangeType"] = 2;
		theContainer["numbers"] = theRanges[0]["numbers"];
		theBackwards.append(theContainer);
		theRanges = theBackwards;
	};
	start();
	// (Scope range 15 has no scope instance: the reload drops it.)
	EXPECT_EQ(cachedIDs(), (std::vector<un32>{20, 11, 12, 13, 14, 16, 4}));

	qvIPv6 theAddress;
	ASSERT_TRUE(theAddress.set("10.11.0.5"));
	EXPECT_EQ(gConfig.getRangeContaining(theAddress, theAddress), 11u);
	ASSERT_TRUE(theAddress.set("10.99.0.1"));
	EXPECT_EQ(gConfig.getRangeContaining(theAddress, theAddress), 20u);
	EXPECT_TRUE(gConfig.hasChildren(20));
	EXPECT_FALSE(gConfig.hasChildren(4));

	// A range read again is merged in place, not added a second time.
	xwIPAMRange theRange(0);
	ASSERT_TRUE(gConfig.getRangeByID(12, theRange));
	gConfig.updateIPAMRanges({theRange});
	EXPECT_EQ(cachedIDs(), (std::vector<un32>{20, 11, 12, 13, 14, 16, 4}));
}
