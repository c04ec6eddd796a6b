// The query, address-space, backup and free-address commands of the real qvcmd against a real
// stand-in: history and logMessages with their arguments and the rows printed as records, spaces
// and space with the switch of the current space, addSpace, backup's path and flag as the
// stand-in received them, countFreeAddresses; and the table form of the query skins' printing.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "controllers/xwHistoryQueryWindow.h"
#include "skins/xwQueryWindowSkin.h"
#include "xwStandinRun.h"

using xwcmdtest::QvcmdResult;
using xwcmdtest::StandinRun;
using xwcmdtest::messageLines;

namespace
{
// The expected texts and counts in the tests below are tied to this data: three history rows (two
// of example.com., one of other.com.; two of them by bob), two log entries and three address
// spaces. A row added here changes several expectations at once.
constexpr const char* kQueryFixture = "qvcmd-ipdata.json";


// One line for qvcmd and its expected outcome. The command must hold no semicolon, since the lines
// of all cases are joined with semicolons into one run.
struct ArgumentCase
{
	const char* itsCommand;
	// The message it leaves; empty when it leaves none.
	const char* itsMessage;
};

// The two example.com. rows as the record form prints them; the row at 22:15:00 belongs to the
// other zone. A separator opens each record and none closes the last, so the text of two queries
// is simply this string twice.
const std::string kHistoryOfExample =
    "--------------------\n"
    "Type: DNS Zone\n"
    "Name: example.com.\n"
    "Time: Nov 14, 2023 22:13:20\n"
    "User: admin\n"
    "Comment: first\n"
    "Data: add record\n"
    "--------------------\n"
    "Type: DNS Zone\n"
    "Name: example.com.\n"
    "Time: Nov 14, 2023 22:16:40\n"
    "User: bob\n"
    "Comment: third\n"
    "Data: edit\n";
}

// The accepted line stands last and leaves no message, so a single recorded query proves that the
// nine before it were refused without one. It also shows that the format may be written in
// capitals: 2023-11-14 with YMD becomes start=1699920000, midnight UTC of that day.
TEST(xwQueryCommands, HistoryArguments)
{
	// One run: each refused line leaves its message and no query; the accepted ones query.
	const std::vector<ArgumentCase> theCases{
	    {"history", "You must specify at least one search argument."},
	    {"history limit=5", "You must specify at least one search argument."},
	    {"history zone=-", "No zone has been selected."},
	    {"history user=bob limit=abc", "Incorrect argument for a command."},
	    {"history user=bob limit=-1", "Incorrect argument for a command."},
	    {"history user=bob fmt=ydm", "Incorrect argument for a command."},
	    {"history zone=x", "Master zone \"x.\" not found."},
	    {"history zone=nowhere.com.", "Master zone \"nowhere.com.\" not found."},
	    {"history color=red", "Unknown argument \"color\"."},
	    {"history from=2023-11-14 fmt=YMD", ""},
	};
	StandinRun theStandin(kQueryFixture);
	ASSERT_TRUE(theStandin.started());
	std::string theCommands;
	std::vector<std::string> theMessages;
	// The messages are collected in the order of the commands and compared as a whole list, so a
	// message that is missing, extra or out of order fails the test.
	for (const ArgumentCase& theCase : theCases)
	{
		theCommands += std::string(theCase.itsCommand) + ";";
		if (*theCase.itsMessage)
			theMessages.push_back(theCase.itsMessage);
	}
	// The closing "quit 0" sets the exit code to 0 in spite of the refused commands; a run that
	// ends without it reports 255 after a failure.
	const QvcmdResult theResult = theStandin.run(theCommands + "quit 0");
	EXPECT_EQ(theResult.itsExitCode, 0) << theResult.itsOutput;
	EXPECT_EQ(messageLines(theResult.itsOutput), theMessages) << theResult.itsOutput;
	// Only the last line queried: every zone (the rows of both), at most 1000 rows.
	EXPECT_EQ(theStandin.notes("GetObjectLog"),
	          std::vector<std::string>{"object=4294967295 type=4 start=1699920000 end=0 limit=1000"});
	EXPECT_NE(theResult.itsOutput.find("Name: other.com."), std::string::npos) << theResult.itsOutput;
	EXPECT_NE(theResult.itsOutput.find("Name: example.com."), std::string::npos) << theResult.itsOutput;
}

