// The DNS server commands of the real qvcmd against a real stand-in: servers, addServer,
// removeServer, editServerName, serverInfo and reloadZones, with what the stand-in received, what
// it keeps and the exit code of a run whose worker thread failed.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "xwStandinRun.h"

using xwcmdtest::QvcmdResult;
using xwcmdtest::StandinRun;
using xwcmdtest::messageLines;

namespace
{
constexpr const char* kServersFixture = "qvcmd-zones.json";

struct AddServerCase
{
	const char* itsCommand;
	// The message the command leaves; empty when it adds the server.
	const char* itsMessage;
	// The journal note of the AddDNSServer it sends, from "port="; empty when it sends none.
	const char* itsNote;
};
}

TEST(xwDNSServerCommands, ServersAndServerInfoWithoutStatistics)
{
	StandinRun theStandin(kServersFixture);
	ASSERT_TRUE(theStandin.started());
	const QvcmdResult theResult = theStandin.run("servers;serverInfo ns1.a.b;serverInfo ODD.a.b;quit 0");
	EXPECT_EQ(theResult.itsExitCode, 0) << theResult.itsOutput;
	// The cache's order, then a BIND server's five lines (no statistics asked), then a server
	// whose type is in no table: an empty Operating System text (its statistics set is empty, so
	// the command ends there).
	EXPECT_EQ(theResult.itsOutput,
	          "cloud.a.b.\n"
	          "down.a.b.\n"
	          "noslave.a.b.\n"
	          "ns1.a.b.\n"
	          "odd.a.b.\n"
	          "win1.a.b.\n"
	          "win2.a.b.\n"
	          "      Server type: BIND 9.18\n"
	          "       IP address: 10.0.0.53\n"
	          " Operating System: BIND 9\n"
	          "     Master zones: 7\n"
	          "      Slave zones: 1\n"
	          "      Server type: Something else\n"
	          "       IP address: 10.0.0.56\n"
	          " Operating System: \n"
	          "     Master zones: 0\n"
	          "      Slave zones: 0\n");
	// One statistics request: the odd server's; none for BIND.
	EXPECT_EQ(theStandin.requests("ServerStat").size(), 1u);
}

TEST(xwDNSServerCommands, ServerInfoOfWindowsServers)
{
	StandinRun theStandin(kServersFixture);
	ASSERT_TRUE(theStandin.started());
	const QvcmdResult theResult = theStandin.run("serverInfo win1.a.b;serverInfo win2.a.b;quit 0");
	EXPECT_EQ(theResult.itsExitCode, 0) << theResult.itsOutput;
	// secSinceBoot 0 gives N/A and an absent counter an empty text; a known boot time is the
	// asctime line with its own line break, so a blank line follows.
	const std::regex theExpected(
	    "      Server type: Windows Server 2019\n"
	    "       IP address: 10\\.0\\.0\\.54\n"
	    " Operating System: Windows\n"
	    "     Master zones: 3\n"
	    "      Slave zones: 1\n"
	    "         Up since: N/A\n"
	    "Requests received: 10\n"
	    " Replies received: 9\n"
	    "    Requests sent: 8\n"
	    "     Replies sent: \n"
	    "      Server type: Windows Server 2022\n"
	    "       IP address: 10\\.0\\.0\\.55\n"
	    " Operating System: Windows\n"
	    "     Master zones: 1\n"
	    "      Slave zones: 0\n"
	    "         Up since: (Mon|Tue|Wed|Thu|Fri|Sat|Sun) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
	    "[ 123][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}\n"
	    "\n"
	    "Requests received: 100\n"
	    " Replies received: 99\n"
	    "    Requests sent: 98\n"
	    "     Replies sent: 97\n");
	EXPECT_TRUE(std::regex_match(theResult.itsOutput, theExpected)) << theResult.itsOutput;
}

TEST(xwDNSServerCommands, ServerInfoFailsWhenTheStatisticsAreRefused)
{
	StandinRun theStandin(kServersFixture,
	                      "\"faults\": [{\"type\": \"ServerStat\", \"error\": {\"code\": 4711, \"message\": "
	                      "\"The server is not answering.\"}}]");
	ASSERT_TRUE(theStandin.started());
	const QvcmdResult theResult = theStandin.run("serverInfo win2.a.b");
	EXPECT_EQ(theResult.itsExitCode, 255);
	EXPECT_EQ(messageLines(theResult.itsOutput), std::vector<std::string>{"The server is not answering."});
	EXPECT_EQ(theResult.itsOutput.find("Up since"), std::string::npos);
}

