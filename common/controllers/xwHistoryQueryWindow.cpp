/*
 * Finds or creates the history window of an object, turns the texts of the query form into a log
 * request and shows the reply as tab-separated rows. The request is bound to itsLogEntries when it
 * is built, so doPerformQuery empties the list before the launch and threadIsDone reads it after
 * the thread has ended. A window set up with an object asks for that object; otherwise the kind
 * passed with the query decides.
 */
#include "controllers/xwHistoryQueryWindow.h"

#include <algorithm>
#include <memory>

#include "controllers/qvProgressThread.h"
#include "controllers/xwApplication.h"
#include "controllers/xwApplicationSkinBase.h"
#include "controllers/xwManagerWindow.h"
#include "controllers/xwQueryDates.h"
#include "engine/xwConfiguration.h"
#include "engine/xwThreadLauncher.h"
#include "messages/qvMessage.h"
#include "netrequests/vuzNReqGetObjectLog.h"
#include "threads/xwCommandThread.h"
#include "util/qvMessageReporter.h"

// The order must match the text that threadIsDone builds for each row. The null name ends the
// table.
const xwTree::columnInfo xwHistoryQueryWindow::kColumns[] = {
    {"Type", 60}, {"Name", 185}, {"Time", 120}, {"User", 120}, {"Comment", 70}, {"Data", 100}, {nullptr, 0}};

namespace
{
struct historyKey
{
	objectType itsType;
	un32 itsID;
};

bool isHistoryWindowOf(xwWindow* inWindow, void* inData)
{
	const historyKey* const theKey = static_cast<const historyKey*>(inData);
	// A closed window is passed over, so asking again after closing makes a new one. The
	// dynamic_cast is also what makes the static_cast in createOrBringToFront valid.
	return dynamic_cast<xwHistoryQueryWindow*>(inWindow) && inWindow->getState() != qvController::state_closed &&
	       inWindow->isWorkingWith(theKey->itsType, theKey->itsID);
}

std::string historyTypeName(un32 inType)
{
	if (inType == objectType_suite)
		return "Global";
	if (inType == objectType_range)
		return "DHCP Scope / IP Range";
	return xwConfiguration::getObjectTypeName(inType, false);
}
}

xwHistoryQueryWindow::xwHistoryQueryWindow(qvControllerSkin* inSkin) : xwQueryWindow(inSkin)
{
}

xwHistoryQueryWindow::~xwHistoryQueryWindow() = default;

xwHistoryQueryWindow* xwHistoryQueryWindow::createOrBringToFront(qvController* inOwner, objectType inType, un32 inID,
                                                                 const std::string& inName)
{
	if (xwManagerWindow* const theManager = gApp ? gApp->getManagerWindow() : nullptr)
	{
		historyKey theKey{inType, inID};
		if (xwWindow* const theFound = theManager->doForEachWindow(&isHistoryWindowOf, &theKey, nullptr))
		{
			theFound->bringToFront(true);
			return static_cast<xwHistoryQueryWindow*>(theFound);
		}
	}
	qvControllerSkin* const theSkin =
	    gApp && gApp->getApplicationSkin() ? gApp->getApplicationSkin()->createHistoryQueryWindowSkin() : nullptr;
	xwHistoryQueryWindow* const theWindow = theSkin ? dynamic_cast<xwHistoryQueryWindow*>(theSkin->getGuts()) : nullptr;
	if (!theWindow)
	{
		// Reached with a null skin as well, where the delete does nothing.
		delete theSkin;
		return nullptr;
	}
	theWindow->setup(inOwner, inType, inID, inName);
	theWindow->setOwner(inOwner);
	return theWindow;
}

void xwHistoryQueryWindow::setup(qvController* inOwner, objectType inType, un32 inID, const std::string& inName)
{
	itsObjType = inType;
	itsObjID = inID;
	itsObjName = inName;
	if (!inName.empty())
		setWindowTitle("History for \"" + inName + "\"");
	bringToFront(true);
}

