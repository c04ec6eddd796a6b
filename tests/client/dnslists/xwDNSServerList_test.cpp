// The DNS server and view lists over the cache the stand-in loaded: their rows, the order by
// address, the command rules per selection, and the server actions as the stand-in receives them.
#include <map>

#include "controllers/xwManagerWindow.h"
#include "engine/ManagerLists/xwManagerDNSServerList.h"
#include "engine/ManagerLists/xwManagerDNSViewList.h"
#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "xwDNSListTest.h"

using namespace dnslisttest;

namespace
{
typedef xwManagerWindow cmd;

// A window that works with one DNS server.
class ServerWindowProbe : public CloseProbe
{
public:
	explicit ServerWindowProbe(qvControllerSkin* inSkin) : CloseProbe(inSkin) {}
	// Claims a single server, which makes this window count as open for that server when a removal
	// or reconnect is tried.
	bool isWorkingWith(objectType inType, unsigned inID) const override
	{
		return inType == objectType_dnsServer && inID == itsServerID;
	}
	un32 itsServerID = 0;
};

class DNSServerListTest : public DNSListTest
{
protected:
	// Updates the list before returning it, so its rows match the cache at this moment. A test
	// that changes the cache or the work set afterwards has to call doUpdate again.
	xwManagerDNSServerList* list()
	{
		xwManagerDNSServerList* const theList = gApp->getManagerWindow()->getDNSServerList();
		EXPECT_TRUE(theList);
		theList->doUpdate();
		return theList;
	}
	// Selects exactly the rows of these servers.
	static void select(xwManagerDNSServerList* inList, const std::vector<un32>& inIDs)
	{
		// Starts from an empty selection, because the rule cases reuse one list and rows from the
		// case before would change the result.
		inList->getTree()->deselectAll();
		for (const un32 theID : inIDs)
		{
			xwTree::node* const theRow = inList->getTree()->findByUserData(xwManagerList::idAsUserData(theID));
			// A missing row ends only this helper; the calling test goes on with the failure
			// recorded.
			ASSERT_TRUE(theRow) << theID;
			inList->getTree()->selectNode(theRow, true, false, false);
		}
	}
	// Gives the root rows in the tree's order, each as one string with its columns separated by
	// tabs.
	static std::vector<std::string> rowTexts(xwManagerList* inList)
	{
		std::vector<std::string> theTexts;
		for (xwTree::node* const theRow : inList->getTree()->getRootNodes())
			theTexts.push_back(theRow->getStr());
		return theTexts;
	}
	// The title of the manager window's running thread; its end awaited.
	static std::string awaitThread()
	{
		// The title has to be read before the wait, since afterwards the thread is no longer there
		// to ask. It stays empty if the manager window has no thread, which then fails the
		// caller's comparison of titles.
		std::string theTitle;
		for (qvProgressThread* const theThread : gApp->getAllThreads())
			if (theThread->getController() == gApp->getManagerWindow())
				theTitle = theThread->getTitle();
		EXPECT_TRUE(xwtest::idleUntil([] { return gApp->getManagerWindow()->countThreads() == 0; }, 30000));
		return theTitle;
	}
};

std::string typeOf(un32 inServerID)
{
	return gConfig.findServerByID(inServerID)->getNameServerSubTypeString();
}
}

TEST_F(DNSServerListTest, RowsAreSortedByNameWithBlankedProxyAndCloudAddress)
{
	xwManagerDNSServerList* const theList = list();
	const std::vector<std::string> theRows = rowTexts(theList);
	ASSERT_EQ(theRows.size(), 8u);
	EXPECT_EQ(theRows[0].substr(0, theRows[0].find('\t')), "away1");
	// The columns are name, address, proxy, type, status and a last one that is empty here. ns1
	// has no proxy, hence the two tabs in a row. Type and status are taken from the server itself,
	// so the test checks their place and not their wording.
	EXPECT_EQ(theRows[4], "ns1\t10.0.0.10\t\t" + typeOf(7) + "\t" + gConfig.findServerByID(7)->getStatusText() + "\t");
	// "ns2" fills positions 0 to 2 and its tab is at 3, so a search from 4 finds the tab that ends
	// the address. Adding 1 keeps that tab in the compared text.
	EXPECT_EQ(theRows[5].substr(0, theRows[5].find('\t', 4) + 1), "ns2\t10.0.0.2\t");
	EXPECT_NE(theRows[5].find("\tproxy.example.\t"), std::string::npos);
	// The cloud service has an address in the cache but shows none.
	EXPECT_EQ(theRows[1].substr(0, theRows[1].find('\t', 7) + 1), "cloud1\t\t");
	for (xwTree::node* const theRow : theList->getTree()->getRootNodes())
	{
		const xwServer* const theServer = gConfig.findServerByID(xwManagerList::userDataAsID(theRow->userData));
		ASSERT_TRUE(theServer);
		EXPECT_EQ(theRow->icon, 5u);
		// The two checks belong together: a row is inactive exactly when its server is disabled,
		// and in this data set that is server 10 alone.
		EXPECT_EQ(theRow->inactive, !theServer->isEnabled()) << theServer->getName();
		EXPECT_EQ(theRow->inactive, theServer->getID() == 10) << theServer->getName();
	}
	EXPECT_EQ(theList->getStatusString(), "8 servers");
}

