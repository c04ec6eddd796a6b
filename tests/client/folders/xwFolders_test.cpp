/*
 * Checks the folder, membership and saved-filter collections of the shared gConfig: how a folder
 * list is ordered and pruned, what lookups return, how edits reshape the tree and when a change is
 * announced. ObjectCacheTest supplies a cleared cache and a recording receiver; FolderTreeTest
 * loads a fixed tree on top of it. Since takeChanges also empties the record, a check covers just
 * what arrived since the previous call, so the order of these calls matters.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "client/folders/xwFolderCacheFixture.h"
#include "engine/xwConfiguration.h"
#include "support/qvAssertionCapture.h"
#include "support/qvTestThread.h"

using namespace xwtest;

namespace
{
constexpr un32 kRoot = kNoObjectID;

std::vector<un32> folderIDs()
{
	std::vector<xwFolder> theFolders;
	gConfig.getFolders(theFolders);
	std::vector<un32> theIDs;
	for (const xwFolder& theFolder : theFolders)
		theIDs.push_back(theFolder.itsID);
	return theIDs;
}

// Z (9, ranges) listed first, then the chain A (1) -> B (2) -> C (3) of ranges and D (4) of scopes.
// Object 10 is in Z, B and D; object 11 in A.
class FolderTreeTest : public ObjectCacheTest
{
protected:
	void SetUp() override
	{
		ObjectCacheTest::SetUp();
		gConfig.setFolders({{9, kRoot, "Z", 6}, {3, 2, "C", 6}, {1, kRoot, "A", 6}, {2, 1, "B", 6}, {4, kRoot, "D", 7}},
		                   {{2, 10}, {1, 11}, {9, 10}, {4, 10}});
		// Drops the notification of the setFolders call above, so a test counts just its own
		// changes.
		takeChanges();
	}
};
}

TEST_F(ObjectCacheTest, SetFoldersPutsParentsFirstAndDropsOrphansAndCycles)
{
	struct sortCase
	{
		const char* itsName;
		std::vector<xwFolder> itsFolders;
		std::vector<un32> itsExpected;
	};
	// A folder stays only if its parents lead up to the root: Y (6) names X (5), and X names 99,
	// which is not listed, so both go while A stays.
	const std::vector<sortCase> theCases = {
	    {"child before its parent", {{2, 1, "B", 6}, {1, kRoot, "A", 6}}, {1, 2}},
	    {"a chain listed backwards", {{4, 3, "D", 6}, {3, 2, "C", 6}, {2, 1, "B", 6}, {1, kRoot, "A", 6}}, {1, 2, 3, 4}},
	    {"an orphan with its descendants", {{1, kRoot, "A", 6}, {5, 99, "X", 6}, {6, 5, "Y", 6}}, {1}},
	    {"two folders naming each other", {{7, 8, "P", 6}, {8, 7, "Q", 6}, {1, kRoot, "A", 6}}, {1}},
	    {"a folder that is its own parent", {{5, 5, "S", 6}}, {}},
	    {"siblings keep their order", {{3, kRoot, "C", 6}, {1, kRoot, "A", 6}, {2, kRoot, "B", 6}}, {3, 1, 2}},
	    {"none", {}, {}},
	};
	for (const sortCase& theCase : theCases)
	{
		SCOPED_TRACE(theCase.itsName);
		gConfig.setFolders(theCase.itsFolders, {{1, 100}});
		EXPECT_EQ(folderIDs(), theCase.itsExpected);
		EXPECT_EQ(takeChanges(), (std::vector<un32>{xwConfiguration::change_foldersAndFilters}));
	}
}

TEST_F(FolderTreeTest, LookupsOnTheTree)
{
	// The order fits repeated passes that take each folder whose parent is already placed: 9, not
	// yet 3 as 2 is still missing, then 1, 2 and 4, and 3 on the second pass.
	EXPECT_EQ(folderIDs(), (std::vector<un32>{9, 1, 2, 4, 3}));
	struct parentCase
	{
		un32 itsAncestor;
		un32 itsFolder;
		bool itsExpected;
	};
	// A folder counts as its own parent, even the unknown 77, and the root is above folder 3.
	// Otherwise the chain of parents decides: 3 leads to 2 and then 1, but 1 does not lead to 3.
	for (const parentCase& theCase : std::vector<parentCase>{{1, 1, true},
	                                                         {1, 3, true},
	                                                         {2, 3, true},
	                                                         {3, 1, false},
	                                                         {9, 3, false},
	                                                         {kRoot, 3, true},
	                                                         {1, 77, false},
	                                                         {77, 77, true}})
		EXPECT_EQ(gConfig.isParentFolder(theCase.itsAncestor, theCase.itsFolder), theCase.itsExpected)
		    << theCase.itsAncestor << " over " << theCase.itsFolder;

	struct contentCase
	{
		un32 itsFolder;
		std::set<un32> itsObjects;
		std::set<un32> itsSubfolders;
	};
	for (const contentCase& theCase : std::vector<contentCase>{
	         {kRoot, {}, {9, 1, 4}}, {1, {11}, {2}}, {2, {10}, {3}}, {3, {}, {}}, {55, {}, {}}})
	{
		// The stray 999 shows that the call replaces the sets' old content, also for the unknown
		// folder 55.
		std::set<un32> theObjects = {999};
		std::set<un32> theSubfolders = {999};
		gConfig.getObjectsInFolder(theCase.itsFolder, theObjects, theSubfolders);
		EXPECT_EQ(theObjects, theCase.itsObjects) << theCase.itsFolder;
		EXPECT_EQ(theSubfolders, theCase.itsSubfolders) << theCase.itsFolder;
	}

	// The folder must be of the asked type: object 10 gives Z (9) for type 6 but D (4) for type 7,
	// and the root for type 8, which no folder here has.
	struct containingCase
	{
		un32 itsType;
		un32 itsObject;
		un32 itsExpected;
	};
	// Object 10 is listed in B first, but Z comes first among the folders.
	for (const containingCase& theCase : std::vector<containingCase>{
	         {6, 10, 9}, {7, 10, 4}, {6, 11, 1}, {6, 12, kRoot}, {0, 10, kRoot}, {6, kNoObjectID, kRoot}, {8, 10, kRoot}})
		EXPECT_EQ(gConfig.getContainingFolder(theCase.itsType, theCase.itsObject), theCase.itsExpected)
		    << theCase.itsType << "/" << theCase.itsObject;

	xwFolder theFolder;
	// The name matches without regard to case, but type and parent must match too: B is of type 6
	// and lies directly under A (1).
	EXPECT_TRUE(gConfig.getFolderByName(6, "b", 1, theFolder));
	EXPECT_EQ(theFolder.itsID, 2u);
	EXPECT_FALSE(gConfig.getFolderByName(7, "b", 1, theFolder));
	EXPECT_FALSE(gConfig.getFolderByName(6, "b", kRoot, theFolder));
	EXPECT_FALSE(gConfig.getFolderByID(77, theFolder));
}

TEST_F(FolderTreeTest, ChangesToTheTree)
{
	// The same object twice, and again: three entries after the folder's own.
	gConfig.addToFolder(3, {20, 20});
	gConfig.addToFolder(3, {20});
	gConfig.addToFolder(1, {21});
	// Memberships are not deduplicated, neither within one call nor across calls: two entries come
	// from {20, 20} and one from {20}.
	EXPECT_EQ(gConfig.itsFolderMembers.count(3), 3u);
	const auto theRange = gConfig.itsFolderMembers.equal_range(1);
	std::vector<un32> theMembersOfA;
	for (auto iter = theRange.first; iter != theRange.second; ++iter)
		theMembersOfA.push_back(iter->second);
	EXPECT_EQ(theMembersOfA, (std::vector<un32>{11, 21}));
	EXPECT_EQ(takeChanges(), (std::vector<un32>(3, xwConfiguration::change_foldersAndFilters)));

	// C moved to the root, then B under C: the order follows the new parents.
	gConfig.updateFolder({3, kRoot, "C2", 6});
	EXPECT_FALSE(gConfig.isParentFolder(1, 3));
	gConfig.updateFolder({2, 3, "B", 6});
	EXPECT_EQ(folderIDs(), (std::vector<un32>{9, 1, 4, 3, 2}));
	EXPECT_TRUE(gConfig.isParentFolder(3, 2));
	EXPECT_EQ(takeChanges(), (std::vector<un32>(2, xwConfiguration::change_foldersAndFilters)));

	// An unknown folder changes nothing and announces nothing.
	qvAssertionCapture theAssertions;
	gConfig.updateFolder({77, kRoot, "new", 6});
	EXPECT_TRUE(theAssertions.saw("false"));
	EXPECT_EQ(folderIDs(), (std::vector<un32>{9, 1, 4, 3, 2}));
	EXPECT_TRUE(takeChanges().empty());

	// A folder moved under its own child makes a cycle, which leaves the cache.
	gConfig.updateFolder({3, 2, "C", 6});
	// B already names C as its parent, so the two now name each other and neither reaches the
	// root; both go, not just the folder that was updated.
	EXPECT_EQ(folderIDs(), (std::vector<un32>{9, 1, 4}));
}

TEST_F(ObjectCacheTest, SavedFilters)
{
	gConfig.setCustomFilters({{4, false, "name:a*"}, {7, true, "type:master"}});
	EXPECT_EQ(takeChanges(), (std::vector<un32>{xwConfiguration::change_foldersAndFilters}));

	qvAssertionCapture theAssertions;
	vuzFilterInfo theFilter{12, true, "old"};
	gConfig.getCustomFilter(99, theFilter);
	// A failed lookup overwrites the caller's ID 12, so a stale filter can't pass for a found one.
	EXPECT_EQ(theFilter.filterId, kNoObjectID);
	EXPECT_TRUE(theAssertions.saw("false"));
	gConfig.getCustomFilter(7, theFilter);
	EXPECT_EQ(theFilter.filter, "type:master");

	// Forgets the assertion from the failed lookup; otherwise the check below would pass even if
	// updating the unknown filter 99 raised none.
	theAssertions.reset();
	gConfig.updateCustomFilter({7, false, "type:slave"});
	gConfig.updateCustomFilter({99, false, "lost"});
	EXPECT_TRUE(theAssertions.saw("false"));
	std::vector<vuzFilterInfo> theFilters;
	gConfig.getCustomFilters(theFilters);
	ASSERT_EQ(theFilters.size(), 2u);
	EXPECT_EQ(theFilters[1].filter, "type:slave");
	EXPECT_FALSE(theFilters[1].flag1);
	// Unlike setCustomFilters, updateCustomFilter sends no notification, whether or not the ID is
	// known.
	EXPECT_TRUE(takeChanges().empty());
}

TEST_F(ObjectCacheTest, SettersAnnounceAfterReleasingTheMutex)
{
	// Each receiver waits for another thread that reads the folders: a setter that still held the
	// cache's mutex would keep that thread waiting until the bounded wait ends.
	struct setterCase
	{
		const char* itsName;
		std::function<void()> itsRun;
	};
	gConfig.setFolders({{1, kRoot, "A", 6}}, {});
	// The cases build on each other: the first adds folder 2, which the next two need, and none
	// removes a folder, so each reader sees two.
	const std::vector<setterCase> theCases = {
	    {"setFolders", [] { gConfig.setFolders({{1, kRoot, "A", 6}, {2, 1, "B", 6}}, {{1, 5}}); }},
	    {"updateFolder", [] { gConfig.updateFolder({2, kRoot, "B", 6}); }},
	    {"addToFolder", [] { gConfig.addToFolder(2, {6}); }},
	    {"setCustomFilters", [] { gConfig.setCustomFilters({{1, false, "x"}}); }},
	};
	for (const setterCase& theCase : theCases)
	{
		SCOPED_TRACE(theCase.itsName);
		takeChanges();
		size_t theFoldersSeen = 0;
		bool theReaderDone = false;
		// Runs inside the setter's call, which is why the handler can be removed right after
		// itsRun; it refers to locals of this loop pass, so it must not outlive them.
		itsReceiver->itsOnReceive = [&](unsigned inID, void*) {
			if (inID != xwConfiguration::kChangeNotification)
				return;
			qvFunctionThread theReader([&theFoldersSeen](qvFunctionThread&) {
				std::vector<xwFolder> theFolders;
				gConfig.getFolders(theFolders);
				std::vector<vuzFilterInfo> theFilters;
				gConfig.getCustomFilters(theFilters);
				theFoldersSeen = theFolders.size();
			});
			theReader.start();
			qvThread::sleep(5000, theReader.getDoneEvent());
			// Read before join, since after join the reader has finished in any case and the flag
			// would tell nothing.
			theReaderDone = theReader.getDoneEvent()->isRaised();
			theReader.join();
		};
		theCase.itsRun();
		itsReceiver->itsOnReceive = nullptr;
		EXPECT_TRUE(theReaderDone);
		EXPECT_EQ(theFoldersSeen, 2u);
		EXPECT_EQ(takeChanges(), (std::vector<un32>{xwConfiguration::change_foldersAndFilters}));
	}
	// Inside a batch the announcement waits for the batch's end.
	{
		// The inner braces matter: the batch ends with its scope, and the one notification then
		// carries the batch's change_everything, not change_foldersAndFilters.
		xwConfiguration::qvStBatchModifyMode theBatch(xwConfiguration::change_everything);
		gConfig.addToFolder(1, {7});
		EXPECT_TRUE(takeChanges().empty());
	}
	EXPECT_EQ(takeChanges(), (std::vector<un32>{xwConfiguration::change_everything}));
}
