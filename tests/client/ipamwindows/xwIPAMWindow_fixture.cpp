#include "xwIPAMWindowTest.h"

#include "xwSessionTest.h"

#include <json/json.h>

#include <fstream>
#include <sstream>

#include "controllers/xwDHCPConfigWindow.h"
#include "controllers/xwIPAMWindowFactory.h"
#include "controllers/xwManagerWindow.h"
#include "controllers/xwSaveCommentDialog.h"
#include "controllers/xwTree.h"
#include "engine/xwConfiguration.h"
#include "skins/xwIPAMWindowSkinFactory.h"
#include "util/qvStringUtils.h"

namespace ipamwintest
{
xwIPAMRange makeRange(un32 inID, const char* inFrom, const char* inTo, un32 inKind)
{
	xwIPAMRange theRange(inKind);
	theRange.rangeId = inID;
	theRange.rangeType = inKind;
	theRange.setFromTo(qvIPv6(inFrom), qvIPv6(inTo));
	return theRange;
}

xwAddrBlock block(const char* inFrom, const char* inTo)
{
	return xwAddrBlock{qvIPv6(inFrom), qvIPv6(inTo)};
}

xwIPAMRangeListInterface::entry makeEntry(const char* inAddress, std::vector<std::string> inNames, bool inInUse)
{
	xwIPAMRangeListInterface::entry theEntry;
	theEntry.addr = qvIPv6(inAddress);
	theEntry.dnsNames = std::move(inNames);
	theEntry.inUse = inInUse;
	return theEntry;
}

vuzCustomField customField(un32 inID, const char* inName)
{
	vuzCustomField theField;
	theField.fieldId = inID;
	theField.objectType = objectType_ipAddress;
	theField.name = inName;
	return theField;
}

std::vector<std::string> rowTexts(const xwIPAMRangeListWindow* inWindow)
{
	std::vector<std::string> theTexts;
	for (xwTree::node* const theRow : inWindow->getTree().getRootNodes())
		theTexts.push_back(theRow->getStr());
	return theTexts;
}

std::vector<std::string> rowAddresses(const xwIPAMRangeListWindow* inWindow)
{
	std::vector<std::string> theAddresses;
	for (xwTree::node* const theRow : inWindow->getTree().getRootNodes())
		theAddresses.push_back(theRow->getCol(0));
	return theAddresses;
}

void selectAddresses(xwIPAMRangeListWindow* inWindow, const std::vector<std::string>& inAddresses)
{
	xwTree& theTree = inWindow->getTree();
	// Addresses are compared as text with column 0, so they must be spelled as the tree shows
	// them; one without a row is passed over with no failure.
	theTree.deselectAll();
	for (xwTree::node* const theRow : theTree.getRootNodes())
		for (const std::string& theAddress : inAddresses)
			if (theRow->getCol(0) == theAddress)
				theTree.selectNode(theRow, true, false, false);
}

bool isOpen(const xwWindow* inWindow)
{
	// Compares addresses and never follows inWindow, so it can be asked about a window that is
	// already gone.
	for (unsigned n = 0; n < xwWindow::countWindows(); ++n)
		if (xwWindow::getNthWindow(n) == inWindow)
			return true;
	return false;
}

void closeWindow(xwWindow* inWindow)
{
	if (!isOpen(inWindow))
		return;
	inWindow->attemptClose(true);
	// The register is asked again at each step, not the window, which may be deleted meanwhile.
	EXPECT_TRUE(xwtest::idleUntil([&] { return !isOpen(inWindow); }, 20000)) << "a window did not close";
	xwtest::app()->doIdle();
}

void endStandinSession()
{
	xwIPAMWindowFactory::install(nullptr);
	xwtest::dialogManager().itsAnswers.clear();
	xwSaveCommentDialog::cmdLineStaticSaveComment.clear();
	sessiontest::logOff();
	xwtest::app()->doIdle();
	// gConfig is shared by the whole test program, so what this session loaded must not reach the
	// next case.
	gConfig.clear();
}

void RangeWindowTest::SetUp()
{
	xwtest::app();
	xwtest::takeMessages();
}

void RangeWindowTest::TearDown()
{
	for (xwIPAMRangeListWindow* const theWindow : itsWindows)
		closeWindow(theWindow);
	itsWindows.clear();
	xwtest::takeMessages();
}

void StandinWindowTest::startStandin(const std::string& inFixture, const std::string& inUser,
                                     const std::string& inPassword, const std::string& inFaults)
{
	RangeWindowTest::SetUp();
	sessiontest::logOff();
	xwIPAMWindowSkinFactory::install();
	std::string theFixture = std::string(QV_IPAMWIN_FIXTURE_DIR) + "/" + inFixture;
	if (!inFaults.empty())
	{
		// The "faults" member is replaced as a whole in a copy of the same name; the fixture in
		// the source directory stays as it is.
		Json::Value theRoot;
		std::ifstream(theFixture) >> theRoot;
		Json::Value theFaults;
		std::istringstream(inFaults) >> theFaults;
		theRoot["faults"] = theFaults;
		itsFixtureDirectory = std::make_unique<qvTempDirectory>();
		theFixture = itsFixtureDirectory->path() + "/" + inFixture;
		std::ofstream(theFixture) << theRoot;
	}
	itsStandin = std::make_unique<qvtest::StandinProcess>(
	    QV_STANDIN_BINARY, qvtest::StandinOptions(theFixture).arguments({"-ll", "7"}));
	ASSERT_TRUE(itsStandin->start());
	const sessiontest::loginRun theLogin =
	    sessiontest::logIn(sessiontest::serverText(*itsStandin), inUser, inPassword, true);
	ASSERT_TRUE(theLogin.itsOutcome.itsSuccess) << theLogin.itsOutcome.itsText;
	// Drops what the login itself left, so that the case sees only its own messages and dialogs.
	xwtest::takeMessages();
	xwtest::dialogManager().itsAnswers.clear();
	xwtest::dialogManager().itsShown.clear();
}

void StandinWindowTest::TearDown()
{
	// The windows close while the session is still up; the process is stopped after the log-off,
	// and its fixture's directory goes last.
	for (xwWindow* const theWindow : itsScopeWindows)
		closeWindow(theWindow);
	itsScopeWindows.clear();
	RangeWindowTest::TearDown();
	endStandinSession();
	itsStandin.reset();
	itsFixtureDirectory.reset();
}

xwDHCPConfigWindow* StandinWindowTest::openScopeWindow(un32 inRangeID)
{
	std::vector<xwScope> theScopes;
	gConfig.getScopesByRangeID(inRangeID, theScopes);
	EXPECT_FALSE(theScopes.empty()) << inRangeID;
	xwDHCPConfigWindow* const theWindow = xwDHCPConfigWindow::create(theScopes, xwIPAMRange(0));
	if (theWindow)
	{
		itsScopeWindows.push_back(theWindow);
		EXPECT_EQ(theWindow->getOwner(), gApp->getManagerWindow());
	}
	return theWindow;
}

bool StandinWindowTest::settle(xwDHCPConfigWindow* inWindow)
{
	// isOpen comes first, since a closed window must not be asked for its threads. Closed counts
	// as settled too, so true alone does not prove that rows were loaded.
	return xwtest::idleUntil([&] { return !isOpen(inWindow) || inWindow->countThreads() == 0; }, 30000);
}
}
