// The whole-zone commands of the real qvcmd against a real stand-in: the zone listing with its
// order, filters and column layout, zoneInfo, addSlaveZone and deleteZone, with the requests the
// stand-in received and what the next listing shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xwStandinRun.h"

using xwcmdtest::QvcmdResult;
using xwcmdtest::StandinRun;
using xwcmdtest::messageLines;

namespace
{
constexpr const char* kZonesFixture = "qvcmd-zones.json";

// A listing line: the name padded to 50, the type word, "dyn", "DS" and "dis" columns.
std::string listed(std::string inName, const char* inType, bool inDynamic, bool inDS, bool inEnabled)
{
	// Padding must not shorten: resize(50) on a longer name would cut it, and the 60-character
	// name is expected whole.
	if (inName.size() < 50)
		inName.resize(50, ' ');
	// inType brings its own trailing blanks to a width of 7, as in "master " and "slave  ". "DS"
	// is two characters while its blank is three, so with a name of up to 50 a DS line has 69
	// characters before the line end and the others have 70.
	return inName + " " + inType + " " + (inDynamic ? "dyn" : "   ") + " " + (inDS ? "DS" : "   ") + " " +
	       (inEnabled ? "   " : "dis") + "\n";
}

// Ten characters over the name column, so it takes the path in listed that adds no padding.
const std::string kSixty = "a-zone-name-of-sixty-characters-in-all-written-whole-xy.a.b.";

// One command that must fail, written without its ";", and the text of its message without the
// number that qvcmd prints before it, such as 65535.
struct RefusedCase
{
	const char* itsCommand;
	const char* itsMessage;
};

// Runs the lines, each alone, and expects each one's message; the stand-in gets no request of the name.
void expectRefusals(const StandinRun& inStandin, const std::vector<RefusedCase>& inCases, const char* inRequest)
{
	// The cases share one qvcmd session, so they also show that a refused command does not stop
	// the ones after it. No case may leave a zone open, or a later "-" would name that zone
	// instead of failing.
	std::string theCommands;
	std::vector<std::string> theMessages;
	for (const RefusedCase& theCase : inCases)
	{
		theCommands += std::string(theCase.itsCommand) + ";";
		theMessages.push_back(theCase.itsMessage);
	}
	const QvcmdResult theResult = inStandin.run(theCommands);
	EXPECT_EQ(theResult.itsExitCode, 255);
	// Comparing the whole list checks the order as well, and catches a case that prints no message
	// or more than one.
	EXPECT_EQ(messageLines(theResult.itsOutput), theMessages);
	EXPECT_TRUE(inStandin.requests(inRequest).empty());
}
}

TEST(xwZoneListCommands, ZonesInTheConfigurationsOrderAndByName)
{
	StandinRun theStandin(kZonesFixture);
	ASSERT_TRUE(theStandin.started());
	// Three listings, parted by "--", then a failing one. The second is sorted by the zone's own
	// name, without its view or server prefix: v:inner.a.b. stands between fwd and off, and
	// ns1.a.b.::sl.a.b. comes last, after part. The third gives its filter words before the server
	// name.
	const QvcmdResult theResult = theStandin.run("zones;echo --;zones -N ns1.a.b;echo --;"
	                                             "zones IGNORESLAVES IgnoreReverse ignoredisabled win1.a.b;zones nosuch");
	// The unknown server in the last command makes the run fail, though the three listings before
	// it are still printed.
	EXPECT_EQ(theResult.itsExitCode, 255);
	// Masters, then reverse zones, then slaves; the directory-integrated zone on two servers once;
	// the 60-character name whole; slaves have no short name of their own.
	EXPECT_EQ(theResult.itsOutput,
	          listed(kSixty, "master ", false, false, true) + listed("DS::ds.a.b.", "master ", false, true, true) +
	              listed("dyn.a.b.", "master ", true, false, true) + listed("fwd.a.b.", "master ", false, false, true) +
	              listed("v:inner.a.b.", "master ", false, false, true) +
	              listed("off.a.b.", "master ", false, false, false) +
	              listed("part.a.b.", "master ", false, false, true) + listed("rf.a.b.", "master ", false, false, true) +
	              listed("win.a.b.", "master ", false, false, true) +
	              listed("1.0.10.in-addr.arpa.", "master ", false, false, true) +
	              listed("ns1.a.b.::sl.a.b.", "slave  ", false, false, false) +
	              listed("win1.a.b.::ws.a.b.", "slave  ", false, false, true) + "--\n" +
	              // One server's zones by their names.
	              listed("1.0.10.in-addr.arpa.", "master ", false, false, true) +
	              listed(kSixty, "master ", false, false, true) + listed("dyn.a.b.", "master ", true, false, true) +
	              listed("fwd.a.b.", "master ", false, false, true) +
	              listed("v:inner.a.b.", "master ", false, false, true) +
	              listed("off.a.b.", "master ", false, false, false) +
	              listed("part.a.b.", "master ", false, false, true) +
	              listed("ns1.a.b.::sl.a.b.", "slave  ", false, false, false) + "--\n" +
	              listed("DS::ds.a.b.", "master ", false, true, true) + listed("rf.a.b.", "master ", false, false, true) +
	              listed("win.a.b.", "master ", false, false, true) +
	              "65535 You are not connected to the server \"nosuch.\".\n");
	// The 60 characters stand without padding, one blank before the type.
	EXPECT_NE(theResult.itsOutput.find(kSixty + " master "), std::string::npos);
}

