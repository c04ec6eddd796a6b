// The IP range window end to end: opened through the command line's window factory for ranges and
// a query of the real qvstandin, its loading as the stand-in journals it, the large-range
// question, and its commands' effects at the central server.
#include <algorithm>
#include <list>
#include <memory>

#include "controllers/xwSaveCommentDialog.h"
#include "messages/qvException.h"
#include "engine/xwConfiguration.h"
#include "netrequests/vuzNReqGetObjectLog.h"
#include "netrequests/vuzNReqIPAMDeleteAddresses.h"
#include "netrequests/xwObjectLogEntry.h"
#include "skins/xwIPAMWindowSkinFactory.h"
#include "users/xwUserInfo.h"
#include "xwIPAMWindowTest.h"
#include "xwSessionTest.h"

using namespace ipamwintest;

namespace
{
typedef xwIPAMRangeListWindow w;

// A /20 leaves 12 host bits, and 2 to the 12th is 4096, the count in the text. Only range 12 is
// checked against this wording; the container is checked for the number of questions alone.
const std::string kLargeQuestion = "The range \"10.30.0.0/20\" can contain up to 4096 devices.  Loading it "
                                   "may take a long time.  Do you want to continue?";

class RangeWindowStandinTest : public StandinWindowTest
{
protected:
	void SetUp() override { startAs("ada", "ada-pw-1"); }
	void startAs(const std::string& inUser, const std::string& inPassword)
	{
		startStandin("ipamwindows.json", inUser, inPassword);
	}

