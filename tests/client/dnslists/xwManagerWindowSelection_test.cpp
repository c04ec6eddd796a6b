// The manager window's memory of the selected and expanded buckets across rebuilds, in the
// application preferences, and its export of the list on display.
#include <functional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <vector>

#include "controllers/xwManagerWindow.h"
#include "engine/ManagerLists/xwManagerBucket.h"
#include "engine/ManagerLists/xwManagerDNSServerList.h"
#include "engine/xwConfiguration.h"
#include "util/qvProperties.h"
#include "xwDNSListTest.h"

using namespace dnslisttest;

namespace
{
class SelectionTest : public DNSListTest
{
protected:
	void SetUp() override
	{
		DNSListTest::SetUp();
		gApp->getPrefs().erase("ManagerSelectedList");
		gApp->getPrefs().erase("ManagerExpandedTypes");
		window()->updateBucketTree();
	}
	static xwManagerWindow* window() { return gApp->getManagerWindow(); }
	static xwTree& buckets() { return window()->getBucketTree(); }
	// The index of the first top-level bucket node with a child that has children of its own
	// (inDeep), or with any child.
	static unsigned parentIndex(bool inDeep)
	{
		const xwTree::nodeVector& theTop = buckets().getRootNodes();
		for (unsigned i = 0; i < theTop.size(); ++i)
			for (xwTree::node* const theChild : theTop[i]->children)
				if (!inDeep || !theChild->children.empty())
					return i;
		ADD_FAILURE() << "no bucket with children";
		return 0;
	}
	static std::vector<un32> selectedPath()
	{
		std::vector<un32> thePath;
		if (xwTree::node* const theNode = buckets().getSelectedNode())
			xwManagerWindow::nodeToIndVector(&buckets(), theNode, thePath);
		return thePath;
	}
	static void collapseAll()
	{
		xwTree::iterator theIterator(buckets(), nullptr);
		for (xwTree::node* theNode = theIterator.next(); theNode; theNode = theIterator.next())
			theNode->expanded = false;
	}
	// Shows the DNS server list.
	static xwManagerDNSServerList* showServers()
	{
		xwManagerBucket* const theBucket = window()->getBaseBucket(objectType_dnsServer);
		EXPECT_TRUE(theBucket);
		window()->switchToBucket(theBucket);
		xwManagerDNSServerList* const theList = window()->getDNSServerList();
		EXPECT_EQ(window()->getSelectedList(), theList);
		theList->doUpdate();
		return theList;
	}
};
}

TEST_F(SelectionTest, TheSelectedBucketSurvivesARebuildByItsPath)
{
	const unsigned theParent = parentIndex(false);
	xwTree::node* const theNode = xwManagerWindow::indVectorToNode(&buckets(), {theParent, 0});
	ASSERT_TRUE(theNode);
	const std::string theText = theNode->getStr();
	buckets().selectNode(theNode, true, true, true);
	window()->updateBucketTree();
	EXPECT_EQ(gApp->getPrefs().getStringDef("ManagerSelectedList", ""),
	          std::to_string(theParent) + ",0");
	EXPECT_EQ(selectedPath(), (std::vector<un32>{theParent, 0}));
	EXPECT_EQ(buckets().getSelectedNode()->getStr(), theText);

	// A path beyond the children stops at the node reached so far.
	gApp->getPrefs().putString("ManagerSelectedList", std::to_string(theParent) + ",999");
	window()->restoreSelectedAndExpandedBuckets();
	EXPECT_EQ(selectedPath(), std::vector<un32>{theParent});
	// A path that does not parse selects the first visible top-level node.
	gApp->getPrefs().putString("ManagerSelectedList", "x,1");
	window()->restoreSelectedAndExpandedBuckets();
	EXPECT_EQ(buckets().getSelectedNode(), buckets().getNthVisibleChild(nullptr, 0));
	EXPECT_EQ(xwManagerWindow::indVectorToNode(&buckets(), {}), nullptr);
	EXPECT_EQ(xwManagerWindow::indVectorToNode(&buckets(), {9999, 0}), nullptr);
}

TEST_F(SelectionTest, OnlyTheDeepestExpandedNodeIsStoredAndRestoresBoth)
{
	const unsigned theParent = parentIndex(false);
	collapseAll();
	xwTree::node* const theChild = xwManagerWindow::indVectorToNode(&buckets(), {theParent, 0});
	ASSERT_TRUE(theChild);
	buckets().setExpandedNode(theChild, true);
	ASSERT_TRUE(theChild->parent->expanded);
	window()->rememberSelectedAndExpandedBuckets();
	EXPECT_EQ(gApp->getPrefs().getStringDef("ManagerExpandedTypes", ""), std::to_string(theParent) + "-0");
	window()->updateBucketTree();
	xwTree::node* const theNew = xwManagerWindow::indVectorToNode(&buckets(), {theParent, 0});
	ASSERT_TRUE(theNew);
	EXPECT_TRUE(theNew->expanded);
	EXPECT_TRUE(theNew->parent->expanded);
	// A piece that does not parse is skipped, the others still restore.
	collapseAll();
	gApp->getPrefs().putString("ManagerExpandedTypes", "a-b," + std::to_string(theParent));
	window()->restoreSelectedAndExpandedBuckets();
	EXPECT_TRUE(buckets().getRootNodes()[theParent]->expanded);
}

