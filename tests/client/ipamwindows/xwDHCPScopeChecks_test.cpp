// The DHCP scope window's derived data over a cache filled in code: the percent text, the
// statistics page, the consistency result of each address, the availability of the commands,
// copying rows, and the bookkeeping of its per-instance lists.
#include <memory>

#include "controllers/xwApplication.h"
#include "controllers/xwDHCPConfigWindow.h"
#include "controllers/xwDHCPConfigWindowSkinBase.h"
#include "engine/xwCustomFieldClipboard.h"
#include "support/xwFilledDHCPDataThread.h"
#include "xwFakeCache.h"
#include "users/xwUserInfo.h"
#include "xwIPAMWindowTest.h"

namespace scopecheckstest
{
typedef xwDHCPConfigWindow d;
typedef xwIPAMRangeListWindow w;
typedef xwIPAMRangeListInterface::entry entry;
using ipamliststest::makeServer;

typedef qvtest::DHCPPageData pageData;

// The window without a central server: loads are handed in.
class CheckedWindow : public xwDHCPConfigWindow
{
public:
	explicit CheckedWindow(qvControllerSkin* inSkin) : xwDHCPConfigWindow(inSkin) {}
	// Replaces the refresh that would ask the server: it empties the lists that load() fills and
	// starts no request. A refresh set off from inside the window during a test therefore also
	// leaves it without entries.
	void doRefresh() override
	{
		itsEntries.clear();
		itsAddressBlocks.clear();
	}
	// The order matters: the refresh empties the lists, the devices go in next, then the pages are
	// handed over as if a thread had finished loading them, and the trees are built last from
	// both. The thread object is not started. The pages must be in the order of the window's
	// scopes, and a second call on the same window replaces the first data.
	void load(const std::vector<pageData>& inPages, const std::vector<entry>& inDevices = {})
	{
		doRefresh();
		for (const entry& theDevice : inDevices)
			addIPAMEntry(theDevice);
		qvtest::FilledDHCPDataThread theThread(itsRangeID, itsSubrange.rangeId, itsScopes, this, itsAccessBits,
		                                       itsAddressBlocks, inPages, false);
		setupThreadIsDone(&theThread);
		buildAllTrees();
	}
	// These accessors return references, so a test can change the rights in place and see the
	// commands follow without loading again.
	xwIPAMRangeAccessBits& bits() { return itsAccessBits; }
	bool& historyRight() { return itsHistoryAllowed; }
	std::vector<std::vector<vuzAddressPoolInfo>>& pools() { return itsPools; }
	std::vector<std::vector<vuzReservationInfo>>& reservations() { return itsReservations; }
	std::vector<std::vector<qdFailoverPeer>>& peers() { return itsFailoverPeers; }
	std::vector<entry>& entries() { return itsEntries; }
};

class CheckedSkin : public xwDHCPConfigWindowSkinBase
{
public:
	CheckedSkin() { setGuts(new CheckedWindow(this)); }
	// The cast holds because the constructor puts a CheckedWindow in.
	CheckedWindow* window() const { return static_cast<CheckedWindow*>(getGuts()); }
};

xwScope scope(un32 inID, un32 inServerID)
{
	xwScope theScope = ipamliststest::makeScope(inID, 30, inServerID, 1);
	theScope.fromAddress = qvIPAddress("10.0.0.0");
	theScope.toAddress = qvIPAddress("10.0.0.255");
	return theScope;
}

// The peer name ends up in the pool's text1, the field that the pool rules and the peer
// bookkeeping work on. The first argument is the pool's ID, by which updatePool finds it.
vuzAddressPoolInfo pool(un32 inID, const char* inStart, const char* inEnd, const char* inPeer = "")
{
	return vuzAddressPoolInfo(inID, 1, qvIPAddress(inStart), qvIPAddress(inEnd), inPeer, "", "");
}

// scopeValue1 carries the ID of the server and not of the scope. The window uses it to find the
// page a reservation belongs to, so it must match the server of one of the scopes.
vuzReservationInfo reservation(un32 inID, un32 inServerID, const char* inAddress, const char* inName,
                               const char* inDescription = "")
{
	vuzReservationInfo theReservation;
	theReservation.reservationId = inID;
	theReservation.scopeValue1 = inServerID;
	theReservation.addresses.push_back(qvIPAddress(inAddress));
	theReservation.name = inName;
	theReservation.clientIdentifier = "00:11:22:33:44:55";
	theReservation.description = inDescription;
	return theReservation;
}

// The default expiry is a date, which makes the lease an active one. The tests for removed
// reservations pass "inactive" or an empty text to get the other kinds.
qvLease lease(const char* inAddress, const char* inName = "", const char* inExpiry = "2030-01-01 00:00:00")
{
	qvLease theLease;
	theLease.address = qvIPv6(inAddress);
	theLease.expiry = inExpiry;
	theLease.name = inName;
	return theLease;
}

entry named(const char* inAddress, std::vector<std::string> inNames)
{
	entry theEntry = ipamwintest::makeEntry(inAddress, std::move(inNames));
	theEntry.typeText = "In use";
	return theEntry;
}

// Puts the totals and the lines of the servers below them into one list, in the order shown. The
// trees have two levels here; anything deeper would not appear.
std::vector<std::string> statistics(const xwTree& inTree)
{
	std::vector<std::string> theTexts;
	for (xwTree::node* const theTop : inTree.getRootNodes())
	{
		theTexts.push_back(theTop->getStr());
		for (xwTree::node* const theChild : theTop->children)
			theTexts.push_back(theChild->getStr());
	}
	return theTexts;
}

class ScopeChecksTest : public ipamwintest::RangeWindowTest
{
protected:
	void SetUp() override
	{
		ipamwintest::RangeWindowTest::SetUp();
		itsCache = std::make_unique<ipamliststest::FakeCache>();
		// The definitions are global and may be left from another test, so the addresses start
		// without custom fields.
		gConfig.setCustomFieldDefinition(objectType_ipAddress, {});
		itsCache->servers({makeServer(1, "a.example.com.", voskDHCPServerType_isc),
		                   makeServer(2, "b.example.com.", voskDHCPServerType_isc),
		                   makeServer(3, "m.example.com.", voskDHCPServerType_microsoft),
		                   makeServer(4, "n.example.com.", voskDHCPServerType_microsoft)});
		itsCache->ranges({ipamliststest::makeRange(30, "10.0.0.0", "10.0.0.255", 1)});
	}
	void TearDown() override
	{
		// The windows are closed while the cache they read is still there, and the cache goes
		// before the base class takes down the rest. The relationship names live in the global
		// configuration and would otherwise reach the next test.
		clearRelationships();
		for (CheckedWindow* const theWindow : itsOpen)
			ipamwintest::closeWindow(theWindow);
		itsOpen.clear();
		itsCache.reset();
		ipamwintest::RangeWindowTest::TearDown();
	}
	// The window is remembered so that TearDown can close it; a test must not close it itself. The
	// range with ID 0 means that the window is opened for scopes and not for a range.
	CheckedWindow* open(const std::vector<xwScope>& inScopes)
	{
		CheckedWindow* const theWindow = (new CheckedSkin())->window();
		EXPECT_TRUE(theWindow->setupWindow(inScopes, xwIPAMRange(0)));
		itsOpen.push_back(theWindow);
		return theWindow;
	}
	static void clearRelationships()
	{
		gConfig.lock();
		gConfig.itsScopeFailoverRelationshipNames.clear();
		gConfig.unlock();
	}
	// The page index follows the order of the scopes given to open(). A missing address fails the
	// test through the EXPECT, and the result then comes from an unfilled row.
	static un32 resultAt(const CheckedWindow* inWindow, const char* inAddress, size_t inPage = 0)
	{
		d::xwAddressNode theRow;
		EXPECT_TRUE(inWindow->getAddress(qvIPAddress(inAddress), static_cast<un32>(inPage), theRow));
		return theRow.syntaxResult;
	}
	// Works on the active page and compares the text in the first column. An address that is not
	// shown is passed over without a failure, and an empty list leaves nothing selected.
	void select(CheckedWindow* inWindow, const std::vector<const char*>& inAddresses)
	{
		xwTree& theTree = inWindow->getTrees()[inWindow->getActivePage()];
		theTree.deselectAll();
		for (const char* theAddress : inAddresses)
			for (xwTree::node* const theNode : theTree.getRootNodes())
				if (theNode->getCol(0) == theAddress)
					theTree.selectNode(theNode, true, false, false);
	}

