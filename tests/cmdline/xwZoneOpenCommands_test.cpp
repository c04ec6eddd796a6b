// Opening, saving, closing and reloading zones through the real qvcmd against the real stand-in:
// the messages of names that find no zone or no master, the current zone and "-", save with its
// comment, its range items and the auto-assignment of an address, a save answered with server
// messages, close and refresh with and without the questions of a terminal, and zoneModified.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>

#include <algorithm>
#include <list>
#include <string>
#include <vector>

#include "client/support/qvStandinSession.h"
#include "netrequests/vuzNReqGetObjectLog.h"
#include "support/qvRawRequest.h"
#include "xwQvcmdTerminal.h"
#include "xwZoneCommands.h"

using xwcmdtest::linesOf;
using xwcmdtest::QvcmdResult;
using xwzonetest::zoneLine;

namespace
{
typedef std::vector<std::string> Lines;

class xwZoneOpenCommands : public xwzonetest::ZoneCommandsTest
{
protected:
	// The save comments of the zone's history at the stand-in, oldest first.
	std::vector<std::string> saveComments(un32 inZoneID) const
	{
		qvtest::HandlerPtr theConnection = qvclienttest::loggedOn(*itsStandin, "admin", xwzonetest::kAdminPassword);
		std::vector<std::string> theComments;
		if (!theConnection)
			return theComments;
		std::list<xwObjectLogEntry> theEntries;
		vuzNReqGetObjectLog theRequest;
		theRequest.getObjectLog(inZoneID, objectType_dnsZone, &theEntries);
		EXPECT_EQ(qvtest::runRequest(*theConnection, theRequest), 0);
		for (const xwObjectLogEntry& theEntry : theEntries)
			theComments.push_back(theEntry.saveComment);
		return theComments;
	}
};
}

TEST_F(xwZoneOpenCommands, NamesThatOpenNothing)
{
	struct Case
	{
		const char* itsInput;
		Lines itsOutput;
		int itsExitCode = 255;
	};
	const Case theCases[] = {
	    {"print -\nopen -\nclose -\n",
	     {"65535 No zone has been selected.", "65535 No zone has been selected.", "65535 No zone has been selected."}},
	    {"open\nclose\n", {"65535 Command missing an argument.", "65535 Command missing an argument."}},
	    {"open nosuch.example\nprint nosuch.example.\n",
	     {"65535 Master zone \"nosuch.example.\" not found.", "65535 Master zone \"nosuch.example.\" not found."}},
	    {"open ns2.a.b.:external:copy.example.\n",
	     {"65535 Could not open the zone \"ns2.a.b.:external:copy.example.\" because it is not a master zone."}},
	    // A failed open fails the command; the zone opened before is no longer the current one.
	    {"open example.com\nopen nosuch.example.\nprint -\n",
	     {"65535 Master zone \"nosuch.example.\" not found.", "65535 No zone has been selected."}},
	    {"open example.com\nclose -\nprint -\n", {"65535 No zone has been selected."}},
	    {"close clean.example\n", {"65535 The zone \"clean.example\" is not open."}},
	    {"open example.com\nclose clean.example.\n", {"65535 The zone \"clean.example.\" is not open."}},
	    // A zone not open is not modified, and leaves no current zone.
	    {"open clean.example\nzoneModified example.com\nprint -\n", {"false", "65535 No zone has been selected."}},
	    // "-" is no shorthand here: it names no zone, even with a modified zone current.
	    {"open example.com\nadd - -1 extra A 10.0.0.7\nzoneModified -\nprint -\n",
	     {"false", "65535 No zone has been selected."}},
	};
	for (const Case& theCase : theCases)
	{
		const QvcmdResult theResult = run(theCase.itsInput);
		EXPECT_EQ(linesOf(theResult.itsOutput), theCase.itsOutput) << theCase.itsInput;
		EXPECT_EQ(theResult.itsExitCode, theCase.itsExitCode) << theCase.itsInput;
	}
}