// The four commands must share one run, because the remembered zone is state of the running
// client. The order matters too: the second query needs the first one's zone, and the last one
// must follow the switch.
TEST(xwQueryCommands, HistoryOfAZoneAsRecordsAndTheZoneItLeavesCurrent)
{
	StandinRun theStandin(kQueryFixture);
	ASSERT_TRUE(theStandin.started());
	// zone=- stands for the zone the query before named; a switch of the address space forgets it.
	const QvcmdResult theResult =
	    theStandin.run("history zone=example.com;history zone=-;space Lab Net;history zone=-;quit 0");
	EXPECT_EQ(theResult.itsExitCode, 0) << theResult.itsOutput;
	// The whole output is compared, so the switch of the space must print nothing. The number
	// before the message is part of the raw output, while messageLines gives the text alone.
	EXPECT_EQ(theResult.itsOutput, kHistoryOfExample + kHistoryOfExample + "65535 No zone has been selected.\n");
	// Two requests for three history commands: the last one was refused before it was sent. Here
	// object=100 is the named zone, where a query over every zone sends 4294967295.
	EXPECT_EQ(theStandin.notes("GetObjectLog"),
	          std::vector<std::string>(2, "object=100 type=4 start=0 end=0 limit=1000"));
}

// Neither run ends with "quit 0", as that would hide the exit code 255 that is tested here.
TEST(xwQueryCommands, AFailedQueryFailsTheCommand)
{
	// The second argument holds bare JSON members without enclosing braces. Each fault names the
	// request type it answers with an error.
	StandinRun theStandin(kQueryFixture,
	                      "\"faults\": [{\"type\": \"GetObjectLog\", \"error\": {\"code\": 4711, \"message\": "
	                      "\"The history is not available.\"}}, {\"type\": \"SystemMessageQuery\", \"error\": "
	                      "{\"code\": 4712, \"message\": \"The log is not available.\"}}]");
	ASSERT_TRUE(theStandin.started());
	const QvcmdResult theHistory = theStandin.run("history user=bob");
	EXPECT_EQ(theHistory.itsExitCode, 255) << theHistory.itsOutput;
	EXPECT_EQ(messageLines(theHistory.itsOutput), std::vector<std::string>{"The history is not available."});
	const QvcmdResult theLog = theStandin.run("logMessages");
	EXPECT_EQ(theLog.itsExitCode, 255) << theLog.itsOutput;
	EXPECT_EQ(messageLines(theLog.itsOutput), std::vector<std::string>{"The log is not available."});
}

TEST(xwQueryCommands, LogMessagesPrintsTheWholeLog)
{
	StandinRun theStandin(kQueryFixture);
	ASSERT_TRUE(theStandin.started());
	const QvcmdResult theResult = theStandin.run("logMessages;logMessages zone=x user=y limit=3 data=disk;quit 0");
	EXPECT_EQ(theResult.itsExitCode, 0) << theResult.itsOutput;
	// The log prints its time in another form than the history does: 11/14/23 here, Nov 14, 2023
	// there. The item data=disk does not narrow the output either, since the entry "slow" is still
	// expected in the second listing.
	const std::string theLog = "--------------------\n"
	                           "Time: 11/14/23 22:13:20\n"
	                           "Log level: Error\n"
	                           "Message: disk full\n"
	                           "--------------------\n"
	                           "Time: 11/14/23 22:15:00\n"
	                           "Log level: Warning\n"
	                           "Message: slow\n";
	// The zone, user and limit items are taken and not used.
	EXPECT_EQ(theResult.itsOutput, theLog + theLog) << theResult.itsOutput;
	// Every level, every row.
	EXPECT_EQ(theStandin.notes("SystemMessageQuery"),
	          std::vector<std::string>(2, "level=5 from=0 to=0 limit=4294967295"));
}

