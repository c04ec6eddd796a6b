// The DHCP server, scope, superscope and AD lists over a cache filled in code: rows, command
// rules and the commands that need no central server.
#include <gtest/gtest.h>

#include <memory>

#include "engine/ManagerLists/xwManagerADForestList.h"
#include "engine/ManagerLists/xwManagerADSiteList.h"
#include "engine/ManagerLists/xwManagerBucket.h"
#include "engine/ManagerLists/xwManagerDHCPServerList.h"
#include "engine/ManagerLists/xwManagerScopeList.h"
#include "engine/ManagerLists/xwManagerSuperscopeList.h"
#include "../support/xwTestApplication.h"
#include "xwFakeCache.h"
#include "xwListWindow.h"

using namespace ipamliststest;

namespace
{
typedef xwManagerWindow w;

// Each test gets a fresh fixture. itsSkin is declared after itsCache and so is destroyed before
// it: the windows and their lists go while the configuration still holds the objects they show.
class ListRulesTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		xwtest::app();
		itsSkin = std::make_unique<CountingManagerSkin>();
	}
	xwManagerWindow& window() { return *itsSkin->window(); }
	// Refreshes the list before selecting, because the rows to select come from what the test has
	// just put in the cache. An empty inIDs asks for the commands without a selection. The false
	// passed on asks about the selected rows; tests that want the commands of a category or bucket
	// call getEnabledCommands with true themselves.
	template <class List>
	w::commandMap commandsFor(List& inList, const std::vector<un32>& inIDs)
	{
		inList.doUpdate();
		select(inList, inIDs);
		w::commandMap theMap;
		inList.getEnabledCommands(theMap, false, nullptr);
		return theMap;
	}

	FakeCache itsCache;
	std::unique_ptr<CountingManagerSkin> itsSkin;
};

}

// ---- DHCP servers

TEST_F(ListRulesTest, DHCPServerRulesCombineOverTheSelectedServers)
{
	// Servers 3 and 4 each differ from server 2 in one respect besides the name, 3 in being
	// disabled and 4 in its state, so a command that changes between them can be put down to that
	// respect.
	itsCache.servers({makeServer(1, "win", voskDHCPServerType_microsoft, voskDHCPServerSubType_win2012R2),
	                  makeServer(2, "isc", voskDHCPServerType_isc),
	                  makeServer(3, "isc-off", voskDHCPServerType_isc, voskDHCPServerSubType_unknown, serverState_ok,
	                             false),
	                  makeServer(4, "isc-down", voskDHCPServerType_isc, voskDHCPServerSubType_unknown,
	                             static_cast<vuzServerState>(2))});
	xwManagerDHCPServerList& theList = *window().getDHCPServerList();
	// A command has to suit the whole selection. Server 2 alone has disable on and enable off,
	// server 3 alone has it the other way round, and the two together have both off.
	const struct
	{
		const char* itsName;
		std::vector<un32> itsSelection;
		std::vector<expectation> itsExpected;
	} kCases[] = {
	    {"one server", {2}, {{w::cmd_options, "on"}, {w::cmd_properties, "on"}, {w::cmd_restartServer, "on"},
	                        {w::cmd_drillDown, "on"}, {w::cmd_groups, "on"}, {w::cmd_enable, "off"},
	                        {w::cmd_disable, "on"}, {w::cmd_reconnect, "-"}}},
	    {"mixed types", {1, 2}, {{w::cmd_options, "off"}, {w::cmd_properties, "off"}, {w::cmd_drillDown, "off"},
	                             {w::cmd_groups, "off"}, {w::cmd_serverCommand64, "off"}}},
	    {"enabled with disabled", {2, 3}, {{w::cmd_enable, "off"}, {w::cmd_disable, "off"}}},
	    {"unreachable", {4}, {{w::cmd_reconnect, "on"}, {w::cmd_options, "off"}, {w::cmd_reloadScopeList, "off"},
	                          {w::cmd_restartServer, "off"}, {w::cmd_properties, "off"}}},
	    {"disabled", {3}, {{w::cmd_reconnect, "off"}, {w::cmd_enable, "on"}, {w::cmd_disable, "off"}}},
	};
	for (const auto& theCase : kCases)
		expectStates(commandsFor(theList, theCase.itsSelection), theCase.itsExpected, theCase.itsName);
}