TEST(xwZoneListCommands, EachFilterDropsWhatItSaysInAnyLetterCase)
{
	StandinRun theStandin(kZonesFixture);
	ASSERT_TRUE(theStandin.started());
	// One line of each kind that ns1 holds. The lines are searched for one by one, so this test
	// says nothing about their order.
	const std::string theReverse = listed("1.0.10.in-addr.arpa.", "master ", false, false, true);
	const std::string theDisabled = listed("off.a.b.", "master ", false, false, false);
	const std::string theSlave = listed("ns1.a.b.::sl.a.b.", "slave  ", false, false, false);
	const std::string theStatic = listed("fwd.a.b.", "master ", false, false, true);
	struct FilterCase
	{
		const char* itsWords;
		std::vector<std::string> itsShown;
		std::vector<std::string> itsDropped;
	};
	// The case without a word is the control: it shows that all four lines are there to be
	// dropped. Since off.a.b. and the slave are both disabled, IgnoreSlaves must drop the slave
	// and still keep off.a.b., which shows that it goes by the type and not by the enabled state.
	const std::vector<FilterCase> theCases{
	    {"", {theReverse, theDisabled, theSlave, theStatic}, {}},
	    {"IgnoreSlaves", {theReverse, theDisabled, theStatic}, {theSlave}},
	    {"IGNOREREVERSE", {theDisabled, theSlave, theStatic}, {theReverse}},
	    // The disabled slave goes with the disabled master.
	    {"ignoreDisabled", {theReverse, theStatic}, {theDisabled, theSlave}},
	};
	for (const FilterCase& theCase : theCases)
	{
		const QvcmdResult theResult = theStandin.run(std::string("zones ns1.a.b ") + theCase.itsWords);
		EXPECT_EQ(theResult.itsExitCode, 0) << theCase.itsWords;
		for (const std::string& theLine : theCase.itsShown)
			EXPECT_NE(theResult.itsOutput.find(theLine), std::string::npos) << theCase.itsWords << ": " << theLine;
		for (const std::string& theLine : theCase.itsDropped)
			EXPECT_EQ(theResult.itsOutput.find(theLine), std::string::npos) << theCase.itsWords << ": " << theLine;
	}
}

TEST(xwZoneListCommands, ZoneInfo)
{
	StandinRun theStandin(kZonesFixture);
	ASSERT_TRUE(theStandin.started());
	// The second name picks the server, with an empty view part between the colons for the default
	// view. The answer splits it again: "sl.a.b." as the zone and "ns1.a.b." as the server. Names
	// typed without their final dot are printed with it.
	const QvcmdResult theResult = theStandin.run("zoneInfo dyn.a.b;zoneInfo ns1.a.b.::sl.a.b;zoneInfo nosuch.a.b");
	EXPECT_EQ(theResult.itsOutput,
	          "   Zone name: dyn.a.b.\n"
	          "   Zone type: master \n"
	          "     Dynamic: true\n"
	          "     Enabled: true\n"
	          " Server name: ns1.a.b.\n"
	          "   Zone name: sl.a.b.\n"
	          "   Zone type: slave  \n"
	          "     Dynamic: false\n"
	          "     Enabled: false\n"
	          " Server name: ns1.a.b.\n"
	          "65535 The zone \"nosuch.a.b.\" does not exist.\n");
}

