#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/ManagerLists/xwManagerZoneList.h"
#include "engine/ManagerLists/xwZoneIDSet.h"
#include "engine/ManagerLists/xwZoneTree.h"

TEST(ZoneIDSet, IDsInAndOutsideTheWindow)
{
	struct windowCase
	{
		const char* itsName;
		un32 itsLowest;
		un32 itsHighest;
		size_t itsExpected;
	};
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

TEST(ZoneTreePool, RowsHandedOutAgainStartAsNew)
{
	xwZoneTree theTree("", xwTree::type_list, xwManagerZoneList::kDefaultCols, 0, 0);
	// More rows than the first blocks hold, so that the fill crosses blocks.
	auto fill = [&theTree](unsigned inCount) {
		theTree.addNodes(nullptr, inCount);
		std::set<xwTree::node*> theNodes(theTree.getRootNodes().begin(), theTree.getRootNodes().end());
		EXPECT_EQ(theNodes.size(), theTree.getRootNodes().size()) << "every row a node of its own";
		for (xwTree::node* theNode : theTree.getRootNodes())
		{
			EXPECT_FALSE(theNode->inactive);
			EXPECT_EQ(theNode->color, xwTree::color_normal);
			EXPECT_EQ(theNode->userData, nullptr);
			EXPECT_EQ(theNode->icon, 0u);
			EXPECT_EQ(static_cast<xwZoneTree::node*>(theNode)->getZone(), nullptr);
			EXPECT_EQ(theNode->parent, nullptr);
			EXPECT_TRUE(theNode->text.empty());
			EXPECT_TRUE(theNode->columnColors.empty());
			theNode->inactive = true;
			theNode->color = xwTree::color_grey;
			theNode->icon = 3;
			theNode->userData = theNode;
			theNode->text = "old";
			theNode->columnColors[2] = xwTree::color_grey;
		}
	};
	fill(300);
	EXPECT_EQ(theTree.size(), 300u);
	// A row taken out alone and one added: the new row is fresh and the count right.
	xwTree::node* const theRemoved = theTree.getRootNodes()[100];
	theTree.removeNode(theRemoved);
	EXPECT_EQ(theTree.size(), 299u);
	theTree.addNodes(nullptr, 1);
	xwTree::node* const theAdded = theTree.getRootNodes().back();
	EXPECT_FALSE(theAdded->inactive);
	EXPECT_TRUE(theAdded->text.empty());
	EXPECT_TRUE(theAdded->columnColors.empty());
	EXPECT_EQ(theTree.size(), 300u);
	theTree.clear();
	EXPECT_EQ(theTree.size(), 0u);
	fill(500);
	EXPECT_EQ(theTree.size(), 500u);
	theTree.clear();
	fill(20);
	EXPECT_EQ(theTree.size(), 20u);
}
