// The history and server-log windows end to end: their queries against the real qvstandin, as the
// stand-in journals them, and the rows they show.
#include <memory>

#include "controllers/xwEntryException.h"
#include "datastruct/qvRecordChangeList.h"
#include "engine/xwConfiguration.h"
#include "engine/xwZone.h"
#include "threads/xwSaveZoneThread.h"
#include "xwQueryWindowTest.h"
#include "xwSessionTest.h"

using namespace querywintest;

namespace
{
class QueryStandinTest : public QueryWindowTest
{
protected:
	void SetUp() override
	{
		QueryWindowTest::SetUp();
		sessiontest::logOff();
		itsStandin = std::make_unique<qvtest::StandinProcess>(
		    QV_STANDIN_BINARY,
		    qvtest::StandinOptions(std::string(QV_QUERYWIN_FIXTURE_DIR) + "/querywindows.json").arguments({"-ll", "7"}));
		ASSERT_TRUE(itsStandin->start());
		const sessiontest::loginRun theLogin =
		    sessiontest::logIn(sessiontest::serverText(*itsStandin), "alice", "alice-pw-7", true);
		ASSERT_TRUE(theLogin.itsOutcome.itsSuccess) << theLogin.itsOutcome.itsText;
		// Messages from the login are thrown away, so that a later takeMessages returns just those
		// of the case.
		takeMessages();
	}
	void TearDown() override
	{
		// The windows close first, which stops their threads, then the session ends; the process
		// goes last because both depend on it.
		QueryWindowTest::TearDown();
		sessiontest::logOff();
		xwtest::app()->doIdle();
		gConfig.clear();
		itsStandin.reset();
	}

	xwHistoryQueryWindow* history(objectType inType, un32 inID, const std::string& inName)
	{
		xwHistoryQueryWindow* const theWindow =
		    xwHistoryQueryWindow::createOrBringToFront(gApp->getManagerWindow(), inType, inID, inName);
		EXPECT_TRUE(theWindow);
		// createOrBringToFront can return a window that is already listed, and a second entry
		// would have teardown handle it twice.
		if (theWindow && std::find(itsWindows.begin(), itsWindows.end(), theWindow) == itsWindows.end())
			itsWindows.push_back(theWindow);
		return theWindow;
	}
	// The title of the window's running thread, then its end awaited.
	static std::string awaitQuery(qvController* inWindow)
	{
		// The title has to be read before idling, since the thread is gone after the wait. It
		// stays empty if no thread of the window is found.
		std::string theTitle;
		for (qvProgressThread* const theThread : gApp->getAllThreads())
			if (theThread->getController() == inWindow)
				theTitle = theThread->getTitle();
		EXPECT_TRUE(xwtest::idleUntil([&] { return inWindow->countThreads() == 0; }, 20000));
		return theTitle;
	}
	// The journal notes of the requests of that name, in their order.
	std::vector<std::string> notes(const std::string& inName) const
	{
		std::vector<std::string> theNotes;
		for (const std::string& theLine : qvclienttest::journalLines(*itsStandin, inName))
		{
			// The note is what follows the value after " result=": the second search starts one
			// past the blank in front of the word, so it stops at the blank behind the value. From
			// "... result=0 object=7 type=2" it keeps "object=7 type=2". A line without a note
			// gives an empty string, so the number of entries still equals the number of journal
			// lines.
			const size_t theResult = theLine.find(" result=");
			const size_t theNote = theLine.find(' ', theResult + 1);
			theNotes.push_back(theNote == std::string::npos ? std::string() : theLine.substr(theNote + 1));
		}
		return theNotes;
	}

	std::unique_ptr<qvtest::StandinProcess> itsStandin;
};

// The row texts split into their cells.
std::vector<std::vector<std::string>> cellsOf(xwQueryWindow* inWindow)
{
	std::vector<std::vector<std::string>> theRows;
	for (xwTree::node* const theNode : inWindow->getResultTree().getRootNodes())
	{
		std::vector<std::string> theCells;
		for (unsigned i = 0; i < inWindow->getResultTree().countCols(); ++i)
			theCells.push_back(theNode->getCol(i));
		theRows.push_back(theCells);
	}
	return theRows;
}

const std::vector<std::string> kHistoryColumns{"Type", "Name", "Time", "User", "Comment", "Data"};
}

