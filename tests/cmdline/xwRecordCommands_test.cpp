// The record commands of the real qvcmd against the real stand-in: print with its ranges and line
// numbers, the ordered checks of add and edit with their texts, delete, enable and disable with
// partial access, findRec and delRec, verify and defaultTTL. Nothing reaches the server before
// a save.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xwZoneCommands.h"

using xwcmdtest::linesOf;
using xwcmdtest::QvcmdResult;
using xwzonetest::zoneLine;

namespace
{
typedef std::vector<std::string> Lines;

// The end is exclusive: zoneLines(3, 12, true) gives records 3 to 11, each with its number in
// front.
Lines zoneLines(size_t inFirst, size_t inEnd, bool inWithNumbers)
{
	Lines theLines;
	for (size_t i = inFirst; i < inEnd; ++i)
		theLines.push_back(zoneLine(i, inWithNumbers));
	return theLines;
}

// The first list is taken by value, so the caller's list stays as it was and the extended copy is
// returned.
Lines concat(Lines inFirst, const Lines& inSecond)
{
	inFirst.insert(inFirst.end(), inSecond.begin(), inSecond.end());
	return inFirst;
}

// The empty class gives these tests a suite name of their own while the set-up and helpers come
// from the base.
class xwRecordCommands : public xwzonetest::ZoneCommandsTest
{
};
}

TEST_F(xwRecordCommands, PrintRangesAndLineNumbers)
{
	struct Case
	{
		const char* itsCommand;
		Lines itsOutput;
	};
	// The zone holds records 0 to 11. An open range such as 3- runs to record 11, 10-40 is cut to
	// 10 and 11, and a start past the end, 40, prints nothing and is no error. A backward range
	// such as 5-2 prints just its first record. Naming the zone in place of "-" gives the same
	// lines.
	const Case theCases[] = {
	    {"print -l - 3-", zoneLines(3, 12, true)},
	    {"print - 3", zoneLines(3, 4, false)},
	    {"print - 5-2", zoneLines(5, 6, false)},
	    {"print -L -", zoneLines(0, 12, true)},
	    {"print - 40", {}},
	    {"print - 10-40", zoneLines(10, 12, false)},
	    {"print example.com", zoneLines(0, 12, false)},
	};
	// The commands go through one qvcmd run, so the expected lines are joined in the same order; a
	// command that prints too much or too little shifts the lines after it.
	std::string theInput = "open example.com\n";
	Lines theExpected;
	for (const Case& theCase : theCases)
	{
		theInput += std::string(theCase.itsCommand) + "\n";
		theExpected = concat(theExpected, theCase.itsOutput);
	}
	const QvcmdResult theResult = run(theInput);
	EXPECT_EQ(linesOf(theResult.itsOutput), theExpected);
	EXPECT_EQ(theResult.itsExitCode, 0);
	// One open: the record commands use the open window.
	EXPECT_EQ(journalCount("OpenZone"), 1u) << itsStandin->journal();
}

