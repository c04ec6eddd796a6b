// Zone creation and zone files with the real qvcmd against a real stand-in: the argument checks of
// addZone and import, new zones saved with their replication and slave copies, imports of good and
// bad zone files (with aging values through a zone restore), replaceZone and export.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/qvTempDirectory.h"
#include "xwStandinRun.h"

using xwcmdtest::QvcmdResult;
using xwcmdtest::StandinRun;
using xwcmdtest::messageLines;

namespace
{
constexpr const char* kCreateFixture = "qvcmd-zones.json";

// A zone file with relative names under an $ORIGIN.
constexpr const char* kRelativeZone =
    "$ORIGIN new.a.b.\n"
    "$TTL 3600\n"
    "@ IN SOA ns1.a.b. hostmaster.a.b. 1 3600 600 86400 300\n"
    "@ IN NS ns1.a.b.\n"
    "www IN A 10.0.0.80\n"
    "mail 600 IN A 10.0.0.25\n";
constexpr const char* kNoSOAZone = "$ORIGIN new.a.b.\nwww IN A 10.0.0.80\n";
constexpr const char* kIncludeZone =
    "$ORIGIN new.a.b.\n"
    "@ IN SOA ns1.a.b. hostmaster.a.b. 1 3600 600 86400 300\n"
    "$INCLUDE other.zone\n";
constexpr const char* kAgingZone =
    "$ORIGIN aged.a.b.\n"
    "@ IN SOA ns1.a.b. hostmaster.a.b. 1 3600 600 86400 300\n"
    "old [AGE:3600000] 60 IN A 10.0.0.9\n";

struct CheckCase
{
	const char* itsCommand;
	const char* itsMessage;
};

// The files of a test in the runner's folder; the three bad files' messages.
struct ZoneFiles
{
	explicit ZoneFiles(const StandinRun& inStandin)
	{
		itsRelative = inStandin.runner().writeFile("relative.zone", kRelativeZone);
		itsNoSOA = inStandin.runner().writeFile("nosoa.zone", kNoSOAZone);
		itsInclude = inStandin.runner().writeFile("include.zone", kIncludeZone);
		itsAging = inStandin.runner().writeFile("aging.zone", kAgingZone);
		itsMissing = inStandin.runner().directory().path() + "/missing.zone";
	}
	std::vector<std::string> badFileMessages() const
	{
		return {"Error opening file \"" + itsMissing + "\".",
		        "Error in file \"" + itsNoSOA + "\" line 2. Missing SOA record.",
		        "Error in file \"" + itsInclude + "\" line 3. Include not supported."};
	}
	std::string itsRelative, itsNoSOA, itsInclude, itsAging, itsMissing;
};
}

TEST(xwZoneCreateCommands, AddZoneAndImportArgumentChecks)
{
	StandinRun theStandin(kCreateFixture);
	ASSERT_TRUE(theStandin.started());
	const std::vector<CheckCase> theCases{
	    {"addZone -aging z.a.b ns1.a.b", "Incorrect argument for a command."},
	    {"import -aging z.a.b ns1.a.b contact=me f.zone", "Incorrect argument for a command."},
	    {"addZone dp=/domain z.a.b win1.a.b", "You need to specify the -DS argument if the zone is suppose to be dynamic"},
	    {"addZone z.a.b", "Command missing an argument."},
	    {"addZone - ns1.a.b", "No zone has been selected."},
	    {"addZone z.a.b nosuch", "You are not connected to the server \"nosuch.\"."},
	    {"addZone z.a.b down.a.b", "You do not have access privileges to create new zones."},
	    {"addZone z.a.b noslave.a.b", "You do not have access privileges to create new zones."},
	    {"addZone win1.a.b.::z.a.b ns1.a.b", "Server specified in a zone name needs to be the same as the master server."},
	    {"addZone a..b ns1.a.b", "\"a..b.\" is not a legal zone name."},
	    {"addZone FWD.a.b ns1.a.b", "The zone \"FWD.a.b.\" already exists on server \"ns1.a.b.\"."},
	    {"addZone w:z.a.b ns1.a.b", "View \"w\" not found on server \"ns1.a.b.\"."},
	    {"addZone z.a.b ns1.a.b a:b:c", "\"a:b:c\" is not a legal zone name."},
	    {"addZone z.a.b ns1.a.b nosuch", "You are not connected to the server \"nosuch.\"."},
	    {"addZone z.a.b ns1.a.b noslave.a.b", "You do not have access privileges to add slave zones to server \"noslave.a.b.\"."},
	    {"addZone z.a.b ns1.a.b cloud.a.b", "You do not have access privileges to add slave zones to server \"cloud.a.b.\"."},
	    {"addZone z.a.b ns1.a.b win1.a.b:w", "View \"w\" not found on server \"win1.a.b:w\"."},
	    {"import z.a.b ns1.a.b", "Command missing an argument."},
	};
	std::string theCommands;
	std::vector<std::string> theMessages;
	for (const CheckCase& theCase : theCases)
	{
		theCommands += std::string(theCase.itsCommand) + ";";
		theMessages.push_back(theCase.itsMessage);
	}
	const QvcmdResult theResult = theStandin.run(theCommands + "zones ns1.a.b ignoreslaves ignorereverse");
	EXPECT_EQ(messageLines(theResult.itsOutput), theMessages);
	// No window opened: no new zone among the listed ones, and nothing was sent.
	EXPECT_EQ(theResult.itsOutput.find("z.a.b."), std::string::npos) << theResult.itsOutput;
	EXPECT_TRUE(theStandin.requests("CreateZone").empty());
	EXPECT_TRUE(theStandin.requests("ZoneRestore").empty());
}

