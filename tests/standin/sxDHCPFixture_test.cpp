// The fixture loader's DHCP section: the DHCP custom-field definitions, the DHCP servers with
// their records, access flags, failover peers, field definitions and values, their scopes with
// pools, exclusions, reservations and leases; refusals name the file and the key path.
#include <gtest/gtest.h>

#include "messages/qvException.h"
#include "sxFixture.h"
#include "sxServer.h"
#include "sxStandinTest.h"

namespace
{
// Nothing is caught here, so an exception from load fails the calling test, whereas dhcpRefusal
// turns a qvException into text to compare.
sxDataSet loadDHCP(const std::string& inPath)
{
	return sxFixture::load(inPath, sxServer::requestTypeNames());
}

// Returns an empty string when the text is accepted, otherwise the code, a space and the message.
// The name test.json given to parse is what the refusal messages are later searched for.
std::string dhcpRefusal(const std::string& inText)
{
	try
	{
		sxFixture::parse(inText, "test.json", sxServer::requestTypeNames());
		return std::string();
	}
	catch (const qvException& theException)
	{
		return std::to_string(theException.code()) + " " + theException.what();
	}
}

// inMembers is pasted after id and name, so it must be one or more JSON members without a comma at
// either end. For example, "state": 256 becomes the third member of the only server, and its path
// starts with dhcpServers[0].
std::string dhcpServerEntry(const std::string& inMembers)
{
	return R"({"dhcpServers": [{"id": 6, "name": "d", )" + inMembers + "}]}";
}
// Nests a scope in the server above, so that paths start with dhcpServers[0].scopes[0]. The
// required id, from and to are already given, which leaves inMembers as the sole cause of a
// refusal.
std::string dhcpScopeEntry(const std::string& inMembers)
{
	return dhcpServerEntry(R"("scopes": [{"id": 30, "from": "10.0.0.0", "to": "10.0.0.255", )" + inMembers + "}]");
}
}

