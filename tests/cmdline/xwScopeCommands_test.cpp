// The DHCP scope commands of the real qvcmd against a real stand-in: the scope list with its split
// groups, the scope command's grammar, enabling and disabling, the pool, exclusion, lease and
// reservation lists, adding and deleting reservations, exclusions and pools, and addScope,
// removeScope and reloadScopes, with what the stand-in received and what it keeps afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "netrequests/qdNReqGetScopeContents.h"
#include "xwStandinRun.h"

using xwcmdtest::QvcmdResult;
using xwcmdtest::StandinRun;
using xwcmdtest::messageLines;

namespace
{
// Microsoft dhcp1 and ISC dhcp2 share the split scope 10.0.0.0 (range 100); dhcp1 also has a plain
// scope without figures (10.1.0.0) and half of 10.3.0.0, whose other half on the Microsoft server
// with the long name may not be changed; dhcp2 has the ISC scope 10.2.0.0, kea1 the Kea scope
// 10.4.0.0 and a server of no known type the scope 10.6.0.0.
constexpr const char* kScopesFixture = "qvcmd-scopes.json";

constexpr const char* kPlainRows =
    "dhcp1.a.b.      Office                10.0.0.0         100   90 active\n"
    "dhcp1.a.b.      A scope name longer t 10.1.0.0         N/A  N/A inactive\n"
    "dhcp1.a.b.      Shared                10.3.0.0          10    5 active\n"
    "dhcp2.a.b.      Office                10.0.0.0          50   40 active\n"
    "dhcp2.a.b.      Lab                   10.2.0.0        12345 23456 active\n"
    "kea1.a.b.       Kea                   10.4.0.0          20   20 active\n"
    "dhcp-with-a-long-name.a.b. Shared                10.3.0.0          10    1 active\n"
    "other.a.b.      Other                 10.6.0.0         N/A  N/A active\n";

constexpr const char* kUnsplitRows =
    "dhcp1.a.b.      A scope name longer t 10.1.0.0         N/A  N/A inactive\n"
    "dhcp2.a.b.      Lab                   10.2.0.0        12345 23456 active\n"
    "kea1.a.b.       Kea                   10.4.0.0          20   20 active\n"
    "other.a.b.      Other                 10.6.0.0         N/A  N/A active\n";

// qvcmd logged on as another user of the fixture.
QvcmdResult runAs(const StandinRun& inStandin, const std::string& inUser, const std::string& inPassword,
                  const std::string& inCommands)
{
	// The user name and the password are replaced by position, 3 and 5, so this depends on the
	// order in which logonArguments gives them. It must happen before "-q" is put in front, which
	// moves each argument up by one.
	std::vector<std::string> theArguments = inStandin.logonArguments();
	theArguments[3] = inUser;
	theArguments[5] = inPassword;
	theArguments.insert(theArguments.begin(), "-q");
	theArguments.push_back(inCommands);
	return inStandin.runner().run(theArguments);
}

// The reservations the stand-in keeps in a scope instance, asked on a connection of the test's own.
std::vector<vuzReservationInfo> reservationsOf(const StandinRun& inStandin, un32 inScopeInstanceID)
{
	// The list stays empty when the log-on fails as well as when the scope has no reservations, so
	// an empty result alone does not tell the two apart.
	std::vector<vuzReservationInfo> theReservations;
	qvtest::HandlerPtr theConnection =
	    qvclienttest::loggedOn(inStandin.standin(), StandinRun::kUser, StandinRun::kPassword);
	if (!theConnection)
		return theReservations;
	// Just the reservation list is passed for filling; the other places for results are null.
	qdNReqGetScopeContents theRequest(inScopeInstanceID, false, nullptr, nullptr, &theReservations, nullptr);
	EXPECT_EQ(qvtest::runRequest(*theConnection, theRequest), 0);
	return theReservations;
}

// The requests of the names, in journal order.
std::vector<std::string> requestsAmong(const StandinRun& inStandin, const std::vector<std::string>& inNames)
{
	// The journal is filtered rather than searched, so repeated requests stay in the result and
	// both their order and their number can be compared.
	std::vector<std::string> theNames;
	for (const std::string& theName : inStandin.requestNames())
		if (std::find(inNames.begin(), inNames.end(), theName) != inNames.end())
			theNames.push_back(theName);
	return theNames;
}

// One command with its outcome. The tests for deleting reservations, for exclusions and pools and
// for refused scopes use it too, not the grammar test alone.
struct GrammarCase
{
	const char* itsCommand;
	// The message the command leaves; empty for none.
	const char* itsMessage;
	// Stands for exit code 0 when true and 255 when false.
	bool itsSucceeds;
};

// The output is compared whole, so the blanks that pad the last column are part of the expected
// text.
struct ListCase
{
	const char* itsCommand;
	const char* itsOutput;
};

struct ReservationCase
{
	const char* itsCommand;
	// The message the command leaves (a warning, when it succeeds); empty for none.
	const char* itsMessage;
	// Kept apart from the message because a command may leave a warning and still succeed, as the
	// DDNS name on a Microsoft scope does.
	bool itsSucceeds;
	// Whether it sends a CreateReservation.
	bool itsCreates;
};
}

