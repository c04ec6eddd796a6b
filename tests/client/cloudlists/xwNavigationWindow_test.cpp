// The manager window's navigation and object services against the stand-in: jumping to an address,
// a subnet, a range title or a name, showing an object's row, finding rows, and the options,
// properties and reconnection of objects given by reference.
#include <algorithm>
#include <functional>
#include <memory>

#include "../ipamlists/xwIPAMWindowDouble.h"
#include "../ipamlists/xwListWindow.h"
#include "engine/ManagerLists/xwCloudListRules.h"
#include "engine/ManagerLists/xwManagerBucket.h"
#include "engine/ManagerLists/xwManagerDHCPServerList.h"
#include "engine/ManagerLists/xwManagerList.h"
#include "engine/ManagerLists/xwManagerScopeList.h"
#include "util/qvMessageReporter.h"
#include "xwCloudFakeCache.h"
#include "xwCloudListsTest.h"

using namespace cloudliststest;

namespace
{
typedef xwManagerWindow w;

// The texts of the messages queued since the last call.
std::vector<std::string> takeMessages()
{
	std::vector<std::string> theTexts;
	qvMessageReporter::messageLevel theLevel;
	qvMessage theMessage;
	// The loop runs until getFirstMessage returns false, so a call leaves the queue empty and the
	// next one sees new messages alone. Reading the texts with takeMessages() therefore also
	// resets them for the following check.
	while (qvMessageReporter::getFirstMessage(theLevel, theMessage))
		theTexts.push_back(theMessage.buildMessage());
	return theTexts;
}

// A skin that selects what the window asks it to, as a front end's list would.
class SelectingManagerSkin : public ipamliststest::CountingManagerSkin
{
public:
	// Applies the selection to the tree itself instead of calling the base class, because the
	// tests read the result back with getSelectedObjects.
	void selectNode(xwTree* inTree, xwTree::node* inNode, bool inSelect, bool inExclusive,
	                bool inExpandParents) override
	{
		++itsSelections;
		inTree->selectNode(inNode, inSelect, inExclusive, inExpandParents);
	}
	// Notes the tree first and then lets the base class do its own work. A tree reloaded twice
	// stands in the list twice, so tests look for presence or for a count of 0.
	void reloadTree(xwTree* inTree) override
	{
		itsReloadedTrees.push_back(inTree);
		CountingManagerSkin::reloadTree(inTree);
	}
	// Counts calls to selectNode, not selected rows; a call with inSelect false would count too.
	unsigned itsSelections = 0;
	// The pointers are compared for identity and are not owned. Tests clear the list just before
	// the step whose reloads they want to see.
	std::vector<xwTree*> itsReloadedTrees;
};

// The IDs of the list's selected rows.
std::vector<un32> selectedIDs(xwManagerList& inList)
{
	std::vector<un32> theIDs;
	inList.getSelectedObjects(false, nullptr, theIDs);
	return theIDs;
}

// The skin and the factory are made in open() and not in the constructor, so both pointers are
// null until a test calls it.
class NavigationWindow : public CloudStandin
{
protected:
	// The order matters: the session is started first, its messages are thrown away so that they
	// don't count in a test, and the window gets its owner before it is told of the login. The
	// factory comes last because it is given the window's address.
	void open()
	{
		start();
		takeMessages();
		itsSkin = std::make_unique<SelectingManagerSkin>();
		window().setOwner(gApp);
		window().userHasLoggedIn();
		itsFactory = std::make_unique<ipamliststest::RecordingWindowFactory>(&window());
	}
	void TearDown() override
	{
		// The skin is null when a test ended before open() had made it; then there is no window to
		// wait for.
		if (itsSkin)
		{
			// Window threads may still be running at the end of a test, so they get time to finish
			// before the window goes. The result is not checked: after the limit the teardown
			// carries on. The factory is released before the skin because it was built on the
			// skin's window, and both go before the base class ends the session.
			xwtest::idleUntil([this] { return window().countThreads() == 0; }, 20000);
			itsFactory.reset();
			itsSkin.reset();
		}
		CloudStandin::TearDown();
	}
	// Dereferences itsSkin, so it is valid only between open() and the end of TearDown's block.
	xwManagerWindow& window() { return *itsSkin->window(); }