	std::unique_ptr<ipamliststest::FakeCache> itsCache;
	std::vector<CheckedWindow*> itsOpen;
};

TEST(ScopePercent, RoundsToWholePercentsAndCapsAtTheWhole)
{
	// A whole of 0 gives "N/A" whatever the part is, and 7 of 5 is held at 100%. Exact halves do
	// not go up: 1 of 8 is 12.5 and gives "12%", 1 of 200 is 0.5 and gives "0%", while 2 of 3 is
	// 66.7 and gives "67%".
	const struct
	{
		un32 itsPart, itsWhole;
		const char* itsText;
	} kCases[] = {{0, 0, "N/A"}, {3, 0, "N/A"}, {5, 5, "100%"}, {7, 5, "100%"}, {1, 3, "33%"},
	              {2, 3, "67%"}, {0, 4, "0%"},  {1, 200, "0%"}, {1, 8, "12%"}};
	for (const auto& theCase : kCases)
		EXPECT_EQ(percentStr(theCase.itsPart, theCase.itsWhole), theCase.itsText)
		    << theCase.itsPart << "/" << theCase.itsWhole;
}

TEST_F(ScopeChecksTest, StatisticsCountEachAddressOnceInTheTotals)
{
	CheckedWindow* const theSingle = open({scope(11, 1)});
	pageData theOnly;
	theOnly.itsPools = {pool(1, "10.0.0.10", "10.0.0.19")};
	// Two leases in the pool, one outside every pool; one reservation.
	theOnly.itsLeases = {lease("10.0.0.10"), lease("10.0.0.11"), lease("10.0.0.50")};
	theOnly.itsReservations = {reservation(5, 1, "10.0.0.12", "r")};
	theSingle->load({theOnly});
	EXPECT_EQ(statistics(theSingle->getStatisticsTree()),
	          (std::vector<std::string>{"Effective Pool Size\t\t9", "Number of Leases\t\t3",
	                                    "Number of Reservations\t\t1", "Available in Pool\t\t6",
	                                    "Pool Utilization\t\t33%"}));

	CheckedWindow* const theSplit = open({scope(21, 1), scope(22, 2)});
	pageData theA;
	pageData theB;
	theA.itsPools = {pool(1, "10.0.0.10", "10.0.0.11")};
	theA.itsLeases = {lease("10.0.0.10"), lease("10.0.0.11"), lease("10.0.0.30")};
	theA.itsReservations = {reservation(5, 1, "10.0.0.40", "r")};
	theB.itsPools = {pool(2, "10.0.0.20", "10.0.0.29")};
	theB.itsReservations = {reservation(6, 2, "10.0.0.40", "r")};
	theSplit->load({theA, theB});
	EXPECT_EQ(statistics(theSplit->getStatisticsTree()),
	          (std::vector<std::string>{"Effective Pool Size\t\t12", "\ta.example.com.\t2", "\tb.example.com.\t10",
	                                    "Number of Leases\t\t3", "\ta.example.com.\t3", "\tb.example.com.\t0",
	                                    "Number of Reservations\t\t1", "\ta.example.com.\t1", "\tb.example.com.\t1",
	                                    "Available in Pool\t\t9", "\ta.example.com.\t0", "\tb.example.com.\t10",
	                                    "Pool Utilization\t\t25%", "\ta.example.com.\t100%",
	                                    "\tb.example.com.\t0%"}));
}

TEST_F(ScopeChecksTest, ConsistencyCodesOfTheRules)
{
	struct check
	{
		const char* itsName;
		std::vector<pageData> itsPages; // one or two pages
		std::vector<entry> itsDevices;
		std::vector<std::pair<const char*, const char*>> itsSettings;
		std::vector<std::pair<un32, const char*>> itsRelationships;
		un32 itsResult; // at 10.0.0.10, on every page
	};
	pageData theNamed;
	theNamed.itsLeases = {lease("10.0.0.10", "host.example.com")};
	pageData theNoName;
	theNoName.itsLeases = {lease("10.0.0.10")};
	const auto thePooled = [](const char* inPeer) {
		pageData thePage;
		thePage.itsPools = {pool(1, "10.0.0.1", "10.0.0.100", inPeer)};
		return thePage;
	};
	pageData theExcluded = thePooled("x");
	theExcluded.itsExclusions = {vuzExclusionInfo(1, 1, qvIPAddress("10.0.0.5"), qvIPAddress("10.0.0.15"))};
	pageData theReserved;
	theReserved.itsReservations = {reservation(5, 1, "10.0.0.10", "r1", "d1")};
	// Differs from theReserved in the name alone, and theRedescribed below in the description
	// alone, so each of the two rules can be tested by itself.
	pageData theRenamed;
	theRenamed.itsReservations = {reservation(6, 2, "10.0.0.10", "r2", "d1")};
	pageData theRedescribed;
	theRedescribed.itsReservations = {reservation(6, 2, "10.0.0.10", "r1", "d2")};
	// Result 1 stands for reservations that differ, 2 for pools that collide and 3 for names that
	// do not match DNS. Several can apply at once: a reservation without a DNS name also breaks
	// the name rule, yet differing reservations give 1. That is why the cases that turn a
	// reservation rule off also turn "checkLeaseNames" off, or 3 would remain. An empty setting
	// leaves the reservation name rule on.
	const std::vector<check> kCases = {
	    {"lease name with a final dot, letter case", {theNamed}, {named("10.0.0.10", {"HOST.example.com."})}, {}, {}, 0},
	    {"two DNS names", {theNamed}, {named("10.0.0.10", {"host.example.com.", "b.example.com."})}, {}, {}, 3},
	    {"another DNS name", {theNamed}, {named("10.0.0.10", {"other.example.com."})}, {}, {}, 3},
	    {"no name, no DNS names", {theNoName}, {}, {}, {}, 0},
	    {"no name, a DNS name", {theNoName}, {named("10.0.0.10", {"host.example.com."})}, {}, {}, 3},
	    {"name check off", {theNamed}, {named("10.0.0.10", {"x."})}, {{"checkLeaseNames", "0"}}, {}, 0},
	    {"reserved on one server only", {theReserved, pageData()}, {}, {}, {}, 1},
	    {"reserved on the second only", {pageData(), theReserved}, {}, {}, {}, 1},
	    {"names differ", {theReserved, theRenamed}, {}, {}, {}, 1},
	    {"names differ, name rule 0", {theReserved, theRenamed}, {}, {{"checkSplitScopeReservationNames", "0"}, {"checkLeaseNames", "0"}}, {}, 0},
	    {"names differ, name rule empty", {theReserved, theRenamed}, {}, {{"checkSplitScopeReservationNames", ""}, {"checkLeaseNames", "0"}}, {}, 1},
	    {"descriptions differ", {theReserved, theRedescribed}, {}, {}, {}, 1},
	    {"descriptions differ, rule 0", {theReserved, theRedescribed}, {}, {{"checkSplitScopeReservationDesc", "0"}, {"checkLeaseNames", "0"}}, {}, 0},
	    {"reservations alike, names checked against no DNS name", {theReserved, theReserved}, {}, {}, {}, 3},
	    {"same peer name, any case", {thePooled("peer-a"), thePooled("PEER-A")}, {}, {}, {}, 0},
	    {"different peer names", {thePooled("peer-a"), thePooled("peer-b")}, {}, {}, {}, 2},
	    {"no peer names", {thePooled(""), thePooled("")}, {}, {}, {}, 2},
	    {"pool rule 0", {thePooled("peer-a"), thePooled("peer-b")}, {}, {{"checkPoolCollisions", "0"}}, {}, 0},
	    {"relationships of equal names", {thePooled("peer-a"), thePooled("peer-b")}, {}, {}, {{21, "rel"}, {22, "REL"}}, 0},
	    {"relationships of different names", {thePooled("peer-a"), thePooled("peer-a")}, {}, {}, {{21, "r1"}, {22, "r2"}}, 2},
	    {"a relationship on the first only, partner pools", {thePooled("peer-a"), thePooled("peer-a")}, {}, {}, {{21, "r"}}, 0},
	    {"a relationship on the first only, no partners", {thePooled("peer-a"), thePooled("peer-b")}, {}, {}, {{21, "r"}}, 2},
	    {"excluded on one, pooled on the other", {theExcluded, thePooled("y")}, {}, {}, {}, 0},
	    {"pooled on one, excluded on the other", {thePooled("y"), theExcluded}, {}, {}, {}, 0},
	    {"a pool on the second only", {pageData(), thePooled("y")}, {}, {}, {}, 0},
	};
	for (const check& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsName);
		// The settings stay in the cache from one case to the next, so all four are switched on
		// again before a case changes its own. The relationships are cleared for the same reason.
		for (const char* theName : {"checkLeaseNames", "checkPoolCollisions", "checkSplitScopeReservationNames",
		                            "checkSplitScopeReservationDesc"})
			itsCache->setting(theName, "1");
		for (const auto& [theName, theValue] : theCase.itsSettings)
			itsCache->setting(theName, theValue);
		clearRelationships();
		// The IDs are those of the scopes, 21 on the first page and 22 on the second. With a name
		// for both, the relationship names decide and the peer names do not count; with a name for
		// one of them, the peer names of the pools decide.
		for (const auto& [theID, theName] : theCase.itsRelationships)
			itsCache->failover(theID, theName);
		std::vector<xwScope> theScopes = {scope(21, 1)};
		if (theCase.itsPages.size() == 2)
			theScopes.push_back(scope(22, 2));
		CheckedWindow* const theWindow = open(theScopes);
		theWindow->load(theCase.itsPages, theCase.itsDevices);
		for (size_t p = 0; p < theScopes.size(); ++p)
			EXPECT_EQ(resultAt(theWindow, "10.0.0.10", p), theCase.itsResult) << "page " << p;
		// The check of a single address must agree with the one made for the whole list during the
		// load.
		EXPECT_EQ(theWindow->checkSyntax(qvIPAddress("10.0.0.10")), theCase.itsResult) << "one address";
		xwTree::node* const theNode = theWindow->getTrees().front().getRootNodes()[9];
		EXPECT_EQ(theNode->getCol(0), "10.0.0.10");
		EXPECT_EQ(theNode->icon, theCase.itsResult != 0 ? 2u : 0u);
	}
}