TEST_F(xwRecordCommands, AddAndEditCheckInOrder)
{
	struct Case
	{
		const char* itsCommand;
		const char* itsMessage; // null: accepted
	};
	// The rows share one zone window, and a refused row must leave it unchanged. "auto" is
	// appended as record 12; 5000 is past the end, which add takes as an append, so "far" becomes
	// record 13. The final edit of -1 means the last record and turns "far" into "last". Edit is
	// stricter than add: 99 is out of range for it.
	const Case theCases[] = {
	    {"add - -1", "Syntax error."},
	    {"add - -1 www A 10.0.0.1 (", "Syntax error."},
	    {"add - 0 www A 10.0.0.1", "Record number out of range."},
	    {"add - -1 bad!name A 10.0.0.1", "Syntax error in record name."},
	    {"add - -1 @ SOA ns1.a.b. hostmaster 1 2 3 4 5", "There can only be one SOA record."},
	    {"add - -1 www A 10.0.0.300", "Syntax error in record data."},
	    {"add - -1 www MX mail", "Syntax error in record data."},
	    // An A record may wait for its address when the user has IPAM access.
	    {"add - -1 auto A", nullptr},
	    {"add - 5000 far A 10.0.0.5", nullptr},
	    {"edit - 0 www A 10.0.0.1", "The first record must be a SOA record."},
	    {"edit - 3 @ SOA ns1.a.b. hostmaster 1 2 3 4 5", "There can only be one SOA record."},
	    {"edit - 12 auto A 10.0.0.1 (", "Syntax error."},
	    {"edit - 99 www A 10.0.0.1", "Record number out of range."},
	    {"edit - 4 bad!name A 10.0.0.1", "Syntax error in record name."},
	    {"edit - 4 www A 10.0.0", "Syntax error in record data."},
	    {"edit - -1 last A 10.0.0.98", nullptr},
	};
	std::string theInput = "open example.com\n";
	Lines theExpected;
	for (const Case& theCase : theCases)
	{
		theInput += std::string(theCase.itsCommand) + "\n";
		// A refusal is printed with 65535 in front of its message; an accepted row prints nothing
		// and so adds no expected line.
		if (theCase.itsMessage)
			theExpected.push_back(std::string("65535 ") + theCase.itsMessage);
	}
	theInput += "print - 11-\n";
	// Records 11, 12 and 13 remain from number 11 on. "auto" ends after the tab that follows its
	// type, as it has no address yet, and "far" no longer shows.
	theExpected = concat(theExpected, {zoneLine(11), "auto\t\tIN\tA\t", "last\t\tIN\tA\t10.0.0.98"});
	const QvcmdResult theResult = run(theInput);
	EXPECT_EQ(linesOf(theResult.itsOutput), theExpected);
	// The last command succeeds, yet the run ends with 255 because earlier commands in it were
	// refused.
	EXPECT_EQ(theResult.itsExitCode, 255);

	// Without IPAM access an A record needs its address.
	const QvcmdResult theDNSOnly = run("add example.com -1 auto A\nprint - 12\n", "dnsonly");
	// Just the refusal is printed: with "auto" refused the zone still ends at record 11, so
	// printing record 12 gives no line.
	EXPECT_EQ(linesOf(theDNSOnly.itsOutput), (Lines{"65535 Syntax error in record data."}));
	EXPECT_EQ(journalCount("UpdateZone"), 0u) << itsStandin->journal();
}

TEST_F(xwRecordCommands, TheHelpExampleFromAScriptAndTheMissingNumber)
{
	const QvcmdResult theResult = runScript(
	    "open example.com\nadd - -1 test.record 1d A 10.2.3.4 ; this is a comment\nprint -l - 12-\nquit\n");
	// The new record lands behind records 0 to 11, hence number 12. The class IN appears although
	// it was not typed, and the text after the semicolon stays with the record as its comment.
	EXPECT_EQ(linesOf(theResult.itsOutput), (Lines{"12 : test.record\t1d\tIN\tA\t10.2.3.4\t; this is a comment"}));
	EXPECT_EQ(theResult.itsExitCode, 0);

	// No record number: nothing is opened.
	const size_t theOpens = journalCount("OpenZone");
	// The first script has already opened the zone, so the count is taken before this run and must
	// be the same after it. The word x is no record number and is treated as a missing one.
	const QvcmdResult theMissing = run("add example.com\nadd example.com x\n");
	EXPECT_EQ(linesOf(theMissing.itsOutput),
	          (Lines{"65535 Command missing an argument.", "65535 Command missing an argument."}));
	EXPECT_EQ(journalCount("OpenZone"), theOpens);
}

TEST_F(xwRecordCommands, ARecordTextCannotIncludeAFile)
{
	// A file of records beside qvcmd's working folder: the record text may not copy it in.
	itsRunner.writeFile("secret.zone", "leak\tIN\tA\t10.0.0.66\n");
	// The file is named once relative to the working folder and once by its full path. Both are
	// refused, and the print from record 12 on gives nothing, which shows that no record was
	// added.
	const QvcmdResult theResult =
	    run("open example.com\nadd - -1 $INCLUDE secret.zone\nadd - -1 $INCLUDE " +
	        itsRunner.directory().path() + "/secret.zone\nprint - 12-\n");
	EXPECT_EQ(linesOf(theResult.itsOutput), (Lines{"65535 Syntax error.", "65535 Syntax error."}));
}