	// The window of the cached range, opened as the range list opens it.
	xwIPAMRangeListWindow* openRange(un32 inRangeID)
	{
		xwIPAMRange theRange(0);
		EXPECT_TRUE(gConfig.getRangeByID(inRangeID, theRange)) << inRangeID;
		xwIPAMRangeListWindow* const theWindow = xwIPAMRangeListWindow::create(theRange);
		EXPECT_TRUE(theWindow);
		if (theWindow)
		{
			// The window is handed to the fixture's list. A test that calls create itself, as the
			// query test does, has to add its window in the same way.
			itsWindows.push_back(theWindow);
			EXPECT_EQ(theWindow->getOwner(), gApp->getManagerWindow());
		}
		return theWindow;
	}
	// Idle steps until the window has no thread and has counted its rows, or has closed.
	static bool settle(xwIPAMRangeListWindow* inWindow)
	{
		// The open check comes first so that a closed window is not asked for its threads or
		// counts. A closed window also counts as settled, so a caller that needs it open must
		// check that itself. No thread alone is not enough: the used count stays kNone until the
		// rows have been counted.
		return xwtest::idleUntil(
		    [&] { return !isOpen(inWindow) || (inWindow->countThreads() == 0 && inWindow->getUsedAddresses() != kNone); },
		    30000);
	}
	// Runs the command and waits for the threads it started (and a reload's second one).
	static void run(xwIPAMRangeListWindow* inWindow, int inCommand)
	{
		// Only for commands whose threads may run to their end before the test goes on. Tests that
		// need a command still under way call doCommand directly.
		EXPECT_TRUE(inWindow->doCommand(inCommand)) << inCommand;
		EXPECT_TRUE(xwtest::idleUntil([&] { return !isOpen(inWindow) || inWindow->countThreads() == 0; }, 30000))
		    << inCommand;
		// The checks after a refresh read the new rows, so it also waits for the count. Other
		// commands that can lead to a reload do not get this wait here; their tests call settle
		// where they need it.
		if (inCommand == w::command_refresh)
		{
			EXPECT_TRUE(settle(inWindow));
		}
	}
	// The messages shown or queued since the last look, without the questions asked.
	static std::vector<std::string> messages()
	{
		// Taking the messages empties the list, so each call reports only what came after the
		// previous one. The filter is a starts-with test: rfind from position 0 can match only at
		// index 0. The large-range question starts with other words and is not filtered, so a test
		// that opens a large range must take it away before comparing.
		std::vector<std::string> theTexts;
		for (const std::string& theText : xwtest::takeMessages())
			if (theText.rfind("Are you sure", 0) != 0)
				theTexts.push_back(theText);
		return theTexts;
	}
	size_t count(const std::string& inName) const { return qvclienttest::journalLines(*itsStandin, inName).size(); }
	std::vector<std::string> xmlCommands(const std::string& inCommand) const
	{
		// All XML commands share one journal name, so they are told apart by their command
		// attribute. The closing quote is part of the search, which keeps a longer command name
		// with the same beginning from matching.
		std::vector<std::string> theLines;
		for (const std::string& theLine : qvclienttest::journalLines(*itsStandin, "XMLCommand"))
			if (theLine.find("command=\"" + inCommand + "\"") != std::string::npos)
				theLines.push_back(theLine);
		return theLines;
	}
	static xwTree::node* rowOf(const xwIPAMRangeListWindow* inWindow, const std::string& inAddress)
	{
		// Looks at root rows only and compares the first column as text, so the address must be
		// written just as the window shows it. The result is nullptr if no row matches.
		for (xwTree::node* const theRow : inWindow->getTree().getRootNodes())
			if (theRow->getCol(0) == inAddress)
				return theRow;
		return nullptr;
	}
	static std::string statusOf(const xwIPAMRangeListWindow* inWindow)
	{
		std::string theText;
		EXPECT_TRUE(inWindow->getStatusString(theText));
		return theText;
	}
	// The object log of an address, read on a worker thread.
	std::list<xwObjectLogEntry> objectLog(un32 inAddressID)
	{
		// The worker fills this local list through a pointer, and the lambda captures by
		// reference. Both hold only because runThread comes back with the outcome after the
		// request has ended, before the list is returned.
		std::list<xwObjectLogEntry> theLog;
		const sessiontest::outcome theOutcome = sessiontest::runThread(new sessiontest::FunctionRequestThread(
		    [&](sessiontest::FunctionRequestThread& inThread) {
			    vuzNReqGetObjectLog theRequest;
			    theRequest.getObjectLog(inAddressID, objectType_ipAddress, &theLog);
			    inThread.doRequest(theRequest, true, nullptr, true);
		    }));
		EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
		return theLog;
	}
};

TEST_F(RangeWindowStandinTest, OpeningASubnetLoadsItsBlocksRightsAndDevices)
{
	xwIPAMRangeListWindow* const theWindow = openRange(10);
	ASSERT_TRUE(theWindow);
	ASSERT_TRUE(settle(theWindow));
	ASSERT_TRUE(isOpen(theWindow));
	// Opening costs one request of each kind. A second one would mean that a loading step ran
	// twice.
	EXPECT_EQ(count("IPAMGetRangeAccessBits"), 1u);
	EXPECT_EQ(count("IPAMGetRangeBlocks"), 1u);
	EXPECT_EQ(count("GetRangeUtilization"), 1u);
	EXPECT_EQ(count("IPAMGetDeviceList"), 1u);
	EXPECT_TRUE(xwtest::dialogManager().itsShown.empty());
	const std::vector<std::string> theAddresses = rowAddresses(theWindow);
	// The subnet has 256 addresses, but .0 is its network address and .255 its broadcast address,
	// so 254 rows remain, from .1 to .254.
	ASSERT_EQ(theAddresses.size(), 254u);
	EXPECT_EQ(theAddresses.front(), "192.0.2.1");
	EXPECT_EQ(theAddresses.back(), "192.0.2.254");
	EXPECT_EQ(theWindow->getTotalAddresses(), 254u);
	EXPECT_EQ(theWindow->getUsedAddresses(), 3u);
	EXPECT_EQ(statusOf(theWindow), "3 addresses of 254 are in use");
	ASSERT_TRUE(theWindow->showsLastSeen());
	xwTree::node* const thePrinter = rowOf(theWindow, "192.0.2.5");
	ASSERT_TRUE(thePrinter);
	EXPECT_EQ(thePrinter->icon, 1u);
	const std::string theText = thePrinter->getStr();
	// "Unknown" and its tab are 8 characters, so the cut falls just behind the first four columns.
	// The rest of the row holds a date and is checked piece by piece below.
	EXPECT_EQ(theText.substr(0, theText.find("Unknown\t") + 8),
	          "192.0.2.5\tPrinter\ta.example.com.,b.example.com.\tUnknown\t");
	EXPECT_NE(theText.find("\tprinter\teth0\t\t\t\t\t"), std::string::npos) << theText;
	// Seen long ago: a full date, then the MAC address, then the custom values in definition order.
	EXPECT_NE(theText.find(" ARP\t00:11:22:33:44:55\ttag-5\tR1"), std::string::npos) << theText;
	// Index 11 is the last-seen column, the one that reads "Never" in the free row below.
	EXPECT_EQ(static_cast<int>(thePrinter->columnColors.at(11)), 3);
	xwTree::node* const theFree = rowOf(theWindow, "192.0.2.100");
	ASSERT_TRUE(theFree);
	EXPECT_EQ(theFree->getStr(), "192.0.2.100\tFree\t\t\t\t\t\t\t\t\t\tNever\t\t\t");
	// Discovery type 5 has no text.
	const std::string theNamed = rowOf(theWindow, "192.0.2.9")->getStr();
	EXPECT_EQ(theNamed.find(" Ping\t"), std::string::npos);
	// Only minutes and seconds are compared, so the hour, which depends on the time zone, plays no
	// part. The two tabs in a row show that nothing follows the time in its column and that the
	// MAC address column is empty.
	EXPECT_NE(theNamed.find(":16:40\t\t"), std::string::npos) << theNamed;
	EXPECT_EQ(static_cast<int>(rowOf(theWindow, "192.0.2.9")->columnColors.at(11)), 4);
	EXPECT_EQ(theWindow->getEntries().find(qvIPv6("192.0.2.5"))->id, 500u);
	EXPECT_EQ(messages(), std::vector<std::string>());
}

TEST_F(RangeWindowStandinTest, TheLargeRangeQuestion)
{
	// One row of the table: the answers queued for the dialogs, whether a question is expected,
	// whether the window survives it, and how many rows it then shows.
	struct questionCase
	{
		const char* itsName;
		un32 itsRange;
		std::vector<int> itsAnswers;
		bool itsAsked;
		bool itsOpen;
		size_t itsRows;
	};
	// The limit lies between 4095, which loads unasked, and 4096, which asks. IPv6 is not asked
	// about, and a container is asked about for its size even though it shows two rows. Ranges 11
	// and 12 also show the change in listing: 4095 addresses give a row each, while the
	// 4096-address range lists no free ones and so has no rows.
	const questionCase kCases[] = {
	    {"4096 addresses, no", 12, {qvDialogManager::answer_no}, true, false, 0},
	    {"4096 addresses, yes", 12, {qvDialogManager::answer_yes}, true, true, 0},
	    {"4095 addresses", 11, {}, false, true, 4095},
	    {"IPv6", 14, {}, false, true, 1},
	    {"a container", 13, {qvDialogManager::answer_yes}, true, true, 2},
	};
	for (const questionCase& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsName);
		const size_t theListsBefore = count("IPAMGetDeviceList");
		xwtest::dialogManager().itsShown.clear();
		// The answers must be in place before the window opens, because the question comes up
		// while it loads.
		xwtest::dialogManager().itsAnswers = theCase.itsAnswers;
		xwIPAMRangeListWindow* const theWindow = openRange(theCase.itsRange);
		ASSERT_TRUE(theWindow);
		ASSERT_TRUE(settle(theWindow));
		if (!theCase.itsOpen)
		{
			// Settling can also end on counted rows, so the closing after a "no" is waited for on
			// its own.
			EXPECT_TRUE(xwtest::idleUntil([&] { return !isOpen(theWindow); }, 10000));
		}
		EXPECT_EQ(isOpen(theWindow), theCase.itsOpen);
		const std::vector<std::string> theShown = xwtest::dialogManager().itsShown;
		if (theCase.itsRange == 12)
		{
			EXPECT_EQ(theShown, std::vector<std::string>{kLargeQuestion});
		}
		else if (theCase.itsAsked)
		{
			EXPECT_EQ(theShown.size(), 1u);
		}
		else
		{
			EXPECT_TRUE(theShown.empty());
		}
		// A declined range must not cost a device list request: the question comes before that
		// request, not after it.
		EXPECT_EQ(count("IPAMGetDeviceList") - theListsBefore, theCase.itsOpen ? 1u : 0u);
		if (!theCase.itsOpen)
			continue;
		EXPECT_EQ(rowAddresses(theWindow).size(), theCase.itsRows);
		// A refresh asks nothing again.
		xwtest::dialogManager().itsShown.clear();
		run(theWindow, w::command_refresh);
		EXPECT_TRUE(xwtest::dialogManager().itsShown.empty());
		// Two requests since the case began: one from opening, one from the refresh.
		EXPECT_EQ(count("IPAMGetDeviceList") - theListsBefore, 2u);
		EXPECT_EQ(rowAddresses(theWindow).size(), theCase.itsRows);
		closeWindow(theWindow);
	}
}