TEST(xwScopeCommands, ScopeListsPlainAndSplit)
{
	StandinRun theStandin(kScopesFixture);
	ASSERT_TRUE(theStandin.started());
	// The commands run in one session, and each "echo -" prints a line that separates one listing
	// from the next, so a row in the wrong listing is noticed.
	const QvcmdResult theResult =
	    theStandin.run("scopes;echo -;scopes -S;echo -;scopes -s -d;echo -;scopes -d;echo -;scopes dhcp2.a.b;"
	                   "echo -;scopes -s dhcp1.a.b;quit 0");
	EXPECT_EQ(theResult.itsExitCode, 0) << theResult.itsOutput;
	// Server names in 16 (one blank after a longer one), names cut to 22 and followed at once by
	// the address, counters right-aligned in 4 (wider ones whole); the split groups after the
	// plain rows with summed counters, their instances with their own; the server restriction
	// leaves the groups.
	const std::string theGroups =
	    "Split Scope (2) Office                10.0.0.0         150  130 active\n"
	    "Split Scope (2) Shared                10.3.0.0          20    6 active\n";
	// A group's figures are the sums of its instances: 100 + 50 = 150 and 90 + 40 = 130 for
	// Office, 10 + 10 = 20 and 5 + 1 = 6 for Shared. The instance rows are marked with an
	// asterisk, which takes one column from the padding of the server name.
	const std::string theDetailed =
	    "Split Scope (2) Office                10.0.0.0         150  130 active\n"
	    "*dhcp1.a.b.     Office                10.0.0.0         100   90 active\n"
	    "*dhcp2.a.b.     Office                10.0.0.0          50   40 active\n"
	    "Split Scope (2) Shared                10.3.0.0          20    6 active\n"
	    "*dhcp1.a.b.     Shared                10.3.0.0          10    5 active\n"
	    "*dhcp-with-a-long-name.a.b. Shared                10.3.0.0          10    1 active\n";
	// The expected parts follow the six listings. "-S" works as "-s", and "-d" without "-s"
	// changes nothing against the plain list. In the last one dhcp1 keeps just its unsplit scope,
	// but both groups are still printed with the sums over their servers.
	EXPECT_EQ(theResult.itsOutput, std::string(kPlainRows) + "-\n" + kUnsplitRows + theGroups + "-\n" +
	                                   kUnsplitRows + theDetailed + "-\n" + kPlainRows + "-\n" +
	                                   "dhcp2.a.b.      Office                10.0.0.0          50   40 active\n"
	                                   "dhcp2.a.b.      Lab                   10.2.0.0        12345 23456 active\n"
	                                   "-\n"
	                                   "dhcp1.a.b.      A scope name longer t 10.1.0.0         N/A  N/A inactive\n" +
	                                   theGroups);
}

TEST(xwScopeCommands, ScopeListRefusals)
{
	StandinRun theStandin(kScopesFixture);
	ASSERT_TRUE(theStandin.started());
	// The name is typed without a final dot and reported with one, so the message shows the
	// completed name and not the word as typed.
	const QvcmdResult theUnknown = theStandin.run("scopes dhcp9");
	EXPECT_EQ(theUnknown.itsExitCode, 255);
	EXPECT_EQ(messageLines(theUnknown.itsOutput),
	          std::vector<std::string>{"You are not connected to the server \"dhcp9.\"."});
	// The second user can log on but has no IPAM access, so the command is refused as a whole and
	// not answered with an empty list.
	const QvcmdResult theNoIPAM = runAs(theStandin, "noipam", "noipam-password", "scopes");
	EXPECT_EQ(theNoIPAM.itsExitCode, 255);
	EXPECT_EQ(messageLines(theNoIPAM.itsOutput), std::vector<std::string>{"The IPAM module hasn't been loaded."});
}

TEST(xwScopeCommands, NoScopesCachedListsNothing)
{
	// This fixture has no scopes. An empty list prints no heading and no group, and it is a
	// success.
	StandinRun theStandin("qvcmd-zones.json");
	ASSERT_TRUE(theStandin.started());
	const QvcmdResult theResult = theStandin.run("scopes;scopes -s -d;quit 0");
	EXPECT_EQ(theResult.itsExitCode, 0);
	EXPECT_EQ(theResult.itsOutput, "");
}

TEST(xwScopeCommands, ScopeGrammar)
{
	const std::vector<GrammarCase> theCases{
	    {"scope", "Command missing an argument.", false},
	    {"scope x show iprange", "\"x\" is not a legal IP address.", false},
	    {"scope 10.0.0.1 show iprange", "Scope not found in database.", false},
	    {"scope 10.9.0.0 show iprange", "Scope not found in database.", false},
	    {"scope 10.0.0.0", "Incorrect argument for a command.", false},
	    {"scope 10.0.0.0 frob", "Incorrect argument for a command.", false},
	    {"scope 10.0.0.0 dhcp9 enable", "Incorrect argument for a command.", false},
	    {"scope 10.0.0.0 dhcp1.a.b enable", "Incorrect argument for a command.", false},
	    {"scope 10.0.0.0 192.0.2.1 show iprange", "Incorrect argument for a command.", false},
	    {"scope 10.0.0.0 dhcp1.a.b add reservedip 10.0.0.9 aa:bb:cc:dd:ee:ff", "Incorrect argument for a command.",
	     false},
	    {"scope 10.0.0.0 dhcp1.a.b set property x=1", "Incorrect argument for a command.", false},
	    {"scope 10.0.0.0 dhcp1.a.b delete reservedip 10.0.0.20", "Incorrect argument for a command.", false},
	    {"scope 10.0.0.0 enable foo", "Unknown argument \"foo\".", false},
	    {"scope 10.0.0.0 show", "Incorrect argument for a command.", false},
	    {"scope 10.0.0.0 show pools", "Incorrect argument for a command.", false},
	    {"scope 10.0.0.0 add iprange 10.0.0.1 10.0.0.2", "Incorrect argument for a command.", false},
	    {"scope 10.0.0.0 delete", "Command missing an argument.", false},
	    {"scope 10.0.0.0 delete iprange", "Incorrect argument for a command.", false},
	    {"scope 10.0.0.0 set", "Incorrect argument for a command.", false},
	    {"scope 10.0.0.0 set options", "Incorrect argument for a command.", false},
	    {"scope 10.0.0.0 set optionvalue", "", true},
	    {"scope 10.0.0.0 SET ReservedOptionValue", "", true},
	    {"scope 10.9.0.0 set optionvalue", "Scope not found in database.", false},
	    {"scope 10.0.0.0 kea1.a.b delete optionvalue 3", "Scope not found in database.", false},
	    // The option steps' own words, read before a dialog opens.
	    {"scope 10.0.0.0 delete optionvalue", "Command missing an argument.", false},
	    {"scope 10.0.0.0 dhcp1.a.b delete optionvalue", "Command missing an argument.", false},
	    {"scope 10.0.0.0 show reservedoptionvalue", "Command missing an argument.", false},
	};
	StandinRun theStandin(kScopesFixture);
	ASSERT_TRUE(theStandin.started());
	for (const GrammarCase& theCase : theCases)
	{
		const QvcmdResult theResult = theStandin.run(theCase.itsCommand);
		EXPECT_EQ(theResult.itsExitCode, theCase.itsSucceeds ? 0 : 255) << theCase.itsCommand;
		std::vector<std::string> theExpected;
		// An empty message means that no message line may appear at all, not that an empty line is
		// expected.
		if (*theCase.itsMessage)
			theExpected.push_back(theCase.itsMessage);
		EXPECT_EQ(messageLines(theResult.itsOutput), theExpected) << theCase.itsCommand;
		// The headings of the lists start with "Server ", so this shows that a refused command did
		// not begin to print a list.
		EXPECT_EQ(theResult.itsOutput.find("Server "), std::string::npos) << theCase.itsCommand;
	}
	// None of them asked for a scope's contents or changed anything.
	for (const char* theName : {"GetScopeContents", "EnableScopes", "SetSingleOption", "SetOptions",
	                            "CreateReservation", "DeleteReservation", "SaveAddressPool", "DeleteAddressPool"})
		EXPECT_TRUE(theStandin.requests(theName).empty()) << theName;
}

