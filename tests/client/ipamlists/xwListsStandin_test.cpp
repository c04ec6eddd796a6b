// The lists against the real stand-in: rows of the fixture's ranges, scopes and servers, and the
// commands that talk to the central server.
#include "xwIPAMListsTest.h"

#include <fstream>

#include <json/json.h>

#include "controllers/xwApplication.h"
#include "controllers/xwSaveCommentDialog.h"
#include "engine/ManagerLists/xwManagerADForestList.h"
#include "engine/ManagerLists/xwManagerAddressRangeList.h"
#include "engine/ManagerLists/xwManagerDHCPServerList.h"
#include "engine/ManagerLists/xwManagerScopeList.h"
#include "engine/ManagerLists/xwManagerSuperscopeList.h"
#include "messages/qvException.h"
#include "threads/xwCommandThread.h"
#include "support/qvTempDirectory.h"
#include "xwListWindow.h"

using namespace ipamliststest;

namespace
{
// Runs the manager lists against a server process and checks the result in three places: the text
// of rows and status lines, the requests in the server's journal, and the cache behind gConfig.
// Most tests begin with open(), which starts the server, logs on and then builds the window that
// holds the lists. Commands work through threads whose titles the window records, and a test waits
// with threadsEnd() where it needs them finished. Rows exist only after doUpdate() has built them
// from the cache.
typedef xwManagerWindow w;

// A manager window that records the titles of the threads it starts.
class TitleRecordingWindow : public xwManagerWindow
{
public:
	using xwManagerWindow::xwManagerWindow;
	// The title is noted first, then the base class does its own work with the thread; without
	// that call the window would miss the thread.
	void threadWasAdded(qvProgressThread* inThread) override
	{
		itsTitles.push_back(inThread->getTitle());
		xwManagerWindow::threadWasAdded(inThread);
	}
	std::vector<std::string> itsTitles;
};

// Keeps a second pointer to the window given to setGuts, with its real type, so that tests reach
// itsTitles without a cast.
class RecordingSkin : public xwManagerWindowSkinBase
{
public:
	RecordingSkin()
	{
		itsWindow = new TitleRecordingWindow(this);
		setGuts(itsWindow);
		itsWindow->setOwner(xwtest::app());
	}
	TitleRecordingWindow* itsWindow;
};

class ListsStandinTest : public ListsStandin
{
protected:
	// A test that stopped before it had a skin skips the wait. The result of the wait is ignored,
	// so teardown goes on even when the limit is reached. The skin goes before the base class
	// tears down the session.
	void TearDown() override
	{
		// The window's threads end before it goes.
		if (itsSkin)
			xwtest::idleUntil([this] { return itsSkin->itsWindow->countThreads() == 0; }, 20000);
		itsSkin.reset();
		ListsStandin::TearDown();
	}
	void open(const std::string& inUser = "ina", const std::string& inPassword = "ina-secret-4")
	{
		start(inUser, inPassword);
		itsSkin = std::make_unique<RecordingSkin>();
	}
	TitleRecordingWindow& window() { return *itsSkin->itsWindow; }
	// False means that threads were still running at the limit, so callers assert the result
	// before they look at what the threads did.
	bool threadsEnd() { return xwtest::idleUntil([this] { return window().countThreads() == 0; }, 20000); }
	// Every message the reporter holds, emptied.
	std::vector<std::string> messages()
	{
		std::vector<std::string> theTexts;
		qvMessageReporter::messageLevel theLevel;
		qvMessage theMessage;
		// The bound keeps the loop from running forever should new messages keep arriving while it
		// empties the queue.
		for (int i = 0; i < 1000 && qvMessageReporter::getFirstMessage(theLevel, theMessage); ++i)
			theTexts.push_back(theMessage.buildMessage());
		return theTexts;
	}

	std::unique_ptr<RecordingSkin> itsSkin;
};

// A missing row and a missing column give different texts, so a failed comparison tells which of
// the two was not found. 0xFFFFFFFF is the answer for an unknown column name and must not reach
// getCol.
std::string cellOf(xwManagerList& inList, un32 inID, const std::string& inColumn)
{
	xwTree::node* const theRow = rowOf(inList, inID);
	const unsigned theColumn = inList.getTree()->getColByName(inColumn);
	return !theRow ? "<no row>" : theColumn == 0xFFFFFFFF ? "<no column>" : theRow->getCol(theColumn);
}
}

