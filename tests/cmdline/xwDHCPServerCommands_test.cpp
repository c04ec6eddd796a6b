// The DHCP server commands of the real qvcmd against a real stand-in: DHCPServers,
// addDHCPServer, removeDHCPServer, editDHCPServerName and the DHCPServer dispatcher, with what the
// stand-in received and what it keeps.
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
constexpr const char* kDHCPFixture = "qvcmd-dhcp.json";

// In each row exactly one of itsMessage and itsNote is filled: a command is either refused with a
// message or sends its request, never both.
struct AddCase
{
	const char* itsCommand;
	// The message the command leaves; empty when it adds the server.
	const char* itsMessage;
	// The journal note of the AddDHCPServer it sends, after "server=N "; empty when it sends none.
	const char* itsNote;
};
}

TEST(xwDHCPServerCommands, DHCPServersListsTheNamesInAColumnOf37)
{
	StandinRun theStandin(kDHCPFixture);
	ASSERT_TRUE(theStandin.started());
	// The second spelling checks that case does not matter and that extra words are ignored, so
	// the same list must come twice.
	const QvcmdResult theResult = theStandin.run("DHCPServers;dhcpservers extra words;quit 0");
	EXPECT_EQ(theResult.itsExitCode, 0) << theResult.itsOutput;
	const std::string theList = "dhcp1.a.b.                           \n"
	                            "dhcp2.a.b.                           \n"
	                            "dhcp-with-a-name-of-37-characters.ab. \n"
	                            "dhcp-with-a-name-of-36-characters.a. \n";
	EXPECT_EQ(theResult.itsOutput, theList + theList);
}

TEST(xwDHCPServerCommands, AddDHCPServerArguments)
{
	// One run: each refused line leaves its message and sends nothing, each accepted one sends an
	// AddDHCPServer.
	const std::vector<AddCase> theCases{
	    {"addDHCPServer dhcp5.a.b type=isc", "", "type=2 proxy= address= security=0 fields=0"},
	    {"addDHCPServer dhcp5.a.b proxy1 type=IsC", "Do not specify a proxy if you wish to add an ISC server", ""},
	    {"addDHCPServer dhcp6.a.b type=ms", "", "type=1 proxy=127.0.0.1 address= security=0 fields=0"},
	    {"addDHCPServer 192.0.2.77 proxy1 type=Ms address=10.9.9.9 site=HQ", "",
	     "type=1 proxy=proxy1. address=10.9.9.9 security=0 fields=1"},
	    {"addDHCPServer ios1.a.b type=ios user=cisco", "Please enter a user name and password", ""},
	    {"addDHCPServer ios1.a.b type=IOS password=pw", "Please enter a user name and password", ""},
	    {"addDHCPServer ios2.a.b proxy2.a.b. type=ios user=cisco password=pw", "",
	     "type=3 proxy=proxy2.a.b. address= security=2 fields=0"},
	    {"addDHCPServer dhcp8.a.b type=bind", "Unknown server type: bind", ""},
	    {"addDHCPServer dhcp8.a.b", "Missing argument \"type\".", ""},
	    {"addDHCPServer dhcp8.a.b type=ms address=bogus", "\"bogus\" is not a legal IP address.", ""},
	    // No item takes an enable password.
	    {"addDHCPServer ios3.a.b type=ios user=u password=p enablePassword=e", "Unknown argument \"enablepassword\".",
	     ""},
	    {"addDHCPServer a b c type=ms", "Unknown argument \"c\".", ""},
	    {"addDHCPServer", "Command missing an argument.", ""},
	};
	StandinRun theStandin(kDHCPFixture);
	ASSERT_TRUE(theStandin.started());
	// The loop joins the commands into one line and collects the expected messages and notes in
	// the same order, so both lists can be compared by position afterwards.
	std::string theCommands;
	std::vector<std::string> theMessages;
	std::vector<std::string> theNotes;
	for (const AddCase& theCase : theCases)
	{
		theCommands += std::string(theCase.itsCommand) + ";";
		// The first character tells an empty text from a filled one; the pointers themselves must
		// not be null.
		if (*theCase.itsMessage)
			theMessages.push_back(theCase.itsMessage);
		if (*theCase.itsNote)
			theNotes.push_back(theCase.itsNote);
	}
	const QvcmdResult theResult = theStandin.run(theCommands + "DHCPServers;quit 0");
	// The quit sets this code despite nine refusals, so it only shows that the run reached its
	// end.
	EXPECT_EQ(theResult.itsExitCode, 0);
	EXPECT_EQ(messageLines(theResult.itsOutput), theMessages) << theResult.itsOutput;
	const std::vector<std::string> theSent = theStandin.notes("AddDHCPServer");
	// This has to stop the test on a mismatch, since the loop below indexes theNotes by the
	// positions of theSent.
	ASSERT_EQ(theSent.size(), theNotes.size());
	// A search rather than an equality, because each note starts with a server number that the
	// table leaves out.
	for (size_t i = 0; i < theSent.size(); ++i)
		EXPECT_NE(theSent[i].find(theNotes[i]), std::string::npos) << theSent[i];
	// The configuration reloaded after each addition lists the new servers, named with their dot.
	const std::vector<std::string> theLines = xwcmdtest::linesOf(theResult.itsOutput);
	for (const char* theName : {"dhcp5.a.b.", "dhcp6.a.b.", "192.0.2.77", "ios2.a.b."})
	{
		// Rebuilds the list's padding, 27 spaces for "dhcp5.a.b.". A name added here may have at
		// most 37 characters, as the unsigned subtraction would wrap beyond that.
		const std::string thePadded = theName + std::string(37 - std::string(theName).size(), ' ');
		EXPECT_NE(std::find(theLines.begin(), theLines.end(), thePadded), theLines.end()) << theName;
	}
}