TEST(xwDNSServerCommands, AddServerArguments)
{
	// One run: each refused line leaves its message, each accepted one an AddDNSServer.
	const std::vector<AddServerCase> theCases{
	    {"addServer ns1 type=bind", "You must enter a fully qualified host name for the server.", ""},
	    {"addServer 10.0.0.1 type=bind", "You must enter a fully qualified host name for the server.", ""},
	    {"addServer ns1.example.com:x type=bind", "\"ns1.example.com:x\" is not a legal server name.", ""},
	    {"addServer a_b..c type=bind", "\"a_b..c\" is not a legal server name.", ""},
	    {"addServer ns5.a.b", "Missing argument \"type\".", ""},
	    {"addServer ns5.a.b type=\"\"", "Please specify a server type", ""},
	    {"addServer ns5.a.b type=nt", "Unknown server type: nt", ""},
	    {"addServer ns5.a.b type=bind address=1.2.3", "\"1.2.3\" is not a legal IP address.", ""},
	    {"addServer ns1.example.com:5000 type=bind", "", "port=5000 type=2 proxy= address= fields=0"},
	    {"addServer ns6.a.b type=Ms address=\"\"", "", "port=1337 type=3 proxy= address= fields=0"},
	    {"addServer ns7.a.b ns1 type=MS address=10.9.9.9 owner=ops", "",
	     "port=1337 type=3 proxy=ns1. address=10.9.9.9 fields=1"},
	};
	StandinRun theStandin(kServersFixture);
	ASSERT_TRUE(theStandin.started());
	std::string theCommands;
	std::vector<std::string> theMessages;
	std::vector<std::string> theNotes;
	for (const AddServerCase& theCase : theCases)
	{
		theCommands += std::string(theCase.itsCommand) + ";";
		if (*theCase.itsMessage)
			theMessages.push_back(theCase.itsMessage);
		if (*theCase.itsNote)
			theNotes.push_back(theCase.itsNote);
	}
	// A rename starts from the stored port: the one the next DNS data gave.
	const QvcmdResult theResult =
	    theStandin.run(theCommands + "servers;editServerName ns1.example.com name=ns2.example.com;quit 0");
	EXPECT_EQ(theResult.itsExitCode, 0);
	EXPECT_EQ(messageLines(theResult.itsOutput), theMessages);
	const std::vector<std::string> theRenamed = theStandin.notes("ModifyDNSServer");
	ASSERT_EQ(theRenamed.size(), 1u);
	EXPECT_NE(theRenamed[0].find(" port=5000 "), std::string::npos) << theRenamed[0];
	std::vector<std::string> theSent = theStandin.notes("AddDNSServer");
	ASSERT_EQ(theSent.size(), theNotes.size());
	for (size_t i = 0; i < theSent.size(); ++i)
		EXPECT_NE(theSent[i].find(theNotes[i]), std::string::npos) << theSent[i];
	// The configuration reloaded after each addition lists the new servers.
	const std::vector<std::string> theLines = xwcmdtest::linesOf(theResult.itsOutput);
	for (const char* theName : {"ns1.example.com.", "ns6.a.b.", "ns7.a.b."})
		EXPECT_NE(std::find(theLines.begin(), theLines.end(), theName), theLines.end()) << theName;
}

TEST(xwDNSServerCommands, EditServerNameKeepsOrReplacesThePort)
{
	StandinRun theStandin(kServersFixture);
	ASSERT_TRUE(theStandin.started());
	const QvcmdResult theResult = theStandin.run(
	    "editServerName win1.a.b;"
	    "editServerName win1.a.b name=10.0.0.1;"
	    "editServerName nosuch name=x.a.b;"
	    "editServerName win1.a.b name=win9.a.b;"
	    "editServerName win2.a.b name=win8.a.b:7000 proxy=ns1;"
	    "editServerName ns1.a.b address=\"\";"
	    "servers;quit 0");
	EXPECT_EQ(messageLines(theResult.itsOutput),
	          (std::vector<std::string>{"Command missing an argument.",
	                                    "You must enter a fully qualified host name for the server.",
	                                    "You are not connected to the server \"nosuch.\"."}));
	// The server on port 5353 keeps it; a port in the name replaces it; the empty address clears.
	EXPECT_EQ(theStandin.notes("ModifyDNSServer"),
	          (std::vector<std::string>{"server=2 port=5353 proxy= address=10.0.0.54",
	                                    "server=3 port=7000 proxy=ns1. address=10.0.0.55",
	                                    "server=1 port=53 proxy= address="}));
	const std::vector<std::string> theLines = xwcmdtest::linesOf(theResult.itsOutput);
	EXPECT_NE(std::find(theLines.begin(), theLines.end(), "win9.a.b."), theLines.end());
	EXPECT_NE(std::find(theLines.begin(), theLines.end(), "win8.a.b."), theLines.end());
}