TEST_F(RangeWindowStandinTest, StatusLinesOfIPv6AndQueryWindows)
{
	xwIPAMRangeListWindow* const theEmpty = openRange(18);
	ASSERT_TRUE(theEmpty && settle(theEmpty));
	const std::vector<std::string> theFree = rowTexts(theEmpty);
	ASSERT_FALSE(theFree.empty());
	// The two custom-field columns are empty.
	EXPECT_EQ(theFree.front(), "100.64.0.0\tFree\t\t\t\t\t\t\t\t\t\t\t");
	ASSERT_EQ(theFree.size(), 256u);
	EXPECT_TRUE(std::all_of(theFree.begin(), theFree.end(),
	                        [](const std::string& inText) { return inText.find("\tFree\t") != std::string::npos; }));
	EXPECT_EQ(statusOf(theEmpty), "0 addresses of 256 are in use");

	xwIPAMRangeListWindow* const theIPv6 = openRange(14);
	ASSERT_TRUE(theIPv6 && settle(theIPv6));
	// The status of an IPv6 range gives no total, unlike the "of 256" of the IPv4 range above.
	EXPECT_EQ(statusOf(theIPv6), "1 addresses are in use");
	EXPECT_EQ(rowAddresses(theIPv6), std::vector<std::string>{"2001:db8:1::10"});

	xwIPAMRangeListInterface::query theQuery;
	theQuery.text = "example.com";
	theQuery.number = 4;
	theQuery.flag = 1;
	// The two windows above have already asked for device lists, so the query's own request is
	// found by difference and as the last journal line.
	const size_t theListsBefore = count("IPAMGetDeviceList");
	xwIPAMRangeListWindow* const theQueryWindow = xwIPAMRangeListWindow::create(theQuery);
	ASSERT_TRUE(theQueryWindow);
	itsWindows.push_back(theQueryWindow);
	ASSERT_TRUE(settle(theQueryWindow));
	EXPECT_EQ(theQueryWindow->getWindowTitle(), "Query results");
	EXPECT_TRUE(theQueryWindow->isQueryMode());
	// A query window belongs to no range. It must not pass for one whose ID happens to be kNone.
	EXPECT_FALSE(theQueryWindow->isWorkingWith(objectType_range, kNone));
	const std::vector<std::string> theLists = qvclienttest::journalLines(*itsStandin, "IPAMGetDeviceList");
	ASSERT_EQ(theLists.size() - theListsBefore, 1u);
	EXPECT_NE(theLists.back().find("number=4 flag=1"), std::string::npos) << theLists.back();
	// The hits come from several ranges: 10.40.1.x from the container 13, 192.0.2.x from subnet
	// 10, and one from the IPv6 range 14. They are expected in address order, with IPv6 last.
	EXPECT_EQ(rowAddresses(theQueryWindow),
	          (std::vector<std::string>{"10.40.1.1", "10.40.1.2", "192.0.2.5", "192.0.2.9", "2001:db8:1::10"}));
	EXPECT_EQ(statusOf(theQueryWindow), "5 devices found");
	w::commandMap theCommands;
	selectAddresses(theQueryWindow, {"192.0.2.9"});
	theQueryWindow->getEnabledCommands(theCommands);
	// Refresh and claim stay off in a query window even with an address selected, while delete and
	// history, checked below, work on the selection and stay on.
	for (const int theCommand : {int(w::command_refresh), int(w::command_claim), 1, 4, 14, 15})
		EXPECT_FALSE(theCommands[theCommand]) << theCommand;
	EXPECT_TRUE(theCommands[w::command_delete]);
	EXPECT_TRUE(theCommands[w::command_history]);
	// A refresh of a query window loads nothing.
	EXPECT_TRUE(theQueryWindow->doCommand(w::command_refresh));
	EXPECT_EQ(theQueryWindow->countThreads(), 0u);
}