	std::unique_ptr<SelectingManagerSkin> itsSkin;
	std::unique_ptr<ipamliststest::RecordingWindowFactory> itsFactory;
};
}

TEST_F(NavigationWindow, AnAddressIsLookedUpAtTheCentralServerAndItsRangeOpened)
{
	open();
	EXPECT_TRUE(window().doJumpTo(std::string("192.0.2.5")));
	// The request is checked right after doJumpTo with no idling, so the lookup has to be complete
	// when the call returns.
	EXPECT_EQ(sent(), std::vector<std::string>{"GetRangeByIPAddress"});
	// "openScopeSubrangesAsScopes" is 0: the range window, without asking for scopes.
	EXPECT_EQ(itsFactory->itsCalls, std::vector<std::string>{"range window 192.0.2.0/24"});
	// front() on an empty vector is undefined, so the test stops here if no window was made.
	ASSERT_EQ(itsFactory->itsCreated.size(), 1u);
	auto* const theWindow = dynamic_cast<ipamliststest::RecordingRangeWindow*>(itsFactory->itsCreated.front());
	ASSERT_NE(theWindow, nullptr);
	EXPECT_EQ(theWindow->itsJumps, std::vector<std::string>{"192.0.2.5"});

	// An address whose range the client does not know, and one the central server has no range for.
	EXPECT_FALSE(window().doJumpTo(std::string("198.51.100.7")));
	EXPECT_FALSE(window().doJumpTo(std::string("203.0.113.9")));
	// Both failed jumps share this one reading, so it proves that at least one message was queued,
	// not which jump queued it.
	const std::vector<std::string> theMessages = takeMessages();
	EXPECT_FALSE(theMessages.empty());
}

TEST_F(NavigationWindow, SubnetsTitlesNamesAndNonsense)
{
	open();
	const struct
	{
		const char* itsText;
		bool itsAnswer;
		// Null means that the jump must queue no message at all.
		const char* itsMessage;
	} theCases[] = {
	    {"10.11.0.0/24", true, nullptr},
	    {"10.99.0.0/24", false,
	     "The IP Address Range \"10.99.0.0/24\" was not found.  Please double-check the name and try again."},
	    {"www.example.com", false, "Unable to find a zone containing the record \"www.example.com\"."},
	    {"", false, "Please enter an IP address, subnet, host or zone name to jump directly to it."},
	    {"two words", false, "Please enter an IP address, subnet, host or zone name to jump directly to it."},
	};
	for (const auto& theCase : theCases)
	{
		// The text is wrapped in std::string to pick the text overload; doJumpTo also takes an
		// object reference, as used further down.
		EXPECT_EQ(window().doJumpTo(std::string(theCase.itsText)), theCase.itsAnswer) << theCase.itsText;
		const std::vector<std::string> theMessages = takeMessages();
		if (theCase.itsMessage)
		{
			ASSERT_EQ(theMessages.size(), 1u) << theCase.itsText;
			// Looks for the expected text inside the message, so wording around it does not
			// matter. The size check above guarantees that element 0 exists.
			EXPECT_NE(theMessages[0].find(theCase.itsMessage), std::string::npos) << theMessages[0];
		}
		else
			EXPECT_TRUE(theMessages.empty()) << theCase.itsText;
	}
	EXPECT_TRUE(sent().empty());
	EXPECT_EQ(itsFactory->itsCalls, std::vector<std::string>{"range window 10.11.0.0/24"});

	// A container opens its properties without any request.
	EXPECT_TRUE(window().doJumpTo(qvObjReference(objectType_range, 16)));
	// An unknown ID fails for a type that is otherwise accepted, and a DNS zone reference fails as
	// well.
	EXPECT_FALSE(window().doJumpTo(qvObjReference(objectType_range, 404)));
	EXPECT_FALSE(window().doJumpTo(qvObjReference(objectType_dnsZone, 100)));
	EXPECT_TRUE(sent().empty());
}