TEST(xwZoneCreateCommands, AServerWithOnlyNamedViewsNeedsAViewName)
{
	// ns9 has the view internal and no default view.
	StandinRun theStandin("qvcmd-views.json");
	ASSERT_TRUE(theStandin.started());
	const QvcmdResult theResult =
	    theStandin.run("addZone z.a.b ns9.a.b;addZone z.a.b ns8.a.b ns9.a.b;"
	                   "addZone Internal:z.a.b ns9.a.b ns8.a.b;print -;save -;quit 0");
	EXPECT_EQ(messageLines(theResult.itsOutput),
	          (std::vector<std::string>{"View name missing for server \"ns9.a.b.\".",
	                                    "View name missing for server \"ns9.a.b\"."}));
	EXPECT_EQ(theResult.itsExitCode, 0) << theResult.itsOutput;
	EXPECT_EQ(theStandin.notes("CreateZone"),
	          std::vector<std::string>{"server=2 view=internal replication=0 partition= fields=0 records=4"});
	EXPECT_NE(theResult.itsOutput.find("@\t\tIN\tNS\tns8.a.b.\n@\t\tIN\tNS\tns9.a.b.\n"), std::string::npos)
	    << theResult.itsOutput;
	EXPECT_EQ(theStandin.notes("CreateSlaveZone"), std::vector<std::string>{"server=1 type=1 masters="});
}

TEST(xwZoneCreateCommands, ADirectoryZoneIsCreatedWithItsPartition)
{
	StandinRun theStandin(kCreateFixture,
	                      "\"expectedPayloads\": ["
	                      "{\"type\": \"CreateZone\", \"call\": 1, \"fields\": {\"replication\": 2, \"partition\": \"\", "
	                      "\"adIntegrated\": 1}},"
	                      "{\"type\": \"CreateZone\", \"call\": 2, \"fields\": {\"replication\": 4, "
	                      "\"partition\": \"dom.a.b\"}}]");
	ASSERT_TRUE(theStandin.started());
	// A directory-integrated new zone gets no slave copies, so the slave argument sends nothing.
	const QvcmdResult theResult =
	    theStandin.run("addZone -DS dp=/Domain z.a.b win1.a.b win2.a.b;save -;"
	                   "addZone -DS dp=dom.a.b z2.a.b win1.a.b;save -;zones -n win1.a.b;quit 0");
	EXPECT_EQ(theResult.itsExitCode, 0) << theResult.itsOutput;
	EXPECT_EQ(theStandin.notes("CreateZone"),
	          (std::vector<std::string>{"server=2 view= replication=2 partition= fields=0 records=2",
	                                    "server=2 view= replication=4 partition=dom.a.b fields=0 records=2"}));
	EXPECT_TRUE(theStandin.requests("CreateSlaveZone").empty());
	EXPECT_NE(theResult.itsOutput.find("z.a.b.                                             master  dyn DS    \n"),
	          std::string::npos)
	    << theResult.itsOutput;
	// The central server keeps the zone directory-integrated: a second run lists it so.
	const QvcmdResult theSecond = theStandin.run("zones -n win1.a.b;quit 0");
	EXPECT_NE(theSecond.itsOutput.find("z.a.b.                                             master  dyn DS    \n"),
	          std::string::npos)
	    << theSecond.itsOutput;
}

