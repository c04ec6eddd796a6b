// What the stand-in answers from its data set by stated rules, on the demo data set: the
// inherited options of a scope and a reservation, the free addresses of a subnet, a new address
// space in the listing, each user's own access flags, a scope's name and description as its
// properties, and the log-message query's filters; and the fixture keys these rules read.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <vector>

#include "messages/qvException.h"
#include "netobjects/qvNetReader.h"
#include "sxFixture.h"
#include "sxServer.h"
#include "sxStandinTest.h"
#include "util/qvXMLTinyWriter.h"

using sxtest::Bytes;

namespace
{
// Sent as the session element of the address space and free address commands. The current address
// space does not hang on this text: different connections send the same one and get different
// answers.
constexpr const char* kSession = "copper owls juggle twelve pears!";


// The answer's tokens as XML text.
std::string answerText(const std::string& inReply)
{
	// Stream printing leaves out line breaks and indentation, so an answer can be compared with
	// text written on one line.
	TiXmlDocument theDocument;
	qvNetReader theReader(inReply.data(), static_cast<un32>(inReply.size()));
	qvXMLTinyWriter(theDocument).read(theReader);
	TiXmlPrinter thePrinter;
	thePrinter.SetStreamPrinting();
	theDocument.Accept(&thePrinter);
	return thePrinter.Str();
}

class sxDataSetRules : public ::testing::Test
{
protected:
	void SetUp() override
	{
		itsStandin = std::make_unique<qvtest::StandinProcess>(
		    QV_STANDIN_BINARY, qvtest::StandinOptions(sxtest::demoFixturePath()).plain());
		// A fatal failure in SetUp keeps the test's body from running, so the tests use itsAdmin
		// without a check for null.
		ASSERT_TRUE(itsStandin->start());
		itsAdmin = sxtest::logOn(*itsStandin, "admin", "demo-admin-password");
		ASSERT_TRUE(itsAdmin);
	}

	// The XML command's answer as text; the failure's code and text instead when it fails.
	std::string xml(const std::string& inPayload) const
	{
		// Success and failure share one string, so a table can expect either. A failure reads as
		// its code, a blank and its text, such as 2049 and the words about the subnet.
		std::string theReply;
		std::string theText;
		const un16 theCode = sxtest::request(*itsAdmin, 10, inPayload, &theReply, &theText);
		return theCode == 0 ? answerText(theReply) : std::to_string(theCode) + " " + theText;
	}

	// Members are destroyed in reverse order: declared first, the process outlives the admin's
	// connection to it.
	std::unique_ptr<qvtest::StandinProcess> itsStandin;
	qvtest::HandlerPtr itsAdmin;
};

std::string sourced(const std::string& inReference, const std::vector<std::pair<std::string, std::string>>& inOptions)
{
	// Builds the answer's part for one source, with the options in the order given. An empty value
	// must be written as the short element with a blank before the slash, because TinyXML prints
	// it so and the comparison is exact.
	std::string theText = "<sourcedDHCPOptions><source><ref>" + inReference + "</ref></source><dhcpOptions>";
	for (const auto& [theOption, theValue] : inOptions)
		theText += "<dhcpOption><option>" + theOption + "</option>" +
		           (theValue.empty() ? "<value />" : "<value>" + theValue + "</value>") + "</dhcpOption>";
	return theText + "</dhcpOptions></sourcedDHCPOptions>";
}
}

TEST_F(sxDataSetRules, AScopeInheritsItsServersOptionsAReservationItsScopesToo)
{
	const std::string theServer =
	    sourced("{#3-#10}", {{"::6", ""}, {"::6.1", "192.0.2.53"}, {"::15", "example.com"}, {"::51", "86400"}});
	// A list option is its head without a value and one item a value.
	const std::string theScope =
	    sourced("{#7-#1}", {{"::3", ""}, {"::3.1", "10.10.0.1"}, {"::15", "office.example.com"}});
	// An object's own options are not in its answer: the scope gets its server's, and the server
	// gets none. The reservation gets one block for each source, the nearest first. Option ::15 is
	// in both blocks with different values, so the scope's does not replace the server's. An
	// unknown object is reported inside a normal answer, not by a failure code.
	const struct
	{
		const char* itsReference;
		std::string itsAnswer;
	} theCases[] = {
	    {"{#7-#1}", "<inheritedDHCPOptions>" + theServer + "</inheritedDHCPOptions>"},
	    {"{#9-#1}", "<inheritedDHCPOptions>" + theScope + theServer + "</inheritedDHCPOptions>"},
	    {"{#3-#10}", "<inheritedDHCPOptions />"},
	    {"{#7-#99}", "<errors><objectError><ref>{#7-#99}</ref><error>The object is not known.</error></objectError></errors>"},
	};
	for (const auto& theCase : theCases)
		EXPECT_EQ(xml(sxtest::xmlCommand("GetInheritedDHCPOptions", {{"ref", theCase.itsReference}})),
		          "<GetInheritedDHCPOptionsResponse>" + theCase.itsAnswer + "</GetInheritedDHCPOptionsResponse>")
		    << theCase.itsReference;
}