TEST_F(NavigationWindow, ObjectServicesByReference)
{
	open();
	EXPECT_FALSE(window().showOptionsFor(qvObjReference(objectType_dnsZone, 404)));
	EXPECT_FALSE(window().showPropertiesFor(qvObjReference(objectType_dnsZone, 100)));
	EXPECT_TRUE(window().showPropertiesFor(qvObjReference(objectType_range, 16)));
	EXPECT_FALSE(window().showPropertiesFor(qvObjReference(objectType_range, 404)));
	EXPECT_TRUE(window().showPropertiesFor(qvObjReference(objectType_range, 11)));
	// Two calls above returned true, for ranges 16 and 11, but just range 11 appears here: the
	// container's properties do not pass through the recording factory.
	EXPECT_EQ(itsFactory->itsCalls, std::vector<std::string>{"properties 10.11.0.0/24"});
	// A DHCP server or a DNS server that is not cached reconnects nothing and says so.
	EXPECT_FALSE(window().doReconnectFor(qvObjReference(objectType_dhcpServer, 404)));
	EXPECT_FALSE(window().doReconnectFor(qvObjReference(objectType_dnsServer, 404)));
	EXPECT_FALSE(window().doReconnectFor(qvObjReference(objectType_dnsZone, 100)));
	// A cached DNS server: its options are there to show, and its reconnection goes to the stand-in.
	EXPECT_TRUE(window().showOptionsFor(qvObjReference(objectType_dnsServer, 1)));
	EXPECT_FALSE(window().showOptionsFor(qvObjReference(objectType_dnsServer, 404)));
	EXPECT_TRUE(window().doReconnectFor(qvObjReference(objectType_dnsServer, 1)));
	// The true returned by doReconnectFor does not mean that the request has been sent; it goes
	// out on a window thread, so the journal is read after the threads have ended.
	xwtest::idleUntil([this] { return window().countThreads() == 0; }, 20000);
	const std::vector<std::string> theSent = sent();
	// Counts the one name instead of comparing the whole list, since other requests may accompany
	// the reconnection.
	EXPECT_EQ(std::count(theSent.begin(), theSent.end(), "Reconnect"), 1);
	EXPECT_FALSE(window().showCustomFieldEditDialog(objectType_range, {11}));
	EXPECT_FALSE(window().doAccessControlDialog(objectType_cloudService, {1}));
	EXPECT_TRUE(window().showHelpFor("manager"));
	// The properties of range 11 were opened above, but they do not count as a range list window.
	EXPECT_EQ(window().getIPAMRangeListWindow(11), nullptr);
}

TEST_F(NavigationWindow, ObjectServicesByReferenceDispatchByObjectType)
{
	open();
	const auto theReference = [](objectType inType, un32 inID) { return qvObjReference(inType, inID); };
	const struct
	{
		const char* itsName;
		// The calls are stored here and run in the loop below, in table order. They capture by
		// reference, so theReference must stay alive until the loop is done.
		std::function<bool()> itsCall;
		// True does not always mean that the object is cached: the options of scope 404 answer
		// true, while its properties, and the options of DHCP server 404, answer false.
		bool itsAnswer;
	} theCases[] = {
	    {"options of a cached DHCP server", [&] { return window().showOptionsFor(theReference(objectType_dhcpServer, 12)); },
	     true},
	    {"options of an uncached DHCP server",
	     [&] { return window().showOptionsFor(theReference(objectType_dhcpServer, 404)); }, false},
	    {"options of a scope", [&] { return window().showOptionsFor(theReference(objectType_dhcpScope, 404)); }, true},
	    {"options of a range", [&] { return window().showOptionsFor(theReference(objectType_range, 11)); }, false},
	    {"properties of a cached DHCP server",
	     [&] { return window().showPropertiesFor(theReference(objectType_dhcpServer, 12)); }, true},
	    {"properties of an uncached DHCP server",
	     [&] { return window().showPropertiesFor(theReference(objectType_dhcpServer, 404)); }, false},
	    {"properties of an uncached scope",
	     [&] { return window().showPropertiesFor(theReference(objectType_dhcpScope, 404)); }, false},
	    {"properties of an appliance", [&] { return window().showPropertiesFor(theReference(objectType_appliance, 1)); },
	     false},
	    {"reconnection of a range", [&] { return window().doReconnectFor(theReference(objectType_range, 11)); }, false},
	};
	for (const auto& theCase : theCases)
		EXPECT_EQ(theCase.itsCall(), theCase.itsAnswer) << theCase.itsName;
	// These three checks cover the whole table: even the calls that returned true asked the
	// factory for nothing, started no thread and sent no request.
	EXPECT_TRUE(itsFactory->itsCalls.empty());
	EXPECT_EQ(window().countThreads(), 0u);
	EXPECT_TRUE(sent().empty());

	// A cached DHCP server is reconnected at the central server (and the configuration reloaded).
	EXPECT_TRUE(window().doReconnectFor(qvObjReference(objectType_dhcpServer, 12)));
	ASSERT_TRUE(xwtest::idleUntil([this] { return window().countThreads() == 0; }, 20000));
	const std::vector<std::string> theSent = sent();
	ASSERT_FALSE(theSent.empty());
	// The reconnection must come before any request of the reload that follows it, and must be
	// sent once.
	EXPECT_EQ(theSent.front(), "Reconnect");
	EXPECT_EQ(std::count(theSent.begin(), theSent.end(), "Reconnect"), 1);
}

