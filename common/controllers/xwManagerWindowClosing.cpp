// Closing the manager window's windows, those of one DNS server, and disconnecting.
#include <vector>

#include "controllers/xwManagerWindow.h"
#include "debug/qvInfoLog.h"
#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwThreadLauncher.h"
#include "engine/xwZone.h"
#include "messages/qvMessage.h"
#include "threads/xwDisconnectThread.h"
#include "users/xwUserInfo.h"

namespace
{
// The open windows of the server's slots, then those of its zones in the order of the zone index.
std::vector<xwWindow*> windowsOfServer(xwServer* inServer)
{
	std::vector<xwWindow*> theWindows;
	for (xwWindow* const theWindow :
	     {inServer->getOptionsWindow(), inServer->getLogWindow(), inServer->getStatsWindow()})
		if (theWindow)
			theWindows.push_back(theWindow);
	gConfig.updateIndex();
	const un32 theCount = gConfig.countZones();
	for (un32 i = 0; i < theCount; ++i)
	{
		xwZone* const theZone = gConfig.getNthZone(i);
		if (theZone->getServer() == inServer && theZone->getZoneWindow())
			theWindows.push_back(theZone->getZoneWindow());
	}
	return theWindows;
}

// Closing one window may already have closed (and deleted) another that it owned.
bool isLiveWindow(const xwWindow* inWindow)
{
	for (unsigned n = 0; n < xwWindow::countWindows(); ++n)
		if (xwWindow::getNthWindow(n) == inWindow)
			return true;
	return false;
}
}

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

void xwManagerWindow::ownedControllerIsClosing(qvController* inController, bool inLast)
{
	xwWindow::ownedControllerIsClosing(inController, inLast);
	if (inLast && itsDisconnectThread)
		static_cast<xwDisconnectThread*>(itsDisconnectThread)->allUserThreadsAreDone();
}

bool xwManagerWindow::closeAllWindowsForServer(xwServer* inServer, bool inQuitting, unsigned inSaveOption)
{
	if (!inServer)
		return true;
	const std::vector<xwWindow*> theWindows = windowsOfServer(inServer);
	for (xwWindow* const theWindow : theWindows)
		if (!theWindow->wantsToClose(inQuitting, inSaveOption))
			return false;
	// Closing a window clears its slot; the list was taken before.
	for (xwWindow* const theWindow : theWindows)
		if (isLiveWindow(theWindow))
			theWindow->attemptClose(inQuitting);
	return true;
}