TEST(xwZoneListCommands, AddSlaveZoneRefusals)
{
	StandinRun theStandin(kZonesFixture);
	ASSERT_TRUE(theStandin.started());
	expectRefusals(theStandin,
	               {
	                   {"addSlaveZone sl2.a.b ns1.a.b", "Command missing an argument."},
	                   {"addSlaveZone - ns1.a.b 10.0.0.1", "No zone has been selected."},
	                   {"addSlaveZone sl2.a.b ns1.a.b 1.2.3", "\"1.2.3\" is not a legal IP address."},
	                   {"addSlaveZone sl2.a.b ns1.a.b 10.0.0.1 2001:db8::1", "\"2001:db8::1\" is not a legal IP address."},
	                   {"addSlaveZone sl2.a.b nosuch 10.0.0.1", "You are not connected to the server \"nosuch.\"."},
	                   {"addSlaveZone sl2.a.b noslave.a.b 10.0.0.1", "You do not have access privileges to add slave zones."},
	                   {"addSlaveZone sl2.a.b cloud.a.b 10.0.0.1", "You do not have access privileges to add slave zones."},
	                   {"addSlaveZone sl2.a.b down.a.b 10.0.0.1", "You do not have access privileges to add slave zones."},
	                   {"addSlaveZone a..b ns1.a.b 10.0.0.1", "\"a..b.\" is not a legal zone name."},
	                   {"addSlaveZone w:sl2.a.b ns1.a.b 10.0.0.1",
	                    "The zone \"w:sl2.a.b.\" does not exist on server \"ns1.a.b.\"."},
	               },
	               "CreateSlaveZone");
}

TEST(xwZoneListCommands, AddSlaveZoneSendsTheMastersInOrder)
{
	StandinRun theStandin(kZonesFixture,
	                      "\"expectedPayloads\": ["
	                      "{\"type\": \"CreateSlaveZone\", \"call\": 1, \"fields\": {\"server\": 1, \"view\": \"\", "
	                      "\"zone\": \"sl2.a.b.\", \"type\": 1, \"adIntegrated\": 0, \"replication\": 0, \"partition\": \"\", "
	                      "\"masters\": \"10.0.0.2,10.0.0.1\", \"masterZone\": 4294967295}},"
	                      "{\"type\": \"CreateSlaveZone\", \"call\": 2, \"fields\": {\"view\": \"v\", \"zone\": \"sl3.a.b.\", "
	                      "\"masters\": \"10.0.0.9\"}}]");
	ASSERT_TRUE(theStandin.started());
	const QvcmdResult theResult =
	    theStandin.run("addSlaveZone sl2.a.b ns1.a.b 10.0.0.2 10.0.0.1;addSlaveZone v:sl3.a.b ns1.a.b 10.0.0.9;"
	                   "zones -n ns1.a.b ignorereverse;quit 0");
	EXPECT_EQ(theResult.itsExitCode, 0);
	// The notes carry no view, so the view of the second zone is checked by its payload and by the
	// ":v:" in the listing.
	EXPECT_EQ(theStandin.notes("CreateSlaveZone"),
	          (std::vector<std::string>{"server=1 type=1 masters=10.0.0.2,10.0.0.1", "server=1 type=1 masters=10.0.0.9"}));
	// The same session lists the new zone without a reload. It is expected as enabled, unlike the
	// fixture's own slave on ns1.
	EXPECT_NE(theResult.itsOutput.find(listed("ns1.a.b.::sl2.a.b.", "slave  ", false, false, true)), std::string::npos)
	    << theResult.itsOutput;
	EXPECT_NE(theResult.itsOutput.find(listed("ns1.a.b.:v:sl3.a.b.", "slave  ", false, false, true)), std::string::npos);
}