TEST_F(RangeWindowStandinTest, ClaimCreatesTheAddressObjectFirst)
{
	xwIPAMRangeListWindow* const theWindow = openRange(10);
	ASSERT_TRUE(theWindow && settle(theWindow));
	// A free address has no object at the central server yet, so its entry starts without an ID
	// and there is nothing a claim could refer to.
	selectAddresses(theWindow, {"192.0.2.100"});
	w::commandMap theCommands;
	theWindow->getEnabledCommands(theCommands);
	EXPECT_TRUE(theCommands[w::command_claim]);
	const size_t theListsBefore = count("IPAMGetDeviceList");
	run(theWindow, w::command_claim);
	EXPECT_EQ(count("IPAMCreateIPAddress"), 1u);
	EXPECT_EQ(count("IPAMClaimAddresses"), 1u);
	// The device list is read once more after the claim, and the new row and entry are looked up
	// again below.
	EXPECT_EQ(count("IPAMGetDeviceList") - theListsBefore, 1u);
	xwTree::node* const theRow = rowOf(theWindow, "192.0.2.100");
	ASSERT_TRUE(theRow);
	EXPECT_EQ(theRow->icon, 1u);
	const xwIPAMRangeListInterface::entry* const theEntry = theWindow->getEntries().find(qvIPv6("192.0.2.100"));
	ASSERT_TRUE(theEntry);
	EXPECT_NE(theEntry->id, kNone);
	EXPECT_TRUE(theEntry->claimed);
	EXPECT_EQ(messages(), std::vector<std::string>());

	// Released again: the existing ID, no new address object.
	selectAddresses(theWindow, {"192.0.2.100"});
	theWindow->getEnabledCommands(theCommands);
	EXPECT_TRUE(theCommands[w::command_release]);
	run(theWindow, w::command_release);
	EXPECT_EQ(count("IPAMCreateIPAddress"), 1u);
	// A release goes out as the same request type as a claim, so the count rises from 1 to 2,
	// while the create count above stays at 1 because the address kept its ID.
	EXPECT_EQ(count("IPAMClaimAddresses"), 2u);
	EXPECT_EQ(rowOf(theWindow, "192.0.2.100")->icon, 0u);
}

TEST_F(RangeWindowStandinTest, DeleteAsksAndSendsTheComment)
{
	xwIPAMRangeListWindow* const theWindow = openRange(10);
	ASSERT_TRUE(theWindow && settle(theWindow));
	// Declined: nothing is sent.
	selectAddresses(theWindow, {"192.0.2.9", "192.0.2.7"});
	// The answer is queued before the command runs, since the question is asked inside it.
	xwtest::dialogManager().itsAnswers = {qvDialogManager::answer_no};
	run(theWindow, w::command_delete);
	EXPECT_EQ(count("IPAMDeleteAddresses"), 0u);
	EXPECT_EQ(xwtest::dialogManager().itsShown,
	          std::vector<std::string>{"Are you sure you want to delete the selected address(es)?"});
	// Accepted: .7 has no data and is dropped, .9 goes with the comment.
	xwtest::dialogManager().itsShown.clear();
	xwtest::dialogManager().itsAnswers = {qvDialogManager::answer_yes};
	// Gives the delete its save comment from a static member, and the object log is read below to
	// see that this text reached the server.
	xwSaveCommentDialog::cmdLineStaticSaveComment = "old names";
	selectAddresses(theWindow, {"192.0.2.9", "192.0.2.7"});
	run(theWindow, w::command_delete);
	EXPECT_EQ(count("IPAMDeleteAddresses"), 1u);
	EXPECT_EQ(messages(), std::vector<std::string>());
	// 502 is the ID of .9. The empty log of 501 further down shows that the other selected address
	// was left out of the request.
	const std::list<xwObjectLogEntry> theLog = objectLog(502);
	ASSERT_EQ(theLog.size(), 1u);
	EXPECT_EQ(theLog.front().saveComment, "old names");
	EXPECT_TRUE(objectLog(501).empty());
	// The row stays, emptied; the other is untouched.
	xwTree::node* const theRow = rowOf(theWindow, "192.0.2.9");
	ASSERT_TRUE(theRow);
	// Column 2 holds the names, so an empty text shows that the data of .9 is gone from the row.
	EXPECT_EQ(theRow->getCol(2), "");
	EXPECT_EQ(rowOf(theWindow, "192.0.2.7")->getCol(1), "In use");
	// A subnet lists its free addresses too, so a deleted one keeps its row and the number stays
	// 254. In a container the row would vanish, as the container test shows.
	EXPECT_EQ(rowAddresses(theWindow).size(), 254u);
	// Only addresses without data: a delete of no addresses still goes, and succeeds.
	xwtest::dialogManager().itsAnswers = {qvDialogManager::answer_yes};
	selectAddresses(theWindow, {"192.0.2.7"});
	run(theWindow, w::command_delete);
	EXPECT_EQ(count("IPAMDeleteAddresses"), 2u);
	EXPECT_EQ(messages(), std::vector<std::string>());
}

