// The cloud service, account subscription, cloud network and appliance lists over a cache filled in
// code: rows, status lines, command rules and the commands that need no central server.
#include <algorithm>
#include <memory>

#include "../ipamlists/xwListWindow.h"
#include "client/support/xwTestApplication.h"
#include "controllers/xwHistoryQueryWindow.h"
#include "engine/ManagerLists/xwManagerApplianceList.h"
#include "engine/ManagerLists/xwManagerBucket.h"
#include "engine/ManagerLists/xwManagerCloudAccountSubscriptionList.h"
#include "engine/ManagerLists/xwManagerCloudList.h"
#include "engine/ManagerLists/xwManagerCloudNetworkList.h"
#include "engine/xwCustomFieldClipboard.h"
#include "xwCloudFakeCache.h"
#include "xwThreadTitles.h"

using namespace cloudliststest;
using ipamliststest::expectStates;
using ipamliststest::rowOf;
using ipamliststest::select;

namespace
{
typedef xwManagerWindow w;

// Each test fills gConfig in code, lets a list of the window build its rows from it, and then
// checks row texts, command states or dialogs. The helpers update the list before they look at a
// selection, so a test may change the cache between two calls.
class CloudListRules : public ::testing::Test
{
protected:
	void SetUp() override
	{
		xwtest::app();
		// The dialog manager is shared by the tests, so questions and prepared answers of an
		// earlier one are dropped before the window is built.
		xwtest::dialogManager().itsShown.clear();
		xwtest::dialogManager().itsAnswers.clear();
		itsSkin = std::make_unique<ipamliststest::CountingManagerSkin>();
	}
	// An answer that no question used up must not reach the next test's dialog.
	void TearDown() override { xwtest::dialogManager().itsAnswers.clear(); }
	xwManagerWindow& window() { return *itsSkin->window(); }
	// The right-hand list's commands with these rows selected, no bucket filter.
	w::commandMap commandsFor(xwManagerList& inList, const std::vector<un32>& inIDs)
	{
		// The rows must exist before they can be selected, and the update also brings in cache
		// changes made since the last call.
		inList.doUpdate();
		select(inList, inIDs);
		w::commandMap theMap;
		inList.getEnabledCommands(theMap, false, nullptr);
		return theMap;
	}
	std::string rowText(xwManagerList& inList, un32 inID)
	{
		xwTree::node* const theRow = rowOf(inList, inID);
		// A missing row yields a text that no expectation holds, so the comparison fails readably
		// instead of following a null pointer.
		return theRow ? theRow->getStr() : std::string("<no row>");
	}

	// Declared before itsSkin, so it is destroyed after it: the window and its lists are gone
	// before the cache they read is emptied.
	CloudFakeCache itsCache;
	std::unique_ptr<ipamliststest::CountingManagerSkin> itsSkin;
};

// The service at index n has ID n + 1, which the tests use when they change one by index:
// itsCloudServices[4] is Orange, ID 5. Azure and AWS are here beside the two stack kinds because
// removal questions and subscription nouns differ between them.
void fiveServices()
{
	gConfig.itsCloudServices = {makeService(1, "Stack one", "OpenStack"), makeService(2, "Stack two", "CloudStack"),
	                            makeService(3, "Stack three", "CloudStack"), makeService(4, "Blue", "Azure"),
	                            makeService(5, "Orange", "AWS")};
}
}

// ---- cloud services

