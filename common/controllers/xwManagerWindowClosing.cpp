// The manager window's closing of the windows open on one DNS server and its zones.
#include <vector>

#include "controllers/xwManagerWindow.h"
#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwZone.h"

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