TEST(xwDNSServerCommands, EditServerNameRefusedByTheServer)
{
	StandinRun theStandin(kServersFixture,
	                      "\"faults\": [{\"type\": \"ModifyDNSServer\", \"error\": {\"code\": 4712, \"message\": "
	                      "\"The name is taken.\"}}]");
	ASSERT_TRUE(theStandin.started());
	const QvcmdResult theResult = theStandin.run("editServerName win1.a.b name=win9.a.b;servers");
	EXPECT_EQ(theResult.itsExitCode, 255);
	EXPECT_EQ(messageLines(theResult.itsOutput), std::vector<std::string>{"The name is taken."});
	EXPECT_NE(theResult.itsOutput.find("win1.a.b.\n"), std::string::npos);
}

TEST(xwDNSServerCommands, RemoveServerSendsTheSaveComment)
{
	StandinRun theStandin(kServersFixture);
	ASSERT_TRUE(theStandin.started());
	const QvcmdResult theResult =
	    theStandin.run("removeServer nosuch;removeServer win2.a.b sc=\"old one\";quit 0");
	EXPECT_EQ(theResult.itsExitCode, 0);
	EXPECT_EQ(messageLines(theResult.itsOutput),
	          std::vector<std::string>{"You are not connected to the server \"nosuch.\"."});
	ASSERT_EQ(theStandin.requests("RemoveDNSServer").size(), 1u);
	bool theLogged = false;
	for (const xwObjectLogEntry& theEntry : theStandin.objectLog(objectType_dnsServer))
		theLogged = theLogged || (theEntry.objectName == "win2.a.b." && theEntry.saveComment == "old one");
	EXPECT_TRUE(theLogged);
}

TEST(xwDNSServerCommands, RemoveServerAsksOnATerminal)
{
	StandinRun theStandin(kServersFixture);
	ASSERT_TRUE(theStandin.started());
	std::unique_ptr<xwcmdtest::TerminalSession> theTerminal = theStandin.onTerminal();
	ASSERT_TRUE(theTerminal->started());
	ASSERT_TRUE(theTerminal->waitFor("qvcmd> ", 1, 20000)) << theTerminal->text();
	theTerminal->type("removeServer win2.a.b\n");
	ASSERT_TRUE(theTerminal->waitFor("Are you sure you want to disconnect from the server \"win2.a.b.\"?", 1, 10000))
	    << theTerminal->text();
	theTerminal->type("no\n");
	ASSERT_TRUE(theTerminal->waitFor("qvcmd> ", 2, 10000)) << theTerminal->text();
	theTerminal->type("quit\n");
	// "no" removed nothing and the command succeeded.
	EXPECT_EQ(theTerminal->finish(), 0) << theTerminal->text();
	EXPECT_TRUE(theStandin.requests("RemoveDNSServer").empty());
}

TEST(xwDNSServerCommands, ReloadZonesForAllOrOneServer)
{
	// The third reload is expected to name another server: the stand-in refuses it.
	StandinRun theStandin(kServersFixture,
	                      "\"expectedPayloads\": [{\"type\": \"ReloadZoneList\", \"call\": 1, \"fields\": {\"servers\": \"\"}},"
	                      "{\"type\": \"ReloadZoneList\", \"call\": 2, \"fields\": {\"servers\": 3}},"
	                      "{\"type\": \"ReloadZoneList\", \"call\": 3, \"fields\": {\"servers\": 2}}]");
	ASSERT_TRUE(theStandin.started());
	const QvcmdResult theResult =
	    theStandin.run("reloadZones;reloadZones win2.a.b;reloadZones nosuch;reloadZones win2.a.b;quit 0");
	EXPECT_EQ(messageLines(theResult.itsOutput),
	          (std::vector<std::string>{"You are not connected to the server \"nosuch.\".",
	                                    "The payload differs from the expected one at servers: \"3\" instead of \"2\"."}));
	// The refused one is journalled without its note.
	EXPECT_EQ(theStandin.notes("ReloadZoneList"), (std::vector<std::string>{"servers=0", "servers=1 ids=3", ""}));
	EXPECT_NE(theStandin.requests("ReloadZoneList").back().find("result=772"), std::string::npos);
	// Each reload that succeeds is followed by the configuration's: the log-on's and two more.
	EXPECT_EQ(theStandin.requests("GetDNSData").size(), 3u);
}

TEST(xwDNSServerCommands, AFailedThreadThatTheLoopWaitedForFailsTheRun)
{
	StandinRun theStandin(kServersFixture,
	                      "\"faults\": [{\"type\": \"ReloadZoneList\", \"error\": {\"code\": 4713, \"message\": "
	                      "\"Reloading is switched off.\"}}]");
	ASSERT_TRUE(theStandin.started());
	const QvcmdResult theFailed = theStandin.run("reloadZones");
	EXPECT_EQ(theFailed.itsExitCode, 255);
	EXPECT_EQ(messageLines(theFailed.itsOutput), std::vector<std::string>{"Reloading is switched off."});
	// A later quit sets its own code.
	EXPECT_EQ(theStandin.run("reloadZones;quit 0").itsExitCode, 0);
}