TEST_F(CloudListRules, ServiceRowsShowTheKindTheTwoFlagsAndTheCustomValues)
{
	gConfig.itsCloudServices = {makeService(5, "Orange", "AWS", true, true), makeService(6, "Grey", "OpenStack", false, false)};
	// The values are stored in the order 2, 1 on purpose: the row must follow the order of the
	// definitions, not that of the values.
	gConfig.itsCloudServices[0].itsCustomFields = {{2, "cheap"}, {1, "ops"}};
	xwManagerCloudList& theList = *window().getCloudList();
	theList.doUpdate();
	// No definitions exist yet, so the two stored values do not show and the text ends after the
	// tab that follows the flags.
	EXPECT_EQ(rowText(theList, 5), "Orange\tAWS\tEnabled\tEnabled\t");
	EXPECT_EQ(rowText(theList, 6), "Grey\tOpenStack\tDisabled\tDisabled\t");
	EXPECT_EQ(rowOf(theList, 5)->icon, 16u);

	gConfig.setCustomFieldDefinition(objectType_cloudService, {makeField(1, "Owner"), makeField(2, "Cost")});
	theList.doUpdate();
	// With definitions 1 and 2 in that order, value 1 (ops) comes before value 2 (cheap). The four
	// fixed columns and these two make the six counted below.
	EXPECT_EQ(rowText(theList, 5), "Orange\tAWS\tEnabled\tEnabled\tops\tcheap");
	EXPECT_EQ(theList.getTree()->getColumns().size(), 6u);
}

// Checks command states for selections in the list, then for a service bucket, for the top of the
// bucket tree and for rows shown under a bucket filter.
TEST_F(CloudListRules, ServiceCommandsFollowTheSelectionTheRightsAndTheHistoryRule)
{
	fiveServices();
	// Index 1 is service 2, which loses the history right, and index 2 is service 3, which loses
	// the edit right. The cases below pick these IDs to see each right at work.
	gConfig.itsCloudServices[1].itsCanViewHistory = false;
	gConfig.itsCloudServices[2].itsCanEditProperties = false;
	xwManagerCloudList& theList = *window().getCloudList();
	// A command map holds true or false for a command, so \"-\" expects the command to have no
	// entry at all, as opposed to \"off\". The history cases build on each other: service 2 lacks
	// the right, so {1, 2} is off; view-all-history turns the same pair on; no-history turns off
	// {1, 4}, though both services have the right.
	const struct
	{
		const char* itsName;
		cloudPrivileges itsPrivileges;
		std::vector<un32> itsSelected;
		std::vector<ipamliststest::expectation> itsExpected;
	} theCases[] = {
	    {"nothing selected", {}, {},
	     {{w::cmd_newCloudService, "on"}, {w::cmd_new, "on"}, {w::cmd_drillDown, "off"}, {w::cmd_open, "off"},
	      {w::cmd_delete, "-"}, {w::cmd_history, "-"}, {w::cmd_properties, "-"}, {w::cmd_accessControl, "-"}}},
	    {"nothing selected, no cloud administration", {false}, {},
	     {{w::cmd_newCloudService, "off"}, {w::cmd_new, "off"}, {w::cmd_drillDown, "off"}}},
	    {"one service", {}, {3},
	     {{w::cmd_open, "on"}, {w::cmd_drillDown, "on"}, {w::cmd_properties, "off"}, {w::cmd_history, "on"},
	      {w::cmd_delete, "on"}, {w::cmd_accessControl, "on"}}},
	    {"one without the history right, one with", {}, {1, 2},
	     {{w::cmd_history, "off"}, {w::cmd_open, "off"}, {w::cmd_drillDown, "off"}, {w::cmd_delete, "on"}}},
	    {"the same with view-all-history", {true, true, true}, {1, 2}, {{w::cmd_history, "on"}}},
	    {"no-history withholds it", {true, true, false, true}, {1, 4}, {{w::cmd_history, "off"}}},
	    {"no cloud administration", {false}, {1}, {{w::cmd_delete, "off"}, {w::cmd_newCloudService, "off"}}},
	};
	for (const auto& theCase : theCases)
	{
		// The privileges come first, because the states are worked out from the global user when
		// the commands are asked for.
		setCloudPrivileges(theCase.itsPrivileges);
		expectStates(commandsFor(theList, theCase.itsSelected), theCase.itsExpected, theCase.itsName);
	}

	// A service bucket in the bucket tree: its raw rights, whatever the user's history flags.
	setCloudPrivileges({true, true, false, true});
	// Service 3 has the history right but not the edit right. History is therefore expected on
	// although the no-history flag is set, and properties off although cloud administration is
	// granted.
	xwManagerCloudAccountSubscriptionList::filterByCloudServiceID theBucket(3);
	w::commandMap theMap;
	theList.getEnabledCommands(theMap, true, &theBucket);
	expectStates(theMap,
	             {{w::cmd_accessControl, "on"}, {w::cmd_properties, "off"}, {w::cmd_history, "on"}, {w::cmd_delete, "on"},
	              {w::cmd_newCloudService, "-"}},
	             "service bucket");
	// The map is reused. It is emptied so that entries of the service bucket cannot mix into the
	// comparison of the whole map.
	theMap.clear();
	theList.getEnabledCommands(theMap, true, nullptr);
	EXPECT_EQ(theMap, (w::commandMap{{w::cmd_newCloudService, true}}));
	// Delete is off for rows shown under a bucket filter.
	theMap.clear();
	// Cloud administration is still granted here, and deleting service 1 was possible without a
	// filter, so the bucket filter is what turns the command off.
	select(theList, {1});
	theList.getEnabledCommands(theMap, false, &theBucket);
	EXPECT_EQ(ipamliststest::stateOf(theMap, w::cmd_delete), "off");
}