TEST_F(ListsStandinTest, TheFixturesRangesNestAndShowTheirCells)
{
	open();
	xwManagerAddressRangeList& theRanges = *window().getAddressRangeList();
	theRanges.doUpdate();
	// The nine lines, three at the top level and six nested, are the nine ranges of the status
	// text below.
	EXPECT_EQ(dumpTree(*theRanges.getTree()),
	          "+10.0.0.0/8\n  10.0.0.0/24\n  10.1.0.0/24\n  10.2.0.0/24\n  10.3.0.0/24\n  10.4.0.0/24\n"
	          "192.168.1.0/24\n+2001:db8::/32\n  2001:db8:1::/48\n");
	EXPECT_EQ(theRanges.getStatusString(), "9 IP address ranges");
	EXPECT_EQ(cellOf(theRanges, 101, "Utilization"), "37%");
	EXPECT_EQ(cellOf(theRanges, 101, "Free"), "120");
	// Only the unknown marker blanks the cells; a counter above 100 is shown as it came (the
	// utilization order and filter treat it as no percentage).
	EXPECT_EQ(cellOf(theRanges, 102, "Utilization"), "101%");
	// A percentage can be present while the free count is blank, so the two cells are checked
	// separately.
	EXPECT_EQ(cellOf(theRanges, 200, "Utilization"), "40%");
	EXPECT_EQ(cellOf(theRanges, 200, "Free"), "");
	EXPECT_EQ(cellOf(theRanges, 201, "Utilization"), "");
	EXPECT_EQ(cellOf(theRanges, 100, "Type"), "Container");
	EXPECT_EQ(cellOf(theRanges, 100, "AD Site"), "Berlin [corp.example.com]");
	// Range 101 shows the site of container 100 with a mark, while 106 shows a site without the
	// mark.
	EXPECT_EQ(cellOf(theRanges, 101, "AD Site"), "Berlin [corp.example.com] (inherited)");
	EXPECT_EQ(cellOf(theRanges, 106, "AD Site"), "Lab [lab.example.com]");
	EXPECT_TRUE(rowOf(theRanges, 106)->inactive) << "a locked range";
	EXPECT_EQ(cellOf(theRanges, 101, "Router Name"), "r1, r2");
	EXPECT_EQ(cellOf(theRanges, 101, "VLAN ID"), "12");
	EXPECT_EQ(cellOf(theRanges, 101, "VRF Name"), "blue");
	EXPECT_EQ(cellOf(theRanges, 101, "Title"), "Office");
	EXPECT_EQ(cellOf(theRanges, 101, "Description"), "First floor East");
	EXPECT_EQ(cellOf(theRanges, 101, "Owner"), "");
	EXPECT_EQ(cellOf(theRanges, 101, "Monitoring"), "No");

	xwManagerScopeList& theScopes = *window().getScopeList();
	theScopes.doUpdate();
	EXPECT_EQ(theScopes.getStatusString(), "4 scopes");
	// The cell takes its form from the way the servers share the scope: a bare name for one
	// server, then split scope, multiple instances with a disabled one marked, and failover.
	EXPECT_EQ(cellOf(theScopes, 102, "Server"), "isc1.example.com.");
	EXPECT_EQ(cellOf(theScopes, 103, "Server"), "Split scope (win1.example.com., win2.example.com.)");
	EXPECT_EQ(cellOf(theScopes, 104, "Server"), "Multiple instances (isc1.example.com., disabled on kea1.example.com.)");
	EXPECT_EQ(cellOf(theScopes, 105, "Server"), "Failover (win1.example.com., win2.example.com.)");
	EXPECT_EQ(cellOf(theScopes, 105, "Failover Relationship"), "win-pair");

	xwManagerSuperscopeList& theSuperscopes = *window().getSuperscopeList();
	theSuperscopes.doUpdate();
	EXPECT_EQ(dumpTree(*theSuperscopes.getTree()), "Campus\n");

	xwManagerDHCPServerList& theServers = *window().getDHCPServerList();
	// The lambda is called at once, which keeps the map const. The update must come before the
	// selection, because select() silently skips an ID without a row.
	const w::commandMap theDown = [&] {
		theServers.doUpdate();
		select(theServers, {14});
		w::commandMap theMap;
		theServers.getEnabledCommands(theMap, false, nullptr);
		return theMap;
	}();
	expectStates(theDown, {{w::cmd_reconnect, "on"}, {w::cmd_options, "off"}, {w::cmd_restartServer, "off"}},
	             "unreachable server");
}

