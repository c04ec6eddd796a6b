// The option and property steps of the real qvcmd's scope and DHCPServer commands against a real
// stand-in: what they print through the dialogs' views, what they save (read back through a
// second command, the journal and the object log) and what they refuse before anything is sent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xwStandinRun.h"

using xwcmdtest::QvcmdResult;
using xwcmdtest::StandinRun;
using xwcmdtest::messageLines;

namespace
{
constexpr const char* kDHCPOptionsFixture = "qvcmd-dhcp.json";
// The "$x" is filled in by setItemError; the quotes around it belong to the printed message.
constexpr const char* kSetItemError =
    "Error setting item \"$x\". Either the item does not exist or the value is invalid.";

std::string setItemError(const std::string& inName)
{
	// Swaps the two characters of "$x" for the name, so "99" gives a text that begins: Error
	// setting item "99". The template must keep its "$x": without it find returns npos and replace
	// throws std::out_of_range.
	std::string theText = kSetItemError;
	return theText.replace(theText.find("$x"), 2, inName);
}

// The save comments the object log holds for the objects of a type, in order.
std::vector<std::string> savedComments(const StandinRun& inStandin, objectType inType)
{
	std::vector<std::string> theComments;
	// An entry without a save comment still yields its name and the colon, so "Office:" in an
	// expectation means that a save was logged with an empty comment, not that nothing was saved.
	for (const xwObjectLogEntry& theEntry : inStandin.objectLog(inType))
		theComments.push_back(theEntry.objectName + ":" + theEntry.saveComment);
	return theComments;
}

// A command that must fail in a run of its own, with the complete list of messages it may leave;
// an additional message breaks the comparison as much as a missing one.
struct RefusalCase
{
	const char* itsCommand;
	std::vector<std::string> itsMessages;
};
}

TEST(xwDHCPOptionCommands, ShowOptionsAndProperties)
{
	StandinRun theStandin(kDHCPOptionsFixture);
	ASSERT_TRUE(theStandin.started());
	// The six shows print 3, 3, 1, 3, 2 and 3 lines, in that order. A scope lists its empty
	// options without being asked, while a server needs "all" for them. The mixed case and the
	// server named by address check that those forms are accepted too.
	const QvcmdResult theResult = theStandin.run(
	    "scope 10.0.0.0 show optionvalue;scope 10.0.0.0 show properties;"
	    "DHCPServer dhcp1.a.b show optionvalue;DHCPServer dhcp1.a.b SHOW OptionValue ALL;"
	    "DHCPServer dhcp1.a.b show properties;DHCPServer 192.0.2.1 show Properties All;quit 0");
	EXPECT_EQ(theResult.itsExitCode, 0) << theResult.itsOutput;
	// Scope options with the empty ones; the properties, then the range's custom property.
	EXPECT_EQ(theResult.itsOutput,
	          "::3 Router:                                   \n"
	          "::6 DNS servers:                              \n"
	          "::51 Lease time:                              3600\n"
	          "Description:                             first floor\n"
	          "Allow auto-assignment of IP Addresses:   0\n"
	          "Owner:                                   team-a\n"
	          // The server's options without and with the empty ones.
	          "::51 Lease time:                              86400\n"
	          "::3 Router:                                   \n"
	          "::6 DNS servers:                              \n"
	          "::51 Lease time:                              86400\n"
	          // Its properties, then with the empty custom property.
	          "Name:                                    dhcp1\n"
	          "Authoritative:                           1\n"
	          "Name:                                    dhcp1\n"
	          "Authoritative:                           1\n"
	          "site:                                    \n");
	// Showing must stay read-only, so the journal may hold no option save after six shows.
	EXPECT_TRUE(theStandin.requests("SetOptions").empty());
}

