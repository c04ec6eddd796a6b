// The command rules of the address range list and the operations behind them that need no
// central server: windows through the recording factory, titles and XML.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <memory>

#include "controllers/xwFolderFilter.h"
#include "engine/ManagerLists/xwManagerAddressRangeList.h"
#include "engine/ManagerLists/xwManagerBucket.h"
#include "../support/xwTestApplication.h"
#include "xwFakeCache.h"
#include "xwIPAMWindowDouble.h"
#include "xwListWindow.h"

using namespace ipamliststest;

namespace
{
// Most tests here put ranges, scopes, servers or settings into a FakeCache, let the range list of
// the skin's window work on them and compare command states, titles or recorded factory calls with
// literal values. Command tests mostly go through commandsFor, which rebuilds the list, selects
// rows by ID and collects the command map. Cache contents, settings and privileges are shared
// state that the list reads, so a case sets them before it asks for states. The XML test differs:
// it calls a static method on ranges built in place and needs neither cache nor list.
typedef xwManagerWindow w;

class RangeCommandsTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		xwtest::app();
		itsSkin = std::make_unique<CountingManagerSkin>();
	}
	// The reference belongs to the skin's window, so it is usable from SetUp on and as long as
	// itsSkin lives.
	xwManagerAddressRangeList& list() { return *itsSkin->window()->getAddressRangeList(); }
	// The commands for the selection of these ranges in the right-hand list.
	w::commandMap commandsFor(const std::vector<un32>& inIDs)
	{
		// The rebuild comes first because select needs rows for the IDs, and because callers in a
		// loop change the cached ranges between two calls.
		list().doUpdate();
		select(list(), inIDs);
		w::commandMap theMap;
		list().getEnabledCommands(theMap, false, nullptr);
		return theMap;
	}

	// Members are destroyed in reverse order, so the skin with its lists goes before the cache
	// those lists were filled from.
	FakeCache itsCache;
	std::unique_ptr<CountingManagerSkin> itsSkin;
};

}

