/*
 * Drives the manager window against a filled cache without a server: how configuration changes are
 * held back, merged and applied, how deferred row updates and login settings are handled, how the
 * bucket tree is built and ordered, and where commands go. A change enters through gConfig or
 * updateData(), the window reloads lists and bucket tree, and the skin records each reload and
 * change number for the tests to compare. RecordingList takes the place of a real list where a
 * test needs to see which commands arrive. The window is shared by the tests, so each must leave
 * it on a bucket that still exists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "client/managerwindow/xwManagerFixture.h"
#include "engine/ManagerLists/xwManagerAddressRangeList.h"
#include "engine/ManagerLists/xwManagerBucket.h"
#include "engine/ManagerLists/xwManagerCloudAccountSubscriptionList.h"
#include "engine/ManagerLists/xwManagerCloudList.h"
#include "engine/ManagerLists/xwManagerDNSServerList.h"
#include "engine/ManagerLists/xwManagerDNSViewList.h"
#include "engine/ManagerLists/xwManagerZoneList.h"
#include "engine/xwCloudAccountSubscription.h"
#include "engine/xwCloudService.h"
#include "engine/xwThreadLauncher.h"
#include "support/qvAssertionCapture.h"
#include "support/qvTestPaths.h"
#include "support/qvTestProgressThread.h"
#include "threads/qvStMutex.h"
#include "util/qvMessageReporter.h"
#include "util/qvProperties.h"

using namespace xwtest;

namespace
{

// A list that records the commands it is asked to run and to enable.
class RecordingList : public xwManagerList
{
public:
	// Borrows the columns of the DNS server list, since the tests look at commands only and not at
	// rows. The name goes into the preference key too, which gives each recording list its own.
	explicit RecordingList(xwManagerWindow* inWindow, const char* inName)
	    : xwManagerList(inWindow, inName, objectType_dnsServer, xwManagerDNSServerList::kDefaultCols, "x", "xs",
	                    std::string("ZNRQ:ManagerWindow:") + inName)
	{
	}
	bool doCommand(commandType inCommand, bool inLeft, xwTree::filter* inFilter) override
	{
		// Recorded before the possible throw, as number and side: command 11 run from the
		// right-hand side becomes "11 right".
		itsRun.push_back(std::to_string(inCommand) + (inLeft ? " left" : " right"));
		// An int isn't derived from std::exception, so it reaches the window's handler for
		// exceptions of other kinds.
		if (itsThrowsOther)
			throw 17;
		return true;
	}
	void getEnabledCommands(commandMap& ioMap, bool inLeft, xwTree::filter* inFilter) override
	{
		// Optional, because the base version empties the map and turns copy off without a
		// selection; setCommandEnable() can't turn it on again afterwards. Tests switch this to
		// compare both outcomes.
		if (itsStartsWithBase)
			xwManagerList::getEnabledCommands(ioMap, inLeft, inFilter);
		for (const auto& theEntry : itsEnables)
			setCommandEnable(ioMap, theEntry.first, theEntry.second);
	}
	std::vector<std::string> itsRun;
	// Written into the map in each call. A command missing here stays missing there, which is not
	// the same as being set to false.
	std::map<commandType, bool> itsEnables;
	bool itsStartsWithBase = false;
	bool itsThrowsOther = false;
};

// Adds access to the recording skin and ways to show a bucket owned by a test. The cache contents
// come from ManagerCacheTest.
class ManagerWindowTest : public ManagerCacheTest
{
protected:
	ManagerSkin* skin() const { return dynamic_cast<ManagerSkin*>(itsWindow->getSkin()); }
	void selectAllZones() { itsWindow->switchToBucket(itsWindow->getBaseBucket(objectType_dnsZone)); }
	// A bucket of the test's own, made the current one until the returned guard goes: the window
	// then shows all zones again, so that it never keeps a bucket that has left the stack.
	struct ownBucketGuard
	{
		ManagerWindowTest* itsTest;
		// Runs when the guard leaves its scope. The guard is declared after its bucket and so
		// destroyed before it, which moves the window away while the bucket is still alive.
		~ownBucketGuard() { itsTest->selectAllZones(); }
	};
	// The result must be kept in a variable: a dropped guard would be destroyed at once, and the
	// window would be back on all zones before the test began.
	[[nodiscard]] ownBucketGuard loadOwnBucket(xwManagerBucket& inBucket)
	{
		itsWindow->loadBucket(&inBucket);
		return ownBucketGuard{this};
	}
	void TearDown() override
	{
		// Before the base class tears down, so the window is on a bucket of its own tree while the
		// cache is taken away.
		selectAllZones();
		ManagerCacheTest::TearDown();
	}
};

// The bucket tree's visible nodes, one a line, indented by two blanks a level: the nodes that pass
// the filters below parents that do.
void dumpChildren(xwTree& inTree, xwTree::node* inParent, unsigned inLevel, std::string& ioText)
{
	const unsigned theCount = inTree.countVisibleChildren(inParent);
	// The limit of 1000 keeps a wrong count from producing endless text.
	for (unsigned i = 0; i < theCount && i < 1000; ++i)
	{
		xwTree::node* const theNode = inTree.getNthVisibleChild(inParent, i);
		ioText += std::string(2 * inLevel, ' ') + theNode->getStr() + "\n";
		// Goes down before moving on to the next sibling, so each node's children stand directly
		// below it, two blanks further in.
		dumpChildren(inTree, theNode, inLevel + 1, ioText);
	}
}

std::string dumpBucketTree(xwTree& inTree)
{
	// Visibility is settled by the filters, so they have to run before the children are counted.
	inTree.applyFilters();
	std::string theText;
	dumpChildren(inTree, nullptr, 0, theText);
	return theText;
}

std::string readGolden(const char* inName)
{
	std::ifstream theFile(std::string(QV_TEST_DATA_DIR) + "/managerwindow/" + inName);
	// A file that can't be opened gives an empty text, so the comparison with it fails instead of
	// passing unnoticed.
	std::stringstream theText;
	theText << theFile.rdbuf();
	return theText.str();
}
} // namespace

// ---- configuration changes

TEST_F(ManagerWindowTest, ChangesDuringAThreadApplyOnceWhenItEnds)
{
	struct pendingCase
	{
		std::vector<xwConfiguration::changeType> itsChanges;
		xwConfiguration::changeType itsApplied;
	};
	// Different changes waiting together are merged into change_everything, while the same change
	// twice stays as it is. Zones and then folders therefore give everything; zones and zones give
	// zones.
	const pendingCase kCases[] = {
	    {{xwConfiguration::change_zones, xwConfiguration::change_foldersAndFilters}, xwConfiguration::change_everything},
	    {{xwConfiguration::change_zones, xwConfiguration::change_zones}, xwConfiguration::change_zones},
	    {{xwConfiguration::change_servers}, xwConfiguration::change_servers},
	};
	for (const pendingCase& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsApplied);
		// Holds the window blocked until finish(). It is made anew for each case, so each starts
		// with nothing pending.
		HeldWindowThread theThread(itsWindow);
		skin()->itsChanges.clear();
		for (const xwConfiguration::changeType theChange : theCase.itsChanges)
			gConfig.configurationHasChanged(theChange);
		EXPECT_TRUE(skin()->itsChanges.empty()) << "nothing is applied while the thread runs";
		// The skin has been told nothing yet; the merged change is only remembered by the window.
		EXPECT_EQ(itsWindow->getPendingChange(), theCase.itsApplied);
		ASSERT_TRUE(theThread.finish());
		// Applying the change also resets the pending one, or it would be applied again when the
		// next thread ends.
		EXPECT_EQ(itsWindow->getPendingChange(), xwConfiguration::change_none);
		// A rebuilt bucket tree also tells the skin of change 6; the change itself comes last.
		ASSERT_FALSE(skin()->itsChanges.empty());
		EXPECT_EQ(skin()->itsChanges.back(), unsigned(theCase.itsApplied));
	}
}

TEST_F(ManagerWindowTest, EachChangeReloadsItsListsAndTheTreeAsItSays)
{
	// The trees are recognised by address, so the pointers are taken once and compared with those
	// the skin records.
	xwTree* const theZones = zoneList()->getTree();
	xwTree* const theServers = itsWindow->getDNSServerList()->getTree();
	xwTree* const theBuckets = &itsWindow->getBucketTree();
	struct changeCase
	{
		xwConfiguration::changeType itsChange;
		std::vector<xwTree*> itsReloaded;
		bool itsTree;
	};
	// Zones touch the zone list only, folders and filters only the bucket tree. A server change
	// reloads the zone, server and view lists and the tree; change_none reloads nothing.
	const changeCase kCases[] = {
	    {xwConfiguration::change_zones, {theZones}, false},
	    {xwConfiguration::change_foldersAndFilters, {}, true},
	    {xwConfiguration::change_servers, {theZones, theServers, itsWindow->getDNSViewList()->getTree()}, true},
	    {xwConfiguration::change_none, {}, false},
	};
	for (const changeCase& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsChange);
		skin()->itsReloadedTrees.clear();
		itsWindow->updateData(theCase.itsChange);
		std::vector<xwTree*> theLists;
		bool theTree = false;
		// The bucket tree is kept apart from the lists, so that the lists can be compared in their
		// order of reloading without regard to when the tree was rebuilt.
		for (xwTree* theTreeReloaded : skin()->itsReloadedTrees)
			if (theTreeReloaded == theBuckets)
				theTree = true;
			else
				theLists.push_back(theTreeReloaded);
		EXPECT_EQ(theLists, theCase.itsReloaded);
		EXPECT_EQ(theTree, theCase.itsTree);
	}
}

TEST_F(ManagerWindowTest, AChangeDuringAnUpdateIsAppliedAfterIt)
{
	// The skin, told of change 2, announces a change of the folders while the update still runs.
	bool theAnnounce = true;
	skin()->itsOnUpdate = [&theAnnounce](unsigned inChange) {
		if (inChange == xwConfiguration::change_zones && theAnnounce)
		{
			theAnnounce = false;
			gConfig.configurationHasChanged(xwConfiguration::change_foldersAndFilters);
		}
	};
	skin()->itsChanges.clear();
	skin()->itsReloadedTrees.clear();
	gConfig.configurationHasChanged(xwConfiguration::change_zones);
	// The callback holds a reference to a local variable, so it has to be taken out before the
	// test returns.
	skin()->itsOnUpdate = nullptr;
	ASSERT_FALSE(skin()->itsChanges.empty());
	EXPECT_EQ(skin()->itsChanges.front(), unsigned(xwConfiguration::change_zones));
	// Had the second change been applied inside the first, or been dropped, it would not stand
	// last in the record.
	EXPECT_EQ(skin()->itsChanges.back(), unsigned(xwConfiguration::change_foldersAndFilters))
	    << "the change that came during the update was applied after it";
	EXPECT_NE(std::find(skin()->itsReloadedTrees.begin(), skin()->itsReloadedTrees.end(), &itsWindow->getBucketTree()),
	          skin()->itsReloadedTrees.end());
	EXPECT_EQ(itsWindow->getPendingChange(), xwConfiguration::change_none);
}

// ---- deferred row updates

TEST_F(ManagerWindowTest, DeferredUpdatesWaitForTheThreadsAndKeepTheirOrder)
{
	{
		HeldWindowThread theThread(itsWindow);
		itsWindow->requestDeferredUpdate(qvObjReference(objectType_range, 4));
		// The requests 4, 2 and 4 are kept as they came: range 4 counts twice, which gives the
		// three entries expected below.
		itsWindow->requestDeferredUpdate({qvObjReference(objectType_range, 2), qvObjReference(objectType_range, 4)});
		itsWindow->doIdle();
		EXPECT_EQ(itsWindow->countDeferredUpdates(), 3u) << "untouched while a thread runs";
		ASSERT_TRUE(theThread.finish());
	}
	// With the thread gone, the same idle step that did nothing before now works the requests off.
	itsWindow->doIdle();
	EXPECT_EQ(itsWindow->countDeferredUpdates(), 0u);

	itsWindow->requestDeferredUpdate(qvObjReference(objectType_range, 9));
	itsWindow->requestDeferredUpdate({qvObjReference(objectType_range, 3), qvObjReference(objectType_range, 9)});
	// Taking the IDs keeps order and repeats, so 9 and then {3, 9} come out as 9, 3, 9, and it
	// leaves the list of requests empty.
	EXPECT_EQ(itsWindow->takeDeferredRangeIDs(), (std::vector<un32>{9, 3, 9}));
	EXPECT_EQ(itsWindow->countDeferredUpdates(), 0u);
	qvAssertionCapture theAssertions;
	// Only ranges belong here. An object of another type raises the assertion, but its ID is still
	// handed out and not lost.
	itsWindow->requestDeferredUpdate(qvObjReference(objectType_dnsZone, 1));
	EXPECT_EQ(itsWindow->takeDeferredRangeIDs(), std::vector<un32>{1});
	EXPECT_TRUE(theAssertions.saw("itsDeferredUpdateObjects[i].type == obj_range"));
}

TEST_F(ManagerWindowTest, WorkersAskForUpdatesUnderTheCacheLockWhileTheIdleStepRuns)
{
	// The workers hold the cache's mutex as they ask; the idle step then reads the cache as the
	// range list does. With the window's mutex held across that read the two orders would meet.
	std::atomic<bool> theStop{false};
	std::vector<std::thread> theWorkers;
	for (un32 w = 0; w < 3; ++w)
		theWorkers.emplace_back([&theStop, w, this] {
			for (un32 i = 0; i < 300 && !theStop.load(); ++i)
			{
				// The cache lock is held across the request, so the order here is the cache's
				// mutex first and then whatever the window locks.
				qvStMutex theLock(gConfig.itsMutex);
				itsWindow->requestDeferredUpdate(qvObjReference(objectType_range, w * 1000 + i));
			}
		});
	size_t theTaken = 0;
	for (int i = 0; i < 300; ++i)
	{
		// The IDs are taken before the cache is locked, so this thread doesn't hold both at once
		// on its own account.
		const std::vector<un32> theIDs = itsWindow->takeDeferredRangeIDs();
		{
			qvStMutex theLock(gConfig.itsMutex);
			theTaken += theIDs.size();
		}
		itsWindow->doIdle();
	}
	theStop.store(true);
	for (std::thread& theWorker : theWorkers)
		theWorker.join();
	// Read after the join, when no worker can add another request.
	theTaken += itsWindow->takeDeferredRangeIDs().size();
	// Three workers ask 300 times at most, hence 900. It is only an upper limit: doIdle() also
	// works requests off without counting them here, and the workers may be stopped early.
	EXPECT_LE(theTaken, 900u);
}

// ---- login and cleanup

TEST_F(ManagerWindowTest, LoginReadsTheWorkSetAndThePlace)
{
	struct loginCase
	{
		const char* itsWorkSet;
		std::set<un32> itsBefore;
		std::set<un32> itsAfter;
	};
	// A text with a part that isn't a number is refused as a whole, so "1,x,2" leaves the old {7}.
	// In "1,9,2" the 9 is left out and {1, 2} replaces the old set, and "8" is taken as it stands.
	const loginCase kCases[] = {
	    {"1,x,2", {7}, {7}},
	    {"1,9,2", {7}, {1, 2}},
	    {"8", {}, {8}},
	};
	qvProperties& thePrefs = app()->getPrefs();
	for (const loginCase& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsWorkSet);
		itsWindow->setWorkSet(std::vector<un32>(theCase.itsBefore.begin(), theCase.itsBefore.end()));
		thePrefs.putString("WorkSet", theCase.itsWorkSet);
		// Without a saved position and state, the login has to fall back to the standard layout
		// and state 0, as the recorded events show.
		thePrefs.erase("ManagerWindowPos");
		thePrefs.erase("ManagerWindowState");
		events().clear();
		itsWindow->userHasLoggedIn();
		EXPECT_EQ(itsWindow->getWorkSetIDs(), theCase.itsAfter);
		EXPECT_EQ(countEvents("revertToStandardLayout"), 1u);
		EXPECT_EQ(countEvents("manager state 0"), 1u);
	}
	EXPECT_EQ(itsWindow->getWindowTitle(), "Manager");
	// Window and preferences outlive the test, so the work set is emptied and its entry removed;
	// the indicator goes off with it.
	itsWindow->setWorkSet({});
	EXPECT_FALSE(skin()->itsWorkSetIndicator);
	thePrefs.erase("WorkSet");
}

TEST_F(ManagerWindowTest, CleanupBeforeAnyLoginSavesNothing)
{
	xwManagerWindow* const theFresh = makeWindow<xwManagerWindow>(app());
	qvProperties& thePrefs = app()->getPrefs();
	// The entries are erased first, so finding one afterwards could only mean that doCleanup() had
	// written it.
	thePrefs.erase("ManagerWindowPos");
	thePrefs.erase("WorkSet");
	// This window was never told of a login, so it has no settings worth saving and no connection
	// to end.
	theFresh->doCleanup();
	EXPECT_FALSE(thePrefs.find("ManagerWindowPos"));
	EXPECT_FALSE(thePrefs.find("WorkSet"));
	EXPECT_EQ(theFresh->getDisconnectThread(), nullptr);
	theFresh->attemptClose(false);
	drainMessages();
}

// ---- the bucket tree

TEST_F(ManagerWindowTest, TheBucketTreeInBucketOrder)
{
	{
		// Holds the notices back until the block ends, so that the tree is built once from the
		// complete data and not from each step on the way.
		xwConfiguration::qvStBatchModifyMode theBatch(xwConfiguration::change_everything);
		gConfig.setFolders({xwFolder(70, 0xFFFFFFFF, "Web", objectType_dnsZone),
		                    xwFolder(71, 0xFFFFFFFF, "Beta", objectType_dnsZone),
		                    xwFolder(72, 0xFFFFFFFF, "alpha", objectType_dnsZone),
		                    xwFolder(73, 0xFFFFFFFF, "beta", objectType_dnsZone),
		                    xwFolder(74, 72, "inner", objectType_dnsZone),
		                    xwFolder(75, 0xFFFFFFFF, "servers", objectType_dnsServer)},
		                   {{70, 11}});
		// The three filters cover the cases of a parent: none for the first, the folder "alpha"
		// (72) for the second, and for the third a folder number, 999, that doesn't exist.
		std::vector<vuzFilterInfo> theFilters(3);
		theFilters[0].filterId = 80;
		theFilters[0].filter = xwCustomFilter::asString(objectType_dnsZone, "Signed ones", "signed", 0xFFFFFFFF);
		theFilters[1].filterId = 81;
		theFilters[1].filter = xwCustomFilter::asString(objectType_dnsZone, "In alpha", "a", 72);
		theFilters[2].filterId = 82;
		theFilters[2].filter = xwCustomFilter::asString(objectType_dnsZone, "Orphan", "o", 999);
		gConfig.setCustomFilters(theFilters);
		xwCloudService theSingle;
		theSingle.cloudServiceID = 1;
		theSingle.itsName = "single";
		theSingle.itsCloudTypeName = "Azure";
		theSingle.itsIPAMEnabled = true;
		xwCloudService theMulti;
		theMulti.cloudServiceID = 2;
		theMulti.itsName = "multi";
		theMulti.itsCloudTypeName = "AWS";
		theMulti.itsDNSEnabled = true;
		// One service has a single subscription and the other is tied to a DNS server. They are
		// assigned directly, without a setter, and so are cleared by hand at the end.
		gConfig.itsCloudServices = {theSingle, theMulti};
		xwCloudAccountSubscription theSub1;
		theSub1.itsCloudServiceID = 1;
		theSub1.itsID = 5;
		theSub1.itsName = "sub of single";
		xwCloudAccountSubscription theSub2;
		theSub2.itsCloudServiceID = 2;
		theSub2.itsID = 6;
		theSub2.itsName = "sub of multi";
		theSub2.itsDNSServerID = 2;
		gConfig.itsCloudAccountSubscriptions = {theSub1, theSub2};
	}
	EXPECT_EQ(dumpBucketTree(itsWindow->getBucketTree()), readGolden("buckets.txt"));
	// A service with several subscriptions shows them through the subscription list's filter, and
	// opening the service from the cloud list selects its bucket.
	xwManagerBucket* const theMultiBucket = itsWindow->findBucketByTypeAndName(objectType_cloudService, "multi");
	ASSERT_NE(theMultiBucket, nullptr);
	EXPECT_NE(dynamic_cast<const xwManagerCloudAccountSubscriptionList::filterByCloudServiceID*>(
	              theMultiBucket->getFilter()),
	          nullptr);
	EXPECT_EQ(itsWindow->getCloudList()->getBucketForCloudService(2), theMultiBucket);

	// Type 3 shows the categories of the lists that answer it (zones, DNS servers and views) with all below.
	itsWindow->setBucketfilter(xwManagerWindow::bucketfilter_dns);
	const std::string theDNS = dumpBucketTree(itsWindow->getBucketTree());
	const std::string theAll = readGolden("buckets.txt");
	// Compares everything above the "DNS Servers" line, so the zones category has to look the same
	// with and without the tree filter.
	EXPECT_EQ(theDNS.substr(0, theDNS.find("\nDNS Servers") + 1), theAll.substr(0, theAll.find("\nDNS Servers") + 1));
	EXPECT_NE(theDNS.find("\nDNS Servers\n  a.example.\n"), std::string::npos);
	EXPECT_EQ(theDNS.find("Cloud Services"), std::string::npos);
	EXPECT_EQ(theDNS.find("IP Address Ranges"), std::string::npos);
	// The choice is kept in the preferences as the number in text form.
	EXPECT_EQ(app()->getPrefs().getString("SelectedTreeFilter"), "3");
	itsWindow->setBucketfilter(xwManagerWindow::bucketfilter_none);
	EXPECT_EQ(dumpBucketTree(itsWindow->getBucketTree()), "");
	itsWindow->setBucketfilter(xwManagerWindow::bucketfilter_all);
	gConfig.itsCloudServices.clear();
	gConfig.itsCloudAccountSubscriptions.clear();
}

// List buckets come first, then folders, then filters; within a kind the name decides without
// regard to case, and zones stand before DHCP servers whatever their names. That gives Zones,
// DHCP, alpha, the two betas and filter.
TEST_F(ManagerWindowTest, TheBucketOrderOfEqualAndCaseOnlyNames)
{
	xwManagerWindow::bucketList theList;
	auto make = [](const char* inName, xwManagerBucket::type inType = xwManagerBucket::type_folder,
	               objectType inListType = objectType_dnsZone) {
		return new xwManagerBucket(inListType, 0xFFFFFFFF, inListType, inName, nullptr, nullptr, true, false, inType,
		                           nullptr, false);
	};
	// The list takes ownership of what is added and returns the same pointer, which lets the test
	// tell the two equal folders apart later.
	xwManagerBucket* const theFirstBeta = theList.add(make("Beta"));
	theList.add(make("alpha"));
	xwManagerBucket* const theSecondBeta = theList.add(make("beta"));
	theList.add(make("filter", xwManagerBucket::type_filter));
	theList.add(make("DHCP", xwManagerBucket::type_list, objectType_dhcpServer));
	theList.add(make("Zones", xwManagerBucket::type_list));
	std::vector<std::string> theNames;
	for (const xwManagerBucket* theBucket : theList.getBuckets())
		theNames.push_back(theBucket->getName());
	EXPECT_EQ(theNames, (std::vector<std::string>{"Zones", "DHCP", "alpha", "beta", "Beta", "filter"}));
	EXPECT_EQ(theList.getBuckets()[3], theSecondBeta) << "of two equal buckets the later stands first";
	EXPECT_EQ(theList.getBuckets()[4], theFirstBeta);
	// Neither stands before the other, so the comparison treats them as equal; only the order of
	// insertion separates them.
	EXPECT_FALSE(xwManagerWindow::bucketList::findPos(theFirstBeta, theSecondBeta));
	EXPECT_FALSE(xwManagerWindow::bucketList::findPos(theSecondBeta, theFirstBeta));
}

// The buckets appended and ordered at once stand exactly as when added one by one, also where two
// equal buckets hold buckets of their own (then the order of insertion decides).
TEST_F(ManagerWindowTest, AppendedBucketsStandAsAddedOneByOne)
{
	// Describes a bucket by values instead of pointers, so the same case can be built twice, once
	// for each way of adding.
	struct bucketSpec
	{
		const char* itsName;
		// Has to point backwards, because the parent's address is looked up among the buckets
		// already made.
		int itsParent; // index of an earlier bucket; -1 for none
		xwManagerBucket::type itsType;
		objectType itsListType;
	};
	const xwManagerBucket::type kL = xwManagerBucket::type_list;
	const xwManagerBucket::type kD = xwManagerBucket::type_folder;
	const xwManagerBucket::type kF = xwManagerBucket::type_filter;
	const std::vector<std::vector<bucketSpec>> kCases = {
	    // Categories, objects, nested folders with case-only and equal names, filters last.
	    {{"DNS Zones", -1, kL, objectType_dnsZone},   {"DNS Servers", -1, kL, objectType_dnsServer},
	     {"DHCP", -1, kL, objectType_dhcpServer},      {"b.example.", 1, kL, objectType_dnsZone},
	     {"A.example.", 1, kL, objectType_dnsZone},    {"a.example.", 1, kL, objectType_dnsZone},
	     {"Beta", 0, kD, objectType_dnsZone},          {"alpha", 0, kD, objectType_dnsZone},
	     {"beta", 0, kD, objectType_dnsZone},          {"inner", 7, kD, objectType_dnsZone},
	     {"Inner b", 7, kD, objectType_dnsZone},        {"deep", 9, kD, objectType_dnsZone},
	     {"top folder", -1, kD, objectType_dnsZone},   {"Filter", 0, kF, objectType_dnsZone},
	     {"filter", 0, kF, objectType_dnsZone},        {"in alpha", 7, kF, objectType_dnsZone},
	     {"in inner", 10, kF, objectType_dnsZone},     {"alp", 0, kD, objectType_dnsZone},
	     {"Zones too", -1, kL, objectType_dnsZone},    {"", 0, kD, objectType_dnsZone}},
	    // Two equal folders that hold buckets: the fallback to one by one.
	    {{"DNS Zones", -1, kL, objectType_dnsZone}, {"Same", 0, kD, objectType_dnsZone},
	     {"x", 1, kD, objectType_dnsZone},          {"same", 0, kD, objectType_dnsZone},
	     {"y", 3, kD, objectType_dnsZone},          {"a", 0, kD, objectType_dnsZone},
	     {"w", 1, kF, objectType_dnsZone},          {"SAME", 0, kD, objectType_dnsZone}},
	    // Long names that differ only past their eighth byte: in case, in a letter, as a prefix.
	    {{"DNS Zones", -1, kL, objectType_dnsZone},   {"Folder 12a", 0, kD, objectType_dnsZone},
	     {"folder 12B", 0, kD, objectType_dnsZone},    {"FOLDER 12A", 0, kD, objectType_dnsZone},
	     {"folder 12", 0, kD, objectType_dnsZone},     {"Folder 1", 0, kD, objectType_dnsZone},
	     {"folder 12a-long tail", 0, kD, objectType_dnsZone}, {"Folder", 0, kD, objectType_dnsZone},
	     {"folder 12_", 0, kD, objectType_dnsZone},    {"Folder 12[", 0, kD, objectType_dnsZone}},
	    // A kind without a rank: one by one too.
	    {{"DNS Zones", -1, kL, objectType_dnsZone}, {"odd", -1, kL, objectType_unknown},
	     {"b", 0, kD, objectType_dnsZone}},
	    {}};
	qvAssertionCapture theAssertions;
	for (size_t c = 0; c < kCases.size(); ++c)
	{
		// The first holds the order from adding one by one, the second the order from appending.
		std::vector<size_t> theOrders[2];
		for (int theAppending = 0; theAppending < 2; ++theAppending)
		{
			xwManagerWindow::bucketList theList;
			std::vector<xwManagerBucket*> theMade;
			if (theAppending)
				theList.beginAppending();
			// The new bucket joins theMade in the order of the specifications, so an index there
			// is also the index in the case.
			for (const bucketSpec& theSpec : kCases[c])
				theMade.push_back(theList.add(new xwManagerBucket(
				    theSpec.itsListType, 0xFFFFFFFF, theSpec.itsListType, theSpec.itsName,
				    theSpec.itsParent < 0 ? nullptr : theMade[static_cast<size_t>(theSpec.itsParent)], nullptr, true,
				    false, theSpec.itsType, nullptr, false)));
			if (theAppending)
				theList.endAppending();
			// The two runs have different objects, so each position is turned into the index of
			// its specification before the orders are compared.
			for (const xwManagerBucket* theBucket : theList.getBuckets())
				theOrders[theAppending].push_back(
				    static_cast<size_t>(std::find(theMade.begin(), theMade.end(), theBucket) - theMade.begin()));
			EXPECT_EQ(theOrders[theAppending].size(), kCases[c].size()) << "case " << c;
			// Added after the appending, a bucket takes its place in the order.
			xwManagerBucket* const theLate = theList.add(new xwManagerBucket(
			    objectType_dnsZone, 0xFFFFFFFF, objectType_dnsZone, "aa", nullptr, nullptr, true, false, kD, nullptr,
			    false));
			// Case 1 is left out of this check: it has equal folders with buckets below them,
			// where findPos alone can't describe the order.
			EXPECT_TRUE(std::is_sorted(theList.getBuckets().begin(), theList.getBuckets().end(),
			                           xwManagerWindow::bucketList::findPos) ||
			            c == 1)
			    << "case " << c;
			EXPECT_NE(std::find(theList.getBuckets().begin(), theList.getBuckets().end(), theLate),
			          theList.getBuckets().end());
		}
		EXPECT_EQ(theOrders[1], theOrders[0]) << "case " << c;
	}
}

// A saved filter whose text changes is read again; one whose text is no longer a saved filter is
// left out, and comes back when its text is mended.
TEST_F(ManagerWindowTest, AChangedSavedFilterIsReadAgain)
{
	// Keeps the ID at 80 for each text, so the updates replace the saved filter "Signed ones" and
	// don't add others beside it.
	auto filterInfo = [](const std::string& inText) {
		vuzFilterInfo theInfo;
		theInfo.filterId = 80;
		theInfo.filter = inText;
		return theInfo;
	};
	// The filter comes from the fixture's cache; without it, its absence further down would prove
	// nothing.
	ASSERT_NE(itsWindow->findBucketByTypeAndName(objectType_dnsZone, "Signed ones"), nullptr);
	gConfig.updateCustomFilter(
	    filterInfo(xwCustomFilter::asString(objectType_dnsZone, "Web ones", "m1", 0xFFFFFFFF)));
	// The tree is asked to rebuild explicitly, and the bucket and its filter are then read from
	// the new tree.
	itsWindow->updateBucketTree();
	EXPECT_EQ(itsWindow->findBucketByTypeAndName(objectType_dnsZone, "Signed ones"), nullptr);
	xwManagerBucket* const theBucket = itsWindow->findBucketByTypeAndName(objectType_dnsZone, "Web ones");
	ASSERT_NE(theBucket, nullptr);
	// The cast shows that the text was turned into a saved filter object, whose filter string and
	// ID are those of the new text.
	const xwCustomFilter* const theFilter = dynamic_cast<const xwCustomFilter*>(theBucket->getFilter());
	ASSERT_NE(theFilter, nullptr);
	EXPECT_EQ(theFilter->getFilterStr(), "m1");
	EXPECT_EQ(theFilter->getID(), 80u);

	gConfig.updateCustomFilter(filterInfo("no saved filter"));
	itsWindow->updateBucketTree();
	EXPECT_EQ(itsWindow->findBucketByTypeAndName(objectType_dnsZone, "Web ones"), nullptr);
	// A second rebuild from the same unreadable text has to leave it out again, so the result
	// doesn't depend on the text having just changed.
	itsWindow->updateBucketTree();
	EXPECT_EQ(itsWindow->findBucketByTypeAndName(objectType_dnsZone, "Web ones"), nullptr);

	gConfig.updateCustomFilter(
	    filterInfo(xwCustomFilter::asString(objectType_dnsZone, "Signed ones", "signed", 0xFFFFFFFF)));
	itsWindow->updateBucketTree();
	EXPECT_NE(itsWindow->findBucketByTypeAndName(objectType_dnsZone, "Signed ones"), nullptr);
}

TEST_F(ManagerWindowTest, WithoutNamedViewsOrSuperscopesTheirCategoriesHide)
{
	{
		xwConfiguration::qvStBatchModifyMode theBatch(xwConfiguration::change_everything);
		gConfig.clear();
		xwServer* const theServer = makeManagerServer(1, "a.example.");
		// The view has an empty name, which isn't enough to show the views category; a named one
		// has to exist.
		addTestZone(theServer->getOrCreateView("", 101), "plain.com.", 11);
	}
	const xwManagerBucket* const theViews = itsWindow->getBaseBucket(objectType_dnsView);
	ASSERT_NE(theViews, nullptr);
	EXPECT_FALSE(theViews->isVisible());
	EXPECT_FALSE(itsWindow->getBaseBucket(objectType_superscope)->isVisible());
	// The bucket itself still exists when hidden, but it has no node in the tree.
	EXPECT_EQ(itsWindow->getBucketTree().findByUserData(const_cast<xwManagerBucket*>(theViews)), nullptr);
	// Nor has the zone list a View Name column then.
	EXPECT_EQ(zoneList()->getTree()->getColVisibility(1), xwTree::visibility_unavailable);
	{
		xwConfiguration::qvStBatchModifyMode theBatch(xwConfiguration::change_everything);
		// One named view is enough: the category appears, the unnamed view is listed in it as
		// "<default>", and the zone list gets its second column back.
		gConfig.findServerByID(1)->getOrCreateView("inside", 102);
	}
	itsWindow->updateData(xwConfiguration::change_servers);
	EXPECT_TRUE(itsWindow->getBaseBucket(objectType_dnsView)->isVisible());
	EXPECT_NE(itsWindow->findBucketByTypeAndName(objectType_dnsView, "<default>"), nullptr);
	EXPECT_NE(itsWindow->findBucketByTypeAndName(objectType_dnsView, "inside"), nullptr);
	EXPECT_EQ(zoneList()->getTree()->getColVisibility(1), xwTree::visibility_visible);
}

// A rebuild that meets a folder without a matching list is given up as a whole. The old buckets
// stay in place, so the selected bucket and the nodes' pointers remain valid.
TEST_F(ManagerWindowTest, AFolderOfAKindWithoutAListKeepsTheOldBuckets)
{
	selectAllZones();
	xwManagerBucket* const theSelected = itsWindow->getSelectedBucket();
	const std::string theBefore = dumpBucketTree(itsWindow->getBucketTree());
	gConfig.setFolders({xwFolder(90, 0xFFFFFFFF, "odd", objectType_user)}, {});
	EXPECT_EQ(dumpBucketTree(itsWindow->getBucketTree()), theBefore);
	EXPECT_EQ(itsWindow->getSelectedBucket(), theSelected);
	// The old buckets and their nodes are still whole: a selection and a command use them.
	xwTree::node* const theNode = itsWindow->getBucketTree().getRootNodes().front();
	// Goes through the user data of the old node, which would point to a deleted bucket if the
	// rebuild had thrown the old ones away.
	itsWindow->getBucketTree().selectNode(theNode, true, true, true);
	EXPECT_EQ(itsWindow->switchLists(), zoneList());
	events().clear();
	itsWindow->doCommandLeftHand(xwManagerWindow::cmd_copy);
	EXPECT_EQ(app()->getClipboard(), "DNS Zones");
	EXPECT_FALSE(itsWindow->doCommand(xwManagerWindow::cmd_saveFilter));
	drainMessages();
	// Removes the odd folder again, so that the following rebuilds can go through.
	gConfig.setFolders({}, {});
}

// ---- commands

TEST_F(ManagerWindowTest, RegisteredCommandsGoToTheirListWhateverIsShown)
{
	// Zones are shown, so a command that reaches theServers can only have got there through its
	// registration.
	selectAllZones();
	RecordingList theServers(itsWindow, "Servers");
	qvAssertionCapture theAssertions;
	itsWindow->addHandledCommand(xwManagerWindow::cmd_log, &theServers);
	RecordingList theSecond(itsWindow, "Second");
	// The first registration wins: the second asserts and changes nothing, as the empty record of
	// theSecond shows.
	itsWindow->addHandledCommand(xwManagerWindow::cmd_log, &theSecond);
	EXPECT_EQ(theAssertions.count(), 1u);
	EXPECT_TRUE(itsWindow->doCommand(xwManagerWindow::cmd_log));
	EXPECT_EQ(theServers.itsRun, std::vector<std::string>{"11 right"});
	EXPECT_TRUE(theSecond.itsRun.empty());
	EXPECT_TRUE(itsWindow->doCommand(xwManagerWindow::cmd_newZone)) << "the zone list's own registration";
	// Registering null takes the handler out. It has to happen before theServers is destroyed, or
	// the window would keep a pointer to it.
	itsWindow->addHandledCommand(xwManagerWindow::cmd_log, nullptr);

	// 88 belongs to the DNS server list from the start: with zones shown it goes there, and a
	// second registration is refused with one assertion line.
	theAssertions.reset();
	itsWindow->addHandledCommand(xwManagerWindow::cmd_newDNSServer, &theServers);
	EXPECT_EQ(theAssertions.count(), 1u);
	EXPECT_TRUE(theAssertions.saw("itsCommandHandlers.find(inCommand) == itsCommandHandlers.end()"));
	theServers.itsRun.clear();
	EXPECT_TRUE(itsWindow->doCommand(xwManagerWindow::cmd_newDNSServer));
	// The command stayed with the DNS server list, and running it there didn't switch the window
	// away from the zones.
	EXPECT_TRUE(theServers.itsRun.empty());
	EXPECT_EQ(itsWindow->getSelectedList(), zoneList());
}

TEST_F(ManagerWindowTest, EnabledCommandsOfTheRightHandList)
{
	RecordingList theList(itsWindow, "Enabling");
	xwManagerBucket theBucket(objectType_dnsServer, 0xFFFFFFFF, objectType_dnsServer, "x", nullptr, &theList, true,
	                          false, xwManagerBucket::type_list, nullptr, false);
	// Makes the recording list the right-hand one, whose map the window then completes with
	// commands of its own.
	const ownBucketGuard theOwnBucket1 = loadOwnBucket(theBucket);
	typedef xwManagerWindow w;
	struct enableCase
	{
		const char* itsWhat;
		std::map<w::commandType, bool> itsListEnables;
		const char* itsQuickFilter;
		bool itsDrillDown;
		bool itsSaveFilter;
	};
	// Drill-down copies the state of open unless the list has set it itself, so open on and
	// drill-down off stays off. Saving a filter needs a text in the quick filter, and "web" turns
	// it on.
	const enableCase kCases[] = {
	    {"5 follows 1", {{w::cmd_open, true}}, "", true, false},
	    {"5 follows an absent 1", {}, "", false, false},
	    {"5 set by the list", {{w::cmd_open, true}, {w::cmd_drillDown, false}}, "", false, false},
	    {"97 with a filter text", {}, "web", false, true},
	};
	for (const enableCase& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsWhat);
		theList.itsEnables = theCase.itsListEnables;
		itsWindow->getQuickFilter().setFilterStr(theCase.itsQuickFilter);
		// A new map for each case, so no entry of the previous one can be taken for the list's
		// own.
		w::commandMap theMap;
		itsWindow->getEnabledCommands(theMap);
		EXPECT_EQ(theMap[w::cmd_drillDown], theCase.itsDrillDown);
		EXPECT_EQ(theMap[w::cmd_saveFilter], theCase.itsSaveFilter);
		EXPECT_FALSE(theMap[w::cmd_editFilter]);
		EXPECT_TRUE(theMap[w::cmd_windowCommand100]);
		EXPECT_TRUE(theMap[w::cmd_windowCommand101]);
	}
	// 97 is off on a saved-filter bucket whatever the filter text.
	xwManagerBucket theFilter(objectType_dnsServer, 0xFFFFFFFF, objectType_dnsServer, "f", nullptr, &theList, true,
	                          true, xwManagerBucket::type_filter,
	                          new xwCustomFilter("f", "x", objectType_dnsServer, 0xFFFFFFFF), false);
	// The later guard is destroyed first, and both lead back to all zones, so neither bucket is
	// still shown when it goes.
	const ownBucketGuard theOwnBucket2 = loadOwnBucket(theFilter);
	w::commandMap theMap;
	itsWindow->getEnabledCommands(theMap);
	EXPECT_FALSE(theMap[w::cmd_saveFilter]);
	EXPECT_TRUE(theMap[w::cmd_editFilter]);
	// The quick filter belongs to the shared window, and its text would otherwise go on hiding
	// rows in later tests.
	itsWindow->getQuickFilter().setFilterStr("");
	selectAllZones();
}

TEST_F(ManagerWindowTest, LeftHandCopyAndCommands)
{
	RecordingList theList(itsWindow, "Left");
	xwManagerBucket theBucket(objectType_dnsServer, 0xFFFFFFFF, objectType_dnsServer, "x", nullptr, &theList, true,
	                          false, xwManagerBucket::type_list, nullptr, false);
	typedef xwManagerWindow w;
	// With the base rules first, copy follows the list's selected rows; without them it stays on.
	for (const bool theBase : {false, true})
	{
		SCOPED_TRACE(theBase);
		theList.itsStartsWithBase = theBase;
		// Loaded again in each round, and left behind by selectAllZones() further down, well
		// before the bucket goes out of scope.
		itsWindow->loadBucket(&theBucket);
		w::commandMap theMap;
		itsWindow->getEnabledCommandsLeftHand(theMap);
		// The recording list has no selected rows. The base rules therefore turn copy off, while
		// without them the window leaves it on.
		EXPECT_EQ(theMap[w::cmd_copy], !theBase);
	}
	itsWindow->doCommandLeftHand(w::cmd_reload);
	EXPECT_EQ(theList.itsRun, std::vector<std::string>{"15 left"});

	// Copy hands the selected bucket node's text to the clipboard; without one nothing changes.
	app()->setClipboard("before");
	// Without a selected node there is no text to copy, so the clipboard must keep "before" and
	// not be emptied.
	itsWindow->getBucketTree().deselectAll();
	itsWindow->doCommandLeftHand(w::cmd_copy);
	EXPECT_EQ(app()->getClipboard(), "before");
	selectAllZones();
	itsWindow->doCommandLeftHand(w::cmd_copy);
	EXPECT_EQ(app()->getClipboard(), "DNS Zones");

	// A folder bucket keeps copy on.
	xwManagerBucket* const theFolder = itsWindow->findBucketByTypeAndName(objectType_dnsZone, "Web");
	ASSERT_NE(theFolder, nullptr);
	itsWindow->switchToBucket(theFolder);
	w::commandMap theMap;
	itsWindow->getEnabledCommandsLeftHand(theMap);
	EXPECT_TRUE(theMap[w::cmd_copy]);
}

TEST_F(ManagerWindowTest, ABlockedWindowRunsNoCommand)
{
	RecordingList theList(itsWindow, "Blocked");
	xwManagerBucket theBucket(objectType_dnsServer, 0xFFFFFFFF, objectType_dnsServer, "x", nullptr, &theList, true,
	                          false, xwManagerBucket::type_list, nullptr, false);
	const ownBucketGuard theOwnBucket4 = loadOwnBucket(theBucket);
	theList.itsEnables = {{xwManagerWindow::cmd_open, true}};
	HeldWindowThread theThread(itsWindow);
	// The held thread blocks the window. If it didn't, the refusals below would have some other
	// cause.
	ASSERT_EQ(itsWindow->getState(), qvController::state_blocked);
	EXPECT_FALSE(itsWindow->doCommand(xwManagerWindow::cmd_open));
	EXPECT_TRUE(theList.itsRun.empty());
	// Filled beforehand to show that a blocked window leaves the map exactly as it was, neither
	// emptied nor added to.
	xwManagerWindow::commandMap theMap{{xwManagerWindow::cmd_reload, true}};
	itsWindow->getEnabledCommands(theMap);
	EXPECT_EQ(theMap, (xwManagerWindow::commandMap{{xwManagerWindow::cmd_reload, true}}));
	// Once the thread has ended the same command runs, so it was put off by the block and not by
	// the list.
	ASSERT_TRUE(theThread.finish());
	EXPECT_TRUE(itsWindow->doCommand(xwManagerWindow::cmd_open));
	EXPECT_EQ(theList.itsRun, std::vector<std::string>{"1 right"});
}

TEST_F(ManagerWindowTest, ExceptionsOfOtherKindsCarryThePlaceNumber)
{
	RecordingList theList(itsWindow, "Throwing");
	theList.itsThrowsOther = true;
	xwManagerBucket theBucket(objectType_dnsServer, 0xFFFFFFFF, objectType_dnsServer, "x", nullptr, &theList, true,
	                          false, xwManagerBucket::type_list, nullptr, false);
	const ownBucketGuard theOwnBucket5 = loadOwnBucket(theBucket);
	// Only the first message is read below, so older ones have to be out of the way.
	drainMessages();
	struct placeCase
	{
		bool itsLeft;
		const char* itsNumber;
	};
	// The two ways of running a command have their own handlers: the right-hand one reports place
	// 9, the left-hand one place 10.
	for (const placeCase& theCase : {placeCase{false, "unknown:9"}, placeCase{true, "unknown:10"}})
	{
		SCOPED_TRACE(theCase.itsNumber);
		if (theCase.itsLeft)
			itsWindow->doCommandLeftHand(xwManagerWindow::cmd_reload);
		else
			EXPECT_FALSE(itsWindow->doCommand(xwManagerWindow::cmd_reload));
		qvMessageReporter::messageLevel theLevel;
		qvMessage theMessage;
		ASSERT_TRUE(qvMessageReporter::getFirstMessage(theLevel, theMessage));
		EXPECT_NE(theMessage.buildMessage().find(theCase.itsNumber), std::string::npos) << theMessage.buildMessage();
		drainMessages();
	}
}

TEST_F(ManagerWindowTest, AnUpdateThatThrowsAnotherKindShowsPlaceEightAndEnds)
{
	drainMessages();
	int theThrows = 0;
	// Throws after the update has begun. The counter shows that the window tells the skin once and
	// doesn't try again after the failure.
	skin()->itsOnUpdate = [&theThrows](unsigned) {
		++theThrows;
		throw 17;
	};
	itsWindow->updateData(xwConfiguration::change_zones);
	// Taken out before the next change, which has to get through without an exception.
	skin()->itsOnUpdate = nullptr;
	EXPECT_EQ(theThrows, 1);
	const std::vector<std::string> theMessages = takeMessages();
	ASSERT_EQ(theMessages.size(), 1u) << ::testing::PrintToString(theMessages);
	EXPECT_NE(theMessages.front().find("unknown:8"), std::string::npos) << theMessages.front();
	// The update has ended: the next change is applied at once, not kept pending.
	skin()->itsChanges.clear();
	// If the failed update had left the window marked as busy, this change would only be stored as
	// pending and the skin would hear nothing.
	gConfig.configurationHasChanged(xwConfiguration::change_zones);
	EXPECT_EQ(skin()->itsChanges, std::vector<unsigned>{unsigned(xwConfiguration::change_zones)});
	EXPECT_EQ(itsWindow->getPendingChange(), xwConfiguration::change_none);
}

TEST_F(ManagerWindowTest, ACategoryChangeReachesTheWindowsAndIsNotPassedOn)
{
	// A window that throws something of another kind when told: the notification walk shows it once,
	// the other receivers still get the notification, and nothing comes back to the caller (the
	// walk guards each receiver, so place 11 sees nothing of it).
	Receiver* const theThrowing = makeWindow<Receiver>(itsWindow);
	// Throws for this one notification only, so that other notices, such as those sent while
	// closing, pass normally.
	theThrowing->itsOnReceive = [](unsigned inID, void*) {
		if (inID == xwManagerWindow::kZoneCategoryNotification)
			throw 17;
	};
	// The second receiver shows that the walk goes on past one that throws.
	Receiver* const theOther = makeWindow<Receiver>(itsWindow);
	drainMessages();
	skin()->itsReloadedTrees.clear();
	EXPECT_NO_THROW(itsWindow->zoneCategoryHasChanged(itsM1));
	EXPECT_EQ(theOther->itsReceived.size(), 1u);
	ASSERT_EQ(theThrowing->itsReceived.size(), 1u);
	// The notification carries the zone itself, so receivers can tell which one has changed.
	EXPECT_EQ(theThrowing->itsReceived.front().itsData, itsM1);
	const std::vector<std::string> theMessages = takeMessages();
	EXPECT_EQ(theMessages.size(), 1u) << ::testing::PrintToString(theMessages);
	// The window itself takes it as change 2: the zone list alone is reloaded.
	EXPECT_EQ(skin()->itsReloadedTrees, std::vector<xwTree*>{zoneList()->getTree()});

	// Nobody logged on: the assertion line, and the notification still goes out.
	logOffWithoutConnection();
	qvAssertionCapture theAssertions;
	// Emptied so that the count of one below belongs to the call made while logged off.
	theOther->itsReceived.clear();
	itsWindow->zoneCategoryHasChanged(itsM1);
	EXPECT_TRUE(theAssertions.saw("gUser.isLoggedIn()"));
	EXPECT_EQ(theOther->itsReceived.size(), 1u);
	// Logs on again before the windows close, so that the rest of the test and the teardown find
	// the state the test began with.
	logOnWithoutConnection();
	theThrowing->attemptClose(true);
	theOther->attemptClose(true);
	drainMessages();
}

TEST_F(ManagerWindowTest, ALogOffEmptiesTheListsAndTheBuckets)
{
	selectAllZones();
	// Makes sure that there is something to empty; with bare trees the checks below would pass
	// without a log-off.
	ASSERT_FALSE(zoneList()->getTree()->getRootNodes().empty());
	ASSERT_FALSE(itsWindow->getBucketTree().getRootNodes().empty());
	logOffWithoutConnection();
	// The trees empty through the change notice of clear(), with no call to the window itself.
	gConfig.clear();
	EXPECT_TRUE(zoneList()->getTree()->getRootNodes().empty());
	EXPECT_TRUE(itsWindow->getBucketTree().getRootNodes().empty());
	// The selected bucket was deleted with the others, so window and list pointers must be null
	// and not point to what is gone.
	EXPECT_EQ(itsWindow->getSelectedBucket(), nullptr);
	EXPECT_EQ(itsWindow->getSelectedList(), nullptr);
	// The fixture's teardown selects the zones bucket and expects a logged-on user as before.
	logOnWithoutConnection();
}