TEST(xwDHCPOptionCommands, SetScopeOptions)
{
	StandinRun theStandin(kDHCPOptionsFixture);
	ASSERT_TRUE(theStandin.started());
	// The comment first: option 6 gets two addresses on both instances.
	const QvcmdResult theResult = theStandin.run(
	    "scope 10.0.0.0 set optionvalue sc=first 6=10.0.0.1,10.0.0.2;"
	    "scope 10.0.0.0 show optionvalue;"
	    // One server's instance only.
	    "scope 10.0.0.0 dhcp2.a.b set optionvalue \"3\"=10.0.0.254;"
	    "scope 10.0.0.0 show optionvalue;quit 0");
	EXPECT_EQ(theResult.itsExitCode, 0) << theResult.itsOutput;
	// The first set reaches both instances, so they agree and option 6 prints its value. The
	// second gives option 3 to dhcp2 only; dhcp1 still has none, and an option whose instances
	// differ prints the multiple values text instead of either value.
	EXPECT_EQ(theResult.itsOutput,
	          "::3 Router:                                   \n"
	          "::6 DNS servers:                              10.0.0.1,10.0.0.2\n"
	          "::51 Lease time:                              3600\n"
	          "::3 Router:                                   <multiple values>\n"
	          "::6 DNS servers:                              10.0.0.1,10.0.0.2\n"
	          "::51 Lease time:                              3600\n");
	// There is one request for each set command, not for each instance: two requests here against
	// three log entries below, two from the first command and one from the second.
	EXPECT_EQ(theStandin.requests("SetOptions").size(), 2u);
	// The first save's comment on both instances, then the second one's (empty) on one.
	EXPECT_EQ(savedComments(theStandin, objectType_dhcpScope),
	          (std::vector<std::string>{"Office:first", "Office:first", "Office:"}));
	// Read back by another run.
	const QvcmdResult theSecond = theStandin.run("scope 10.0.0.0 dhcp1.a.b delete optionvalue 51;"
	                                             "scope 10.0.0.0 show optionvalue");
	EXPECT_EQ(theSecond.itsOutput,
	          "::3 Router:                                   <multiple values>\n"
	          "::6 DNS servers:                              10.0.0.1,10.0.0.2\n"
	          "::51 Lease time:                              <multiple values>\n");
}

TEST(xwDHCPOptionCommands, RefusedOptionCommandsSendNothing)
{
	// Similar mistakes get different messages. A set without any option is an incorrect argument,
	// and a lone sc= counts as no option, while a delete without one is a missing argument. An
	// unknown number is named in the item error by set but is only an incorrect argument to
	// delete. The forms 6, "3" and ::6 are accepted in other tests; a single colon, as in :51, is
	// not.
	const std::vector<RefusalCase> theCases{
	    // After the option, the rest of the line is its value, not an address list.
	    {"scope 10.0.0.0 set optionvalue 6=10.0.0.1,10.0.0.2 sc=first", {"\"10.0.0.2 sc=first\" is not a legal IP address."}},
	    {"scope 10.0.0.0 set optionvalue sc=first", {"Incorrect argument for a command."}},
	    {"scope 10.0.0.0 dhcp1.a.b set optionvalue", {"Incorrect argument for a command."}},
	    {"scope 10.0.0.0 set optionvalue 99=1", {setItemError("99")}},
	    {"scope 10.0.0.0 set optionvalue :51=1", {setItemError(":51")}},
	    {"scope 10.0.0.0 delete optionvalue", {"Command missing an argument."}},
	    {"scope 10.0.0.0 delete optionvalue 99", {"Incorrect argument for a command."}},
	    {"DHCPServer dhcp1.a.b set optionvalue", {"Incorrect argument for a command."}},
	    {"DHCPServer dhcp1.a.b set options 3=1.2.3.4", {"Incorrect argument for a command."}},
	    {"DHCPServer dhcp1.a.b delete optionvalue", {"Command missing an argument."}},
	    {"DHCPServer dhcp1.a.b delete optionvalue 99", {"Incorrect argument for a command."}},
	    {"DHCPServer dhcp1.a.b delete properties 51", {"Incorrect argument for a command."}},
	    {"DHCPServer dhcp1.a.b show options", {"Incorrect argument for a command."}},
	    {"scope 10.0.0.0 show reservedoptionvalue 10.0.0.99", {"No reservation was found at address 10.0.0.99"}},
	    // The Microsoft scope finds reservations by address only.
	    {"scope 10.0.0.0 show reservedoptionvalue printer", {"No reservation was found at address printer"}},
	    {"scope 10.0.0.0 set reservedoptionvalue 10.0.0.99 3=10.0.0.1", {"No reservation was found at address 10.0.0.99"}},
	};
	StandinRun theStandin(kDHCPOptionsFixture);
	ASSERT_TRUE(theStandin.started());
	for (const RefusalCase& theCase : theCases)
	{
		// Each command gets its own run without a quit, so the exit code is that command's own and
		// 255 cannot come from a neighbouring case.
		const QvcmdResult theResult = theStandin.run(theCase.itsCommand);
		EXPECT_EQ(theResult.itsExitCode, 255) << theCase.itsCommand;
		EXPECT_EQ(messageLines(theResult.itsOutput), theCase.itsMessages) << theCase.itsCommand;
	}
	for (const char* theName : {"SetOptions", "SetSingleOption", "SetScopeProperties", "SetServerProperties"})
		EXPECT_TRUE(theStandin.requests(theName).empty()) << theName;
}

