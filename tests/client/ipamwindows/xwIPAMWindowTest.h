// What the IP range window suites share: windows made through the command line's skin, closed at
// the end of each case, and small ways to build entries and read rows.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/support/xwTestApplication.h"
#include "controllers/xwIPAMRangeListWindow.h"
#include "engine/xwIPAMRange.h"

namespace ipamwintest
{
constexpr un32 kNone = 0xFFFFFFFF;

// A range over first..last of the kind.
xwIPAMRange makeRange(un32 inID, const char* inFrom, const char* inTo, un32 inKind = 0);
xwAddrBlock block(const char* inFrom, const char* inTo);
// An entry of the address, in use unless told otherwise, with the DNS names given.
xwIPAMRangeListInterface::entry makeEntry(const char* inAddress, std::vector<std::string> inNames = {},
                                          bool inInUse = true);
// The row texts, and the addresses of the rows (column 0).
std::vector<std::string> rowTexts(const xwIPAMRangeListWindow* inWindow);
std::vector<std::string> rowAddresses(const xwIPAMRangeListWindow* inWindow);
// Selects the rows of these addresses (and no others).
void selectAddresses(xwIPAMRangeListWindow* inWindow, const std::vector<std::string>& inAddresses);
// True while the window is registered.
bool isOpen(const xwIPAMRangeListWindow* inWindow);
// Closes the window now (its threads stopped) and waits until it has gone.
void closeWindow(xwIPAMRangeListWindow* inWindow);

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
}
