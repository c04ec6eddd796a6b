// What the IP range window suites share: windows made through the command line's skin, closed at
// the end of each case, and small ways to build entries and read rows.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/support/xwTestApplication.h"
#include "controllers/xwIPAMRangeListWindow.h"
#include "engine/xwIPAMRange.h"
#include "support/qvStandinProcess.h"
#include "support/qvTempDirectory.h"

class xwDHCPConfigWindow;

namespace ipamwintest
{
constexpr un32 kNone = 0xFFFFFFFF;

// A range over first..last of the kind.
xwIPAMRange makeRange(un32 inID, const char* inFrom, const char* inTo, un32 inKind = 0);
xwAddrBlock block(const char* inFrom, const char* inTo);
// An entry of the address, in use unless told otherwise, with the DNS names given.
xwIPAMRangeListInterface::entry makeEntry(const char* inAddress, std::vector<std::string> inNames = {},
                                          bool inInUse = true);
// A custom-field definition of IP addresses.
vuzCustomField customField(un32 inID, const char* inName);
// The row texts, and the addresses of the rows (column 0).
std::vector<std::string> rowTexts(const xwIPAMRangeListWindow* inWindow);
std::vector<std::string> rowAddresses(const xwIPAMRangeListWindow* inWindow);
// Selects the rows of these addresses (and no others).
void selectAddresses(xwIPAMRangeListWindow* inWindow, const std::vector<std::string>& inAddresses);
// True while the window is registered.
bool isOpen(const xwWindow* inWindow);
// Closes the window now (its threads stopped) and waits until it has gone.
void closeWindow(xwWindow* inWindow);

// The end of a case that logged on to a stand-in: no window factory, no scripted answers or save
// comment left, logged off and the cache emptied.
void endStandinSession();

// Windows of the case, closed at its end.
class RangeWindowTest : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	std::vector<xwIPAMRangeListWindow*> itsWindows;
};

// A case logged on to a real qvstandin that serves a fixture of this directory, through the command
// line's window skins; at its end the scope windows it opened are closed, then the range windows,
// and the session is ended.
class StandinWindowTest : public RangeWindowTest
{
protected:
	// With inFaults (a JSON array of fault objects) the fixture's faults are replaced by them.
	void startStandin(const std::string& inFixture, const std::string& inUser = "ada",
	                  const std::string& inPassword = "ada-pw-1", const std::string& inFaults = std::string());
	void TearDown() override;

	// The window of the range's scope instances, as the range list opens it; null when none opened.
	xwDHCPConfigWindow* openScopeWindow(un32 inRangeID);
	// Idle steps until the window has loaded its rows, or has closed.
	static bool settle(xwDHCPConfigWindow* inWindow);

	std::unique_ptr<qvtest::StandinProcess> itsStandin;
	std::vector<xwWindow*> itsScopeWindows;
	// Where a fixture with other faults is written.
	std::unique_ptr<qvTempDirectory> itsFixtureDirectory;
};
}