// The wording depends on the number of services and on their kinds. Blue (Azure) and Orange (AWS)
// bring in the DNS text, and one such service is enough: {1, 5} mixes OpenStack with AWS and still
// gets it, while {2, 3} gets the plain plural.
TEST_F(CloudListRules, TheRemovalQuestionNamesTheServiceOrItsDNSServiceAndNoSendsNothing)
{
	fiveServices();
	xwManagerCloudList& theList = *window().getCloudList();
	theList.doUpdate();
	const struct
	{
		std::vector<un32> itsIDs;
		const char* itsQuestion;
	} theCases[] = {
	    {{1}, "Are you sure you want to remove the cloud service \"Stack one\"?"},
	    {{4}, "Removing a cloud service also removes its associated DNS service and zones. Are you sure you want to "
	          "remove the cloud service \"Blue\"?"},
	    {{1, 5}, "Removing cloud services also removes its associated DNS services and zones. Are you sure you want "
	             "to remove the selected cloud services?"},
	    {{2, 3}, "Are you sure you want to remove the selected cloud services?"},
	};
	for (const auto& theCase : theCases)
	{
		// The shown questions are compared as a whole list, so each case starts with an empty one
		// and with a single answer.
		xwtest::dialogManager().itsShown.clear();
		xwtest::dialogManager().itsAnswers = {qvDialogManager::answer_no};
		select(theList, theCase.itsIDs);
		EXPECT_TRUE(theList.doCommand(w::cmd_delete, false, nullptr));
		EXPECT_EQ(xwtest::dialogManager().itsShown, std::vector<std::string>{theCase.itsQuestion});
		// After \"no\" there must be no thread at work for the window, which shows that no removal
		// was started.
		EXPECT_EQ(window().countThreads(), 0u);
	}
	// A service that is gone by now stops the removal without a question.
	xwtest::dialogManager().itsShown.clear();
	// Service 1 exists and 77 does not. One missing ID stops the whole removal; it is not narrowed
	// to the services that are left.
	theList.doRemoveCloudServices({1, 77});
	theList.doRemoveCloudServices({77});
	EXPECT_TRUE(xwtest::dialogManager().itsShown.empty());
	// Only the return value is checked here: the list reports these commands as handled.
	for (const w::commandType theCommand : {w::cmd_properties, w::cmd_new, w::cmd_newCloudService})
		EXPECT_TRUE(theList.doCommand(theCommand, false, nullptr)) << theCommand;
}

// ---- account subscriptions

