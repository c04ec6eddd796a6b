// The query window base and the log window's display texts, fed prepared reply bytes.
#include <atomic>
#include <sstream>

#include "controllers/xwEntryException.h"
#include "engine/xwThreadLauncher.h"
#include "netrequests/vuzNReqSystemMessageQuery.h"
#include "support/qvRequestHarness.h"
#include "netobjects/qvNetReader.h"
#include "support/qvTestProgressThread.h"
#include "support/qvWireBytes.h"
#include "xwQueryWindowTest.h"

using namespace querywintest;

namespace
{
// Feeds prepared reply bytes to base query windows and log windows and checks what their trees,
// status line and CSV export hold afterwards. A case makes a window through the fixture, turns
// columns and rows into bytes, lets a second thread read them into the window, and then inspects
// the window from the main thread. Two cases also launch a progress thread on the window; they
// must idle until it is gone, because it works on their local variables.
class QueryBaseTest : public QueryWindowTest
{
};

// Waits until the window has no thread left.
void idleUntilNoThread(qvController* inWindow)
{
	EXPECT_TRUE(xwtest::idleUntil([&] { return inWindow->countThreads() == 0; }, 10000));
}
}

TEST_F(QueryBaseTest, RepliesBecomeColumnsAndRowTexts)
{
	struct replyCase
	{
		const char* itsWhat;
		std::vector<std::string> itsColumns;
		rowTable itsRows;
		std::vector<std::string> itsNames;
		std::vector<std::string> itsTexts;
	};
	// Row texts join their cells with tabs, so a tab inside a cell would read as a cell boundary
	// and is turned into a blank. Three empty cells still give two tabs, which keeps the row's
	// width.
	const replyCase kCases[] = {
	    {"no column names give one unnamed column", {}, {{"x"}, {"y"}}, {""}, {"x", "y"}},
	    {"tabs in a cell become blanks", {"a", "b"}, {{"x\ty\t", "z"}}, {"a", "b"}, {"x y \tz"}},
	    {"a row of empty cells keeps its tabs", {"a", "b", "c"}, {{"", "", ""}}, {"a", "b", "c"}, {"\t\t"}},
	    {"no rows", {"a"}, {}, {"a"}, {}},
	};
	for (const replyCase& theCase : kCases)
	{
		xwQueryWindow* const theWindow = makeBaseWindow();
		EXPECT_EQ(feedOffMainThread(theWindow, replyBytes(theCase.itsColumns, theCase.itsRows)), 0) << theCase.itsWhat;
		EXPECT_EQ(columnNames(theWindow), theCase.itsNames) << theCase.itsWhat;
		EXPECT_EQ(theWindow->getColumnNames(), theCase.itsNames) << theCase.itsWhat;
		EXPECT_EQ(rowTexts(theWindow), theCase.itsTexts) << theCase.itsWhat;
		// The reply thread never reloads the skin.
		EXPECT_EQ(skinOf(theWindow)->itsOffMainReloads, 0) << theCase.itsWhat;
	}
}

TEST_F(QueryBaseTest, StatusLineCountsVisibleAndAllRows)
{
	struct statusCase
	{
		const char* itsWhat;
		size_t itsRows;
		const char* itsFilter;
		const char* itsStatus;
	};
	// Of the five names, alpha and alpine contain "alp", which gives 2 of 5. The total is
	// mentioned when rows are hidden; with everything visible the count stands alone, and an empty
	// tree gives an empty text.
	const statusCase kCases[] = {
	    {"two of five pass the filter", 5, "alp", "2 of 5 records"},
	    {"all five visible", 5, "", "5 records"},
	    {"one row", 1, "", "1 records"},
	    {"no rows", 0, "", ""},
	};
	const std::vector<std::string> kNames{"alpha", "beta", "alpine", "gamma", "delta"};
	for (const statusCase& theCase : kCases)
	{
		xwQueryWindow* const theWindow = makeBaseWindow();
		rowTable theRows;
		for (size_t n = 0; n < theCase.itsRows; ++n)
			theRows.push_back({kNames[n], std::to_string(n)});
		ASSERT_EQ(feedOffMainThread(theWindow, replyBytes({"name", "number"}, theRows)), 0);
		theWindow->getResultFilter().setFilterStr(theCase.itsFilter);
		theWindow->getResultTree().applyFilters();
		std::string theStatus = "stale";
		EXPECT_TRUE(theWindow->getStatusString(theStatus)) << theCase.itsWhat;
		EXPECT_EQ(theStatus, theCase.itsStatus) << theCase.itsWhat;
	}
}