TEST_F(RangeWindowStandinTest, ARefusedDeleteIsReportedOnce)
{
	xwIPAMRangeListWindow* const theWindow = openRange(10);
	ASSERT_TRUE(theWindow && settle(theWindow));
	// Another client deletes .9 first: its ID then names no address at the central server.
	const sessiontest::outcome theOther = sessiontest::runThread(new sessiontest::FunctionRequestThread(
	    [](sessiontest::FunctionRequestThread& inThread) {
		    // The request needs a place for its result, but the test goes by the thread's outcome
		    // and does not read it.
		    bool theDone = false;
		    vuzNReqIPAMDeleteAddresses theRequest({502}, "first", theDone);
		    inThread.doRequest(theRequest, true, nullptr, true);
	    }));
	ASSERT_TRUE(theOther.itsSuccess) << theOther.itsText;
	xwtest::dialogManager().itsAnswers = {qvDialogManager::answer_yes};
	// The window still holds ID 502 from its own loading and knows nothing of the other client's
	// delete, so it sends an ID the server no longer has.
	selectAddresses(theWindow, {"192.0.2.9"});
	run(theWindow, w::command_delete);
	// The whole list is compared, so a second copy of the message would fail as well.
	EXPECT_EQ(messages(), std::vector<std::string>{"Failed to delete one or more of the IP addresses. Please check if "
	                                               "you have permissions to delete all resources using the IP "
	                                               "address."});
	// The next delete starts afresh.
	xwtest::dialogManager().itsAnswers = {qvDialogManager::answer_yes};
	// The refusal before must not stick to the window: this delete succeeds and has to end without
	// a message.
	selectAddresses(theWindow, {"192.0.2.5"});
	run(theWindow, w::command_delete);
	EXPECT_TRUE(messages().empty());
}

// The central server fails the delete with an error: the rows cleared before it was sent show
// again what the server holds, and so does the status line.
class RangeWindowDeleteFaultTest : public RangeWindowStandinTest
{
protected:
	void SetUp() override
	{
		// The script names a request type and the error to answer it with. It applies to each
		// delete, not just the first, which the two cases of the test below depend on.
		startStandin("ipamwindows.json", "ada", "ada-pw-1",
		             R"([{"type": "IPAMDeleteAddresses", "error": {"code": 4711, "message": "The addresses are locked."}}])");
	}
};

TEST_F(RangeWindowDeleteFaultTest, AFailedDeleteShowsTheRowsAndStatusTheServerHolds)
{
	const struct
	{
		const char* itsName;
		un32 itsRange;
		std::vector<std::string> itsSelected; // empty: every row
	} kCases[] = {
	    {"the addresses of a subnet", 10, {"192.0.2.9", "192.0.2.5"}},
	    {"every used address of a container", 13, {}},
	};
	for (const auto& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsName);
		// Needed by the container, which asks its large-range question on opening. The subnet asks
		// nothing, so the answer for the delete is set anew further down.
		xwtest::dialogManager().itsAnswers = {qvDialogManager::answer_yes};
		xwIPAMRangeListWindow* const theWindow = openRange(theCase.itsRange);
		ASSERT_TRUE(theWindow && settle(theWindow));
		// The large-range question of the container.
		xwtest::takeMessages();
		// Rows and status as they were before the delete; after the failure both must match these
		// copies exactly.
		const std::vector<std::string> theRows = rowTexts(theWindow);
		const std::string theStatus = statusOf(theWindow);
		const size_t theDeletes = count("IPAMDeleteAddresses");
		if (theCase.itsSelected.empty())
			theWindow->doCommand(w::command_selectAll);
		else
			selectAddresses(theWindow, theCase.itsSelected);
		xwtest::dialogManager().itsAnswers = {qvDialogManager::answer_yes};
		run(theWindow, w::command_delete);
		// The failed delete makes the window read its rows again, and the run above waits only for
		// threads, so the new count is awaited here before the comparison.
		EXPECT_TRUE(settle(theWindow));
		EXPECT_EQ(count("IPAMDeleteAddresses"), theDeletes + 1);
		EXPECT_EQ(messages(), std::vector<std::string>{"The addresses are locked."});
		EXPECT_EQ(rowTexts(theWindow), theRows);
		EXPECT_EQ(statusOf(theWindow), theStatus);
		closeWindow(theWindow);
	}
}

// The central server answers the delete late: a ping started after it ends first, and its end
// reads the window's delete outcome while the delete's answer is still to come.
class RangeWindowSlowDeleteTest : public RangeWindowStandinTest
{
protected:
	void SetUp() override
	{
		// The delay leaves the ping time to start and end while the delete is still unanswered.
		startStandin("ipamwindows.json", "ada", "ada-pw-1", R"([{"type": "IPAMDeleteAddresses", "delay": 400}])");
	}
};