TEST_F(NavigationWindow, RangeCustomFieldValuesReachTheRangeAndTheScopeLists)
{
	open();
	// Threads from the login must end first, or a late reload could be mistaken for one caused by
	// setCustomFields.
	ASSERT_TRUE(xwtest::idleUntil([this] { return window().countThreads() == 0; }, 20000));
	// Defines field 1, the ID that the value "rack 3" carries below, before the rows are built.
	gConfig.setCustomFieldDefinition(objectType_range, {makeField(1, "Owner")});
	xwManagerList& theRanges = *window().getAddressRangeList();
	xwManagerList& theScopes = *static_cast<xwManagerList*>(window().getScopeList());
	// Builds the range rows so that row 11 exists; the reloads this causes are then cleared from
	// the record.
	theRanges.doUpdate();
	itsSkin->itsReloadedTrees.clear();
	vuzCustomFieldValuesObjectID theValues;
	theValues.objectId = 11;
	theValues.values = {{1, "rack 3"}};
	window().setCustomFields(objectType_range, {theValues});
	// The 0 is a placeholder ID; getRangeByID fills the object.
	xwIPAMRange theRange(0);
	ASSERT_TRUE(gConfig.getRangeByID(11, theRange));
	ASSERT_EQ(theRange.itsCustomFields.size(), 1u);
	EXPECT_EQ(theRange.itsCustomFields[0].value, "rack 3");
	// A reference to the skin's own list, not a copy, so the checks after the second clear() see
	// the new contents.
	const std::vector<xwTree*>& theReloaded = itsSkin->itsReloadedTrees;
	EXPECT_NE(std::find(theReloaded.begin(), theReloaded.end(), theRanges.getTree()), theReloaded.end());
	EXPECT_NE(std::find(theReloaded.begin(), theReloaded.end(), theScopes.getTree()), theReloaded.end());
	xwTree::node* const theRow = ipamliststest::rowOf(theRanges, 11);
	ASSERT_NE(theRow, nullptr);
	// The test does not call doUpdate again after setting the value, so the row has to show "rack
	// 3" through setCustomFields alone.
	EXPECT_NE(theRow->getStr().find("rack 3"), std::string::npos) << theRow->getStr();

	// Values of another kind leave both lists alone.
	itsSkin->itsReloadedTrees.clear();
	window().setCustomFields(objectType_cloudService, {});
	EXPECT_EQ(std::count(theReloaded.begin(), theReloaded.end(), theRanges.getTree()), 0);
	EXPECT_EQ(std::count(theReloaded.begin(), theReloaded.end(), theScopes.getTree()), 0);
}

