// Opening, saving, closing and reloading zones: open, save, close, closeAll, refresh and
// zoneModified, and the save of one zone window with its auto-assign range.
#include "skins/xwApplicationSkin.h"

#include <iostream>

#include "controllers/qvDialogManager.h"
#include "controllers/xwApplication.h"
#include "controllers/xwManagerWindow.h"
#include "controllers/xwZoneWindow.h"
#include "engine/xwIPAMRange.h"
#include "engine/ManagerLists/xwManagerZoneList.h"
#include "engine/xwZone.h"
#include "messages/qvMessage.h"
#include "skins/xwManagerWindowSkin.h"
#include "skins/xwZoneWindowSkin.h"
#include "util/qvMessageReporter.h"
#include "util/qvStringUtils.h"
#include "xwCmdlineParser.h"

namespace
{
// The save options of wantsToClose: ask whether to save a modified zone, or drop the changes.
constexpr unsigned kAskToSave = 3;
constexpr unsigned kDropChanges = 2;

void addDotToTypedName(std::string& ioName)
{
	if (!ioName.empty() && ioName.back() != '.')
		ioName += '.';
}

bool reportZoneFailure(const qvMessage& inMessage)
{
	qvMessageReporter::reportMessage(inMessage);
	return false;
}

// The word of open and close: "-" stands for the current zone; none, or "-" without a current
// zone, is reported.
bool resolveDash(std::string& ioName, const std::string& inCurrentZoneName)
{
	if (ioName == "-")
	{
		if (inCurrentZoneName.empty())
			return reportZoneFailure(qvMessage("No zone has been selected."));
		ioName = inCurrentZoneName;
	}
	if (ioName.empty())
		return reportZoneFailure(qvMessage(xwCmdlineParser::kMissingArgumentText));
	return true;
}
}

xwZoneWindow* xwApplicationSkin::openZoneWindowFromList(xwZone* inZone)
{
	xwManagerWindow* const theManager = gApp ? gApp->getManagerWindow() : nullptr;
	xwManagerZoneList* const theList = theManager ? theManager->getZoneList() : nullptr;
	return theList ? theList->openZoneWindow(inZone) : nullptr;
}

bool xwApplicationSkin::doCmdOpen(std::istream& inArguments)
{
	std::string theName = getNextWord(inArguments);
	if (!resolveDash(theName, getCurrentZoneName()))
		return false;
	addDotToTypedName(theName);
	// A zone that could not be opened (none of that name, no master, or its loading failed) has
	// been reported, and fails the command: a script does not go on as if it were open.
	xwZoneWindow* const theWindow = openZone(theName);
	setCurrentZone(theWindow);
	return theWindow != nullptr;
}

bool xwApplicationSkin::doCmdClose(std::istream& inArguments)
{
	std::string theName = getNextWord(inArguments);
	if (!resolveDash(theName, getCurrentZoneName()))
		return false;
	xwZoneWindow* const theWindow = findZoneWindow(theName);
	if (!theWindow)
		return reportZoneFailure(qvMessage("The zone \"$z\" is not open.", 'z', theName));
	if (!theWindow->wantsToClose(false, shouldPromptUser() ? kAskToSave : kDropChanges))
		return false;
	theWindow->attemptClose(false);
	setCurrentZone(nullptr);
	return true;
}

bool xwApplicationSkin::doCmdCloseAll(std::istream& inArguments)
{
	if (xwManagerWindow* const theManager = gApp ? gApp->getManagerWindow() : nullptr)
		theManager->closeAllWindows(false, kDropChanges);
	setCurrentZone(nullptr);
	return true;
}

bool xwApplicationSkin::doCmdSave(std::istream& inArguments)
{
	const std::string theZoneName = getNextWord(inArguments);
	std::string theRangeText;
	std::string theComment;
	// Each round reads one item; a round that reads nothing ends the items.
	for (std::streampos thePosition = inArguments.tellg(); inArguments.good();)
	{
		std::string theName;
		const bool theClosed = xwCmdlineParser::readWord(inArguments, theName);
		std::string theValue;
		if (theClosed && xwCmdlineParser::parseItemValue(inArguments, theName, theValue))
		{
			if (theName == "range")
				theRangeText = theValue;
			else if (theName == "sc")
				theComment = theValue;
			else
				return reportZoneFailure(qvMessage(xwCmdlineParser::kIncorrectArgumentText));
		}
		const std::streampos theNext = inArguments.tellg();
		if (theNext == thePosition)
			break;
		thePosition = theNext;
	}
	if (!openZoneIfNeeded(theZoneName))
		return false;
	if (!itsCurrentZoneWindow->isDirty())
		return true;
	// A save that did not take place fails the command (its lines have been printed).
	return doSaveZone(itsCurrentZoneWindow, theRangeText, theComment);
}

bool xwApplicationSkin::doSaveZone(xwZoneWindow* inWindow, const std::string& inRangeText,
                                   const std::string& inComment)
{
	un32 theRangeID = kNoObjectID;
	if (!inRangeText.empty())
		theRangeID = getIPAMRange(inRangeText).rangeId;
	xwZoneWindowSkin* const theSkin = dynamic_cast<xwZoneWindowSkin*>(inWindow->getZoneSkin());
	if (!theSkin)
		return false;
	theSkin->startSave(theRangeID, inComment, shouldPromptUser());
	waitOnRunningThreads();
	const un32 theOutcome = inWindow->getSaveStatus();
	if (theOutcome == xwZoneWindow::saveStatus_saved)
		return true;
	printConsoleToStdout();
	if (theOutcome != xwZoneWindow::saveStatus_savedWithMessages)
		return false;
	inWindow->doReload();
	// The name stays: "-" finds the reloaded window.
	itsCurrentZoneWindow = nullptr;
	waitOnRunningThreads();
	return true;
}

bool xwApplicationSkin::doCmdRefresh(std::istream& inArguments)
{
	const std::string theName = getNextWord(inArguments);
	xwManagerWindow* const theManager = gApp ? gApp->getManagerWindow() : nullptr;
	if (theName.empty())
	{
		if (theManager)
			theManager->doReloadFromWexhold();
		return true;
	}
	xwZone* const theZone = getZone(theName, true, true);
	// A zone that does not exist fails the command; its message has been reported.
	if (!theZone)
		return false;
	if (xwZoneWindow* const theWindow = dynamic_cast<xwZoneWindow*>(theZone->getZoneWindow()))
	{
		setCurrentZone(theWindow);
		if (shouldPromptUser() && theWindow->isDirty() &&
		    !qvDialogManager::askUser(std::string("Are you sure you want to reload the zone.  Unsaved changes will be lost.")))
			return false;
		theWindow->doReload();
		itsCurrentZoneWindow = nullptr;
		return true;
	}
	setCurrentZone(openZoneWindowFromList(theZone));
	return true;
}

bool xwApplicationSkin::doCmdZoneModified(std::istream& inArguments)
{
	std::string theName = getNextWord(inArguments);
	addDotToTypedName(theName);
	xwZone* const theZone = itsManagerWinSkin ? itsManagerWinSkin->findZoneByUniqueName(theName, true) : nullptr;
	setCurrentZone(theZone ? dynamic_cast<xwZoneWindow*>(theZone->getZoneWindow()) : nullptr);
	std::cout << (itsCurrentZoneWindow && itsCurrentZoneWindow->isDirty() ? "true" : "false") << '\n';
	std::cout.flush();
	return true;
}
