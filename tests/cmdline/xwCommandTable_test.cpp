// The command table and help: the listing against a golden file written from the command table's
// definition, the help of one command, the table's rows and aliases, the module access check, and
// the gates that a row's handler comes after.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "skins/xwApplicationSkin.h"
#include "support/qvTempDirectory.h"
#include "util/qvStringUtils.h"
#include "xwQvcmdRun.h"

using xwcmdtest::QvcmdResult;
using xwcmdtest::QvcmdRunner;

TEST(xwCommandTable, HelpListsTheVisibleRowsInIdentifierOrder)
{
	QvcmdRunner theRunner;
	const QvcmdResult theResult = theRunner.run({"-q", "help"});
	EXPECT_EQ(theResult.itsExitCode, 0);
	// The whole output is compared as text, so a change to a row's short description, its padding
	// or its place in the table must be made in the golden file too. Quiet mode does not drop the
	// closing note, which is part of that text.
	EXPECT_EQ(theResult.itsOutput, qvTempDirectory::read(std::string(QV_CMDLINE_TEST_DIR) + "/golden/help.txt"));
	// 69 rows, the deprecation note after an empty line.
	EXPECT_EQ(xwcmdtest::linesOf(theResult.itsOutput).size(), 69u + 3u);
	// The listing leaves the stream's format as it found it: a later column is not padded.
	const QvcmdResult theTwice = theRunner.run({"-q", "help;help;who"});
	EXPECT_EQ(theTwice.itsOutput.substr(0, theResult.itsOutput.size()), theResult.itsOutput);
}

TEST(xwCommandTable, HelpOfOneCommand)
{
	struct Case
	{
		const char* itsInput;
		std::string itsOutput;
		int itsExitCode;
	};
	// The word is looked up among the row's names in any case, while the heading printed comes
	// from the row's own help text. The two can differ: "spaces" finds a row headed addressSpaces,
	// but addressSpaces itself is no name and is reported as unknown. Words after the first are
	// ignored.
	const Case theCases[] = {
	    {"help #", "rem\nA remark. The rest of the line is ignored.\n", 0},
	    {"help rem and more words", "rem\nA remark. The rest of the line is ignored.\n", 0},
	    {"HELP DELREC",
	     "delRec <zonename> <recname> <rectype> <recdata>\n"
	     "Deletes all records that match <recname>, <rectype> and <recdata> from the\n"
	     "zone <zonename>.  Instead of <recdata> you can specify a wildcard (*) that\n"
	     "will match all data values.\n"
	     "Note: You can use a dash instead of a zone name to specify the last zone used.\n",
	     0},
	    {"help del",
	     "delete <zonename> <recno>\nDeletes a record in a zone.\n"
	     "Note: You can use a dash instead of a zone name to specify the last zone used.\n",
	     0},
	    {"? quit", "quit\nQuits the program.\n", 0},
	    {"h zoneHistory",
	     "history [zone=<zonename>] [user=<username>] [from=<fromdate>] [to=<todate>]\n"
	     "            [fmt=(ymd|dmy|mdy)] [data=<text>] [limit=n]\n"
	     "Queries the history log. You can filter the results by zone name, user name,\n"
	     "data and a date range. You can also use the limit parameter to specify the\n"
	     "maximum number of entries to return (default limit is 1000 entries)\n",
	     0},
	    {"help spaces", "addressSpaces\nLists all address spaces.\n", 0},
	    {"help users", "users [-d]\nReturns a list of all users.\nIf -d is specified, detailed information are displayed.\n", 0},
	    // Hidden commands run, but have no help.
	    {"help timer", "65535 Unknown command \"timer\".\n", 255},
	    {"help exportdata", "65535 Unknown command \"exportdata\".\n", 255},
	    {"help countFreeAddresses", "65535 Unknown command \"countFreeAddresses\".\n", 255},
	    {"help test", "65535 Unknown command \"test\".\n", 255},
	    {"help addressSpaces", "65535 Unknown command \"addressSpaces\".\n", 255},
	    {"help nosuch", "65535 Unknown command \"nosuch\".\n", 255},
	};
	QvcmdRunner theRunner;
	for (const Case& theCase : theCases)
	{
		// The command goes in by standard input, and -q keeps the prompt out, so the output can be
		// compared whole with the help text.
		const QvcmdResult theResult = theRunner.run({"-q"}, std::string(theCase.itsInput) + "\n");
		EXPECT_EQ(theResult.itsOutput, theCase.itsOutput) << theCase.itsInput;
		EXPECT_EQ(theResult.itsExitCode, theCase.itsExitCode) << theCase.itsInput;
	}
}

