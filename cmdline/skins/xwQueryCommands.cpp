// The query commands of qvcmd: history (zoneHistory), the change history the central server keeps
// for zones, and logMessages, the central server's system log. Each opens its query window, lets it
// run the query, prints the rows as records and closes the window again.
#include <iostream>
#include <string>

#include "controllers/xwApplication.h"
#include "controllers/xwHistoryQueryWindow.h"
#include "controllers/xwLogMessageQueryWindow.h"
#include "controllers/xwManagerWindow.h"
#include "engine/xwZone.h"
#include "messages/qvException.h"
#include "messages/qvMessage.h"
#include "skins/xwApplicationSkin.h"
#include "skins/xwManagerWindowSkin.h"
#include "skins/xwQueryWindowSkin.h"
#include "skins/xwWindowContainer.h"
#include "util/qvMessageReporter.h"
#include "util/qvStringUtils.h"
#include "xwCmdlineParser.h"

namespace
{
constexpr un32 kDefaultHistoryLimit = 1000;
constexpr un32 kAnyObject = 0xFFFFFFFF;
constexpr un32 kAllLogLevels = 5;
// A to date is given without a time of day and covers its whole day, up to 23:59:59.
constexpr int32 kRestOfTheDay = 86399;

struct historyArguments
{
	std::string itsZone;
	std::string itsUser;
	std::string itsData;
	// Zero when not given.
	qvDateTime itsFrom;
	qvDateTime itsTo;
	un32 itsLimit = kDefaultHistoryLimit;
};

// The date format code of fmt: 0 when not given, 1 ymd, 2 dmy, 3 mdy.
qvDate::dateFormat historyDateFormat(const std::string& inText)
{
	if (inText.empty())
		return qvDate::format_auto;
	const std::string theText = qvStringUtils::lowercase(inText);
	if (theText == "ymd")
		return qvDate::format_ymd;
	if (theText == "dmy")
		return qvDate::format_dmy;
	if (theText == "mdy")
		return qvDate::format_mdy;
	throw qvException(xwCmdlineParser::kArgumentError, xwCmdlineParser::kIncorrectArgumentText);
}

// The items of history and logMessages; no plain words.
void parseHistoryArguments(std::istream& inStream, historyArguments& ioArguments)
{
	xwCmdlineParser::argVector theArgs;
	xwCmdlineParser::itemMap theItems;
	xwCmdlineParser::parse(inStream, 0, 0, "|zone,from,to,fmt,user,data,limit", theArgs, theItems);
	ioArguments.itsZone = theItems["zone"];
	ioArguments.itsUser = theItems["user"];
	ioArguments.itsData = theItems["data"];
	if (const std::string& theLimit = theItems["limit"]; !theLimit.empty())
		if (!qvStringUtils::strToUn32(theLimit.c_str(), ioArguments.itsLimit))
			throw qvException(xwCmdlineParser::kArgumentError, xwCmdlineParser::kIncorrectArgumentText);
	const qvDate::dateFormat theFormat = historyDateFormat(theItems["fmt"]);
	if (const std::string& theFrom = theItems["from"]; !theFrom.empty())
		ioArguments.itsFrom = xwCmdlineParser::argAsDate(theFrom, theFormat);
	if (const std::string& theTo = theItems["to"]; !theTo.empty())
	{
		ioArguments.itsTo = xwCmdlineParser::argAsDate(theTo, theFormat);
		ioArguments.itsTo.addTime(kRestOfTheDay, timeUnit_seconds);
	}
}

// A date the query window reads back: the default format with seconds; empty when not given.
std::string queryDateText(const qvDateTime& inDate)
{
	return inDate.empty() ? std::string() : inDate.asString(qvDate::format_auto, true, false, true);
}

// Prints the rows that arrived as records; whether the query succeeded.
bool printQueryResult(xwQueryWindow& inWindow)
{
	xwQueryWindowSkin::print(inWindow, std::cout, false);
	return !inWindow.lastQueryFailed();
}
}

bool xwApplicationSkin::doCmdHistory(std::istream& inArguments)
{
	historyArguments theArguments;
	parseHistoryArguments(inArguments, theArguments);
	if (theArguments.itsZone.empty() && theArguments.itsUser.empty() && theArguments.itsData.empty() &&
	    theArguments.itsFrom.empty() && theArguments.itsTo.empty())
		return xwCmdlineParser::reportFailure(qvMessage("You must specify at least one search argument."));

	std::string theZoneName = theArguments.itsZone;
	if (theZoneName == "-")
	{
		if (itsCurrentZoneName.empty())
			return xwCmdlineParser::reportFailure(qvMessage("No zone has been selected."));
		theZoneName = itsCurrentZoneName;
	}
	un32 theObjectID = kAnyObject;
	if (!theZoneName.empty())
	{
		if (theZoneName.back() != '.')
			theZoneName += '.';
		const xwZone* const theZone =
		    itsManagerWinSkin ? itsManagerWinSkin->findZoneByUniqueName(theZoneName, true) : nullptr;
		if (!theZone)
		{
			qvMessageReporter::reportMessage(qvMessage("Master zone \"$z\" not found.", 'z', theZoneName));
			return false;
		}
		if (theZoneName != itsCurrentZoneName)
		{
			itsCurrentZoneWindow = nullptr;
			itsCurrentZoneName = theZoneName;
		}
		theObjectID = theZone->getZoneID();
	}

	xwHistoryQueryWindow* const theWindow = xwHistoryQueryWindow::createOrBringToFront(
	    gApp ? gApp->getManagerWindow() : nullptr, objectType_dnsZone, theObjectID, std::string());
	if (!theWindow)
		return true;
	xwWindowContainer theHold(theWindow);
	theWindow->doPerformQuery(theArguments.itsData, theArguments.itsUser, queryDateText(theArguments.itsFrom),
	                          queryDateText(theArguments.itsTo), theArguments.itsLimit, objectType_dnsZone);
	waitOnRunningThreads();
	return printQueryResult(*theWindow);
}

bool xwApplicationSkin::doCmdLogMessages(std::istream& inArguments)
{
	// The zone, user and limit items are taken and not used.
	historyArguments theArguments;
	parseHistoryArguments(inArguments, theArguments);
	xwLogMessageQueryWindow* const theWindow =
	    xwLogMessageQueryWindow::createOrBringToFront(gApp ? gApp->getManagerWindow() : nullptr);
	if (!theWindow)
		return true;
	xwWindowContainer theHold(theWindow);
	theWindow->doPerformQuery(theArguments.itsData, queryDateText(theArguments.itsFrom),
	                          queryDateText(theArguments.itsTo), kAnyObject, kAllLogLevels);
	waitOnRunningThreads();
	return printQueryResult(*theWindow);
}
