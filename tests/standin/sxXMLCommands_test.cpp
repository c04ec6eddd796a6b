// XML commands at the stand-in: the fixture's xmlCommands section, the demo's answers to the
// commands of the log-on and the reload, and the session check, the refusals, the faults per
// command and the journal over a connection.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <map>
#include <vector>

#include "messages/qvException.h"
#include "sxFixture.h"
#include "sxServer.h"
#include "sxStandinTest.h"

using sxtest::Bytes;

namespace
{
// Returns the text of the refusal, or an empty string when the section is accepted. The section
// goes in as raw text, so an argument may close its own object and add another top-level key, as
// the check on "faults" does.
std::string refusal(const std::string& inXMLCommands)
{
	try
	{
		sxFixture::parse(R"({"xmlCommands": )" + inXMLCommands + "}", "test.json", sxServer::requestTypeNames());
		return std::string();
	}
	catch (const qvException& theException)
	{
		// A wrong code is recorded as a failure and the text is still returned; the ASSERT form
		// would not compile in a function that returns a value.
		EXPECT_EQ(theException.code(), 2049);
		return theException.what();
	}
}

}

TEST(sxXMLCommands, TheFixtureSectionIsCheckedWhole)
{
	// One section with the three accepted shapes side by side: a plain answer, an error alone, and
	// answers chosen by the value of an argument. A command in cases still answers with its own
	// name, CResponse for C.
	EXPECT_EQ(refusal(R"({"commands": {"A": {"answer": "<AResponse><x/></AResponse>"}, "B": {"error": {"code": 5}},
	                      "C": {"argument": "k", "cases": {"1": {"answer": "<CResponse/>"}}}}})"),
	          "");
	// Each section breaks one rule and is paired with a part of the expected refusal. Where the
	// part starts with a path such as xmlCommands.commands.A.cases.1.answer, the case also checks
	// that the message leads to the offending key.
	const struct
	{
		const char* itsSection;
		const char* itsRefusal;
	} theCases[] = {
	    {R"({"commands": {"A": {"answer": "<AResponse>"}}})", "xmlCommands.commands.A.answer: no XML document"},
	    {R"({"commands": {"A": {"answer": "<BResponse/>"}}})", "one top element AResponse expected"},
	    {R"({"commands": {"A": {"answer": "<AResponse/><AResponse/>"}}})", "one top element AResponse expected"},
	    {R"({"commands": {"A": {"answer": "<AResponse/>", "error": {"code": 5}}}})",
	     "exactly one of answer and error expected"},
	    {R"({"commands": {"A": {"error": {"code": 0}}}})", "xmlCommands.commands.A.error.code"},
	    {R"({"commands": {"A": {"argument": "k"}}})", "both argument and cases, or neither, expected"},
	    {R"({"commands": {"A": {}}})", "an answer, an error or cases expected"},
	    {R"({"commands": {"A": {"argument": "k", "cases": {"1": {"answer": "<BResponse/>"}}}}})",
	     "xmlCommands.commands.A.cases.1.answer"},
	    {R"({"commands": {"A": {"answers": "<AResponse/>"}}})", "xmlCommands.commands.A.answers: unknown key"},
	    {R"({"session": ""})", "xmlCommands.session: a session token expected"},
	    {R"({"commands": {"A": {"answer": "<AResponse/>", "expect": "<B/>"}}})",
	     "xmlCommands.commands.A.expect: one top element A expected"},
	    {R"({"commands": {"A": {"answer": "<AResponse/>", "expect": "<A>"}}})",
	     "xmlCommands.commands.A.expect: one top element A expected"},
	    {R"({"commands": {"A": {"answer": "<AResponse/>", "expect": "<A/><A/>"}}})",
	     "xmlCommands.commands.A.expect: one top element A expected"},
	    {R"({"commands": {"A": {"answer": "<AResponse/>", "expect": 5}}})", "xmlCommands.commands.A.expect: a text expected"},
	    // An expected body alone answers nothing.
	    {R"({"commands": {"A": {"expect": "<A/>"}}})", "an answer, an error or cases expected"},
	};
	// An accepted section gives an empty string, in which no refusal text is found, so a missing
	// check fails here too. The second call of refusal only runs to print a failed case.
	for (const auto& theCase : theCases)
		EXPECT_NE(refusal(theCase.itsSection).find(theCase.itsRefusal), std::string::npos)
		    << theCase.itsSection << " -> " << refusal(theCase.itsSection);

	// The accepted counterpart to the four refused expect texts above: one top element with the
	// name of the command, here with a child.
	const sxDataSet theExpecting = sxFixture::parse(
	    R"({"xmlCommands": {"commands": {"A": {"answer": "<AResponse/>", "expect": "<A><b>1</b></A>"}}}})", "test.json",
	    sxServer::requestTypeNames());
	// The expected body is kept as the text that was written, not in a parsed or reformatted form.
	EXPECT_EQ(theExpecting.itsXMLCommands.itsCommands.at("A").itsExpect, "<A><b>1</b></A>");
	// A command that the stand-in answers itself may be given an expected body alone.
	const sxDataSet theOwnAnswer = sxFixture::parse(
	    R"({"xmlCommands": {"commands": {"MoveToAddressSpace": {"expect": "<MoveToAddressSpace><force>1</force></MoveToAddressSpace>"}}}})",
	    "test.json", sxServer::requestTypeNames());
	// at() throws when the entry is absent, so this checks both that the command stayed listed and
	// that no answer was made up for it.
	EXPECT_FALSE(theOwnAnswer.itsXMLCommands.itsCommands.at("MoveToAddressSpace").itsHasAnswer);
	// So may a command that changes the data set: listed without an answer, it answers itself.
	const sxDataSet theChange = sxFixture::parse(R"({"xmlCommands": {"commands": {"SetProperties": {}}}})", "test.json",
	                                             sxServer::requestTypeNames());
	// Being listed is what counts for such a command, so an empty object must leave an entry
	// behind instead of being dropped.
	EXPECT_FALSE(theChange.itsXMLCommands.itsCommands.at("SetProperties").itsHasAnswer);
	EXPECT_NE(refusal(R"({"commands": {"A": {}}})").find("an answer, an error or cases expected"), std::string::npos);

	const sxDataSet theDefault = sxFixture::parse("{}", "test.json", sxServer::requestTypeNames());
	EXPECT_EQ(theDefault.itsXMLCommands.itsSession, "copper owls juggle twelve pears!");
	// With the wrapping of refusal the parser sees {"xmlCommands": {}, "faults": [...]}, so the
	// faults list stands beside the section and not inside it.
	EXPECT_NE(refusal(R"({}, "faults": [{"command": "A", "type": 10, "close": true}])")
	              .find("no type for the fault of an XML command"),
	          std::string::npos);
}