TEST(xwDHCPServerCommands, TheCiscoCredentialsReachTheStandinAndNothingElse)
{
	constexpr const char* kUser = "router-admin-7731";
	constexpr const char* kPassword = "pw-Secret-4419";
	// The stand-in refuses the addition unless it receives the credentials as typed and an empty
	// enable password.
	StandinRun theStandin(kDHCPFixture, "\"expectedPayloads\": [{\"type\": \"AddDHCPServer\", \"fields\": "
	                                    "{\"user\": \"router-admin-7731\", \"password\": \"pw-Secret-4419\", "
	                                    "\"enablePassword\": \"\"}}]");
	ASSERT_TRUE(theStandin.started());
	const std::string theLog = theStandin.runner().writeFile("qvcmd.log", "");
	// The arguments are put together by hand because this run needs its own log file. The log
	// options go in front of the log-on arguments and the command line is appended last.
	std::vector<std::string> theArguments = theStandin.logonArguments();
	theArguments.insert(theArguments.begin(), {"-ll", "7", "-lf", theLog});
	theArguments.push_back(std::string("addDHCPServer ios9.a.b type=ios user=") + kUser + " password=" + kPassword +
	                       ";DHCPServers;quit 0");
	const QvcmdResult theResult = theStandin.runner().run(theArguments);
	EXPECT_EQ(theResult.itsExitCode, 0) << theResult.itsOutput;
	EXPECT_TRUE(messageLines(theResult.itsOutput).empty()) << theResult.itsOutput;
	// One journalled request must exist, otherwise the loop over the request lines below would
	// pass without looking at anything.
	ASSERT_EQ(theStandin.requests("AddDHCPServer").size(), 1u);
	EXPECT_NE(theResult.itsOutput.find("ios9.a.b."), std::string::npos) << theResult.itsOutput;
	const std::string theLogText = qvTempDirectory::read(theLog);
	// Both values are searched for in three places: the printed output, the log file and the
	// journalled request.
	for (const char* theSecret : {kUser, kPassword})
	{
		EXPECT_EQ(theResult.itsOutput.find(theSecret), std::string::npos) << theSecret;
		EXPECT_EQ(theLogText.find(theSecret), std::string::npos) << theSecret;
		for (const std::string& theLine : theStandin.requests("AddDHCPServer"))
			EXPECT_EQ(theLine.find(theSecret), std::string::npos) << theLine;
	}
}