TEST(xwScopeCommands, PoolExclusionAndLeaseLists)
{
	const std::vector<ListCase> theCases{
	    // One pool with a failover peer shows the column on every row.
	    {"scope 10.0.0.0 show iprange",
	     "Server                Start Address     End Address       Failover Peer        \n"
	     "192.0.2.1             10.0.0.100        10.0.0.149                             \n"
	     "192.0.2.2             10.0.0.150        10.0.0.199        peer-a               \n"},
	    {"scope 10.0.0.0 SHOW IPRange",
	     "Server                Start Address     End Address       Failover Peer        \n"
	     "192.0.2.1             10.0.0.100        10.0.0.149                             \n"
	     "192.0.2.2             10.0.0.150        10.0.0.199        peer-a               \n"},
	    {"scope 10.1.0.0 show iprange", "Server                Start Address     End Address       \n"},
	    // A server address is written in its compressed IPv6 form.
	    {"scope 10.3.0.0 show excluderange",
	     "Server                Start Address       End Address         \n"
	     "2001:db8::4           10.3.0.10           10.3.0.19           \n"},
	    {"scope 10.0.0.0 show excluderange",
	     "Server                Start Address       End Address         \n"
	     "192.0.2.1             10.0.0.140          10.0.0.149          \n"
	     "192.0.2.2             10.0.0.190          10.0.0.199          \n"},
	    // An expiry text as wide as its column or wider is followed by one blank.
	    {"scope 10.0.0.0 show LEASES",
	     "Server              Address             Client              Lease Expires Name                \n"
	     "192.0.2.1           10.0.0.101          11:22:33:44:55:66   2024-01-02 03:04:05 laptop              \n"
	     "192.0.2.2           10.0.0.151          11:22:33:44:55:77   INACTIVE      phone               \n"},
	    {"scope 10.0.0.0 show clients",
	     "Server              Address             Client              Lease Expires Name                \n"
	     "192.0.2.1           10.0.0.101          11:22:33:44:55:66   2024-01-02 03:04:05 laptop              \n"
	     "192.0.2.2           10.0.0.151          11:22:33:44:55:77   INACTIVE      phone               \n"},
	    {"scope 10.3.0.0 show leases",
	     "Server              Address             Client              Lease Expires Name                \n"},
	};
	StandinRun theStandin(kScopesFixture);
	ASSERT_TRUE(theStandin.started());
	for (const ListCase& theCase : theCases)
	{
		const QvcmdResult theResult = theStandin.run(theCase.itsCommand);
		EXPECT_EQ(theResult.itsExitCode, 0) << theCase.itsCommand;
		EXPECT_EQ(theResult.itsOutput, theCase.itsOutput) << theCase.itsCommand;
	}
	// Each list asks for one kind, once per instance.
	EXPECT_EQ(theStandin.notes("GetScopeContents").size(), 2u + 2u + 1u + 2u + 2u + 2u + 2u + 2u);
}

TEST(xwScopeCommands, ReservationListsByServerType)
{
	const std::vector<ListCase> theCases{
	    // Microsoft first: "*" for a reservation on both servers, else the server's name.
	    {"scope 10.0.0.0 show reservedip",
	     "IP              Server                MAC               Name                    \n"
	     "10.0.0.20       *                     AA:BB:CC:DD:EE:01 printer                 \n"
	     "10.0.0.30       dhcp2.a.b.            AA:BB:CC:DD:EE:02 camera                  \n"},
	    // ISC: by address, the later of two reservations of one address, the server of the
	    // instance that holds the address (none for one outside the scope).
	    {"scope 10.2.0.0 show reservedip",
	     "IP              Server                MAC               Name                    DDNS hostname        \n"
	     "10.2.0.5        192.0.2.2             AA:BB:CC:DD:EE:20 Printer-2               pr2.a.b              \n"
	     "10.2.0.9        192.0.2.2             AA:BB:CC:DD:EE:22 cam                     cam.a.b              \n"
	     "10.9.9.9                              AA:BB:CC:DD:EE:23 outside                                      \n"},
	    // Kea as ISC.
	    {"scope 10.4.0.0 show reservedip",
	     "IP              Server                MAC               Name                    DDNS hostname        \n"
	     "10.4.0.7        192.0.2.3             AA:BB:CC:DD:EE:40 kea-host                kh.a.b               \n"},
	    // A server of no known type: nothing.
	    {"scope 10.6.0.0 show reservedip", ""},
	};
	StandinRun theStandin(kScopesFixture);
	ASSERT_TRUE(theStandin.started());
	for (const ListCase& theCase : theCases)
	{
		const QvcmdResult theResult = theStandin.run(theCase.itsCommand);
		EXPECT_EQ(theResult.itsExitCode, 0) << theCase.itsCommand;
		EXPECT_EQ(theResult.itsOutput, theCase.itsOutput) << theCase.itsCommand;
	}
}

TEST(xwScopeCommands, AListWhoseLoadingFailedPrintsWhatItHasAndFails)
{
	// The scope has two instances and each is asked for once, so a fault on call 2 lets dhcp1's
	// list arrive and fails dhcp2's.
	StandinRun theStandin(kScopesFixture,
	                      "\"faults\": [{\"type\": \"GetScopeContents\", \"call\": 2, \"error\": {\"code\": 4720, "
	                      "\"message\": \"The DHCP server is not answering.\"}}]");
	ASSERT_TRUE(theStandin.started());
	const QvcmdResult theResult = theStandin.run("scope 10.0.0.0 show excluderange");
	// The rows that did arrive do not save the command: one failed instance is enough for 255.
	EXPECT_EQ(theResult.itsExitCode, 255);
	EXPECT_EQ(messageLines(theResult.itsOutput), std::vector<std::string>{"The DHCP server is not answering."});
	// The first instance's list; the second's is empty.
	EXPECT_NE(theResult.itsOutput.find("Server                Start Address       End Address         \n"
	                                   "192.0.2.1             10.0.0.140          10.0.0.149          \n"),
	          std::string::npos)
	    << theResult.itsOutput;
	EXPECT_EQ(theResult.itsOutput.find("10.0.0.190"), std::string::npos);
}