// Every answer of the demo holds the element paths that the log-on and the reload read.
TEST(sxXMLCommands, TheDemoAnswersWhatTheReloadReads)
{
	// Keyed by the command; the paths start below its response element, whose name is the key plus
	// "Response". A path added here makes the element compulsory in the demo fixture, with a text
	// that is not empty.
	const std::map<std::string, std::vector<std::string>> thePaths = {
	    {"GetAddressSpaces", {"addressSpaces/addressSpace/ref", "addressSpaces/addressSpace/name",
	                          "addressSpaces/addressSpace/description"}},
	    {"GetCurrentAddressSpace", {"addressSpaceRef"}},
	    {"GetCloudServices", {"totalResults", "cloudServices/cloudService/ref", "cloudServices/cloudService/name",
	                          "cloudServices/cloudService/type", "cloudServices/cloudService/enableDNS",
	                          "cloudServices/cloudService/enableIPAM",
	                          "cloudServices/cloudService/loginInformation/awsLogin/accessKeyID",
	                          "cloudServices/cloudService/loginInformation/awsLogin/secretAccessKey"}},
	    {"GetCloudAccountSubscriptions",
	     {"totalResults", "cloudAccountSubscriptions/cloudAccountSubscription/ref",
	      "cloudAccountSubscriptions/cloudAccountSubscription/cloudServiceRef",
	      "cloudAccountSubscriptions/cloudAccountSubscription/name",
	      "cloudAccountSubscriptions/cloudAccountSubscription/dnsServerRef",
	      "cloudAccountSubscriptions/cloudAccountSubscription/accountSubscriptionDetails/awsDetails/alias",
	      "cloudAccountSubscriptions/cloudAccountSubscription/accountSubscriptionDetails/awsDetails/regions/string"}},
	    {"GetCloudNetworks", {"cloudNetworks/cloudNetwork/ref", "cloudNetworks/cloudNetwork/cloudRef",
	                          "cloudNetworks/cloudNetwork/name", "cloudNetworks/cloudNetwork/region",
	                          "cloudNetworks/cloudNetwork/addressBlocks/addressBlock",
	                          "cloudNetworks/cloudNetwork/resourceGroup"}},
	    {"HasAccess", {"hasAccessEntries/hasAccessEntry/ref", "hasAccessEntries/hasAccessEntry/hasAccess"}},
	    {"GetZoneReplicationGroups",
	     {"zoneReplicationGroups/zoneReplicationGroup/ref", "zoneReplicationGroups/zoneReplicationGroup/name",
	      "zoneReplicationGroups/zoneReplicationGroup/members/member/zoneRef",
	      "zoneReplicationGroups/zoneReplicationGroup/members/member/isInSync",
	      "zoneReplicationGroups/zoneReplicationGroup/members/member/acceptExternalChanges"}},
	    {"GetUpdateStatus", {"currentVersion"}},
	    {"GetDHCPFailoverRelationships",
	     {"dhcpFailoverRelationships/dhcpFailoverRelationship/dhcpServerRef",
	      "dhcpFailoverRelationships/dhcpFailoverRelationship/name",
	      "dhcpFailoverRelationships/dhcpFailoverRelationship/primaryServer",
	      "dhcpFailoverRelationships/dhcpFailoverRelationship/secondaryServer",
	      "dhcpFailoverRelationships/dhcpFailoverRelationship/secondaryServerRef",
	      "dhcpFailoverRelationships/dhcpFailoverRelationship/failoverMode",
	      "dhcpFailoverRelationships/dhcpFailoverRelationship/failoverServerType",
	      "dhcpFailoverRelationships/dhcpFailoverRelationship/mclt",
	      "dhcpFailoverRelationships/dhcpFailoverRelationship/safePeriod",
	      "dhcpFailoverRelationships/dhcpFailoverRelationship/percentage",
	      "dhcpFailoverRelationships/dhcpFailoverRelationship/sharedSecret",
	      "dhcpFailoverRelationships/dhcpFailoverRelationship/dhcpScopeRefs/ref"}},
	    {"qv_GetAppliances", {"appliances/appliance/ref", "appliances/appliance/name", "appliances/appliance/address",
	                          "appliances/appliance/servers/ref", "appliances/appliance/type",
	                          "appliances/appliance/serverInitialized", "appliances/appliance/status"}},
	    {"GetSNMPProfiles", {"snmpProfiles/snmpProfile/collectNetworks"}},
	};
	const sxDataSet theDemo = sxFixture::load(sxtest::demoFixturePath(), sxServer::requestTypeNames());
	for (const auto& [theCommand, theList] : thePaths)
	{
		// find instead of at, so that a command missing from the demo is reported by its name and
		// not as an exception.
		const auto theEntry = theDemo.itsXMLCommands.itsCommands.find(theCommand);
		ASSERT_NE(theEntry, theDemo.itsXMLCommands.itsCommands.end()) << theCommand;
		// An entry may also hold just an error, cases or an expected body; without this check the
		// document parsed below would not be an answer at all.
		ASSERT_TRUE(theEntry->second.itsHasAnswer) << theCommand;
		TiXmlDocument theAnswer;
		theAnswer.Parse(theEntry->second.itsAnswer.itsDocument.c_str());
		// The result of Parse is not looked at here: a text that yields no top element of this
		// name gives null, and the next line stops the test.
		const TiXmlElement* const theResponse = theAnswer.FirstChildElement(theCommand + "Response");
		ASSERT_NE(theResponse, nullptr) << theCommand;
		for (const std::string& thePath : theList)
		{
			const TiXmlElement* theElement = theResponse;
			// Walks the path one name at a time. For "addressSpaces/addressSpace/ref", 30
			// characters long, the names start at 0, 14 and 27; after the last one theStart is 31
			// and the loop ends. A missing element ends it early with null.
			for (size_t theStart = 0; theElement && theStart <= thePath.size();)
			{
				// For the last name find returns npos, which min turns into the length of the
				// path. Without that, theEnd + 1 would wrap to 0 and the walk would begin again at
				// the first name.
				const size_t theEnd = std::min(thePath.find('/', theStart), thePath.size());
				// Takes the first child with that name, so of a list with several items only the
				// first one is checked.
				theElement = theElement->FirstChildElement(thePath.substr(theStart, theEnd - theStart));
				theStart = theEnd + 1;
			}
			// Must be fatal, since the next line goes through the pointer.
			ASSERT_NE(theElement, nullptr) << theCommand << ": " << thePath;
			// GetText gives null for an element without a leading text, hence the test of the
			// pointer before its first character. An element that is present but empty fails.
			EXPECT_TRUE(theElement->GetText() && *theElement->GetText()) << theCommand << ": " << thePath;
		}
	}
}