TEST_F(QueryStandinTest, TheHistoryOfASavedZoneShowsItsEntryInSixColumns)
{
	xwZone* const theZone = gConfig.getZoneByID(100);
	ASSERT_TRUE(theZone);
	qvRecordChangeList theChanges;
	// The save puts the entry into the history that is queried below. Its comment contains a tab,
	// which has to show up as a blank in the cell.
	const sessiontest::outcome theSave =
	    sessiontest::runThread(new xwSaveZoneThread(theZone, &theChanges, 0xFFFFFFFF, "fixed\twww"), 15);
	ASSERT_TRUE(theSave.itsSuccess) << theSave.itsText;

	xwHistoryQueryWindow* const theWindow = history(objectType_dnsZone, 100, "example.com.");
	ASSERT_TRUE(theWindow);
	EXPECT_EQ(theWindow->getHeaderStr(), "Query history for DNS Zone \"example.com.\"");
	theWindow->doPerformQuery("", "", "", "", 0xFFFFFFFF, objectType_dnsZone);
	EXPECT_EQ(awaitQuery(theWindow), "Performing query");
	// Empty dates are sent as 0, and the limit 0xFFFFFFFF appears as 4294967295.
	EXPECT_EQ(notes("GetObjectLog"), std::vector<std::string>{"object=100 type=4 start=0 end=0 limit=4294967295"});
	EXPECT_EQ(columnNames(theWindow), kHistoryColumns);
	EXPECT_EQ(theWindow->getResultTree().getColFormat(2), xwTree::format_dateTime);
	const auto theRows = cellsOf(theWindow);
	ASSERT_EQ(theRows.size(), 1u);
	EXPECT_EQ(theRows[0][0], "DNS Zone");
	EXPECT_EQ(theRows[0][1], "example.com.");
	// The time comes from the save and is not known beforehand, so the cell is compared with the
	// formatted time of the window's own log entry.
	const qvDateTime theTime = theWindow->getLogEntries().front().time;
	EXPECT_FALSE(theTime.empty());
	EXPECT_EQ(theRows[0][2], theTime.asString(qvDate::format_auto, true, false, true));
	EXPECT_EQ(theRows[0][3], "alice");
	EXPECT_EQ(theRows[0][4], "fixed www");
	EXPECT_TRUE(takeMessages().empty());
}

TEST_F(QueryStandinTest, HistoryRowsNameTheirKindAndBlankTheirTabs)
{
	struct kindCase
	{
		objectType itsType;
		std::vector<std::string> itsRow;
	};
	// The third cell is blank here because the time is cleared before the comparison. The journal
	// check at the end expects the requests in the order of this table.
	const kindCase kCases[] = {
	    {objectType_suite, {"Global", "", "", "admin", "global setting", "a b"}},
	    {objectType_dnsServer, {"DNS Server", "ns1", "", "admin", "server added", "add server"}},
	    {objectType_dnsZone, {"DNS Zone", "old.example.", "", "bob", "zone removed", "delete zone"}},
	    {objectType_range, {"DHCP Scope / IP Range", "192.0.2.0/24", "", "bob", "range", "create range"}},
	};
	for (const kindCase& theCase : kCases)
	{
		// A window without an object queries every object of the kind it is asked for.
		xwHistoryQueryWindow* const theWindow = history(objectType_unknown, 0xFFFFFFFF, "");
		ASSERT_TRUE(theWindow);
		EXPECT_EQ(theWindow->getHeaderStr(), "Query object history");
		theWindow->doPerformQuery("", "", "", "", 100, theCase.itsType);
		awaitQuery(theWindow);
		auto theRows = cellsOf(theWindow);
		ASSERT_EQ(theRows.size(), 1u) << theCase.itsType;
		theRows[0][2].clear();
		EXPECT_EQ(theRows[0], theCase.itsRow);
	}
	EXPECT_EQ(notes("GetObjectLog"), (std::vector<std::string>{"object=4294967295 type=1 start=0 end=0 limit=100",
	                                                           "object=4294967295 type=2 start=0 end=0 limit=100",
	                                                           "object=4294967295 type=4 start=0 end=0 limit=100",
	                                                           "object=4294967295 type=6 start=0 end=0 limit=100"}));
}