// The end sent is the last second of the named day: 1699920000 + 86400 - 1 = 1700006399. Without a
// to date the end is 0, which leaves the range open.
TEST(xwQueryCommands, AToDateCoversItsWholeDay)
{
	// The history rows are at 22:13:20, 22:15:00 and 22:16:40 of 2023-11-14 (UTC); the day ends at
	// 1700006399.
	StandinRun theStandin(kQueryFixture);
	ASSERT_TRUE(theStandin.started());
	// The row count checks what the note cannot show: the note of the query for bob names no user,
	// yet only two of the three rows may be printed.
	const struct
	{
		const char* itsCommand;
		const char* itsRequest;
		const char* itsNote;
		size_t itsRows;
	} theCases[] = {
	    {"history from=2023-11-14 to=2023-11-14 fmt=ymd", "GetObjectLog",
	     "object=4294967295 type=4 start=1699920000 end=1700006399 limit=1000", 3},
	    {"history user=bob to=14/11/2023 fmt=dmy", "GetObjectLog",
	     "object=4294967295 type=4 start=0 end=1700006399 limit=1000", 2},
	    {"history to=11/13/2023 fmt=mdy", "GetObjectLog", "object=4294967295 type=4 start=0 end=1699919999 limit=1000",
	     0},
	    {"logMessages to=2023-11-14 fmt=ymd", "SystemMessageQuery", "level=5 from=0 to=1700006399 limit=4294967295", 2},
	    {"logMessages from=2023-11-14 to=2023-11-15 fmt=ymd", "SystemMessageQuery",
	     "level=5 from=1699920000 to=1700092799 limit=4294967295", 2},
	};
	for (const auto& theCase : theCases)
	{
		const size_t theBefore = theStandin.notes(theCase.itsRequest).size();
		const QvcmdResult theResult = theStandin.run(std::string(theCase.itsCommand) + ";quit 0");
		EXPECT_EQ(theResult.itsExitCode, 0) << theCase.itsCommand << "\n" << theResult.itsOutput;
		const std::vector<std::string> theNotes = theStandin.notes(theCase.itsRequest);
		ASSERT_EQ(theNotes.size(), theBefore + 1) << theCase.itsCommand;
		EXPECT_EQ(theNotes.back(), theCase.itsNote) << theCase.itsCommand;
		size_t theRows = 0;
		// Each record starts with one separator line, so counting these lines counts the rows. The
		// search goes on one character further so that it does not find the same line again.
		for (size_t thePos = theResult.itsOutput.find("--------------------\n"); thePos != std::string::npos;
		     thePos = theResult.itsOutput.find("--------------------\n", thePos + 1))
			++theRows;
		EXPECT_EQ(theRows, theCase.itsRows) << theCase.itsCommand << "\n" << theResult.itsOutput;
	}
}

// The name is padded to 50 characters and followed by one space: "Default" has 7, so 43 spaces
// fill it up. The name of 52 letters is not cut and gets just the one space. The unknown name
// leaves the current space as it was, and "default" finds "Default" whatever the case.
TEST(xwQueryCommands, SpacesAndTheCurrentSpace)
{
	StandinRun theStandin(kQueryFixture);
	ASSERT_TRUE(theStandin.started());
	const QvcmdResult theResult = theStandin.run(
	    "spaces;space;space Nowhere;space Lab Net;space;space \"default\";space;quit 0");
	EXPECT_EQ(theResult.itsExitCode, 0) << theResult.itsOutput;
	const std::string theDefault = "Default" + std::string(43, ' ') + " Main\n";
	const std::string theLab = "Lab Net" + std::string(43, ' ') + " Test networks\n";
	EXPECT_EQ(theResult.itsOutput, theDefault + theLab + std::string(52, 'N') + " long\n" + theDefault +
	                                   "65535 Address space \"Nowhere\" not found.\n" + theLab + theDefault)
	    << theResult.itsOutput;
	// Two switches, each with the session and followed by a reload; none for the unknown name.
	EXPECT_EQ(theStandin.requests("XMLCommand command=\"SetCurrentAddressSpace\" session=yes").size(), 2u);
	// One listing at the log-on and one after each of the two switches. The commands spaces and
	// space without a name print what is already loaded and send nothing.
	EXPECT_EQ(theStandin.requests("XMLCommand command=\"GetAddressSpaces\" session=yes").size(), 3u);
}

