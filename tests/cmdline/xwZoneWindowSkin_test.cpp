// The command line's zone window skin: it makes its zone window under the owner, the window is
// made through the application skin of qvcmd, and the skin answers as a screen without a table.
#include <gtest/gtest.h>

#include "controllers/xwApplication.h"
#include "controllers/xwZoneWindow.h"
#include "skins/xwApplicationSkin.h"
#include "skins/xwWindowSkin.h"
#include "skins/xwZoneWindowSkin.h"
#include "support/qvTestThread.h"
#include "xwChildWithInput.h"

namespace
{
// An owner window made the usual way.
class ZoneOwnerSkin : public xwWindowSkin
{
public:
	ZoneOwnerSkin() { setGuts(new xwWindow(this)); }
};
}

TEST(ZoneWindowSkinTest, TheSkinMakesItsWindowAndAnswersWithoutAScreen)
{
	ZoneOwnerSkin* const theOwnerSkin = new ZoneOwnerSkin();
	qvController* const theOwner = theOwnerSkin->getGuts();
	xwZoneWindow* const theWindow = xwZoneWindowSkin::create(theOwner, true);
	ASSERT_NE(nullptr, theWindow);
	xwZoneWindowSkin* const theSkin = dynamic_cast<xwZoneWindowSkin*>(theWindow->getSkin());
	ASSERT_NE(nullptr, theSkin);
	EXPECT_EQ(theOwner, theWindow->getOwner());
	EXPECT_EQ(theWindow, theSkin->getZoneWindow());

	EXPECT_TRUE(theSkin->prepareForSave());
	EXPECT_TRUE(theSkin->commitEditing());
	EXPECT_TRUE(theSkin->editFieldsToSoa());
	EXPECT_TRUE(theSkin->isColVisible(3));
	EXPECT_EQ(0xFFFFFFFFu, theSkin->getFocusedRow());
	un32 theRow = 7, theColumn = 8, theSubColumn = 9;
	EXPECT_FALSE(theSkin->getCurrentEditCell(theRow, theColumn, theSubColumn));
	EXPECT_EQ(7u, theRow);
	std::vector<un32> theRows{5};
	EXPECT_FALSE(theSkin->getSelectedRows(theRows));
	EXPECT_EQ(std::vector<un32>({5}), theRows);
	EXPECT_EQ(nullptr, theSkin->createFindWindow());
	// Every record of the collection is a table row.
	theWindow->itsRecords.addRecord(qvResourceRecord(&theWindow->itsRecords, "a", "", kARecord, "192.0.2.1", "", 0, true));
	theWindow->appendEmptyRow(true);
	EXPECT_EQ(2u, theSkin->countTableRows());
	EXPECT_EQ(2u, theWindow->countTableRows());
	// The dirty flag is the skin's.
	EXPECT_FALSE(theWindow->isDirty());
	theWindow->setDirtyFlag(true);
	EXPECT_TRUE(theWindow->isDirty());
	theSkin->saveThreadIsDone(true);
	EXPECT_FALSE(theWindow->isDirty());
	// The display calls do nothing.
	theSkin->setup(true, true, true, {120, 64, 64, 150, 125});
	theSkin->selectRows({1, 2}, true);
	theSkin->focusRow(1, true);
	theSkin->updateQuickFilter("x");

	theWindow->attemptClose(true);
	EXPECT_EQ(0u, theOwner->countOwnedControllers());
	theOwnerSkin->doDelete();
}

TEST(ZoneWindowSkinTest, TheApplicationSkinMakesZoneWindows)
{
	// In a child: the application skin makes the process's one application controller.
	const xwinputtest::ChildRun theRun = xwinputtest::runWithInput("", [] {
		qvTestInitThreads();
		xwApplicationSkin theSkin;
		xwApplication* const theApp = xwApplicationSkin::guts(&theSkin);
		if (!theApp || gApp != theApp)
			return std::string("no application");
		theApp->setOwner(nullptr);
		xwZoneWindow* const theWindow = xwZoneWindow::create(theApp, true);
		if (!theWindow)
			return std::string("no window");
		std::string theReport = dynamic_cast<xwZoneWindowSkin*>(theWindow->getSkin()) ? "text skin " : "other skin ";
		theReport += theWindow->getOwner() == theApp ? "owned " : "loose ";
		theReport += theWindow->itsIgnoreFailedSave ? "ignoring" : "not ignoring";
		theWindow->attemptClose(true);
		return theReport;
	});
	ASSERT_EQ(0, theRun.exitCode);
	EXPECT_EQ("text skin owned ignoring", theRun.result);
}
