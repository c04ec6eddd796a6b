/*
 * Checks the tree that stands behind lists and trees of rows: walking, filtering, selecting,
 * checking, inserting, copying and rebuilding. The helpers fill a tree with numbered nodes and
 * turn a walk into one string, so an expected order can be read at a glance. A rebuild runs as
 * beginRebuild, clear, fill and endRebuild. The state is remembered at the first step and matched
 * to the new nodes at the last, by user data or by text, so the new nodes need their IDs and texts
 * before endRebuild.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "controllers/xwTree.h"

namespace
{
typedef xwTree::node node;

// Turns a small number into user data. The pointer is only compared and must not be followed.
void* id(std::uintptr_t inID)
{
	return reinterpret_cast<void*>(inID);
}

// Root nodes with the texts "1" to "n".
std::vector<node*> fill(xwTree& ioTree, node* inParent, unsigned inCount, const std::string& inPrefix = "")
{
	// addNodes returns an iterator to the first new node. The pointers are copied out, so a caller
	// can keep them while it adds more nodes. A prefix "c" with a count of 2 gives "c1" and "c2".
	auto iter = ioTree.addNodes(inParent, inCount);
	std::vector<node*> theNodes(iter, iter + inCount);
	for (unsigned i = 0; i < inCount; ++i)
		theNodes[i]->text = inPrefix + std::to_string(i + 1);
	return theNodes;
}

std::string walk(xwTree& inTree, node* inStart)
{
	std::string theTexts;
	xwTree::iterator theIterator(inTree, inStart);
	// A walk over these small trees ends long before 100 steps. The limit turns an iterator that
	// never ends into a failed comparison instead of a test that hangs.
	for (int i = 0; i < 100; ++i)
	{
		node* const theNode = theIterator.next();
		if (!theNode)
			return theTexts;
		theTexts += theNode->text + " ";
	}
	return theTexts + "(runaway)";
}

class TextFilter : public xwTree::filter
{
public:
	TextFilter(const std::string& inText, bool inExpand) : itsText(inText), itsExpand(inExpand) {}
	// An empty text matches every node, which gives the tests a filter that is present but rejects
	// nothing.
	bool matches(node* inNode) override { return itsText.empty() || inNode->text == itsText; }
	bool expandParents() const override { return itsExpand; }

private:
	std::string itsText;
	bool itsExpand;
};
}

TEST(Tree, IteratorWrapsRoundFromItsStart)
{
	xwTree theList("");
	const std::vector<node*> theNodes = fill(theList, nullptr, 5);
	// The start comes first, and the walk stops before it would come to it a second time. In a
	// tree the order is parent before children, so from 1.2 it goes on to 2 and wraps round to 1
	// and 1.1. A null start means the first node.
	EXPECT_EQ(walk(theList, theNodes[2]), "3 4 5 1 2 ");
	xwTree theTree("", xwTree::type_tree, nullptr, 0, 0);
	const std::vector<node*> theRoots = fill(theTree, nullptr, 2);
	fill(theTree, theRoots[0], 2, "1.");
	EXPECT_EQ(walk(theTree, nullptr), "1 1.1 1.2 2 ");
	EXPECT_EQ(walk(theTree, theRoots[0]->children[1]), "1.2 2 1 1.1 ");
	xwTree theEmpty("");
	EXPECT_EQ(walk(theEmpty, nullptr), "");
}

TEST(Tree, FilterMatchTwoLevelsDownShowsItsAncestors)
{
	xwTree theTree("", xwTree::type_tree, nullptr, 0, 0);
	const std::vector<node*> theRoots = fill(theTree, nullptr, 2);
	node* const theChild = fill(theTree, theRoots[0], 1, "c")[0];
	node* const theGrandchild = fill(theTree, theChild, 1, "g")[0];
	TextFilter theFilter("g1", true);
	theTree.addFilter(&theFilter);
	theTree.applyFilters();
	EXPECT_TRUE(theTree.isFiltered());
	EXPECT_TRUE(theRoots[0]->expanded);
	EXPECT_TRUE(theChild->expanded);
	// Only g1 matches. Its ancestors show for its sake and are grey to mark that, and
	// expandParents has opened both so that the match can be seen. Root 2 leads to no match and is
	// hidden.
	EXPECT_EQ(theRoots[0]->getColor(0), xwTree::color_grey);
	EXPECT_EQ(theGrandchild->getColor(0), xwTree::color_normal);
	EXPECT_EQ(theTree.countVisibleChildren(nullptr), 1u);
	EXPECT_EQ(theTree.getNthVisibleChild(theChild, 0), theGrandchild);
	EXPECT_TRUE(theTree.isFilteredNode(theRoots[1]));
	EXPECT_FALSE(theTree.isFilteredNode(theRoots[0]));
	theTree.removeFilter(&theFilter);
	// The filter must forget the tree when it is taken off, as either may be destroyed first from
	// then on.
	EXPECT_EQ(theFilter.itsTree, nullptr);
}

TEST(Tree, VisibleChildrenOfListsAndTrees)
{
	struct visibleCase
	{
		xwTree::treeType itsType;
		const char* itsMatch;
		bool itsFiltered;
		unsigned itsRootCount;
	};
	const visibleCase theCases[] = {
	    {xwTree::type_list, "2", true, 1},
	    {xwTree::type_list, "", true, 4}, // a list stays filtered when every node matches
	    {xwTree::type_tree, "", false, 3},
	};
	for (const visibleCase& theCase : theCases)
	{
		SCOPED_TRACE(std::to_string(theCase.itsType) + " '" + theCase.itsMatch + "'");
		xwTree theTree("", theCase.itsType, nullptr, 0, 0);
		const std::vector<node*> theRoots = fill(theTree, nullptr, 3);
		fill(theTree, theRoots[0], 1, "c"); // in a list too: every node is counted in the filter result
		TextFilter theFilter(theCase.itsMatch, false);
		theTree.addFilter(&theFilter);
		theTree.applyFilters();
		EXPECT_EQ(theTree.isFiltered(), theCase.itsFiltered);
		// The tree has three roots and one child. The list whose filter matches everything counts
		// all four as one flat result, while the tree with the same filter counts as unfiltered
		// and gives its three roots.
		EXPECT_EQ(theTree.countVisibleChildren(nullptr), theCase.itsRootCount);
		if (theCase.itsType == xwTree::type_list)
		{
			// A list has no levels when it is shown, so even the root that was given a child
			// reports no visible children.
			EXPECT_EQ(theTree.countVisibleChildren(theRoots[0]), 0u);
			EXPECT_NE(theTree.getNthVisibleChild(nullptr, 0), nullptr);
		}
		// The filter is declared after the tree and so destroyed before it. The tree has to let go
		// of it while it still exists.
		theTree.clearAllFilters();
	}
}

TEST(Tree, SelectionAndRebuild)
{
	xwTree theTree("", xwTree::type_tree, nullptr, 0, 0);
	const std::vector<node*> theNodes = fill(theTree, nullptr, 3);
	theTree.selectNode(theNodes[0], true, false, true);
	theTree.selectNode(theNodes[1], true, false, true);
	// Without flag_multipleSelection the second selection replaces the first.
	EXPECT_EQ(theTree.countSelectedNodes(), 1u);
	EXPECT_EQ(theTree.getSelectedNode(), theNodes[1]);
	theNodes[1]->userData = id(7);

	// beginRebuild has to come before clear, since the selected node's user data can be read only
	// while that node exists.
	theTree.beginRebuild();
	theTree.clear();
	const std::vector<node*> theNew = fill(theTree, nullptr, 3);
	theNew[1]->userData = id(7);
	// Two new nodes carry the remembered ID 7. With single selection only the first of them may be
	// selected.
	theNew[2]->userData = id(7);
	theTree.endRebuild();
	EXPECT_EQ(theTree.getSelectedNode(), theNew[1]);

	theTree.setFlag(xwTree::flag_multipleSelection);
	theTree.selectNode(theNew[0], true, false, false);
	EXPECT_EQ(theTree.countSelectedNodes(), 2u);
	EXPECT_TRUE(theTree.selectFirstNode());
	EXPECT_EQ(theTree.getSelectedNode(), theNew[0]);
}

TEST(Tree, CheckMarks)
{
	xwTree theTree("", xwTree::type_tree, nullptr, 0, 0);
	node* const theRoot = fill(theTree, nullptr, 1)[0];
	const std::vector<node*> theChildren = fill(theTree, theRoot, 2, "c");
	// The states are 0 for unchecked, 1 for checked and 2 for mixed. With one of two children
	// checked, the root becomes mixed.
	theTree.doCheckNode(theChildren[0], true, true);
	EXPECT_EQ(theRoot->checkState, 2);
	theTree.doCheckNode(theRoot, true, true); // mixed counts as checked: nothing changes
	EXPECT_EQ(theRoot->checkState, 2);
	EXPECT_EQ(theChildren[1]->checkState, 0);
	// Unchecking works on a mixed root and reaches its children, so nothing stays checked. Once
	// both children are checked again one by one, the root's state is 1.
	theTree.doCheckNode(theRoot, false, true);
	EXPECT_EQ(theTree.countCheckedNodes(), 0u);
	theTree.doCheckNode(theChildren[0], true, true);
	theTree.doCheckNode(theChildren[1], true, true);
	EXPECT_EQ(theRoot->checkState, 1);
}

TEST(Tree, InsertMoveAndRemove)
{
	xwTree theTree("", xwTree::type_tree, nullptr, 0, 0);
	node* const theParent = fill(theTree, nullptr, 1)[0];
	node* const theFirst = fill(theTree, theParent, 1, "c")[0];
	theTree.selectNode(theFirst, true, false, false);
	// The place 99 is past the end and is cut to 1, the number of children there are, so the two
	// nodes are appended and the iterator points to the first of them. Inserting also drops the
	// selection.
	const auto iter = theTree.insertNodes(theParent, 99, 2);
	EXPECT_EQ(theParent->children.size(), 3u);
	EXPECT_EQ(iter - theParent->children.begin(), 1);
	EXPECT_EQ(theTree.countSelectedNodes(), 0u);
	node* const theSecond = theParent->children[1];
	// The place counts in the finished order: of three children, the first moves to index 2, the
	// end, and the other two move up.
	theTree.moveNode(theFirst, 2);
	EXPECT_EQ(theParent->children.back(), theFirst);
	EXPECT_EQ(theParent->children.front(), theSecond);
	EXPECT_EQ(theTree.nodeIndex(theFirst), 2u);
	// Removing the parent takes its three children with it, hence the size of 0.
	theTree.removeNode(theParent);
	EXPECT_EQ(theTree.size(), 0u);
}

TEST(Tree, NodesInsertedAtSeveralPlacesAtOnceLandBeforeTheirPlaces)
{
	xwTree theTree("", xwTree::type_list, nullptr, 0, 0);
	const std::vector<node*> theOld = fill(theTree, nullptr, 3);
	theTree.selectNode(theOld[1], true, false, false);
	xwTree::nodeVector theNew;
	// Before the first, twice before the third, and past the end.
	theTree.insertNodes(nullptr, {0, 2, 2, 3, 99}, theNew);
	ASSERT_EQ(theNew.size(), 5u);
	const char* const kTexts[] = {"a", "b", "c", "d", "e"};
	for (size_t i = 0; i < theNew.size(); ++i)
	{
		EXPECT_EQ(theNew[i]->parent, nullptr);
		theNew[i]->text = kTexts[i];
	}
	std::string theOrder;
	for (const node* const theNode : theTree.getRootNodes())
		theOrder += theNode->text + " ";
	EXPECT_EQ(theOrder, "a 1 2 b c 3 d e ");
	EXPECT_EQ(theTree.size(), 8u);
	EXPECT_EQ(theTree.countSelectedNodes(), 0u);
	// With no places given, the output vector is still emptied, so it never keeps nodes from the
	// call before.
	theTree.insertNodes(nullptr, {}, theNew);
	EXPECT_TRUE(theNew.empty());
	EXPECT_EQ(theTree.getRootNodes().size(), 8u);
}

TEST(Tree, ACopyOwnsItsNodes)
{
	auto theOriginal = std::make_unique<xwTree>("", xwTree::type_tree, nullptr, 0, 0);
	node* const theRoot = fill(*theOriginal, nullptr, 1)[0];
	fill(*theOriginal, theRoot, 2, "c");
	theOriginal->selectNode(theRoot->children[1], true, false, true);
	xwTree theCopy(*theOriginal);
	// The original is destroyed before the copy is looked at, so a node, parent or selection still
	// pointing into it would be a dangling pointer.
	theOriginal.reset();
	ASSERT_EQ(theCopy.getRootNodes().size(), 1u);
	node* const theCopiedRoot = theCopy.getRootNodes()[0];
	EXPECT_EQ(theCopiedRoot->children[1]->parent, theCopiedRoot);
	EXPECT_EQ(theCopy.getSelectedNode(), theCopiedRoot->children[1]);
	EXPECT_EQ(walk(theCopy, nullptr), "1 c1 c2 ");
	EXPECT_TRUE(theCopy._contains(theCopiedRoot->children[0]));
	theCopy.removeNode(theCopiedRoot->children[0]);
	EXPECT_EQ(theCopy.size(), 2u);
}

// Refilled after clear, a tree's nodes are as new whatever the old ones carried (the tree may hand
// out the same memory again), and the filters' results are those of the new nodes alone.
TEST(Tree, AClearedTreeFillsAgainWithNodesAsNew)
{
	xwTree theTree("", xwTree::type_tree, nullptr, 0, 0);
	for (int theRound = 0; theRound < 3; ++theRound)
	{
		SCOPED_TRACE(theRound);
		const std::vector<node*> theRoots = fill(theTree, nullptr, 3);
		for (size_t i = 0; i < theRoots.size(); ++i)
		{
			// A node made by default supplies the expected values, so the test follows the type if
			// its defaults change.
			const node kNew;
			const node* const theNode = theRoots[i];
			EXPECT_EQ(theNode->text, std::to_string(i + 1));
			EXPECT_EQ(theNode->checkState, kNew.checkState);
			EXPECT_EQ(theNode->icon, kNew.icon);
			EXPECT_EQ(theNode->inactive, kNew.inactive);
			EXPECT_EQ(theNode->color, kNew.color);
			EXPECT_EQ(theNode->marker, kNew.marker);
			EXPECT_EQ(theNode->userData, kNew.userData);
			EXPECT_EQ(theNode->parent, nullptr);
			EXPECT_TRUE(theNode->children.empty());
			EXPECT_EQ(theNode->expanded, kNew.expanded);
			EXPECT_TRUE(theNode->columnColors.empty());
			EXPECT_EQ(theNode->context, kNew.context);
			EXPECT_EQ(theNode->visible, kNew.visible);
		}
		const std::vector<node*> theChildren = fill(theTree, theRoots[0], 2, "c");
		EXPECT_EQ(theChildren[1]->parent, theRoots[0]);
		// Only the second round's filter passes a node, a child: its root shows for it.
		TextFilter theFilter(theRound == 1 ? "c2" : "none", true);
		// In the second round only c2 passes, so one root shows and has one visible child. In the
		// other rounds nothing passes, and a result kept from an earlier round would show up as a
		// count other than 0.
		theTree.addFilter(&theFilter);
		theTree.applyFilters();
		EXPECT_EQ(theTree.countVisibleChildren(nullptr), theRound == 1 ? 1u : 0u);
		EXPECT_EQ(theTree.countVisibleChildren(theRoots[0]), theRound == 1 ? 1u : 0u);
		// The selected child is left selected on purpose, to see that clear drops the selection
		// together with the nodes.
		theTree.selectNode(theChildren[0], true, true, true);
		for (node* theNode : theRoots)
		{
			theNode->checkState = 2;
			theNode->icon = 7;
			theNode->inactive = true;
			theNode->color = xwTree::color_grey;
			theNode->marker = true;
			theNode->userData = id(9);
			theNode->columnColors[1] = xwTree::color_grey;
			theNode->text = "a text too long to be kept inside the string itself";
		}
		// The filter ends with this round, so it is taken off first. After clear a search for the
		// old user data must find nothing, as the nodes that carried it are gone.
		theTree.clearAllFilters();
		theTree.clear();
		EXPECT_EQ(theTree.size(), 0u);
		EXPECT_EQ(theTree.getSelectedNode(), nullptr);
		EXPECT_EQ(theTree.findByUserData(id(9)), nullptr);
	}
}

TEST(Tree, CheckAllReachesOnlyTheNodesThatPassTheFilters)
{
	struct checkAllCase
	{
		const char* itsMatch; // null: no filter
		un8 itsState;
		std::string itsChecked;
	};
	const checkAllCase theCases[] = {
	    {nullptr, 1, "1 c1 c2 2 "}, {nullptr, 2, "1 c1 c2 2 "}, {"c2", 1, "c2 "}, {"2", 1, "2 "}, {"none", 1, ""},
	};
	for (const checkAllCase& theCase : theCases)
	{
		SCOPED_TRACE(std::string(theCase.itsMatch ? theCase.itsMatch : "(none)") + " " + std::to_string(theCase.itsState));
		xwTree theTree("", xwTree::type_tree, nullptr, 0, 0);
		const std::vector<node*> theRoots = fill(theTree, nullptr, 2);
		fill(theTree, theRoots[0], 2, "c");
		TextFilter theFilter(theCase.itsMatch ? theCase.itsMatch : "", false);
		if (theCase.itsMatch)
		{
			theTree.addFilter(&theFilter);
			theTree.applyFilters();
		}
		// The state is set as given, 2 included. With the filter "c2" the child alone is checked:
		// its root does not pass the filter itself and is left as it was.
		theTree.doCheckAll(theCase.itsState);
		std::string theChecked;
		xwTree::iterator theIterator(theTree, nullptr);
		// Ten steps for four nodes: once the walk is over, further steps must give null, or texts
		// would appear twice.
		for (int i = 0; i < 10; ++i)
			if (node* const theNode = theIterator.next())
			{
				if (theNode->checkState != 0)
				{
					EXPECT_EQ(theNode->checkState, theCase.itsState);
					theChecked += theNode->text + " ";
				}
			}
		EXPECT_EQ(theChecked, theCase.itsChecked);
		theTree.doCheckAll(0);
		EXPECT_EQ(theTree.countCheckedNodes(), 0u);
		theTree.clearAllFilters();
	}
}

TEST(Tree, SelectAllTakesTheFilterResultOrTheVisibleNodes)
{
	xwTree theList("", xwTree::type_list, nullptr, 0, 0);
	const std::vector<node*> theItems = fill(theList, nullptr, 4);
	TextFilter theFilter("3", false);
	theList.addFilter(&theFilter);
	theList.applyFilters();
	theList.selectNode(theItems[0], true, false, false);
	// The node selected before does not pass the filter. selectAll must replace it with the
	// filter's result, item 3, and not add to it.
	theList.selectAll();
	xwTree::nodeVector theSelected;
	EXPECT_TRUE(theList.getSelectedNodes(theSelected));
	EXPECT_EQ(theSelected, (xwTree::nodeVector{theItems[2]}));
	theList.clearAllFilters();

	// Unfiltered: every visible node, so not the children of a collapsed one.
	xwTree theTree("", xwTree::type_tree, nullptr, xwTree::flag_multipleSelection, 0);
	const std::vector<node*> theRoots = fill(theTree, nullptr, 2);
	const std::vector<node*> theChildren = fill(theTree, theRoots[1], 2, "c");
	theTree.selectAll();
	// The second root is collapsed, so only the two roots count. Once it is expanded its two
	// children are visible as well, which makes four.
	EXPECT_EQ(theTree.countSelectedNodes(), 2u);
	EXPECT_FALSE(theTree.isSelected(theChildren[0]));
	theTree.setExpandedNode(theRoots[1], true);
	theTree.selectAll();
	EXPECT_EQ(theTree.countSelectedNodes(), 4u);
	EXPECT_TRUE(theTree.isSelected(theChildren[1]));
}

TEST(Tree, RebuildByTextKeepsSelectionAndExpansionByTheRowsText)
{
	struct byTextCase
	{
		bool itsMultiple;
		std::vector<bool> itsSelected; // of the new nodes a, b, b
	};
	// The selected row has the text "b", and two new rows have it. With single selection the first
	// takes the selection, with multiple selection both do.
	const byTextCase theCases[] = {{false, {false, true, false}}, {true, {false, true, true}}};
	for (const byTextCase& theCase : theCases)
	{
		SCOPED_TRACE(theCase.itsMultiple);
		xwTree theTree("", xwTree::type_tree, nullptr, xwTree::flag_rebuildByText, 0);
		if (theCase.itsMultiple)
			theTree.setFlag(xwTree::flag_multipleSelection);
		std::vector<node*> theOld = fill(theTree, nullptr, 2);
		theOld[0]->text = "a";
		theOld[1]->text = "b";
		theOld[0]->userData = id(1);
		theOld[1]->userData = id(2);
		fill(theTree, theOld[0], 1, "c");
		theTree.setExpandedNode(theOld[0], true);
		theTree.selectNode(theOld[1], true, true, false);

		theTree.beginRebuild();
		theTree.clear();
		std::vector<node*> theNew = fill(theTree, nullptr, 3);
		const char* const kTexts[] = {"a", "b", "b"};
		for (unsigned i = 0; i < 3; ++i)
		{
			// The real texts replace the numbers that fill wrote, and must be there before
			// endRebuild, which looks for the remembered ones.
			theNew[i]->text = kTexts[i];
			theNew[i]->userData = id(10 + i); // other IDs: only the texts can match
		}
		fill(theTree, theNew[0], 1, "c");
		theTree.endRebuild();
		for (unsigned i = 0; i < 3; ++i)
			EXPECT_EQ(theTree.isSelected(theNew[i]), theCase.itsSelected[i]) << i;
		EXPECT_TRUE(theNew[0]->expanded);
		EXPECT_FALSE(theNew[1]->expanded);
	}
}

TEST(Tree, RestoredExpansionIsAppliedByTheNextRebuild)
{
	struct restoreCase
	{
		xwTree::treeType itsType;
		unsigned itsFlags;
		std::set<unsigned> itsRestored;
		std::vector<bool> itsExpanded; // of the nodes with IDs 7, 8, 9 after the rebuild
	};
	const restoreCase theCases[] = {
	    // The restored IDs replace what the tree would have saved (node 8 was expanded).
	    {xwTree::type_tree, 0, {7}, {true, false, false}},
	    {xwTree::type_tree, 0, {7, 9}, {true, false, true}},
	    // Nothing restored: the rebuild saves the expansion itself.
	    {xwTree::type_tree, 0, {}, {false, true, false}},
	    // A list saves nothing, but what is restored is applied.
	    {xwTree::type_list, 0, {9}, {false, false, true}},
	    {xwTree::type_list, 0, {}, {false, false, false}},
	    // By text the IDs are not looked at, and the restored set keeps the texts from being saved.
	    {xwTree::type_tree, xwTree::flag_rebuildByText, {7}, {false, false, false}},
	};
	for (const restoreCase& theCase : theCases)
	{
		SCOPED_TRACE(std::to_string(theCase.itsType) + " " + std::to_string(theCase.itsFlags) + " " +
		             std::to_string(theCase.itsRestored.size()));
		xwTree theTree("", theCase.itsType, nullptr, theCase.itsFlags, 0);
		std::vector<node*> theNodes = fill(theTree, nullptr, 3);
		for (unsigned i = 0; i < 3; ++i)
			theNodes[i]->userData = id(7 + i);
		// Node 8 is expanded directly so that a rebuild has something of its own to save. After
		// it, node 8 expanded means the tree's own state was used, and other nodes mean the
		// restored set was.
		theNodes[1]->expanded = true;
		// The set is handed over before beginRebuild, where the tree decides whether to save its
		// own state. An empty set counts as nothing restored.
		theTree.restoreExpandedState(theCase.itsRestored);

		theTree.beginRebuild();
		theTree.clear();
		theNodes = fill(theTree, nullptr, 3);
		for (unsigned i = 0; i < 3; ++i)
			theNodes[i]->userData = id(7 + i);
		theTree.endRebuild();
		for (unsigned i = 0; i < 3; ++i)
			EXPECT_EQ(theNodes[i]->expanded, theCase.itsExpanded[i]) << i;

		// The memory lasts for one rebuild only: with nothing expanded the next one expands nothing.
		for (node* theNode : theNodes)
			theNode->expanded = false;
		theTree.beginRebuild();
		theTree.clear();
		theNodes = fill(theTree, nullptr, 3);
		for (unsigned i = 0; i < 3; ++i)
			theNodes[i]->userData = id(7 + i);
		theTree.endRebuild();
		for (unsigned i = 0; i < 3; ++i)
			EXPECT_FALSE(theNodes[i]->expanded) << i;
	}
}