TEST_F(ScopeChecksTest, ThePoolReferenceMovesToTheFirstPageWithAPool)
{
	clearRelationships();
	// Replaces the servers of the fixture, as the third scope needs a server with ID 5. With three
	// pages, a first page without a pool still leaves two pools to compare.
	itsCache->servers({makeServer(1, "a.example.com.", voskDHCPServerType_isc),
	                   makeServer(2, "b.example.com.", voskDHCPServerType_isc),
	                   makeServer(5, "c.example.com.", voskDHCPServerType_isc)});
	xwScope theThird = scope(23, 5);
	CheckedWindow* const theWindow = open({scope(21, 1), scope(22, 2), theThird});
	pageData theB;
	theB.itsPools = {pool(1, "10.0.0.1", "10.0.0.50", "peer-a")};
	pageData theC = theB;
	theC.itsPools.front().text1 = "PEER-A";
	pageData theOther = theB;
	theOther.itsPools.front().text1 = "peer-z";
	// Comparing against the empty first page would find no collision at all. The check has to take
	// the second page as its reference: "PEER-A" on the third matches it and gives 0, and "peer-z"
	// in the second load gives 2.
	theWindow->load({pageData(), theB, theC});
	EXPECT_EQ(resultAt(theWindow, "10.0.0.10"), 0u) << "the second page is the reference, the third its partner";
	theWindow->load({pageData(), theB, theOther});
	EXPECT_EQ(resultAt(theWindow, "10.0.0.10"), 2u);
}