TEST_F(RangeCommandsTest, TheRulesOfTheSelectedRanges)
{
	xwIPAMRange theLeaf = makeRange(1, "10.9.0.0", "10.9.0.255");
	xwIPAMRange theParent = makeRange(2, "10.10.0.0", "10.10.255.255");
	xwIPAMRange theChild = makeRange(3, "10.10.1.0", "10.10.1.255");
	xwIPAMRange theContainer = makeRange(4, "172.16.0.0", "172.31.255.255", 2);
	// 201 addresses are not a power of two, so these bounds cannot be written as one CIDR block.
	xwIPAMRange theOddRange = makeRange(5, "192.168.1.0", "192.168.1.200");
	xwIPAMRange theSingle = makeRange(6, "192.168.2.1", "192.168.2.1");
	// 65536 addresses, 2 to the 16th, so this is the single block 2001:db8::/112.
	xwIPAMRange theIPv6 = makeRange(7, "2001:db8::", "2001:db8::ffff");
	xwIPAMRange theReadOnlyContainer = makeRange(8, "172.32.0.0", "172.32.255.255", 2);
	// Flag 4 is what the case "a container without the edit right" turns on: container 4 keeps it
	// and has containerCommand33 on, this one loses it and has it off.
	theReadOnlyContainer.itsAccessFlags[4] = false;
	itsCache.ranges({theLeaf, theParent, theChild, theContainer, theOddRange, theSingle, theIPv6,
	                 theReadOnlyContainer});
	// A DHCP server that grants scope creation.
	itsCache.servers({makeServer(1, "isc", voskDHCPServerType_isc)});

	// A row names just the commands its case is about; the states of the others are not compared.
	// "off" and "-" are different results, so one must not be replaced by the other when a rule
	// changes.
	const struct
	{
		const char* itsName;
		std::vector<un32> itsSelection;
		std::vector<expectation> itsExpected;
	} kCases[] = {
	    {"a range without children or scope",
	     {1},
	     {{w::cmd_addressUtilization, "on"}, {w::cmd_rangeCommand48, "on"}, {w::cmd_rangeProperties, "on"},
	      {w::cmd_rangeCommand28, "on"}, {w::cmd_createScope, "on"}, {w::cmd_rangeCommand27, "on"},
	      {w::cmd_containerProperties, "off"}, {w::cmd_drillDown, "-"}, {w::cmd_open, "on"}}},
	    {"a range with a child",
	     {2},
	     {{w::cmd_addressUtilization, "off"}, {w::cmd_rangeCommand48, "off"}, {w::cmd_rangeCommand51, "off"},
	      {w::cmd_rangeCommand28, "-"}, {w::cmd_createScope, "on"}}},
	    {"a container",
	     {4},
	     {{w::cmd_containerProperties, "on"}, {w::cmd_drillDown, "on"}, {w::cmd_rangeProperties, "off"},
	      {w::cmd_addressUtilization, "off"}, {w::cmd_rangeCommand48, "off"}, {w::cmd_rangeCommand29, "off"},
	      {w::cmd_createScope, "off"}, {w::cmd_rangeCommand32, "off"}, {w::cmd_setMonitoring, "off"},
	      {w::cmd_removeMonitoring, "off"}, {w::cmd_rangeCommand121, "off"}, {w::cmd_rangeCommand122, "off"},
	      {w::cmd_containerCommand33, "on"}, {w::cmd_open, "off"}}},
	    {"a container without the edit right", {8}, {{w::cmd_containerCommand33, "off"}}},
	    {"IPv4 with IPv6",
	     {1, 7},
	     {{w::cmd_rangeCommand121, "off"}, {w::cmd_rangeCommand122, "off"}, {w::cmd_rangeCommand27, "off"},
	      {w::cmd_rangeCommand29, "on"}, {w::cmd_createScope, "off"}, {w::cmd_addressUtilization, "off"}}},
	    {"not one CIDR block", {5}, {{w::cmd_rangeCommand28, "-"}, {w::cmd_rangeCommand27, "off"}}},
	    {"a single address",
	     {6},
	     {{w::cmd_rangeCommand28, "-"}, {w::cmd_createScope, "off"}, {w::cmd_rangeCommand27, "off"}}},
	    {"an IPv6 block", {7}, {{w::cmd_rangeCommand28, "on"}, {w::cmd_rangeCommand121, "off"}}},
	};
	for (const auto& theCase : kCases)
		expectStates(commandsFor(theCase.itsSelection), theCase.itsExpected, theCase.itsName);
}

TEST_F(RangeCommandsTest, MonitoringNeedsTheSettingAndIPAMAdministrationAndTheScopeRuleNeedsAServer)
{
	itsCache.ranges({makeRange(1, "10.0.0.0", "10.0.255.255")});
	const struct
	{
		const char* itsSetting;
		bool itsIPAMAdmin;
		const char* itsMonitoring;
	} kCases[] = {{"1", true, "on"}, {"", true, "on"}, {"0", true, "off"}, {"1", false, "off"}};
	// With the administration right the setting "0" switches both monitoring commands off; without
	// the right the setting "1" does not bring them back. Both conditions must hold.
	for (const auto& theCase : kCases)
	{
		itsCache.setting("monitorDHCPScopes", theCase.itsSetting);
		// A new object for each row keeps flags of the previous row from leaking in. It must be in
		// force before commandsFor, which works out the states.
		privileges thePrivileges;
		thePrivileges.itsIPAMAdmin = theCase.itsIPAMAdmin;
		setPrivileges(thePrivileges);
		const w::commandMap theMap = commandsFor({1});
		EXPECT_EQ(stateOf(theMap, w::cmd_setMonitoring), theCase.itsMonitoring) << theCase.itsSetting;
		EXPECT_EQ(stateOf(theMap, w::cmd_removeMonitoring), theCase.itsMonitoring) << theCase.itsSetting;
		// No DHCP server grants scope creation.
		EXPECT_EQ(stateOf(theMap, w::cmd_createScope), "off");
	}
}