TEST(xwQueryCommands, AddSpaceSendsNameAndDescriptionAndReloads)
{
	// The fault has a call number, so the first AddAddressSpace succeeds and only the second is
	// refused.
	StandinRun theStandin(kQueryFixture,
	                      "\"faults\": [{\"command\": \"AddAddressSpace\", \"call\": 2, \"error\": {\"code\": 4713, "
	                      "\"message\": \"The address space exists.\"}}]");
	ASSERT_TRUE(theStandin.started());
	const QvcmdResult theResult = theStandin.run("addSpace Lab;addSpace Lab again");
	EXPECT_EQ(theResult.itsExitCode, 255) << theResult.itsOutput;
	EXPECT_EQ(messageLines(theResult.itsOutput), std::vector<std::string>{"The address space exists."});
	EXPECT_EQ(theStandin.requests("XMLCommand command=\"AddAddressSpace\" session=yes").size(), 2u);
	// The log-on's listing and the reload after the first; none after the refused one.
	EXPECT_EQ(theStandin.requests("XMLCommand command=\"GetAddressSpaces\" session=yes").size(), 2u);
}

TEST(xwQueryCommands, AddSpaceTakesAQuotedWordAsOneAndRefusesMore)
{
	// The demo data set keeps the spaces that are added.
	StandinRun theStandin("../../../standin/fixtures/demo.json");
	ASSERT_TRUE(theStandin.started());
	// A refused command does not stop the line: the two after it still run. Choosing "Lab 2" at
	// the end works only if the list was loaded again after the first addSpace.
	const QvcmdResult theResult = theStandin.runAs("admin", "demo-admin-password",
	                                               "addSpace \"Lab 2\" \"Second lab\";"
	                                               "addSpace Spare \"two words\" more;"
	                                               "addSpace;"
	                                               "space \"Lab 2\";space");
	// The failures in the middle decide the exit code, although the last two commands succeed.
	EXPECT_EQ(theResult.itsExitCode, 255) << theResult.itsOutput;
	EXPECT_EQ(messageLines(theResult.itsOutput),
	          (std::vector<std::string>{"Unknown argument \"more\".", "Command missing an argument."}));
	// "Lab 2" has 5 characters: 45 spaces fill the column of 50 and one more separates the
	// description.
	EXPECT_NE(theResult.itsOutput.find("Lab 2" + std::string(46, ' ') + "Second lab\n"), std::string::npos)
	    << theResult.itsOutput;
	// Only the first reached the central server.
	EXPECT_EQ(theStandin.requests("XMLCommand command=\"AddAddressSpace\" session=yes").size(), 1u);
}

TEST(xwQueryCommands, CountFreeAddresses)
{
	StandinRun theStandin(kQueryFixture);
	ASSERT_TRUE(theStandin.started());
	// The fixture counts 253 for the mask 24; without a mask its answer has no count.
	const QvcmdResult theResult =
	    theStandin.run("countFreeAddresses 10.0.0.0/24;countFreeAddresses 10.0.0.0;countFreeAddresses /24;quit 0");
	EXPECT_EQ(theResult.itsExitCode, 0) << theResult.itsOutput;
	EXPECT_EQ(theResult.itsOutput, "253\n0\n0\n");
	EXPECT_EQ(theStandin.requests("XMLCommand command=\"CountFreeAddresses\" session=yes").size(), 3u);
	// A user without the module is refused by the client before anything is sent, so the number of
	// requests stays at 3.
	const QvcmdResult theRefused = theStandin.runAs("noipam", "noipam-password", "countFreeAddresses 10.0.0.0/24");
	EXPECT_EQ(messageLines(theRefused.itsOutput), std::vector<std::string>{"The IPAM module hasn't been loaded."});
	EXPECT_EQ(theStandin.requests("XMLCommand command=\"CountFreeAddresses\" session=yes").size(), 3u);
}