TEST(xwZoneCreateCommands, AnExpectedPayloadThatDiffersFailsTheSave)
{
	StandinRun theStandin(kCreateFixture, "\"expectedPayloads\": [{\"type\": \"CreateZone\", \"fields\": "
	                                      "{\"replication\": 1}}]");
	ASSERT_TRUE(theStandin.started());
	const QvcmdResult theResult = theStandin.run("addZone -DS dp=/domain z.a.b win1.a.b;save -");
	EXPECT_EQ(theResult.itsExitCode, 255);
	EXPECT_EQ(messageLines(theResult.itsOutput),
	          std::vector<std::string>{"The payload differs from the expected one at replication: \"2\" instead of \"1\"."});
	EXPECT_EQ(theStandin.requests("CreateZone").size(), 1u);
}

TEST(xwZoneCreateCommands, TheStarTakesEveryViewThatTakesSlaveZones)
{
	StandinRun theStandin(kCreateFixture);
	ASSERT_TRUE(theStandin.started());
	// Master view ns1's default; the star takes ns1's view v, win1, win2 and odd (not the cloud
	// service, the server without slave rights or the inaccessible one), and ignores what follows.
	const QvcmdResult theResult = theStandin.run("addZone z.a.b win1.a.b * ns1.a.b;zones -n ignorereverse;quit 0");
	EXPECT_EQ(theResult.itsExitCode, 0) << theResult.itsOutput;
	std::vector<std::string> theSlaves;
	for (const std::string& theLine : xwcmdtest::linesOf(theResult.itsOutput))
		if (theLine.find("::z.a.b.") != std::string::npos || theLine.find(":v:z.a.b.") != std::string::npos)
			theSlaves.push_back(theLine.substr(0, theLine.find(' ')));
	std::sort(theSlaves.begin(), theSlaves.end());
	EXPECT_EQ(theSlaves, (std::vector<std::string>{"ns1.a.b.::z.a.b.", "ns1.a.b.:v:z.a.b.", "odd.a.b.::z.a.b.",
	                                                 "win2.a.b.::z.a.b."}));
}

TEST(xwZoneCreateCommands, ANewZoneWithSlavesOnItsOwnServerIsSaved)
{
	// The slave copies go out without master addresses, naming the new master zone (the first new
	// zone ID above the fixture's).
	StandinRun theStandin(kCreateFixture, "\"expectedPayloads\": [{\"type\": \"CreateSlaveZone\", \"fields\": "
	                                      "{\"zone\": \"z.a.b.\", \"type\": 1, \"masters\": \"\", \"masterZone\": 301}}]");
	ASSERT_TRUE(theStandin.started());
	// Master on ns1's default view; the star adds ns1's view v, odd, win1 and win2 (the cache's
	// order): one NS record per server, the last slave's server directly below the SOA.
	const std::vector<std::string> theNS{"@\t\tIN\tNS\twin2.a.b.", "@\t\tIN\tNS\twin1.a.b.", "@\t\tIN\tNS\todd.a.b.",
	                                     "@\t\tIN\tNS\tns1.a.b."};
	// What follows the star is not read: an unknown server there is no error.
	const QvcmdResult theResult = theStandin.run("addZone z.a.b ns1.a.b * nosuch.a.b;print -;save -;quit 0");
	EXPECT_EQ(theResult.itsExitCode, 0) << theResult.itsOutput;
	std::vector<std::string> theLines = xwcmdtest::linesOf(theResult.itsOutput);
	ASSERT_EQ(theLines.size(), 5u) << theResult.itsOutput;
	EXPECT_EQ(std::vector<std::string>(theLines.begin() + 1, theLines.end()), theNS);
	EXPECT_EQ(theStandin.notes("CreateZone"),
	          std::vector<std::string>{"server=1 view= replication=0 partition= fields=0 records=6"});
	EXPECT_EQ(theStandin.notes("CreateSlaveZone"),
	          (std::vector<std::string>{"server=1 type=1 masters=", "server=4 type=1 masters=",
	                                    "server=2 type=1 masters=", "server=3 type=1 masters="}));
	// What the server stored, in a second run.
	const QvcmdResult theStored = theStandin.run("print ns1.a.b.::z.a.b;zones -n ignorereverse");
	theLines = xwcmdtest::linesOf(theStored.itsOutput);
	ASSERT_GE(theLines.size(), 5u) << theStored.itsOutput;
	EXPECT_EQ(std::vector<std::string>(theLines.begin() + 1, theLines.begin() + 5), theNS);
	EXPECT_NE(theStored.itsOutput.find("ns1.a.b.:v:z.a.b."), std::string::npos) << theStored.itsOutput;
}