TEST_F(RangeWindowSlowDeleteTest, AThreadThatEndsDuringADeleteLeavesItsOutcomeAlone)
{
	xwIPAMRangeListWindow* const theWindow = openRange(10);
	ASSERT_TRUE(theWindow && settle(theWindow));
	xwtest::dialogManager().itsAnswers = {qvDialogManager::answer_yes};
	selectAddresses(theWindow, {"192.0.2.9"});
	// Called directly, since run would wait for the delete to end and leave nothing for the ping
	// to overlap with.
	EXPECT_TRUE(theWindow->doCommand(w::command_delete));
	selectAddresses(theWindow, {"192.0.2.5"});
	EXPECT_TRUE(theWindow->doCommand(w::command_ping));
	// One ping in the journal and one thread left means that the ping has ended and the delete has
	// not. Waiting for zero threads would miss this moment.
	EXPECT_TRUE(xwtest::idleUntil([&] { return count("Ping") == 1 && theWindow->countThreads() == 1; }, 30000))
	    << "the ping ends while the delete waits for its answer";
	EXPECT_TRUE(settle(theWindow));
	EXPECT_EQ(count("IPAMDeleteAddresses"), 1u);
	// Had the end of the ping taken the unanswered delete for a failed one, its message would be
	// in this list.
	EXPECT_EQ(messages(), std::vector<std::string>());
	ASSERT_TRUE(rowOf(theWindow, "192.0.2.9"));
	EXPECT_EQ(rowOf(theWindow, "192.0.2.9")->getCol(2), "");
	EXPECT_EQ(theWindow->getEntries().find(qvIPv6("192.0.2.5"))->pingState, xwIPAMRangeListInterface::ping_reply);
}

TEST_F(RangeWindowStandinTest, DeletingAllUsedAddressesOfAContainerReloadsTheRange)
{
	// Answers the large-range question on opening; the delete further down needs an answer of its
	// own.
	xwtest::dialogManager().itsAnswers = {qvDialogManager::answer_yes};
	xwIPAMRangeListWindow* const theWindow = openRange(13);
	ASSERT_TRUE(theWindow && settle(theWindow));
	ASSERT_EQ(rowAddresses(theWindow), (std::vector<std::string>{"10.40.1.1", "10.40.1.2"}));
	ASSERT_EQ(theWindow->getUsedAddresses(), 2u);
	const size_t theListsBefore = count("IPAMGetDeviceList");
	const size_t theRangesBefore = count("GetIPAMRanges");
	xwtest::dialogManager().itsAnswers = {qvDialogManager::answer_yes};
	theWindow->doCommand(w::command_selectAll);
	run(theWindow, w::command_delete);
	EXPECT_EQ(count("IPAMDeleteAddresses"), 1u);
	// Deleting everything in use leads to a reload: one more device list and one more reading of
	// the ranges.
	EXPECT_EQ(count("IPAMGetDeviceList") - theListsBefore, 1u);
	EXPECT_EQ(count("GetIPAMRanges") - theRangesBefore, 1u);
	// A container lists used addresses only, so none are left to show. Its total remains 65536,
	// which is 2 to the 16th.
	EXPECT_TRUE(rowAddresses(theWindow).empty());
	EXPECT_EQ(statusOf(theWindow), "0 addresses of 65536 are in use");
}

TEST_F(RangeWindowStandinTest, PingSetsThePingStateOfEachRow)
{
	xwIPAMRangeListWindow* const theWindow = openRange(10);
	ASSERT_TRUE(theWindow && settle(theWindow));
	selectAddresses(theWindow, {"192.0.2.5", "192.0.2.7", "192.0.2.100"});
	run(theWindow, w::command_ping);
	// One request carries all three addresses. The free one, .100, is pinged as well, although it
	// has no address object.
	EXPECT_EQ(count("Ping"), 1u);
	struct pingCase
	{
		const char* itsAddress;
		xwIPAMRangeListInterface::pingStateType itsState;
		int itsOverlay;
	};
	// Expected state and overlay icon per row. The last address, .101, was not selected, so it
	// must keep ping_none and show no overlay, given as -1.
	for (const pingCase& theCase : {pingCase{"192.0.2.5", xwIPAMRangeListInterface::ping_reply, 17},
	                                pingCase{"192.0.2.7", xwIPAMRangeListInterface::ping_noReply, 20},
	                                pingCase{"192.0.2.100", xwIPAMRangeListInterface::ping_noReply, 20},
	                                pingCase{"192.0.2.101", xwIPAMRangeListInterface::ping_none, -1}})
	{
		const xwIPAMRangeListInterface::entry* const theEntry = theWindow->getEntries().find(qvIPv6(theCase.itsAddress));
		ASSERT_TRUE(theEntry) << theCase.itsAddress;
		EXPECT_EQ(theEntry->pingState, theCase.itsState) << theCase.itsAddress;
		EXPECT_EQ(w::getOverlayIcon(rowOf(theWindow, theCase.itsAddress), theEntry->pingState), theCase.itsOverlay)
		    << theCase.itsAddress;
	}
}