TEST_F(sxDataSetRules, TheFreeAddressesOfASubnetAreThoseNoDeviceAndNoLeaseHolds)
{
	const struct
	{
		const char* itsSubnet;
		const char* itsMask;
		const char* itsAnswer;
	} theCases[] = {
	    // 254 addresses, two devices.
	    {"192.0.2.0", "24", "<count>252</count>"},
	    {"192.0.2.0", "255.255.255.0", "<count>252</count>"},
	    // Two leases in the scope's subnet.
	    {"10.10.0.0", "24", "<count>252</count>"},
	    // A /31 keeps both addresses; a device holds one.
	    {"10.1.0.104", "31", "<count>1</count>"},
	    // Without a mask: the one address.
	    {"192.0.2.101", nullptr, "<count>0</count>"},
	    {"192.0.2.5", nullptr, "<count>1</count>"},
	    {"192.0.2.0", "255.0.255.0", "2049 \"192.0.2.0/255.0.255.0\" is not a legal subnet."},
	    {"x", "24", "2049 \"x/24\" is not a legal subnet."},
	};
	for (const auto& theCase : theCases)
	{
		std::vector<std::pair<std::string, std::string>> theChildren{{"session", kSession},
		                                                              {"subnet", theCase.itsSubnet}};
		// A null mask leaves the element out altogether, which is what asks for the single
		// address.
		if (theCase.itsMask)
			theChildren.emplace_back("mask", theCase.itsMask);
		const std::string theAnswer = xml(sxtest::xmlCommand("CountFreeAddresses", theChildren));
		// An expected answer starts with an angle bracket and gets the response element around it.
		// A failure starts with its code and is compared as it stands, since xml() returns it
		// without any element.
		const std::string theWanted = theCase.itsAnswer[0] == '<'
		                                  ? "<CountFreeAddressesResponse>" + std::string(theCase.itsAnswer) +
		                                        "</CountFreeAddressesResponse>"
		                                  : std::string(theCase.itsAnswer);
		EXPECT_EQ(theAnswer, theWanted) << theCase.itsSubnet;
	}
}

TEST_F(sxDataSetRules, ANewAddressSpaceJoinsTheListing)
{
	Bytes theSpace;
	// The command is built by hand because name and description sit inside addressSpace. Each 4
	// with a name opens an element that a 5 closes, and 7 brings a text value. The three 5 at the
	// end close description, addressSpace and the command, and the 0 ends the tokens.
	theSpace.u8(4).text("AddAddressSpace").u8(4).text("session").u8(7).u8(0).text(kSession).u8(5);
	theSpace.u8(4).text("addressSpace").u8(4).text("name").u8(7).u8(0).text("Staging").u8(5);
	theSpace.u8(4).text("description").u8(7).u8(0).text("Before release").u8(5).u8(5).u8(5).u8(0);
	EXPECT_EQ(xml(theSpace), "<AddAddressSpaceResponse />");
	const std::string theListing = xml(sxtest::xmlCommand("GetAddressSpaces", {{"session", kSession}}));
	// The text searched for runs up to the end of the list, so the new space must come last. Its
	// ID 3 follows the default's 1 and Lab's 2.
	EXPECT_NE(theListing.find("<addressSpace><ref>{#25-#3}</ref><name>Staging</name><description>Before "
	                          "release</description></addressSpace></addressSpaces>"),
	          std::string::npos)
	    << theListing;
	// The space can be chosen by its name instead of its reference, and "staging" finds "Staging".
	EXPECT_EQ(xml(sxtest::xmlCommand("SetCurrentAddressSpace", {{"session", kSession}, {"addressSpaceRef", "staging"}})),
	          "<SetCurrentAddressSpaceResponse />");
}

