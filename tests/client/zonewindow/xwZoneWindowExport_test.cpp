// The zone window's text: the export in collection order, with the $TTL line and without the
// disabled records when asked; a failing stream; one record's line and the row count; and the
// notifications and manager-window commands the window answers.
#include "xwZoneWindowTest.h"

#include <sstream>
#include <streambuf>

#include "controllers/xwApplication.h"
#include "engine/xwConfiguration.h"
#include "engine/xwZone.h"

namespace zonewindowtest
{
namespace
{
// Takes the first characters, then fails every write.
class failingBuffer : public std::streambuf
{
public:
	explicit failingBuffer(size_t inRoom) : itsRoom(inRoom) {}
	size_t itsWrites = 0;

protected:
	int overflow(int inChar) override
	{
		++itsWrites;
		if (itsRoom == 0)
			return traits_type::eof();
		--itsRoom;
		return inChar;
	}

private:
	size_t itsRoom;
};

std::vector<std::string> lines(const std::string& inText)
{
	std::vector<std::string> theLines;
	std::istringstream theStream(inText);
	std::string theLine;
	while (std::getline(theStream, theLine))
		theLines.push_back(theLine);
	return theLines;
}
}

class ZoneWindowExport : public ZoneWindowTest
{
};

TEST_F(ZoneWindowExport, TheZoneAsMasterFileText)
{
	start();
	const openWindow theWin = open(200);
	// A zone without default TTL begins with the standard one.
	std::ostringstream theWinText;
	EXPECT_TRUE(theWin.itsWindow->doExport(theWinText, true, false));
	const std::vector<std::string> theWinLines = lines(theWinText.str());
	ASSERT_EQ(theWinLines.size(), 3u);
	EXPECT_EQ(theWinLines[0], "$TTL 86400");
	EXPECT_EQ(theWinLines[1], theWin.itsWindow->recordAsString(theWin.itsWindow->itsRecords.getNthRecord(0), 0));

	const openWindow theBind = open(100);
	xwZoneWindow* const theWindow = theBind.itsWindow;
	const un32 theCount = theWindow->itsRecords.countRecords();
	const qvResourceRecord* const theDisabled = theWindow->itsRecords.getNthRecord(rowOf(theWindow, "old", kARecord));
	const std::string theDisabledLine = theWindow->recordAsString(theDisabled, 1);
	EXPECT_EQ(theDisabledLine.rfind(";", 0), 0u) << theDisabledLine;
	// The record's line: TAB separated, with the class after the TTL.
	EXPECT_EQ(theWindow->recordAsString(theWindow->itsRecords.getNthRecord(rowOf(theWindow, "www", kARecord)), 2),
	          "www\t300\tIN\tA\t192.0.2.80");

	struct exportCase
	{
		bool itsTTL;
		bool itsSkipDisabled;
		size_t itsLines;
	};
	for (const exportCase& theCase : {exportCase{true, false, theCount + 1}, exportCase{false, false, theCount},
	                                  exportCase{false, true, theCount - 1}})
	{
		SCOPED_TRACE(std::to_string(theCase.itsTTL) + std::to_string(theCase.itsSkipDisabled));
		std::ostringstream theText;
		EXPECT_TRUE(theWindow->doExport(theText, theCase.itsTTL, theCase.itsSkipDisabled));
		const std::vector<std::string> theLines = lines(theText.str());
		ASSERT_EQ(theLines.size(), theCase.itsLines);
		EXPECT_EQ(theLines[0] == "$TTL 3600", theCase.itsTTL);
		EXPECT_EQ(std::count(theLines.begin(), theLines.end(), theDisabledLine), theCase.itsSkipDisabled ? 0 : 1);
		// Collection order, the SOA first; the control statements are not exported.
		EXPECT_EQ(theLines[theCase.itsTTL ? 1 : 0], theWindow->recordAsString(theWindow->itsRecords.getNthRecord(0), 0));
		EXPECT_EQ(theText.str().find("inc.db"), std::string::npos);
	}

	// A stream that fails: false, and the writing went on to the end.
	failingBuffer theBuffer(10);
	std::ostream theFailing(&theBuffer);
	EXPECT_FALSE(theWindow->doExport(theFailing, true, false));

	// An empty window exports the $TTL line only.
	const openWindow theEmpty = makeWindow();
	std::ostringstream theEmptyText;
	EXPECT_TRUE(theEmpty.itsWindow->doExport(theEmptyText, true, false));
	EXPECT_EQ(theEmptyText.str(), "$TTL 86400\n");
	std::ostringstream theNothing;
	EXPECT_TRUE(theEmpty.itsWindow->doExport(theNothing, false, false));
	EXPECT_EQ(theNothing.str(), "");
}

TEST_F(ZoneWindowExport, TheRowCountText)
{
	start();
	const openWindow theOpen = open(100);
	// The text skin counts every record as a table row.
	const un32 theCount = theOpen.itsWindow->itsRecords.countRecords();
	EXPECT_EQ(theOpen.itsWindow->countTableRows(), theCount);
	EXPECT_EQ(theOpen.itsWindow->getVisibleRowCount(),
	          std::to_string(theCount) + " of " + std::to_string(theCount - 2) + " records");
	theOpen.itsWindow->itsIsLoading = true;
	EXPECT_EQ(theOpen.itsWindow->getVisibleRowCount(), "");
}

TEST_F(ZoneWindowExport, NotificationsAndCommands)
{
	start();
	const openWindow theOpen = open(100);
	xwZoneWindow* const theWindow = theOpen.itsWindow;
	EXPECT_TRUE(theWindow->isWorkingWith(objectType_dnsZone, 100));
	EXPECT_FALSE(theWindow->isWorkingWith(objectType_dnsZone, 101));
	EXPECT_TRUE(theWindow->isWorkingWith(objectType_dnsServer, 1));
	EXPECT_FALSE(theWindow->isWorkingWith(objectType_dnsServer, 2));
	EXPECT_EQ(zone(100)->getZoneWindow(), theWindow);

	// The category changes: the window checks its records by the rules of a dynamic zone.
	const un32 theRow = theWindow->getRecNoOfRec(
	    theWindow->doInsertRecord(0xFFFFFFFF, "off", "300", kARecord, "192.0.2.5", "", 0, false, false, true,
	                              action_create));
	EXPECT_TRUE(theWindow->syntaxCheckAllRecords(true));
	zone(100)->setZoneCategory(voskZoneCategory_dynamic);
	theOpen.itsSkin->itsCalls.clear();
	gApp->getManagerWindow()->zoneCategoryHasChanged(zone(100));
	xwtest::app()->doIdle();
	EXPECT_EQ(theOpen.itsSkin->itsCalls, std::vector<std::string>({"refreshDynamicStatus"}));
	EXPECT_EQ(theWindow->getRecordError(theWindow->itsRecords.getNthRecord(theRow)),
	          xwZoneWindow::error_disabledInDynamic);
	// Notification 9 rebuilds the errors tree of this zone only.
	const size_t theEntries = theWindow->itsErrors.size();
	ASSERT_GT(theEntries, 0u);
	theWindow->itsErrorsTree.clear();
	qvController::sendNotification(xwZoneWindow::kRefreshErrorsNotification, reinterpret_cast<void*>(std::uintptr_t(101)));
	xwtest::app()->doIdle();
	EXPECT_EQ(theWindow->itsErrorsTree.size(), 0u);
	qvController::sendNotification(xwZoneWindow::kRefreshErrorsNotification, reinterpret_cast<void*>(std::uintptr_t(100)));
	xwtest::app()->doIdle();
	EXPECT_EQ(theWindow->itsErrorsTree.size(), theEntries);
	zone(100)->setZoneCategory(voskZoneCategory_static);

	// The manager window's commands on the zone.
	struct commandCase
	{
		un32 itsCommand;
		bool itsHandled;
	};
	for (const commandCase& theCase : {commandCase{3, true}, commandCase{112, true}, commandCase{5000, true},
	                                   commandCase{5001, true}, commandCase{7, true}, commandCase{8, true},
	                                   commandCase{9, true}, commandCase{1, false}})
		EXPECT_EQ(theWindow->doCommand(theCase.itsCommand), theCase.itsHandled) << theCase.itsCommand;
	EXPECT_FALSE(theWindow->doEditTXTRecordData());
	EXPECT_EQ(theWindow->getExpertWindow(), nullptr);
}
}