TEST_F(ListRulesTest, DHCPServerPrivilegesGateManagingAndTheServerCategory)
{
	itsCache.servers({makeServer(1, "win", voskDHCPServerType_microsoft, voskDHCPServerSubType_win2012R2),
	                  makeServer(2, "isc", voskDHCPServerType_isc)});
	xwManagerDHCPServerList& theList = *window().getDHCPServerList();
	// itsAdmin alone opens managing but not the commands kept for DHCP administrators, while
	// itsDHCPAdmin alone opens both. Privileges not named here keep their default.
	const struct
	{
		bool itsAdmin;
		bool itsDHCPAdmin;
		const char* itsManage;
		const char* itsDHCPAdminOnly;
	} kCases[] = {{false, false, "off", "off"}, {true, false, "on", "off"}, {false, true, "on", "on"}};
	for (const auto& theCase : kCases)
	{
		privileges thePrivileges;
		thePrivileges.itsAdmin = theCase.itsAdmin;
		thePrivileges.itsDHCPAdmin = theCase.itsDHCPAdmin;
		setPrivileges(thePrivileges);
		for (const un32 theID : {1u, 2u})
		{
			const w::commandMap theMap = commandsFor(theList, {theID});
			// cmd_enable is passed over because both servers are enabled already: it is off even
			// with full rights and could not tell the privileges apart.
			for (const w::commandType theCommand : {w::cmd_delete, w::cmd_enable, w::cmd_reloadScopeList,
			                                        w::cmd_serverCommand64})
				if (theCommand != w::cmd_enable)
				{
					EXPECT_EQ(stateOf(theMap, theCommand), theCase.itsManage) << theID << " " << theCommand;
				}
			// The command checked here depends on the server type: restarting for the ISC server
			// 2, failover relationships for the Microsoft server 1.
			EXPECT_EQ(stateOf(theMap, theID == 2 ? w::cmd_restartServer : w::cmd_failoverRelationships),
			          theCase.itsManage)
			    << theID;
			if (theID == 1)
			{
				EXPECT_EQ(stateOf(theMap, w::cmd_defineOptions), theCase.itsManage);
				EXPECT_EQ(stateOf(theMap, w::cmd_reconcileScopes), theCase.itsDHCPAdminOnly);
			}
		}
		// Comparing the whole map also proves that the category offers nothing but the new server
		// command. Its state follows itsDHCPAdmin, so itsAdmin alone leaves it off.
		w::commandMap theCategory;
		theList.getEnabledCommands(theCategory, true, nullptr);
		EXPECT_EQ(theCategory, (w::commandMap{{w::cmd_newDHCPServer, theCase.itsDHCPAdmin}}));
	}
}

TEST_F(ListRulesTest, DHCPServerRowsBlankAProxyThatIsNoProxy)
{
	const struct
	{
		const char* itsName;
		const char* itsProxy;
		const char* itsShown;
	} kCases[] = {{"a.example.", "127.0.0.1", ""},   {"a.example.", "a.example.", ""},
	              {"a.example.", "192.0.2.1", ""},   {"a.example.", "relay.example.", "relay.example."},
	              {"a.example.", "192.0.2.99", "192.0.2.99"}, {"", "", ""}};
	for (const auto& theCase : kCases)
	{
		const xwDHCPServer theServer = makeServer(1, theCase.itsName, voskDHCPServerType_isc,
		                                          voskDHCPServerSubType_unknown, serverState_ok, true, theCase.itsProxy);
		EXPECT_EQ(xwManagerDHCPServerList::proxyText(theServer), theCase.itsShown) << theCase.itsProxy;
	}
	itsCache.servers({makeServer(1, "a.example.", voskDHCPServerType_isc, voskDHCPServerSubType_unknown,
	                             serverState_ok, false, "127.0.0.1")});
	xwManagerDHCPServerList& theList = *window().getDHCPServerList();
	theList.doUpdate();
	xwTree::node* const theRow = rowOf(theList, 1);
	ASSERT_NE(theRow, nullptr);
	// The text from the last tab on is cut off, so the final column is not compared. The two tabs
	// in a row are the empty proxy column, blank because the proxy is 127.0.0.1.
	EXPECT_EQ(theRow->getStr().substr(0, theRow->getStr().rfind('\t')), "a.example.\t192.0.2.1\t\tUnknown\tOK");
	EXPECT_TRUE(theRow->inactive);
	EXPECT_EQ(theRow->icon, 6u);
}