TEST(xwScopeCommands, EnableAndDisable)
{
	StandinRun theStandin(kScopesFixture);
	ASSERT_TRUE(theStandin.started());
	// The first command reaches one instance through "server=". The third command names no server
	// and covers both, although dhcp2 is inactive by then. The listings in between show what the
	// session itself knows after each change, without a new log-on.
	const QvcmdResult theResult = theStandin.run(
	    "scope 10.0.0.0 disable server=dhcp2.a.b;scopes dhcp2.a.b;scope 10.1.0.0 Enable;scope 10.0.0.0 disable;"
	    "scopes dhcp1.a.b;quit 0");
	EXPECT_EQ(theResult.itsExitCode, 0) << theResult.itsOutput;
	EXPECT_EQ(theResult.itsOutput,
	          "dhcp2.a.b.      Office                10.0.0.0          50   40 inactive\n"
	          "dhcp2.a.b.      Lab                   10.2.0.0        12345 23456 active\n"
	          "dhcp1.a.b.      Office                10.0.0.0         100   90 inactive\n"
	          "dhcp1.a.b.      A scope name longer t 10.1.0.0         N/A  N/A active\n"
	          "dhcp1.a.b.      Shared                10.3.0.0          10    5 active\n");
	// Each change: the change, then the ranges and the scopes read back.
	const std::vector<std::string> theOrder{"EnableScopes", "GetIPAMRanges", "GetScopes"};
	std::vector<std::string> theExpected;
	for (int i = 0; i < 3; ++i)
		theExpected.insert(theExpected.end(), theOrder.begin(), theOrder.end());
	std::vector<std::string> theSent = requestsAmong(theStandin, theOrder);
	// The log-on's reload asks for every range first.
	ASSERT_FALSE(theSent.empty());
	// Drops what the log-on asked for, up to the first change. If no EnableScopes had been sent,
	// the whole list would be erased and the comparison below would fail.
	theSent.erase(theSent.begin(), std::find(theSent.begin(), theSent.end(), "EnableScopes"));
	EXPECT_EQ(theSent, theExpected);

	// A second run sees what the stand-in keeps.
	const QvcmdResult theAgain = theStandin.run("scopes dhcp2.a.b");
	// The new run logs on afresh, so these rows come from the server and not from the earlier
	// session's own copy.
	EXPECT_EQ(theAgain.itsOutput,
	          "dhcp2.a.b.      Office                10.0.0.0          50   40 inactive\n"
	          "dhcp2.a.b.      Lab                   10.2.0.0        12345 23456 active\n");
}

TEST(xwScopeCommands, EnableRefusedForAnInstanceThatMayNotBeChanged)
{
	StandinRun theStandin(kScopesFixture);
	ASSERT_TRUE(theStandin.started());
	// The first command covers both instances, and the one that may not be changed is enough to
	// refuse it. The second names that instance directly and gets the same message.
	const QvcmdResult theResult =
	    theStandin.run("scope 10.3.0.0 disable;scope 10.3.0.0 enable server=dhcp-with-a-long-name.a.b");
	EXPECT_EQ(theResult.itsExitCode, 255);
	EXPECT_EQ(messageLines(theResult.itsOutput),
	          (std::vector<std::string>{"You do not have access privileges to edit scopes on this server.",
	                                    "You do not have access privileges to edit scopes on this server."}));
	// The check comes before sending, so dhcp1's half is not changed either when both were meant.
	EXPECT_TRUE(theStandin.requests("EnableScopes").empty());
	// The instance that may be changed alone.
	const QvcmdResult theOwn = theStandin.run("scope 10.3.0.0 disable server=dhcp1.a.b;scopes -s -d");
	EXPECT_EQ(theOwn.itsExitCode, 0) << theOwn.itsOutput;
	// Naming dhcp1 makes the same disable succeed. The detailed listing shows its row inactive and
	// the other server's row still active, so the two halves of a split scope can differ in state.
	EXPECT_NE(theOwn.itsOutput.find("*dhcp1.a.b.     Shared                10.3.0.0          10    5 inactive\n"
	                                "*dhcp-with-a-long-name.a.b. Shared                10.3.0.0          10    1 active\n"),
	          std::string::npos)
	    << theOwn.itsOutput;
}

TEST(xwScopeCommands, AFailedEnableFailsTheCommand)
{
	StandinRun theStandin(kScopesFixture,
	                      "\"faults\": [{\"type\": \"EnableScopes\", \"error\": {\"code\": 4721, \"message\": "
	                      "\"The scope is locked.\"}}]");
	ASSERT_TRUE(theStandin.started());
	// The listing runs in the same session after the failure, so it shows whether the session
	// changed its own copy before the server had agreed. It has not: the scope is still active.
	const QvcmdResult theResult = theStandin.run("scope 10.2.0.0 disable;scopes dhcp2.a.b");
	// The listing succeeds, but the failure before it still decides the exit code, as no "quit 0"
	// sets another.
	EXPECT_EQ(theResult.itsExitCode, 255);
	EXPECT_EQ(messageLines(theResult.itsOutput), std::vector<std::string>{"The scope is locked."});
	EXPECT_NE(theResult.itsOutput.find("Lab                   10.2.0.0        12345 23456 active\n"), std::string::npos);
}