// The current address space is the session's: one that chose Lab sees Lab, another session of
// another user or of the same user, and one that logs on later, see the data set's default.
TEST_F(sxDataSetRules, EachSessionHasItsOwnCurrentAddressSpace)
{
	// Takes the handler as an argument because xml() asks as the admin of the fixture.
	const auto theCurrent = [](qvNetObjectHandler& inHandler) {
		std::string theReply;
		std::string theText;
		const un16 theCode = sxtest::request(
		    inHandler, 10, sxtest::xmlCommand("GetCurrentAddressSpace", {{"session", kSession}}), &theReply, &theText);
		return theCode == 0 ? answerText(theReply) : std::to_string(theCode) + " " + theText;
	};
	const std::string kDefault =
	    "<GetCurrentAddressSpaceResponse><addressSpaceRef>{#25-#1}</addressSpaceRef></GetCurrentAddressSpaceResponse>";
	const std::string kLab =
	    "<GetCurrentAddressSpaceResponse><addressSpaceRef>{#25-#2}</addressSpaceRef></GetCurrentAddressSpaceResponse>";
	qvtest::HandlerPtr theViewer = sxtest::logOn(*itsStandin, "viewer", "demo-viewer-password");
	// This session is open before the viewer's change, and theLaterViewer's starts after it. The
	// first would show a value shared by open sessions, the second one that was stored for the
	// user.
	qvtest::HandlerPtr theSecondAdmin = sxtest::logOn(*itsStandin, "admin", "demo-admin-password");
	ASSERT_TRUE(theViewer && theSecondAdmin);
	std::string theReply;
	ASSERT_EQ(sxtest::request(*theViewer, 10,
	                          sxtest::xmlCommand("SetCurrentAddressSpace", {{"session", kSession}, {"addressSpaceRef", "Lab"}}),
	                          &theReply),
	          0);
	EXPECT_EQ(answerText(theReply), "<SetCurrentAddressSpaceResponse />");
	EXPECT_EQ(theCurrent(*theViewer), kLab);
	EXPECT_EQ(theCurrent(*itsAdmin), kDefault);
	EXPECT_EQ(theCurrent(*theSecondAdmin), kDefault);
	qvtest::HandlerPtr theLaterViewer = sxtest::logOn(*itsStandin, "viewer", "demo-viewer-password");
	ASSERT_TRUE(theLaterViewer);
	EXPECT_EQ(theCurrent(*theLaterViewer), kDefault);
	// Asked again because the same user has logged on once more since, which must not reset the
	// older session's choice.
	EXPECT_EQ(theCurrent(*theViewer), kLab);
}

TEST_F(sxDataSetRules, EachUserGetsItsOwnAccessFlags)
{
	qvtest::HandlerPtr theViewer = sxtest::logOn(*itsStandin, "viewer", "demo-viewer-password");
	ASSERT_TRUE(theViewer);
	// Cuts the last inCount bytes off the reply. Without the minimum a short reply would make the
	// start wrap around to a huge number and substr throw; now the comparison fails instead.
	// EXPECT is used since a failed ASSERT returns nothing, which a lambda with a result cannot
	// do.
	const auto theFlags = [](qvNetObjectHandler& inHandler, un16 inType, const std::string& inPayload, size_t inCount) {
		std::string theReply;
		EXPECT_EQ(sxtest::request(inHandler, inType, inPayload, &theReply), 0);
		return sxtest::hex(theReply.substr(theReply.size() - std::min(inCount, theReply.size())));
	};
	// The scope's nine flags end the scope list's reply; a range's five are the whole reply.
	const std::string theScope = Bytes().u32(1).u32(2);
	EXPECT_EQ(theFlags(*itsAdmin, 0x20E4, theScope, 9), "01 01 01 01 01 01 01 01 01");
	EXPECT_EQ(theFlags(*theViewer, 0x20E4, theScope, 9), "00 01 00 00 00 00 00 00 00");
	EXPECT_EQ(theFlags(*itsAdmin, 0x20CD, Bytes().u32(50), 5), "01 01 01 01 01");
	EXPECT_EQ(theFlags(*theViewer, 0x20CD, Bytes().u32(50), 5), "00 00 00 00 01");
	// A range the fixture gives no flags of the viewer's: the range's own.
	EXPECT_EQ(theFlags(*theViewer, 0x20CD, Bytes().u32(51), 5), "01 01 01 01 01");
	// The viewer's change is refused, the admin's is not.
	const std::string theDevice = Bytes().u32(0).u32(0).u32(0xFFFF).u8(192).u8(0).u8(2).u8(151).u32(0);
	std::string theText;
	EXPECT_EQ(sxtest::request(*theViewer, 0x20CA, theDevice, nullptr, &theText), 1028);
	EXPECT_NE(theText.find("The user \"viewer\" may not change this object."), std::string::npos) << theText;
	EXPECT_EQ(sxtest::request(*itsAdmin, 0x20CA, theDevice), 0);
}