TEST(xwZoneListCommands, DeleteZoneRefusals)
{
	StandinRun theStandin(kZonesFixture);
	ASSERT_TRUE(theStandin.started());
	// The last case is all or nothing: ns1 does hold the zone, but win1 in the same list does not,
	// so ns1's instance must stay too. Here an unknown view is left out of the message, which
	// names "fwd.a.b." alone.
	expectRefusals(theStandin,
	               {
	                   {"deleteZone", "Command missing an argument."},
	                   {"deleteZone -", "No zone has been selected."},
	                   {"deleteZone nosuch.a.b", "The zone \"nosuch.a.b.\" does not exist."},
	                   {"deleteZone w:fwd.a.b", "The zone \"fwd.a.b.\" does not exist."},
	                   {"deleteZone nosuch::fwd.a.b", "You are not connected to the server \"nosuch.\"."},
	                   {"deleteZone fwd.a.b nosuch", "You are not connected to the server \"nosuch.\"."},
	                   // A listed server that holds no instance of the zone.
	                   {"deleteZone fwd.a.b ns1.a.b win1.a.b", "You are not connected to the server \"win1.a.b.\"."},
	               },
	               "DeleteZones");
	// "sc" without "=" fails without a message.
	const QvcmdResult theResult = theStandin.run("deleteZone fwd.a.b sc");
	// The exit code is the one sign of this failure. expectRefusals wants a message for each
	// command, so the case has to run by itself.
	EXPECT_EQ(theResult.itsExitCode, 255);
	EXPECT_EQ(theResult.itsOutput, "");
	EXPECT_TRUE(theStandin.requests("DeleteZones").empty());
}

TEST(xwZoneListCommands, DeleteZoneWithServersAndASaveComment)
{
	StandinRun theStandin(kZonesFixture);
	ASSERT_TRUE(theStandin.started());
	// The listed server takes its instance; the directory-integrated zone goes from both servers.
	const QvcmdResult theResult =
	    theStandin.run("deleteZone fwd.a.b ns1.a.b sc=\"old zone\";deleteZone ds.a.b;zones -n ignorereverse;quit 0");
	EXPECT_EQ(theResult.itsExitCode, 0) << theResult.itsOutput;
	// One request for each command. The directory-integrated zone has the same ID, 300, on both
	// servers, so its single request lists that ID twice.
	EXPECT_EQ(theStandin.notes("DeleteZones"), (std::vector<std::string>{"zones=100", "zones=300,300"}));
	EXPECT_EQ(theResult.itsOutput.find("fwd.a.b."), std::string::npos) << theResult.itsOutput;
	EXPECT_EQ(theResult.itsOutput.find("ds.a.b."), std::string::npos);
	// A zone that was not deleted must still be listed. Without this check an empty listing would
	// satisfy the two searches above.
	EXPECT_NE(theResult.itsOutput.find("dyn.a.b."), std::string::npos);
	// The zone's log can be read after the zone is gone. Name and comment must match within one
	// entry, and the quotes around the comment are not part of what is stored.
	bool theLogged = false;
	for (const xwObjectLogEntry& theEntry : theStandin.objectLog(objectType_dnsZone))
		theLogged = theLogged || (theEntry.objectName == "fwd.a.b." && theEntry.saveComment == "old zone");
	EXPECT_TRUE(theLogged);
}

TEST(xwZoneListCommands, AListedServerTakesItsFirstCandidate)
{
	StandinRun theStandin(kZonesFixture);
	ASSERT_TRUE(theStandin.started());
	// ns1 holds fwd.a.b. twice once a slave copy is added in its view v: the master, first in the
	// configuration's order, is the one deleted.
	const QvcmdResult theResult =
	    theStandin.run("addSlaveZone v:fwd.a.b ns1.a.b 10.0.0.1;deleteZone fwd.a.b ns1.a.b;zones -n ns1.a.b;quit 0");
	EXPECT_EQ(theResult.itsExitCode, 0) << theResult.itsOutput;
	// 100 is the ID of the fixture's master zone, the same one that a plain deleteZone fwd.a.b
	// sends.
	EXPECT_EQ(theStandin.notes("DeleteZones"), std::vector<std::string>{"zones=100"});
	EXPECT_NE(theResult.itsOutput.find(listed("ns1.a.b.:v:fwd.a.b.", "slave  ", false, false, true)), std::string::npos)
	    << theResult.itsOutput;
	// The search needs the full master line: the remaining slave's line also contains "fwd.a.b.",
	// so looking for the name alone would find it.
	EXPECT_EQ(theResult.itsOutput.find(listed("fwd.a.b.", "master ", false, false, true)), std::string::npos);
}