// The order of precedence: the right to view all history wins although the range's own flag is
// off, the no-history privilege wins although that flag is on, and the flag decides when neither
// privilege is set.
TEST_F(RangeCommandsTest, TheHistoryRuleFollowsThePrivilegesBeforeTheRangesRight)
{
	xwIPAMRange theRange = makeRange(1, "10.0.0.0", "10.0.0.255");
	const struct
	{
		bool itsViewAll;
		bool itsNoHistory;
		bool itsRight;
		const char* itsState;
	} kCases[] = {{true, true, false, "on"}, {false, true, true, "off"}, {false, false, true, "on"},
	              {false, false, false, "off"}};
	for (const auto& theCase : kCases)
	{
		theRange.itsAccessFlags[1] = theCase.itsRight;
		// The changed local copy is handed to the cache again, since the list works on the cached
		// ranges and not on theRange.
		itsCache.ranges({theRange});
		privileges thePrivileges;
		thePrivileges.itsViewAllHistory = theCase.itsViewAll;
		thePrivileges.itsNoHistory = theCase.itsNoHistory;
		setPrivileges(thePrivileges);
		EXPECT_EQ(stateOf(commandsFor({1}), w::cmd_history), theCase.itsState)
		    << theCase.itsViewAll << theCase.itsNoHistory << theCase.itsRight;
	}
}

TEST_F(RangeCommandsTest, FolderRulesFollowTheListsAdministrationRight)
{
	itsCache.ranges({makeRange(1, "10.0.0.0", "10.0.0.255"), makeRange(2, "172.16.0.0", "172.31.255.255", 2)});
	// One rebuild is enough for both passes: the states are worked out from the privileges at the
	// time of the call, not stored with the rows.
	list().doUpdate();
	for (const bool theAdmin : {true, false})
	{
		privileges thePrivileges;
		thePrivileges.itsIPAMAdmin = theAdmin;
		setPrivileges(thePrivileges);
		w::commandMap theMap;
		list().getEnabledCommandsOnFolder(theMap, nullptr);
		for (const w::commandType theCommand : {w::cmd_createFolder, w::cmd_delete, w::cmd_renameFolder})
			EXPECT_EQ(stateOf(theMap, theCommand), theAdmin ? "on" : "off") << theCommand;
		// Both calls fill the same map. Without clearing, the createFolder state left by the
		// folder call could satisfy the check of the second call.
		theMap.clear();
		list().getEnabledCommands(theMap, true, nullptr);
		EXPECT_EQ(stateOf(theMap, w::cmd_createFolder), theAdmin ? "on" : "off");
		// Creating a range stays possible without the administration right; just the folder
		// commands and dragging follow it.
		EXPECT_EQ(stateOf(theMap, w::cmd_newRange), "on");
		EXPECT_EQ(list().isAllowedToDrag(), theAdmin);
	}
}

TEST_F(RangeCommandsTest, WindowTitlesNameOneKnownRangeAndCountTheOthers)
{
	itsCache.ranges({makeRange(7, "10.0.0.0", "10.255.255.255"), makeRange(8, "10.1.0.0", "10.1.0.255")});
	const struct
	{
		std::vector<un32> itsIDs;
		const char* itsTitle;
	} kCases[] = {
	    {{7}, "History of \"10.0.0.0/8\""},
	    {{7, 8}, "History of 2 IP address ranges"},
	    {{99}, "History of 1 IP address ranges"},
	};
	// The $x is replaced by the quoted range text when one ID is given and found. ID 99 is not in
	// the cache, so even a single ID falls back to the count, in the plural form.
	for (const auto& theCase : kCases)
		EXPECT_EQ(list().getAppropriateWindowTitle(theCase.itsIDs, "History of $x"), theCase.itsTitle);
}

