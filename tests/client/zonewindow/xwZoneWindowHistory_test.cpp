// The zone window's history command, and the manager window closing the real zone windows of one
// server: a dirty window asks, and its answer decides for all.
#include "controllers/xwHistoryQueryWindow.h"
#include "controllers/xwManagerWindow.h"
#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwZone.h"
#include "xwZoneWindowTest.h"

namespace zonewindowtest
{
namespace
{
// The history windows at or below the manager window.
unsigned countHistoryWindows()
{
	unsigned theCount = 0;
	for (unsigned n = 0; n < xwWindow::countWindows(); ++n)
		if (dynamic_cast<xwHistoryQueryWindow*>(xwWindow::getNthWindow(n)))
			++theCount;
	return theCount;
}
}

class ZoneWindowHistory : public ZoneWindowTest
{
};

TEST_F(ZoneWindowHistory, CommandNineOpensTheZonesOneHistoryWindow)
{
	start();
	const openWindow theWindow = open(100);
	ASSERT_FALSE(theWindow.gone());
	const unsigned theBefore = countHistoryWindows();
	EXPECT_TRUE(theWindow.itsWindow->doCommand(9));
	ASSERT_EQ(countHistoryWindows(), theBefore + 1);
	xwHistoryQueryWindow* const theHistory =
	    xwHistoryQueryWindow::createOrBringToFront(gApp->getManagerWindow(), objectType_dnsZone, 100, "x");
	ASSERT_TRUE(theHistory);
	EXPECT_EQ(countHistoryWindows(), theBefore + 1);
	EXPECT_EQ(theHistory->getObjType(), objectType_dnsZone);
	EXPECT_EQ(theHistory->getObjID(), 100u);
	EXPECT_EQ(theHistory->getObjName(), zone(100)->getFullName());
	EXPECT_EQ(theHistory->getOwner(), theWindow.itsWindow);
	EXPECT_TRUE(theWindow.itsWindow->doCommand(9));
	EXPECT_EQ(countHistoryWindows(), theBefore + 1);
	// The history window closes with the zone window that owns it.
	theWindow.itsWindow->attemptClose(true);
	EXPECT_TRUE(xwtest::idleUntil([&] { return theWindow.gone(); }, 10000));
	EXPECT_EQ(countHistoryWindows(), theBefore);
}

TEST_F(ZoneWindowHistory, ClosingTheServersWindowsAsksTheDirtyOneFirst)
{
	start();
	const openWindow theClean = open(100);
	const openWindow theDirty = open(101);
	const openWindow theOther = open(200);
	ASSERT_FALSE(theClean.gone() || theDirty.gone() || theOther.gone());
	theDirty.itsSkin->setDirtyFlag(true);
	xwManagerWindow* const theManager = gApp->getManagerWindow();
	xwServer* const theServer = gConfig.findServerByID(1);
	ASSERT_TRUE(theServer);

	// Cancel: nothing closes.
	dialogs().itsShown.clear();
	dialogs().itsAnswers = {qvDialogManager::answer_cancel};
	EXPECT_FALSE(theManager->closeAllWindowsForServer(theServer, false, 3));
	ASSERT_EQ(dialogs().itsShown.size(), 1u);
	EXPECT_NE(dialogs().itsShown[0].find("before closing?"), std::string::npos) << dialogs().itsShown[0];
	xwtest::app()->doIdle();
	EXPECT_FALSE(theClean.gone());
	EXPECT_FALSE(theDirty.gone());

	// No (do not save): both windows of the server close, the other server's stays.
	dialogs().itsShown.clear();
	dialogs().itsAnswers = {qvDialogManager::answer_no};
	EXPECT_TRUE(theManager->closeAllWindowsForServer(theServer, false, 3));
	EXPECT_EQ(dialogs().itsShown.size(), 1u);
	EXPECT_TRUE(xwtest::idleUntil([&] { return theClean.gone() && theDirty.gone(); }, 10000));
	EXPECT_FALSE(theOther.gone());
	EXPECT_EQ(zone(100)->getZoneWindow(), nullptr);
	EXPECT_EQ(zone(101)->getZoneWindow(), nullptr);
	EXPECT_EQ(zone(200)->getZoneWindow(), theOther.itsWindow);
}
}