TEST_F(ScopeChecksTest, EnabledCommandsFollowTheSelectionAndTheRights)
{
	CheckedWindow* const theWindow = open({scope(21, 1)});
	pageData thePage;
	thePage.itsReservations = {reservation(5, 1, "10.0.0.3", "r")};
	entry theClaimed = ipamwintest::makeEntry("10.0.0.2", {}, false);
	theClaimed.claimed = true;
	theClaimed.id = 44;
	entry theDevice = named("10.0.0.4", {"dev.example.com."});
	theDevice.deviceID = 9;
	theDevice.id = 45;
	theWindow->load({thePage}, {theClaimed, theDevice});
	theWindow->bits().editAddressData = true;
	theWindow->bits().ping = true;

	struct enabled
	{
		const char* itsName;
		std::vector<const char*> itsSelected;
		bool itsThird;
		std::vector<std::pair<int, bool>> itsExpected;
	};
	// Claiming and releasing need the right to edit address data. Custom fields can be edited for
	// one row that is reserved or has a device, not for a free one. With two rows the commands for
	// a single row are off, but delete stays on when just one of them has something to delete.
	const std::vector<enabled> kCases = {
	    {"one free row", {"10.0.0.1"}, true,
	     {{w::command_claim, true}, {w::command_release, false}, {w::command_delete, false}, {w::command_copy, true},
	      {w::command_ping, true}, {w::command_editCustomFields, false}, {w::command_edit, true}}},
	    {"one free row without the third flag", {"10.0.0.1"}, false, {{w::command_claim, false}, {w::command_edit, false}}},
	    {"a claimed row", {"10.0.0.2"}, true,
	     {{w::command_claim, false}, {w::command_release, true}, {w::command_delete, false}}},
	    {"a claimed row without the third flag", {"10.0.0.2"}, false, {{w::command_release, false}}},
	    {"one reserved row", {"10.0.0.3"}, true, {{w::command_editCustomFields, true}, {w::command_claim, true}}},
	    {"a device row", {"10.0.0.4"}, true,
	     {{w::command_claim, false}, {w::command_delete, true}, {w::command_editCustomFields, true}}},
	    {"two rows", {"10.0.0.1", "10.0.0.4"}, true,
	     {{w::command_claim, false}, {w::command_delete, true}, {w::command_editCustomFields, false}, {w::command_edit, false}}},
	};
	for (const enabled& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsName);
		theWindow->bits().editAddressData = theCase.itsThird;
		select(theWindow, theCase.itsSelected);
		// The map is new for each case. A command that getEnabledCommands did not enter reads as
		// false through operator[], so a false expectation covers both an absent and a disabled
		// command.
		d::commandMap theCommands;
		theWindow->getEnabledCommands(theCommands);
		EXPECT_TRUE(theCommands[w::command_refresh]);
		EXPECT_TRUE(theCommands[w::command_utilization]) << "scope mode";
		for (const auto& [theCommand, theValue] : theCase.itsExpected)
			EXPECT_EQ(theCommands[theCommand], theValue) << "command " << theCommand;
	}
	// The device commands follow the one selected entry's device.
	select(theWindow, {"10.0.0.4"});
	d::commandMap theCommands;
	theWindow->getEnabledCommands(theCommands);
	// The entry already has device 9, so a new one is not offered for it.
	EXPECT_EQ(theCommands[w::command_newDevice], false);
	// Nothing selected: only the commands that need no selection.
	select(theWindow, {});
	d::commandMap theBare;
	theWindow->getEnabledCommands(theBare);
	// Goes through the entries of the map and ignores their values. A command that needs a
	// selection must therefore be absent here, and not merely false.
	for (const auto& [theCommand, theValue] : theBare)
		EXPECT_TRUE(theCommand == w::command_refresh || theCommand == w::command_selectAll ||
		            theCommand == w::command_utilization || theCommand == w::command_findNextFree)
		    << theCommand;
	select(theWindow, {"10.0.0.4"});
	// getEnabledCommands and doCommand are separate: delete and utilization are offered for this
	// row, yet doCommand returns false for them and for the others listed, which tells the caller
	// that this window did not carry them out.
	for (const int theCommand : {int(w::command_delete), int(w::command_findNextFree), int(w::command_utilization),
	                             int(w::command_newDevice), int(w::command_showDevice), int(w::command_editDevice)})
		EXPECT_FALSE(theWindow->doCommand(theCommand)) << theCommand;
}