TEST(xwScopeCommands, AddReservation)
{
	const std::vector<ReservationCase> theCases{
	    // The address is looked at before the MAC address.
	    {"scope 10.0.0.0 add reservedip 10.0.0.x zz n=a", "\"10.0.0.x\" is not a legal IP address.", false, false},
	    {"scope 10.0.0.0 add reservedip 2001:db8::1 zz n=a", "\"2001:db8::1\" is not a legal IP address.", false,
	     false},
	    {"scope 10.0.0.0 add reservedip 10.0.0.40 aa:bb:cc n=a", "\"aa:bb:cc\" is not a legal MAC address.", false,
	     false},
	    {"scope 10.0.0.0 add reservedip 10.0.0.40", "Command missing an argument.", false, false},
	    {"scope 10.0.0.0 add reservedips 10.0.0.40 aa:bb:cc:dd:ee:40", "Incorrect argument for a command.", false,
	     false},
	    {"scope 10.0.0.0 add reservedip 10.0.0.40 aa:bb:cc:dd:ee:40 x=1", "Unknown argument \"x\".", false, false},
	    {"scope 10.0.0.0 add reservedip 10.0.0.40 aa-bb-cc-dd-ee-40 t=foo", "Incorrect reservation type: FOO", false,
	     false},
	    // Microsoft: one per instance, the type in capitals; the DDNS name is refused with a
	    // warning and the rest goes on.
	    {"scope 10.0.0.0 add reservedip 10.0.0.40 aa-bb-cc-dd-ee-40 n=desk t=bootp c=\"By the door\" d=desk.a.b "
	     "sc=new",
	     "DDNS hostname argument is only valid for ISC DHCP servers", true, true},
	    {"scope 10.3.0.0 add reservedip 10.3.0.9 AABBCCDDEE39", "", true, true},
	    // ISC.
	    {"scope 10.2.0.0 add reservedip 10.2.0.40 aa:bb:cc:dd:ee:41", "Missing reservation name", false, false},
	    {"scope 10.2.0.0 add reservedip 10.2.0.40 aa:bb:cc:dd:ee:41 n=x t=dhcp",
	     "Type argument is only valid for Microsoft DHCP servers", false, false},
	    {"scope 10.2.0.0 add reservedip 10.2.0.40 aa:bb:cc:dd:ee:41 n=x c=note",
	     "Comment argument is only valid for Microsoft DHCP servers", false, false},
	    {"scope 10.2.0.0 add reservedip 10.2.0.40 aa.bb.cc.dd.ee.41 n=isc d=isc.a.b", "", true, true},
	};
	StandinRun theStandin(kScopesFixture);
	ASSERT_TRUE(theStandin.started());
	size_t theCreated = 0;
	for (const ReservationCase& theCase : theCases)
	{
		const QvcmdResult theResult = theStandin.run(theCase.itsCommand);
		EXPECT_EQ(theResult.itsExitCode, theCase.itsSucceeds ? 0 : 255) << theCase.itsCommand;
		std::vector<std::string> theExpected;
		if (*theCase.itsMessage)
			theExpected.push_back(theCase.itsMessage);
		EXPECT_EQ(messageLines(theResult.itsOutput), theExpected) << theCase.itsCommand;
		theCreated += theCase.itsCreates ? 1 : 0;
		EXPECT_EQ(theStandin.requests("CreateReservation").size(), theCreated) << theCase.itsCommand;
	}
	// The three lists are read after the whole table, so they also show that refused commands left
	// nothing behind.
	const QvcmdResult theLists = theStandin.run(
	    "scope 10.0.0.0 show reservedip;scope 10.3.0.0 show reservedip;scope 10.2.0.0 show reservedip;quit 0");
	EXPECT_EQ(theLists.itsExitCode, 0);
	EXPECT_EQ(theLists.itsOutput,
	          "IP              Server                MAC               Name                    \n"
	          "10.0.0.20       *                     AA:BB:CC:DD:EE:01 printer                 \n"
	          "10.0.0.30       dhcp2.a.b.            AA:BB:CC:DD:EE:02 camera                  \n"
	          "10.0.0.40       *                     AA:BB:CC:DD:EE:40 desk                    \n"
	          "IP              Server                MAC               Name                    \n"
	          "10.3.0.9        *                     AA:BB:CC:DD:EE:39                         \n"
	          "IP              Server                MAC               Name                    DDNS hostname        \n"
	          "10.2.0.5        192.0.2.2             AA:BB:CC:DD:EE:20 Printer-2               pr2.a.b              \n"
	          "10.2.0.9        192.0.2.2             AA:BB:CC:DD:EE:22 cam                     cam.a.b              \n"
	          "10.2.0.40       192.0.2.2             AA:BB:CC:DD:EE:41 isc                     isc.a.b              \n"
	          "10.9.9.9                              AA:BB:CC:DD:EE:23 outside                                      \n");
	// Read back: the Microsoft reservations with their protocol and description, the ISC one with
	// its DDNS name, each as one MAC address of type 80.
	const std::vector<vuzReservationInfo> theMicrosoft = reservationsOf(theStandin, 300);
	const std::vector<vuzReservationInfo> theISC = reservationsOf(theStandin, 301);
	const std::vector<vuzReservationInfo> theLab = reservationsOf(theStandin, 320);
	ASSERT_EQ(theMicrosoft.size(), 2u);
	ASSERT_EQ(theISC.size(), 3u);
	ASSERT_EQ(theLab.size(), 5u);
	// New reservations are kept at the end, so the last entry of each list is the one just added.
	// Both halves must carry the same values.
	for (const vuzReservationInfo* theDesk : {&theMicrosoft.back(), &theISC.back()})
	{
		EXPECT_EQ(theDesk->name, "desk");
		EXPECT_EQ(theDesk->clientIdentifier, "AA:BB:CC:DD:EE:40");
		EXPECT_EQ(theDesk->value6, 80u);
		ASSERT_EQ(theDesk->addresses.size(), 1u);
		EXPECT_EQ(theDesk->addresses.front().dottedFormat(), "10.0.0.40");
		EXPECT_EQ(theDesk->protocol, "BOOTP");
		EXPECT_EQ(theDesk->description, "By the door");
		// The refused DDNS name must not reach the server along with the rest of the reservation.
		EXPECT_EQ(theDesk->ddnsHostName, "");
	}
	// The two copies differ in this value: 1 for the instance on dhcp1 and 2 for the one on dhcp2,
	// the same numbers that stand for these servers in the CreateScope and ReloadScopeList checks
	// further down.
	EXPECT_EQ(theMicrosoft.back().scopeValue1, 1u);
	EXPECT_EQ(theISC.back().scopeValue1, 2u);
	const vuzReservationInfo& theNew = theLab.back();
	EXPECT_EQ(theNew.name, "isc");
	EXPECT_EQ(theNew.clientIdentifier, "AA:BB:CC:DD:EE:41");
	EXPECT_EQ(theNew.ddnsHostName, "isc.a.b");
	// An ISC reservation takes neither a type nor a comment, so both stay empty instead of getting
	// a default.
	EXPECT_EQ(theNew.protocol, "");
	EXPECT_EQ(theNew.description, "");
	EXPECT_EQ(theNew.value6, 80u);
}