TEST(xwDHCPServerCommands, RemoveDHCPServerWithoutAsking)
{
	StandinRun theStandin(kDHCPFixture);
	ASSERT_TRUE(theStandin.started());
	// A script file removes without asking, prompting on; so does a run with prompting off.
	const std::string theScript =
	    theStandin.runner().writeFile("remove.qvcmd", "removeDHCPServer nosuch\nremoveDHCPServer dhcp2.a.b sc=\"gone now\"\n");
	std::vector<std::string> theArguments = theStandin.logonArguments();
	// The script runs before the command line, so DHCPServers lists what is left after the
	// removals.
	theArguments.insert(theArguments.end(), {"-f", theScript, "DHCPServers;quit 0"});
	const QvcmdResult theScripted = theStandin.runner().run(theArguments);
	EXPECT_EQ(theScripted.itsExitCode, 0) << theScripted.itsOutput;
	EXPECT_NE(theScripted.itsOutput.find("Error in file \"" + theScript +
	                                     "\", line 1. 65535 You are not connected to the server \"nosuch.\".\n"),
	          std::string::npos)
	    << theScripted.itsOutput;
	// The name may appear nowhere in the output, so the list has lost it and the removal asked no
	// question that would quote it.
	EXPECT_EQ(theScripted.itsOutput.find("dhcp2.a.b."), std::string::npos) << theScripted.itsOutput;
	bool theLogged = false;
	// Searches all entries for the pair of name and comment, so other saves of servers in the log
	// do not matter.
	for (const xwObjectLogEntry& theEntry : theStandin.objectLog(objectType_dhcpServer))
		theLogged = theLogged || (theEntry.objectName == "dhcp2.a.b." && theEntry.saveComment == "gone now");
	EXPECT_TRUE(theLogged);

	// By address, with the quiet run's prompting off.
	const QvcmdResult theQuiet = theStandin.run("removeDHCPServer 192.0.2.1;DHCPServers;quit 0");
	EXPECT_EQ(theQuiet.itsExitCode, 0) << theQuiet.itsOutput;
	EXPECT_EQ(theQuiet.itsOutput.find("dhcp1.a.b."), std::string::npos) << theQuiet.itsOutput;
	// Counts both runs: dhcp2 from the script and dhcp1 by its address. The unknown server was
	// refused before a request was sent.
	EXPECT_EQ(theStandin.requests("RemoveDHCPServer").size(), 2u);
}

TEST(xwDHCPServerCommands, RemoveDHCPServerAsksOnATerminal)
{
	StandinRun theStandin(kDHCPFixture);
	ASSERT_TRUE(theStandin.started());
	std::unique_ptr<xwcmdtest::TerminalSession> theTerminal = theStandin.onTerminal();
	ASSERT_TRUE(theTerminal->started());
	// Each input waits for the text that precedes it, so nothing is typed before qvcmd is ready to
	// read it. The first wait has the larger limit because it includes the start and the log-on.
	ASSERT_TRUE(theTerminal->waitFor("qvcmd> ", 1, 20000)) << theTerminal->text();
	theTerminal->type("removeDHCPServer dhcp2.a.b\n");
	ASSERT_TRUE(
	    theTerminal->waitFor("Are you sure you want to disconnect from the server \"dhcp2.a.b.\"?", 1, 10000))
	    << theTerminal->text();
	theTerminal->type("n\n");
	// The first prompt is still in the terminal's text, so the second one is awaited; only then
	// has the answer been handled.
	ASSERT_TRUE(theTerminal->waitFor("qvcmd> ", 2, 10000)) << theTerminal->text();
	theTerminal->type("quit\n");
	// "n" removed nothing and the command succeeded.
	EXPECT_EQ(theTerminal->finish(), 0) << theTerminal->text();
	EXPECT_TRUE(theStandin.requests("RemoveDHCPServer").empty());
}

TEST(xwDHCPServerCommands, EditDHCPServerName)
{
	StandinRun theStandin(kDHCPFixture);
	ASSERT_TRUE(theStandin.started());
	const QvcmdResult theResult = theStandin.run(
	    "editDHCPServerName dhcp1.a.b;"
	    "editDHCPServerName nosuch name=x.a.b;"
	    "editDHCPServerName dhcp2.a.b proxy=\"\";"
	    "editDHCPServerName dhcp2.a.b proxy=p.a.b;"
	    "editDHCPServerName dhcp1.a.b address=bogus;"
	    "editDHCPServerName dhcp1.a.b name=dhcp9.a.b address=\"\";"
	    "editDHCPServerName dhcp2.a.b name=dhcp8.a.b. address=192.0.2.22;"
	    "editDHCPServerName 192.0.2.3 proxy=\"\";"
	    "DHCPServers;quit 0");
	EXPECT_EQ(theResult.itsExitCode, 0) << theResult.itsOutput;
	EXPECT_EQ(messageLines(theResult.itsOutput),
	          (std::vector<std::string>{"Command missing an argument.", "You are not connected to the server \"nosuch.\".",
	                                    "ISC DHCP servers cannot have a proxy specified.",
	                                    "ISC DHCP servers cannot have a proxy specified.",
	                                    "\"bogus\" is not a legal IP address."}));
	// The stand-in's lines follow each change.
	EXPECT_EQ(theStandin.requests("ModifyDHCPServer").size(), 3u);
	const std::vector<std::string> theLines = xwcmdtest::linesOf(theResult.itsOutput);
	// Three changes give three of each line; a refused edit must print neither.
	EXPECT_EQ(std::count(theLines.begin(), theLines.end(), "Connecting to the DHCP server."), 3) << theResult.itsOutput;
	EXPECT_EQ(std::count(theLines.begin(), theLines.end(), "The DHCP server was changed."), 3) << theResult.itsOutput;
	EXPECT_NE(std::find(theLines.begin(), theLines.end(), "dhcp9.a.b.                           "), theLines.end());
	EXPECT_NE(std::find(theLines.begin(), theLines.end(), "dhcp8.a.b.                           "), theLines.end());
	// Read back: the renamed ISC server has the new address, the other one none.
	const QvcmdResult theSecond =
	    theStandin.run("editDHCPServerName 192.0.2.22 proxy=\"\";editDHCPServerName 192.0.2.1 name=x.a.b");
	EXPECT_EQ(messageLines(theSecond.itsOutput),
	          (std::vector<std::string>{"ISC DHCP servers cannot have a proxy specified.",
	                                    "You are not connected to the server \"192.0.2.1\"."}))
	    << theSecond.itsOutput;
	// Still three, so the lookups changed nothing.
	EXPECT_EQ(theStandin.requests("ModifyDHCPServer").size(), 3u);
}

