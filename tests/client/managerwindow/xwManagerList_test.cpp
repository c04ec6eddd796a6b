/*
 * Checks a manager list and its buckets without a server: status wording, command enabling, custom
 * columns, warning marks, selection, and the lifetime of buckets and their filters. ServerList
 * stands for the concrete lists: its update() fills a CountingTree with rows whose IDs start at
 * 100, so a test sets itsRows, calls doUpdate() and reads the tree back. Totals, rebuilds and
 * comparisons are plain counters that the tests set or read. The bucket tests build buckets
 * directly and watch how deletion reaches the list and the filter. The lists hang on the
 * application's manager window and the global configuration, so the fixture resets what the tests
 * change there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/managerwindow/xwManagerFixture.h"
#include "controllers/xwFolderFilter.h"
#include "controllers/xwManagerWindow.h"
#include "engine/ManagerLists/xwManagerBucket.h"
#include "engine/ManagerLists/xwManagerList.h"
#include "support/qvAssertionCapture.h"

using namespace xwtest;

namespace
{
// The entry with the null name ends the table, so the list has three static columns; the custom
// field test counts on new columns starting at index 3.
const xwTree::columnInfo kServerCols[] = {{"Name", 0xFFFFFFFF}, {"Address", 80}, {"Status", 150}, {nullptr, 0}};

// A tree that counts the comparisons it is asked for.
class CountingTree : public xwTree
{
public:
	CountingTree() : xwTree("ZNRQ:ManagerWindow:TestTree", type_list, kServerCols, 0x2F, 0) {}
	// Counts first and then leaves the result to the base class, so sorting behaves as in a plain
	// tree and only the number of calls is added.
	int compareNodes(node* inA, node* inB, unsigned inCol) const override
	{
		++itsComparisons;
		return xwTree::compareNodes(inA, inB, inCol);
	}
	// Mutable because compareNodes() is const and still has to count.
	mutable int itsComparisons = 0;
};

// A list of servers whose total the test sets, counting its rebuilds.
class ServerList : public xwManagerList
{
public:
	explicit ServerList(xwManagerWindow* inWindow)
	    : xwManagerList(inWindow, "Test Servers", objectType_dnsServer, kServerCols, "server", "servers",
	                    "ZNRQ:ManagerWindow:TestTree")
	{
		// Swaps the tree set up by the base constructor for the counting one. The comparison test
		// casts getTree() to CountingTree with a static_cast, which is valid only because of this
		// line.
		replaceTree(new CountingTree());
	}
	un64 getTotalCountInList() override { return itsTotal; }
	void update() override
	{
		// One step for each rebuild, which lets a test tell a real reload from a call that decided
		// nothing had changed.
		++itsUpdates;
		// addNodes() makes all root rows at once and hands back an iterator to the first. The loop
		// sets the name through it and moves it on while setting the user data, so row i becomes
		// "server<i>" with ID 100 + i.
		auto theRow = itsTree->addNodes(nullptr, itsRows);
		for (unsigned i = 0; i < itsRows; ++i)
		{
			(*theRow)->setStr("server" + std::to_string(i));
			(*theRow++)->userData = idAsUserData(100 + i);
		}
	}
	// Zero stands for a list without a total of its own: the status line then shows just the rows,
	// as in "3 servers" for 0 and 3.
	un64 itsTotal = 0;
	unsigned itsRows = 0;
	int itsUpdates = 0;
};

// The rows of a list's tree by user data: row n holds the ID n.
void addRows(xwTree* inTree, unsigned inCount)
{
	// Fills a tree directly, without update(), so the status test can choose the visible count and
	// the total independently.
	auto theRow = inTree->addNodes(nullptr, inCount);
	for (unsigned i = 0; i < inCount; ++i)
		(*theRow++)->userData = xwManagerList::idAsUserData(i);
	// Run after the rows are in place, so that the visible count read by the status line includes
	// them.
	inTree->applyFilters();
}

// Gives each test the application's manager window and a server type without custom fields. The
// definitions live in the global configuration, so they are cleared on both sides of a test;
// otherwise one test's extra columns would show up in the next one's count.
class ManagerListTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		itsWindow = app()->getManagerWindow();
		ASSERT_NE(itsWindow, nullptr);
		gConfig.setCustomFieldDefinition(objectType_dnsServer, {});
	}
	void TearDown() override
	{
		gConfig.setCustomFieldDefinition(objectType_dnsServer, {});
		// Only some tests log on, so the log-off depends on the present state and not on the test.
		if (gUser.isLoggedIn())
			logOffWithoutConnection();
	}
	xwManagerWindow* itsWindow = nullptr;
};
} // namespace

TEST_F(ManagerListTest, StatusLinesFollowTotalAndVisibleCounts)
{
	struct statusCase
	{
		un64 itsTotal;
		unsigned itsRows;
		const char* itsSingular;
		const char* itsPlural;
		const char* itsText;
	};
	// The "of" form appears only when the total is not zero and differs from the visible count.
	// The noun then follows the total: 1 row of 40 gives "1 of 40 servers", while 1 of 1 gives "1
	// server". With total 0 the noun follows the rows, so 0 rows read "0 servers".
	const statusCase kCases[] = {
	    {0, 3, "server", "servers", "3 servers"},       {1, 1, "server", "servers", "1 server"},
	    {40, 1, "server", "servers", "1 of 40 servers"}, {5, 5, "zone", "zones", "5 zones"},
	    {0, 1, "server", "servers", "1 server"},       {40, 12, "zone", "zones", "12 of 40 zones"},
	    {0, 0, "server", "servers", "0 servers"},
	};
	for (const statusCase& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsText);
		// A new list for each case, so rows added for an earlier case don't add to the visible
		// count.
		ServerList theList(itsWindow);
		theList.setStatusSingularName(theCase.itsSingular);
		theList.setStatusPluralName(theCase.itsPlural);
		theList.itsTotal = theCase.itsTotal;
		addRows(theList.getTree(), theCase.itsRows);
		EXPECT_EQ(theList.getStatusString(), theCase.itsText);
	}
}

// A write can turn a command off but not on again: the stored value is combined with the new one,
// and only a missing entry takes the value as it is. Writing true, false, true leaves true, then
// false, then still false.
TEST_F(ManagerListTest, SetCommandEnableOnlyNarrows)
{
	typedef xwManagerWindow w;
	struct enableCase
	{
		const char* itsWhat;
		std::vector<std::pair<w::commandType, bool>> itsWrites;
		bool itsFinal;
	};
	const enableCase kCases[] = {
	    {"a disabled command stays disabled", {{w::cmd_copy, false}, {w::cmd_copy, true}}, false},
	    {"the first write inserts it disabled", {{w::cmd_copy, false}}, false},
	    {"the first write inserts it enabled", {{w::cmd_copy, true}}, true},
	    {"an enabled command can be disabled", {{w::cmd_copy, true}, {w::cmd_copy, false}, {w::cmd_copy, true}}, false},
	};
	for (const enableCase& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsWhat);
		w::commandMap theMap;
		for (const auto& theWrite : theCase.itsWrites)
			xwManagerList::setCommandEnable(theMap, theWrite.first, theWrite.second);
		// Checked before the map is indexed, because operator[] would insert a missing command as
		// false and hide that nothing was written.
		ASSERT_EQ(theMap.size(), 1u);
		EXPECT_EQ(theMap[w::cmd_copy], theCase.itsFinal);
	}
}

TEST_F(ManagerListTest, CustomFieldColumnsFollowTheStaticOnes)
{
	ServerList theList(itsWindow);
	EXPECT_EQ(theList.getDefaultColCount(), 3u);
	// The columns are set up during the update, so the count is read after doUpdate() here and
	// again once the definitions are in place.
	theList.doUpdate();
	EXPECT_EQ(theList.getTree()->countCols(), 3u) << "no definitions: the static columns only";

	std::vector<vuzCustomField> theFields(3);
	const char* const kNames[] = {"Owner", "Rack", "Cost"};
	for (unsigned i = 0; i < 3; ++i)
	{
		theFields[i].fieldId = 500 + i;
		theFields[i].objectType = objectType_dnsServer;
		theFields[i].name = kNames[i];
	}
	// The definitions are looked up by object type; they reach the list because both use the DNS
	// server type. Three static and three custom columns make six, with "Owner" at index 3 and
	// "Cost" at index 5.
	gConfig.setCustomFieldDefinition(objectType_dnsServer, theFields);
	theList.doUpdate();
	xwTree* const theTree = theList.getTree();
	ASSERT_EQ(theTree->countCols(), 6u);
	EXPECT_EQ(theTree->getColName(0), "Name");
	for (unsigned i = 0; i < 3; ++i)
	{
		EXPECT_EQ(theTree->getColName(3 + i), kNames[i]);
		EXPECT_EQ(theTree->getColumn(3 + i).defaultWidth, 100u);
	}
}

TEST_F(ManagerListTest, WarningIDsReloadOnlyWhenTheyChange)
{
	logOnWithoutConnection();
	ServerList theList(itsWindow);
	// The return value says whether the IDs differed from those held, and itsUpdates shows that a
	// reload went with it. The comparison goes by position, so {5, 3} after {3, 5} counts as new
	// although the set is the same.
	EXPECT_TRUE(theList.setWarningIDs({3, 5}));
	EXPECT_EQ(theList.itsUpdates, 1);
	EXPECT_FALSE(theList.setWarningIDs({3, 5})) << "the same IDs in the same order";
	EXPECT_EQ(theList.itsUpdates, 1);
	EXPECT_TRUE(theList.setWarningIDs({5, 3})) << "another order counts as a change";
	EXPECT_EQ(theList.itsUpdates, 2);
	EXPECT_TRUE(theList.hasWarnings(5));
	EXPECT_FALSE(theList.hasWarnings(4));

	// Two rows get the IDs 100 and 101. With 101 as the only warning ID, the first row has no
	// overlay (-1) and the second shows icon 18.
	theList.itsRows = 2;
	theList.doUpdate();
	theList.setWarningIDs({101});
	xwTree* const theTree = theList.getTree();
	EXPECT_EQ(theList.getOverlayIcon(theTree->getRootNodes()[0]), -1);
	EXPECT_EQ(theList.getOverlayIcon(theTree->getRootNodes()[1]), 18);
}

// The column 0xFFFFFFFF means no sort column: the rows then count as equal and the tree isn't
// asked. With column 0 the call goes through to the tree once, and "server0" sorts before
// "server1".
TEST_F(ManagerListTest, CompareNodesWithoutAColumnAsksNoTree)
{
	ServerList theList(itsWindow);
	theList.itsRows = 2;
	theList.doUpdate();
	CountingTree* const theTree = static_cast<CountingTree*>(theList.getTree());
	xwTree::node* const theA = theTree->getRootNodes()[0];
	xwTree::node* const theB = theTree->getRootNodes()[1];
	EXPECT_EQ(theList.compareNodes(theA, theB, 0xFFFFFFFF), 0);
	EXPECT_EQ(theTree->itsComparisons, 0);
	EXPECT_LT(theList.compareNodes(theA, theB, 0), 0);
	EXPECT_EQ(theTree->itsComparisons, 1);
}

TEST_F(ManagerListTest, SelectedObjectsAndTheBaseCommandMap)
{
	ServerList theList(itsWindow);
	theList.itsRows = 3;
	theList.doUpdate();
	xwTree* const theTree = theList.getTree();
	// Starts with a stale ID to prove that the result vector is emptied even when nothing is
	// selected and the call returns false.
	std::vector<un32> theIDs{7};
	EXPECT_FALSE(theList.getSelectedObjects(false, nullptr, theIDs));
	EXPECT_TRUE(theIDs.empty());

	// The entry for cmd_open is put in beforehand; its absence after the call shows that the base
	// class clears the map instead of adding to it.
	xwManagerWindow::commandMap theMap{{xwManagerWindow::cmd_open, true}};
	theList.getEnabledCommands(theMap, false, nullptr);
	EXPECT_EQ(theMap.count(xwManagerWindow::cmd_open), 0u) << "the map is emptied first";
	EXPECT_FALSE(theMap[xwManagerWindow::cmd_copy]);
	EXPECT_TRUE(theMap[xwManagerWindow::cmd_listCommand81]);
	EXPECT_TRUE(theMap[xwManagerWindow::cmd_listCommand96]);

	// The third row carries the ID 100 + 2, hence the 102 expected below. The selection is also
	// what turns copy on in the next map.
	theTree->selectNode(theTree->getRootNodes()[2], true, false, false);
	EXPECT_TRUE(theList.getSelectedObjects(false, nullptr, theIDs));
	EXPECT_EQ(theIDs, std::vector<un32>{102});
	theList.getEnabledCommands(theMap, true, nullptr);
	EXPECT_TRUE(theMap[xwManagerWindow::cmd_copy]);
	EXPECT_FALSE(theMap[xwManagerWindow::cmd_listCommand81]) << "not for the left-hand list";
	EXPECT_FALSE(theMap[xwManagerWindow::cmd_removeFromFolder]);
}

// Six commands are answered with false and two with true, which makes up the eight. A command
// outside that group, here cmd_open, also gets false but raises an assertion, so callers must ask
// for the toolbar's own commands only.
TEST_F(ManagerListTest, ToolbarAsksForItsEightCommandsOnly)
{
	ServerList theList(itsWindow);
	typedef xwManagerWindow w;
	for (const w::commandType theCommand : {w::cmd_options, w::cmd_history, w::cmd_log, w::cmd_stats,
	                                        w::cmd_toggleHierarchial, w::cmd_addressUtilization})
		EXPECT_FALSE(theList.supportsCommandInToolbar(theCommand)) << theCommand;
	EXPECT_TRUE(theList.supportsCommandInToolbar(w::cmd_delete));
	EXPECT_TRUE(theList.supportsCommandInToolbar(w::cmd_new));
	qvAssertionCapture theAssertions;
	EXPECT_FALSE(theList.supportsCommandInToolbar(w::cmd_open));
	EXPECT_EQ(theAssertions.count(), 1u);
}

// ---- buckets

TEST_F(ManagerListTest, BucketVisibilityWalksEveryAncestor)
{
	// Made with its visible flag off, while the two below it are made with theirs on. The leaf is
	// therefore hidden by an ancestor two levels up, which a look at the direct parent alone would
	// miss.
	xwManagerBucket theTop(objectType_dnsZone, 0xFFFFFFFF, objectType_dnsZone, "top", nullptr, nullptr, false, false,
	                       xwManagerBucket::type_list, nullptr, false);
	xwManagerBucket theMiddle(objectType_dnsZone, 0xFFFFFFFF, objectType_dnsZone, "middle", &theTop, nullptr, true,
	                          false, xwManagerBucket::type_list, nullptr, false);
	xwManagerBucket theLeaf(objectType_dnsZone, 0xFFFFFFFF, objectType_dnsZone, "leaf", &theMiddle, nullptr, true,
	                        false, xwManagerBucket::type_list, nullptr, false);
	EXPECT_FALSE(theLeaf.isVisible()) << "the grandparent's flag is clear";
	EXPECT_FALSE(theTop.isVisible());
	theTop.setVisible(true);
	EXPECT_TRUE(theLeaf.isVisible());
	EXPECT_TRUE(theTop.isVisible());
	// Hiding the middle bucket affects what is below it but not what is above.
	theMiddle.setVisible(false);
	EXPECT_FALSE(theLeaf.isVisible());
	EXPECT_TRUE(theTop.isVisible());
}

// A folder bucket takes its folder ID from its xwFolderFilter. A saved filter gives the folder it
// is stored in only when the argument is true, and 0xFFFFFFFF otherwise; that value also means no
// folder at all, as for the top filter and the server bucket.
TEST_F(ManagerListTest, FolderIDsOfFolderAndSavedFilterBuckets)
{
	xwManagerBucket theFolder(objectType_dnsZone, 0xFFFFFFFF, objectType_dnsZone, "Web", nullptr, nullptr, true, true,
	                          xwManagerBucket::type_folder, new xwFolderFilter(objectType_dnsZone, 70), false);
	xwManagerBucket theFilter(objectType_dnsZone, 0xFFFFFFFF, objectType_dnsZone, "Signed", &theFolder, nullptr, true,
	                          true, xwManagerBucket::type_filter,
	                          new xwCustomFilter("Signed", "signed", objectType_dnsZone, 70), false);
	xwManagerBucket theTopFilter(objectType_dnsZone, 0xFFFFFFFF, objectType_dnsZone, "All", nullptr, nullptr, true,
	                             true, xwManagerBucket::type_filter,
	                             new xwCustomFilter("All", "a", objectType_dnsZone, 0xFFFFFFFF), false);
	xwManagerBucket theServer(objectType_dnsZone, 5, objectType_dnsServer, "ns1", nullptr, nullptr, true, false,
	                          xwManagerBucket::type_list, nullptr, false);
	EXPECT_EQ(theFolder.getFolderID(false), 70u);
	EXPECT_EQ(theFilter.getFolderID(false), 0xFFFFFFFFu);
	EXPECT_EQ(theFilter.getFolderID(true), 70u);
	EXPECT_EQ(theTopFilter.getFolderID(true), 0xFFFFFFFFu);
	EXPECT_EQ(theServer.getFolderID(true), 0xFFFFFFFFu);

	qvAssertionCapture theAssertions;
	// A folder bucket needs a folder filter. Without one the question for its ID asserts and falls
	// back to 0xFFFFFFFF instead of reading through a null pointer.
	xwManagerBucket theBroken(objectType_dnsZone, 0xFFFFFFFF, objectType_dnsZone, "broken", nullptr, nullptr, true,
	                          true, xwManagerBucket::type_folder, nullptr, false);
	EXPECT_EQ(theBroken.getFolderID(false), 0xFFFFFFFFu);
	EXPECT_TRUE(theAssertions.saw("theFolder"));

	EXPECT_TRUE(theFolder.canAddSavedFilter());
	EXPECT_TRUE(theServer.canAddSavedFilter());
	EXPECT_FALSE(theFilter.canAddSavedFilter());
	// Folders and server buckets accept a saved filter below them, a saved filter does not, and
	// neither does this Active Directory bucket, although it is an ordinary list bucket.
	xwManagerBucket theSite(objectType_adSite, 3, objectType_adForest, "forest", nullptr, nullptr, true, false,
	                        xwManagerBucket::type_list, nullptr, false);
	EXPECT_FALSE(theSite.canAddSavedFilter());
}

TEST_F(ManagerListTest, DeletingTheSelectedBucketClearsTheListsSelection)
{
	ServerList theList(itsWindow);
	// The buckets get a pointer to the list, through which their destructor reports that they are
	// going. The list must therefore outlive them.
	auto makeBucket = [&theList](const char* inName) {
		return new xwManagerBucket(objectType_dnsServer, 0xFFFFFFFF, objectType_dnsServer, inName, nullptr, &theList,
		                           true, false, xwManagerBucket::type_list, nullptr, false);
	};
	xwManagerBucket* const theSelected = makeBucket("selected");
	xwManagerBucket* const theOther = makeBucket("other");
	theList.bucketSelected(theSelected);
	// Deleting a bucket that isn't selected must leave the selection alone; only the selected
	// one's deletion resets the pointer, which would dangle otherwise.
	delete theOther;
	EXPECT_EQ(theList.getSelectedBucket(), theSelected);
	delete theSelected;
	EXPECT_EQ(theList.getSelectedBucket(), nullptr);
}

// The buckets and filters that a bucket list makes in its own blocks go as those handed to it do:
// each once, with its filter, telling its list, whether deleted alone, cleared with the list or
// swapped away to another list first.
TEST_F(ManagerListTest, BucketsMadeInTheBucketListGoLikeTheOthers)
{
	// Adds one to a counter owned by the test when it is destroyed, so a filter that is leaked or
	// destroyed twice shows up as a wrong total.
	struct countedFilter : public xwTree::filter
	{
		explicit countedFilter(int& ioGone) : itsGone(ioGone) {}
		~countedFilter() override { ++itsGone; }
		bool matches(xwTree::node*) override { return true; }
		int& itsGone;
	};
	ServerList theList(itsWindow);
	int theGone = 0;
	const size_t kMade = 600; // more than one block
	const xwManagerBucket* theKept = nullptr;
	{
		// Declared outside the inner block so that it outlives theBuckets: after the swap it holds
		// the buckets while the emptied list goes away first.
		xwManagerWindow::bucketList theOther;
		{
			xwManagerWindow::bucketList theBuckets;
			theBuckets.beginAppending();
			std::vector<xwManagerBucket*> theMade;
			for (size_t i = 0; i < kMade; ++i)
			{
				const std::string theName = "bucket " + std::to_string(i) + " with a name too long to be kept inside";
				// The remainder of i by 3 picks the mix: 0 hands over a bucket and filter made
				// with new, 1 makes both in the list's blocks, 2 makes the bucket there and the
				// filter with new. A bucket made in the blocks has bucket i / 2 as its parent, so
				// number 5 hangs below number 2.
				xwManagerBucket* const theBucket =
				    i % 3 == 0 ? theBuckets.add(new xwManagerBucket(objectType_dnsServer, 0xFFFFFFFF, objectType_dnsServer,
				                                                    theName, nullptr, &theList, true, false,
				                                                    xwManagerBucket::type_list,
				                                                    new countedFilter(theGone), false))
				               : theBuckets.addNew(objectType_dnsServer, 0xFFFFFFFF, objectType_dnsServer, theName,
				                                   i > 0 ? theMade[i / 2] : nullptr, &theList, true, false,
				                                   xwManagerBucket::type_folder,
				                                   i % 3 == 1 ? theBuckets.newFilter<countedFilter>(theGone)
				                                              : new countedFilter(theGone),
				                                   false);
				theMade.push_back(theBucket);
			}
			theBuckets.endAppending();
			ASSERT_EQ(theBuckets.size(), kMade);
			EXPECT_TRUE(std::is_sorted(theBuckets.getBuckets().begin(), theBuckets.getBuckets().end(),
			                           xwManagerWindow::bucketList::findPos));
			// A leaf made in the blocks, then one handed over: deleted alone, each tells its list.
			for (xwManagerBucket* const theLeaf : {theMade[kMade - 1], theMade[kMade - 3]})
			{
				theList.bucketSelected(theLeaf);
				const int theBefore = theGone;
				// Parents have indexes up to 299, so 599 and 597 are leaves. The first was made in
				// the blocks (599 % 3 is 2), the second was handed over (597 % 3 is 0).
				theBuckets.del(theLeaf);
				EXPECT_EQ(theList.getSelectedBucket(), nullptr);
				EXPECT_EQ(theGone, theBefore + 1);
			}
			EXPECT_EQ(theBuckets.size(), kMade - 2);
			// A filter made in the list's blocks, replaced: ended at once, the new one later.
			theMade[4]->setFilter(new countedFilter(theGone));
			// Two filters went with the deleted leaves and the third is the one just replaced on
			// bucket 4.
			EXPECT_EQ(theGone, 3);
			theKept = theMade[1];
			theList.bucketSelected(theMade[1]);
			// The swap moves the buckets without destroying them, so the counter stays at 3 and
			// the list keeps its selected bucket.
			theOther.swap(theBuckets);
			EXPECT_TRUE(theBuckets.empty());
		}
		EXPECT_EQ(theGone, 3) << "the list swapped out holds nothing";
		EXPECT_EQ(theList.getSelectedBucket(), theKept);
		EXPECT_EQ(theOther.size(), kMade - 2);
	}
	// 600 filters made in the loop and the one replacement: 601 in all, each destroyed once.
	EXPECT_EQ(theGone, static_cast<int>(kMade) + 1);
	EXPECT_EQ(theList.getSelectedBucket(), nullptr);
}

TEST_F(ManagerListTest, GivenTheFilterItHoldsABucketKeepsIt)
{
	xwFolderFilter* const theFilter = new xwFolderFilter(objectType_dnsZone, 70);
	xwManagerBucket theBucket(objectType_dnsZone, 0xFFFFFFFF, objectType_dnsZone, "Web", nullptr, nullptr, true, true,
	                          xwManagerBucket::type_folder, theFilter, false);
	qvAssertionCapture theAssertions;
	// Setting the filter it already holds must not delete it first, or the bucket would keep a
	// dangling pointer. The call asserts and leaves the bucket as it was; a different filter, as
	// below, does replace it.
	theBucket.setFilter(theFilter);
	EXPECT_TRUE(theAssertions.saw("(inFilter != itsFilter) || !inFilter"));
	// The filter is still alive: reading it through the bucket is clean under AddressSanitizer.
	ASSERT_EQ(theBucket.getFilter(), theFilter);
	EXPECT_EQ(theBucket.getFolderID(false), 70u);
	theBucket.setFilter(new xwFolderFilter(objectType_dnsZone, 71));
	EXPECT_EQ(theBucket.getFolderID(false), 71u);
}