TEST(sxDHCPFixture, ReadsServersScopesAndTheirContents)
{
	const sxDataSet theData = loadDHCP(sxtest::fixturePath("dhcp.json"));
	const sxDHCPData& theDHCP = theData.itsDHCP;
	const sxCustomFields* theDefinitions = theData.itsLoading.findCustomFields(kObjectTypeDHCPServer);
	ASSERT_NE(theDefinitions, nullptr);
	// Sizes are asserted before operator[] is used, because indexing past the end would be
	// undefined behaviour and not a test failure.
	ASSERT_EQ(theDefinitions->itsFields.size(), 2u);
	EXPECT_EQ(theDefinitions->itsFields[0].itsListItems.at(1).itsText, "Lab");
	EXPECT_EQ(theDefinitions->itsFields[1].itsReadOnly, 1u);

	// The servers are also what the reconnect request knows.
	ASSERT_EQ(theData.itsDHCPServers.size(), 2u);
	ASSERT_EQ(theDHCP.itsServers.size(), 2u);
	const sxDHCPServer& theServer = theDHCP.itsServers[0];
	EXPECT_EQ(theServer.itsSecondAddress.dottedFormat(), "2001:db8::67");
	EXPECT_EQ(theServer.itsTexts[3], "d");
	EXPECT_EQ(theServer.itsNumbers[1], 4u);
	// The mix of true and false makes a shifted or reversed array visible, which a uniform one
	// would hide.
	EXPECT_EQ(theServer.itsAccess, (std::array<bool, 8>{true, false, true, true, false, true, false, true}));
	ASSERT_EQ(theServer.itsFailoverPeers.size(), 2u);
	// A peer given by its name alone has the defaults of one built from a name.
	const sxFailoverPeer& theDefault = theServer.itsFailoverPeers[0];
	EXPECT_TRUE(theDefault.itsRole);
	EXPECT_EQ(theDefault.itsPort, 647);
	EXPECT_EQ(theDefault.itsPeerPort, 647);
	EXPECT_EQ(theDefault.itsValues, (std::array<un32, 5>{30, 10, 225, 128, 3}));
	// A minimum of -5 and a maximum of 4294967295 do not fit one 32-bit type, so the limits need a
	// signed type wider than 32 bits.
	EXPECT_EQ(theServer.itsOptionDefinitions.at(0).itsMinimum, -5);
	EXPECT_EQ(theServer.itsPropertyDefinitions.at(0).itsMaximum, 4294967295LL);
	// Single options are looked up by option number first, and each number leads to a list of
	// values. The golden tests rely on this value 21 for option 81 of server 6.
	EXPECT_EQ(theServer.itsSingleOptions.at(81).at(0).itsValue, "21");
	EXPECT_TRUE(theServer.itsOptions.at(0).itsFlag);
	const sxDHCPServer& theBare = theDHCP.itsServers[1];
	EXPECT_EQ(theBare.itsAccess, (std::array<bool, 8>{true, true, true, true, true, true, true, true}));
	EXPECT_TRUE(theBare.itsPropertiesReload);

	ASSERT_EQ(theDHCP.itsScopes.size(), 2u);
	const sxScope& theOffice = theDHCP.itsScopes[0];
	// A scope is nested in its server in the file but stored in one list for all servers, so it
	// carries the server's ID.
	EXPECT_EQ(theOffice.itsServerId, 6u);
	EXPECT_EQ(theOffice.itsServerAddress.dottedFormat(), "192.0.2.67");
	EXPECT_EQ(theOffice.itsEnabled, 1u);
	EXPECT_FALSE(theOffice.itsAccess[2]);
	EXPECT_EQ(theOffice.itsCustomFields.at(0).itsField, 11u);
	const sxScope& theLab = theDHCP.itsScopes[1];
	// All ones is the value that sxDHCPGolden_test.cpp calls kUndefined. It must not count as the
	// highest range ID, which is still expected to be 70 below.
	EXPECT_EQ(theLab.itsRangeId, 0xFFFFFFFFu);
	EXPECT_EQ(theLab.itsEnabled, 0u);
	ASSERT_EQ(theDHCP.itsPools.size(), 1u);
	// Pools and reservations lie in lists beside the scopes and not inside them; the scope ID is
	// what ties a record to its scope.
	EXPECT_EQ(theDHCP.itsPools[0].itsScopeId, 300u);
	EXPECT_EQ(theDHCP.itsExclusions.at(0).itsEnd.dottedFormat(), "10.0.0.159");
	ASSERT_EQ(theDHCP.itsReservations.size(), 1u);
	const sxReservation& theReservation = theDHCP.itsReservations[0];
	EXPECT_EQ(theReservation.itsServerId, 6u);
	EXPECT_EQ(theReservation.itsScopeId, 300u);
	EXPECT_EQ(theReservation.itsNumber, 0u);
	EXPECT_EQ(theReservation.itsClientIdType, 80);
	EXPECT_EQ(theReservation.itsOptionsTag, 1u);
	ASSERT_EQ(theDHCP.itsLeases.size(), 2u);
	EXPECT_EQ(theDHCP.itsLeases[0].itsTexts, (std::array<std::string, 5>{"laptop", "t2", "2024-01-02 03:04:05", "t4", "t5"}));
	EXPECT_EQ(theDHCP.itsLeases[1].itsClientIdType, 1);

	// New IDs continue above the highest given; new range IDs also above the IPAM ranges'.
	EXPECT_EQ(theDHCP.itsLastScopeId, 301u);
	// These members hold the highest ID in use, not the next free one: after 70 the next range
	// gets 71, and after 400 the next pool gets 401, as the golden tests check.
	EXPECT_EQ(theDHCP.itsLastRangeId, 70u);
	EXPECT_EQ(theDHCP.itsLastPoolId, 400u);
	EXPECT_EQ(theDHCP.itsLastExclusionId, 500u);
	EXPECT_EQ(theDHCP.itsLastReservationId, 600u);
}

