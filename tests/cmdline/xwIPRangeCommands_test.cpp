// The IP range, device and host commands of the real qvcmd against a real stand-in: the range
// list and its filters, creating, changing and removing ranges, the host list and its size
// question, and the device requests, with what the stand-in received and keeps afterwards; and
// the host table's last-seen column in the program's own process.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "skins/xwApplicationSkin.h"
#include "xwStandinRun.h"

using xwcmdtest::QvcmdResult;
using xwcmdtest::StandinRun;
using xwcmdtest::messageLines;

namespace
{
// 10.0.0.0/8 holds 10.1.2.0/24 (subnet, locked, "Jo Smith"), 10.1.3.0/24 ("JOHN"), 10.1.4.0/24
// ("Major Tom"), 10.1.5.0/24 ("Ann"), the scope 10.2.0.0/24, the 8192 addresses of 10.8.0.0/19
// and 10.9.0.1-10.9.0.20; 2001:db8::/64 stands alone. The hosts are in 10.1.2.0/24.
constexpr const char* kFixture = "qvcmd-ipranges.json";
// Range fields "Responsible Person", the read-only "Audit", the mandatory "Budget" and the number "Rack".
constexpr const char* kStrictFixture = "qvcmd-ipranges-strict.json";
// Both range and device tests expect this one text for an unknown option, an unclosed filter, a
// flag without a value or an unknown field name. A row that expects it proves the refusal, not
// which check refused.
constexpr const char* kIncorrect = "Incorrect argument for a command.";
constexpr const char* kOnlyRoot = "The IPv4 range is the only range that can start at 0.0.0.0";

// The titles stand in address order with the IPv6 range last. The mask test cuts this text at
// "2001:" to slip a new range in before it, so that range has to stay the final line.
constexpr const char* kTitles =
    "10.0.0.0/8\n10.1.2.0/24\n10.1.3.0/24\n10.1.4.0/24\n10.1.5.0/24\n10.2.0.0/24\n10.8.0.0/19\n"
    "10.9.0.1-10.9.0.20\n2001:db8::/64\n";
constexpr const char* kFromTo =
    "10.0.0.0-10.255.255.255\n10.1.2.0-10.1.2.255\n10.1.3.0-10.1.3.255\n10.1.4.0-10.1.4.255\n"
    "10.1.5.0-10.1.5.255\n10.2.0.0-10.2.0.255\n10.8.0.0-10.8.31.255\n10.9.0.1-10.9.0.20\n"
    "2001:db8::0-2001:db8::ffff:ffff:ffff:ffff\n";

// "Type: " in 17 columns, "Flags:" in 16, each field name in 15, then an empty line.
constexpr const char* kJoDetails = "10.1.2.0/24\n"
                                   "           Type: range\n"
                                   "          Flags: subnet locked\n"
                                   "Responsible Person: Jo Smith\n"
                                   "    Cost Center: CC-1\n"
                                   "\n"
                                   "10.1.3.0/24\n"
                                   "           Type: range\n"
                                   "          Flags: subnet\n"
                                   "Responsible Person: JOHN\n"
                                   "    Cost Center: \n"
                                   "\n"
                                   "10.1.4.0/24\n"
                                   "           Type: range\n"
                                   "          Flags:\n"
                                   "Responsible Person: Major Tom\n"
                                   "    Cost Center: \n"
                                   "\n";

// Address 17, Last Seen 33, Name 30, each field with ':' 20; the rows in the order received, the
// two without a name or a non-empty value left out.
constexpr const char* kHostsDetailed =
    "\n"
    "Address:         Last Seen:                       Name:                         Owner:              Room:               \n"
    "\n"
    "10.1.2.5         *Never*                          A,B,C                                             R1                  \n"
    "10.1.2.7         Sep 13, 2020 12:26:40 Lease                                    Joe                                     \n"
    "10.1.2.8         Nov 14, 2023 22:16:40 Custom     host-with-a-long-name.exampl                                          \n"
    "10.1.2.9         Nov 14, 2023 22:13:20 Ping       zeta.example.                 Ann                                     \n";
constexpr const char* kHostsPlain =
    "\n"
    "Address:         Name:                         Owner:              Room:               \n"
    "\n"
    "10.1.2.5         A,B,C                                             R1                  \n"
    "10.1.2.7                                       Joe                                     \n"
    "10.1.2.8         host-with-a-long-name.exampl                                          \n"
    "10.1.2.9         zeta.example.                 Ann                                     \n";

// Each row is a run of its own and its whole output is compared, so an extra line, a message or a
// different order fails it.
TEST(xwIPRangeCommands, RangeListsPlainFromToAndDetailedWithAFilterIgnoringCase)
{
	StandinRun theStandin(kFixture);
	ASSERT_TRUE(theStandin.started());
	struct row
	{
		const char* itsCommand;
		std::string itsOutput;
	};
	for (const row& theRow : {row{"ipRanges", kTitles}, row{"ipRanges -e", kFromTo}, row{"ipRanges -E", kFromTo},
	                          row{"ipRanges -d [Responsible Person:jo]", kJoDetails},
	                          row{"ipRanges -D [ RESPONSIBLE person :jo  ]", kJoDetails},
	                          row{"ipRanges [Responsible Person:jo] [Cost Center:cc]", "10.1.2.0/24\n"},
	                          row{"ipRanges -e [Responsible Person:ann]", "10.1.5.0-10.1.5.255\n"},
	                          row{"ipRanges [Cost Center:x]", ""}})
	{
		const QvcmdResult theResult = theStandin.run(theRow.itsCommand);
		EXPECT_EQ(theResult.itsExitCode, 0) << theRow.itsCommand << "\n" << theResult.itsOutput;
		EXPECT_EQ(theResult.itsOutput, theRow.itsOutput) << theRow.itsCommand;
	}
}

// Five faulty commands share one run. Each must give exactly one message, in the order typed,
// which also shows that a failed command does not stop those after it.
TEST(xwIPRangeCommands, RangeListArgumentErrors)
{
	StandinRun theStandin(kFixture);
	ASSERT_TRUE(theStandin.started());
	// In order: an unknown option, a filter without its closing bracket, a filter without a colon,
	// and an unknown label. The last command has a valid filter that fits no range followed by an
	// unknown label, and the label must be reported all the same.
	const QvcmdResult theResult = theStandin.run(
	    "ipRanges -x;ipRanges [Responsible Person:jo;ipRanges [Responsible Person];ipRanges [Owner:jo];"
	    "ipRanges [Cost Center:x] [Nobody:y]");
	EXPECT_EQ(theResult.itsExitCode, 255);
	EXPECT_EQ(messageLines(theResult.itsOutput),
	          std::vector<std::string>({kIncorrect, kIncorrect, kIncorrect, "The filter label \"Owner\" not found.",
	                                    "The filter label \"Nobody\" not found."}));
	// The IPv4 titles of this data set begin with "10.", so finding no such text means that none
	// of the refused commands went on to print its list.
	EXPECT_EQ(theResult.itsOutput.find("10."), std::string::npos) << theResult.itsOutput;
}

TEST(xwIPRangeCommands, AddAndModifySaveWhatTheListThenShows)
{
	StandinRun theStandin(kFixture);
	ASSERT_TRUE(theStandin.started());
	const QvcmdResult theResult = theStandin.run(
	    "addIPRange 10.10.10.5/24 \"Responsible Person\"=Joe sc=hello;"
	    "addIPRange 10.0.0.0/31 subnet=t \"cost center\"=\"CC 9\";"
	    "addIPRange 10.20.0.0/24 SUBNET=f Locked=T autoassign=t;"
	    "modifyIPRange 10.1.4.0/24 locked=t subnet=t \"Responsible Person\"=Jo;"
	    "ipRanges -d [Responsible Person:jo];ipRanges -d [cost center:cc 9];ipRanges -d 10.20 [Cost Center:]");
	// The failing last listing sets this exit code. The changes made before it stay in force, as
	// the request counts and the listings below show.
	EXPECT_EQ(theResult.itsExitCode, 255) << theResult.itsOutput;
	EXPECT_EQ(theStandin.requests("IPAMCreateRange").size(), 3u);
	EXPECT_EQ(theStandin.requests("IPAMModifyRanges").size(), 1u);
	// 10.10.10.5/24 became its network; the /31 lost its subnet flag; the modified range kept its
	// custom field and got the flags.
	const std::string theDetails = theResult.itsOutput;
	EXPECT_NE(theDetails.find("10.1.4.0/24\n"
	                          "           Type: range\n"
	                          "          Flags: subnet locked\n"
	                          "Responsible Person: Jo\n"),
	          std::string::npos)
	    << theDetails;
	// No subnet argument was given for this range, yet it carries the flag: a new IPv4 range is a
	// subnet unless subnet=f is typed or, as with the /31 below, the range cannot be one.
	EXPECT_NE(theDetails.find("10.10.10.0/24\n"
	                          "           Type: range\n"
	                          "          Flags: subnet\n"
	                          "Responsible Person: Joe\n"),
	          std::string::npos)
	    << theDetails;
	EXPECT_NE(theDetails.find("10.0.0.0/31\n"
	                          "           Type: range\n"
	                          "          Flags:\n"
	                          "Responsible Person: \n"
	                          "    Cost Center: CC 9\n"),
	          std::string::npos)
	    << theDetails;
	// The last listing's stray word fails it; nothing else failed.
	EXPECT_EQ(messageLines(theResult.itsOutput), std::vector<std::string>{kIncorrect});
	// The save comment reached the central server.
	bool theCommented = false;
	for (const xwObjectLogEntry& theEntry : theStandin.objectLog(objectType_range))
		theCommented = theCommented || (theEntry.objectName == "10.10.10.0-10.10.10.255" && theEntry.saveComment == "hello");
	EXPECT_TRUE(theCommented);

	const QvcmdResult theFlags = theStandin.run("ipRanges -d [cost center:cc 9]");
	EXPECT_EQ(theFlags.itsOutput, "10.0.0.0/31\n"
	                              "           Type: range\n"
	                              "          Flags:\n"
	                              "Responsible Person: \n"
	                              "    Cost Center: CC 9\n\n");
}

// The table is sent as one line of commands, and the messages must come back in the order of the
// rows. A row that printed no message, or two, would shift the rest and fail the comparison.
TEST(xwIPRangeCommands, AddAndModifyRefusals)
{
	StandinRun theStandin(kFixture);
	ASSERT_TRUE(theStandin.started());
	struct row
	{
		const char* itsCommand;
		const char* itsMessage;
	};
	const std::vector<row> theRows = {
	    {"addIPRange", "Command missing an argument."},
	    {"addIPRange x", "\"x\" is not a legal IP address."},
	    {"addIPRange 0.0.0.0/8", kOnlyRoot},
	    {"addIPRange 2001:db8:5::/64 subnet=t", "Argument \"subnet\" does not apply to IPv6 ranges."},
	    {"addIPRange 2001:db8:5::/64 autoassign=t", "Argument \"autoassign\" does not apply to IPv6 ranges."},
	    // The title of the help text is looked up as a custom field; this fixture has none of that name.
	    {"addIPRange 10.30.0.0/24 title=\"Internal\"", kIncorrect},
	    {"addIPRange 10.30.0.0/24 subnet=maybe", kIncorrect},
	    {"addIPRange 10.30.0.0/24 locked", kIncorrect},
	    {"modifyIPRange 10.2.0.0/24 locked=t", "Cannot modify ranges that are scopes"},
	    {"modifyIPRange 10.77.0.0/24 locked=t", "The range could not be found."},
	    {"modifyIPRange 10.1.2.0/25 locked=t", "The range could not be found."},
	};
	std::string theCommands;
	std::vector<std::string> theMessages;
	for (const row& theRow : theRows)
	{
		theCommands += std::string(theRow.itsCommand) + ";";
		theMessages.push_back(theRow.itsMessage);
	}
	const QvcmdResult theResult = theStandin.run(theCommands);
	EXPECT_EQ(theResult.itsExitCode, 255);
	EXPECT_EQ(messageLines(theResult.itsOutput), theMessages) << theResult.itsOutput;
	EXPECT_TRUE(theStandin.requests("IPAMCreateRange").empty());
	EXPECT_TRUE(theStandin.requests("IPAMModifyRanges").empty());
}

// A mask with a gap has no prefix length. The test takes it through the range, host, scope, count
// and import commands and then makes sure that the ranges are as before, apart from the one legal
// addition.
TEST(xwIPRangeCommands, AMaskWhoseOneBitsAreNotContiguousIsRefusedByEveryCommandThatReadsARange)
{
	StandinRun theStandin(kFixture);
	ASSERT_TRUE(theStandin.started());
	const std::string theFile = theStandin.runner().writeFile(
	    "masks.csv", "network_address,subnet_mask,is_subnet,locked,can_auto_assign\n10.78.0.0/255.255.0.255,,Y,N,N\n");
	struct row
	{
		std::string itsCommand;
		// The line it prints.
		std::string itsLine;
		// Refusal is the usual case here, so a row that leaves this out expects 255. The last row,
		// with the legal mask, sets 0.
		int itsExitCode = 255;
	};
	// These rows are matched against the raw output line, where 65535 stands in front of the text.
	// The messages that other tests compare through messageLines come without it.
	const auto illegalAddress = [](const char* inText) {
		return std::string("65535 \"") + inText + "\" is not a legal IP address.";
	};
	const std::vector<row> theRows = {
	    {"addIPRange 10.90.0.0/255.255.0.255", illegalAddress("10.90.0.0/255.255.0.255")},
	    {"addIPRange 10.64.0.0/255.0.255.0", illegalAddress("10.64.0.0/255.0.255.0")},
	    {"addIPRange 10.65.0.0/255.255.255.253", illegalAddress("10.65.0.0/255.255.255.253")},
	    {"modifyIPRange 10.1.2.0/255.255.0.255 locked=t", illegalAddress("10.1.2.0/255.255.0.255")},
	    {"removeIPRange 10.1.5.0/255.0.255.0", illegalAddress("10.1.5.0/255.0.255.0")},
	    {"removeIPRange 10.1.5.0/0.255.255.255", illegalAddress("10.1.5.0/0.255.255.255")},
	    {"listHosts -f 10.1.2.0/255.255.0.255", illegalAddress("10.1.2.0/255.255.0.255")},
	    {"addScope 10.33.0.0/255.0.255.0 dhcp1.a.b X", "65535 \"10.33.0.0/255.0.255.0\" is not a legal subnet"},
	    {"addScope 10.33.0.0 255.255.0.255 dhcp1.a.b X", "65535 \"10.33.0.0/255.255.0.255\" is not a legal subnet"},
	    {"countFreeAddresses 10.1.2.0/255.0.255.0", "65535 \"10.1.2.0/255.0.255.0\" is not a legal subnet."},
	    {"importdata subnets " + theFile, "Error in file \"" + theFile +
	                                          "\", line 2. Item \"network_address\" with value "
	                                          "\"10.78.0.0/255.255.0.255\" is invalid."},
	    // A mask given in full is read as its prefix length.
	    {"addIPRange 10.91.0.0/255.255.254.0", "", 0},
	};
	// Each command gets its own run, so that its exit code can be checked by itself.
	for (const row& theRow : theRows)
	{
		const QvcmdResult theResult = theStandin.run(theRow.itsCommand);
		EXPECT_EQ(theResult.itsExitCode, theRow.itsExitCode) << theRow.itsCommand;
		if (!theRow.itsLine.empty())
		{
			// The line end is part of the search, which fixes how the text ends: the addScope
			// message has no full stop, that of countFreeAddresses has one.
			EXPECT_NE(theResult.itsOutput.find(theRow.itsLine + "\n"), std::string::npos)
			    << theRow.itsCommand << "\n" << theResult.itsOutput;
		}
	}
	// Nothing reached the server but the one legal range.
	EXPECT_EQ(theStandin.requests("IPAMCreateRange").size(), 1u);
	for (const char* theName : {"IPAMModifyRanges", "IPAMRemoveRanges", "IPAMGetDeviceList", "CreateScope",
	                            "IPAMBulkCreateRange", "XMLCommand command=\"CountFreeAddresses\" session=yes"})
		EXPECT_TRUE(theStandin.requests(theName).empty()) << theName;
	const std::string theTitles = kTitles;
	EXPECT_EQ(theStandin.run("ipRanges").itsOutput,
	          theTitles.substr(0, theTitles.find("2001:")) + "10.91.0.0/23\n2001:db8::/64\n");
}

TEST(xwIPRangeCommands, ReadOnlyInvalidAndMandatoryFieldsAreRefused)
{
	StandinRun theStandin(kStrictFixture);
	ASSERT_TRUE(theStandin.started());
	// The first two commands supply the mandatory Budget, so the read-only and the number check
	// are what refuses them. The modify command touches just a flag and is refused too, since the
	// mandatory check also covers fields the command does not name. The last one passes and shows
	// that "budget" is accepted in lower case.
	const QvcmdResult theResult = theStandin.run(
	    "addIPRange 10.10.10.0/24 Budget=1 audit=x;addIPRange 10.10.10.0/24 Rack=abc Budget=1;"
	    "addIPRange 10.10.10.0/24 Rack=3;modifyIPRange 10.1.2.0/24 locked=f;addIPRange 10.10.10.0/24 budget=5 Rack=7");
	EXPECT_EQ(messageLines(theResult.itsOutput),
	          std::vector<std::string>({"The field \"Audit\" is read only.",
	                                    "The field \"Rack\" contains an invalid value \"abc\".",
	                                    "The field \"Budget\" is mandatory.", "The field \"Budget\" is mandatory."}));
	// The one request belongs to the last command; the three refused creations sent none.
	EXPECT_EQ(theStandin.requests("IPAMCreateRange").size(), 1u);
	EXPECT_TRUE(theStandin.requests("IPAMModifyRanges").empty());
}

TEST(xwIPRangeCommands, RemoveSendsTheRangeAndTheCommentAndRefusesAScope)
{
	StandinRun theStandin(kFixture);
	ASSERT_TRUE(theStandin.started());
	// One removal that works is followed by a scope, an unknown range and a missing argument. The
	// closing list is taken in the same run and so shows the state after all four.
	const QvcmdResult theResult = theStandin.run(
	    "removeIPRange 10.1.5.0/24 sc=bye;removeIPRange 10.2.0.0/24;removeIPRange 10.66.0.0/24;removeIPRange;ipRanges");
	EXPECT_EQ(messageLines(theResult.itsOutput),
	          std::vector<std::string>({"Cannot modify ranges that are scopes", "The range could not be found.",
	                                    "Command missing an argument."}))
	    << theResult.itsOutput;
	EXPECT_EQ(theStandin.requests("IPAMRemoveRanges").size(), 1u);
	EXPECT_EQ(theResult.itsOutput.find("10.1.5.0/24"), std::string::npos) << theResult.itsOutput;
	EXPECT_NE(theResult.itsOutput.find("10.1.4.0/24\n10.2.0.0/24\n"), std::string::npos) << theResult.itsOutput;
	bool theCommented = false;
	// The log entry outlives the range, so the comment given with the removal can still be read
	// there.
	for (const xwObjectLogEntry& theEntry : theStandin.objectLog(objectType_range))
		theCommented = theCommented || (theEntry.objectName == "10.1.5.0-10.1.5.255" && theEntry.saveComment == "bye");
	EXPECT_TRUE(theCommented);
}

TEST(xwIPRangeCommands, WithoutIPAMAccessEveryCommandIsRefusedAtTheGate)
{
	StandinRun theStandin(kFixture);
	ASSERT_TRUE(theStandin.started());
	// These commands are well formed and fit the data set, so the account's lack of access is the
	// one thing left to refuse them.
	const std::vector<std::string> theCommands = {"ipRanges",
	                                              "addIPRange 10.30.0.0/24",
	                                              "modifyIPRange 10.1.2.0/24 locked=t",
	                                              "removeIPRange 10.1.5.0/24",
	                                              "listHosts -f 10.1.2.0/24",
	                                              "addDevice 10.1.2.11 Owner=x",
	                                              "modifyDevice 10.1.2.7 Owner=x",
	                                              "removeDevice 10.1.2.7"};
	std::string theLine;
	for (const std::string& theCommand : theCommands)
		theLine += theCommand + ";";
	const QvcmdResult theResult = theStandin.runAs("noipam", "noipam-password", theLine);
	EXPECT_EQ(theResult.itsExitCode, 255);
	// One identical message for each command, as many as the list is long: adding a command above
	// needs no change here.
	EXPECT_EQ(messageLines(theResult.itsOutput),
	          std::vector<std::string>(theCommands.size(), "You do not have access to this command."));
	for (const char* theName : {"IPAMCreateRange", "IPAMModifyRanges", "IPAMRemoveRanges", "IPAMGetDeviceList",
	                            "IPAMAddDevice", "IPAMModifyDevice", "IPAMRemoveDevice"})
		EXPECT_TRUE(theStandin.requests(theName).empty()) << theName;
}

TEST(xwIPRangeCommands, HostListsDetailedAndPlain)
{
	StandinRun theStandin(kFixture);
	ASSERT_TRUE(theStandin.started());
	struct row
	{
		const char* itsCommand;
		const char* itsOutput;
	};
	for (const row& theRow : {row{"listHosts -d 10.1.2.0/24", kHostsDetailed}, row{"listHosts -F -D -x 10.1.2.0/24", kHostsDetailed},
	                          row{"listHosts 10.1.2.0/24", kHostsPlain}, row{"listHosts 10.1.2/24", kHostsPlain}})
	{
		const QvcmdResult theResult = theStandin.run(theRow.itsCommand);
		EXPECT_EQ(theResult.itsExitCode, 0) << theRow.itsCommand;
		EXPECT_EQ(theResult.itsOutput, theRow.itsOutput) << theRow.itsCommand;
	}
	const QvcmdResult theErrors = theStandin.run("listHosts;listHosts -d;listHosts 10.1.2.0/25;listHosts nonsense");
	EXPECT_EQ(messageLines(theErrors.itsOutput),
	          std::vector<std::string>({"Command missing an argument.", "Command missing an argument.",
	                                    "The range could not be found.", "\"nonsense\" is not a legal IP address."}));
	// The four requests are those of the four listings in the loop. The four faulty commands were
	// refused before asking for devices.
	EXPECT_TRUE(theStandin.requests("IPAMGetDeviceList").size() == 4u);
}

// The question is asked in an interactive session, so the test types into a terminal. It waits for
// the prompt to appear once more after each command before it looks at the requests, as they could
// otherwise still be under way.
TEST(xwIPRangeCommands, ALargeRangeIsLoadedOnlyAfterTheQuestion)
{
	StandinRun theStandin(kFixture);
	ASSERT_TRUE(theStandin.started());
	const std::string theQuestion =
	    "The range \"10.8.0.0/19\" can contain up to 8192 devices.  Loading it may take a long time.  Do you want to "
	    "continue?";
	std::unique_ptr<xwcmdtest::TerminalSession> theTerminal = theStandin.onTerminal();
	ASSERT_TRUE(theTerminal->started());
	ASSERT_TRUE(theTerminal->waitFor("qvcmd> ", 1, 20000)) << theTerminal->text();
	theTerminal->type("listHosts 10.8.0.0/19\n");
	ASSERT_TRUE(theTerminal->waitFor(theQuestion, 1, 10000)) << theTerminal->text();
	theTerminal->type("no\n");
	ASSERT_TRUE(theTerminal->waitFor("qvcmd> ", 2, 10000)) << theTerminal->text();
	// After "no" the command ends without asking for the devices and without printing a table
	// header.
	EXPECT_TRUE(theStandin.requests("IPAMGetDeviceList").empty());
	EXPECT_EQ(theTerminal->count("Address:"), 0) << theTerminal->text();
	// A range below the limit and -f ask nothing.
	theTerminal->type("listHosts 10.1.2.0/24\n");
	ASSERT_TRUE(theTerminal->waitFor("qvcmd> ", 3, 10000)) << theTerminal->text();
	theTerminal->type("listHosts -f 10.8.0.0/19\n");
	ASSERT_TRUE(theTerminal->waitFor("qvcmd> ", 4, 10000)) << theTerminal->text();
	theTerminal->type("quit\n");
	EXPECT_EQ(theTerminal->finish(), 0) << theTerminal->text();
	EXPECT_EQ(theTerminal->count(theQuestion), 1) << theTerminal->text();
	// The small range and the -f listing each print a header. The large range prints one although
	// the data set has no hosts in it.
	EXPECT_EQ(theTerminal->count("Address:"), 2) << theTerminal->text();
	EXPECT_EQ(theStandin.requests("IPAMGetDeviceList").size(), 2u);
	// Two block requests: the question's and the small range's; -f asks for none.
	EXPECT_EQ(theStandin.requests("IPAMGetRangeBlocks").size(), 2u);

	// Quiet mode and script files ask nothing either.
	const std::string theScript = theStandin.runner().writeFile("hosts.txt", "listHosts 10.8.0.0/19\n");
	// This -f belongs to qvcmd itself and names the script to run; the -f typed above was an
	// option of listHosts.
	std::vector<std::string> theArguments = theStandin.logonArguments();
	theArguments.insert(theArguments.end(), {"-f", theScript});
	const QvcmdResult theScripted = theStandin.runner().run(theArguments);
	EXPECT_EQ(theScripted.itsOutput.find("Do you want"), std::string::npos) << theScripted.itsOutput;
	EXPECT_EQ(theStandin.run("listHosts 10.8.0.0/19").itsOutput.find("Do you want"), std::string::npos);
	// Two requests came from the terminal session, and the script and the quiet run add one each.
	EXPECT_EQ(theStandin.requests("IPAMGetDeviceList").size(), 4u);
}

TEST(xwIPRangeCommands, AFailedBlocksRequestFailsTheHostListWithoutOutput)
{
	StandinRun theStandin(kFixture, "\"faults\": [{\"type\": \"IPAMGetRangeBlocks\", \"error\": {\"code\": 4711, "
	                                "\"message\": \"The range is busy.\"}}]");
	ASSERT_TRUE(theStandin.started());
	// A terminal is needed because the block request is made where the question could be asked;
	// listHosts with -f, for one, skips it and would never meet the fault.
	std::unique_ptr<xwcmdtest::TerminalSession> theTerminal = theStandin.onTerminal();
	ASSERT_TRUE(theTerminal->started());
	ASSERT_TRUE(theTerminal->waitFor("qvcmd> ", 1, 20000)) << theTerminal->text();
	theTerminal->type("listHosts 10.1.2.0/24\n");
	ASSERT_TRUE(theTerminal->waitFor("qvcmd> ", 2, 10000)) << theTerminal->text();
	theTerminal->type("quit\n");
	// A plain quit hands on the failure of the earlier command. The session in the test above,
	// where nothing failed, ends with 0 after the same quit.
	EXPECT_EQ(theTerminal->finish(), 255) << theTerminal->text();
	EXPECT_EQ(theTerminal->count("The range is busy."), 1) << theTerminal->text();
	EXPECT_EQ(theTerminal->count("Address:"), 0) << theTerminal->text();
	EXPECT_TRUE(theStandin.requests("IPAMGetDeviceList").empty());
}

TEST(xwIPRangeCommands, DeviceCommandsSendTheirFieldsAndTheListShowsThem)
{
	StandinRun theStandin(kFixture);
	ASSERT_TRUE(theStandin.started());
	const QvcmdResult theResult = theStandin.run(
	    "addDevice 10.1.2.5;addDevice 10.1.2.5 Nobody=x;addDevice;addDevice 10.1.2.300 Owner=x;"
	    "addDevice 10.1.2.11 owner=Joe ROOM=R2;modifyDevice 10.1.2.7 Owner=Jane;modifyDevice 10.1.2.7 Owner;"
	    "removeDevice 0.0.0.0;removeDevice;removeDevice 10.1.2.9 later words;listHosts 10.1.2.0/24");
	EXPECT_EQ(messageLines(theResult.itsOutput),
	          std::vector<std::string>({kIncorrect, kIncorrect, "Command missing an argument.",
	                                    "\"10.1.2.300\" is not a legal IP address.", kIncorrect,
	                                    "\"0.0.0.0\" is not a legal IP address.", "Command missing an argument."}));
	EXPECT_EQ(theStandin.requests("IPAMAddDevice").size(), 1u);
	EXPECT_EQ(theStandin.requests("IPAMModifyDevice").size(), 1u);
	EXPECT_EQ(theStandin.requests("IPAMRemoveDevice").size(), 1u);
	EXPECT_NE(theResult.itsOutput.find("\n"
	                                   "Address:         Name:                         Owner:              Room:               \n"
	                                   "\n"
	                                   "10.1.2.5         A,B,C                                             R1                  \n"
	                                   "10.1.2.7                                       Jane                                    \n"
	                                   "10.1.2.8         host-with-a-long-name.exampl                                          \n"
	                                   "10.1.2.11                                      Joe                 R2                  \n"),
	          std::string::npos)
	    << theResult.itsOutput;
}

// The last-seen column: never, today (by the UTC date, as the time printed), another day.
TEST(xwHostTable, LastSeenTextsAndNameCut)
{
	qvDateTime theNow;
	theNow.getCurrentDateTime(true);
	// The table gets its idea of today from theNow, and so do the expected times below. Reading
	// the clock once keeps the test steady even when it runs across midnight.
	const xwApplicationSkin::hostTable theTable(true, theNow.getDate());
	struct row
	{
		un32 itsSeconds;
		int32 itsKind;
		std::string itsText;
	};
	// A UTC day has 86400 seconds, so taking off the remainder leaves 00:00:00 of the same day.
	// For 1700000000 the remainder is 80000 seconds, which is 22:13:20, the time expected in a row
	// below.
	const un32 theMidnight = theNow.getTimeAsSecSince1970() - theNow.getTimeAsSecSince1970() % 86400;
	// The limits are tested from both sides. A time within the first day of 1970 counts as never,
	// so 86399 gives "*Never*" and 86400 a date. Today runs from midnight to 86399 seconds later,
	// and one second before midnight is another day. Kind 5 has no text and leaves the time alone.
	for (const row& theRow :
	     {row{0, 1, "*Never*"}, row{86399, 2, "*Never*"}, row{86400, 3, "Jan 2, 1970 00:00:00 Lease"},
	      row{1700000000, 5, "Nov 14, 2023 22:13:20"}, row{theMidnight, 1, "Today at 00:00:00 Ping"},
	      row{theMidnight + 86399, 20, "Today at 23:59:59 Custom"}, row{theMidnight - 1, 7, ""}})
	{
		xwIPAMRangeListInterface::entry theEntry;
		theEntry.lastSeen = qvDateTime(theRow.itsSeconds);
		theEntry.discoveryType = theRow.itsKind;
		// Yesterday's text depends on the day the test runs, so its row has no fixed text and is
		// just checked not to begin with "Today".
		if (theRow.itsText.empty())
			EXPECT_EQ(theTable.lastSeenText(theEntry).rfind("Today", 0), std::string::npos);
		else
			EXPECT_EQ(theTable.lastSeenText(theEntry), theRow.itsText) << theRow.itsSeconds;
	}

	xwApplicationSkin::hostTable thePlain(false, theNow.getDate());
	struct names
	{
		std::vector<std::string> itsNames;
		std::string itsColumn;
	};
	// The names are joined with commas first and the result is then cut to 28 characters, which
	// leaves two blanks in the column of 30. Thus 24 letters and ",b,c" make 28 and fit, while 25
	// letters and ",b,c" make 29 and lose the "c", keeping the comma before it.
	for (const names& theRow :
	     {names{{"A", "B", "C"}, "A,B,C                         "},
	      names{{"abcdefghijklmnopqrstuvwxyz"}, "abcdefghijklmnopqrstuvwxyz    "},
	      names{{"abcdefghijklmnopqrstuvwxyz12"}, "abcdefghijklmnopqrstuvwxyz12  "},
	      names{{"abcdefghijklmnopqrstuvwxyz123"}, "abcdefghijklmnopqrstuvwxyz12  "},
	      names{{"abcdefghijklmnopqrstuvwx", "b", "c"}, "abcdefghijklmnopqrstuvwx,b,c  "},
	      names{{"abcdefghijklmnopqrstuvwxy", "b", "c"}, "abcdefghijklmnopqrstuvwxy,b,  "},
	      names{{"abcdefghijklmnopqrstuvwxy", "bc", "d"}, "abcdefghijklmnopqrstuvwxy,bc  "}})
	{
		xwIPAMRangeListInterface::entry theEntry;
		theEntry.addr = qvIPv6("10.0.0.1");
		theEntry.dnsNames = theRow.itsNames;
		std::ostringstream theStream;
		thePlain.printRow(theStream, theEntry);
		// The address fills a column of 17, here 8 characters and 9 blanks. The entry has no field
		// values and the table no last-seen column, so the line ends after the name.
		EXPECT_EQ(theStream.str(), "10.0.0.1         " + theRow.itsColumn + "\n");
	}
}
}

