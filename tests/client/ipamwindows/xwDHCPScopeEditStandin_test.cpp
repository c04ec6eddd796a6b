// The DHCP scope window's deletions and jumps against the real qvstandin: reservations mirrored
// over a split scope of two ISC servers and of two Microsoft servers, leases one thread each,
// pools with their failover partner's pool, exclusions, a failed deletion, and the refusals of a
// jump, as the stand-in journals the requests and the rows show the result.
#include <algorithm>
#include <memory>
#include <sstream>

#include "controllers/xwDHCPConfigWindow.h"
#include "controllers/xwSaveCommentDialog.h"
#include "engine/xwConfiguration.h"
#include "skins/xwIPAMWindowSkinFactory.h"
#include "xwIPAMWindowTest.h"
#include "xwSessionTest.h"

using namespace ipamwintest;

namespace scopeedittest
{
// Short name for the window class, so that the row type bits read as d::atReserved, d::atLeased
// and so on.
typedef xwDHCPConfigWindow d;

class ScopeEditStandinTest : public StandinWindowTest
{
protected:
	void SetUp() override { startStandin("scopewindowedit.json"); }
	// The loaded window of the range's instances.
	xwDHCPConfigWindow* openScopes(un32 inRangeID)
	{
		// Can be null, and it is returned as such, so each test asserts the pointer before using
		// it.
		xwDHCPConfigWindow* const theWindow = openScopeWindow(inRangeID);
		if (theWindow)
		{
			// EXPECT, not ASSERT: a fatal assertion returns without a value and does not compile
			// in a function that returns a pointer.
			EXPECT_TRUE(settle(theWindow));
		}
		return theWindow;
	}
	// Selects in the tree of the active page only, so setActivePage has to come first. An address
	// without a row is skipped silently.
	static void select(xwDHCPConfigWindow* inWindow, const std::vector<std::string>& inAddresses)
	{
		xwTree& theTree = inWindow->getTrees()[inWindow->getActivePage()];
		// Makes each call replace the selection; otherwise rows picked earlier in a test would be
		// part of the next deletion.
		theTree.deselectAll();
		for (xwTree::node* const theNode : theTree.getRootNodes())
			if (std::find(inAddresses.begin(), inAddresses.end(), theNode->getCol(0)) != inAddresses.end())
				theTree.selectNode(theNode, true, false, false);
	}
	// Returns the type as a bit mask, to be tested with &, because one address can be reserved,
	// leased, excluded and in a pool at once. If the address is not found, the test is marked as
	// failed but goes on with the type of a default row.
	static un32 typeAt(const xwDHCPConfigWindow* inWindow, const char* inAddress, un32 inPage)
	{
		d::xwAddressNode theRow;
		EXPECT_TRUE(inWindow->getAddress(qvIPAddress(inAddress), inPage, theRow)) << inAddress;
		return theRow.type;
	}
	// The journal lines of the request, in their order.
	std::vector<std::string> lines(const std::string& inName) const
	{
		return qvclienttest::journalLines(*itsStandin, inName);
	}
};

TEST_F(ScopeEditStandinTest, ReservationsOfISCServersGoWithTheirCounterparts)
{
	xwDHCPConfigWindow* const theWindow = openScopes(40);
	ASSERT_TRUE(theWindow);
	// One page per server instance. The page loops below index 0 and 1, hence the fatal check.
	ASSERT_EQ(theWindow->getTrees().size(), 2u);
	// Static, so it belongs to no window and has to be set before the deletion that uses it up.
	xwSaveCommentDialog::cmdLineStaticSaveComment = "gone";
	select(theWindow, {"10.70.0.15"});
	theWindow->deleteReservations();
	// Deletions run in threads; rows and journal can be compared only after the window has
	// settled.
	ASSERT_TRUE(settle(theWindow));
	EXPECT_EQ(lines("DeleteReservation").size(), 1u) << "one request for both IDs";
	// Only page 0 had a selection, so the cleared bit on page 1 shows that the counterpart went
	// too.
	for (un32 p = 0; p < 2; ++p)
		EXPECT_EQ(typeAt(theWindow, "10.70.0.15", p) & d::atReserved, 0u) << "page " << p;
	EXPECT_TRUE(xwSaveCommentDialog::cmdLineStaticSaveComment.empty()) << "the comment is used once";

	xwSaveCommentDialog::cmdLineStaticSaveComment = "three";
	// The same from the other side: a selection on page 1 has to clear page 0 as well.
	theWindow->setActivePage(1);
	select(theWindow, {"10.70.0.16", "10.70.0.17"});
	theWindow->deleteReservations();
	ASSERT_TRUE(settle(theWindow));
	// The count is cumulative: one request from the first deletion plus one for this one, although
	// it covers two addresses on two pages.
	EXPECT_EQ(lines("DeleteReservation").size(), 2u);
	for (un32 p = 0; p < 2; ++p)
		for (const char* theAddress : {"10.70.0.16", "10.70.0.17"})
			EXPECT_EQ(typeAt(theWindow, theAddress, p) & d::atReserved, 0u) << theAddress << " page " << p;
	EXPECT_TRUE(typeAt(theWindow, "10.70.0.18", 0) & d::atReserved) << "not selected, no counterpart";
	// What the stand-in holds now, read again.
	theWindow->doRefresh();
	ASSERT_TRUE(settle(theWindow));
	for (un32 p = 0; p < 2; ++p)
		EXPECT_EQ(typeAt(theWindow, "10.70.0.17", p) & d::atReserved, 0u) << "page " << p;
	EXPECT_TRUE(typeAt(theWindow, "10.70.0.18", 0) & d::atReserved);
	EXPECT_TRUE(xwtest::takeMessages().empty());
}

TEST_F(ScopeEditStandinTest, MicrosoftReservationsGoInOneRequestWithTheirInactiveLease)
{
	xwDHCPConfigWindow* const theWindow = openScopes(42);
	ASSERT_TRUE(theWindow);
	ASSERT_EQ(theWindow->getTrees().size(), 2u);
	select(theWindow, {"10.71.0.15"});
	theWindow->deleteReservations();
	ASSERT_TRUE(settle(theWindow));
	EXPECT_EQ(lines("DeleteReservation").size(), 1u);
	// Both bits are tested in one mask: a result of 0 means neither the reservation nor the lease
	// is left on page 0.
	EXPECT_EQ(typeAt(theWindow, "10.71.0.15", 0) & (d::atReserved | d::atLeased), 0u) << "the inactive lease went";
	const un32 theSecond = typeAt(theWindow, "10.71.0.15", 1);
	EXPECT_EQ(theSecond & d::atReserved, 0u);
	EXPECT_TRUE(theSecond & d::atLeased) << "the active lease stays";
	EXPECT_TRUE(xwtest::takeMessages().empty());
}

TEST_F(ScopeEditStandinTest, LeasesAreDeletedOneThreadEach)
{
	xwDHCPConfigWindow* const theWindow = openScopes(40);
	ASSERT_TRUE(theWindow);
	select(theWindow, {"10.70.0.40", "10.70.0.41", "10.70.0.42"});
	theWindow->deleteLeases();
	// Has to be read before settle, while the three deletions still count as running.
	EXPECT_EQ(theWindow->countBlockingThreads(), 3u);
	// While they run nothing is offered and nothing runs.
	d::commandMap theCommands{{xwIPAMRangeListWindow::command_copy, false}};
	theWindow->getEnabledCommands(theCommands);
	EXPECT_EQ(theCommands, (d::commandMap{{xwIPAMRangeListWindow::command_copy, false}}));
	// Walks the enum by number, so a command added between these two is covered without a change
	// here.
	for (int theCommand = xwIPAMRangeListWindow::command_addDevice; theCommand <= xwIPAMRangeListWindow::command_editDevice;
	     ++theCommand)
		EXPECT_FALSE(theWindow->doCommand(theCommand)) << theCommand;
	ASSERT_TRUE(settle(theWindow));
	// Unlike reservations, leases are not combined: three selected rows make three requests.
	EXPECT_EQ(lines("DeleteLease").size(), 3u);
	for (const char* theAddress : {"10.70.0.40", "10.70.0.41", "10.70.0.42"})
		EXPECT_EQ(typeAt(theWindow, theAddress, 0) & d::atLeased, 0u) << theAddress;
	EXPECT_TRUE(xwtest::dialogManager().itsShown.empty()) << "no question";
}

TEST_F(ScopeEditStandinTest, APoolTakesItsPartnersPoolAndTheExclusionsInsideIt)
{
	xwDHCPConfigWindow* const theWindow = openScopes(40);
	ASSERT_TRUE(theWindow);
	// Page 0 is isc-a: its pools name peer-a; isc-b names PEER-A for the first, peer-z for the second.
	select(theWindow, {"10.70.0.50", "10.70.0.210"});
	theWindow->deletePools();
	ASSERT_TRUE(settle(theWindow));
	// Two pools selected on page 0 plus one partner makes 3. The first pool's peer-a matches
	// PEER-A regardless of case, so isc-b's pool goes too; the second pool's peer-a does not match
	// peer-z, so isc-b keeps that one.
	EXPECT_EQ(lines("DeleteAddressPool").size(), 3u) << "both of page 0 and the partner of the first";
	EXPECT_EQ(typeAt(theWindow, "10.70.0.50", 0) & d::atPool, 0u);
	EXPECT_EQ(typeAt(theWindow, "10.70.0.50", 1) & d::atPool, 0u) << "PEER-A's pool of the same range";
	EXPECT_TRUE(typeAt(theWindow, "10.70.0.210", 1) & d::atPool) << "another peer name stays";
	EXPECT_EQ(typeAt(theWindow, "10.70.0.25", 0) & d::atExcluded, 0u) << "inside the pool";
	// An exclusion goes with the pool only if it lies wholly inside. This one extends past the
	// pool and is kept.
	EXPECT_TRUE(typeAt(theWindow, "10.70.0.110", 0) & d::atExcluded) << "reaching outside it";
	EXPECT_TRUE(xwtest::takeMessages().empty());
}

TEST_F(ScopeEditStandinTest, AFailedExclusionDeletionChangesNothing)
{
	xwDHCPConfigWindow* const theWindow = openScopes(40);
	ASSERT_TRUE(theWindow);
	select(theWindow, {"10.70.0.25"});
	theWindow->deleteExclusions();
	ASSERT_TRUE(settle(theWindow));
	EXPECT_EQ(xwtest::takeMessages(), std::vector<std::string>{"Exclusion locked."});
	// The row keeps its bit because the server refused; the display must not run ahead of what the
	// server holds.
	EXPECT_TRUE(typeAt(theWindow, "10.70.0.25", 0) & d::atExcluded);
	// The second call passes.
	theWindow->deleteExclusions();
	ASSERT_TRUE(settle(theWindow));
	// One refused and one accepted request. The row was not selected again in between, so the
	// selection survived the failure.
	EXPECT_EQ(lines("DeleteExcludeRange").size(), 2u);
	EXPECT_EQ(typeAt(theWindow, "10.70.0.25", 0) & d::atExcluded, 0u);
	EXPECT_TRUE(typeAt(theWindow, "10.70.0.110", 0) & d::atExcluded);
}

TEST_F(ScopeEditStandinTest, JumpRefusalsAreShownNeverThrown)
{
	xwDHCPConfigWindow* const theWindow = openScopes(40);
	ASSERT_TRUE(theWindow);
	struct jump
	{
		const char* itsAddress;
		const char* itsText; // null: the jump is done
	};
	const jump kCases[] = {
	    {"10.70.0.0", "You can not edit the address \"10.70.0.0\" because it is a network address"},
	    {"10.70.0.255", "You can not edit the address \"10.70.0.255\" because it is a broadcast address"},
	    {"10.99.0.1", "You can not edit the address \"10.99.0.1\", probably because it is within a subnet you do not "
	                  "have access to"},
	};
	for (const jump& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsAddress);
		// A refusal comes at once, without a thread, which is why the message can be taken without
		// settling first.
		EXPECT_NO_THROW(theWindow->doJumpTo(qvIPv6(theCase.itsAddress)));
		// Taking the messages also empties the list, so each case sees only its own text.
		EXPECT_EQ(xwtest::takeMessages(), std::vector<std::string>{theCase.itsText});
		// A refused jump must not stay pending, or it would be tried again later.
		EXPECT_FALSE(theWindow->getPendingJumpAddress().isLegal());
	}
	// A jump into the scope creates the address object it lacks.
	const size_t theCreated = lines("IPAMCreateIPAddress").size();
	theWindow->doJumpTo(qvIPv6("10.70.0.77"));
	ASSERT_TRUE(settle(theWindow));
	EXPECT_EQ(lines("IPAMCreateIPAddress").size(), theCreated + 1);
	EXPECT_TRUE(xwtest::takeMessages().empty());
}
}