TEST_F(DNSServerListTest, TheAddressColumnSortsByTheAddressBytes)
{
	xwManagerDNSServerList* const theList = list();
	xwTree* const theTree = theList->getTree();
	xwTree::node* const theTwo = theTree->findByUserData(xwManagerList::idAsUserData(8));
	xwTree::node* const theTen = theTree->findByUserData(xwManagerList::idAsUserData(7));
	ASSERT_TRUE(theTwo && theTen);
	// Column 1 is the address. The first three bytes are equal and the last decides, 2 before 10.
	EXPECT_LT(theList->compareNodes(theTwo, theTen, 1), 0);
	EXPECT_GT(theList->compareNodes(theTen, theTwo, 1), 0);
	EXPECT_EQ(theList->compareNodes(theTen, theTen, 1), 0);
	// By text, "10.0.0.10" would come first; the name column stays the tree's own order.
	EXPECT_GT(theList->compareNodes(theTwo, theTen, 0), 0);
}

TEST_F(DNSServerListTest, CommandRulesPerSelection)
{
	struct ruleCase
	{
		const char* itsWhat;
		std::vector<un32> itsServers;
		// Names only the commands that matter for the case; others that the list writes are not
		// looked at.
		std::map<int, bool> itsExpected;
	};
	// Some rules show only by comparison: server 9 alone allows options and serverCommand21, but
	// together with server 7 it allows neither.
	const ruleCase kCases[] = {
	    {"an accessible BIND server", {7}, {{cmd::cmd_options, true}, {cmd::cmd_enable, false}, {cmd::cmd_disable, true},
	                                        {cmd::cmd_drillDown, true}, {cmd::cmd_history, true}, {cmd::cmd_delete, true},
	                                        {cmd::cmd_new, true}}},
	    {"Unbound with BIND", {9, 7}, {{cmd::cmd_options, false}, {cmd::cmd_drillDown, false},
	                                   {cmd::cmd_serverCommand21, false}}},
	    {"Unbound alone", {9}, {{cmd::cmd_options, true}, {cmd::cmd_serverCommand21, true}}},
	    {"a disabled server", {10}, {{cmd::cmd_enable, true}, {cmd::cmd_disable, false}, {cmd::cmd_reconnect, false},
	                                 {cmd::cmd_initialize, false}, {cmd::cmd_stats, false}}},
	    {"a server that can be initialised", {11}, {{cmd::cmd_initialize, true}, {cmd::cmd_reconnect, false}}},
	    {"an unreachable server", {13}, {{cmd::cmd_reconnect, true}, {cmd::cmd_initialize, false},
	                                     {cmd::cmd_reload, false}, {cmd::cmd_options, false}}},
	    {"a cloud service", {12}, {{cmd::cmd_options, false}, {cmd::cmd_delete, false}, {cmd::cmd_log, false},
	                               {cmd::cmd_reload, false}, {cmd::cmd_initialize, false}}},
	    {"nothing selected", {}, {{cmd::cmd_pasteCustomFields, false}, {cmd::cmd_new, true}}},
	};
	xwManagerDNSServerList* const theList = list();
	for (const ruleCase& theCase : kCases)
	{
		select(theList, theCase.itsServers);
		// A fresh map for each case, so that a command left out by this call cannot be hidden by
		// an entry from an earlier one.
		xwManagerWindow::commandMap theMap;
		theList->getEnabledCommands(theMap, false, nullptr);
		for (const auto& [theCommand, theEnabled] : theCase.itsExpected)
		{
			const auto theFound = theMap.find(static_cast<xwManagerWindow::commandType>(theCommand));
			// A command that is off must still be written as false; leaving it out is a failure.
			// The check also guards the use of the iterator below.
			ASSERT_NE(theFound, theMap.end()) << theCase.itsWhat << ": command " << theCommand << " not written";
			EXPECT_EQ(theFound->second, theEnabled) << theCase.itsWhat << ": command " << theCommand;
		}
	}
}