TEST_F(CloudListRules, SubscriptionsShowTheirAliasAndAreNamedAfterTheFirstVisibleRowsKind)
{
	// Subscriptions 12, 13 and 14 have no alias. Services 5, 4 and 1 supply an AWS, an Azure and
	// an OpenStack kind for the noun in the status line.
	fiveServices();
	gConfig.itsCloudAccountSubscriptions = {makeSubscription(11, 5, "Orange main", "main"),
	                                        makeSubscription(12, 5, "Orange spare"),
	                                        makeSubscription(13, 4, "Blue one"), makeSubscription(14, 1, "Stack"),
	                                        makeSubscription(15, 5, "Orange third", "third")};
	xwManagerCloudAccountSubscriptionList& theList = *window().getCloudAccountSubscriptionList();
	theList.doUpdate();
	EXPECT_EQ(rowText(theList, 11), "Orange main\tmain\t");
	EXPECT_EQ(rowText(theList, 12), "Orange spare\t\t");

	// A service bucket keeps exactly that service's subscriptions.
	xwManagerCloudAccountSubscriptionList::filterByCloudServiceID theOrange(5);
	// The filter is asked row by row, without being added to the tree, so this checks its matching
	// alone.
	std::vector<un32> theKept;
	for (xwTree::node* const theRow : theList.getTree()->getRootNodes())
		if (theOrange.matches(theRow))
			theKept.push_back(theList.getObjID(theRow));
	EXPECT_EQ(theKept, (std::vector<un32>{11, 12, 15}));

	const struct
	{
		std::vector<un32> itsFirst;
		const char* itsNoun;
	} theCases[] = {{{11}, "AWS cloud accounts"}, {{13}, "Azure subscriptions"}, {{14}, "cloud account subscriptions"}};
	// Each round moves its row to the top, and the order carries over: after the three rounds the
	// rows stand as 14, 13, 11, 12, 15.
	for (const auto& theCase : theCases)
	{
		// The first visible row decides.
		theList.getTree()->moveNode(rowOf(theList, theCase.itsFirst.front()), 0);
		const std::string theStatus = theList.getStatusString();
		EXPECT_NE(theStatus.find(theCase.itsNoun), std::string::npos) << theStatus;
	}
	// The window's quick filter passes three of the five rows: the count, and the first visible row's kind.
	xwTreeQuickFilter& theQuick = window().getQuickFilter();
	// \"orange\" matches the names of 11, 12 and 15 regardless of letter case. The OpenStack row
	// 14 is still on top but hidden, so the AWS noun in the status proves that hidden rows are
	// passed over.
	theQuick.setFilterStr("orange");
	theList.getTree()->addFilter(&theQuick);
	theList.getTree()->applyFilters();
	EXPECT_EQ(theList.getStatusString(), "3 of 5 AWS cloud accounts");
	// The quick filter belongs to the window. It is taken out of the tree and its text emptied, so
	// neither keeps the state of this check.
	theList.getTree()->removeFilter(&theQuick);
	theQuick.setFilterStr(std::string());
	EXPECT_EQ(getCloudSingularStatusStr(cloudType_aws), "AWS cloud account");
	EXPECT_EQ(getCloudPluralStatusStr(cloudType_openStack), "cloud account subscriptions");
}

// A subscription is judged by the rights of its cloud service, as the shared properties and
// history states show.
TEST_F(CloudListRules, SubscriptionCommandsOpenOneAndSetNoAddOrDelete)
{
	fiveServices();
	// Index 4 is service 5. Its subscription 11 must therefore show properties off, while 13 under
	// service 4 keeps them on.
	gConfig.itsCloudServices[4].itsCanEditProperties = false;
	gConfig.itsCloudAccountSubscriptions = {makeSubscription(11, 5, "Orange main", "main"),
	                                        makeSubscription(12, 5, "Orange spare"), makeSubscription(13, 4, "Blue")};
	xwManagerCloudAccountSubscriptionList& theList = *window().getCloudAccountSubscriptionList();
	const struct
	{
		const char* itsName;
		std::vector<un32> itsSelected;
		std::vector<ipamliststest::expectation> itsExpected;
	} theCases[] = {
	    {"nothing selected", {}, {{w::cmd_drillDown, "off"}, {w::cmd_open, "off"}, {w::cmd_delete, "-"}}},
	    {"one", {11}, {{w::cmd_open, "on"}, {w::cmd_drillDown, "on"}, {w::cmd_properties, "off"}, {w::cmd_history, "on"}}},
	    {"another kind", {13}, {{w::cmd_properties, "on"}}},
	    {"two", {11, 13}, {{w::cmd_open, "off"}, {w::cmd_history, "on"}, {w::cmd_accessControl, "-"}, {w::cmd_new, "-"},
	                       {w::cmd_delete, "-"}}},
	};
	for (const auto& theCase : theCases)
		expectStates(commandsFor(theList, theCase.itsSelected), theCase.itsExpected, theCase.itsName);

	// Properties of two rows and opening without a subscription bucket change nothing.
	select(theList, {11, 12});
	EXPECT_TRUE(theList.doCommand(w::cmd_properties, false, nullptr));
	select(theList, {11});
	// The bucket tree has no bucket for this subscription, so the lookup gives null. Opening must
	// accept that, report the command as handled and leave no bucket selected.
	EXPECT_EQ(theList.getBucketForCloudAccountSubscription(11), nullptr);
	EXPECT_TRUE(theList.doCommand(w::cmd_open, false, nullptr));
	EXPECT_EQ(window().getSelectedBucket(), nullptr);
}