bool xwHistoryQueryWindow::isWorkingWith(objectType inType, unsigned inID) const
{
	// An unknown kind matches nothing, so a window that was set up without an object is not reused
	// for one.
	return inType != objectType_unknown && inType == itsObjType && inID == itsObjID;
}

std::string xwHistoryQueryWindow::getHeaderStr() const
{
	if (itsObjType == objectType_unknown || itsObjID == 0xFFFFFFFF)
		return "Query object history";
	std::string theHeader = "Query history for " + xwConfiguration::getObjectTypeName(itsObjType, false);
	if (!itsObjName.empty())
		theHeader += " \"" + itsObjName + "\"";
	return theHeader;
}

void xwHistoryQueryWindow::doPerformQuery(const std::string& inData, const std::string& inUserName,
                                          const std::string& inFrom, const std::string& inTo, un32 inLimit,
                                          objectType inType)
{
	qvDateTime theFrom;
	qvDateTime theTo;
	// Parsed before the old entries are cleared: if a date is refused with an exception, the list
	// is still as it was.
	xwQueryDates::parseRange(inFrom, inTo, theFrom, theTo);
	itsLogEntries.clear();
	un32 theID = 0xFFFFFFFF;
	objectType theType = inType;
	// With object kind and ID set, both come from the window and inType is ignored. With the kind
	// set but the ID 0xFFFFFFFF, the ID stays undefined and inType decides. With an unknown kind,
	// inType is used without an ID.
	if (itsObjType != objectType_unknown)
	{
		theID = itsObjID;
		if (itsObjID != 0xFFFFFFFF)
			theType = itsObjType;
	}
	auto theRequest = std::make_unique<vuzNReqGetObjectLog>();
	theRequest->getObjectLog(theID, theType, &itsLogEntries);
	theRequest->addFilterByUserName(inUserName);
	theRequest->itsLimit = inLimit;
	// The texts are tested, not the parsed dates, so a date left empty adds no filter.
	if (!inFrom.empty())
		theRequest->addFilterByStartDate(theFrom);
	if (!inTo.empty())
		theRequest->addFilterByEndDate(theTo);
	if (!inData.empty())
		theRequest->addFilterByData(inData);
	xwCommandThread* const theThread = new xwCommandThread(theRequest.release(), true, false, std::string(), 0);
	xwThreadLauncher::launchThread(theThread, qvMessage("Performing query"), this, xwThreadLauncher::flags_window);
}

void xwHistoryQueryWindow::threadIsDone(qvProgressThread* inThread)
{
	xwQueryWindow::threadIsDone(inThread);
	if (inThread->getSuccess())
	{
		// The columns must be there before the format is set, because "Time" is looked up by name,
		// and before the filter copies the column names. A failed query skips this block and
		// leaves the tree as it is here.
		itsResultTree.clear();
		itsResultTree.setColumns(kColumns);
		itsResultTree.setColFormat(std::string("Time"), xwTree::format_dateTime);
		itsResultFilter.syncColNames();
		if (itsLogEntries.empty())
			qvMessageReporter::reportMessage(qvMessage("No entries found"));
		else
		{
			// All rows are added at once; the iterator starts at the first new row and moves on
			// with each entry.
			auto theNode = itsResultTree.addNodes(nullptr, static_cast<unsigned>(itsLogEntries.size()));
			for (xwObjectLogEntry& theEntry : itsLogEntries)
			{
				// A tab ends a column, so one inside the comment would push the rest of it into
				// the Data column.
				std::replace(theEntry.saveComment.begin(), theEntry.saveComment.end(), '\t', ' ');
				std::replace(theEntry.data.begin(), theEntry.data.end(), '\t', ' ');
				(*theNode++)->setStr(historyTypeName(theEntry.objectType) + '\t' + theEntry.objectName + '\t' +
				                     theEntry.time.asString(qvDate::format_auto, true, false, true) + '\t' +
				                     theEntry.userName + '\t' + theEntry.saveComment + '\t' + theEntry.data);
			}
		}
	}
	reloadResultTree();
}