TEST(xwZoneListCommands, ARefusedDeleteFailsTheRunUntilQuitSaysOtherwise)
{
	StandinRun theStandin(kZonesFixture,
	                      "\"faults\": [{\"type\": \"DeleteZones\", \"error\": {\"code\": 4714, \"message\": "
	                      "\"The zone is protected.\"}}]");
	ASSERT_TRUE(theStandin.started());
	const QvcmdResult theFailed = theStandin.run("deleteZone fwd.a.b");
	EXPECT_EQ(theFailed.itsExitCode, 255);
	EXPECT_EQ(messageLines(theFailed.itsOutput), std::vector<std::string>{"The zone is protected."});
	// The argument of quit replaces the failure code. For the same reason an exit code of 0 after
	// "quit 0" does not prove that the commands before it worked, and the tests ending that way
	// check requests and output as well.
	EXPECT_EQ(theStandin.run("deleteZone fwd.a.b;quit 0").itsExitCode, 0);
}

TEST(xwZoneListCommands, DeleteZoneAsksOnATerminal)
{
	StandinRun theStandin(kZonesFixture);
	ASSERT_TRUE(theStandin.started());
	// The question needs a terminal: the deletes that other tests send through run go ahead
	// without one.
	std::unique_ptr<xwcmdtest::TerminalSession> theTerminal = theStandin.onTerminal();
	ASSERT_TRUE(theTerminal->started());
	// The number counts the prompts in the whole session, so it rises to 2 and 3 below. Waiting
	// for 1 again would be met at once by the old prompt. This first wait is longer because it
	// also covers the program's start and logon.
	ASSERT_TRUE(theTerminal->waitFor("qvcmd> ", 1, 20000)) << theTerminal->text();
	theTerminal->type("deleteZone fwd.a.b\n");
	// A zone with one instance is named together with its server. The directory-integrated zone
	// below has two instances and gets one general question for both, so a single "no" keeps them
	// all.
	ASSERT_TRUE(theTerminal->waitFor("Are you sure you want to delete the zone \"fwd.a.b. on ns1.a.b.\"?", 1, 10000))
	    << theTerminal->text();
	theTerminal->type("no\n");
	ASSERT_TRUE(theTerminal->waitFor("qvcmd> ", 2, 10000)) << theTerminal->text();
	theTerminal->type("deleteZone ds.a.b\n");
	ASSERT_TRUE(theTerminal->waitFor("Are you sure you want to delete these zones?", 1, 10000)) << theTerminal->text();
	theTerminal->type("no\n");
	ASSERT_TRUE(theTerminal->waitFor("qvcmd> ", 3, 10000)) << theTerminal->text();
	theTerminal->type("quit\n");
	// "no" deleted nothing and succeeded.
	EXPECT_EQ(theTerminal->finish(), 0) << theTerminal->text();
	EXPECT_TRUE(theStandin.requests("DeleteZones").empty());
}

TEST(xwZoneListCommands, DeletingOrRemovingDropsTheOpenZonesChanges)
{
	// Two ways to lose an open zone in one session: its own deletion, then the removal of the
	// server that holds it. The second open also shows that the session can still be used after
	// the first.
	StandinRun theStandin(kZonesFixture);
	ASSERT_TRUE(theStandin.started());
	// An open zone with an unsaved change is closed without a save, and no zone is current after.
	const QvcmdResult theResult = theStandin.run(
	    "open fwd.a.b;add - -1 extra 60 A 10.0.0.7;deleteZone fwd.a.b;print -;"
	    "open win.a.b;add - -1 extra 60 A 10.0.0.7;removeServer win1.a.b;print -;quit 0");
	// One message from each "print -". A single one would mean that a zone was still current after
	// one of the two closings.
	EXPECT_EQ(messageLines(theResult.itsOutput),
	          (std::vector<std::string>{"No zone has been selected.", "No zone has been selected."}));
	EXPECT_EQ(theStandin.notes("DeleteZones"), std::vector<std::string>{"zones=100"});
	EXPECT_EQ(theStandin.requests("RemoveDNSServer").size(), 1u);
	// UpdateZone is the request that a save of a changed zone sends, so its absence shows that
	// neither added record reached the server.
	EXPECT_TRUE(theStandin.requests("UpdateZone").empty());
}