TEST_F(QueryStandinTest, OneHistoryWindowPerObjectAndAllObjectsOfAKind)
{
	xwHistoryQueryWindow* const theServer = history(objectType_dnsServer, 7, "ns1");
	ASSERT_TRUE(theServer);
	EXPECT_EQ(skinOf(theServer)->getWindowTitle(), "History for \"ns1\"");
	EXPECT_EQ(history(objectType_dnsServer, 7, "ns1"), theServer);
	EXPECT_NE(history(objectType_dnsServer, 8, "ns2"), theServer);
	// Windows without an object are not shared: two identical calls give two windows.
	EXPECT_NE(history(objectType_unknown, 0xFFFFFFFF, ""), history(objectType_unknown, 0xFFFFFFFF, ""));

	// A kind with the ID 0xFFFFFFFF stands for all objects of that kind, so the header names no
	// object.
	xwHistoryQueryWindow* const theAllZones = history(objectType_dnsZone, 0xFFFFFFFF, "zones");
	EXPECT_EQ(theAllZones->getHeaderStr(), "Query object history");
	theAllZones->doPerformQuery("", "", "", "", 0xFFFFFFFF, objectType_dnsZone);
	awaitQuery(theAllZones);
	EXPECT_EQ(cellsOf(theAllZones).size(), 1u);
	// Without a single object, the kind asked for is the one sent.
	theAllZones->doPerformQuery("", "", "", "", 0xFFFFFFFF, objectType_dnsServer);
	awaitQuery(theAllZones);
	EXPECT_EQ(notes("GetObjectLog"), (std::vector<std::string>{"object=4294967295 type=4 start=0 end=0 limit=4294967295",
	                                                           "object=4294967295 type=2 start=0 end=0 limit=4294967295"}));
}

TEST_F(QueryStandinTest, HistoryDatesBoundTheQueryAndAnIllegalOneKeepsTheRows)
{
	xwHistoryQueryWindow* const theWindow = history(objectType_dnsServer, 7, "ns1");
	ASSERT_TRUE(theWindow);
	qvDateTime theDay;
	ASSERT_TRUE(qvDateTime::parse("2023-11-14", theDay));
	qvDateTime theMoment;
	ASSERT_TRUE(qvDateTime::parse("2023-11-14 22:15", theMoment));
	const un32 theStart = theDay.getTimeAsSecSince1970();
	// A date without a time covers the whole day: as an end it becomes the day's start plus 86399,
	// its last second (86400 - 1). The same date in both fields thus spans one day.
	theWindow->doPerformQuery("", "", "2023-11-14", "2023-11-14", 10, objectType_dnsServer);
	awaitQuery(theWindow);
	// An end with a time of day is sent exactly as given, and the empty start as 0.
	theWindow->doPerformQuery("", "", "", "2023-11-14 22:15", 10, objectType_dnsServer);
	awaitQuery(theWindow);
	EXPECT_EQ(notes("GetObjectLog"),
	          (std::vector<std::string>{"object=7 type=2 start=" + std::to_string(theStart) +
	                                        " end=" + std::to_string(theStart + 86399) + " limit=10",
	                                    "object=7 type=2 start=0 end=" +
	                                        std::to_string(theMoment.getTimeAsSecSince1970()) + " limit=10"}));
	ASSERT_EQ(cellsOf(theWindow).size(), 1u);
	// Kept from the second query, to show that a refused one leaves the rows alone.
	const std::vector<std::string> theRows = rowTexts(theWindow);
	for (const char* const theBad : {"2024-01-32", "32.01.2024"})
	{
		try
		{
			theWindow->doPerformQuery("", "", theBad, "", 10, objectType_dnsServer);
			ADD_FAILURE() << theBad << " was taken";
		}
		catch (const xwEntryException& theException)
		{
			EXPECT_EQ(theException.code(), 2049);
			EXPECT_EQ(theException.itsFieldIndex, 2);
		}
	}
	EXPECT_EQ(theWindow->countThreads(), 0u);
	EXPECT_EQ(rowTexts(theWindow), theRows);
	EXPECT_EQ(theWindow->getLogEntries().size(), 1u);
	// The journal still has the two earlier requests, so the date is checked before anything is
	// sent.
	EXPECT_EQ(notes("GetObjectLog").size(), 2u);
}