namespace scopeedittest
{
TEST_F(ScopeEditStandinTest, ClaimCreatesMissingObjectsQuietlyThenClaimsAndRereadsThem)
{
	xwDHCPConfigWindow* const theWindow = openScopes(40);
	ASSERT_TRUE(theWindow);
	theWindow->setActivePage(0);
	select(theWindow, {"10.70.0.77", "10.70.0.78"});
	// Opening the window has already loaded the scope, so reloads are measured against this
	// number.
	const size_t theLoads = lines("GetScopeContents").size();
	ASSERT_TRUE(theWindow->doCommand(xwIPAMRangeListWindow::command_claim));
	ASSERT_TRUE(settle(theWindow));
	const std::vector<std::string> theNames = itsStandin->journalNames();
	std::vector<std::string> theTail;
	for (const std::string& theName : theNames)
		if (theName == "IPAMCreateIPAddress" || theName == "IPAMClaimAddresses" || theName == "IPAMGetDeviceList")
			theTail.push_back(theName);
	// Guards end() - 4 below, which would point before the start of a shorter list.
	ASSERT_GE(theTail.size(), 4u);
	// Only the last four are compared, as loading may have sent requests of the same names before.
	// They show the order: one creation for each of the two addresses, then a single claim and a
	// single reread for both.
	EXPECT_EQ(std::vector<std::string>(theTail.end() - 4, theTail.end()),
	          (std::vector<std::string>{"IPAMCreateIPAddress", "IPAMCreateIPAddress", "IPAMClaimAddresses",
	                                    "IPAMGetDeviceList"}));
	EXPECT_EQ(lines("GetScopeContents").size(), theLoads) << "no reload";
	for (const char* theAddress : {"10.70.0.77", "10.70.0.78"})
	{
		const xwIPAMRangeListInterface::entry& theEntry = theWindow->findNodeEntry(qvIPAddress(theAddress));
		EXPECT_TRUE(theEntry.claimed) << theAddress;
		// A row without an address object has the id 0xFFFFFFFF, so another value shows that the
		// created object reached the row.
		EXPECT_NE(theEntry.id, 0xFFFFFFFFu) << theAddress;
	}
	EXPECT_TRUE(xwtest::takeMessages().empty());

	// The second claim fails as an object not found: the whole scope is read again.
	select(theWindow, {"10.70.0.79"});
	// True means only that the command was started; the failure arrives later, through settle.
	ASSERT_TRUE(theWindow->doCommand(xwIPAMRangeListWindow::command_claim));
	ASSERT_TRUE(settle(theWindow));
	// One request per instance makes 2. The first claim added none, so theLoads is still the right
	// base.
	EXPECT_EQ(lines("GetScopeContents").size(), theLoads + 2) << "both instances reloaded";
	EXPECT_EQ(xwtest::takeMessages(), std::vector<std::string>{"The object was not found."});
}

TEST_F(ScopeEditStandinTest, PingSetsThePingStatesOfTheSelectedRows)
{
	xwDHCPConfigWindow* const theWindow = openScopes(40);
	ASSERT_TRUE(theWindow);
	select(theWindow, {"10.70.0.5", "10.70.0.6"});
	ASSERT_TRUE(theWindow->doCommand(xwIPAMRangeListWindow::command_ping));
	// One thread pings both addresses, unlike lease deletions, which take one each.
	EXPECT_EQ(theWindow->countBlockingThreads(), 1u);
	ASSERT_TRUE(settle(theWindow));
	EXPECT_EQ(lines("Ping").size(), 1u);
	const xwTree& theTree = theWindow->getTrees().front();
	for (xwTree::node* const theNode : theTree.getRootNodes())
	{
		const std::string theAddress = theNode->getCol(0);
		if (theAddress == "10.70.0.5" || theAddress == "10.70.0.6")
		{
			// Whether the address answered does not matter here, only that a result was stored.
			EXPECT_NE(theWindow->getPingState(theNode), xwIPAMRangeListInterface::ping_none) << theAddress;
		}
		else if (theAddress == "10.70.0.7")
		{
			// The unselected neighbour must stay untouched.
			EXPECT_EQ(theWindow->getPingState(theNode), xwIPAMRangeListInterface::ping_none);
		}
	}
}

TEST_F(ScopeEditStandinTest, MoveSendsOneReferencePerAddressThenReloads)
{
	xwDHCPConfigWindow* const theWindow = openScopes(40);
	ASSERT_TRUE(theWindow);
	select(theWindow, {"10.70.0.5", "10.70.0.6"});
	const size_t theLoads = lines("GetScopeContents").size();
	theWindow->moveToAddressSpace(3);
	EXPECT_EQ(lines("GetScopeContents").size(), theLoads) << "no load while the move runs";
	ASSERT_TRUE(settle(theWindow));
	// The end of the move starts the reload, so this waits until no thread is left and the rows
	// are there again.
	ASSERT_TRUE(xwtest::idleUntil([&] { return theWindow->countThreads() == 0 && !theWindow->getEntries().empty(); },
	                              30000));
	const std::string theJournal = itsStandin->journal();
	const size_t theMove = theJournal.find("command=\"MoveToAddressSpace\"");
	ASSERT_NE(theMove, std::string::npos);
	// The stand-in compared the body with the expected one.
	EXPECT_NE(theJournal.find(" result=0", theMove), std::string::npos);
	// rfind, because the loads made on opening come before the move; only the last one can belong
	// to the reload.
	EXPECT_LT(theMove, theJournal.rfind(" name=GetScopeContents ")) << "the reload follows the move";
	EXPECT_EQ(lines("GetScopeContents").size(), theLoads + 2);
	EXPECT_TRUE(xwtest::takeMessages().empty());
}

TEST_F(ScopeEditStandinTest, AJumpAskedWhileLoadingRunsOnceTheRowsExist)
{
	std::vector<xwScope> theScopes;
	// Done by hand instead of with openScopes, which would settle the window and leave no loading
	// phase to jump into.
	gConfig.getScopesByRangeID(40, theScopes);
	xwDHCPConfigWindow* const theWindow = xwDHCPConfigWindow::create(theScopes, xwIPAMRange(0));
	ASSERT_TRUE(theWindow);
	itsScopeWindows.push_back(theWindow);
	theWindow->doJumpTo(qvIPv6("10.70.0.88"));
	// With no rows yet the address is only remembered; it is cleared below once the jump has run.
	EXPECT_EQ(theWindow->getPendingJumpAddress().dottedFormat(), "10.70.0.88");
	ASSERT_TRUE(settle(theWindow));
	ASSERT_TRUE(xwtest::idleUntil([&] { return theWindow->countThreads() == 0 && !theWindow->getEntries().empty(); },
	                              30000));
	EXPECT_FALSE(theWindow->getPendingJumpAddress().isLegal());
	// Exactly one: the remembered jump must not run again when the second instance arrives.
	EXPECT_EQ(lines("IPAMCreateIPAddress").size(), 1u);
	EXPECT_NE(theWindow->findNodeEntry(qvIPAddress("10.70.0.88")).id, 0xFFFFFFFFu);
	EXPECT_TRUE(xwtest::takeMessages().empty());
}
}