TEST_F(ListRulesTest, DHCPServerTitlesNameOneServerAndCountMore)
{
	// The title counts the entries it is given, not distinct servers: the same server three times
	// gives "3 DHCP Servers".
	const xwDHCPServer theA = makeServer(1, "a.example.", voskDHCPServerType_isc);
	EXPECT_EQ(getAppropriateWindowTitle({theA}, "$x history"), "\"a.example.\" history");
	EXPECT_EQ(getAppropriateWindowTitle({theA, theA, theA}, "$x history"), "3 DHCP Servers history");
}

// ---- scopes

TEST_F(ListRulesTest, ScopeRulesLookAtEveryInstanceOfTheSelectedRanges)
{
	itsCache.servers({makeServer(1, "isc", voskDHCPServerType_isc), makeServer(2, "kea", voskDHCPServerType_kea),
	                  makeServer(3, "win1", voskDHCPServerType_microsoft, voskDHCPServerSubType_win2012R2),
	                  makeServer(4, "win2", voskDHCPServerType_microsoft, voskDHCPServerSubType_win2012R2)});
	// The scopes below spread these ranges over the servers. Range 10 is on ISC and Kea, 11 on
	// both Microsoft servers, 12 and 14 on server 3 alone, 13 twice on server 3 with one instance
	// disabled, and 15 on none.
	itsCache.ranges({makeRange(10, "10.0.0.0", "10.0.0.255", 1), makeRange(11, "10.1.0.0", "10.1.0.255", 1),
	                 makeRange(12, "10.2.0.0", "10.2.0.255", 1), makeRange(13, "10.3.0.0", "10.3.0.255", 1),
	                 makeRange(14, "10.4.0.0", "10.4.0.255", 1), makeRange(15, "10.5.0.0", "10.5.0.255", 1)});
	itsCache.scopes({makeScope(100, 10, 1), makeScope(101, 10, 2), makeScope(110, 11, 3), makeScope(111, 11, 4),
	                 makeScope(120, 12, 3), makeScope(130, 13, 3), makeScope(131, 13, 3, 0), makeScope(140, 14, 3)});
	xwManagerScopeList& theList = *window().getScopeList();
	// Failover and migration need a further server of the same type. Range 11 already uses servers
	// 3 and 4, so both commands are off; range 12 uses only 3, which leaves 4 as the partner or
	// target. For range 13 the one disabled instance, 131, is enough to turn enable on and disable
	// off, although 130 is enabled.
	const struct
	{
		const char* itsName;
		std::vector<un32> itsSelection;
		std::vector<expectation> itsExpected;
	} kCases[] = {
	    {"ISC with Kea: compatible but not strict",
	     {10},
	     {{w::cmd_properties, "on"}, {w::cmd_options, "on"}, {w::cmd_migrateScope, "off"}}},
	    {"two servers, no third of their type", {11}, {{w::cmd_createFailover, "off"}, {w::cmd_migrateScope, "off"}}},
	    {"one server",
	     {12},
	     {{w::cmd_createFailover, "on"}, {w::cmd_disable, "on"}, {w::cmd_enable, "off"}, {w::cmd_migrateScope, "on"}}},
	    {"two ranges",
	     {12, 14},
	     {{w::cmd_duplicate, "off"}, {w::cmd_failoverCommand37, "off"}, {w::cmd_failoverCommand38, "off"},
	      {w::cmd_reconcileScopes, "off"}, {w::cmd_groups, "off"}, {w::cmd_policies, "off"}}},
	    {"one disabled instance among them", {13}, {{w::cmd_enable, "on"}, {w::cmd_disable, "off"}}},
	    {"a range without instances",
	     {15},
	     {{w::cmd_options, "off"}, {w::cmd_duplicate, "off"}, {w::cmd_properties, "off"},
	      {w::cmd_migrateScope, "off"}}},
	};
	for (const auto& theCase : kCases)
		expectStates(commandsFor(theList, theCase.itsSelection), theCase.itsExpected, theCase.itsName);
	// The last argument chooses the loose comparison, in which Kea and ISC count as one type. This
	// is why range 10 above can open its properties and options but cannot be migrated.
	EXPECT_TRUE(equivalentServerTypes(voskDHCPServerType_kea, voskDHCPServerType_isc, true));
	EXPECT_FALSE(equivalentServerTypes(voskDHCPServerType_kea, voskDHCPServerType_isc, false));
}