TEST_F(sxDataSetRules, AScopesNameAndDescriptionAreItsProperties)
{
	std::string theReply;
	ASSERT_EQ(sxtest::request(*itsAdmin, 0x6046, Bytes().u32(1).u32(2), &theReply), 0);
	// One scope: its name and description, which its server's definitions hold, and nothing more.
	EXPECT_EQ(sxtest::hex(theReply), sxtest::hex(Bytes().u32(1).u32(2).u32(2)
	                                                 .text("name").text("Lab").u8(0)
	                                                 .text("description").text("Test network").u8(0)));
	// A rename through the properties is the scope's name.
	const std::string theValues = Bytes().u32(1).u32(2).u32(1).text("name").text("Lab B").u8(0);
	// The request carries the name alone, so the description must survive it; the scope list is
	// then asked for both.
	ASSERT_EQ(sxtest::request(*itsAdmin, 0x6047, theValues + Bytes().u32(0).text("rename").str()), 0);
	ASSERT_EQ(sxtest::request(*itsAdmin, 0x20E4, Bytes().u32(1).u32(2), &theReply), 0);
	// Both texts are searched for as one run with their lengths, so a longer name that merely
	// starts with "Lab B" is no match.
	EXPECT_NE(theReply.find(Bytes().text("Lab B").text("Test network").str()), std::string::npos) << sxtest::hex(theReply);
}

TEST_F(sxDataSetRules, TheLogQueryChoosesTheRows)
{
	// A message's place here is the place of its digit in itsRows. They stand in order of time,
	// the newest last.
	const char* const theMessages[] = {"User \"admin\" logged in", "Zone example.com. saved",
	                                   "DNS server ns2.example.com. did not answer"};
	// A higher level lets more rows through: 5 gets all three, 2 leaves out the log-in. The zone's
	// row comes both from 1700002800 on and up to 1700002800, so both bounds are inclusive and 0
	// leaves one open. A limit of 1 keeps the newest row. The last case needs level and text to
	// hold together: "saved" fits, but level 1 shuts its row out.
	const struct
	{
		un32 itsLevel;
		const char* itsText;
		un32 itsFrom;
		un32 itsTo;
		un32 itsLimit;
		const char* itsRows;
	} theCases[] = {
	    {5, "", 0, 0, 0xFFFFFFFF, "111"},
	    {5, "SAVED", 0, 0, 0xFFFFFFFF, "010"},
	    {5, "", 1700002800, 0, 0xFFFFFFFF, "011"},
	    {5, "", 0, 1700002800, 0xFFFFFFFF, "110"},
	    {2, "", 0, 0, 0xFFFFFFFF, "011"},
	    {5, "", 0, 0, 1, "001"},
	    {1, "saved", 0, 0, 0xFFFFFFFF, "000"},
	};
	for (const auto& theCase : theCases)
	{
		std::string theReply;
		ASSERT_EQ(sxtest::request(*itsAdmin, 0x20BD,
		                          Bytes().u32(theCase.itsLevel).text(theCase.itsText).u32(theCase.itsFrom)
		                              .u32(theCase.itsTo).u32(theCase.itsLimit),
		                          &theReply),
		          0);
		std::string theRows;
		for (const char* const theMessage : theMessages)
			theRows += theReply.find(theMessage) != std::string::npos ? '1' : '0';
		EXPECT_EQ(theRows, theCase.itsRows) << theCase.itsLevel << " " << theCase.itsText << " " << theCase.itsFrom
		                                    << " " << theCase.itsTo << " " << theCase.itsLimit;
	}
}

// The log query chooses the rows unless the fixture says otherwise.
TEST(sxDataSetRulesFixture, TheLogIsFilteredUnlessTheFixtureSaysNot)
{
	// These fixtures are parsed in the test's own process. The second has a systemLog with rows
	// but no filtered key, which must count as true just like a missing systemLog.
	const struct
	{
		const char* itsText;
		bool itsFiltered;
	} theCases[] = {
	    {R"({})", true},
	    {R"({"systemLog": {"columns": ["message"], "rows": [[{"text": "x"}]]}})", true},
	    {R"({"systemLog": {"filtered": true}})", true},
	    {R"({"systemLog": {"filtered": false}})", false},
	};
	for (const auto& theCase : theCases)
		EXPECT_EQ(sxFixture::parse(theCase.itsText, "test.json", sxServer::requestTypeNames()).itsSystemLog.itsFiltered,
		          theCase.itsFiltered)
		    << theCase.itsText;
}