TEST_F(RangeWindowStandinTest, JumpRefusals)
{
	struct jumpCase
	{
		un32 itsRange;
		const char* itsAddress;
		const char* itsText;
	};
	// Three kinds of refusal: the subnet's own network or broadcast address, an address at the
	// edge of range 17 that the window puts down to a subnet out of reach, and missing rights in
	// range 16. The texts have no full stop, as the user sees them.
	const jumpCase kCases[] = {
	    {10, "192.0.2.0", "You can not edit the address \"192.0.2.0\" because it is a network address"},
	    {10, "192.0.2.255", "You can not edit the address \"192.0.2.255\" because it is a broadcast address"},
	    {17, "203.0.113.0",
	     "You can not edit the address \"203.0.113.0\", probably because it is within a subnet you do not have access "
	     "to"},
	    {17, "203.0.113.255",
	     "You can not edit the address \"203.0.113.255\", probably because it is within a subnet you do not have "
	     "access to"},
	    {16, "198.51.100.9", "You do not have access to edit the address \"198.51.100.9\""},
	};
	for (const jumpCase& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsAddress);
		xwIPAMRangeListWindow* const theWindow = openRange(theCase.itsRange);
		ASSERT_TRUE(theWindow && settle(theWindow));
		try
		{
			// The check throws rather than returning a result, so reaching the next line is itself
			// a failure.
			theWindow->checkJumpAllowed(qvIPv6(theCase.itsAddress));
			ADD_FAILURE() << "not refused";
		}
		catch (const qvException& inException)
		{
			EXPECT_EQ(inException.code(), 2049);
			// The exception's text ends in a full stop, while the message shown by doJumpTo below
			// does not, hence the one added here.
			EXPECT_EQ(std::string(inException.what()), std::string(theCase.itsText) + ".");
		}
		xwtest::takeMessages();
		theWindow->doJumpTo(qvIPv6(theCase.itsAddress));
		EXPECT_EQ(messages(), std::vector<std::string>{theCase.itsText});
		// The refusal is decided in the client, so no thread is started for it.
		EXPECT_EQ(theWindow->countThreads(), 0u);
		closeWindow(theWindow);
	}
	// A range that is no longer cached.
	xwIPAMRangeListWindow* const theWindow = openRange(17);
	ASSERT_TRUE(theWindow && settle(theWindow));
	// The range is taken out of the cache only after its window is open, as openRange needs to
	// find it there. The same address was refused for lack of access in the loop above; now the
	// range lookup fails first and gives its own message.
	std::vector<xwIPAMRange> theRanges;
	for (const xwIPAMRange& theRange : gConfig.itsIPAMRanges)
		if (theRange.rangeId != 17)
			theRanges.push_back(theRange);
	gConfig.setIPAMRanges(theRanges);
	theWindow->doJumpTo(qvIPv6("203.0.113.0"));
	EXPECT_EQ(messages(), std::vector<std::string>{"Unable to load IP address range for address \"203.0.113.0\""});
}

TEST_F(RangeWindowStandinTest, AJumpAskedWhileLoadingRunsAfterTheDeviceList)
{
	xwIPAMRangeListWindow* const theWindow = openRange(10);
	ASSERT_TRUE(theWindow);
	// No settle before this, so the window is still loading. The jump may not run yet, because the
	// rows and entries it works on are missing.
	theWindow->doJumpTo(qvIPv6("192.0.2.100"));
	EXPECT_EQ(count("IPAMCreateIPAddress"), 0u);
	ASSERT_TRUE(settle(theWindow));
	// Settling can end before the jump has fetched its ID, so the ID itself is waited for. The
	// entry exists by then, as the rows are loaded.
	EXPECT_TRUE(xwtest::idleUntil(
	    [&] { return theWindow->getEntries().find(qvIPv6("192.0.2.100"))->id != kNone; }, 10000));
	EXPECT_EQ(count("IPAMCreateIPAddress"), 1u);
	const std::string theJournal = itsStandin->journal();
	// Positions in the journal stand for the order of the requests. The count above has made sure
	// that the create request is there.
	EXPECT_LT(theJournal.find("name=IPAMGetDeviceList "), theJournal.find("name=IPAMCreateIPAddress "));
	EXPECT_NE(theWindow->getEntries().find(qvIPv6("192.0.2.100"))->id, kNone);
	EXPECT_EQ(messages(), std::vector<std::string>());
	// A refused jump while loading is shown once the rows are there.
	run(theWindow, w::command_refresh);
	xwIPAMRangeListWindow* const theOther = openRange(17);
	ASSERT_TRUE(theOther);
	// The refusal must not be shown at once: the jump is kept and checked when loading is done.
	theOther->doJumpTo(qvIPv6("203.0.113.0"));
	ASSERT_TRUE(settle(theOther));
	EXPECT_EQ(messages(), std::vector<std::string>{"You can not edit the address \"203.0.113.0\", probably because it "
	                                               "is within a subnet you do not have access to"});
}

// The device list is answered late: a jump asked while it loads waits for it as well.
class RangeWindowSlowDevicesTest : public RangeWindowStandinTest
{
protected:
	void SetUp() override
	{
		// Stretches the second loading step, so the test can reach the state between the blocks
		// and the device list.
		startStandin("ipamwindows.json", "ada", "ada-pw-1", R"([{"type": "IPAMGetDeviceList", "delay": 300}])");
	}
};

TEST_F(RangeWindowSlowDevicesTest, AJumpAskedWhileTheDeviceListLoadsRunsAfterIt)
{
	xwIPAMRangeListWindow* const theWindow = openRange(10);
	ASSERT_TRUE(theWindow);
	// The blocks are there and the device list is under way.
	ASSERT_TRUE(xwtest::idleUntil(
	    [&] { return !theWindow->getAddressBlocks().empty() && theWindow->countBlockingThreads() == 1; }, 30000));
	// Shows that the device list is still unanswered at the moment the jump is asked.
	ASSERT_EQ(count("IPAMGetDeviceList"), 0u);
	theWindow->doJumpTo(qvIPv6("192.0.2.100"));
	EXPECT_EQ(theWindow->getPendingJumpAddress().dottedFormat(), "192.0.2.100") << "deferred";
	EXPECT_EQ(count("IPAMCreateIPAddress"), 0u);
	ASSERT_TRUE(settle(theWindow));
	EXPECT_TRUE(xwtest::idleUntil([&] { return theWindow->countThreads() == 0 && count("IPAMCreateIPAddress") == 1; },
	                              10000));
	const std::string theJournal = itsStandin->journal();
	EXPECT_LT(theJournal.find("name=IPAMGetDeviceList "), theJournal.find("name=IPAMCreateIPAddress "));
	// An address that is not legal stands for no pending jump. One left behind here could run
	// again after a later load.
	EXPECT_FALSE(theWindow->getPendingJumpAddress().isLegal());
	EXPECT_NE(theWindow->getEntries().find(qvIPv6("192.0.2.100"))->id, kNone);
	EXPECT_EQ(messages(), std::vector<std::string>());
}