// ---- cloud networks

TEST_F(CloudListRules, NetworkRowsAndTheirCommandsUnderASubscription)
{
	fiveServices();
	// Index 0 is service 1, the one behind subscription 14; it is used for the bucket without the
	// create right further down.
	gConfig.itsCloudServices[0].itsCanCreateNetwork = false;
	gConfig.itsCloudAccountSubscriptions = {makeSubscription(11, 5, "Orange main", "main"),
	                                        makeSubscription(14, 1, "Stack")};
	// Network 22 names subscription 99, which the cache does not hold: its row must still appear,
	// with an empty subscription column. It also has none of the three rights, which turns delete
	// and history off for the pair {21, 22}.
	gConfig.itsCloudNetworks = {makeNetwork(21, 11, "Orange net", "eu-west-1", "10.10.0.0/16,10.20.0.0/16"),
	                            makeNetwork(22, 99, "Lost net", "nowhere", "172.16.0.0/12", false)};
	xwManagerCloudNetworkList& theList = *window().getCloudNetworkList();
	theList.doUpdate();
	EXPECT_EQ(rowText(theList, 21), "Orange net\tOrange main\teu-west-1\t10.10.0.0/16,10.20.0.0/16\t");
	EXPECT_EQ(rowText(theList, 22), "Lost net\t\tnowhere\t172.16.0.0/12\t");
	EXPECT_EQ(rowOf(theList, 21)->icon, 17u);

	// Without custom-field definitions for networks there are no properties to edit.
	expectStates(commandsFor(theList, {21}),
	             {{w::cmd_properties, "off"}, {w::cmd_open, "on"}, {w::cmd_history, "on"}, {w::cmd_delete, "on"},
	              {w::cmd_newCloudNetwork, "off"}, {w::cmd_new, "off"}},
	             "one network");
	gConfig.setCustomFieldDefinition(objectType_cloudNetwork, {makeField(1, "Owner")});
	expectStates(commandsFor(theList, {21}), {{w::cmd_properties, "on"}}, "with a definition");
	expectStates(commandsFor(theList, {21, 22}), {{w::cmd_delete, "off"}, {w::cmd_history, "off"}}, "two");

	// Under a subscription bucket whose service may create networks, 110 and 82 are on and do nothing.
	xwManagerBucket theSubscription(objectType_cloudNetwork, 11, objectType_cloudAccountSubscription, "Orange main",
	                                nullptr, &theList, true, true, xwManagerBucket::type_list,
	                                new xwManagerCloudNetworkList::filterByCloudAccountSubscriptionID(11), false);
	// The create right is found through the bucket: subscription 11 belongs to service 5, which
	// may create networks. With no bucket selected, the same two commands were off above.
	theList.bucketSelected(&theSubscription);
	expectStates(commandsFor(theList, {}), {{w::cmd_newCloudNetwork, "on"}, {w::cmd_new, "on"}, {w::cmd_drillDown, "off"}},
	             "subscription bucket");
	// Both commands are reported as handled, and the thread count below shows that they start no
	// work.
	EXPECT_TRUE(theList.doCommand(w::cmd_new, false, nullptr));
	EXPECT_TRUE(theList.doCommand(w::cmd_newCloudNetwork, false, nullptr));
	EXPECT_EQ(window().countThreads(), 0u);
	xwManagerBucket theStack(objectType_cloudNetwork, 14, objectType_cloudAccountSubscription, "Stack", nullptr, &theList,
	                         true, true, xwManagerBucket::type_list,
	                         new xwManagerCloudNetworkList::filterByCloudAccountSubscriptionID(14), false);
	// Subscription 14 belongs to service 1, whose create right was taken away at the start, so the
	// same commands go off again.
	theList.bucketSelected(&theStack);
	expectStates(commandsFor(theList, {}), {{w::cmd_newCloudNetwork, "off"}, {w::cmd_new, "off"}}, "no create right");
	// Both buckets are locals of this test while the list belongs to the window, so the list is
	// told to drop the selection before they go.
	theList.bucketSelected(nullptr);

	// At the top of the bucket tree the cloud-administration privilege decides.
	for (const bool theAdmin : {true, false})
	{
		// Only the first field is given, so the other privileges keep their defaults and any
		// difference between the rounds comes from cloud administration.
		setCloudPrivileges({theAdmin});
		w::commandMap theMap;
		theList.getEnabledCommands(theMap, true, nullptr);
		EXPECT_EQ(theMap, (w::commandMap{{w::cmd_newCloudNetwork, theAdmin}}));
	}

	// Removing two asks the plural question without looking them up.
	xwtest::dialogManager().itsAnswers = {qvDialogManager::answer_no};
	// Network 77 does not exist, yet the question is asked, unlike for cloud services, where a
	// missing ID ends the removal silently. A single network has to be looked up, as its question
	// names it.
	theList.doRemoveCloudNetworks({21, 77});
	xwtest::dialogManager().itsAnswers = {qvDialogManager::answer_no};
	theList.doRemoveCloudNetworks({21});
	// The list was not cleared in between, so it holds both questions in the order they were
	// asked.
	EXPECT_EQ(xwtest::dialogManager().itsShown,
	          (std::vector<std::string>{"Are you sure you want to remove the selected cloud networks?",
	                                    "Are you sure you want to remove the cloud network \"Orange net\"?"}));
	EXPECT_EQ(theList.getBucketForCloudNetwork(21), nullptr);

	// "Yes" starts the removal under the plural progress text (no central server here: it fails).
	ThreadTitles theTitles;
	// The title recorder above already exists at this point, so it is in place when the removal
	// thread starts.
	xwtest::dialogManager().itsAnswers = {qvDialogManager::answer_yes};
	theList.doRemoveCloudNetworks({21, 22});
	EXPECT_EQ(theTitles.itsTitles, std::vector<std::string>{"Removing Cloud Networks..."});
	// The removal runs on a thread of the window; the test waits for it to end, so that it is not
	// still at work when the window is torn down.
	EXPECT_TRUE(xwtest::idleUntil([this] { return window().countThreads() == 0; }, 20000));
}

