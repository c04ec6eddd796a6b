// What the DHCP dialog suites share: a stand-in with the DHCP dialog fixture (optionally with
// faults), a log-on as one of its users, dialogs opened through the command line's skins and
// closed at the end of each case, and the texts their views print.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/support/xwTestApplication.h"
#include "controllers/xwFieldViewDialog.h"
#include "skins/xwFieldViewDialogSkin.h"
#include "support/qvStandinProcess.h"
#include "support/qvTempDirectory.h"

namespace dhcpdialogtest
{
constexpr un32 kNoDialogObject = 0xFFFFFFFF;

// The table views of the dialog's skin.
xwFieldViewDialogSkin* skinOf(xwFieldViewDialog* inDialog);
// What printElements writes of the first (or the custom-field) view; empty without the view.
std::string printed(xwFieldViewDialog* inDialog, bool inPrintEmpty = false, bool inCustomFields = false);
// The printed line of that label (the label column and the value), or "" when none.
std::string lineOf(const std::string& inPrinted, const std::string& inStart);

class DHCPDialogTest : public ::testing::Test
{
protected:
	void SetUp() override { start("ada", "ada-pw-1", std::string()); }
	void TearDown() override;

	// The stand-in with the fixture, its JSON with the text put in after the first brace (for
	// faults), and a log-on with the configuration loaded.
	void start(const std::string& inUser, const std::string& inPassword, const std::string& inExtraJSON);
	void logOnAs(const std::string& inUser, const std::string& inPassword);

	// Idle steps until the dialog has no thread (30 s); false when it did not settle.
	static bool settle(xwFieldViewDialog* inDialog);
	// The dialog, closed at the end of the case (when it is still open).
	template <class D>
	D* keep(D* inDialog)
	{
		EXPECT_TRUE(inDialog);
		if (inDialog)
		{
			itsDialogs.push_back(inDialog);
			EXPECT_TRUE(settle(inDialog));
		}
		return inDialog;
	}
	// The skin's OK, then idle steps until the save thread has ended.
	static bool save(xwFieldViewDialog* inDialog);
	void closeAll();
	bool isOpen(const xwFieldViewDialog* inDialog) const;

	size_t count(const std::string& inName) const;
	std::vector<std::string> journal(const std::string& inName) const;
	// The XMLCommand lines of that command.
	std::vector<std::string> xmlCommands(const std::string& inCommand) const;

	std::unique_ptr<qvTempDirectory> itsDirectory;
	std::unique_ptr<qvtest::StandinProcess> itsStandin;
	std::vector<xwFieldViewDialog*> itsDialogs;
};
}
