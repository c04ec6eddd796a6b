// The zone-option commands of the real qvcmd against a real stand-in: zoneOptions in its two
// forms, and modifyZoneOptions with its words, address lists, refusals and the reload warning,
// checked through what the next zoneOptions shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xwStandinRun.h"

using xwcmdtest::QvcmdResult;
using xwcmdtest::StandinRun;
using xwcmdtest::messageLines;

namespace
{
constexpr const char* kOptionsFixture = "qvcmd-zones.json";
}

TEST(xwZoneOptionCommands, ZoneOptionsInBothForms)
{
	StandinRun theStandin(kOptionsFixture);
	ASSERT_TRUE(theStandin.started());
	const QvcmdResult theResult =
	    theStandin.run("zoneOptions win.a.b;zoneOptions fwd.a.b;zoneOptions -D win.a.b;zoneOptions nosuch.a.b");
	EXPECT_EQ(theResult.itsExitCode, 255);
	// The list form of allow-transfer; a BIND zone without the two keys shows only its type; the
	// raw form every key the server returned.
	EXPECT_EQ(theResult.itsOutput,
	          "Zone type: master\n"
	          "Allow-xfer: 10.0.0.1,10.0.0.2\n"
	          "Notify: all\n"
	          "Zone type: master\n"
	          "<NotifyLevel value=\"1\" />\n"
	          "<NotifyServers value=\"\" />\n"
	          "<allow-transfer value=\"2\" />\n"
	          "<serverType value=\"3\" />\n"
	          "<transfer-hosts value=\"10.0.0.1\t10.0.0.2\" />\n"
	          "<zoneType value=\"0\" />\n"
	          "65535 The zone \"nosuch.a.b.\" does not exist.\n");
	EXPECT_EQ(theStandin.requests("GetZoneOptions").size(), 3u);
}

TEST(xwZoneOptionCommands, ModifyZoneOptionsStoresWordsAndLists)
{
	StandinRun theStandin(kOptionsFixture);
	ASSERT_TRUE(theStandin.started());
	const QvcmdResult theResult = theStandin.run(
	    "modifyZoneOptions win.a.b allow-xfer=10.0.0.3,10.0.0.4 Notify=ALL;zoneOptions win.a.b;zoneOptions -d win.a.b;"
	    // A word keeps the stored list; NS is 1 and none 0.
	    "modifyZoneOptions win.a.b allow-xfer=NS notify=none;zoneOptions win.a.b;zoneOptions -d win.a.b;"
	    "modifyZoneOptions win.a.b notify=10.0.0.7;zoneOptions win.a.b;quit 0");
	EXPECT_EQ(theResult.itsExitCode, 0);
	EXPECT_EQ(theResult.itsOutput,
	          "Zone type: master\n"
	          "Allow-xfer: 10.0.0.3,10.0.0.4\n"
	          "Notify: all\n"
	          "<NotifyLevel value=\"1\" />\n"
	          "<NotifyServers value=\"\" />\n"
	          "<allow-transfer value=\"2\" />\n"
	          "<serverType value=\"3\" />\n"
	          "<transfer-hosts value=\"10.0.0.3\t10.0.0.4\" />\n"
	          "<zoneType value=\"0\" />\n"
	          "Zone type: master\n"
	          "Allow-xfer: ns\n"
	          "Notify: none\n"
	          "<NotifyLevel value=\"0\" />\n"
	          "<NotifyServers value=\"\" />\n"
	          "<allow-transfer value=\"1\" />\n"
	          "<serverType value=\"3\" />\n"
	          "<transfer-hosts value=\"10.0.0.3\t10.0.0.4\" />\n"
	          "<zoneType value=\"0\" />\n"
	          "Zone type: master\n"
	          "Allow-xfer: ns\n"
	          "Notify: 10.0.0.7\n");
	EXPECT_EQ(theStandin.requests("SaveZoneOptions").size(), 3u);
}

TEST(xwZoneOptionCommands, ModifyZoneOptionsRefusals)
{
	StandinRun theStandin(kOptionsFixture);
	ASSERT_TRUE(theStandin.started());
	const std::vector<std::pair<const char*, const char*>> theCases{
	    {"modifyZoneOptions win.a.b allow-xfer=10.0.0.1,,10.0.0.2", "Incorrect argument for a command."},
	    {"modifyZoneOptions win.a.b allow-xfer=0.0.0.0", "Incorrect argument for a command."},
	    {"modifyZoneOptions win.a.b notify=2001:db8::1", "Incorrect argument for a command."},
	    {"modifyZoneOptions win.a.b allow-xfer=10.0.0.1,", "Incorrect argument for a command."},
	    // An empty value names no list.
	    {"modifyZoneOptions win.a.b allow-xfer=", "Incorrect argument for a command."},
	    {"modifyZoneOptions win.a.b notify=\"\"", "Incorrect argument for a command."},
	    {"modifyZoneOptions win.a.b recursion=no", "Incorrect argument for a command."},
	    {"modifyZoneOptions win.a.b allow-xfer", "Incorrect argument for a command."},
	    {"modifyZoneOptions ws.a.b allow-xfer=all", "Unable to change zone options for this type of zone."},
	    {"modifyZoneOptions fwd.a.b allow-xfer=all", "Unable to change zone options for this type of zone."},
	    {"modifyZoneOptions nosuch.a.b allow-xfer=all", "The zone \"nosuch.a.b.\" does not exist."},
	};
	for (const auto& [theCommand, theMessage] : theCases)
	{
		const QvcmdResult theResult = theStandin.run(theCommand);
		EXPECT_EQ(theResult.itsExitCode, 255) << theCommand;
		EXPECT_EQ(messageLines(theResult.itsOutput), std::vector<std::string>{theMessage}) << theCommand;
	}
	// Without an item nothing is sent, and the command succeeds.
	EXPECT_EQ(theStandin.run("modifyZoneOptions win.a.b").itsExitCode, 0);
	EXPECT_TRUE(theStandin.requests("SaveZoneOptions").empty());
	// Nothing refused changed the options.
	EXPECT_EQ(theStandin.run("zoneOptions win.a.b").itsOutput,
	          "Zone type: master\nAllow-xfer: 10.0.0.1,10.0.0.2\nNotify: all\n");
}

TEST(xwZoneOptionCommands, AFailedReloadIsReported)
{
	StandinRun theStandin(kOptionsFixture);
	ASSERT_TRUE(theStandin.started());
	const QvcmdResult theResult =
	    theStandin.run("zones win1.a.b;modifyZoneOptions rf.a.b allow-xfer=none;zoneOptions rf.a.b;zones win1.a.b");
	EXPECT_EQ(messageLines(theResult.itsOutput), std::vector<std::string>{"Unable to reload the DNS Server win1.a.b."});
	// The options were stored all the same, and the category of the reply is the zone's now.
	EXPECT_NE(theResult.itsOutput.find("Allow-xfer: none\n"), std::string::npos) << theResult.itsOutput;
	EXPECT_NE(theResult.itsOutput.find("rf.a.b.                                            master             \n"),
	          std::string::npos);
	EXPECT_NE(theResult.itsOutput.find("rf.a.b.                                            master  dyn        \n"),
	          std::string::npos);
	EXPECT_EQ(theStandin.requests("SaveZoneOptions").size(), 1u);
}