TEST_F(RangeCommandsTest, RangesAsXMLWriteOneElementPerRangeAndTheOutputElementForNone)
{
	TiXmlElement theEmpty("result");
	xwManagerAddressRangeList::rangesAsXML({}, &theEmpty);
	TiXmlPrinter thePrinter;
	// Stream printing leaves out indentation and line breaks, so the result can be compared with
	// one literal.
	thePrinter.SetStreamPrinting();
	theEmpty.Accept(&thePrinter);
	EXPECT_EQ(thePrinter.Str(), "<result><output /></result>");

	xwIPAMRange theRange = makeRange(5, "10.0.0.0", "10.0.0.255");
	// The two ranges have opposite subnet and locked values, so an exchange of these attributes
	// would show in the text.
	theRange.subnet = true;
	theRange.locked = false;
	// 256 addresses leave 128 - 8 = 120 prefix bits, hence the name 2001:db8::/120, while the from
	// attribute spells the same start as 2001:db8::0.
	xwIPAMRange theIPv6 = makeRange(9, "2001:db8::", "2001:db8::ff");
	theIPv6.subnet = false;
	theIPv6.locked = true;
	TiXmlElement theResult("result");
	xwManagerAddressRangeList::rangesAsXML({theRange, theIPv6}, &theResult);
	TiXmlPrinter theSecond;
	theSecond.SetStreamPrinting();
	theResult.Accept(&theSecond);
	EXPECT_EQ(theSecond.Str(),
	          "<result><output><iprange id=\"5\" name=\"10.0.0.0/24\" from=\"10.0.0.0\" to=\"10.0.0.255\" subnet=\"1\" "
	          "locked=\"0\" /><iprange id=\"9\" name=\"2001:db8::/120\" from=\"2001:db8::0\" to=\"2001:db8::ff\" "
	          "subnet=\"0\" locked=\"1\" /></output></result>");
}

TEST_F(RangeCommandsTest, OpeningARangeOrAScopeReachesTheFactoryOnceAndThenTheOpenWindow)
{
	RecordingWindowFactory theFactory(itsSkin->window());
	itsCache.ranges({makeRange(7, "10.0.0.0", "10.0.0.255"), makeRange(8, "10.1.0.0", "10.1.0.255", 1)});
	// Both scopes belong to range 8, so opening its scope window hands the factory the pair,
	// recorded as "80 81".
	itsCache.scopes({makeScope(80, 8, 1), makeScope(81, 8, 2)});

	xwIPAMRangeListWindow* const theRangeWindow = list().openRangeWindow(7);
	ASSERT_NE(theRangeWindow, nullptr);
	EXPECT_EQ(list().openRangeWindow(7), theRangeWindow) << "the open window is brought to the front";
	EXPECT_EQ(list().openRangeWindow(99), nullptr);

	xwDHCPConfigWindow* const theScopeWindow = list().openScopeWindow(8, 0xFFFFFFFF);
	ASSERT_NE(theScopeWindow, nullptr);
	EXPECT_EQ(list().openScopeWindow(8, 0xFFFFFFFF), theScopeWindow);
	// A scope window of the range counts as the range's window too.
	EXPECT_EQ(list().openRangeWindow(8), nullptr);
	EXPECT_EQ(list().openScopeWindow(std::vector<xwScope>{}, 8), nullptr);

	// Two entries for all the calls above: the repeated calls, the unknown range 99, range 8 with
	// its scope window open and the empty scope list did not reach the factory.
	EXPECT_EQ(theFactory.itsCalls, (std::vector<std::string>{"range window 10.0.0.0/24", "scope window - with 80 81"}));

	// A factory that opens nothing: nothing opens, nothing is reported.
	theFactory.itsAnswerNull = true;
	// Empties the queue first, so a message found below could only come from the calls that
	// follow.
	xwtest::drainMessages();
	EXPECT_EQ(list().openRangeWindow(8), nullptr);
	// Range 9 has no window yet, so its call gets as far as the factory, unlike range 8 just
	// before. The last recorded call below proves that the null came from there.
	itsCache.ranges({makeRange(7, "10.0.0.0", "10.0.0.255"), makeRange(9, "10.2.0.0", "10.2.0.255")});
	EXPECT_EQ(list().openRangeWindow(9), nullptr);
	qvMessageReporter::messageLevel theLevel;
	qvMessage theMessage;
	EXPECT_FALSE(qvMessageReporter::getFirstMessage(theLevel, theMessage));
	EXPECT_EQ(theFactory.itsCalls.back(), "range window 10.2.0.0/24");
}