TEST_F(DNSServerListTest, TheLeftHandServerCategoryOnlyWritesNewServerAndKeepsTheMap)
{
	xwManagerDNSServerList* const theList = list();
	// Filled beforehand with one true and one false entry. Comparing the whole map afterwards
	// shows that both survive and that cmd_newDNSServer is the only addition.
	xwManagerWindow::commandMap theMap{{cmd::cmd_open, true}, {cmd::cmd_delete, false}};
	theList->getEnabledCommands(theMap, true, nullptr);
	EXPECT_EQ(theMap, (xwManagerWindow::commandMap{{cmd::cmd_open, true}, {cmd::cmd_delete, false},
	                                               {cmd::cmd_newDNSServer, true}}));
}

TEST_F(DNSServerListTest, RemovingAServerWithAnOpenWindowStartsNothing)
{
	xwManagerDNSServerList* const theList = list();
	ServerWindowProbe* const theWindow = xwtest::makeWindow<ServerWindowProbe>(gApp->getManagerWindow());
	theWindow->itsName = "zone window";
	theWindow->itsServerID = 7;
	// This window was not made through probe(), so it has to be added by hand for TearDown to
	// close it.
	itsProbes.push_back(theWindow);
	const size_t theJournal = journalNames().size();
	EXPECT_FALSE(theList->doRemoveServers({server(7)}));
	// Reconnecting returns nothing, so its refusal can be seen only in the second message and in
	// the missing thread.
	theList->doReconnectToServers({server(7)});
	EXPECT_EQ(gApp->getManagerWindow()->countThreads(), 0u);
	EXPECT_EQ(takeMessages(),
	          (std::vector<std::string>{"You can not disconnect from the server \"ns1\" because it has open windows.",
	                                    "Please close all windows for the server \"ns1\" before reconnecting."}));
	// An idle pass lets work that was merely queued come forward before the journal is compared.
	xwtest::app()->doIdle();
	EXPECT_EQ(journalNames().size(), theJournal);
	EXPECT_NE(gConfig.findServerByID(7), nullptr);
}

TEST_F(DNSServerListTest, ServerActionsReachTheStandinWithTheirProgressTexts)
{
	xwManagerDNSServerList* const theList = list();
	struct actionCase
	{
		const char* itsTitle;
		std::function<void()> itsAction;
		std::vector<std::string> itsRequests;
	};
	// The order matters, because the cases share one session: server 8 reloads its zone list and
	// server 11 is initialised before either is removed. The expected title also depends on the
	// number of servers: a single removal names the server, while removing two says only "Removing
	// servers".
	const std::vector<actionCase> kCases = {
	    // No server of the selection can be initialised: the thread still runs, and sends nothing.
	    {"Initializing server(s)", [&] { theList->doInitializeServers({server(7)}, true); }, {}},
	    {"Initializing server(s)", [&] { theList->doInitializeServers({server(11), server(7)}, true); },
	     {"InitializeServer"}},
	    {"Reconnecting to server(s)", [&] { theList->doReconnectToServers({server(13)}); }, {"Reconnect"}},
	    {"Reloading server(s)", [&] { theList->doReloadServers({server(7)}, false); }, {"ServerReload"}},
	    {"Reloading zone list on server(s)", [&] { theList->doReloadServerZoneList({server(7), server(8)}); },
	     {"ReloadZoneList"}},
	    {"Removing servers", [&] { EXPECT_TRUE(theList->doRemoveServers({server(8), server(9)})); },
	     {"RemoveDNSServer"}},
	    {"Removing server \"fresh1\"", [&] { EXPECT_TRUE(theList->doRemoveServers({server(11)})); },
	     {"RemoveDNSServer"}},
	};
	for (const actionCase& theCase : kCases)
	{
		// Remembers how many names the journal held before the action. With 5 before and 7 after,
		// erasing the first 5 leaves the two that belong to this case.
		const size_t theMark = journalNames().size();
		theCase.itsAction();
		// Also waits for the thread to end, so it must come before the journal is read again.
		EXPECT_EQ(awaitThread(), theCase.itsTitle);
		std::vector<std::string> theNames = journalNames();
		theNames.erase(theNames.begin(), theNames.begin() + static_cast<long>(theMark));
		for (const std::string& theRequest : theCase.itsRequests)
			EXPECT_NE(std::find(theNames.begin(), theNames.end(), theRequest), theNames.end())
			    << theCase.itsTitle << ": " << theRequest;
		// With no expected requests the loop above checks nothing, so the absence of
		// InitializeServer is checked here.
		if (theCase.itsRequests.empty())
		{
			EXPECT_EQ(std::count(theNames.begin(), theNames.end(), "InitializeServer"), 0) << theCase.itsTitle;
		}
		takeMessages();
	}
	EXPECT_EQ(gConfig.findServerByID(8), nullptr);
	EXPECT_EQ(gConfig.findServerByID(11), nullptr);
}