TEST_F(QueryBaseTest, StatusIsEmptyAndFalseWhileAQueryRuns)
{
	xwQueryWindow* const theWindow = makeBaseWindow();
	// Two rows are in place before the thread starts, so the empty status below comes from the
	// running query and not from an empty tree.
	ASSERT_EQ(feedOffMainThread(theWindow, replyBytes({"a"}, {{"x"}, {"y"}})), 0);
	// Written by the main thread and polled by the worker, hence atomic. The loop gives up after
	// 2000 sleeps, so the worker ends even when nothing releases it.
	std::atomic<bool> theRelease{false};
	auto* const theThread = new qvFunctionProgressThread([&](qvFunctionProgressThread& ioThread) {
		for (int n = 0; n < 2000 && !theRelease.load(); ++n)
			qvThread::sleep(5);
		// Without success the end of the window's thread would empty the window, and the final "2
		// records" would be lost.
		ioThread.succeed();
	});
	xwThreadLauncher::launchThread(theThread, qvMessage("Performing query"), theWindow, xwThreadLauncher::flags_window);
	std::string theStatus = "stale";
	EXPECT_FALSE(theWindow->getStatusString(theStatus));
	EXPECT_EQ(theStatus, "");
	theRelease = true;
	idleUntilNoThread(theWindow);
	EXPECT_TRUE(theWindow->getStatusString(theStatus));
	EXPECT_EQ(theStatus, "2 records");
}

TEST_F(QueryBaseTest, ExportWritesQuotedCSVOfTheVisibleRows)
{
	struct exportCase
	{
		const char* itsWhat;
		std::vector<std::string> itsColumns;
		rowTable itsRows;
		const char* itsFilter;
		const char* itsCSV;
	};
	// A quote inside a cell is written twice, so a"b becomes "a""b". A row whose single cell is
	// empty becomes a bare newline, while empty cells next to others are written as a pair of
	// quotes.
	const exportCase kCases[] = {
	    {"quotes are doubled, the header quoted",
	     {"Time", "Message"},
	     {{"1", "a\"b"}},
	     "",
	     "\"Time\",\"Message\"\n\"1\",\"a\"\"b\"\n"},
	    {"an empty row is its newline", {"Message"}, {{""}, {"x"}}, "", "\"Message\"\n\n\"x\"\n"},
	    {"rows the filter hides are left out",
	     {"name"},
	     {{"alpha"}, {"beta"}, {"alpine"}},
	     "alp",
	     "\"name\"\n\"alpha\"\n\"alpine\"\n"},
	    {"empty cells between commas", {"a", "b", "c"}, {{"", "x", ""}}, "", "\"a\",\"b\",\"c\"\n\"\",\"x\",\"\"\n"},
	};
	for (const exportCase& theCase : kCases)
	{
		xwQueryWindow* const theWindow = makeBaseWindow();
		ASSERT_EQ(feedOffMainThread(theWindow, replyBytes(theCase.itsColumns, theCase.itsRows)), 0);
		theWindow->getResultFilter().setFilterStr(theCase.itsFilter);
		theWindow->getResultTree().applyFilters();
		std::ostringstream theStream;
		theWindow->doExport(theStream);
		EXPECT_EQ(theStream.str(), theCase.itsCSV) << theCase.itsWhat;
	}
}

