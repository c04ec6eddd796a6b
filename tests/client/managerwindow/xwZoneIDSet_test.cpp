/*
 * Checks that a set of IDs answers the same whether or not an ID lies in the window it was reset
 * to. The same eleven IDs go in under four windows, and after each insert every answer is compared
 * with a std::set. A reset and then a clear must leave nothing behind.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/ManagerLists/xwZoneIDSet.h"

TEST(ZoneIDSet, IDsInAndOutsideTheWindow)
{
	struct windowCase
	{
		const char* itsName;
		un32 itsLowest;
		un32 itsHighest;
		size_t itsExpected;
	};
	// The window from 1 to 0 has its lowest above its highest and so holds no ID: all eleven fall
	// outside it.
	const windowCase kCases[] = {
	    {"a window of 101 IDs", 100, 200, 10},
	    {"no window", 1, 0, 10},
	    {"the whole range, cut to the bitmap's room", 0, 0xFFFFFFFF, 10},
	    {"a window at the top", 0xFFFFFF00, 0xFFFFFFFF, 10},
	};
	// Edges of the window, beside it, far from it and at both ends of the range.
	const std::vector<un32> kIDs = {100, 200, 99, 201, 0, 1, 0xFFFFFFFF, 0xFFFFFFFE, 150, 70000, 0xFFFFFF00};
	for (const windowCase& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsName);
		xwZoneIDSet theSet;
		theSet.reset(theCase.itsLowest, theCase.itsHighest, theCase.itsExpected);
		std::set<un32> theInserted;
		for (const un32 theID : kIDs)
		{
			EXPECT_FALSE(theSet.contains(theID)) << theID;
			EXPECT_TRUE(theSet.insert(theID)) << theID;
			EXPECT_FALSE(theSet.insert(theID)) << theID << " a second time";
			theInserted.insert(theID);
			EXPECT_EQ(theSet.size(), theInserted.size());
			for (const un32 theOther : kIDs)
				EXPECT_EQ(theSet.contains(theOther), theInserted.count(theOther) != 0) << theID << " " << theOther;
		}
		theSet.reset(theCase.itsLowest, theCase.itsHighest, theCase.itsExpected);
		EXPECT_TRUE(theSet.empty());
		for (const un32 theID : kIDs)
			EXPECT_FALSE(theSet.contains(theID)) << theID << " after the reset";
		theSet.insert(150);
		theSet.clear();
		EXPECT_TRUE(theSet.empty());
		EXPECT_FALSE(theSet.contains(150));
	}
}