TEST(xwScopeCommands, DeleteReservation)
{
	// The order of the rows matters, as each deletion stays. PRINTER-2 is deleted in the first ISC
	// row, so the same name in small letters is not found in the next, and the message repeats it
	// in the spelling typed. A Microsoft scope wants an address and so refuses the name "printer".
	// An ISC scope takes one word, and the MAC address behind "Outside" is an unknown argument.
	const std::vector<GrammarCase> theCases{
	    // Microsoft: the address and a legal MAC address (not compared).
	    {"scope 10.0.0.0 delete reservedip 10.0.0.20", "Command missing an argument.", false},
	    {"scope 10.0.0.0 delete reservedip 10.0.0.20 zz", "\"zz\" is not a legal MAC address.", false},
	    {"scope 10.0.0.0 delete reservedip printer 00:00:00:00:00:00", "\"printer\" is not a legal IP address.",
	     false},
	    {"scope 10.0.0.0 delete reservedip 10.0.0.21 00:00:00:00:00:00",
	     "Reservation \"10.0.0.21\" not found in scope", false},
	    {"scope 10.0.0.0 delete reservedip 10.0.0.20 00-00-00-00-00-00 sc=gone", "", true},
	    // ISC: the address or the name in any case, the word reported as typed.
	    {"scope 10.2.0.0 delete reservedip PRINTER-2", "", true},
	    {"scope 10.2.0.0 delete reservedip printer-2", "Reservation \"printer-2\" not found in scope", false},
	    {"scope 10.2.0.0 delete reservedip 10.2.0.9", "", true},
	    {"scope 10.2.0.0 delete reservedip 10.2.0.77", "Reservation \"10.2.0.77\" not found in scope", false},
	    {"scope 10.2.0.0 delete reservedip Outside aa:bb:cc:dd:ee:23", "Unknown argument \"aa:bb:cc:dd:ee:23\".",
	     false},
	    // Kea as ISC.
	    {"scope 10.4.0.0 delete reservedip Kea-Host", "", true},
	};
	StandinRun theStandin(kScopesFixture);
	ASSERT_TRUE(theStandin.started());
	for (const GrammarCase& theCase : theCases)
	{
		const QvcmdResult theResult = theStandin.run(theCase.itsCommand);
		EXPECT_EQ(theResult.itsExitCode, theCase.itsSucceeds ? 0 : 255) << theCase.itsCommand;
		std::vector<std::string> theExpected;
		if (*theCase.itsMessage)
			theExpected.push_back(theCase.itsMessage);
		EXPECT_EQ(messageLines(theResult.itsOutput), theExpected) << theCase.itsCommand;
	}
	// The table has four accepted rows. The printer is on two instances but costs one request, as
	// when it is added.
	EXPECT_EQ(theStandin.requests("DeleteReservation").size(), 4u);
	// The printer went from both instances, Printer-2 and the first of the two of 10.2.0.9, and the
	// Kea one; the rest stays.
	const auto theIDs = [&theStandin](un32 inScope) {
		std::vector<un32> theIDs;
		for (const vuzReservationInfo& theReservation : reservationsOf(theStandin, inScope))
			theIDs.push_back(theReservation.reservationId);
		return theIDs;
	};
	// The printer was the single reservation of dhcp1's instance, so nothing is left there. On
	// dhcp2 the camera, 602, stays.
	EXPECT_EQ(theIDs(300), std::vector<un32>{});
	EXPECT_EQ(theIDs(301), std::vector<un32>{602});
	EXPECT_EQ(theIDs(320), (std::vector<un32>{622, 623}));
	EXPECT_EQ(theIDs(340), std::vector<un32>{});
}

TEST(xwScopeCommands, ExclusionsAndPoolsOfOneInstance)
{
	// Every pool saved carries the same failover-peer settings and both flags.
	StandinRun theStandin(kScopesFixture,
	                      "\"expectedPayloads\": [{\"type\": \"SaveAddressPool\", \"fields\": "
	                      "{\"failoverPeer\": \",1,,647,,647,30,10,3600,128,3\", \"flags\": \"1,1\"}}]");
	ASSERT_TRUE(theStandin.started());
	const std::vector<GrammarCase> theCases{
	    {"scope 10.0.0.0 dhcp2.a.b add excluderange 10.0.0.10 10.0.0.20 sc=x", "", true},
	    {"scope 10.0.0.0 dhcp2.a.b add excluderange 10.0.0.10", "Command missing an argument.", false},
	    {"scope 10.0.0.0 dhcp2.a.b add excluderange 10.0.0.10 10.0.0.y", "\"10.0.0.y\" is not a legal IP address.",
	     false},
	    {"scope 10.0.0.0 kea1.a.b add excluderange 10.0.0.10 10.0.0.20", "Scope not found in database.", false},
	    {"scope 10.0.0.0 192.0.2.1 add iprange 10.0.0.50 10.0.0.60 peer-b", "", true},
	    {"scope 10.0.0.0 dhcp2.a.b ADD IPRANGE 10.0.0.200 10.0.0.210", "", true},
	    {"scope 10.0.0.0 dhcp2.a.b add iprange 10.0.0.200 10.0.0.210 peer x", "Unknown argument \"x\".", false},
	    {"scope 10.0.0.0 dhcp1.a.b delete excluderange 10.0.0.10 10.0.0.20",
	     "Excluded range \"10.0.0.10-10.0.0.20\" not found in scope", false},
	    {"scope 10.0.0.0 kea1.a.b delete excluderange 10.0.0.10 10.0.0.20", "Scope not found in database.", false},
	    {"scope 10.0.0.0 kea1.a.b delete iprange 10.0.0.50 10.0.0.60", "Scope not found in database.", false},
	    {"scope 10.0.0.0 dhcp1.a.b delete excluderange 10.0.0.140 10.0.0.149 sc=y", "", true},
	    {"scope 10.0.0.0 dhcp2.a.b delete iprange 10.0.0.50 10.0.0.60",
	     "Address pool \"10.0.0.50-10.0.0.60\" not found in scope", false},
	    {"scope 10.0.0.0 dhcp2.a.b delete iprange 10.0.0.150 10.0.0.199", "", true},
	};
	for (const GrammarCase& theCase : theCases)
	{
		const QvcmdResult theResult = theStandin.run(theCase.itsCommand);
		EXPECT_EQ(theResult.itsExitCode, theCase.itsSucceeds ? 0 : 255) << theCase.itsCommand;
		std::vector<std::string> theExpected;
		if (*theCase.itsMessage)
			theExpected.push_back(theCase.itsMessage);
		EXPECT_EQ(messageLines(theResult.itsOutput), theExpected) << theCase.itsCommand;
	}
	// Two further commands to add an exclusion lack an address or have a wrong one, and one names
	// a server without the scope; none of them may send a request.
	EXPECT_EQ(theStandin.requests("SaveExcludeRange").size(), 1u);
	// The two entries are the pool with a peer and the one without. Both carry the same flags and
	// role, so leaving the peer out does not change them.
	EXPECT_EQ(theStandin.notes("SaveAddressPool"),
	          (std::vector<std::string>{"flags=1,1 role=1", "flags=1,1 role=1"}));
	EXPECT_EQ(theStandin.notes("DeleteAddressPool"), std::vector<std::string>{"flag=1"});
	EXPECT_EQ(theStandin.requests("DeleteExcludeRange").size(), 1u);
	const QvcmdResult theLists = theStandin.run("scope 10.0.0.0 show excluderange;scope 10.0.0.0 show iprange");
	EXPECT_EQ(theLists.itsExitCode, 0);
	EXPECT_EQ(theLists.itsOutput,
	          "Server                Start Address       End Address         \n"
	          "192.0.2.2             10.0.0.190          10.0.0.199          \n"
	          "192.0.2.2             10.0.0.10           10.0.0.20           \n"
	          "Server                Start Address     End Address       Failover Peer        \n"
	          "192.0.2.1             10.0.0.100        10.0.0.149                             \n"
	          "192.0.2.1             10.0.0.50         10.0.0.60         peer-b               \n"
	          "192.0.2.2             10.0.0.200        10.0.0.210                             \n");
}