TEST_F(NavigationWindow, TheSelectedDHCPServerComesFromTheScopeBucketFilterOrTheServerList)
{
	open();
	EXPECT_EQ(window().getSelectedDHCPServerID(), kNoObjectID);
	EXPECT_EQ(window().getSelectedDNSServer(), nullptr);

	// The bucket of server 12 under the DHCP servers shows its scopes through a server filter.
	window().updateBucketTree();
	xwManagerBucket* const theServerBucket = xwCloudListRules::findBucketUnder(
	    window(), window().getBaseBucket(objectType_dhcpServer), [](xwTree::filter* inFilter) {
		    // The cast gives null for a bucket with another kind of filter, so the ID is read only
		    // from a server filter.
		    const auto* const theFilter = dynamic_cast<const xwManagerScopeList::filterByServerID*>(inFilter);
		    return theFilter && theFilter->itsServerID == 12;
	    });
	ASSERT_NE(theServerBucket, nullptr);
	window().switchToBucket(theServerBucket);
	// No row has been selected yet; the 12 comes from the bucket's filter.
	EXPECT_EQ(window().getSelectedDHCPServerID(), 12u);

	// The DHCP server list: its selected row, and without one nothing.
	window().switchToBucket(window().getBaseBucket(objectType_dhcpServer));
	// getSelectedList follows the current bucket, so it is called after the switch.
	xwManagerList& theServers = *window().getSelectedList();
	ASSERT_EQ(theServers.getObjectType(), objectType_dhcpServer);
	theServers.doUpdate();
	ipamliststest::select(theServers, {});
	EXPECT_EQ(window().getSelectedDHCPServerID(), kNoObjectID);
	ipamliststest::select(theServers, {12});
	EXPECT_EQ(window().getSelectedDHCPServerID(), 12u);
}

TEST_F(NavigationWindow, ACachedDHCPServerIsShownInItsListAndAnUncachedOneIsNot)
{
	open();
	window().updateBucketTree();
	// The server list's rows, as its rebuild cycle leaves them.
	static_cast<xwManagerList*>(window().getDHCPServerList())->doUpdate();
	// Starts from another bucket, so that a change to the DHCP servers, or the lack of one, can be
	// seen.
	window().switchToBucket(window().getBaseBucket(objectType_range));
	xwManagerBucket* const theRanges = window().getSelectedBucket();
	ASSERT_NE(theRanges, nullptr);

	// Not cached: false, and the current bucket stays.
	EXPECT_FALSE(window().showInManagerWindow(qvObjReference(objectType_dhcpServer, 404)));
	EXPECT_EQ(window().getSelectedBucket(), theRanges);
	EXPECT_EQ(itsSkin->itsSelections, 0u);

	EXPECT_TRUE(window().showInManagerWindow(qvObjReference(objectType_dhcpServer, 12)));
	EXPECT_EQ(window().getSelectedBucket(), window().getBaseBucket(objectType_dhcpServer));
	xwManagerList& theServers = *window().getSelectedList();
	EXPECT_EQ(theServers.getObjectType(), objectType_dhcpServer);
	EXPECT_EQ(selectedIDs(theServers), std::vector<un32>{12});
	// One call to the skin is enough for the whole jump; the bucket switch adds none to the count.
	EXPECT_EQ(itsSkin->itsSelections, 1u);
	EXPECT_TRUE(sent().empty());
}

TEST_F(NavigationWindow, FindSelectsTheNextMatchingRowAndNothingPastTheLast)
{
	open();
	window().updateBucketTree();
	window().switchToBucket(window().getBaseBucket(objectType_range));
	xwManagerList& theRanges = *window().getSelectedList();
	ASSERT_EQ(theRanges.getObjectType(), objectType_range);
	theRanges.doUpdate();
	ipamliststest::select(theRanges, {});
	// Texts are compared without regard to case; the rows in address order, one search per step.
	const struct
	{
		const char* itsText;
		// The selection expected after the step. A search without a hit leaves the old one, so a
		// repeated ID means nothing was found further on.
		std::vector<un32> itsSelected;
	} theSteps[] = {
	    {"10.1", {11}}, {"10.1", {12}}, {"10.16", {16}},
	    // Row 16 is the last that holds "10.1": the search does not wrap round.
	    {"10.1", {16}},
	    {"192.0.2", {4}}, {"192.0.2", {4}}, {"10.11", {4}}, {"nowhere", {4}},
	};
	for (const auto& theStep : theSteps)
	{
		// Each search starts after the row selected by the step before, so the order of the table
		// matters. "10.1" goes from nothing to 11, then to 12; "10.11" finds nothing from row 4
		// because row 11 lies before it.
		window().find(theStep.itsText);
		EXPECT_EQ(selectedIDs(theRanges), theStep.itsSelected) << theStep.itsText;
	}
	// With nothing selected the search starts at the first row.
	ipamliststest::select(theRanges, {});
	window().find("10.11.0.0/24");
	EXPECT_EQ(selectedIDs(theRanges), std::vector<un32>{11});
	EXPECT_TRUE(sent().empty());
}
