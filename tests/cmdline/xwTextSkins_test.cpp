// The command line's text skins: a skin makes and owns its controller, the window skin's fields
// read back empty, and the framework's windows (progress, console, login) come from the
// application skin of qvcmd.
#include <gtest/gtest.h>

#include <typeinfo>

#include "controllers/xwApplication.h"
#include "controllers/xwConsoleWindow.h"
#include "controllers/xwProgressWindow.h"
#include "controllers/xwTree.h"
#include "controllers/xwWexholdLoginWindow.h"
#include "skins/xwApplicationSkin.h"
#include "skins/xwConsoleWindowSkin.h"
#include "skins/xwProgressWindowSkin.h"
#include "skins/xwWexholdLoginWindowSkin.h"
#include "skins/xwWindowSkin.h"
#include "support/qvTestThread.h"
#include "xwChildWithInput.h"

namespace
{
// A window that tells when it is gone.
class GoneWindow : public xwWindow
{
public:
	GoneWindow(qvControllerSkin* inSkin, bool* outGone) : xwWindow(inSkin), itsGone(outGone) {}
	~GoneWindow() override { *itsGone = true; }

private:
	bool* itsGone;
};

// A window skin of the command line made the usual way: its constructor makes the window.
class GoneWindowSkin : public xwWindowSkin
{
public:
	explicit GoneWindowSkin(bool* outGone) { setGuts(new GoneWindow(this, outGone)); }
};
}

TEST(TextSkinTest, WindowSkinFieldsReadBackEmpty)
{
	bool theGone = false;
	GoneWindowSkin* const theSkin = new GoneWindowSkin(&theGone);
	theSkin->setEditText(3, "typed");
	theSkin->setStaticText(4, "label");
	theSkin->hiliteEditText(3);
	EXPECT_EQ("", theSkin->getEditText(3));
	EXPECT_EQ("", theSkin->getEditText(0xFFFFFFFF));
	EXPECT_EQ("", theSkin->getStaticText(4));
	theSkin->setList(5, {"a", "b"});
	theSkin->setListSelection(5, 1);
	EXPECT_EQ(0, theSkin->getListSelection(5));
	theSkin->setComboBoxSelection(6, 2);
	EXPECT_EQ(0, theSkin->getComboBoxSelection(6));
	// The out vectors are left as they are.
	std::vector<std::string> theEntries{"kept"};
	theSkin->getComboBox(6, theEntries);
	theSkin->getList(5, theEntries);
	EXPECT_EQ(std::vector<std::string>{"kept"}, theEntries);
	EXPECT_FALSE(theSkin->canDetermineWindowPos());

	// The selection is the tree's, whatever the order of its rows.
	xwTree theTree("TextSkinTree", xwTree::type_list, nullptr, xwTree::flag_multipleSelection, 0);
	theTree.addNodes(nullptr, 3);
	xwTree::node* const theFirst = theTree.getRootNodes()[0];
	xwTree::node* const theLast = theTree.getRootNodes()[2];
	xwTree::nodeVector theSelected{theFirst};
	EXPECT_FALSE(theSkin->getSelectedTreeNodesInSortedOrder(&theTree, theSelected));
	EXPECT_TRUE(theSelected.empty());
	theTree.selectNode(theLast, true, false, false);
	theTree.selectNode(theFirst, true, false, false);
	xwTree::nodeVector theExpected;
	theTree.getSelectedNodes(theExpected);
	EXPECT_TRUE(theSkin->getSelectedTreeNodesInSortedOrder(&theTree, theSelected));
	EXPECT_EQ(theExpected, theSelected);
	EXPECT_EQ(2u, theSelected.size());
	EXPECT_FALSE(theSkin->getSelectedTreeNodesInSortedOrder(nullptr, theSelected));
	EXPECT_TRUE(theSelected.empty());
	theSkin->selectNode(&theTree, theFirst, false, true, true);
	EXPECT_TRUE(theTree.isSelected(theFirst));

	// Deleting the skin deletes its window.
	EXPECT_FALSE(theGone);
	theSkin->doDelete();
	EXPECT_TRUE(theGone);
}