// ---- appliances

// Command 9 opens one history window per selected object, of the list's object type, under the
// manager window.
TEST_F(CloudListRules, HistoryOpensOneWindowPerSelectedObjectOfTheListsType)
{
	gConfig.itsCloudServices = {makeService(1, "Stack one", "OpenStack"), makeService(2, "Blue", "Azure")};
	gConfig.itsCloudAccountSubscriptions = {makeSubscription(11, 1, "main")};
	gConfig.itsCloudNetworks = {makeNetwork(21, 11, "net", "north", "10.0.0.0/16")};
	struct historyCase
	{
		xwManagerList* itsList;
		std::vector<un32> itsIDs;
		objectType itsType;
	};
	for (const historyCase& theCase :
	     {historyCase{window().getCloudList(), {1, 2}, objectType_cloudService},
	      historyCase{window().getCloudAccountSubscriptionList(), {11}, objectType_cloudAccountSubscription},
	      historyCase{window().getCloudNetworkList(), {21}, objectType_cloudNetwork}})
	{
		// The three cases share the same checks, so a failure has to say which object type it was
		// for.
		SCOPED_TRACE(theCase.itsType);
		// Walks the subcontrollers by index until a null ends the list and keeps those that are
		// history windows. It is a lambda because each case needs the list twice, after opening
		// and after closing.
		const auto theHistoryWindows = [this] {
			std::vector<xwHistoryQueryWindow*> theWindows;
			for (unsigned n = 0; qvController* const theController = window().getNthSubcontroller(n, nullptr); ++n)
				if (xwHistoryQueryWindow* const theWindow = dynamic_cast<xwHistoryQueryWindow*>(theController))
					theWindows.push_back(theWindow);
			return theWindows;
		};
		theCase.itsList->doUpdate();
		select(*theCase.itsList, theCase.itsIDs);
		theCase.itsList->doCommand(w::cmd_history, false, nullptr);
		std::vector<xwHistoryQueryWindow*> theWindows = theHistoryWindows();
		// Stops the test on a wrong number, so the checks below run on one window per ID: two for
		// the services, one each for the subscription and the network.
		ASSERT_EQ(theWindows.size(), theCase.itsIDs.size());
		// The windows open in the selection's order, which is the rows' order in memory, not the
		// IDs': each selected object has one window of its own.
		for (const un32 theID : theCase.itsIDs)
			EXPECT_EQ(std::count_if(theWindows.begin(), theWindows.end(),
			                        [&](xwHistoryQueryWindow* inWindow)
			                        { return inWindow->isWorkingWith(theCase.itsType, theID); }),
			          1)
			    << theID;
		// Closing runs over the list collected earlier, not over the live subcontrollers, whose
		// indexes may shift as windows go. Ending with none lets the next case count its own
		// windows from zero.
		for (xwHistoryQueryWindow* const theWindow : theWindows)
			theWindow->attemptClose(true);
		EXPECT_TRUE(theHistoryWindows().empty());
	}
}