// Each change of a range or a device, and each option or property listing, on a line of a script
// whose request the stand-in refuses: its message once, and the run fails.
TEST(xwIPRangeCommands, ARefusedRequestFailsItsCommand)
{
	struct row
	{
		const char* itsFixture;
		const char* itsCommand;
		const char* itsMessage;
	};
	const std::string theFaults =
	    "\"faults\": ["
	    "{\"type\": \"IPAMCreateRange\", \"error\": {\"code\": 4731, \"message\": \"No range can be created.\"}},"
	    "{\"type\": \"IPAMModifyRanges\", \"error\": {\"code\": 4732, \"message\": \"No range can be changed.\"}},"
	    "{\"type\": \"IPAMRemoveRanges\", \"error\": {\"code\": 4733, \"message\": \"No range can be removed.\"}},"
	    "{\"type\": \"IPAMAddDevice\", \"error\": {\"code\": 4734, \"message\": \"No device can be added.\"}},"
	    "{\"type\": \"IPAMModifyDevice\", \"error\": {\"code\": 4735, \"message\": \"No device can be changed.\"}},"
	    "{\"type\": \"IPAMRemoveDevice\", \"error\": {\"code\": 4736, \"message\": \"No device can be removed.\"}},"
	    "{\"type\": \"GetOptions\", \"error\": {\"code\": 4737, \"message\": \"No options today.\"}},"
	    "{\"type\": \"GetScopeProperties\", \"error\": {\"code\": 4738, \"message\": \"No scope properties today.\"}},"
	    "{\"type\": \"GetServerProperties\", \"error\": {\"code\": 4739, \"message\": \"No server properties today.\"}}"
	    "]";
	// The first six rows are refused when they save. The others fail while reading, among them
	// "set property" with nothing to set, which has to fetch the scope's properties before it can
	// save them.
	const std::vector<row> theRows = {
	    {kFixture, "addIPRange 10.30.0.0/24", "No range can be created."},
	    {kFixture, "modifyIPRange 10.1.4.0/24 locked=t", "No range can be changed."},
	    {kFixture, "removeIPRange 10.1.5.0/24", "No range can be removed."},
	    {kFixture, "addDevice 10.1.2.11 Owner=x", "No device can be added."},
	    {kFixture, "modifyDevice 10.1.2.7 Owner=x", "No device can be changed."},
	    {kFixture, "removeDevice 10.1.2.7", "No device can be removed."},
	    {"qvcmd-dhcp.json", "scope 10.0.0.0 show optionvalue", "No options today."},
	    {"qvcmd-dhcp.json", "scope 10.0.0.0 show properties", "No scope properties today."},
	    {"qvcmd-dhcp.json", "scope 10.0.0.0 show reservedoptionvalue 10.0.0.20", "No options today."},
	    {"qvcmd-dhcp.json", "DHCPServer dhcp1.a.b show optionvalue all", "No options today."},
	    {"qvcmd-dhcp.json", "DHCPServer dhcp1.a.b show properties", "No server properties today."},
	    {"qvcmd-dhcp.json", "scope 10.0.0.0 set property", "No scope properties today."},
	};
	StandinRun theRanges(kFixture, theFaults);
	ASSERT_TRUE(theRanges.started());
	StandinRun theDHCP("qvcmd-dhcp.json", theFaults);
	ASSERT_TRUE(theDHCP.started());
	for (const row& theRow : theRows)
	{
		const StandinRun& theStandin = theRow.itsFixture == kFixture ? theRanges : theDHCP;
		const std::string theScript =
		    theStandin.runner().writeFile("refused.qvcmd", std::string("rem first line\n") + theRow.itsCommand + "\n");
		// The logon arguments are the base, with -q put in front and the script at the end, so the
		// command is read from a file and no question can hold up the run.
		std::vector<std::string> theArguments = theStandin.logonArguments();
		theArguments.insert(theArguments.begin(), "-q");
		theArguments.insert(theArguments.end(), {"-f", theScript});
		const QvcmdResult theResult = theStandin.runner().run(theArguments);
		EXPECT_EQ(theResult.itsExitCode, 255) << theRow.itsCommand << "\n" << theResult.itsOutput;
		// The thread's error is shown while the loop waits for it, once.
		EXPECT_EQ(messageLines(theResult.itsOutput), std::vector<std::string>{theRow.itsMessage})
		    << theRow.itsCommand << "\n" << theResult.itsOutput;
	}
	// One request for each type also shows that a refused change is not sent a second time.
	for (const char* theName : {"IPAMCreateRange", "IPAMModifyRanges", "IPAMRemoveRanges", "IPAMAddDevice",
	                            "IPAMModifyDevice", "IPAMRemoveDevice"})
		EXPECT_EQ(theRanges.requests(theName).size(), 1u) << theName;
}