// History is offered by the user's further privileges before the range's own history right:
// the one to view all history opens it, the one without history closes it.
TEST_F(ScopeChecksTest, HistoryFollowsTheFurtherPrivilegesThenTheRangesRight)
{
	CheckedWindow* const theWindow = open({scope(21, 1)});
	theWindow->load({pageData()});
	select(theWindow, {"10.0.0.1"});
	// The columns are the privilege to view all history, the one without history, the range's
	// right and the result. With both privileges set, as in the fourth case, viewing all wins. The
	// range's right counts in the first two cases, where neither privilege is set.
	const struct
	{
		bool itsViewAll;
		bool itsNoHistory;
		bool itsRangeRight;
		bool itsOffered;
	} kCases[] = {
	    {false, false, false, false}, {false, false, true, true}, {true, false, false, true},
	    {true, true, false, true},    {false, true, true, false},
	};
	for (const auto& theCase : kCases)
	{
		SCOPED_TRACE(::testing::Message() << "view all " << theCase.itsViewAll << ", no history "
		                                  << theCase.itsNoHistory << ", range right " << theCase.itsRangeRight);
		// The arguments go by position, and the two taken from the case are the 14th and the 15th.
		// The others stay the same, so a change in the result comes from these two or from the
		// range's right.
		gUser.setUserPriv(false, false, false, false, true, true, true, true, true, true, true, false, false,
		                  theCase.itsViewAll, theCase.itsNoHistory, false, false);
		theWindow->historyRight() = theCase.itsRangeRight;
		d::commandMap theCommands;
		theWindow->getEnabledCommands(theCommands);
		EXPECT_EQ(theCommands[w::command_history], theCase.itsOffered);
		if (!theCase.itsOffered)
		{
			EXPECT_FALSE(theWindow->doCommand(w::command_history));
		}
	}
	// The user is global, so both history privileges are switched off again for the tests that
	// follow.
	gUser.setUserPriv(false, false, false, false, true, true, true, true, true, true, true, false, false, false, false,
	                  false, false);
}