TEST_F(CloudListRules, AppliancesShowTheirStateAndAnInaccessibleOneIsGreyedAndMarked)
{
	// The three appliances cover the texts checked below: type 1 reads DDI and 2 Caching; state 0
	// reads Unknown, 1 OK and 2 Unreachable. Number 3 has no address and is not initialised.
	gConfig.updateAppliances({makeAppliance(1, "edge1", "192.0.2.10", 1, 1), makeAppliance(2, "edge2", "192.0.2.11", 2, 2),
	                          makeAppliance(3, "fresh", nullptr, 1, 0, false)},
	                         true);
	xwManagerApplianceList& theList = *window().getApplianceList();
	EXPECT_EQ(theList.getTitle(), "appliances");
	theList.doUpdate();
	EXPECT_EQ(rowText(theList, 1), "edge1\t192.0.2.10\tDDI\tOK\t");
	EXPECT_EQ(rowText(theList, 2), "edge2\t192.0.2.11\tCaching\tUnreachable\t");
	EXPECT_EQ(rowText(theList, 3), "fresh\t\tDDI\tUnknown\t");
	// An appliance in state OK has the normal colour and no overlay, which is given as -1; the
	// other two must be grey, inactive and marked with overlay 18.
	EXPECT_EQ(rowOf(theList, 1)->color, xwTree::color_normal);
	EXPECT_FALSE(rowOf(theList, 1)->inactive);
	EXPECT_EQ(theList.getOverlayIcon(rowOf(theList, 1)), -1);
	for (const un32 theID : {2u, 3u})
	{
		EXPECT_EQ(rowOf(theList, theID)->color, xwTree::color_grey) << theID;
		EXPECT_TRUE(rowOf(theList, theID)->inactive) << theID;
		EXPECT_EQ(theList.getOverlayIcon(rowOf(theList, theID)), 18) << theID;
	}
	// The address column sorts by the address bytes, the unset address first.
	EXPECT_LT(theList.compareNodes(rowOf(theList, 3), rowOf(theList, 1), 1), 0);
	EXPECT_LT(theList.compareNodes(rowOf(theList, 1), rowOf(theList, 2), 1), 0);
}