// All cases run against one process and one logged-on user, in the order of the table. The order
// matters: the same GetCloudNetworks request succeeds the first time and meets the fault the
// second time.
TEST(sxXMLCommands, SessionRefusalsFaultsAndTheJournal)
{
	qvtest::StandinProcess theStandin(QV_STANDIN_BINARY,
	                                  qvtest::StandinOptions(sxtest::fixturePath("xmlcommands.json")).plain());
	ASSERT_TRUE(theStandin.start());
	qvtest::HandlerPtr theAlice = sxtest::logOn(theStandin, "alice", "alice-secret-1");
	ASSERT_TRUE(theAlice);
	// Has to match the session token in xmlcommands.json, since the cases that send it count on
	// being accepted.
	const std::string theToken = "tin cups rattle at seven o'clock";
	// Spelled out byte by byte, so that the reply is checked against a fixed encoding and not
	// against the helper that builds the requests.
	const std::string theAnswer =
	    Bytes().u8(4).text("GetAddressSpacesResponse").u8(4).text("addressSpaces").u8(5).u8(5).u8(0);
	// The session rows show that the token must be right and also come first: after sortBy even
	// the valid one gives 770. GetUpdateStatus needs none. The PromoteDNSSlaveZone rows start from
	// a matching body and change one thing each: a text, the order, an element less, an element
	// more.
	const struct
	{
		const char* itsName;
		// Holds the encoded request. The checks after the call search it for a command's name,
		// which works because names stand in it as plain text.
		std::string itsPayload;
		// 0 for success. In these rows 770 goes with the session, 771 with a command that is not
		// answered, 772 with a body that is missing or does not match, and 1028 with the errors
		// and faults the fixture gives.
		un16 itsCode;
		// A part of the error text. The empty string is found in any text, so those rows check the
		// code alone.
		const char* itsText;
	} theCases[] = {
	    {"the session", sxtest::xmlCommand("GetAddressSpaces", {{"session", theToken}, {"sortBy", "name"}}), 0, ""},
	    {"no session", sxtest::xmlCommand("GetAddressSpaces", {{"sortBy", "name"}}), 770,
	     "\"GetAddressSpaces\" holds no valid session"},
	    {"another token", sxtest::xmlCommand("GetAddressSpaces", {{"session", "copper owls juggle twelve pears!"}}), 770,
	     "session"},
	    {"the session not first", sxtest::xmlCommand("GetAddressSpaces", {{"sortBy", "name"}, {"session", theToken}}), 770,
	     "session"},
	    {"a command without a session", sxtest::xmlCommand("GetUpdateStatus", {}), 0, ""},
	    {"an unknown command", sxtest::xmlCommand("GetNothing", {}), 771, "The XML command \"GetNothing\" is not answered."},
	    // The commands that answer themselves do so only when the fixture lists them.
	    {"a change not listed", sxtest::xmlCommand("SetProperties", {}), 771, "The XML command \"SetProperties\" is not answered."},
	    {"a data command not listed", sxtest::xmlCommand("PlaceInCloudNetwork", {}), 771,
	     "The XML command \"PlaceInCloudNetwork\" is not answered."},
	    {"a change listed without an answer", sxtest::xmlCommand("RemoveFromCloudNetwork", {{"rangeRefs", ""}}), 0, ""},
	    {"an error answer", sxtest::xmlCommand("HasAccess", {{"session", theToken}}), 1028, "Access denied."},
	    {"first call", sxtest::xmlCommand("GetCloudNetworks", {{"session", theToken}}), 0, ""},
	    {"second call: the fault", sxtest::xmlCommand("GetCloudNetworks", {{"session", theToken}}), 1028,
	     "No access to cloud networks."},
	    {"no command element", Bytes().u8(0), 772, ""},
	    // The expected body: names and order of the elements, and the texts it gives.
	    {"the expected body", sxtest::xmlCommand("PromoteDNSSlaveZone", {{"dnsZoneRef", "{#4-#105}"}, {"unchangedPrimaryMaster", "1"}}),
	     0, ""},
	    {"another text", sxtest::xmlCommand("PromoteDNSSlaveZone", {{"dnsZoneRef", "{#4-#106}"}, {"unchangedPrimaryMaster", "1"}}),
	     772, "at /PromoteDNSSlaveZone/dnsZoneRef: text \"{#4-#106}\" instead of \"{#4-#105}\""},
	    {"another order", sxtest::xmlCommand("PromoteDNSSlaveZone", {{"unchangedPrimaryMaster", "1"}, {"dnsZoneRef", "{#4-#105}"}}),
	     772, "at /PromoteDNSSlaveZone/dnsZoneRef: unchangedPrimaryMaster came instead"},
	    {"an element missing", sxtest::xmlCommand("PromoteDNSSlaveZone", {{"dnsZoneRef", "{#4-#105}"}}), 772,
	     "at /PromoteDNSSlaveZone/unchangedPrimaryMaster: missing"},
	    {"an element more",
	     sxtest::xmlCommand("PromoteDNSSlaveZone",
	             {{"dnsZoneRef", "{#4-#105}"}, {"unchangedPrimaryMaster", "1"}, {"saveComment", "x"}}),
	     772, "at /PromoteDNSSlaveZone/saveComment: not expected"},
	};
	// Add a case that calls GetCloudNetworks only after the two present ones, or their count of
	// calls shifts.
	for (const auto& theCase : theCases)
	{
		// Fresh for each case, so that no reply or text of an earlier request can satisfy a later
		// check.
		std::string theReply;
		std::string theText;
		// The same handler serves every case, so the rows after a refusal also show that a refusal
		// leaves it usable.
		EXPECT_EQ(sxtest::request(*theAlice, 10, theCase.itsPayload, &theReply, &theText), theCase.itsCode)
		    << theCase.itsName << ": " << theText;
		EXPECT_NE(theText.find(theCase.itsText), std::string::npos) << theCase.itsName << ": " << theText;
		// Of the rows with GetAddressSpaces only "the session" expects success, so the full reply
		// is compared once.
		if (theCase.itsCode == 0 && theCase.itsPayload.find("GetAddressSpaces") != std::string::npos)
		{
			// Compared as hex so that a failure prints readable bytes.
			EXPECT_EQ(sxtest::hex(theReply), sxtest::hex(theAnswer));
		}
		if (theCase.itsCode == 0 && theCase.itsPayload.find("RemoveFromCloudNetwork") != std::string::npos)
		{
			EXPECT_EQ(sxtest::hex(theReply), sxtest::hex(Bytes().u8(4).text("RemoveFromCloudNetworkResponse").u8(5).u8(0)));
		}
	}
	// Read after the last request, so that it covers the whole table.
	const std::string theJournal = theStandin.journal();
	EXPECT_NE(theJournal.find("name=XMLCommand command=\"GetAddressSpaces\" session=yes"), std::string::npos)
	    << theJournal;
	// Left by the refused requests: they are entered in the journal too, not just the answered
	// ones.
	EXPECT_NE(theJournal.find("name=XMLCommand command=\"GetAddressSpaces\" session=no"), std::string::npos);
	// Here session=no belongs to a request that succeeded, so the mark alone does not mean a
	// refusal.
	EXPECT_NE(theJournal.find("command=\"GetUpdateStatus\" session=no"), std::string::npos);
	// The journal may say whether a session came, but must not show the token. Searching for its
	// first words also catches a token that is cut short.
	EXPECT_EQ(theJournal.find("tin cups"), std::string::npos) << theJournal;
	// A token that was refused must stay out of the journal as well.
	EXPECT_EQ(theJournal.find("copper owls"), std::string::npos);
	// The same rule holds for the process's own log.
	EXPECT_EQ(theStandin.log().find("tin cups"), std::string::npos);
}