TEST_F(ScopeChecksTest, CopyPutsOneLinePerRowAndTheCustomValuesOfOne)
{
	CheckedWindow* const theWindow = open({scope(21, 1)});
	entry theDevice = named("10.0.0.4", {"dev.example.com."});
	theDevice.id = 45;
	theDevice.customValues = {vuzCustomFieldValue()};
	theWindow->load({pageData()}, {theDevice});
	// Puts something on the custom field clipboard first. Otherwise the check after copying
	// several rows would pass on a clipboard that had been empty from the start.
	gCustomFieldClipboard.copy(objectType_ipAddress, {vuzCustomFieldValue()});
	select(theWindow, {"10.0.0.1", "10.0.0.4", "10.0.0.9"});
	ASSERT_TRUE(theWindow->doCommand(w::command_copy));
	const std::string& theText = gApp->getClipboard();
	const xwTree& theTree = theWindow->getTrees().front();
	// The indexes 0, 3 and 8 are the rows of .1, .4 and .9. Each line ends with a line break, the
	// last one included.
	EXPECT_EQ(theText, theTree.getRootNodes()[0]->getStr() + "\n" + theTree.getRootNodes()[3]->getStr() + "\n" +
	                       theTree.getRootNodes()[8]->getStr() + "\n");
	EXPECT_FALSE(gCustomFieldClipboard.canPaste(objectType_ipAddress)) << "several rows clear the clipboard";
	select(theWindow, {"10.0.0.4"});
	ASSERT_TRUE(theWindow->doCommand(w::command_copy));
	EXPECT_EQ(gApp->getClipboard(), theTree.getRootNodes()[3]->getStr() + "\n");
	// A single row also hands over its custom values, and the one default value given to the
	// device above is enough to make pasting possible.
	EXPECT_TRUE(gCustomFieldClipboard.canPaste(objectType_ipAddress));
	gCustomFieldClipboard.clear();
}