TEST_F(QueryStandinTest, AnEmptyHistoryReportsNoEntriesAndAFailedOneLeavesNoColumns)
{
	xwHistoryQueryWindow* const theWindow = history(objectType_dnsServer, 7, "ns1");
	ASSERT_TRUE(theWindow);
	// An answer without rows is no failure: the columns stay, one message says that nothing was
	// found, and the status call returns true with an empty text.
	theWindow->doPerformQuery("no such data", "", "", "", 10, objectType_dnsServer);
	awaitQuery(theWindow);
	EXPECT_EQ(takeMessages(), std::vector<std::string>{"No entries found"});
	EXPECT_EQ(columnNames(theWindow), kHistoryColumns);
	EXPECT_TRUE(rowTexts(theWindow).empty());
	std::string theStatus = "stale";
	EXPECT_TRUE(theWindow->getStatusString(theStatus));
	EXPECT_EQ(theStatus, "");

	// The window is filled again first, so that the empty tree at the end is the work of the
	// failed query.
	theWindow->doPerformQuery("", "", "", "", 10, objectType_dnsServer);
	awaitQuery(theWindow);
	ASSERT_EQ(rowTexts(theWindow).size(), 1u);
	// The connection goes: the next query fails and leaves neither rows nor columns.
	sessiontest::logOff();
	theWindow->doPerformQuery("", "", "", "", 10, objectType_dnsServer);
	awaitQuery(theWindow);
	EXPECT_FALSE(takeMessages().empty());
	EXPECT_TRUE(rowTexts(theWindow).empty());
	EXPECT_EQ(columnNames(theWindow), std::vector<std::string>{""});
}

TEST_F(QueryStandinTest, TheServerLogShowsLevelsAndTimesAndRepeatsItsQuery)
{
	xwLogMessageQueryWindow* const theWindow = makeLogWindow(gApp->getManagerWindow());
	ASSERT_TRUE(theWindow);
	// Before any query, the repeat asks for every row of every level.
	theWindow->doRepeatLastQuery();
	EXPECT_EQ(awaitQuery(theWindow), "Querying server log");
	// The journal note leaves out the search text, which is why this request and the one before
	// have equal notes below.
	theWindow->doPerformQuery("disk", "", "", 0xFFFFFFFF, 5);
	EXPECT_EQ(awaitQuery(theWindow), "Querying server log");
	theWindow->doPerformQuery("", "2023-11-14", "2023-11-14", 20, 2);
	awaitQuery(theWindow);
	// The repeat uses the last query's dates, level 2 and limit 20, so the last two notes are
	// equal.
	theWindow->doRepeatLastQuery();
	awaitQuery(theWindow);
	qvDateTime theDay;
	ASSERT_TRUE(qvDateTime::parse("2023-11-14", theDay));
	const std::string theSpan = "from=" + std::to_string(theDay.getTimeAsSecSince1970()) +
	                            " to=" + std::to_string(theDay.getTimeAsSecSince1970() + 86399);
	EXPECT_EQ(notes("SystemMessageQuery"),
	          (std::vector<std::string>{"level=5 from=0 to=0 limit=4294967295", "level=5 from=0 to=0 limit=4294967295",
	                                    "level=2 " + theSpan + " limit=20", "level=2 " + theSpan + " limit=20"}));
	EXPECT_EQ(columnNames(theWindow), (std::vector<std::string>{"Time", "Log level", "Message"}));
	const std::string theEpoch = qvDateTime(0u).asString(qvDate::format_mdy, true, true, true);
	// The last query asked for level 2, yet the row with level 5 is shown: the window displays
	// what the server returns and does not filter by level itself. A row without a time keeps an
	// empty first cell.
	EXPECT_EQ(rowTexts(theWindow),
	          (std::vector<std::string>{qvDateTime(1700000000u).asString(qvDate::format_mdy, true, true, true) +
	                                        "\tError\tdisk full",
	                                    theEpoch + "\tNotice\tserver started", "\tWarning\tslow reply",
	                                    qvDateTime(1700000300u).asString(qvDate::format_mdy, true, true, true) +
	                                        "\t5\tdebug line"}));
	std::string theStatus;
	EXPECT_TRUE(theWindow->getStatusString(theStatus));
	// Rows do not pile up over the four queries: the window holds those of the last reply.
	EXPECT_EQ(theStatus, "4 records");
	EXPECT_EQ(skinOf(theWindow)->itsOffMainReloads, 0);
}