TEST_F(xwZoneOpenCommands, AZoneThatCannotBeOpenedFailsTheCommandLine)
{
	// The commands of the command line: the failed open sets the exit code that quit keeps.
	const struct
	{
		const char* itsCommands;
		const char* itsLine;
	} theCases[] = {
	    {"open nosuch.example.;quit", "65535 Master zone \"nosuch.example.\" not found."},
	    {"open ns2.a.b.:external:copy.example.;quit",
	     "65535 Could not open the zone \"ns2.a.b.:external:copy.example.\" because it is not a master zone."},
	};
	for (const auto& theCase : theCases)
	{
		std::vector<std::string> theArguments{"-q"};
		for (const std::string& theArgument : logonArguments("admin"))
			theArguments.push_back(theArgument);
		theArguments.push_back(theCase.itsCommands);
		const QvcmdResult theResult = itsRunner.run(theArguments);
		EXPECT_EQ(linesOf(theResult.itsOutput), Lines{theCase.itsLine}) << theCase.itsCommands;
		EXPECT_EQ(theResult.itsExitCode, 255) << theCase.itsCommands << "\n" << theResult.itsError;
	}
	EXPECT_EQ(journalCount("OpenZone"), 0u) << itsStandin->journal();
}

TEST_F(xwZoneOpenCommands, TheCurrentZoneAndItsNames)
{
	// The views' zones by their unique names; the bare name with and without its dot is one zone.
	const QvcmdResult theResult = run("open Internal:SPLIT.example\nprint -\nopen external:split.example.\nprint -\n"
	                                  "open example.com\nadd - -1 extra A 10.0.0.7\nzoneModified example.com.\n"
	                                  "open example.com.\nprint - 12\nclose example.com\nzoneModified example.com\n");
	EXPECT_EQ(linesOf(theResult.itsOutput),
	          (Lines{"@\t\tIN\tSOA\tns2.a.b.\thostmaster\t1\t3600\t600\t86400\t300",
	                 "@\t\tIN\tSOA\tns2.a.b.\thostmaster\t2\t3600\t600\t86400\t300", "true", "extra\t\tIN\tA\t10.0.0.7",
	                 "false"}));
	EXPECT_EQ(theResult.itsExitCode, 0);
	EXPECT_EQ(journalCount("OpenZone"), 3u) << itsStandin->journal();
	EXPECT_EQ(journalCount("UpdateZone"), 0u) << itsStandin->journal();
}

TEST_F(xwZoneOpenCommands, SaveSendsTheChangesWithTheComment)
{
	const QvcmdResult theSaved = run("open example.com\nsave -\nadd - -1 saved A 10.0.0.42\nsave - sc=\"two words\"\n"
	                                 "zoneModified -\nsave example.com\n");
	EXPECT_EQ(linesOf(theSaved.itsOutput), (Lines{"false"}));
	EXPECT_EQ(theSaved.itsExitCode, 0);
	// Only the save with a change reached the server.
	EXPECT_EQ(journalCount("UpdateZone"), 1u) << itsStandin->journal();
	EXPECT_EQ(saveComments(100), (std::vector<std::string>{"two words"}));

	// A second run finds the record at the server.
	const QvcmdResult theNext = run("print -l example.com 12-\n");
	EXPECT_EQ(linesOf(theNext.itsOutput), (Lines{"12 : saved\t\tIN\tA\t10.0.0.42"}));
}

