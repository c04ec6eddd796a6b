/*
 * Runs queries against the central server's log and prepares the returned columns for display.
 * doPerformQuery parses the dates and keeps the criteria in fields; doRepeatLastQuery builds its
 * request from those fields alone, so a first query and a repeat take the same path. formatColumn
 * replaces the raw column names with titles, and the later formatting of values goes by these
 * titles, so both sides share the same constants.
 */
#include "controllers/xwLogMessageQueryWindow.h"

#include <memory>

#include "controllers/xwApplication.h"
#include "controllers/xwApplicationSkinBase.h"
#include "controllers/xwQueryDates.h"
#include "engine/xwThreadLauncher.h"
#include "messages/qvMessage.h"
#include "netrequests/vuzNReqSystemMessageQuery.h"
#include "threads/xwCommandThread.h"
#include "util/qvStringUtils.h"

namespace
{
const char* const kTimeColumn = "Time";
const char* const kLevelColumn = "Log level";
}

xwLogMessageQueryWindow::xwLogMessageQueryWindow(qvControllerSkin* inSkin) : xwQueryWindow(inSkin)
{
	// Keyed by the title that formatColumn assigns, not by the raw name loglevel.
	itsValueNames[kLevelColumn] = {{"0", "Error"}, {"1", "Notice"}, {"2", "Warning"}};
}

xwLogMessageQueryWindow::~xwLogMessageQueryWindow() = default;

xwLogMessageQueryWindow* xwLogMessageQueryWindow::createOrBringToFront(qvController* inOwner)
{
	// Without an owner there is nothing to search, so a new window is made.
	if (inOwner)
		if (qvController* const theFound = inOwner->getNthSubcontroller(0, &typeid(xwLogMessageQueryWindow)))
		{
			xwLogMessageQueryWindow* const theWindow = static_cast<xwLogMessageQueryWindow*>(theFound);
			theWindow->bringToFront(true);
			return theWindow;
		}
	qvControllerSkin* const theSkin =
	    gApp && gApp->getApplicationSkin() ? gApp->getApplicationSkin()->createLogMessageQueryWindowSkin() : nullptr;
	xwLogMessageQueryWindow* const theWindow =
	    theSkin ? dynamic_cast<xwLogMessageQueryWindow*>(theSkin->getGuts()) : nullptr;
	if (!theWindow)
	{
		// A skin whose guts are not this window type has no further use and is deleted here; for a
		// null skin the delete does nothing.
		delete theSkin;
		return nullptr;
	}
	theWindow->setOwner(inOwner);
	return theWindow;
}

void xwLogMessageQueryWindow::doPerformQuery(const std::string& inText, const std::string& inFrom,
                                             const std::string& inTo, un32 inRowLimit, un32 inLogLevel)
{
	qvDateTime theFrom;
	qvDateTime theTo;
	// Parsed into locals first: if this throws, the previously kept query stays whole and can
	// still be repeated.
	xwQueryDates::parseRange(inFrom, inTo, theFrom, theTo);
	itsQueryText = inText;
	itsFromDate = theFrom;
	itsToDate = theTo;
	itsRowLimit = inRowLimit;
	itsLogLevel = inLogLevel;
	doRepeatLastQuery();
}

void xwLogMessageQueryWindow::doRepeatLastQuery()
{
	// Returning before the tree is cleared leaves the running query's rows alone and keeps two
	// replies from mixing.
	if (countBlockingThreads() != 0)
		return;
	itsResultTree.clear();
	reloadResultTree();
	auto theRequest = std::make_unique<vuzNReqSystemMessageQuery>(this, static_cast<qvInfoLogLevel>(itsLogLevel),
	                                                              itsQueryText, itsFromDate, itsToDate, itsRowLimit);
	xwCommandThread* const theThread = new xwCommandThread(theRequest.release(), true, false, std::string(), 0);
	xwThreadLauncher::launchThread(theThread, qvMessage("Querying server log"), this, xwThreadLauncher::flags_window);
}

void xwLogMessageQueryWindow::doFinalSetup()
{
	xwQueryWindow::doFinalSetup();
}

bool xwLogMessageQueryWindow::formatColumn(unsigned inColumn, std::string& ioName, xwTree::columnFormat& ioFormat)
{
	if (ioName == "timestamp")
	{
		ioName = kTimeColumn;
		ioFormat = xwTree::format_dateTime;
	}
	else if (ioName == "loglevel")
		ioName = kLevelColumn;
	else if (ioName == "message")
		ioName = "Message";
	return true;
}

void xwLogMessageQueryWindow::formatString(unsigned inColumn, std::string& ioText)
{
	if (inColumn < itsColumnNames.size() && itsColumnNames[inColumn] == kTimeColumn)
	{
		// Text that is not a number stays as it came.
		un32 theSeconds = 0;
		if (qvStringUtils::strToUn32(ioText.c_str(), theSeconds))
			ioText = qvDateTime(theSeconds).asString(qvDate::format_mdy, true, true, true);
		return;
	}
	xwQueryWindow::formatString(inColumn, ioText);
}