TEST(xwCommandTable, RowsIdentifiersAndAliases)
{
	// Identifiers of the rows without descriptions. With the 69 listed rows these six make 75
	// rows, while the identifiers run from 0 to 78: four values are gaps, so an identifier is not
	// an index into the table.
	const std::set<un32> theHidden{0, 32, 37, 67, 68, 78};
	std::set<std::string> theAliases;
	un32 thePrevious = 0;
	size_t theListed = 0;
	for (size_t i = 0; i < xwApplicationSkin::kCommandCount; ++i)
	{
		const xwApplicationSkin::commandEntry& theRow = gCommands[i];
		SCOPED_TRACE(theRow.names);
		// Strictly ascending order also rules out duplicate identifiers. The first row is exempt
		// because its identifier 0 equals the starting value of thePrevious.
		EXPECT_TRUE(i == 0 || theRow.commandID > thePrevious) << theRow.commandID;
		thePrevious = theRow.commandID;
		std::istringstream theNames(theRow.names);
		// Names are put in lower case before they are inserted, since lookup ignores case and two
		// names that differ only in case would clash. The empty name of row 0 gives no pass
		// through this loop, so it adds nothing to the set.
		for (std::string theAlias; std::getline(theNames, theAlias, '|');)
			EXPECT_TRUE(theAliases.insert(qvStringUtils::lowercase(theAlias)).second) << theAlias;
		// A null pointer and an empty string both mean a hidden row; the pointer is tested before
		// it is read.
		const bool theVisible = theRow.shortDescription && *theRow.shortDescription;
		EXPECT_EQ(theVisible, theHidden.count(theRow.commandID) == 0);
		EXPECT_EQ(theVisible, theRow.helpText && *theRow.helpText);
		theListed += theVisible ? 1 : 0;
		// Every row but the empty and the remark row has its handler.
		EXPECT_EQ(theRow.handler == nullptr, theRow.commandID == 0 || theRow.commandID == 2);
	}
	// The rows ascend, so the last identifier seen is also the highest.
	EXPECT_EQ(thePrevious, 78u);
	EXPECT_EQ(theListed, 69u);
	// 74 rows with a name, five of them with further aliases (rem, del, ? and h, exit, zoneHistory).
	EXPECT_EQ(theAliases.size(), 80u);

	xwApplicationSkin theSkin;
	ASSERT_TRUE(theSkin.initialize());
	struct Lookup
	{
		const char* itsWord;
		int itsID;
	};
	// A word that starts with # finds the remark row whatever follows it, but other names must
	// match whole: "remark" does not find rem. The empty word finds row 0, which is a real row and
	// not a failed lookup.
	const Lookup theLookups[] = {{"", 0},         {"#", 2},        {"#anything", 2}, {"rem", 2},     {"REM", 2},
	                             {"del", 19},     {"DELETE", 19},  {"?", 34},        {"h", 34},      {"exit", 48},
	                             {"zonehistory", 73}, {"addressSpaces", -1}, {"remark", -1}, {"dhcpservers", 23}};
	for (const Lookup& theLookup : theLookups)
	{
		const xwApplicationSkin::commandEntry* const theRow = theSkin.findCommand(theLookup.itsWord);
		// No row is shown as -1, which cannot be confused with identifier 0.
		EXPECT_EQ(theRow ? int(theRow->commandID) : -1, theLookup.itsID) << theLookup.itsWord;
	}
}

TEST(xwCommandTable, TheModuleAccessCheck)
{
	struct Case
	{
		un32 itsMask;
		bool itsDNS, itsDHCP, itsIPAM;
		bool itsPasses;
	};
	// Mask bits 1, 2 and 4 stand for DNS, DHCP and IPAM, and each one set must be present: 3 with
	// DNS alone fails, 5 with DNS and IPAM passes. Bit 8 overrides the others, so 9 passes with
	// DHCP alone although its DNS bit is not met.
	const Case theCases[] = {
	    {1, true, false, false, true},  {1, false, true, true, false}, {2, false, true, false, true},
	    {2, true, false, true, false},  {3, true, true, false, true},  {3, true, false, false, false},
	    {4, false, false, true, true},  {4, true, true, false, false}, {5, true, false, true, true},
	    {5, false, true, true, false},  {8, false, false, false, true}, {12, true, false, false, true},
	    {12, false, false, false, true}, {12, false, false, true, true}, {9, false, true, false, true},
	};
	for (const Case& theCase : theCases)
		EXPECT_EQ(xwApplicationSkin::passesAccessCheck(theCase.itsMask, theCase.itsDNS, theCase.itsDHCP, theCase.itsIPAM),
		          theCase.itsPasses)
		    << theCase.itsMask << " " << theCase.itsDNS << theCase.itsDHCP << theCase.itsIPAM;
}

TEST(xwCommandTable, TheGatesOfARowComeBeforeItsHandler)
{
	QvcmdRunner theRunner;
	// No log-on is made, so each command stops at a gate with a single message. The first refusal
	// does not keep the second command from being tried.
	const QvcmdResult theResult = theRunner.run({"-q", "zones;addServer ns1.example.com. type=BIND"});
	EXPECT_EQ(theResult.itsOutput,
	          "65535 You must be logged in to execute this command.\n65535 You do not have access to this command.\n");
	EXPECT_EQ(theResult.itsExitCode, 255);
}