TEST_F(xwZoneOpenCommands, SaveItemsAndRanges)
{
	struct Case
	{
		const char* itsSave;
		Lines itsOutput;
	};
	const Case theCases[] = {
	    {"save - range=10.0.0.0/8", {"65535 The range could not be found."}},
	    {"save - range=10.0.0", {"65535 \"10.0.0\" is not a legal IP address."}},
	    {"save - ip=1.2.3.4", {"65535 Incorrect argument for a command."}},
	    {"save - range=10.9.0.0/24", {"65535 The range \"10.9.0.0/24\" does not allow auto assignment of IP addresses."}},
	};
	for (const Case& theCase : theCases)
	{
		const QvcmdResult theResult =
		    run(std::string("open example.com\nadd - -1 auto A\n") + theCase.itsSave + "\nzoneModified example.com\n");
		Lines theExpected = theCase.itsOutput;
		theExpected.push_back("true");
		EXPECT_EQ(linesOf(theResult.itsOutput), theExpected) << theCase.itsSave;
		EXPECT_EQ(theResult.itsExitCode, 255) << theCase.itsSave;
	}
	EXPECT_EQ(journalCount("UpdateZone"), 0u) << itsStandin->journal();

	// The auto-assign range gives the record the lowest address no A record holds.
	const QvcmdResult theAssigned =
	    run("open example.com\nadd - -1 auto A\nsave - range=10.0.0.0/24 sc=assigned\nprint - 12\nzoneModified example.com\n");
	EXPECT_EQ(linesOf(theAssigned.itsOutput), (Lines{"auto\t\tIN\tA\t10.0.0.0", "false"}));
	EXPECT_EQ(theAssigned.itsExitCode, 0);
	EXPECT_EQ(journalCount("UpdateZone"), 1u) << itsStandin->journal();
}

TEST_F(xwZoneOpenCommands, ASaveWithServerMessagesReloadsTheZone)
{
	const QvcmdResult theResult =
	    run("open messages.example\nadd - -1 m A 10.0.3.1\nsave - sc=x\nprint -\nzoneModified messages.example\n");
	EXPECT_EQ(linesOf(theResult.itsOutput),
	          (Lines{"The server reloaded the zone with a warning",
	                 // The stand-in's serial after a save.
	                 "@\t\tIN\tSOA\tns1.a.b.\thostmaster\t6\t3600\t600\t86400\t300", "@\t\tIN\tNS\tns1.a.b.",
	                 "m\t\tIN\tA\t10.0.3.1", "false"}));
	EXPECT_EQ(theResult.itsExitCode, 0);
	// The reload is a second open.
	EXPECT_EQ(journalCount("OpenZone"), 2u) << itsStandin->journal();
	EXPECT_EQ(journalCount("UpdateZone"), 1u) << itsStandin->journal();
}

TEST_F(xwZoneOpenCommands, ScriptsDropUnsavedChanges)
{
	// close - and the quit at the end of a script close without saving, and without asking.
	const QvcmdResult theResult = runScript("open example.com\nadd - -1 dropped A 10.0.0.8\nclose -\n"
	                                        "print example.com 12\nadd - -1 dropped A 10.0.0.8\nquit\n");
	EXPECT_EQ(theResult.itsOutput, "");
	EXPECT_EQ(theResult.itsExitCode, 0);
	EXPECT_EQ(journalCount("OpenZone"), 2u) << itsStandin->journal();
	EXPECT_EQ(journalCount("UpdateZone"), 0u) << itsStandin->journal();

	const QvcmdResult theAll = runScript("open example.com\nopen clean.example\nadd - -1 gone A 10.0.1.9\ncloseAll\n"
	                                     "print -\nzoneModified clean.example\nquit\n");
	EXPECT_EQ(linesOf(theAll.itsOutput), (Lines{"Error in file \"" + itsRunner.directory().path() +
	                                                "/zone.scr\", line 5. 65535 No zone has been selected.",
	                                            "false"}));
}