TEST_F(DNSServerListTest, WorkSetFromTheSelectionAndBack)
{
	xwManagerWindow* const theManager = gApp->getManagerWindow();
	xwManagerDNSServerList* const theList = list();
	// Selected as 8, 7 but compared as a set, so the order of selection plays no part.
	select(theList, {8, 7});
	theManager->setWorkSet(true);
	EXPECT_EQ(theManager->getWorkSetIDs(), (std::set<un32>{7, 8}));
	EXPECT_TRUE(theManager->isInWorkSet(7u));
	EXPECT_FALSE(theManager->isInWorkSet(9u));
	std::list<xwServer*> theWorkSet;
	theManager->getWorkSet(theWorkSet);
	EXPECT_EQ(theWorkSet.size(), 2u);
	// The work set also filters the list: after an update only its two servers have rows.
	theList->doUpdate();
	EXPECT_EQ(theList->getTree()->getRootNodes().size(), 2u);
	// An ID no longer cached gives only the cached servers.
	theManager->setWorkSet(std::vector<un32>{7, 4711});
	// The list still holds the two servers from the call above. A size of 1 shows that getWorkSet
	// replaces the content and does not append to it.
	theManager->getWorkSet(theWorkSet);
	ASSERT_EQ(theWorkSet.size(), 1u);
	EXPECT_EQ(theWorkSet.front()->getID(), 7u);
	// Passing false clears the work set. An empty set means no restriction, so each ID tried below
	// counts as inside it and all 8 rows return.
	theManager->setWorkSet(false);
	EXPECT_TRUE(theManager->getWorkSetIDs().empty());
	for (const un32 theID : {7u, 8u, 9u, 13u})
		EXPECT_TRUE(theManager->isInWorkSet(theID));
	theList->doUpdate();
	EXPECT_EQ(theList->getTree()->getRootNodes().size(), 8u);
}

TEST_F(DNSServerListTest, TheViewListShowsNamedViewsOnly)
{
	xwManagerDNSViewList* const theList = gApp->getManagerWindow()->getDNSViewList();
	ASSERT_TRUE(theList);
	theList->doUpdate();
	// Two named views of ns1, and the unnamed views of the other servers.
	EXPECT_EQ(rowTexts(theList), (std::vector<std::string>{"<default>", "external", "internal"}));
	for (xwTree::node* const theRow : theList->getTree()->getRootNodes())
		EXPECT_EQ(theRow->icon, 10u);
	// Holds an ID beforehand to show that the call empties the vector even when it returns false.
	std::vector<un32> theIDs{1};
	EXPECT_FALSE(theList->getSelectedObjects(false, nullptr, theIDs));
	EXPECT_TRUE(theIDs.empty());
	// A second server with a view named internal adds no row.
	ASSERT_TRUE(server(8)->getOrCreateView("internal", 21));
	// ns1 and ns2 now both have a view named internal, and the two share one row.
	theList->doUpdate();
	EXPECT_EQ(rowTexts(theList), (std::vector<std::string>{"<default>", "external", "internal"}));
	// Without the servers of named views, the unnamed views alone make no row.
	EXPECT_TRUE(gApp->getManagerWindow()->getDNSServerList()->doRemoveServers({server(7), server(8)}));
	// The servers leave the cache through a thread, so the list may be updated only after that has
	// ended.
	EXPECT_TRUE(xwtest::idleUntil([] { return gApp->getManagerWindow()->countThreads() == 0; }, 30000));
	// Makes sure that the removal took effect, as the empty list expected below depends on it.
	ASSERT_EQ(gConfig.findServerByID(7), nullptr);
	theList->doUpdate();
	EXPECT_TRUE(rowTexts(theList).empty());
}