TEST(sxDHCPFixture, RefusesWithFileAndKeyPath)
{
	struct Case
	{
		// itsPath need not be the whole message: it is searched for as a substring, so it can stop
		// once the key and the reason are clear.
		std::string itsText;
		const char* itsPath;
	};
	// Valid by itself. Given twice it must be refused for its repeated ID, and given once at the
	// end of this test it must be accepted.
	const std::string thePool = R"({"id": 4, "start": "10.0.0.1", "end": "10.0.0.9"})";
	// Several cases sit just outside a limit: 256 for one byte, 65536 for two, 4294967296 for
	// four. The keys 51 and 051 differ as text but are both option 51, hence the duplicate. Scope
	// and reservation IDs must be unique across the whole data set: scope 30 is repeated under
	// another server, and reservation 5 under another scope. Servers take 8 access flags, scopes
	// 9.
	const Case theCases[] = {
	    {dhcpServerEntry(R"("zones": [])"), "dhcpServers[0].zones: unknown key"},
	    {dhcpServerEntry(R"("access": [true])"), "dhcpServers[0].access: an array of 8 elements"},
	    {dhcpServerEntry(R"("state": 256)"), "dhcpServers[0].state: a whole number from 0 to 255"},
	    {dhcpServerEntry(R"("secondAddress": "x")"), "dhcpServers[0].secondAddress: an IPv4 or IPv6 address"},
	    {dhcpServerEntry(R"("customFieldValues": [{"field": 3, "value": "x"}])"),
	     "dhcpServers[0].customFieldValues[0].field: no DHCP custom field has this ID"},
	    {dhcpServerEntry(R"("failoverPeers": [{"values": [1, 2, 3, 4]}])"),
	     "dhcpServers[0].failoverPeers[0].values: an array of 5 elements"},
	    {dhcpServerEntry(R"("failoverPeers": [{"values": [1, 2, 3, 65536, 5]}])"),
	     "dhcpServers[0].failoverPeers[0].values[3]: a whole number from 0 to 65535"},
	    {dhcpServerEntry(R"("optionDefinitions": [{"id": "::51"}])"), "dhcpServers[0].optionDefinitions[0].type: missing"},
	    {dhcpServerEntry(R"("optionDefinitions": [{"type": 16, "id": "::51", "minimum": 1.5}])"),
	     "dhcpServers[0].optionDefinitions[0].minimum: a whole number"},
	    {dhcpServerEntry(R"("properties": [{"value": "x"}])"), "dhcpServers[0].properties[0].id: missing"},
	    {dhcpServerEntry(R"("options": [{"id": "::3", "flag": 1}])"), "dhcpServers[0].options[0].flag: true or false"},
	    {dhcpServerEntry(R"("singleOptions": {"x": []})"), "dhcpServers[0].singleOptions.x: a decimal option number"},
	    {dhcpServerEntry(R"("singleOptions": {"4294967296": []})"), "dhcpServers[0].singleOptions.4294967296: a decimal"},
	    {dhcpServerEntry(R"("singleOptions": {"51": [], "051": []})"), "an option number not given twice"},
	    {dhcpServerEntry(R"("scopes": [{"id": 30, "to": "10.0.0.255"}])"), "dhcpServers[0].scopes[0].from: missing"},
	    {dhcpScopeEntry(R"("colour": 1)"), "dhcpServers[0].scopes[0].colour: unknown key"},
	    {dhcpServerEntry(R"("scopes": [{"id": 30, "from": "10.0.0.9", "to": "10.0.0.1"}])"),
	     "dhcpServers[0].scopes[0].to: an address of the first's kind"},
	    {dhcpScopeEntry(R"("access": [true, true, true, true, true, true, true, true])"),
	     "dhcpServers[0].scopes[0].access: an array of 9 elements"},
	    {dhcpScopeEntry(R"("pools": [{"id": 4, "start": "2001:db8::1", "end": "10.0.0.9"}])"),
	     "dhcpServers[0].scopes[0].pools[0].start: an IPv4 address"},
	    {dhcpScopeEntry(R"("pools": [)" + thePool + ", " + thePool + "]"),
	     "dhcpServers[0].scopes[0].pools[1].id: the ID of another pool"},
	    {dhcpScopeEntry(R"("exclusions": [{"id": 4, "start": "10.0.0.1"}])"), "dhcpServers[0].scopes[0].exclusions[0].end: missing"},
	    {dhcpScopeEntry(R"("reservations": [{"id": 5, "clientIdType": 2}])"),
	     "dhcpServers[0].scopes[0].reservations[0].clientIdType: one of 0, 1, 61, 80, 82 and 100"},
	    {dhcpScopeEntry(R"("reservations": [{"id": 5, "addresses": ["fe80::1"]}])"),
	     "dhcpServers[0].scopes[0].reservations[0].addresses[0]: an IPv4 address"},
	    {dhcpScopeEntry(R"("leases": [{"name": "x"}])"), "dhcpServers[0].scopes[0].leases[0].address: missing"},
	    {dhcpScopeEntry(R"("leases": [{"address": "10.0.0.5", "texts": ["a"]}])"),
	     "dhcpServers[0].scopes[0].leases[0].texts: an array of 3 elements"},
	    {R"({"dhcpServers": [{"id": 6, "name": "a", "scopes": [{"id": 30, "from": "10.0.0.0", "to": "10.0.0.1"}]},
	                         {"id": 7, "name": "b", "scopes": [{"id": 30, "from": "10.0.0.0", "to": "10.0.0.1"}]}]})",
	     "dhcpServers[1].scopes[0].id: the ID of another scope"},
	    {R"({"dhcpServers": [{"id": 6, "name": "a", "scopes": [{"id": 30, "from": "10.0.0.0", "to": "10.0.0.1",
	                           "reservations": [{"id": 5}]}, {"id": 31, "from": "10.0.1.0", "to": "10.0.1.1",
	                           "reservations": [{"id": 5}]}]}]})",
	     "dhcpServers[0].scopes[1].reservations[0].id: the ID of another reservation"},
	    {R"({"customFields": [{"objectType": 3, "fields": [{"id": 1}]}]})", "customFields[0].fields[0].name: missing"},
	    {R"({"customFields": [{"objectType": 3, "fields": [{"id": 1, "name": "a", "listItems": [{"text": "x", "extra": 1}]}]}]})",
	     "customFields[0].fields[0].listItems[0].extra: unknown key"},
	    {R"({"customFields": [{"objectType": 3, "fields": [{"id": 1, "name": "a"}, {"id": 1, "name": "b"}]}]})",
	     "customFields[0].fields[1].id: the ID of another field"},
	};
	for (const Case& theCase : theCases)
	{
		// If a case is wrongly accepted, this text is empty. The checks below then fail and print
		// the input, since substr from position 0 is valid on an empty string.
		const std::string theText = dhcpRefusal(theCase.itsText);
		// Four digits and the space make five characters, so a longer code that merely begins with
		// 2049 does not pass.
		EXPECT_EQ(theText.substr(0, 5), "2049 ") << theCase.itsText << "\n" << theText;
		EXPECT_NE(theText.find("test.json\": "), std::string::npos) << theText;
		EXPECT_NE(theText.find(theCase.itsPath), std::string::npos) << theCase.itsText << "\n" << theText;
	}
	// The counterpart of the duplicate case: it shows that the pool text and the wrapping are
	// accepted, so the refusal above comes from the repeated ID.
	EXPECT_EQ(dhcpRefusal(dhcpScopeEntry(R"("pools": [)" + thePool + "]")), "");
}