TEST_F(ListsStandinTest, EnablingServersReachesTheStandInAndTheCache)
{
	open();
	xwManagerDHCPServerList& theServers = *window().getDHCPServerList();
	// This is a copy of the cached server, so each outcome has to be read back from gConfig.
	xwDHCPServer theOff;
	ASSERT_TRUE(gConfig.getDHCPServerByID(15, theOff));
	EXPECT_TRUE(theServers.doSetEnabled({theOff}, true));
	xwDHCPServer theCached;
	ASSERT_TRUE(gConfig.getDHCPServerByID(15, theCached));
	EXPECT_TRUE(theCached.isEnabled());
	xwDHCPServer theOther;
	ASSERT_TRUE(gConfig.getDHCPServerByID(12, theOther));
	// Two servers in one call run under one thread, and its title takes the plural.
	EXPECT_TRUE(theServers.doSetEnabled({theCached, theOther}, false));
	EXPECT_EQ(window().itsTitles, (std::vector<std::string>{"Enabling Server", "Disabling Servers"}));
	// One command goes out per server, not per call: one for enabling 15 and two for disabling 15
	// and 12.
	EXPECT_EQ(journalLinesOf("SetProperties").size(), 3u);

	// The stand-in kept the change: a reload shows it.
	const sessiontest::outcome theReload = sessiontest::runThread(new xwCommandThread(nullptr, true, true));
	ASSERT_TRUE(theReload.itsSuccess) << theReload.itsText;
	ASSERT_TRUE(gConfig.getDHCPServerByID(15, theCached));
	EXPECT_FALSE(theCached.isEnabled());
	ASSERT_TRUE(gConfig.getDHCPServerByID(12, theCached));
	EXPECT_FALSE(theCached.isEnabled());
}

TEST_F(ListsStandinTest, AFailedEnableIsReportedOnceAndLeavesTheCache)
{
	// The stand-in refuses every SetProperties.
	std::ifstream theIn(sessiontest::fixturePath("ipamlists.json"));
	Json::Value theRoot;
	theIn >> theRoot;
	// The fault is entry 0 of the list, and jsoncpp creates the members that are absent on the
	// way. The changed copy goes to a temporary directory, which leaves the shared fixture as it
	// is for the other tests.
	theRoot["faults"][0]["command"] = "SetProperties";
	theRoot["faults"][0]["error"]["code"] = 2049;
	theRoot["faults"][0]["error"]["message"] = "Not allowed.";
	qvTempDirectory theDirectory;
	const std::string theFixture = theDirectory.path() + "/faults.json";
	// The unnamed stream closes at the end of the statement, so the file is complete before the
	// server starts.
	std::ofstream(theFixture) << theRoot;
	// The steps of open() are repeated by hand because start() has the fixture name built in.
	// itsLoggedOn stays 0 here, so sent() would include the log-on requests.
	itsStandin = std::make_unique<qvtest::StandinProcess>(
	    QV_STANDIN_BINARY, qvtest::StandinOptions(theFixture).arguments({"-ll", "7"}));
	ASSERT_TRUE(itsStandin->start());
	ASSERT_TRUE(sessiontest::logIn(sessiontest::serverText(*itsStandin), "ina", "ina-secret-4", true).itsOutcome.itsSuccess);
	itsSkin = std::make_unique<RecordingSkin>();

	// Drops what the log-on reported or showed, so that the count below covers the failed command
	// alone.
	messages();
	xwtest::dialogManager().itsShown.clear();
	xwDHCPServer theOff;
	ASSERT_TRUE(gConfig.getDHCPServerByID(15, theOff));
	EXPECT_FALSE(window().getDHCPServerList()->doSetEnabled({theOff}, true));
	// Reads the server again, since the local copy would say nothing about the cache.
	ASSERT_TRUE(gConfig.getDHCPServerByID(15, theOff));
	EXPECT_FALSE(theOff.isEnabled());
	// The thread's end reaches its window in a later idle step, as the command loop runs them.
	ASSERT_TRUE(threadsEnd());
	xwtest::idleUntil([] { return qvMessageReporter::queuedCount() == 0; }, 1000);
	// The idle steps of the wait show what was reported; whatever is still queued counts too.
	std::vector<std::string> theShown = xwtest::dialogManager().itsShown;
	for (const std::string& theText : messages())
		theShown.push_back(theText);
	// Shown and queued texts are counted together, so a failure that was shown and also left in
	// the queue would give 2.
	size_t theCount = 0;
	for (const std::string& theLine : theShown)
		theCount += theLine.find("Not allowed.") != std::string::npos ? 1 : 0;
	EXPECT_EQ(theCount, 1u) << ::testing::PrintToString(theShown);
}