TEST_F(ListRulesTest, TheScopeStatusNamesTheServerOfItsBucket)
{
	itsCache.servers({makeServer(1, "isc1.example.", voskDHCPServerType_isc)});
	std::vector<xwIPAMRange> theRanges;
	std::vector<xwScope> theScopes;
	// Range 100 + i has the single scope 1000 + i on server 1. The first 12 carry a superscope
	// name, which gives the 12 of 40 expected below.
	for (un32 i = 0; i < 40; ++i)
	{
		const std::string theFrom = "10." + std::to_string(i) + ".0.0";
		const std::string theTo = "10." + std::to_string(i) + ".0.255";
		theRanges.push_back(makeRange(100 + i, theFrom.c_str(), theTo.c_str(), 1));
		theScopes.push_back(makeScope(1000 + i, 100 + i, 1, 1, i < 12 ? "Campus" : ""));
	}
	itsCache.ranges(theRanges);
	itsCache.scopes(theScopes);
	xwManagerScopeList& theList = *window().getScopeList();
	theList.doUpdate();
	EXPECT_EQ(theList.getStatusString(), "40 scopes");

	auto* const theServer = new xwManagerBucket(objectType_dhcpScope, 1, objectType_dhcpServer, "isc1.example.",
	                                            nullptr, &theList, true, false, xwManagerBucket::type_list,
	                                            new xwManagerScopeList::filterByServerID(1), false);
	theList.bucketSelected(theServer);
	// The bucket's filter is called by hand here, with preRun ahead of matches. Range 100 passes
	// because its scope is on server 1.
	xwTree::filter* const theFilter = theServer->getFilter();
	theFilter->preRun();
	EXPECT_TRUE(theFilter->matches(rowOf(theList, 100)));
	// A superscope bucket's filter, as the quick filter would narrow the rows.
	xwManagerScopeList::filterBySuperscope theSuperscope("CAMPUS");
	// The filter is a local object and the tree is only given its address, so it has to be removed
	// again before the test ends. "CAMPUS" still finds the scopes named "Campus", as the
	// comparison ignores case.
	theList.getTree()->addFilter(&theSuperscope);
	theList.getTree()->applyFilters();
	EXPECT_EQ(theList.getStatusString(), "12 of 40 scopes on isc1.example.");
	theList.getTree()->removeFilter(&theSuperscope);
	delete theServer;

	// All 40 scope instances stay in the cache and only the ranges shrink to one. The count
	// follows the ranges, and the word turns singular.
	itsCache.ranges({theRanges.front()});
	theList.doUpdate();
	EXPECT_EQ(theList.getStatusString(), "1 scope");
}

TEST_F(ListRulesTest, EnableAndDisableOfInstancesAskPerInstanceWhenRangesShareTheirServers)
{
	itsCache.servers({makeServer(1, "a", voskDHCPServerType_microsoft, voskDHCPServerSubType_win2012R2),
	                  makeServer(2, "b", voskDHCPServerType_microsoft, voskDHCPServerSubType_win2012R2)});
	// The arguments are scope ID, range ID, server ID and enabled. Ranges 1 and 2 are both on
	// servers 1 and 2, with instance 11 disabled, and range 3 is on server 1 only. No ranges are
	// put in the cache, as the functions under test work from the scopes.
	itsCache.scopes({makeScope(10, 1, 1), makeScope(11, 1, 2, 0), makeScope(20, 2, 1), makeScope(21, 2, 2),
	                 makeScope(30, 3, 1)});
	bool theEnable, theDisable, theHasDisabled, theHasEnabled;
	std::vector<xwNameIDEntry> theDisabled, theEnabled;
	EXPECT_TRUE(xwManagerScopeList::getEnableDisableCommandStatus({1, 2}, theEnable, theDisable, theHasDisabled,
	                                                              theHasEnabled, theDisabled, theEnabled));
	// A true result means the user has to choose instances, so neither plain command is offered.
	// The disabled list names the server, "b", because instance 11 is on server 2.
	EXPECT_FALSE(theEnable || theDisable);
	EXPECT_TRUE(theHasDisabled && theHasEnabled);
	ASSERT_EQ(theDisabled.size(), 1u);
	EXPECT_EQ(theDisabled.front().itsName, "b");
	EXPECT_FALSE(xwManagerScopeList::getEnableDisableCommandStatus({3}, theEnable, theDisable, theHasDisabled,
	                                                               theHasEnabled, theDisabled, theEnabled));
	// Range 3 has one instance and it is enabled, so disabling applies directly without a choice.
	EXPECT_TRUE(theDisable);
	EXPECT_FALSE(theEnable);
	std::vector<un32> theInstances;
	// Range 2 is asked for twice and ahead of range 1, yet each instance comes back once and in
	// ascending order.
	xwManagerScopeList::getAllScopeInstances({2, 1, 2}, theInstances);
	EXPECT_EQ(theInstances, (std::vector<un32>{10, 11, 20, 21}));
}

