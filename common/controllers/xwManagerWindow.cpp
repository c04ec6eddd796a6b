#include "controllers/xwManagerWindow.h"

#include <cstdint>
#include <exception>
#include <vector>

#include "controllers/xwApplication.h"
#include "controllers/xwApplicationSkinBase.h"
#include "controllers/xwManagerList.h"
#include "controllers/xwWindowSkinBase.h"
#include "debug/qvInfoLog.h"
#include "engine/xwConfiguration.h"
#include "engine/xwThreadLauncher.h"
#include "messages/qvMessage.h"
#include "threads/xwDisconnectThread.h"
#include "users/xwUserInfo.h"
#include "util/qvMessageReporter.h"

xwManagerWindow::~xwManagerWindow()
{
	// The application keeps a pointer to it, but does not own it (the progress window does).
	if (gApp)
		gApp->managerWindowIsGone(this);
}

xwManagerWindow* xwManagerWindow::create(qvController* inOwner)
{
	return xwTakeWindowOfNewSkin<xwManagerWindow>(
	    gApp && gApp->getApplicationSkin() ? gApp->getApplicationSkin()->createManagerWindowSkin() : nullptr, inOwner);
}

bool xwManagerWindow::isInWorkSet(un32 inServerID) const
{
	return itsWorkSet.empty() || itsWorkSet.count(inServerID) != 0;
}

void xwManagerWindow::zoneCategoryHasChanged(xwZone* inZone)
{
	try
	{
		sendNotification(kZoneCategoryNotification, inZone);
	}
	catch (const std::exception& theException)
	{
		qvExceptionHandler::displayException(theException);
	}
}

xwManagerList* xwManagerWindow::getList(const xwTree* inTree) const
{
	for (xwManagerList* theList : itsLists)
		if (theList->getTree() == inTree)
			return theList;
	qvAssert(false);
	return nullptr;
}

// ---- closing and disconnecting

bool xwManagerWindow::closeAllWindows(bool inQuitting, unsigned inSaveOption)
{
	if (!wantsToClose(inQuitting, inSaveOption))
		return false;
	// Closing a window takes it off the owned list.
	std::vector<qvController*> theOwned;
	for (unsigned n = 0; qvController* const theController = getNthSubcontroller(n, nullptr); ++n)
		theOwned.push_back(theController);
	for (qvController* const theController : theOwned)
		theController->attemptClose(inQuitting);
	return true;
}

bool xwManagerWindow::closeWindowsAndDisconnect()
{
	if (!gUser.isLoggedIn())
		return true;
	if (!closeAllWindows(true, 3))
		return false;
	qvAssert(! itsDisconnectThread);
	// Windows that are still closing let the thread go on when the last of them has gone.
	itsDisconnectThread = xwThreadLauncher::launchThread(new xwDisconnectThread(countOwnedControllers() != 0),
	                                                     qvMessage("Disconnecting"), this,
	                                                     xwThreadLauncher::flags_window);
	return true;
}

void xwManagerWindow::receiveNotification(unsigned inID, void* inData)
{
	if (inID != xwConfiguration::kChangeNotification)
		return;
	if (xwWindowSkinBase* const theSkin = dynamic_cast<xwWindowSkinBase*>(getSkin()))
		theSkin->updateData(static_cast<un32>(reinterpret_cast<std::uintptr_t>(inData)));
}

void xwManagerWindow::doCleanup()
{
	if (itsUserHasLoggedIn)
		closeWindowsAndDisconnect();
}

void xwManagerWindow::ownedControllerIsClosing(qvController* inController, bool inLast)
{
	xwWindow::ownedControllerIsClosing(inController, inLast);
	if (inLast && itsDisconnectThread)
		static_cast<xwDisconnectThread*>(itsDisconnectThread)->allUserThreadsAreDone();
}

void xwManagerWindow::threadIsDone(qvProgressThread* inThread)
{
	if (inThread == itsDisconnectThread)
		itsDisconnectThread = nullptr;
	xwWindow::threadIsDone(inThread);
}