TEST_F(xwRecordCommands, DeleteEnableAndDisable)
{
	const QvcmdResult theResult = run("open example.com\n"
	                                  "delete - 0\ndelete -\ndisable - 0\nenable - 12\ndel - x\n"
	                                  "disable - 4\nenable - 8\ndelete - -1\nprint -l - 4-\n");
	// These are the first five commands. Record 0 can be neither deleted nor disabled, 12 is one
	// past the last record, and a missing number and the word x give the same message.
	Lines theExpected{"65535 Record number out of range.", "65535 Command missing an argument.",
	                  "65535 Record number out of range.", "65535 Record number out of range.",
	                  "65535 Command missing an argument."};
	// Record 4 disabled, record 8 enabled, the last record deleted.
	theExpected.push_back("4 : -;" + zoneLine(4));
	// The loop stops before 11 because that record was deleted. The line of record 8 starts with a
	// two-character disabled mark in the fixture, and substr(2) drops it since the record is now
	// enabled.
	for (size_t i = 5; i < 11; ++i)
		theExpected.push_back(i == xwzonetest::kDisabledRecord ? "8 : " + zoneLine(8).substr(2) : zoneLine(i, true));
	EXPECT_EQ(linesOf(theResult.itsOutput), theExpected);

	// Partial access: enabling and disabling, but no deleting and no adding.
	const QvcmdResult thePartial = run("open partial.example\ndelete - 2\nadd - -1 more A 10.0.2.2\n"
	                                   "edit - 2 host A 10.0.2.3\ndisable - 2\nenable - 2\ndisable - 2\nprint -l - 2\n");
	// The delete, the add and the edit are refused in turn. The disable, enable and disable that
	// follow print nothing and leave the record disabled, as the mark in the last line shows.
	EXPECT_EQ(linesOf(thePartial.itsOutput),
	          (Lines{"65535 You can not delete this record.",
	                 "65535 You do not have enough access privileges to add this record.",
	                 "65535 You do not have access privileges to change this record.",
	                 "2 : -;host\t\tIN\tA\t10.0.2.1"}));
}

TEST_F(xwRecordCommands, FindRecAndDelRec)
{
	// The first command names the zone and so makes it the open window that the later "-" refers
	// to. The commands run in order, and the two delRec calls come after the searches because they
	// renumber the records.
	const QvcmdResult theResult = run("findRec example.com www A *\n"
	                                  "findRec - @ NS *\n"
	                                  "findRec - @ TXT \"v=spf1 -all\"\n"
	                                  "findRec - @ TXT v=spf1 -all\"\n"
	                                  "findRec - @ TXT \"v=spf1\n"
	                                  "findRec - www A 10.9.9.9\n"
	                                  "findRec - WWW a 10.0.0.81\n"
	                                  "findRec - www BOGUS *\n"
	                                  "findRec - @ MX 10 mail\n"
	                                  "delRec - www A *\n"
	                                  "delRec - www A *\n"
	                                  "print -l - 3-5\n");
	// The expected lines follow the commands: www A finds 4 and 5, NS finds 1 and 2, and the
	// quoted text finds 10. The next two commands each lack one quotation mark. "WWW a" still
	// finds 5, so case does not matter, and an unknown type reads as a missing argument. The first
	// delRec removes 4 and 5, so the second finds nothing.
	EXPECT_EQ(linesOf(theResult.itsOutput),
	          (Lines{zoneLine(4, true), zoneLine(5, true), zoneLine(1, true), zoneLine(2, true), zoneLine(10, true),
	                 "65535 TXT record data must be enclosed with quotation marks. Multiple quoted strings are allowed.",
	                 "65535 TXT record data must be enclosed with quotation marks. Multiple quoted strings are allowed.",
	                 "65535 Unable to find record. www A 10.9.9.9", zoneLine(5, true),
	                 "65535 Command missing an argument.", zoneLine(3, true),
	                 "65535 Unable to find record. www A *",
	                 // The later records moved up by two.
	                 "3 : " + zoneLine(3), "4 : " + zoneLine(6), "5 : " + zoneLine(7)}));
	EXPECT_EQ(journalCount("UpdateZone"), 0u) << itsStandin->journal();
}

TEST_F(xwRecordCommands, VerifyAndTheDefaultTTL)
{
	// The clean zone prints nothing. Given alone, defaultTTL prints the value; given a time it
	// sets it without output. The refused 1x must leave 1w2d in place, which the last command
	// shows.
	const QvcmdResult theResult = run("verify clean.example\n"
	                                  "verify example.com\n"
	                                  "defaultTTL -\n"
	                                  "defaultTTL - 1w2d\n"
	                                  "defaultTTL - 1x\n"
	                                  "defaultTTL -\n");
	EXPECT_EQ(linesOf(theResult.itsOutput),
	          (Lines{std::to_string(xwzonetest::kFaultyRecord) + " : This record does not belong in this zone.",
	                 "$TTL 86400", "65535 Incorrect argument for a command.", "$TTL 1w2d"}));
	EXPECT_EQ(theResult.itsExitCode, 255);
	EXPECT_EQ(journalCount("UpdateZone"), 0u) << itsStandin->journal();
}