TEST_F(ScopeChecksTest, BookkeepingOfPoolsPeersAndReservations)
{
	CheckedWindow* const theWindow = open({scope(21, 1), scope(22, 2)});
	pageData theA;
	theA.itsPools = {pool(1, "10.0.0.10", "10.0.0.19", "peer-a"), pool(2, "10.0.0.30", "10.0.0.39", "peer-a")};
	theA.itsPeers = {qdFailoverPeer("peer-a")};
	theA.itsReservations = {reservation(5, 1, "10.0.0.50", "r")};
	pageData theB;
	theB.itsPools = {pool(3, "10.0.0.10", "10.0.0.19")};
	theB.itsPeers = {qdFailoverPeer("Peer-B")};
	theWindow->load({theA, theB});

	// The second argument is a page to leave out, since the partner of a page is looked for on the
	// others. The answer is the ID of the scope on the page with that peer, here 22, and letter
	// case does not matter. An empty name or no match gives 0xFFFFFFFF.
	EXPECT_EQ(theWindow->getPeerID("PEER-B", 0), 22u);
	EXPECT_EQ(theWindow->getPeerID("peer-b", 1), 0xFFFFFFFFu) << "the skipped page";
	EXPECT_EQ(theWindow->getPeerID("", 0), 0xFFFFFFFFu);
	EXPECT_EQ(theWindow->getPeerID("peer-a", 1), 21u);
	std::vector<un32> theIDs;
	theWindow->findAllPeersAt(qvIPAddress("10.0.0.12"), "PEER-A", theIDs);
	EXPECT_EQ(theIDs, std::vector<un32>{21});

	// A changed pool moves to the end; dropping its peer clears the page's peer names.
	vuzAddressPoolInfo theChanged = pool(1, "10.0.0.10", "10.0.0.20", "peer-a");
	theWindow->updatePool(theChanged, false, 0);
	ASSERT_EQ(theWindow->pools()[0].size(), 2u);
	EXPECT_EQ(theWindow->pools()[0][0].poolId, 2u);
	EXPECT_EQ(theWindow->pools()[0][1].end.dottedFormat(), "10.0.0.20");
	// The flag drops the peer named in the pool. The names on the page are cleared first and the
	// pool handed in is stored after that, so pool 1 loses its name while pool 2 still has
	// "peer-a" from the argument.
	theWindow->updatePool(pool(2, "10.0.0.30", "10.0.0.39", "peer-a"), true, 0);
	EXPECT_TRUE(theWindow->peers()[0].empty());
	EXPECT_EQ(theWindow->pools()[0][0].text1, "") << "the last peer gone, no pool names one";
	EXPECT_EQ(theWindow->pools()[0][1].poolId, 2u);
	EXPECT_EQ(theWindow->pools()[0][1].text1, "peer-a") << "the stored pool is the new one";
	// The first peer of a page names every pool; a later one does not.
	theWindow->addFailoverPeer(qdFailoverPeer("peer-n"), 0);
	EXPECT_EQ(theWindow->pools()[0][0].text1, "peer-n");
	EXPECT_EQ(theWindow->pools()[0][1].text1, "peer-n");
	theWindow->addFailoverPeer(qdFailoverPeer("peer-m"), 0);
	EXPECT_EQ(theWindow->pools()[0][0].text1, "peer-n");
	theWindow->deleteFailoverPeer("PEER-N", 0);
	EXPECT_EQ(theWindow->pools()[0][0].text1, "peer-n") << "a peer is left";
	theWindow->deleteFailoverPeer("peer-m", 0);
	EXPECT_EQ(theWindow->pools()[0][0].text1, "");

	// Reservations: an unknown ID is appended, a known one changed, 0xFFFFFFFF skipped.
	vuzReservationInfo theKnown = reservation(5, 1, "10.0.0.51", "moved");
	vuzReservationInfo theNew = reservation(7, 2, "10.0.0.52", "new");
	vuzReservationInfo theUnsaved = reservation(0xFFFFFFFF, 1, "10.0.0.53", "unsaved");
	// The page is found through the server ID: number 5 belongs to server 1 and is changed on the
	// first page, number 7 belongs to server 2 and is added to the second. The unsaved one would
	// have gone to the first page, which still holds one entry.
	theWindow->updateReservations({theKnown, theNew, theUnsaved});
	ASSERT_EQ(theWindow->reservations()[0].size(), 1u);
	EXPECT_EQ(theWindow->reservations()[0][0].name, "moved");
	ASSERT_EQ(theWindow->reservations()[1].size(), 1u);
	EXPECT_EQ(theWindow->reservations()[1][0].reservationId, 7u);
	d::xwAddressNode theRow;
	ASSERT_TRUE(theWindow->getAddress(qvIPAddress("10.0.0.52"), 1, theRow));
	EXPECT_TRUE(theRow.type & d::atReserved) << "the rows are rebuilt";

	// The options dialog on servers whose reservations belong to the server: a copy per instance.
	ASSERT_TRUE(theWindow->getAddress(qvIPAddress("10.0.0.51"), 0, theRow));
	// The copy gets the ID of its scope, 21, in scopeValue2, because the server ID in scopeValue1
	// does not say which scope is meant.
	const auto theEdit = theWindow->getScopesAndReservationsForOptionsEdit(theRow);
	EXPECT_EQ(theEdit.first, std::vector<un32>{21});
	ASSERT_EQ(theEdit.second.size(), 1u);
	EXPECT_EQ(theEdit.second[0].scopeValue2, 21u);
}