namespace scopeedittest
{
// The first lease deletion finds its object gone (16544): the window reloads at once, while the
// two other deletions still run, and the ends of those read the rows while the reload receives.
class ScopeLeaseFaultTest : public ScopeEditStandinTest
{
protected:
	void SetUp() override
	{
		startStandin("scopewindowedit.json", "ada", "ada-pw-1",
		             R"([{"type": "DeleteLease", "call": 1, "error": {"code": 16544, "message": "The lease was not found."}}])");
	}
};

TEST_F(ScopeLeaseFaultTest, AReloadAmongRunningDeletionsShowsWhatTheServerHolds)
{
	xwDHCPConfigWindow* const theWindow = openScopes(40);
	ASSERT_TRUE(theWindow);
	const size_t theLoads = lines("GetScopeContents").size();
	select(theWindow, {"10.70.0.40", "10.70.0.41", "10.70.0.42"});
	theWindow->deleteLeases();
	EXPECT_EQ(theWindow->countBlockingThreads(), 3u);
	ASSERT_TRUE(settle(theWindow));
	ASSERT_TRUE(xwtest::idleUntil([&] { return theWindow->countThreads() == 0 && !theWindow->getEntries().empty(); },
	                              30000));
	ASSERT_TRUE(isOpen(theWindow));
	// One failure and the reload it causes do not cancel the other two deletions.
	EXPECT_EQ(lines("DeleteLease").size(), 3u);
	EXPECT_EQ(lines("GetScopeContents").size(), theLoads + 2) << "both instances read again";
	EXPECT_EQ(xwtest::takeMessages(), std::vector<std::string>{"The lease was not found."});
	// The failed deletion left its lease at the server; the two others are gone.
	std::vector<un32> theLeased;
	// The threads race, so any of the three requests can be call 1 and fail. The test therefore
	// counts two cleared values instead of naming the address that keeps its lease.
	for (const char* theAddress : {"10.70.0.40", "10.70.0.41", "10.70.0.42"})
		theLeased.push_back(typeAt(theWindow, theAddress, 0) & d::atLeased);
	EXPECT_EQ(std::count(theLeased.begin(), theLeased.end(), 0u), 2) << ::testing::PrintToString(theLeased);
	const xwTree& theTree = theWindow->getTrees().front();
	// Rows and entries must match one to one: deletions ending during the reload may neither
	// double nor lose a row.
	ASSERT_EQ(theTree.getRootNodes().size(), theWindow->getEntries().size());
	// The first and last rows are .1 and .254, in order, without the network address .0 and the
	// broadcast address .255.
	EXPECT_EQ(theTree.getRootNodes().front()->getCol(0), "10.70.0.1");
	EXPECT_EQ(theTree.getRootNodes().back()->getCol(0), "10.70.0.254");
	EXPECT_TRUE(theWindow->getAddressBlocks().empty()) << "scope mode shows no blocks";
	EXPECT_TRUE(theWindow->getAccessBits().ping);
}
}