TEST_F(xwRecordCommands, ALabelOver63CharactersIsFoundByVerifyAndRefusedBySave)
{
	// The limit is tried from both sides: 70 and 64 characters are too long, while the
	// 63-character target of "fine" must pass.
	const std::string theLongOwner(70, 'b');
	const std::string theLongTarget(64, 't');
	const QvcmdResult theResult = run("open clean.example\n"
	                                  "add - -1 " + theLongOwner + " A 10.1.1.2\n"
	                                  "add - -1 alias CNAME " + theLongTarget + ".example.net.\n"
	                                  "add - -1 fine CNAME " + std::string(63, 't') + ".example.net.\n"
	                                  "verify -\n"
	                                  "save -\n");
	// The zone starts with records 0 to 2, so the long owner is record 3 and the long target
	// record 4. Record 5, "fine", is not reported. The save is then refused as a whole, before any
	// UpdateZone is sent.
	EXPECT_EQ(linesOf(theResult.itsOutput),
	          (Lines{"3 : Name of record has a label longer than 63 characters.",
	                 "4 : Data of record has a label longer than 63 characters.",
	                 "65535 One or more records in the zone \"clean.example.\" are incorrectly formatted.  You must fix "
	                 "them before you can save."}));
	EXPECT_EQ(theResult.itsExitCode, 255);
	EXPECT_EQ(journalCount("UpdateZone"), 0u) << itsStandin->journal();
}

// verify tells a script what it found: an error fails it, warnings alone do not.
TEST_F(xwRecordCommands, VerifyFailsOnAnErrorAndNotOnWarningsAlone)
{
	// The stand-in serves the zone fixture with the naming-conflict warning on.
	std::string theText = qvTempDirectory::read(fixturePath("qvcmdzones.json"));
	// The setting goes in right behind the opening brace, and its trailing comma joins it to the
	// members that follow.
	theText.insert(theText.find('{') + 1, "\n  \"settings\": {\"warnDNSNamingConflicts\": \"1\"},");
	const std::string theFixture = itsRunner.writeFile("zones.json", theText);
	for (const char* theZoneFile : {"qvcmdzones-example.zone", "qvcmdzones-clean.zone"})
		itsRunner.writeFile(theZoneFile, qvTempDirectory::read(fixturePath(theZoneFile)));
	startStandin(theFixture);

	const std::string theLongOwner(70, 'b');
	const std::string kConflict = " : Conflict between multiple records with the same name and type";
	const std::string kLongLabel = " : Name of record has a label longer than 63 characters.";
	// In clean.example "host" is record 2, so a second address becomes record 3 and both are
	// reported. With that address added first, the long owner becomes record 4 instead of 3. The
	// expected exit code is 0 as long as the output holds warnings alone.
	const struct
	{
		const char* itsName;
		std::string itsInput;
		Lines itsOutput;
		int itsExitCode;
	} theCases[] = {
	    {"a clean zone", "verify clean.example\n", {}, 0},
	    {"two addresses of one name: warnings", "open clean.example\nadd - -1 host A 10.0.1.2\nverify -\n",
	     {"2" + kConflict, "3" + kConflict}, 0},
	    {"a label over 63 characters: an error",
	     "open clean.example\nadd - -1 " + theLongOwner + " A 10.1.1.2\nverify -\n", {"3" + kLongLabel}, 255},
	    {"an error beside warnings",
	     "open clean.example\nadd - -1 host A 10.0.1.2\nadd - -1 " + theLongOwner + " A 10.1.1.2\nverify -\n",
	     {"2" + kConflict, "3" + kConflict, "4" + kLongLabel}, 255},
	    {"a record of another zone beside two addresses of www", "verify example.com\n",
	     {"4" + kConflict, "5" + kConflict,
	      std::to_string(xwzonetest::kFaultyRecord) + " : This record does not belong in this zone."},
	     255},
	};
	// Each row is a run of its own, so unsaved records of one row are gone in the next and the
	// exit code belongs to one row.
	for (const auto& theCase : theCases)
	{
		SCOPED_TRACE(theCase.itsName);
		const QvcmdResult theResult = run(theCase.itsInput);
		EXPECT_EQ(linesOf(theResult.itsOutput), theCase.itsOutput) << theResult.itsOutput;
		EXPECT_EQ(theResult.itsExitCode, theCase.itsExitCode);
	}
	EXPECT_EQ(journalCount("UpdateZone"), 0u) << itsStandin->journal();
}