TEST_F(xwZoneOpenCommands, RefreshOpensOrReloads)
{
	const QvcmdResult theResult =
	    run("refresh clean.example\nprint -\nadd - -1 more A 10.0.1.2\nrefresh clean.example\nprint -\n"
	        "refresh nosuch.example\n");
	const Lines theClean{"@\t\tIN\tSOA\tns1.a.b.\thostmaster\t7\t3600\t600\t86400\t300", "@\t\tIN\tNS\tns1.a.b.",
	                     "host\t\tIN\tA\t10.0.1.1"};
	Lines theExpected = theClean;
	theExpected.insert(theExpected.end(), theClean.begin(), theClean.end());
	// A zone that does not exist fails the command.
	theExpected.push_back("65535 Master zone \"nosuch.example.\" not found.");
	EXPECT_EQ(linesOf(theResult.itsOutput), theExpected);
	EXPECT_EQ(theResult.itsExitCode, 255);
	EXPECT_EQ(journalCount("OpenZone"), 2u) << itsStandin->journal();
}

TEST_F(xwZoneOpenCommands, OnATerminalModifiedZonesAskFirst)
{
	xwcmdtest::TerminalSession theTerminal(logonArguments("admin"));
	ASSERT_TRUE(theTerminal.started());
	int thePrompts = 1;
	auto theCommand = [&](const std::string& inLine) {
		theTerminal.type(inLine + "\n");
		++thePrompts;
		EXPECT_TRUE(theTerminal.waitFor("qvcmd> ", thePrompts, 20000)) << inLine << "\n" << theTerminal.text();
	};
	ASSERT_TRUE(theTerminal.waitFor("qvcmd> ", thePrompts, 20000)) << theTerminal.text();
	theCommand("open example.com");
	theCommand("add - -1 kept A 10.0.0.7");

	// "no" to the reload keeps the changes, and fails.
	theTerminal.type("refresh example.com\n");
	ASSERT_TRUE(theTerminal.waitFor(
	    "Are you sure you want to reload the zone.  Unsaved changes will be lost. [Yes/No] ", 1, 20000))
	    << theTerminal.text();
	theCommand("n");
	// Cancel to the zone window's save question keeps the window.
	theTerminal.type("close -\n");
	ASSERT_TRUE(theTerminal.waitFor("[Yes/No/Cancel] ", 1, 20000)) << theTerminal.text();
	theCommand("c");
	theCommand("zoneModified example.com");
	// No drops the changes and closes it.
	theTerminal.type("close -\n");
	ASSERT_TRUE(theTerminal.waitFor("[Yes/No/Cancel] ", 2, 20000)) << theTerminal.text();
	theCommand("n");
	theCommand("zoneModified example.com");
	theTerminal.type("quit\n");
	// The refused reload and close failed without a message.
	EXPECT_EQ(theTerminal.finish(), 255) << theTerminal.text();
	EXPECT_EQ(theTerminal.count("65535 "), 0) << theTerminal.text();
	EXPECT_EQ(theTerminal.count("true\r\n"), 1) << theTerminal.text();
	EXPECT_EQ(theTerminal.count("false\r\n"), 1) << theTerminal.text();
	EXPECT_EQ(journalCount("OpenZone"), 1u) << itsStandin->journal();
	EXPECT_EQ(journalCount("UpdateZone"), 0u) << itsStandin->journal();
}

// Without -q the end of a standard input that is no terminal cannot answer the save question (its
// end answers Cancel): the program still ends, and the unsaved change is dropped, not saved.
TEST_F(xwZoneOpenCommands, TheEndOfAPipedInputClosesAModifiedZoneWithoutSaving)
{
	for (const char* theLast : {"", "quit\n"})
	{
		const xwcmdtest::QvcmdResult theResult =
		    itsRunner.run(logonArguments("admin"), std::string("open example.com\nadd - -1 kept A 10.0.0.7\n") + theLast);
		EXPECT_EQ(theResult.itsExitCode, 0) << theLast << theResult.itsOutput;
		EXPECT_LE(std::count(theResult.itsOutput.begin(), theResult.itsOutput.end(), ']'), 1) << theResult.itsOutput;
	}
	EXPECT_EQ(journalCount("UpdateZone"), 0u) << itsStandin->journal();
}