TEST(sxDHCPFixture, TheDemoDataSetHoldsADHCPServerWithScopesAndTheirContents)
{
	// The member of the temporary data set initialises an object of its own, so theDHCP stays
	// usable after the temporary is gone.
	const sxDHCPData theDHCP = loadDHCP(sxtest::demoFixturePath()).itsDHCP;
	// Lower bounds and non-empty checks let the demo data grow without a change here, unlike the
	// exact counts compared further down.
	ASSERT_GE(theDHCP.itsServers.size(), 1u);
	EXPECT_FALSE(theDHCP.itsServers[0].itsOptionDefinitions.empty());
	EXPECT_FALSE(theDHCP.itsServers[0].itsFailoverPeers.empty());
	EXPECT_GE(theDHCP.itsScopes.size(), 2u);
	EXPECT_FALSE(theDHCP.itsPools.empty());
	EXPECT_FALSE(theDHCP.itsReservations.empty());
	EXPECT_FALSE(theDHCP.itsLeases.empty());
	EXPECT_FALSE(theDHCP.itsScopes[0].itsSingleOptions.empty());

	// The stand-in serves it: the DHCP data and the first scope's contents.
	const sxDataSet theData = loadDHCP(sxtest::demoFixturePath());
	// Declared before theHandler, so the connection is destroyed before the process it talks to.
	qvtest::StandinProcess theStandin(QV_STANDIN_BINARY, qvtest::StandinOptions(sxtest::demoFixturePath()).plain());
	ASSERT_TRUE(theStandin.start());
	// The password comes from the loaded data set, so a new one in the demo fixture needs no
	// change here.
	qvtest::HandlerPtr theHandler = sxtest::logOn(theStandin, "admin", theData.findUser("admin")->itsPassword);
	ASSERT_TRUE(theHandler);
	std::string theReply;
	EXPECT_EQ(sxtest::request(*theHandler, 0x2085, "", &theReply), 0);
	EXPECT_EQ(sxtest::hex(theReply.substr(0, 4)), "00 00 00 02");
	// The four ones ask for pools, exclusions, reservations and leases, in the order that
	// scopeContents in sxDHCPGolden_test.cpp uses.
	const std::string theContents =
	    sxtest::Bytes().u32(theDHCP.itsScopes[0].itsId).u8(1).u8(1).u8(1).u8(1).u8(0);
	EXPECT_EQ(sxtest::request(*theHandler, 0x6050, theContents, &theReply), 0);
	// Pools come first in this reply, so these four bytes are the pool count: the first demo scope
	// must keep exactly one pool.
	EXPECT_EQ(sxtest::hex(theReply.substr(0, 4)), "00 00 00 01");
}