// ---- superscopes

TEST_F(ListRulesTest, SuperscopesAreTheDistinctNamesAndOpenOnlyForOneRow)
{
	xwManagerSuperscopeList& theList = *window().getSuperscopeList();
	theList.doUpdate();
	EXPECT_TRUE(theList.getTree()->getRootNodes().empty());
	// Scopes with an empty superscope name must not produce a row, so the tree stays empty
	// although scopes exist.
	itsCache.scopes({makeScope(1, 10, 1), makeScope(2, 11, 1)});
	theList.doUpdate();
	EXPECT_TRUE(theList.getTree()->getRootNodes().empty());
	// "Campus" and "campus" fall together into one row, which keeps the spelling met first.
	itsCache.scopes({makeScope(1, 10, 1, 1, "Campus"), makeScope(2, 11, 1, 1, "campus"), makeScope(3, 12, 1, 1, "Lab")});
	theList.doUpdate();
	EXPECT_EQ(dumpTree(*theList.getTree()), "Campus\nLab\n");

	theList.getTree()->selectAll();
	w::commandMap theMap;
	theList.getEnabledCommands(theMap, false, nullptr);
	EXPECT_EQ(stateOf(theMap, w::cmd_open), "off");
	EXPECT_FALSE(theList.doCommand(w::cmd_open, false, nullptr));
	// The selection is dropped first so that exactly one row is selected afterwards. The map is
	// cleared for a like reason: a state left from the two-row selection must not pass for a new
	// one.
	theList.getTree()->deselectAll();
	theList.getTree()->selectFirstNode();
	theMap.clear();
	theList.getEnabledCommands(theMap, false, nullptr);
	EXPECT_EQ(stateOf(theMap, w::cmd_addressUtilization), "on");
	EXPECT_TRUE(theList.doCommand(w::cmd_addressUtilization, false, nullptr));
	// The vector starts with a stray 7 to show that the call empties it even when it returns
	// false. Superscope rows stand for names and yield no object IDs.
	std::vector<un32> theIDs{7};
	EXPECT_FALSE(theList.getSelectedObjects(false, nullptr, theIDs));
	EXPECT_TRUE(theIDs.empty());
}

// ---- AD forests and sites