TEST_F(ScopeChecksTest, RemovedReservationsTakeInactiveLeasesOfMicrosoftServers)
{
	CheckedWindow* const theWindow = open({scope(21, 3), scope(22, 4)});
	pageData theA;
	theA.itsReservations = {reservation(5, 3, "10.0.0.50", "r"), reservation(6, 3, "10.0.0.60", "s")};
	theA.itsLeases = {lease("10.0.0.50", "", "inactive"), lease("10.0.0.60")};
	pageData theB;
	theB.itsReservations = {reservation(8, 4, "10.0.0.50", "r")};
	theB.itsLeases = {lease("10.0.0.50", "", "")};
	theWindow->load({theA, theB});
	// The reservations are spread over the pages by their server. Server 99 has no page in this
	// window, and its reservation is passed over without disturbing the others.
	theWindow->deleteReservations(std::vector<vuzReservationInfo>{theA.itsReservations[0], theA.itsReservations[1],
	                                                              theB.itsReservations[0], reservation(9, 99, "10.0.0.7", "x")});
	EXPECT_TRUE(theWindow->reservations()[0].empty());
	EXPECT_TRUE(theWindow->reservations()[1].empty());
	d::xwAddressNode theRow;
	ASSERT_TRUE(theWindow->getAddress(qvIPAddress("10.0.0.50"), 0, theRow));
	// Both bits are tested together, so the address must be free of the lease and of the
	// reservation. On a Microsoft server an inactive lease goes with its reservation, as does one
	// with an empty expiry, while one with a date stays.
	EXPECT_EQ(theRow.type & (d::atLeased | d::atReserved), 0u) << "the inactive lease went";
	ASSERT_TRUE(theWindow->getAddress(qvIPAddress("10.0.0.50"), 1, theRow));
	EXPECT_EQ(theRow.type & d::atLeased, 0u) << "a lease without expiry went";
	ASSERT_TRUE(theWindow->getAddress(qvIPAddress("10.0.0.60"), 0, theRow));
	EXPECT_TRUE(theRow.type & d::atLeased) << "the active lease stays";
}
}

namespace scopecheckstest
{
TEST_F(ScopeChecksTest, AJumpOutsideARangeNotCachedIsShownNotThrown)
{
	CheckedWindow* const theWindow = open({scope(21, 1)});
	theWindow->load({pageData()});
	// The ranges are emptied after the load, so the window keeps its rows while the cache has no
	// range for 10.9.9.9. The failed look-up has to end as a message, and an address without a
	// legal value afterwards shows that no jump is left waiting for a later load.
	itsCache->ranges({});
	EXPECT_NO_THROW(theWindow->doJumpTo(qvIPv6("10.9.9.9")));
	EXPECT_EQ(xwtest::takeMessages(),
	          std::vector<std::string>{"Unable to load IP address range for address \"10.9.9.9\""});
	EXPECT_FALSE(theWindow->getPendingJumpAddress().isLegal());
}
}