TEST_F(QueryBaseTest, RowsOfAShorterReplyReuseTheNodesByIndex)
{
	xwQueryWindow* const theWindow = makeBaseWindow();
	ASSERT_EQ(feedOffMainThread(theWindow, replyBytes({"a"}, {{"one"}, {"two"}, {"three"}})), 0);
	// The nodes are kept to show below that addRow refills existing ones instead of making new
	// ones.
	const xwTree::nodeVector theFirst = theWindow->getResultTree().getRootNodes();
	// These bytes hold bare cell texts without column names. The tree has one column from the
	// reply before, so each addRow takes one text from the shared reader: "uno" for index 0, then
	// "dos" for index 1. Index 2 is not written, so "three" stays.
	const std::string theRows = qvtest::WireBytes().text("uno").text("dos").str();
	qvNetReader theReader(theRows.data(), static_cast<un32>(theRows.size()));
	theWindow->addRow(0, theReader);
	theWindow->addRow(1, theReader);
	EXPECT_EQ(theWindow->getResultTree().getRootNodes(), theFirst);
	EXPECT_EQ(rowTexts(theWindow), (std::vector<std::string>{"uno", "dos", "three"}));
	// A new reply's column names empty the tree before its rows.
	ASSERT_EQ(feedOffMainThread(theWindow, replyBytes({"a"}, {{"only"}})), 0);
	EXPECT_EQ(rowTexts(theWindow), std::vector<std::string>{"only"});
}

TEST_F(QueryBaseTest, TheEndOfTheQueryThreadReloadsOnTheMainThreadAndAFailureEmptiesTheWindow)
{
	for (const bool theSuccess : {true, false})
	{
		xwQueryWindow* const theWindow = makeBaseWindow();
		const std::string theReply = replyBytes({"a", "b"}, {{"1", "2"}, {"3", "4"}});
		// The reply arrives while the query's thread runs, as the request's reply path delivers it.
		auto* const theThread = new qvFunctionProgressThread([&, theWindow](qvFunctionProgressThread& ioThread) {
			vuzNReqSystemMessageQuery theRequest(theWindow, 5, "", qvDateTime(), qvDateTime(), 0xFFFFFFFF);
			// The reply is fed first in both runs, so in the failing one the rows have arrived and
			// it is the missing succeed() that makes the window drop them.
			if (qvtest::feedReply(theRequest, theReply) == 0 && theSuccess)
				ioThread.succeed();
		});
		const int theReloadsBefore = skinOf(theWindow)->itsReloads;
		xwThreadLauncher::launchThread(theThread, qvMessage("Querying server log"), theWindow,
		                               xwThreadLauncher::flags_window);
		// The lambda refers to theReply and theSuccess of this iteration, so the wait must end
		// before the iteration does.
		idleUntilNoThread(theWindow);
		EXPECT_GT(skinOf(theWindow)->itsReloads, theReloadsBefore) << theSuccess;
		EXPECT_EQ(skinOf(theWindow)->itsOffMainReloads, 0) << theSuccess;
		if (theSuccess)
		{
			EXPECT_EQ(rowTexts(theWindow), (std::vector<std::string>{"1\t2", "3\t4"}));
			EXPECT_EQ(columnNames(theWindow), (std::vector<std::string>{"a", "b"}));
		}
		else
		{
			EXPECT_TRUE(rowTexts(theWindow).empty());
			// An emptied window falls back to one unnamed column, as it does for a reply without
			// column names.
			EXPECT_EQ(columnNames(theWindow), std::vector<std::string>{""});
		}
	}
}

TEST_F(QueryBaseTest, AutoFitGoesThroughTheApplicationToTheSkin)
{
	xwQueryWindow* const theWindow = makeBaseWindow();
	theWindow->autoFitColumns();
	EXPECT_EQ(skinOf(theWindow)->itsAutoFits, 1);
}

// ---- the log window's display

