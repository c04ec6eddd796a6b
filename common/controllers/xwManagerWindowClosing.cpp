// Closing the manager window's windows and disconnecting.
#include <vector>

#include "controllers/xwManagerWindow.h"
#include "debug/qvInfoLog.h"
#include "engine/xwThreadLauncher.h"
#include "messages/qvMessage.h"
#include "threads/xwDisconnectThread.h"
#include "users/xwUserInfo.h"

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