TEST(xwScopeCommands, AFailedSaveFailsTheStep)
{
	// The command itself is correct, so the refusal can come just from the server's answer to the
	// save.
	StandinRun theStandin(kScopesFixture,
	                      "\"faults\": [{\"type\": \"SaveExcludeRange\", \"error\": {\"code\": 4722, \"message\": "
	                      "\"The range overlaps a pool.\"}}]");
	ASSERT_TRUE(theStandin.started());
	const QvcmdResult theResult = theStandin.run("scope 10.0.0.0 dhcp2.a.b add excluderange 10.0.0.10 10.0.0.20");
	// The server's error is passed on with its own words, and the step that was sent and refused
	// counts as a failure like one refused before sending.
	EXPECT_EQ(theResult.itsExitCode, 255);
	EXPECT_EQ(messageLines(theResult.itsOutput), std::vector<std::string>{"The range overlaps a pool."});
}

TEST(xwScopeCommands, AddScopeInEitherSubnetForm)
{
	// The scope as the stand-in must receive it, and its lease time.
	const std::string theExpected =
	    "\"expectedPayloads\": [{\"type\": \"CreateScope\", \"fields\": {\"from\": \"10.5.0.0\", "
	    "\"to\": \"10.5.0.255\", \"name\": \"Lab\", \"description\": \"\", \"enabled\": 0, \"server\": 1, "
	    "\"fields\": \"62=me,61=Lab\"}}, {\"type\": \"SetSingleOption\", \"fields\": {\"option\": 51, "
	    "\"value\": \"691200\"}}]";
	for (const char* theCommand : {"addScope 10.5.0.0 255.255.255.0 dhcp1.a.b Lab Owner=me",
	                               "addScope 10.5.0.0/24 dhcp1.a.b Lab owner=me", "addScope 10.5.0.0 24 dhcp1.a.b Lab Owner=me"})
	{
		StandinRun theStandin(kScopesFixture, theExpected);
		ASSERT_TRUE(theStandin.started());
		const QvcmdResult theResult = theStandin.run(std::string(theCommand) + ";scopes dhcp1.a.b;quit 0");
		EXPECT_EQ(theResult.itsExitCode, 0) << theCommand << "\n" << theResult.itsOutput;
		EXPECT_EQ(messageLines(theResult.itsOutput), std::vector<std::string>{}) << theCommand;
		// The listing comes from the same session, so the new scope must be known without a new
		// log-on. It is inactive, in line with the 0 for "enabled" in the expected payload, and
		// shows N/A because it has no figures.
		EXPECT_NE(theResult.itsOutput.find("dhcp1.a.b.      Lab                   10.5.0.0         N/A  N/A inactive\n"),
		          std::string::npos)
		    << theCommand << "\n" << theResult.itsOutput;
		// The expected payloads check what is sent; the counts make sure that each request was
		// sent at all, and once.
		EXPECT_EQ(theStandin.requests("CreateScope").size(), 1u) << theCommand;
		EXPECT_EQ(theStandin.requests("SetSingleOption").size(), 1u) << theCommand;
	}
}

TEST(xwScopeCommands, AddScopeRefusals)
{
	const std::vector<GrammarCase> theCases{
	    {"addScope 10.8.0.0/24 dhcp1.a.b", "Missing argument \"Owner\".", false},
	    {"addScope 10.8.0.0/24 dhcp1.a.b Title", "Missing argument \"Owner\".", false},
	    {"addScope 10.8.0.0/24", "Command missing an argument.", false},
	    {"addScope 10.8.0.0 dhcp1.a.b T Owner=x", "\"10.8.0.0/dhcp1.a.b\" is not a legal subnet", false},
	    {"addScope 2001:db8::/64 dhcp1.a.b T Owner=x", "\"2001:db8::/64\" is not a legal subnet", false},
	    {"addScope 10.8.0.1-10.8.0.5 dhcp1.a.b T Owner=x", "\"10.8.0.1-10.8.0.5\" is not a legal subnet", false},
	    {"addScope 10.8.0.0/24 dhcp9 T Owner=x", "You are not connected to the server \"dhcp9.\".", false},
	    {"addScope 10.8.0.0/24 dhcp-with-a-long-name.a.b T Owner=x",
	     "You do not have access privileges to add scopes on this server.", false},
	    {"addScope 10.8.0.0/24 dhcp1.a.b T Owner=x x=1", "Unknown argument \"x\".", false},
	};
	StandinRun theStandin(kScopesFixture);
	ASSERT_TRUE(theStandin.started());
	for (const GrammarCase& theCase : theCases)
	{
		const QvcmdResult theResult = theStandin.run(theCase.itsCommand);
		EXPECT_EQ(theResult.itsExitCode, theCase.itsSucceeds ? 0 : 255) << theCase.itsCommand;
		// Each row has a message, so there is no case for an empty one here as in the other
		// tables.
		EXPECT_EQ(messageLines(theResult.itsOutput), std::vector<std::string>{theCase.itsMessage})
		    << theCase.itsCommand;
	}
	// The refusals have to come before the request. This matters most for the last row, where just
	// the extra argument is wrong and the scope itself could be added.
	EXPECT_TRUE(theStandin.requests("CreateScope").empty());
}