TEST(xwZoneCreateCommands, AViewNamedTwiceGetsOneSlaveCopy)
{
	StandinRun theStandin(kCreateFixture);
	ASSERT_TRUE(theStandin.started());
	// The default view of win1 three times (the empty view part is the default view), and ns1's
	// view v in two letter cases.
	const QvcmdResult theResult =
	    theStandin.run("addZone z.a.b ns1.a.b win1.a.b WIN1.A.B win1.a.b: ns1.a.b:v ns1.a.b:V;print -;save -;quit 0");
	EXPECT_EQ(theResult.itsExitCode, 0) << theResult.itsOutput;
	EXPECT_EQ(theStandin.notes("CreateSlaveZone"),
	          (std::vector<std::string>{"server=2 type=1 masters=", "server=1 type=1 masters="}));
	EXPECT_EQ(xwcmdtest::linesOf(theResult.itsOutput).size(), 3u) << theResult.itsOutput;
}

TEST(xwZoneCreateCommands, ImportOfBadFilesChangesNothing)
{
	StandinRun theStandin(kCreateFixture);
	ASSERT_TRUE(theStandin.started());
	const ZoneFiles theFiles(theStandin);
	const QvcmdResult theResult =
	    theStandin.run("import new.a.b ns1.a.b " + theFiles.itsMissing + ";import new.a.b ns1.a.b " +
	                   theFiles.itsNoSOA + ";import new.a.b ns1.a.b " + theFiles.itsInclude + ";print -");
	std::vector<std::string> theExpected = theFiles.badFileMessages();
	theExpected.push_back("No zone has been selected.");
	EXPECT_EQ(messageLines(theResult.itsOutput), theExpected);
	EXPECT_TRUE(theStandin.requests("CreateZone").empty());
}

TEST(xwZoneCreateCommands, ImportOfRelativeNamesSavesThoseRecords)
{
	StandinRun theStandin(kCreateFixture);
	ASSERT_TRUE(theStandin.started());
	const ZoneFiles theFiles(theStandin);
	const QvcmdResult theImport =
	    theStandin.run("import new.a.b ns1.a.b win1.a.b " + theFiles.itsRelative + ";print -;save -;quit 0");
	EXPECT_EQ(theImport.itsExitCode, 0) << theImport.itsOutput;
	// The records relative to the zone; then the zone and its one slave copy are created.
	const std::vector<std::string> theLines = xwcmdtest::linesOf(theImport.itsOutput);
	ASSERT_EQ(theLines.size(), 4u) << theImport.itsOutput;
	EXPECT_EQ(theLines[1], "@\t\tIN\tNS\tns1.a.b.");
	EXPECT_EQ(theLines[2], "www\t\tIN\tA\t10.0.0.80");
	EXPECT_EQ(theLines[3], "mail\t600\tIN\tA\t10.0.0.25");
	// The four records and the default-TTL line.
	EXPECT_EQ(theStandin.notes("CreateZone"),
	          std::vector<std::string>{"server=1 view= replication=0 partition= fields=0 records=5"});
	EXPECT_EQ(theStandin.requests("CreateSlaveZone").size(), 1u);
	// A second run opens what was stored.
	const QvcmdResult theReopened = theStandin.run("print new.a.b");
	EXPECT_EQ(theReopened.itsExitCode, 0);
	const std::vector<std::string> theStored = xwcmdtest::linesOf(theReopened.itsOutput);
	ASSERT_EQ(theStored.size(), 4u) << theReopened.itsOutput;
	EXPECT_EQ(theStored[2], "www\t\tIN\tA\t10.0.0.80");
	EXPECT_EQ(theStored[3], "mail\t600\tIN\tA\t10.0.0.25");
}