TEST(sxDataSetRulesFixture, TheRulesKeysAreChecked)
{
	// Returns an empty text when the fixture is accepted. The expected refusal is not found in
	// that, so a fixture wrongly accepted fails its case.
	const auto theRefusal = [](const std::string& inText) {
		try
		{
			sxFixture::parse(inText, "test.json", sxServer::requestTypeNames());
			return std::string();
		}
		catch (const qvException& theException)
		{
			return std::string(theException.what());
		}
	};
	// These pieces are unfinished JSON. theUsers is a whole member with its comma; theServer
	// leaves an object and its array open, theScope another pair inside them. Each case must close
	// what its prefix opened, from the inside out, and then the document.
	const std::string theUsers = R"("users": [{"id": 1, "name": "ann", "password": "x"}], )";
	const std::string theServer = R"("dhcpServers": [{"id": 6, "name": "d", )";
	const std::string theScope = theServer + R"("scopes": [{"id": 30, "from": "10.0.0.0", "to": "10.0.0.255", )";
	// A DHCP server takes 8 flags, a scope 9 and a range 5; the scope's case gives 8, one too few.
	// Bob's single flag is too short as well, yet the unknown name is reported, so the name is
	// checked before the length. 256 is the first number past the allowed range, and a 1 does not
	// pass for true.
	const struct
	{
		std::string itsText;
		const char* itsRefusal;
	} theCases[] = {
	    {"{" + theUsers + theServer + R"("accessByUser": {"bob": [true]}}]})",
	     "dhcpServers[0].accessByUser.bob: no user has this name"},
	    {"{" + theUsers + theServer + R"("accessByUser": {"ann": [true]}}]})",
	     "dhcpServers[0].accessByUser.ann: an array of 8 elements expected"},
	    {"{" + theUsers + theScope + R"("accessByUser": {"ann": [true, true, true, true, true, true, true, true]}}]}]})",
	     "dhcpServers[0].scopes[0].accessByUser.ann: an array of 9 elements expected"},
	    {"{" + theUsers + R"("ipam": {"ranges": [{"id": 1, "first": "10.0.0.0", "last": "10.0.0.9",
	                                 "accessBitsByUser": {"ann": 1}}]}})",
	     "ipam.ranges[0].accessBitsByUser.ann: an array of 5 elements expected"},
	    {"{" + theUsers + R"("faults": [{"type": "SetOptions", "user": "bob", "error": {"code": 1028}}]})",
	     "faults[0].user: no user has this name"},
	    {"{" + theScope + R"("name": "Lab", "properties": [{"id": "name", "value": "Lab B"}]}]}]})",
	     "dhcpServers[0].scopes[0].properties[0]: the scope's name or none expected"},
	    {R"({"systemLog": {"filtered": 1}})", "systemLog.filtered: true or false expected"},
	    {R"({"server": {"newDHCPServerState": 256}})", "server.newDHCPServerState: a whole number from 0 to 255"},
	    {R"({"server": {"newDHCPServerEnabled": "yes"}})", "server.newDHCPServerEnabled: true or false expected"},
	};
	// The refusal may stand anywhere in the message, so text around it does not matter.
	for (const auto& theCase : theCases)
		EXPECT_NE(theRefusal(theCase.itsText).find(theCase.itsRefusal), std::string::npos)
		    << theCase.itsText << "\n" << theRefusal(theCase.itsText);

	// The scope's properties give its name and description; the text is kept there only.
	const sxDataSet theData = sxFixture::parse(
	    "{" + theScope + R"("properties": [{"id": "description", "value": "first floor"}, {"id": "active", "value": "1"}]}]}]})",
	    "test.json", sxServer::requestTypeNames());
	// ASSERT, because the index that follows would be out of range in an empty list.
	ASSERT_EQ(theData.itsDHCP.itsScopes.size(), 1u);
	const sxScope& theLoaded = theData.itsDHCP.itsScopes[0];
	EXPECT_EQ(theLoaded.itsDescription, "first floor");
	ASSERT_EQ(theLoaded.itsProperties.size(), 2u);
	EXPECT_EQ(theLoaded.itsProperties[0].itsId, "description");
	// The property keeps its place and ID but its value is emptied, so the description cannot
	// differ between two places. "active" is not moved to such a field and keeps its value.
	EXPECT_EQ(theLoaded.itsProperties[0].itsValue, "");
	EXPECT_EQ(theLoaded.itsProperties[1].itsValue, "1");
}
