/*
 * Checks that a zone tree gives out rows as new when rows were removed or cleared before. A helper
 * adds rows, checks their fields against the fresh state and then overwrites them, so leftovers
 * would show up in the next round.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/ManagerLists/xwManagerZoneList.h"
#include "engine/ManagerLists/xwZoneTree.h"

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
			// The fields set here were checked above, so a row that came back uncleaned would fail
			// the next fill.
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