TEST(TextSkinTest, SkinsMakeTheirWindows)
{
	const unsigned theWindowsBefore = xwWindow::countWindows();
	xwProgressWindowSkin* const theProgress = new xwProgressWindowSkin();
	ASSERT_NE(nullptr, dynamic_cast<xwProgressWindow*>(theProgress->getGuts()));
	EXPECT_EQ(theProgress, theProgress->getGuts()->getSkin());
	theProgress->registerThread(nullptr);
	theProgress->updateThreadProgress(nullptr);
	theProgress->unregisterThread(nullptr);
	xwWexholdLoginWindowSkin* const theLogin = new xwWexholdLoginWindowSkin();
	ASSERT_NE(nullptr, dynamic_cast<xwWexholdLoginWindow*>(theLogin->getGuts()));
	theLogin->setup("server", "user", "password", false);
	theLogin->clearPasswordAndLoginInfo();
	EXPECT_EQ(theWindowsBefore + 2, xwWindow::countWindows());
	theProgress->doDelete();
	theLogin->doDelete();
	EXPECT_EQ(theWindowsBefore, xwWindow::countWindows());

	// The command line has no login window: nothing is built, nothing is left to delete.
	EXPECT_EQ(nullptr, xwWexholdLoginWindowSkin::create());
	EXPECT_EQ(theWindowsBefore, xwWindow::countWindows());
}

TEST(TextSkinTest, AnApplicationThatIsGoneLeavesNoApplicationBehind)
{
	{
		xwApplicationSkin theSkin;
		EXPECT_EQ(gApp, xwApplicationSkin::guts(&theSkin));
	}
	EXPECT_EQ(gApp, nullptr);
	// A console window made after it finds no application to take its lines from.
	bool theOwnerGone = false;
	GoneWindowSkin* const theOwnerSkin = new GoneWindowSkin(&theOwnerGone);
	qvController* const theConsole = xwConsoleWindowSkin::createConsoleWindow(theOwnerSkin->getGuts());
	ASSERT_NE(nullptr, dynamic_cast<xwConsoleWindow*>(theConsole));
	theConsole->attemptClose(true);
	theOwnerSkin->doDelete();
	EXPECT_TRUE(theOwnerGone);
}

TEST(TextSkinTest, ConsoleWindowIsLinkedUnderItsOwner)
{
	bool theOwnerGone = false;
	GoneWindowSkin* const theOwnerSkin = new GoneWindowSkin(&theOwnerGone);
	qvController* const theOwner = theOwnerSkin->getGuts();
	qvController* const theConsole = xwConsoleWindowSkin::createConsoleWindow(theOwner);
	ASSERT_NE(nullptr, dynamic_cast<xwConsoleWindow*>(theConsole));
	EXPECT_NE(nullptr, dynamic_cast<xwConsoleWindowSkin*>(theConsole->getSkin()));
	EXPECT_EQ(theOwner, theConsole->getOwner());
	EXPECT_EQ(1u, theOwner->countOwnedControllers());
	EXPECT_EQ(qvController::state_running, theConsole->getState());
	dynamic_cast<xwConsoleWindow*>(theConsole)->updateConsoleText("shown nowhere");

	// Closed, the console window leaves its owner and goes with its skin.
	const unsigned theWindows = xwWindow::countWindows();
	ASSERT_TRUE(theConsole->wantsToClose(true, 2));
	theConsole->attemptClose(true);
	EXPECT_EQ(0u, theOwner->countOwnedControllers());
	EXPECT_EQ(theWindows - 1, xwWindow::countWindows());
	theOwnerSkin->doDelete();
	EXPECT_TRUE(theOwnerGone);
}

TEST(TextSkinTest, ApplicationSkinMakesTheFrameworksWindows)
{
	// In a child: the application skin makes the process's one application controller.
	const xwinputtest::ChildRun theRun = xwinputtest::runWithInput("", [] {
		qvTestInitThreads();
		std::string theReport;
		xwApplicationSkin theSkin;
		xwApplication* const theApp = xwApplicationSkin::guts(&theSkin);
		if (!theApp || gApp != theApp)
			return std::string("no application");
		theApp->setOwner(nullptr);
		qvController* const theProgress = theApp->getProgressWindow();
		theReport += theProgress && dynamic_cast<xwProgressWindowSkin*>(theProgress->getSkin()) ? "progress " : "none ";
		theReport += theProgress && theProgress->getOwner() == theApp ? "owned " : "loose ";
		const unsigned theWindows = xwWindow::countWindows();
		xwConsoleWindow* const theConsole = xwConsoleWindow::createConsoleWindow(theApp);
		theReport += theConsole && dynamic_cast<xwConsoleWindowSkin*>(theConsole->getSkin()) ? "console " : "none ";
		theReport += theConsole && theConsole->getOwner() == theApp && theApp->getConsoleWindow() == theConsole
		                 ? "owned "
		                 : "loose ";
		theReport += xwWexholdLoginWindow::create(theApp) ? "login" : "no login";
		theReport += xwWindow::countWindows() == theWindows + 1 ? "" : " (windows left over)";
		return theReport;
	});
	ASSERT_EQ(0, theRun.exitCode);
	EXPECT_EQ("progress owned console owned no login", theRun.result);
}