TEST_F(ListsStandinTest, ServerOperationsReachTheStandIn)
{
	open();
	xwManagerDHCPServerList& theServers = *window().getDHCPServerList();
	xwDHCPServer theDown;
	ASSERT_TRUE(gConfig.getDHCPServerByID(14, theDown));
	xwDHCPServer theISC;
	ASSERT_TRUE(gConfig.getDHCPServerByID(12, theISC));
	// Each operation is waited for before the next one starts; otherwise the order of the requests
	// checked below would be left to the threads.
	theServers.doReloadServerScopeList({theISC});
	ASSERT_TRUE(threadsEnd());
	theServers.doResetServers({theISC});
	ASSERT_TRUE(threadsEnd());
	theServers.doReconnectToServers({theDown});
	ASSERT_TRUE(threadsEnd());
	const std::vector<std::string> theSent = sent();
	// The names are searched for rather than read at fixed places, because other requests may lie
	// between them.
	for (const char* theName : {"ReloadScopeList", "RestartServers", "Reconnect"})
		EXPECT_NE(std::find(theSent.begin(), theSent.end(), theName), theSent.end()) << theName;
	EXPECT_LT(std::find(theSent.begin(), theSent.end(), "ReloadScopeList"),
	          std::find(theSent.begin(), theSent.end(), "RestartServers"));
	EXPECT_EQ(window().itsTitles, (std::vector<std::string>{"Reloading scope list on server(s)",
	                                                        "Reloading server(s).", "Reconnecting to server(s)"}));
}

TEST_F(ListsStandinTest, RemovingAForestSendsOneBareRemoveObjectsAndReloads)
{
	open();
	// getNthList answers the base class, and the cast holds only as long as list_adForests names
	// the forest list.
	auto& theForests = *static_cast<xwManagerADForestList*>(window().getNthList(w::list_adForests));
	theForests.doUpdate();
	select(theForests, {2});
	// Answering no still gives true, since the command was handled, but nothing is sent.
	xwtest::dialogManager().itsAnswers = {qvDialogManager::answer_no};
	EXPECT_TRUE(theForests.doCommand(w::cmd_delete, false, nullptr));
	EXPECT_TRUE(journalLinesOf("RemoveObjects").empty());

	xwtest::dialogManager().itsAnswers = {qvDialogManager::answer_yes};
	EXPECT_TRUE(theForests.doCommand(w::cmd_delete, false, nullptr));
	const std::vector<std::string> theLines = journalLinesOf("RemoveObjects");
	ASSERT_EQ(theLines.size(), 1u);
	// The journal marks the command as sent without a session.
	EXPECT_NE(theLines.front().find("session=no"), std::string::npos) << theLines.front();
	EXPECT_EQ(window().itsTitles, (std::vector<std::string>{"Removing AD Forest(s)"}));
	// The thread reloaded the cache: the forest has gone.
	xwADForest theForest;
	// No wait is needed here: the removal has finished when doCommand returns. The site reload
	// further down does need threadsEnd().
	EXPECT_FALSE(gConfig.getADForest(2, theForest));
	EXPECT_TRUE(gConfig.getADForest(1, theForest));

	theForests.doCommand(w::cmd_reloadADSites, false, nullptr);
	ASSERT_TRUE(threadsEnd());
	const std::vector<std::string> theSent = sent();
	EXPECT_NE(std::find(theSent.begin(), theSent.end(), "ReloadADSites"), theSent.end());
	EXPECT_EQ(window().itsTitles.back(), "Reloading AD Sites");

	// A forest the stand-in refuses to remove: the failure comes back as the thread's error.
	theForests.doUpdate();
	select(theForests, {1});
	xwtest::dialogManager().itsAnswers = {qvDialogManager::answer_yes};
	// The server is stopped before the command, so the error comes from a server that no longer
	// answers, and it leaves doCommand as an exception.
	itsStandin->stop();
	EXPECT_THROW(theForests.doCommand(w::cmd_delete, false, nullptr), qvException);
}

TEST_F(ListsStandinTest, LeavingACloudNetworkSendsTheReferencesAndTheCommentThenFetchesTheRanges)
{
	open();
	xwSaveCommentDialog::cmdLineStaticSaveComment = "lists";
	xwManagerAddressRangeList& theRanges = *window().getAddressRangeList();
	theRanges.doRemoveFromCloudNetwork({105, 106});
	const std::vector<std::string> theSent = sent();
	// An assertion, because the first two entries are read next. Requests after these two are
	// allowed.
	ASSERT_GE(theSent.size(), 2u);
	EXPECT_EQ(theSent[0], "RemoveFromCloudNetwork");
	EXPECT_EQ(theSent[1], "GetIPAMRanges");
	EXPECT_EQ(window().itsTitles, (std::vector<std::string>{"Changing association(s)"}));
	xwIPAMRange theRange(0);
	ASSERT_TRUE(gConfig.getRangeByID(106, theRange));
	// The range is read from the cache after the fetch; value3 with all bits set is what it holds
	// once the association has gone.
	EXPECT_EQ(theRange.value3, 0xFFFFFFFFu);
}
