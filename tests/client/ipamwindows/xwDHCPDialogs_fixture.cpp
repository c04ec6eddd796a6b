#include "xwDHCPDialogsTest.h"

#include <sstream>

#include "client/support/qvStandinSession.h"
#include "controllers/xwIPAMWindowFactory.h"
#include "controllers/xwManagerWindow.h"
#include "controllers/xwSaveCommentDialog.h"
#include "engine/xwConfiguration.h"
#include "skins/xwIPAMWindowSkinFactory.h"
#include "xwIPAMWindowTest.h"
#include "xwSessionTest.h"

namespace dhcpdialogtest
{
xwFieldViewDialogSkin* skinOf(xwFieldViewDialog* inDialog)
{
	return inDialog ? dynamic_cast<xwFieldViewDialogSkin*>(inDialog->getSkin()) : nullptr;
}

std::string printed(xwFieldViewDialog* inDialog, bool inPrintEmpty, bool inCustomFields)
{
	xwFieldViewDialogSkin* const theSkin = skinOf(inDialog);
	// A missing skin and a skin without the wanted view both give null here, and so an empty text.
	xwFieldListTableView* const theView =
	    !theSkin ? nullptr : inCustomFields ? theSkin->getCustomFieldTableView() : theSkin->getTableView();
	if (!theView)
		return std::string();
	std::ostringstream theStream;
	theView->printElements(theStream, inPrintEmpty);
	return theStream.str();
}

std::string lineOf(const std::string& inPrinted, const std::string& inStart)
{
	std::istringstream theLines(inPrinted);
	// Searching backwards from position 0 can match at the start of the line alone, so a label
	// inside a value is not found. Callers end the label with a blank: "::5 " does not match a
	// line that starts with "::51 ".
	for (std::string theLine; std::getline(theLines, theLine);)
		if (theLine.rfind(inStart, 0) == 0)
			return theLine;
	return std::string();
}

void DHCPDialogTest::start(const std::string& inUser, const std::string& inPassword, const std::string& inExtraJSON)
{
	xwtest::app();
	xwtest::takeMessages();
	// Messages left by an earlier case would otherwise be taken for this one's.
	sessiontest::logOff();
	xwIPAMWindowSkinFactory::install();
	std::string theFixture = std::string(QV_IPAMWIN_FIXTURE_DIR) + "/dhcpdialogs.json";
	if (!inExtraJSON.empty())
	{
		itsDirectory = std::make_unique<qvTempDirectory>();
		std::string theText = qvTempDirectory::read(theFixture);
		// The extra text is one or more JSON members without a comma at the end: "b":2 put into
		// {"a":1} gives {"b":2,"a":1}.
		theText.insert(theText.find('{') + 1, inExtraJSON + ",");
		theFixture = qvTempDirectory::write(*itsDirectory / "dhcpdialogs.json", theText);
	}
	itsStandin = std::make_unique<qvtest::StandinProcess>(QV_STANDIN_BINARY,
	                                                      qvtest::StandinOptions(theFixture).arguments({"-ll", "7"}));
	ASSERT_TRUE(itsStandin->start());
	logOnAs(inUser, inPassword);
}

void DHCPDialogTest::logOnAs(const std::string& inUser, const std::string& inPassword)
{
	// Logging off first lets a case call this again to go on as another user.
	sessiontest::logOff();
	const sessiontest::loginRun theLogin =
	    sessiontest::logIn(sessiontest::serverText(*itsStandin), inUser, inPassword, true);
	ASSERT_TRUE(theLogin.itsOutcome.itsSuccess) << theLogin.itsOutcome.itsText;
	ASSERT_TRUE(gApp->getManagerWindow());
	xwtest::takeMessages();
	// What the log-on itself showed or was answered is dropped, so a case starts with empty lists.
	xwtest::dialogManager().itsAnswers.clear();
}

void DHCPDialogTest::TearDown()
{
	// The order matters: dialogs close while their owner and the server still exist, and the
	// process ends before the directory with its fixture is removed.
	closeAll();
	ipamwintest::endStandinSession();
	itsStandin.reset();
	itsDirectory.reset();
	xwtest::takeMessages();
}

bool DHCPDialogTest::settle(xwFieldViewDialog* inDialog)
{
	return xwtest::idleUntil([&] { return inDialog->countThreads() == 0; }, 30000);
}

bool DHCPDialogTest::save(xwFieldViewDialog* inDialog)
{
	xwFieldViewDialogSkin* const theSkin = skinOf(inDialog);
	if (!theSkin)
		return false;
	// The result is that of doSave and not of the save thread, which settle waits for. An
	// exception from doSave passes through without that wait.
	const bool theResult = theSkin->doSave();
	EXPECT_TRUE(settle(inDialog));
	return theResult;
}

bool DHCPDialogTest::isOpen(const xwFieldViewDialog* inDialog) const
{
	const qvController* const theOwner = gApp ? gApp->getManagerWindow() : nullptr;
	if (!theOwner)
		return false;
	// The pointer is compared and not followed, so a dialog that has already been deleted can be
	// asked about.
	for (unsigned n = 0; n < theOwner->countOwnedControllers(); ++n)
		if (theOwner->getNthSubcontroller(n, nullptr) == inDialog)
			return true;
	return false;
}

void DHCPDialogTest::closeAll()
{
	for (xwFieldViewDialog* const theDialog : itsDialogs)
	{
		if (!isOpen(theDialog))
			continue;
		theDialog->attemptClose(true);
		// A close request may need idle steps before the owner lets go of the dialog, so the wait
		// is for that and not for the call to return.
		EXPECT_TRUE(xwtest::idleUntil([&] { return !isOpen(theDialog); }, 20000)) << "a dialog did not close";
	}
	// With the list cleared, a case may close its dialogs early and TearDown finds nothing left to
	// close.
	itsDialogs.clear();
	xwtest::app()->doIdle();
}

std::vector<std::string> DHCPDialogTest::journal(const std::string& inName) const
{
	return qvclienttest::journalLines(*itsStandin, inName);
}

size_t DHCPDialogTest::count(const std::string& inName) const
{
	return journal(inName).size();
}

std::vector<std::string> DHCPDialogTest::xmlCommands(const std::string& inCommand) const
{
	std::vector<std::string> theLines;
	// The closing quote is part of the search, so a command whose name merely begins with
	// inCommand does not match.
	for (const std::string& theLine : journal("XMLCommand"))
		if (theLine.find("command=\"" + inCommand + "\"") != std::string::npos)
			theLines.push_back(theLine);
	return theLines;
}
}