TEST_F(xwZoneOpenCommands, AFailedSaveFailsTheCommandAndKeepsTheChanges)
{
	// The stand-in refuses its second save.
	const QvcmdResult theResult = run("open clean.example\nadd - -1 first A 10.0.1.3\nsave -\n"
	                                  "add - -1 second A 10.0.1.4\nsave -\nzoneModified clean.example\n");
	// The thread's error is shown while it runs; every other command succeeds.
	EXPECT_EQ(linesOf(theResult.itsOutput), (Lines{"Error: The second save is refused.", "true"}));
	EXPECT_EQ(theResult.itsExitCode, 255);
	EXPECT_EQ(journalCount("UpdateZone"), 2u) << itsStandin->journal();
}

TEST_F(xwZoneOpenCommands, RefreshReloadsTheZoneListAndFindsANewZone)
{
	// The stand-in serves a copy of the fixture, which gets a zone while qvcmd runs.
	const std::string theFixture = itsRunner.writeFile("zones.json", qvTempDirectory::read(fixturePath("qvcmdzones.json")));
	for (const char* theZoneFile : {"qvcmdzones-example.zone", "qvcmdzones-clean.zone"})
		itsRunner.writeFile(theZoneFile, qvTempDirectory::read(fixturePath(theZoneFile)));
	startStandin(theFixture);
	const size_t theLoads = journalCount("GetDNSData");

	xwcmdtest::TerminalSession theTerminal(logonArguments("admin"));
	ASSERT_TRUE(theTerminal.started());
	ASSERT_TRUE(theTerminal.waitFor("qvcmd> ", 1, 20000)) << theTerminal.text();
	theTerminal.type("open later.example\n");
	ASSERT_TRUE(theTerminal.waitFor("qvcmd> ", 2, 20000)) << theTerminal.text();
	EXPECT_EQ(theTerminal.count("65535 Master zone \"later.example.\" not found."), 1) << theTerminal.text();

	std::string theText = qvTempDirectory::read(theFixture);
	const std::string theAnchor = "{\"id\": 100, \"name\": \"example.com.\"";
	ASSERT_NE(theText.find(theAnchor), std::string::npos);
	theText.insert(theText.find(theAnchor),
	               "{\"id\": 104, \"name\": \"later.example.\", \"flags\": [true, true, true, true, true, true, true], "
	               "\"records\": [{\"id\": 1400, \"name\": \"later.example.\", \"type\": 6, \"data\": "
	               "\"ns1.a.b.\\thostmaster.later.example.\\t9\\t3600\\t600\\t86400\\t300\"}]},\n");
	qvTempDirectory::write(theFixture, theText);
	struct stat theStat{};
	ASSERT_EQ(::stat(theFixture.c_str(), &theStat), 0);
	timeval theTimes[2];
	theTimes[0].tv_sec = theStat.st_mtim.tv_sec + 10;
	theTimes[0].tv_usec = 0;
	theTimes[1] = theTimes[0];
	ASSERT_EQ(::utimes(theFixture.c_str(), theTimes), 0);

	theTerminal.type("refresh\n");
	ASSERT_TRUE(theTerminal.waitFor("qvcmd> ", 3, 20000)) << theTerminal.text();
	theTerminal.type("print later.example\n");
	ASSERT_TRUE(theTerminal.waitFor("qvcmd> ", 4, 20000)) << theTerminal.text();
	// The first open failed, and its exit code stays.
	theTerminal.type("quit\n");
	EXPECT_EQ(theTerminal.finish(), 255) << theTerminal.text();
	EXPECT_EQ(theTerminal.count("@\t\tIN\tSOA\tns1.a.b.\thostmaster\t9\t3600\t600\t86400\t300\r\n"), 1)
	    << theTerminal.text();
	EXPECT_EQ(journalCount("GetDNSData"), theLoads + 2) << itsStandin->journal();
}