TEST(xwDHCPOptionCommands, DeleteAndServerOptions)
{
	StandinRun theStandin(kDHCPOptionsFixture);
	ASSERT_TRUE(theStandin.started());
	// The server starts with option 51 only. The set adds option 6, so the first show prints two
	// lines; the delete takes 51 away and the second prints one. The scope delete names no server
	// and therefore clears 51 on both instances, which leaves three empty lines rather than a
	// multiple values text.
	const QvcmdResult theResult = theStandin.run(
	    "DHCPServer dhcp1.a.b set optionvalue sc=\"server dns\" ::6=192.0.2.53;"
	    "DHCPServer dhcp1.a.b show optionvalue;"
	    "DHCPServer dhcp1.a.b Delete OPTIONVALUE 51;"
	    "DHCPServer dhcp1.a.b show optionvalue;"
	    "scope 10.0.0.0 delete optionvalue 51;scope 10.0.0.0 show optionvalue;quit 0");
	EXPECT_EQ(theResult.itsExitCode, 0) << theResult.itsOutput;
	EXPECT_EQ(theResult.itsOutput,
	          "::6 DNS servers:                              192.0.2.53\n"
	          "::51 Lease time:                              86400\n"
	          "::6 DNS servers:                              192.0.2.53\n"
	          "::3 Router:                                   \n"
	          "::6 DNS servers:                              \n"
	          "::51 Lease time:                              \n");
	// The delete carries no sc=, and its empty comment shows that "server dns" from the set before
	// it in the same run was not reused. The log names the server with its final dot although the
	// command was typed without one.
	EXPECT_EQ(savedComments(theStandin, objectType_dhcpServer),
	          (std::vector<std::string>{"dhcp1.a.b.:server dns", "dhcp1.a.b.:"}));
	// Two entries from a single delete, one for each instance of the scope.
	EXPECT_EQ(savedComments(theStandin, objectType_dhcpScope), (std::vector<std::string>{"Office:", "Office:"}));
}

TEST(xwDHCPOptionCommands, ReservationOptions)
{
	StandinRun theStandin(kDHCPOptionsFixture);
	ASSERT_TRUE(theStandin.started());
	// The Camera commands act on two reservations whose names differ only in case, so one set and
	// one delete each make two saves. The last delete names no option and must be refused, but the
	// quit after it still makes the run exit with 0.
	const QvcmdResult theResult = theStandin.run(
	    // The Microsoft scope: the first instance's reservation at the address.
	    "scope 10.0.0.0 set reservedoptionvalue 10.0.0.20 sc=printer 3=10.0.0.1;"
	    "scope 10.0.0.0 show reservedoptionvalue 10.0.0.20;"
	    // The ISC scope: by name in any case, the reservation of each instance.
	    "scope 10.1.0.0 set reservedoptionvalue CAMERA 6=10.1.0.53;"
	    "scope 10.1.0.0 show reservedoptionvalue camera;"
	    "scope 10.1.0.0 show reservedoptionvalue 10.1.0.31;"
	    "scope 10.1.0.0 delete reservedoptionvalue Camera 6;"
	    "scope 10.1.0.0 show reservedoptionvalue camera;"
	    "scope 10.1.0.0 delete reservedoptionvalue Camera;quit 0");
	EXPECT_EQ(theResult.itsExitCode, 0) << theResult.itsOutput;
	// Compared with the full output below, messageLines returns the text without the 65535 in
	// front of it.
	EXPECT_EQ(messageLines(theResult.itsOutput), std::vector<std::string>{"Command missing an argument."});
	EXPECT_EQ(theResult.itsOutput,
	          "::3 Router:                                   10.0.0.1\n"
	          "::6 DNS servers:                              \n"
	          "::51 Lease time:                              \n"
	          "::3 Router:                                   \n"
	          "::6 DNS servers:                              10.1.0.53\n"
	          "::51 Lease time:                              \n"
	          // One of the two by its address.
	          "::3 Router:                                   \n"
	          "::6 DNS servers:                              10.1.0.53\n"
	          "::51 Lease time:                              \n"
	          "::3 Router:                                   \n"
	          "::6 DNS servers:                              \n"
	          "::51 Lease time:                              \n"
	          "65535 Command missing an argument.\n");
	// The Microsoft scope's set saves one reservation, hence a single printer entry. The two
	// camera pairs come from the set and then the delete; the refused last delete adds nothing.
	EXPECT_EQ(savedComments(theStandin, objectType_dhcpReservation),
	          (std::vector<std::string>{"printer:printer", "Camera:", "camera:", "Camera:", "camera:"}));
}