TEST_F(ListRulesTest, ADListsShowForestsAndSitesAndNeedIPAMAdministrationToChange)
{
	itsCache.forests({makeForest(1, "corp.example.com", {{11, "Berlin"}, {12, "Paris"}}),
	                  makeForest(2, "lab.example.com", {{21, "Lab"}}, true)});
	// getNthList gives the general list type and static_cast checks nothing at run time, so the
	// list constant and the class have to be kept in step by hand.
	xwManagerADForestList& theForests = *static_cast<xwManagerADForestList*>(window().getNthList(w::list_adForests));
	xwManagerADSiteList& theSites = *static_cast<xwManagerADSiteList*>(window().getNthList(w::list_adSites));
	theForests.doUpdate();
	theSites.doUpdate();
	EXPECT_EQ(rowOf(theForests, 2)->getStr(), "lab.example.com\tgc.lab.example.com\tYes");
	EXPECT_EQ(rowOf(theForests, 1)->getCol(2), "No");
	EXPECT_EQ(dumpTree(*theSites.getTree()), "Berlin\nParis\nLab\n");

	// Only itsIPAMAdmin changes between the rounds. Drilling down and opening a site stay on in
	// both, because they change nothing.
	for (const bool theAdmin : {true, false})
	{
		privileges thePrivileges;
		thePrivileges.itsIPAMAdmin = theAdmin;
		setPrivileges(thePrivileges);
		const char* const theState = theAdmin ? "on" : "off";
		const w::commandMap theNone = commandsFor(theForests, {});
		EXPECT_EQ(stateOf(theNone, w::cmd_new), theState);
		EXPECT_EQ(stateOf(theNone, w::cmd_adForestCommand106), theState);
		const w::commandMap theOne = commandsFor(theForests, {1});
		expectStates(theOne, {{w::cmd_drillDown, "on"}, {w::cmd_delete, theState}, {w::cmd_properties, theState},
		                      {w::cmd_adForestCommand106, "off"}},
		             "one forest");
		// Drilling down and properties need a single forest, while delete also takes several and
		// depends on the privilege alone.
		const w::commandMap theTwo = commandsFor(theForests, {1, 2});
		expectStates(theTwo, {{w::cmd_drillDown, "off"}, {w::cmd_properties, "off"}, {w::cmd_delete, theState}},
		             "two forests");
		w::commandMap theCategory;
		theForests.getEnabledCommands(theCategory, true, nullptr);
		EXPECT_EQ(stateOf(theCategory, w::cmd_adForestCommand106), theState);
		// For a bucket the forest comes from the filter and not from selected rows, so the
		// commands for a single forest become available on the category path.
		xwManagerADSiteList::filterByForestID theBucketFilter(1);
		w::commandMap theBucket;
		theForests.getEnabledCommands(theBucket, true, &theBucketFilter);
		expectStates(theBucket, {{w::cmd_delete, theState}, {w::cmd_properties, theState},
		                         {w::cmd_reloadADSites, theState}},
		             "forest bucket");
		EXPECT_EQ(stateOf(commandsFor(theSites, {}), w::cmd_reloadADSites), theState);
		EXPECT_EQ(stateOf(commandsFor(theSites, {11}), w::cmd_open), "on");
		EXPECT_EQ(stateOf(commandsFor(theSites, {11, 12}), w::cmd_open), "off");
	}

	// A forest bucket narrows the sites to that forest.
	xwManagerADSiteList::filterByForestID theLab(2);
	theSites.getTree()->addFilter(&theLab);
	theSites.getTree()->applyFilters();
	EXPECT_EQ(theSites.getTree()->countVisibleChildren(nullptr), 1u);
	EXPECT_TRUE(theLab.matches(rowOf(theSites, 21)));
	EXPECT_FALSE(theLab.matches(rowOf(theSites, 11)));
	theSites.getTree()->removeFilter(&theLab);
	std::vector<un32> theIDs;
	// The ID is taken from the filter passed in, even though it has left the tree by now. The rows
	// last selected were forests 1 and 2, and the result is still just 2.
	EXPECT_TRUE(theForests.getSelectedObjects(true, &theLab, theIDs));
	EXPECT_EQ(theIDs, (std::vector<un32>{2}));
}

TEST_F(ListRulesTest, AnsweringNoToTheForestRemovalSendsNothing)
{
	itsCache.forests({makeForest(1, "corp.example.com", {{11, "Berlin"}})});
	xwManagerADForestList& theForests = *static_cast<xwManagerADForestList*>(window().getNthList(w::list_adForests));
	theForests.doUpdate();
	select(theForests, {1});
	// The dialog manager outlives a single test, so messages shown earlier are cleared before the
	// count below can mean anything.
	xwtest::dialogManager().itsShown.clear();
	xwtest::dialogManager().itsAnswers = {qvDialogManager::answer_no};
	// Without a connection any request would fail and throw.
	EXPECT_TRUE(theForests.doCommand(w::cmd_delete, false, nullptr));
	ASSERT_EQ(xwtest::dialogManager().itsShown.size(), 1u);
	EXPECT_EQ(xwtest::dialogManager().itsShown.front(), "Are you sure you want to remove the selected AD forests?");
	// doCommand returned true because the command was dealt with, though the answer was no. The
	// thread count shows that no request was started.
	EXPECT_EQ(itsSkin->window()->countThreads(), 0u);
}
