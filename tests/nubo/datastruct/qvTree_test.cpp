/*
 * Checks the links that hold a qvTree together while nodes are inserted, erased and cloned. Every
 * node is reachable in two ways, along the document order and from sibling to sibling, and the two
 * helpers turn each walk into a string of payloads that can be compared at a glance. One-letter
 * payloads in SmallTree make a misplaced node visible as a letter out of place. The iterators kept
 * from building a tree are used again after later changes, so those changes must leave other nodes
 * where they are.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "datastruct/qvTree.h"
#include "support/qvAssertionCapture.h"

namespace
{
typedef qvTree<std::string> Tree;

// The payloads in document order, following itsNext from the first root, checked against itsPrev.
std::string documentOrder(Tree& inTree)
{
	std::string theText;
	const Tree::node_type* thePrev = nullptr;
	for (const Tree::node_type* theNode = inTree.begin().itsNode; theNode != nullptr; theNode = theNode->itsNext)
	{
		// Checking the back link at each step catches an insert or erase that repaired only one
		// direction; for the first node it must be null.
		EXPECT_EQ(theNode->itsPrev, thePrev) << theNode->itsData;
		theText += theNode->itsData;
		thePrev = theNode;
	}
	return theText;
}

std::string children(const Tree::iterator& inParent)
{
	std::string theText;
	for (Tree::iterator theChild = inParent.firstChild(); theChild.valid(); theChild = theChild.nextSibling())
		theText += *theChild;
	return theText;
}

// r(a(c d) b)
struct SmallTree
{
	SmallTree()
	{
		r = t.addRoot("r");
		// New children go to the end, so b follows a. Since b exists before c and d, those must be
		// linked in between a and b, giving racdb and not the order of creation.
		a = t.insert_children(r, "a");
		b = t.insert_children(r, "b");
		c = t.insert_children(a, "c");
		d = t.insert_after(c, "d");
	}
	Tree t;
	Tree::iterator r, a, b, c, d;
};
}

TEST(qvTree, InsertionKeepsDocumentOrder)
{
	SmallTree theTree;
	EXPECT_EQ(documentOrder(theTree.t), "racdb");
	EXPECT_EQ(children(theTree.r), "ab");
	EXPECT_EQ(children(theTree.a), "cd");
	EXPECT_EQ(theTree.t.size(), 5u);
	EXPECT_EQ(theTree.c.parent(), theTree.a);
	EXPECT_FALSE(theTree.r.parent().valid());
	EXPECT_EQ(theTree.r.countChildren(), 2u);
	EXPECT_EQ(&theTree.c.tree(), &theTree.t);

	// Several copies at once, after a node with a subtree and as last children.
	const Tree::iterator theFirst = theTree.t.insert_after(theTree.a, "x", 2);
	EXPECT_EQ(*theFirst, "x");
	EXPECT_EQ(children(theTree.r), "axxb");
	theTree.t.insert_children(theTree.d, "y", 3);
	EXPECT_EQ(documentOrder(theTree.t), "racdyyyxxb");
	EXPECT_EQ(theTree.d.node().itsChildren.size(), 3u);
	// Five nodes at the start, two x and three y.
	EXPECT_EQ(theTree.t.size(), 10u);
}

TEST(qvTree, EraseRemovesTheSubtreeAndGivesTheNodeAfterIt)
{
	SmallTree theTree;
	// Takes a, c and d away in one call. Erasing the last node in document order gives an invalid
	// iterator instead.
	const Tree::iterator theNext = theTree.t.erase(theTree.a);
	EXPECT_EQ(theNext, theTree.b);
	EXPECT_EQ(documentOrder(theTree.t), "rb");
	EXPECT_EQ(children(theTree.r), "b");
	EXPECT_EQ(theTree.t.size(), 2u);
	EXPECT_FALSE(theTree.t.erase(theTree.b).valid());
	EXPECT_EQ(documentOrder(theTree.t), "r");
}

TEST(qvTree, EqualTreeAndClone)
{
	SmallTree theOne;
	SmallTree theOther;
	EXPECT_TRUE(Tree::equalTree(theOne.r, theOther.r));
	*theOther.d = "D";
	EXPECT_FALSE(Tree::equalTree(theOne.r, theOther.r));
	// Both b nodes still have the same payload; just the extra child makes them differ.
	theOther.t.insert_children(theOther.b, "e");
	EXPECT_FALSE(Tree::equalTree(theOne.b, theOther.b));

	Tree theCopy;
	// Only what lies below the source node is copied, so the receiving root has to be made first
	// with its own payload.
	theCopy.cloneChildren(theOne.r, theCopy.addRoot("r"));
	EXPECT_EQ(documentOrder(theCopy), "racdb");
	EXPECT_TRUE(Tree::equalTree(theOne.r, theCopy.begin()));
}

TEST(qvTree, InvalidIteratorThrows)
{
	Tree theTree;
	const Tree::iterator theInvalid = theTree.end();
	EXPECT_FALSE(theInvalid.valid());
	// Must exist before the dereference, as it records failed checks from then on.
	qvAssertionCapture theAssertions;
	// Written out because the message is checked too, which EXPECT_THROW cannot do.
	try
	{
		(void)*theInvalid;
		FAIL() << "no exception";
	}
	catch (const std::out_of_range& inError)
	{
		EXPECT_STREQ(inError.what(), "Dereferenced invalid tree iterator");
	}
	// The failed check is reported before the throw.
	EXPECT_TRUE(theAssertions.saw("false"));
	EXPECT_THROW(theInvalid.parent(), std::out_of_range);
	EXPECT_THROW(theInvalid.countChildren(), std::out_of_range);
	EXPECT_THROW(theTree.insert_children(theInvalid, "x"), std::out_of_range);
	EXPECT_THROW(theInvalid.nextSibling(), std::out_of_range);
}

TEST(qvTree, SecondRootFollowsTheFirstInDocumentOrder)
{
	SmallTree theTree;
	theTree.t.addRoot("s");
	EXPECT_EQ(documentOrder(theTree.t), "racdbs");
	EXPECT_EQ(theTree.t.itsRoots.size(), 2u);
}

// Siblings of roots and of children, each with a deep subtree, through inserts and erases: the
// step to the next sibling ends exactly after the last one, however deep the subtrees are.
TEST(qvTree, SiblingStepsOverDeepSubtrees)
{
	Tree theTree;
	// The iterator is passed by value and moves down one level per round, so the caller's copy
	// stays at the top of a chain 50 nodes deep.
	const auto chain = [&theTree](Tree::iterator inTop, const std::string& inData) {
		for (int i = 0; i < 50; ++i)
			inTop = theTree.insert_children(inTop, inData);
	};
	const Tree::iterator theFirst = theTree.addRoot("1");
	chain(theFirst, "x");
	const Tree::iterator theLast = theTree.addRoot("3");
	chain(theLast, "y");
	// The new root has to land behind the first one's chain and ahead of root 3, although it is
	// added last.
	theTree.insert_after(theFirst, "2");
	const auto roots = [&theTree] {
		std::string theText;
		for (Tree::iterator theRoot = theTree.begin(); theRoot.valid(); theRoot = theRoot.nextSibling())
			theText += *theRoot;
		return theText;
	};
	EXPECT_EQ(roots(), "123");

	const Tree::iterator theA = theTree.insert_children(theFirst, "a");
	const Tree::iterator theB = theTree.insert_children(theFirst, "b");
	chain(theA, "p");
	chain(theB, "q");
	// The x is the top of the chain hung below this root earlier.
	EXPECT_EQ(children(theFirst), "xab");
	theTree.erase(theB);
	EXPECT_EQ(children(theFirst), "xa");
	// With b gone, root 2 is what follows the subtree of a in document order. It is no sibling of
	// a, so the step must end here.
	EXPECT_FALSE(theA.nextSibling().valid());
	theTree.erase(theLast);
	EXPECT_EQ(roots(), "12");
	// The last root was just erased, so the new one must attach behind root 2.
	theTree.addRoot("4");
	EXPECT_EQ(roots(), "124");
}