TEST(xwZoneCreateCommands, ImportWithAgingRestoresTheZone)
{
	StandinRun theStandin(kCreateFixture);
	ASSERT_TRUE(theStandin.started());
	const ZoneFiles theFiles(theStandin);
	const std::string theOut = theStandin.runner().directory().path() + "/aged.out";
	const QvcmdResult theResult = theStandin.run("import -aging aged.a.b win1.a.b " + theFiles.itsAging +
	                                             ";print -;reloadZones;export -aging aged.a.b " + theOut + ";quit 0");
	EXPECT_EQ(theResult.itsExitCode, 0) << theResult.itsOutput;
	EXPECT_EQ(messageLines(theResult.itsOutput), std::vector<std::string>{"No zone has been selected."});
	EXPECT_EQ(theStandin.requests("ZoneRestore").size(), 1u);
	EXPECT_TRUE(theStandin.requests("OpenZone").empty());
	// What the server keeps comes back with the aging value (the file's default TTL is the SOA's
	// minimum).
	EXPECT_EQ(qvTempDirectory::read(theOut),
	          "$TTL 300\n"
	          "@\t\tIN\tSOA\tns1.a.b.\thostmaster.a.b.\t1\t3600\t600\t86400\t300\n"
	          "old\t[AGE:3600000]\t60\tIN\tA\t10.0.0.9\n");
}

TEST(xwZoneCreateCommands, AZoneRestoredByAnImportIsListedInTheSameSession)
{
	StandinRun theStandin(kCreateFixture);
	ASSERT_TRUE(theStandin.started());
	const ZoneFiles theFiles(theStandin);
	const std::string theImport = "import -aging aged.a.b win1.a.b " + theFiles.itsAging;
	const QvcmdResult theResult = theStandin.run(theImport + ";zones win1.a.b;" + theImport);
	// Listed at once, and a second import of it is refused before anything is sent.
	const std::vector<std::string> theLines = xwcmdtest::linesOf(theResult.itsOutput);
	EXPECT_TRUE(std::any_of(theLines.begin(), theLines.end(),
	                        [](const std::string& inLine) { return inLine.rfind("aged.a.b. ", 0) == 0; }))
	    << theResult.itsOutput;
	EXPECT_EQ(messageLines(theResult.itsOutput),
	          std::vector<std::string>{"The zone \"aged.a.b.\" already exists on server \"win1.a.b.\"."});
	EXPECT_EQ(theStandin.requests("ZoneRestore").size(), 1u);
}

TEST(xwZoneCreateCommands, ARefusedRestoreFailsTheImport)
{
	StandinRun theStandin(kCreateFixture,
	                      "\"faults\": [{\"type\": \"ZoneRestore\", \"error\": {\"code\": 4715, \"message\": "
	                      "\"Restoring is not allowed.\"}}]");
	ASSERT_TRUE(theStandin.started());
	const ZoneFiles theFiles(theStandin);
	const QvcmdResult theResult = theStandin.run("import -aging aged.a.b win1.a.b " + theFiles.itsAging);
	EXPECT_EQ(theResult.itsExitCode, 255);
	EXPECT_EQ(messageLines(theResult.itsOutput), std::vector<std::string>{"Restoring is not allowed."});
}