TEST_F(QueryBaseTest, LogWindowNamesItsColumnsAndShowsLevelsAndTimes)
{
	xwLogMessageQueryWindow* const theWindow = makeLogWindow();
	// The levels 0, 1 and 2 become Error, Notice and Warning; 5 and the word "Notice" stay as
	// sent. Times are seconds since 1970, so 86400 is the next day. Text that is no such number is
	// shown unchanged: "12x" has a stray letter, and 4294967296 is one more than 32 bits hold.
	ASSERT_EQ(feedOffMainThread(theWindow, replyBytes({"timestamp", "loglevel", "message", "extra"},
	                                                  {{"0", "1", "started", "e"},
	                                                   {"", "5", "debug", ""},
	                                                   {"86400", "0", "disk\tfull", ""},
	                                                   {"12x", "2", "slow", ""},
	                                                   {"4294967296", "Notice", "", ""}})),
	          0);
	EXPECT_EQ(columnNames(theWindow), (std::vector<std::string>{"Time", "Log level", "Message", "extra"}));
	EXPECT_EQ(theWindow->getResultTree().getColFormat(0), xwTree::format_dateTime);
	EXPECT_EQ(theWindow->getResultTree().getColFormat(1), xwTree::format_text);
	for (unsigned i = 0; i < 4; ++i)
		EXPECT_EQ(theWindow->getResultTree().getColVisibility(i), xwTree::visibility_visible);
	const std::string theEpoch = qvDateTime(1, 1, 1970, 0, 0, 0).asString(qvDate::format_mdy, true, true, true);
	EXPECT_NE(theEpoch.find("00:00:00"), std::string::npos) << theEpoch;
	const std::string theNextDay = qvDateTime(86400u).asString(qvDate::format_mdy, true, true, true);
	EXPECT_EQ(rowTexts(theWindow), (std::vector<std::string>{theEpoch + "\tNotice\tstarted\te", "\t5\tdebug\t",
	                                                         theNextDay + "\tError\tdisk full\t", "12x\tWarning\tslow\t",
	                                                         "4294967296\tNotice\t\t"}));
}

TEST_F(QueryBaseTest, LogWindowRefusesIllegalDatesAndKeepsItsQuery)
{
	xwLogMessageQueryWindow* const theWindow = makeLogWindow();
	struct dateCase
	{
		const char* itsFrom;
		const char* itsTo;
		int32 itsField;
	};
	// January has 31 days, so the 32nd is refused. With both dates illegal, field 2 is reported,
	// which shows that the start date is checked first.
	for (const dateCase& theCase : {dateCase{"2024-01-32", "", 2}, dateCase{"", "2024-01-32", 3},
	                                dateCase{"never", "2024-01-32", 2}})
	{
		try
		{
			theWindow->doPerformQuery("text", theCase.itsFrom, theCase.itsTo, 10, 0);
			ADD_FAILURE() << "no exception for " << theCase.itsFrom << " " << theCase.itsTo;
		}
		catch (const xwEntryException& theException)
		{
			EXPECT_EQ(theException.itsFieldIndex, theCase.itsField);
			EXPECT_EQ(theException.code(), 2049);
			EXPECT_TRUE(theException.is("\"$s\" is not a legal date"));
			// Searching backwards from position 0 can match at the beginning alone, so this tests
			// that the message starts with the quoted date.
			EXPECT_EQ(theException.message().buildMessage().rfind(
			              std::string("\"") + (theCase.itsField == 2 ? theCase.itsFrom : theCase.itsTo) + "\"", 0),
			          0u);
		}
	}
	// The calls passed "text", 10 and 0, yet the window still holds its initial query: a refused
	// date must throw before anything is stored or a thread is started.
	EXPECT_EQ(theWindow->countThreads(), 0u);
	EXPECT_EQ(theWindow->getQueryText(), "");
	EXPECT_EQ(theWindow->getRowLimit(), 0xFFFFFFFFu);
	EXPECT_EQ(theWindow->getLogLevel(), 5u);
}

TEST_F(QueryBaseTest, OneLogWindowPerOwner)
{
	xwtest::Receiver* const theOther = xwtest::makeWindow(xwtest::app());
	xwLogMessageQueryWindow* const theFirst = makeLogWindow();
	EXPECT_EQ(makeLogWindow(), theFirst);
	xwLogMessageQueryWindow* const theSecond = makeLogWindow(theOther);
	EXPECT_NE(theSecond, theFirst);
	EXPECT_EQ(theSecond->getOwner(), theOther);
	EXPECT_EQ(makeLogWindow(theOther), theSecond);
	// The owned window goes first, then its owner, which the case made itself and so closes
	// itself.
	closeWindow(theSecond);
	theOther->attemptClose(true);
	xwtest::app()->doIdle();
}