// The DHCP server's log lines of each command come right after that command, once: two additions,
// then a rename, whose lines are the change's.
TEST(xwDHCPServerCommands, EachCommandsServerLinesFollowIt)
{
	StandinRun theStandin(kDHCPFixture);
	ASSERT_TRUE(theStandin.started());
	// The echo marks the boundary: lines of the additions that arrive late would land after
	// "renaming", and lines of the rename that arrive early would land before it.
	const QvcmdResult theResult = theStandin.run("addDHCPServer dhcp5.a.b type=isc;addDHCPServer dhcp6.a.b type=ms;"
	                                             "echo renaming;editDHCPServerName dhcp1.a.b name=dhcp9.a.b;quit 0");
	EXPECT_EQ(theResult.itsExitCode, 0) << theResult.itsOutput;
	// The whole output is compared, so a repeated server line fails the test as well as a
	// misplaced one.
	EXPECT_EQ(theResult.itsOutput, "Connecting to the DHCP server.\n"
	                               "The DHCP server was added.\n"
	                               "Connecting to the DHCP server.\n"
	                               "The DHCP server was added.\n"
	                               "renaming\n"
	                               "Connecting to the DHCP server.\n"
	                               "The DHCP server was changed.\n");
}

TEST(xwDHCPServerCommands, ARefusedRenameFailsTheCommand)
{
	StandinRun theStandin(kDHCPFixture,
	                      "\"faults\": [{\"type\": \"ModifyDHCPServer\", \"error\": {\"code\": 4712, \"message\": "
	                      "\"The name is taken.\"}}]");
	ASSERT_TRUE(theStandin.started());
	const QvcmdResult theResult = theStandin.run("editDHCPServerName dhcp1.a.b name=dhcp2.a.b;DHCPServers");
	// The listing after the failed rename still runs and succeeds, yet the code stays 255 because
	// no quit replaces it.
	EXPECT_EQ(theResult.itsExitCode, 255);
	EXPECT_EQ(messageLines(theResult.itsOutput), std::vector<std::string>{"The name is taken."});
	// The trailing space is the list's padding, so this matches the row of the server that kept
	// its old name.
	EXPECT_NE(theResult.itsOutput.find("dhcp1.a.b. "), std::string::npos);
}

TEST(xwDHCPServerCommands, DHCPServerDispatch)
{
	StandinRun theStandin(kDHCPFixture);
	ASSERT_TRUE(theStandin.started());
	// An unknown server is reported as not connected even when a valid action follows. With a
	// known server, a missing action and an unknown one get the same message; only the bare
	// command is told that an argument is missing.
	const std::vector<std::pair<const char*, const char*>> theCases{
	    {"DHCPServer dhcp9 show optionvalue", "You are not connected to the server \"dhcp9.\"."},
	    {"DHCPServer", "Command missing an argument."},
	    {"DHCPServer dhcp1.a.b", "Incorrect argument for a command."},
	    {"DHCPServer dhcp1.a.b list optionvalue", "Incorrect argument for a command."},
	};
	for (const auto& [theCommand, theMessage] : theCases)
	{
		// One run for each case and no quit, so each 255 belongs to the command just tested.
		const QvcmdResult theResult = theStandin.run(theCommand);
		EXPECT_EQ(theResult.itsExitCode, 255) << theCommand;
		EXPECT_EQ(messageLines(theResult.itsOutput), std::vector<std::string>{theMessage}) << theCommand;
	}
}