TEST(xwScopeCommands, RemoveScopeDeletesTheNamedInstances)
{
	StandinRun theStandin(kScopesFixture);
	ASSERT_TRUE(theStandin.started());
	// The first two commands fail, on an address that is no scope's and on a server without this
	// scope, and the session goes on. The third removes one half of 10.0.0.0. The fourth names no
	// server and removes both halves of 10.3.0.0.
	const QvcmdResult theResult = theStandin.run(
	    "removeScope 10.0.0.1;removeScope 10.0.0.0 server=kea1.a.b;removeScope 10.0.0.0 server=dhcp2.a.b sc=bye;"
	    "removeScope 10.3.0.0;scopes;quit 0");
	// The two failures do not show in the exit code because "quit 0" ends the run with its own
	// code. They are checked through the messages instead.
	EXPECT_EQ(theResult.itsExitCode, 0);
	EXPECT_EQ(messageLines(theResult.itsOutput),
	          (std::vector<std::string>{"Scope not found in database.", "Scope not found in database."}));
	EXPECT_EQ(theStandin.notes("DeleteScopes"), (std::vector<std::string>{"flags=0,0", "flags=0,0"}));
	// The whole output is compared here, including the 65535 that messageLines leaves out. Office
	// remains on dhcp1 alone, and neither row of Shared is left.
	EXPECT_EQ(theResult.itsOutput,
	          "65535 Scope not found in database.\n"
	          "65535 Scope not found in database.\n"
	          "dhcp1.a.b.      Office                10.0.0.0         100   90 active\n"
	          "dhcp1.a.b.      A scope name longer t 10.1.0.0         N/A  N/A inactive\n"
	          "dhcp2.a.b.      Lab                   10.2.0.0        12345 23456 active\n"
	          "kea1.a.b.       Kea                   10.4.0.0          20   20 active\n"
	          "other.a.b.      Other                 10.6.0.0         N/A  N/A active\n");
	// What the stand-in keeps.
	const QvcmdResult theAgain = theStandin.run("scopes -s");
	EXPECT_EQ(theAgain.itsOutput.find("Split Scope"), std::string::npos) << theAgain.itsOutput;
	EXPECT_NE(theAgain.itsOutput.find("dhcp1.a.b.      Office"), std::string::npos) << theAgain.itsOutput;
}

TEST(xwScopeCommands, ReloadScopesForOneOrAllServers)
{
	// The two calls have different expectations: the first names server 2, which is dhcp2, and the
	// second has an empty list, which stands for a reload of every server.
	StandinRun theStandin(kScopesFixture,
	                      "\"expectedPayloads\": [{\"type\": \"ReloadScopeList\", \"call\": 1, \"fields\": {\"servers\": 2}},"
	                      "{\"type\": \"ReloadScopeList\", \"call\": 2, \"fields\": {\"servers\": \"\"}}]");
	ASSERT_TRUE(theStandin.started());
	// The unknown server in the middle is refused without a request, so the reload without a
	// server is call 2 and not call 3.
	const QvcmdResult theResult = theStandin.run("reloadScopes dhcp2.a.b;reloadScopes nosuch;reloadScopes;quit 0");
	EXPECT_EQ(theResult.itsExitCode, 0);
	EXPECT_EQ(messageLines(theResult.itsOutput),
	          std::vector<std::string>{"You are not connected to the server \"nosuch.\"."});
	// The notes confirm the number of requests as well: one server with id 2, then none named.
	EXPECT_EQ(theStandin.notes("ReloadScopeList"), (std::vector<std::string>{"servers=1 ids=2", "servers=0"}));
	// Each reload is followed by the configuration's: the log-on's and two more.
	EXPECT_EQ(theStandin.requests("GetDHCPData").size(), 3u);
}

TEST(xwScopeCommands, AFailedReloadFailsTheRun)
{
	StandinRun theStandin(kScopesFixture,
	                      "\"faults\": [{\"type\": \"ReloadScopeList\", \"error\": {\"code\": 4723, \"message\": "
	                      "\"The server is busy.\"}}]");
	ASSERT_TRUE(theStandin.started());
	// There is no "quit 0" here, so the exit code is the one the failed reload leaves.
	const QvcmdResult theResult = theStandin.run("reloadScopes dhcp1.a.b");
	EXPECT_EQ(theResult.itsExitCode, 255);
	EXPECT_EQ(messageLines(theResult.itsOutput), std::vector<std::string>{"The server is busy."});
}

TEST(xwScopeCommands, APoolSaveThatDiffersFromTheExpectedIsRefused)
{
	// The expected flags are wrong on purpose: the command sends "1,1". This shows that a
	// difference in an expected payload really fails a command, which the tests that pass with
	// such expectations depend on.
	StandinRun theStandin(kScopesFixture,
	                      "\"expectedPayloads\": [{\"type\": \"SaveAddressPool\", \"fields\": {\"flags\": \"1,0\"}}]");
	ASSERT_TRUE(theStandin.started());
	const QvcmdResult theResult = theStandin.run("scope 10.0.0.0 dhcp1.a.b add iprange 10.0.0.50 10.0.0.60");
	EXPECT_EQ(theResult.itsExitCode, 255);
	// The message names the field, then the value received and then the one expected.
	EXPECT_EQ(messageLines(theResult.itsOutput),
	          std::vector<std::string>{"The payload differs from the expected one at flags: \"1,1\" instead of \"1,0\"."});
	const QvcmdResult theList = theStandin.run("scope 10.0.0.0 show iprange");
	EXPECT_EQ(theList.itsOutput.find("10.0.0.50"), std::string::npos) << theList.itsOutput;
}