TEST(xwQueryCommands, BackupSendsThePathAndTheOverwriteFlag)
{
	StandinRun theStandin(kQueryFixture,
	                      "\"expectedPayloads\": [{\"type\": \"Backup\", \"call\": 1, \"fields\": {\"path\": "
	                      "\"/srv/backup/central.bak\", \"overwrite\": 1}}, {\"type\": \"Backup\", \"call\": 2, "
	                      "\"fields\": {\"path\": \"\", \"overwrite\": 0}}],"
	                      "\"faults\": [{\"type\": \"Backup\", \"call\": 3, \"error\": {\"code\": 4714, \"message\": "
	                      "\"The backup file exists.\"}}]");
	ASSERT_TRUE(theStandin.started());
	const QvcmdResult theResult = theStandin.run("backup -f /srv/backup/central.bak;backup;quit 0");
	EXPECT_EQ(theResult.itsExitCode, 0) << theResult.itsOutput;
	EXPECT_EQ(theResult.itsOutput, "");
	// The length is that of the path, 23 characters for /srv/backup/central.bak. A plain backup
	// sends an empty path and leaves the choice of the file to the other side.
	EXPECT_EQ(theStandin.notes("Backup"), (std::vector<std::string>{"flag=1 length=23", "flag=0 length=0"}));
	// The path is the central server's: the client made no such file.
	EXPECT_FALSE(std::filesystem::exists("/srv/backup/central.bak"));
	const QvcmdResult theRefused = theStandin.run("backup /srv/backup/central.bak;echo after");
	EXPECT_EQ(theRefused.itsExitCode, 255);
	EXPECT_EQ(messageLines(theRefused.itsOutput), std::vector<std::string>{"The backup file exists."});
	const QvcmdResult theClerk = theStandin.runAs("clerk", "clerk-password", "backup");
	EXPECT_EQ(messageLines(theClerk.itsOutput),
	          std::vector<std::string>{"You do not have the correct access privileges."});
	// Still the three requests of the first two runs: the clerk's command was refused without one.
	EXPECT_EQ(theStandin.requests("Backup").size(), 3u);
}

TEST(xwQueryWindowSkin, TablePrintsColumnsAsWideAsTheirLongestTextAndTheLastUnpadded)
{
	xwHistoryQueryWindowSkin* const theSkin = xwHistoryQueryWindowSkin::create();
	xwHistoryQueryWindow& theWindow = *static_cast<xwHistoryQueryWindow*>(theSkin->getGuts());
	// The entry with the null name ends the list of columns.
	const xwTree::columnInfo theColumns[] = {{"Type", 0}, {"Name", 0}, {"Data", 0}, {nullptr, 0}};
	theWindow.getResultTree().setColumns(theColumns);
	// The four nodes are filled in order through the returned iterator, so the number here must
	// match the setStr calls below. Tabs separate the fields. The literals with letters of two
	// bytes are split before the "b", which would otherwise be read as another digit of the hex
	// escape.
	auto theNode = theWindow.getResultTree().addNodes(nullptr, 4);
	// A row with more fields than columns, one with fewer, and an empty field.
	(*theNode++)->setStr("DNS Zone\texample.com.\tadd\textra");
	(*theNode++)->setStr("A\t\tx");
	(*theNode++)->setStr("Zone");
	// Widths count characters: a name of two-byte letters takes no more room than its letters.
	(*theNode++)->setStr("A\tl\xC3\xA4" "b\xC3\xB6r\ty");
	// The first column is 8 wide ("DNS Zone") and the second 12 ("example.com."), each followed by
	// one space. The row with the empty name therefore has 7 + 1 + 12 + 1 = 21 spaces after "A".
	// The field beyond the last column is dropped, and a row that ends early is not padded.
	std::ostringstream theTable;
	theSkin->print(theTable, true);
	EXPECT_EQ(theTable.str(), "Type     Name         Data\n" + std::string(79, '-') +
	                              "\nDNS Zone example.com. add\n"
	                              "A" + std::string(21, ' ') + "x\n"
	                              "Zone\n"
	                              "A        l\xC3\xA4" "b\xC3\xB6r        y\n");
	// The record form tells an empty field from a missing one: the empty name is printed as "Name:
	// " with nothing after it, while the row "Zone" has no Name or Data line at all.
	std::ostringstream theRecords;
	theSkin->print(theRecords, false);
	EXPECT_EQ(theRecords.str(), "--------------------\nType: DNS Zone\nName: example.com.\nData: add\n"
	                            "--------------------\nType: A\nName: \nData: x\n"
	                            "--------------------\nType: Zone\n"
	                            "--------------------\nType: A\nName: l\xC3\xA4" "b\xC3\xB6r\nData: y\n");
	delete theSkin;
}