TEST(xwZoneCreateCommands, ExportOfAZoneAndOfWhatTheServerKeeps)
{
	StandinRun theStandin(kCreateFixture);
	ASSERT_TRUE(theStandin.started());
	const std::string theFolder = theStandin.runner().directory().path();
	const QvcmdResult theResult =
	    theStandin.run("export fwd.a.b " + theFolder + "/fwd.out;zoneModified fwd.a.b;export -aging win.a.b " + theFolder +
	                   "/win.out;export fwd.a.b;export -aging win.a.b;export fwd.a.b " + theFolder +
	                   "/nodir/x.zone;export - /dev/full;quit 0");
	EXPECT_EQ(messageLines(theResult.itsOutput),
	          (std::vector<std::string>{"Command missing an argument.", "Command missing an argument.",
	                                    "Error writing to file \"" + theFolder + "/nodir/x.zone\".",
	                                    "Error writing to file \"/dev/full\"."}));
	// The zone was opened for its export and became the current zone ("-" then names it).
	EXPECT_EQ(xwcmdtest::linesOf(theResult.itsOutput).front(), "false");
	EXPECT_EQ(qvTempDirectory::read(theFolder + "/fwd.out"),
	          qvTempDirectory::read(std::string(QV_CMDLINE_TEST_DIR) + "/golden/zones-fwd.export"));
	// The aging export opens no window: one OpenZone only, the fwd zone's.
	EXPECT_EQ(theStandin.requests("OpenZone").size(), 1u);
	EXPECT_EQ(theStandin.requests("ZoneBacup").size(), 1u);
	EXPECT_EQ(qvTempDirectory::read(theFolder + "/win.out"),
	          "$TTL 86400\n"
	          "@\t\tIN\tSOA\twin1.a.b.\thostmaster.a.b.\t5\t3600\t600\t86400\t300\n"
	          "host\t[AGE:3600000]\t60\tIN\tA\t10.0.1.1\n"
	          "fixed\t\tIN\tA\t10.0.1.2\n");
}

TEST(xwZoneCreateCommands, ReplaceZoneReadsTheFileFirst)
{
	StandinRun theStandin(kCreateFixture);
	ASSERT_TRUE(theStandin.started());
	const ZoneFiles theFiles(theStandin);
	// A modified open zone keeps its change through the three bad files; a good file replaces the
	// records in the reopened window (the unsaved change is dropped with prompting off).
	const std::string theBad = "replaceZone fwd.a.b " + theFiles.itsMissing + ";replaceZone fwd.a.b " +
	                           theFiles.itsNoSOA + ";replaceZone fwd.a.b " + theFiles.itsInclude + ";";
	const QvcmdResult theResult = theStandin.run("prompt off;add fwd.a.b -1 extra 60 A 10.0.0.7;" + theBad +
	                                             "zoneModified fwd.a.b;replaceZone - " + theFiles.itsRelative +
	                                             ";zoneModified fwd.a.b;print -;save -;quit 0");
	EXPECT_EQ(theResult.itsExitCode, 0) << theResult.itsOutput;
	std::vector<std::string> theExpected = theFiles.badFileMessages();
	EXPECT_EQ(messageLines(theResult.itsOutput), theExpected);
	const std::vector<std::string> theLines = xwcmdtest::linesOf(theResult.itsOutput);
	ASSERT_GE(theLines.size(), 6u) << theResult.itsOutput;
	EXPECT_EQ(theLines[3], "true");
	EXPECT_EQ(theLines[4], "true");
	EXPECT_EQ(theResult.itsOutput.find("extra"), std::string::npos);
	EXPECT_NE(theResult.itsOutput.find("www\t\tIN\tA\t10.0.0.80\n"), std::string::npos);
	// One open before the replacement, one after; the save sends the deletes and creates.
	EXPECT_EQ(theStandin.requests("OpenZone").size(), 2u);
	EXPECT_EQ(theStandin.requests("UpdateZone").size(), 1u);
	const QvcmdResult theStored = theStandin.run("print fwd.a.b");
	EXPECT_EQ(xwcmdtest::linesOf(theStored.itsOutput).size(), 4u) << theStored.itsOutput;
}

TEST(xwZoneCreateCommands, ReplaceZoneNeedsFullAccess)
{
	StandinRun theStandin(kCreateFixture);
	ASSERT_TRUE(theStandin.started());
	const ZoneFiles theFiles(theStandin);
	const QvcmdResult theResult = theStandin.run("replaceZone part.a.b " + theFiles.itsRelative);
	EXPECT_EQ(theResult.itsExitCode, 255);
	EXPECT_EQ(messageLines(theResult.itsOutput),
	          std::vector<std::string>{"You do not have enough access privileges to add this record."});
}