namespace scopeedittest
{
// A lease deletion finds its object gone (16544) while a slow move runs: the reload it asks for
// waits for the move, whose end reloads the scope anyway, once.
class ScopeMoveDuringReloadTest : public ScopeEditStandinTest
{
protected:
	void SetUp() override
	{
		// The delay keeps the move running when the lease error arrives; without it the move could
		// end first and the reload would have nothing to wait for.
		startStandin("scopewindowedit.json", "ada", "ada-pw-1",
		             R"([{"type": "DeleteLease", "error": {"code": 16544, "message": "The lease was not found."}},
		                 {"command": "MoveToAddressSpace", "delay": 400}])");
	}
};

TEST_F(ScopeMoveDuringReloadTest, AMoveEndingWhileAReloadWaitsReloadsOnce)
{
	xwDHCPConfigWindow* const theWindow = openScopes(40);
	ASSERT_TRUE(theWindow);
	const size_t theLoads = lines("GetScopeContents").size();
	select(theWindow, {"10.70.0.5", "10.70.0.6"});
	theWindow->moveToAddressSpace(3);
	select(theWindow, {"10.70.0.40"});
	theWindow->deleteLeases();
	// The move and the lease deletion. If they did not overlap, the rest would prove nothing,
	// hence the fatal check.
	ASSERT_EQ(theWindow->countBlockingThreads(), 2u);
	ASSERT_TRUE(xwtest::idleUntil([&] { return theWindow->countThreads() == 0 && !theWindow->getEntries().empty(); },
	                              30000));
	// Two causes for a reload, the lease error and the end of the move, yet 2 requests and not 4:
	// one for each instance.
	EXPECT_EQ(lines("GetScopeContents").size(), theLoads + 2) << "both instances read again, once";
	EXPECT_EQ(xwtest::takeMessages(), std::vector<std::string>{"The lease was not found."});
}
}