// The central server refuses every claim: a jump asked while a claim runs waits for it, and runs
// once the claim has failed.
class RangeWindowClaimFaultTest : public RangeWindowStandinTest
{
protected:
	void SetUp() override
	{
		startStandin("ipamwindows.json", "ada", "ada-pw-1",
		             R"([{"type": "IPAMClaimAddresses", "error": {"code": 4711, "message": "The addresses are locked."}}])");
	}
};

TEST_F(RangeWindowClaimFaultTest, AJumpAskedDuringAFailingClaimRunsAfterIt)
{
	xwIPAMRangeListWindow* const theWindow = openRange(10);
	ASSERT_TRUE(theWindow && settle(theWindow));
	selectAddresses(theWindow, {"192.0.2.100"});
	ASSERT_TRUE(theWindow->doCommand(w::command_claim));
	// Makes sure that the jump below really meets a running claim; otherwise it would run at once
	// and the test would prove nothing.
	ASSERT_GE(theWindow->countBlockingThreads(), 1u) << "the claim runs";
	theWindow->doJumpTo(qvIPv6("192.0.2.101"));
	EXPECT_EQ(theWindow->getPendingJumpAddress().dottedFormat(), "192.0.2.101") << "deferred";
	// Two address objects are created: .100 for the claim, before the server refuses it, and .101
	// for the jump that waited.
	EXPECT_TRUE(xwtest::idleUntil([&] { return theWindow->countThreads() == 0 && count("IPAMCreateIPAddress") == 2; },
	                              10000));
	// The jump creates an address object but claims nothing, so the refused claim remains the only
	// one.
	EXPECT_EQ(count("IPAMClaimAddresses"), 1u);
	EXPECT_FALSE(theWindow->getPendingJumpAddress().isLegal());
	EXPECT_NE(theWindow->getEntries().find(qvIPv6("192.0.2.101"))->id, kNone);
	EXPECT_EQ(messages(), std::vector<std::string>{"The addresses are locked."});
}

TEST_F(RangeWindowStandinTest, HistoryOpensOneWindowPerAddress)
{
	xwIPAMRangeListWindow* const theWindow = openRange(10);
	ASSERT_TRUE(theWindow && settle(theWindow));
	selectAddresses(theWindow, {"192.0.2.5", "192.0.2.9"});
	const unsigned theBefore = xwWindow::countWindows();
	EXPECT_TRUE(theWindow->doCommand(w::command_history));
	// The windows are there as soon as the command returns, one for each selected address. The
	// wait below is only for the threads, so that none is still running when the test ends.
	EXPECT_EQ(xwWindow::countWindows(), theBefore + 2);
	EXPECT_TRUE(xwtest::idleUntil([&] { return theWindow->countThreads() == 0; }, 10000));
}

TEST_F(RangeWindowStandinTest, MoveToAddressSpaceSendsTheReferencesOnly)
{
	xwIPAMRangeListWindow* const theWindow = openRange(10);
	ASSERT_TRUE(theWindow && settle(theWindow));
	// Opening has already read the blocks once, so the reload after the move is counted from here.
	const size_t theBlocksBefore = count("IPAMGetRangeBlocks");
	// Declined: nothing is sent.
	selectAddresses(theWindow, {"192.0.2.5"});
	xwtest::dialogManager().itsAnswers = {qvDialogManager::answer_no};
	theWindow->moveToAddressSpace(3);
	// A single address is named in the question, while several, as below, are summed up as "the
	// selected objects". Address space 3 appears under its name, "Lab".
	EXPECT_EQ(xwtest::dialogManager().itsShown,
	          std::vector<std::string>{"Are you sure you want to move \"192.0.2.5\" into \"Lab\"?"});
	EXPECT_TRUE(xmlCommands("MoveToAddressSpace").empty());
	xwtest::dialogManager().itsShown.clear();
	selectAddresses(theWindow, {"192.0.2.5", "192.0.2.9"});
	xwtest::dialogManager().itsAnswers = {qvDialogManager::answer_yes};
	theWindow->moveToAddressSpace(3);
	EXPECT_EQ(xwtest::dialogManager().itsShown,
	          std::vector<std::string>{"Are you sure you want to move the selected objects into \"Lab\"?"});
	// Covers the move and the reload that follows it, so the counts below are final.
	ASSERT_TRUE(settle(theWindow));
	const std::vector<std::string> theMoves = xmlCommands("MoveToAddressSpace");
	ASSERT_EQ(theMoves.size(), 1u);
	// The stand-in checked the body against the expected one.
	EXPECT_NE(theMoves.front().find(" result=0"), std::string::npos) << theMoves.front();
	EXPECT_EQ(messages(), std::vector<std::string>());
	// Reloaded once the move had ended.
	EXPECT_EQ(count("IPAMGetRangeBlocks") - theBlocksBefore, 1u);
	const std::string theJournal = itsStandin->journal();
	// The search from the end finds the reload's request. The first one in the journal belongs to
	// the opening and lies before the move in any case.
	EXPECT_LT(theJournal.find("command=\"MoveToAddressSpace\""), theJournal.rfind("name=IPAMGetRangeBlocks "));
}

}