TEST_F(SelectionTest, TheStoredWorkSetKeepsOnlyCachedServersAtLogin)
{
	gApp->getPrefs().putString("WorkSet", "8,4711,7");
	window()->userHasLoggedIn();
	EXPECT_EQ(window()->getWorkSetIDs(), (std::set<un32>{7, 8}));
	std::list<xwServer*> theServers;
	window()->getWorkSet(theServers);
	EXPECT_EQ(theServers.size(), 2u);
	// A text that does not parse leaves the work set as it is.
	gApp->getPrefs().putString("WorkSet", "7,x");
	window()->userHasLoggedIn();
	EXPECT_EQ(window()->getWorkSetIDs(), (std::set<un32>{7, 8}));
	window()->setWorkSet(false);
	gApp->getPrefs().erase("WorkSet");
	EXPECT_TRUE(window()->getWorkSetIDs().empty());
}

TEST_F(SelectionTest, ExportWritesTheListOnDisplay)
{
	xwManagerDNSServerList* const theList = showServers();
	xwTree* const theTree = theList->getTree();
	const std::string kHeader = "Name\tAddress\tProxy\tType\tStatus\n";
	std::string theRows;
	for (unsigned n = 0; n < theTree->countVisibleChildren(nullptr); ++n)
		theRows += theTree->getNthVisibleChild(nullptr, n)->getStr() + "\n";
	ASSERT_FALSE(theRows.empty());
	struct exportCase
	{
		const char* itsWhat;
		bool itsHeader;
		bool itsOnlySelected;
		std::string itsExpected;
	};
	const exportCase kCases[] = {
	    {"every row with the header", true, false, kHeader + theRows},
	    {"the rows alone", false, false, theRows},
	    {"only selected, none selected, with the header", true, true, kHeader},
	    {"only selected, none selected", false, true, ""},
	};
	theTree->deselectAll();
	for (const exportCase& theCase : kCases)
	{
		std::ostringstream theStream;
		EXPECT_TRUE(window()->doExport(theStream, theCase.itsHeader, false, theCase.itsOnlySelected)) << theCase.itsWhat;
		EXPECT_EQ(theStream.str(), theCase.itsExpected) << theCase.itsWhat;
	}
	// A selected row, and a row of empty cells: its tabs and the newline.
	xwTree::node* const theFirst = theTree->getNthVisibleChild(nullptr, 0);
	theFirst->setStr("\t\t\t\t");
	theTree->selectNode(theFirst, true, true, false);
	std::ostringstream theSelected;
	EXPECT_TRUE(window()->doExport(theSelected, false, false, true));
	EXPECT_EQ(theSelected.str(), "\t\t\t\t\n");

	// A hierarchical tree writes every node, children after their parent; a flat list only the
	// visible top-level rows.
	xwTree::node* const theChild = *theTree->addNodes(theFirst, 1);
	theChild->setStr("child");
	std::ostringstream theFlat;
	EXPECT_TRUE(window()->doExport(theFlat, false, false, false));
	EXPECT_EQ(theFlat.str().find("child"), std::string::npos);
	theTree->setType(xwTree::type_tree);
	std::ostringstream theHierarchy;
	EXPECT_TRUE(window()->doExport(theHierarchy, false, false, false));
	theTree->setType(xwTree::type_list);
	EXPECT_EQ(theHierarchy.str().rfind("\t\t\t\t\nchild\n", 0), 0u) << theHierarchy.str();

	// A failed stream answers false.
	std::ostringstream theBroken;
	theBroken.setstate(std::ios::badbit);
	EXPECT_FALSE(window()->doExport(theBroken, true, false, false));
}

namespace
{
struct NotAStandardException
{
};

// A stream buffer whose every write fails with the failure given.
class FailingBuffer : public std::streambuf
{
public:
	explicit FailingBuffer(std::function<void()> inFailure) : itsFailure(std::move(inFailure)) {}

protected:
	int_type overflow(int_type) override
	{
		itsFailure();
		return traits_type::eof();
	}
	std::streamsize xsputn(const char*, std::streamsize) override
	{
		itsFailure();
		return 0;
	}

private:
	std::function<void()> itsFailure;
};
}

TEST_F(SelectionTest, AnExceptionWhileWritingEndsTheExportWithFalse)
{
	showServers();
	// A stream that passes its buffer's exceptions on: of the standard family, or of another kind.
	const std::vector<std::function<void()>> theFailures = {
	    [] { throw std::runtime_error("disk gone"); },
	    [] { throw NotAStandardException(); },
	};
	for (size_t i = 0; i < theFailures.size(); ++i)
	{
		SCOPED_TRACE(i);
		FailingBuffer theBuffer(theFailures[i]);
		std::ostream theStream(&theBuffer);
		theStream.exceptions(std::ios::badbit);
		bool theAnswer = true;
		try
		{
			theAnswer = window()->doExport(theStream, true, false, false);
		}
		catch (...)
		{
			ADD_FAILURE() << "an exception left the export";
		}
		EXPECT_FALSE(theAnswer);
	}
}

TEST_F(SelectionTest, AnEmptyListExportsItsHeaderLine)
{
	window()->setWorkSet(std::vector<un32>{4711});
	xwManagerDNSServerList* const theList = showServers();
	EXPECT_TRUE(theList->getTree()->getRootNodes().empty());
	std::ostringstream theStream;
	EXPECT_TRUE(window()->doExport(theStream, true, false, false));
	EXPECT_EQ(theStream.str(), "Name\tAddress\tProxy\tType\tStatus\n");
	window()->setWorkSet(false);
}