TEST_F(CloudListRules, ApplianceCommandsNeedTheAdministrationPrivilegeAndDoNothing)
{
	gConfig.updateAppliances({makeAppliance(1, "edge1", "192.0.2.10", 1, 1), makeAppliance(2, "edge2", "192.0.2.11", 2, 2),
	                          makeAppliance(3, "fresh", nullptr, 1, 0, false)},
	                         true);
	xwManagerApplianceList& theList = *window().getApplianceList();
	// Appliance 2 is unreachable, which blocks properties and drill-down but not delete. Appliance
	// 3 is the one to initialise. Selecting {1, 3} drops initialize and command 74 from the map
	// but keeps command 73 in it as off. In the case without the privilege view-all-history is
	// set, and history is still off: appliance administration is needed first.
	const struct
	{
		const char* itsName;
		cloudPrivileges itsPrivileges;
		std::vector<un32> itsSelected;
		std::vector<ipamliststest::expectation> itsExpected;
	} theCases[] = {
	    {"an unreachable one", {}, {2}, {{w::cmd_properties, "off"}, {w::cmd_drillDown, "off"}, {w::cmd_delete, "on"}}},
	    {"two", {}, {1, 3},
	     {{w::cmd_initialize, "-"}, {w::cmd_applianceCommand74, "-"}, {w::cmd_applianceCommand73, "off"},
	      {w::cmd_delete, "on"}}},
	    {"one to initialise", {}, {3},
	     {{w::cmd_delete, "on"}, {w::cmd_initialize, "on"}, {w::cmd_applianceCommand73, "on"},
	      {w::cmd_applianceCommand74, "on"}}},
	    {"an initialised one", {}, {1}, {{w::cmd_initialize, "off"}, {w::cmd_properties, "on"}, {w::cmd_drillDown, "on"}}},
	    {"history with view-all", {true, true, true}, {1}, {{w::cmd_history, "on"}}},
	    {"without the privilege", {true, false, true}, {3},
	     {{w::cmd_delete, "off"}, {w::cmd_history, "off"}, {w::cmd_initialize, "off"}, {w::cmd_applianceCommand73, "off"},
	      {w::cmd_applianceCommand74, "off"}, {w::cmd_new, "off"}, {w::cmd_newAppliance, "off"}}},
	    {"nothing selected", {}, {}, {{w::cmd_delete, "off"}, {w::cmd_properties, "-"}, {w::cmd_new, "on"}}},
	};
	for (const auto& theCase : theCases)
	{
		setCloudPrivileges(theCase.itsPrivileges);
		expectStates(commandsFor(theList, theCase.itsSelected), theCase.itsExpected, theCase.itsName);
	}
	setCloudPrivileges({});
	w::commandMap theMap;
	// At the top of the bucket tree the map must hold the new-appliance command and nothing else.
	theList.getEnabledCommands(theMap, true, nullptr);
	EXPECT_EQ(theMap, (w::commandMap{{w::cmd_newAppliance, true}}));

	// With two rows selected, each command is called directly, also those that the states above
	// would not offer, and each must report itself as handled.
	select(theList, {1, 2});
	for (const w::commandType theCommand :
	     {w::cmd_open, w::cmd_drillDown, w::cmd_delete, w::cmd_history, w::cmd_properties, w::cmd_initialize,
	      w::cmd_applianceCommand73, w::cmd_applianceCommand74, w::cmd_new, w::cmd_newAppliance})
		EXPECT_TRUE(theList.doCommand(theCommand, false, nullptr)) << theCommand;
	std::vector<xwAppliance> theLeft;
	gConfig.getAppliances(theLeft);
	// Delete was among the commands, so three appliances left and no running thread show that it
	// removed nothing and started nothing.
	EXPECT_EQ(theLeft.size(), 3u);
	EXPECT_EQ(window().countThreads(), 0u);
}