TEST(xwDHCPOptionCommands, SetProperties)
{
	StandinRun theStandin(kDHCPOptionsFixture);
	ASSERT_TRUE(theStandin.started());
	// Unlike an option value, a property value ends at the next argument, so sc= may stand before
	// or after it, and a value with a space needs quotes. The bare "set property" is no error: it
	// prints nothing, which the exact output below confirms.
	const QvcmdResult theResult = theStandin.run(
	    "scope 10.0.0.0 set property;"
	    "scope 10.0.0.0 set property description=\"second floor\" sc=\"moved up\";"
	    "scope 10.0.0.0 set property sc=owner Owner=team-b;"
	    "scope 10.0.0.0 show properties;"
	    "DHCPServer dhcp1.a.b set PROPERTY \"Authoritative\"=0 sc=srv;"
	    "DHCPServer dhcp1.a.b show properties;quit 0");
	EXPECT_EQ(theResult.itsExitCode, 0) << theResult.itsOutput;
	EXPECT_EQ(theResult.itsOutput,
	          "Description:                             second floor\n"
	          "Allow auto-assignment of IP Addresses:   0\n"
	          "Owner:                                   team-b\n"
	          // A yes/no field at 0 is printed only with all.
	          "Name:                                    dhcp1\n");
	// The empty line sent nothing; the custom property went to the range with the scope's save.
	EXPECT_EQ(theStandin.requests("SetScopeProperties").size(), 2u);
	EXPECT_EQ(theStandin.requests("SetServerProperties").size(), 1u);
	// A property save logs the scope once, whereas the option saves in SetScopeOptions log it once
	// per instance.
	EXPECT_EQ(savedComments(theStandin, objectType_dhcpScope),
	          (std::vector<std::string>{"Office:moved up", "Office:owner"}));
	EXPECT_EQ(savedComments(theStandin, objectType_dhcpServer).front(), "dhcp1.a.b.:srv");
}

TEST(xwDHCPOptionCommands, RefusedPropertyCommandsSendNothing)
{
	// Two lines pair a valid property with an unknown one, such as description=x with bogus=1. The
	// valid part must not be saved on its own, so names have to be checked before the first
	// request goes out. The other two lines are malformed: an unclosed quote and a name without
	// "=".
	const std::vector<RefusalCase> theCases{
	    {"scope 10.0.0.0 set property description=x bogus=1", {setItemError("bogus")}},
	    {"scope 10.0.0.0 set property \"description=x", {"Incorrect argument for a command."}},
	    {"scope 10.0.0.0 set property description", {"Incorrect argument for a command."}},
	    {"DHCPServer dhcp1.a.b set property name=a \"no such\"=1", {setItemError("no such")}},
	};
	StandinRun theStandin(kDHCPOptionsFixture);
	ASSERT_TRUE(theStandin.started());
	for (const RefusalCase& theCase : theCases)
	{
		const QvcmdResult theResult = theStandin.run(theCase.itsCommand);
		EXPECT_EQ(theResult.itsExitCode, 255) << theCase.itsCommand;
		EXPECT_EQ(messageLines(theResult.itsOutput), theCase.itsMessages) << theCase.itsCommand;
	}
	// A half-applied line would show up here under whichever of these requests carried it.
	for (const char* theName : {"SetScopeProperties", "SetServerProperties", "SetCustomFieldValues", "IPAMModifyRanges"})
		EXPECT_TRUE(theStandin.requests(theName).empty()) << theName;
}

TEST(xwDHCPOptionCommands, AFailedSaveFailsTheCommand)
{
	StandinRun theStandin(kDHCPOptionsFixture,
	                      "\"faults\": [{\"type\": \"SetOptions\", \"call\": 1, \"error\": {\"code\": 4714, \"message\": "
	                      "\"The options are locked.\"}}]");
	ASSERT_TRUE(theStandin.started());
	const QvcmdResult theResult = theStandin.run("DHCPServer dhcp1.a.b set optionvalue sc=locked 3=192.0.2.254");
	// Without a quit, the refused save decides the exit code.
	EXPECT_EQ(theResult.itsExitCode, 255) << theResult.itsOutput;
	EXPECT_EQ(messageLines(theResult.itsOutput), std::vector<std::string>{"The options are locked."});
	// A later save that asks for no comment records none of this one's.
	const QvcmdResult theLater = theStandin.run("DHCPServer dhcp1.a.b set optionvalue 3=192.0.2.254;quit 0");
	EXPECT_EQ(theLater.itsExitCode, 0) << theLater.itsOutput;
	// Exactly one entry: the refused save logged nothing, and its comment "locked" did not reach
	// the later save.
	EXPECT_EQ(savedComments(theStandin, objectType_dhcpServer), std::vector<std::string>{"dhcp1.a.b.:"});
}
