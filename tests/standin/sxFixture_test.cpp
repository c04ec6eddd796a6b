// The fixture loader (strict: unknown keys, wrong types and dangling references refused with
// the file and the key path), the answered request types, and the demo data set.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "messages/qvException.h"
#include "support/qvChildProcess.h"
#include "support/qvTempDirectory.h"
#include "sxFixture.h"
#include "sxServer.h"
#include "sxStandinTest.h"

namespace
{
sxDataSet parse(const std::string& inText)
{
	return sxFixture::parse(inText, "test.json", sxServer::requestTypeNames(), sxServer::payloadFieldNames());
}

// The text of the refusal of a fixture, or empty when it loads.
std::string refusal(const std::string& inText, un16* outCode = nullptr)
{
	try
	{
		// The data set is dropped, since only whether the parser throws matters here. An exception
		// of another type is not caught and fails the test.
		parse(inText);
		return std::string();
	}
	catch (const qvException& theException)
	{
		// Written only on a refusal. A fixture that loads leaves the caller's value as it was, so
		// a caller that checks the code sets it to 0 first.
		if (outCode)
			*outCode = theException.code();
		return theException.what();
	}
}

// A user with no optional key. Listed twice it gives the duplicate ID case, which is reported at
// users[1].id, the second user and not the first.
const char* const kUser = R"({"id": 1, "name": "u", "password": "p"})";
}

TEST(sxFixture, ReadsEverySection)
{
	// The payload field names can be left out here, but not for faults.json further down, which
	// names expected payloads and is refused without them.
	const sxDataSet theData = sxFixture::load(sxtest::fixturePath("golden.json"), sxServer::requestTypeNames());
	EXPECT_EQ(theData.itsServer.itsProtocolVersion, 4128);
	EXPECT_EQ(theData.itsServer.itsBuild, "8.2.0");
	EXPECT_FALSE(theData.itsServer.itsInitialState);
	// The largest 32-bit value, so a session number that passed through a signed or narrower type
	// would show.
	EXPECT_EQ(theData.itsServer.itsSessionNumbers[1], 0xFFFFFFFFu);
	ASSERT_EQ(theData.itsUsers.size(), 2u);
	const sxUser& theAlice = theData.itsUsers[0];
	EXPECT_EQ(theAlice.itsId, 7u);
	EXPECT_EQ(theAlice.itsKind, 2);
	EXPECT_EQ(theAlice.itsTexts[2], "t9");
	// The privileges are an array of exactly 18 elements, so 0 and 17 are its two ends; the false
	// between them shows that the values are not all alike.
	EXPECT_TRUE(theAlice.itsPrivileges[0]);
	EXPECT_FALSE(theAlice.itsPrivileges[1]);
	EXPECT_TRUE(theAlice.itsPrivileges[17]);
	ASSERT_EQ(theAlice.itsConfiguration.size(), 2u);
	EXPECT_EQ(theAlice.itsConfiguration[0].second, "name\ttype");
	const sxUser& theBob = theData.itsUsers[1];
	EXPECT_EQ(theBob.itsLastLogin, 0u);
	EXPECT_TRUE(theBob.itsConfiguration.empty());
	ASSERT_EQ(theData.itsGroups.size(), 2u);
	// Members are user IDs and keep their order. As a dangling ID is refused and alice has 7, the
	// 9 has to be the ID of the only other user, bob.
	EXPECT_EQ(theData.itsGroups[1].itsMembers, (std::vector<un32>{7, 9}));
	EXPECT_EQ(theData.itsDNSServers.at(0).itsId, 5u);
	EXPECT_EQ(theData.itsDHCPServers.at(0).itsId, 6u);
	ASSERT_EQ(theData.itsConsoleSessions.size(), 1u);
	EXPECT_EQ(theData.itsConsoleSessions[0].itsUserId, 9u);
	EXPECT_EQ(theData.itsConsoleSessions[0].itsAddress.dottedFormat(), "192.0.2.20");
	EXPECT_EQ(theData.itsConsoleSessions[0].itsLoginTime, 1700003600u);
	EXPECT_EQ(theData.itsServer.itsLoginTime, 0u);

	const sxDataSet theFaults = sxFixture::load(sxtest::fixturePath("faults.json"), sxServer::requestTypeNames(),
	                                            sxServer::payloadFieldNames());
	// The order of the file is kept: the error for 0x2083 comes first and the close comes last,
	// and both are looked up by index below.
	ASSERT_EQ(theFaults.itsFaults.size(), 4u);
	EXPECT_EQ(theFaults.itsFaults[0].itsType, 0x2083);
	// Parameters are keyed by a single character, which is why the refusal table has a case for
	// the two-character key "ab".
	EXPECT_EQ(theFaults.itsFaults[0].itsParameters.at('u'), "u");
	// Calls are counted from 1. The fault for 0x2081 is bound to call 2, so call 1 finds nothing
	// and call 2 finds the error 1234.
	EXPECT_EQ(theFaults.findFault(0x2081, 1), nullptr);
	ASSERT_NE(theFaults.findFault(0x2081, 2), nullptr);
	EXPECT_EQ(theFaults.findFault(0x2081, 2)->itsCode, 1234);
	EXPECT_TRUE(theFaults.hasDelay(0x20A1));
	EXPECT_EQ(theFaults.itsFaults[3].itsKind, sxFault::fault_close);
	// Without the payload fields no type's payload is checked.
	EXPECT_THROW(sxFixture::load(sxtest::fixturePath("faults.json"), sxServer::requestTypeNames()), qvException);
	const sxDataSet theExpected = sxFixture::load(sxtest::fixturePath("faults.json"), sxServer::requestTypeNames(),
	                                              sxServer::payloadFieldNames());
	// Both entries are for 0x2087: one names no call and stands for every call, the other is for
	// the second call only.
	ASSERT_EQ(theExpected.itsExpectedPayloads.size(), 2u);
	ASSERT_NE(theExpected.findExpectedPayload(0x2087, 1), nullptr);
	// The entry bound to a call wins over the general one: call 1 gets "3" from the general entry,
	// call 2 gets "1,2" from its own.
	EXPECT_EQ(theExpected.findExpectedPayload(0x2087, 1)->itsFields.at("servers"), "3");
	EXPECT_EQ(theExpected.findExpectedPayload(0x2087, 2)->itsFields.at("servers"), "1,2");
	// A type with no entry gives a null pointer and not an empty expectation, so a caller has to
	// test the result before using its fields.
	EXPECT_EQ(theExpected.findExpectedPayload(0x2075, 1), nullptr);
}

TEST(sxFixture, RefusesWithFileAndKeyPath)
{
	struct Case
	{
		std::string itsText;
		// A piece of the message and not the whole of it: the key path, in many cases with the
		// start of the reason. Rewording a reason in the loader can break a case even when the
		// path stays right.
		const char* itsPath;
	};
	const std::string theUser = kUser;
	// Limits are tried one step outside: 65536 against 65535, 60001 against 60000, -1 and call 0
	// against the lower end. The session cases also fix an order of checks: user 1 with address
	// "x" is refused for the address although no user exists, so the address is read before the
	// user is looked up.
	const Case theCases[] = {
	    {R"({"userz": []})", "userz: unknown key"},
	    {R"({"server": {"protocol": 1}})", "server.protocol: unknown key"},
	    {R"({"server": {"protocolVersion": 65536}})", "server.protocolVersion: a whole number from 0 to 65535"},
	    {R"({"server": {"build": 12}})", "server.build: a text expected"},
	    {R"({"server": {"sessionNumbers": [1]}})", "server.sessionNumbers: an array of 2 elements"},
	    {R"({"users": {}})", "users: an array expected"},
	    {R"({"users": [{"id": 1, "name": "u"}]})", "users[0].password: missing"},
	    {R"({"users": [{"id": -1, "name": "u", "password": "p"}]})", "users[0].id: a whole number"},
	    {R"({"users": [{"id": 1, "name": "u", "password": "p", "privileges": [true]}]})",
	     "users[0].privileges: an array of 18 elements"},
	    {R"({"users": [{"id": 1, "name": "u", "password": "p", "privileges": [1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]}]})",
	     "users[0].privileges[0]: true or false expected"},
	    {R"({"users": [{"id": 1, "name": "u", "password": "p", "configuration": {"k": 1}}]})",
	     "users[0].configuration.k: a text expected"},
	    {"{\"users\": [" + theUser + ", " + theUser + "]}", "users[1].id: the ID of another user"},
	    {R"({"groups": [{"id": 1, "name": "g", "members": [5]}]})", "groups[0].members[0]: no user has this ID"},
	    {R"({"dnsServers": [{"id": 1, "name": "a", "address": "not an address"}]})", "dnsServers[0].address"},
	    {R"({"sessions": [{"user": 5, "address": "192.0.2.1"}]})", "sessions[0].user: no user has this ID"},
	    {"{\"users\": [" + theUser + "], \"sessions\": [{\"user\": 1}]}", "sessions[0].address: missing"},
	    {R"({"sessions": [{"user": 1, "address": "x"}]})", "sessions[0].address: an IPv4 or IPv6 address expected"},
	    {R"({"server": {"loginTime": -1}})", "server.loginTime: a whole number"},
	    {R"({"faults": [{"type": "NoSuchRequest", "close": true}]})", "faults[0].type"},
	    {R"({"faults": [{"type": 3, "close": true}]})", "faults[0].type"},
	    {R"({"faults": [{"type": "Who", "delay": 60001}]})", "faults[0].delay: a whole number from 0 to 60000"},
	    {R"({"faults": [{"type": "Connect", "delay": 10}]})", "faults[0].delay: no delay for the connect request"},
	    {R"({"faults": [{"type": "Who", "close": true, "delay": 5}]})", "faults[0]: exactly one of"},
	    {R"({"faults": [{"type": "Who", "call": 0, "close": true}]})", "faults[0].call"},
	    {R"({"faults": [{"type": "Who", "error": {"code": 5, "parameters": {"ab": "x"}}}]})",
	     "faults[0].error.parameters.ab"},
	    {R"({"faults": [{"type": "Who", "error": {"message": "x"}}]})", "faults[0].error.code: missing"},
	    {R"({"expectedPayloads": [{"type": "CreateZone"}]})", "expectedPayloads[0].fields: missing"},
	    {R"({"expectedPayloads": [{"fields": {"zone": "z."}}]})", "expectedPayloads[0].type: missing"},
	    {R"({"expectedPayloads": [{"type": "NoSuch", "fields": {"zone": "z."}}]})", "expectedPayloads[0].type"},
	    {R"({"expectedPayloads": [{"type": "Who", "fields": {"zone": "z."}}]})",
	     "expectedPayloads[0].type: a request type whose payload is checked expected"},
	    {R"({"expectedPayloads": [{"type": "CreateZone", "fields": {"zones": "z."}}]})",
	     "expectedPayloads[0].fields.zones: one of the payload's fields expected"},
	    {R"({"expectedPayloads": [{"type": "CreateZone", "fields": {"replication": true}}]})",
	     "expectedPayloads[0].fields.replication: a text or a number from 0 expected"},
	    {R"({"expectedPayloads": [{"type": "CreateZone", "fields": {}}]})",
	     "expectedPayloads[0].fields: at least one field expected"},
	    {R"({"expectedPayloads": [{"type": "CreateZone", "call": 0, "fields": {"zone": "z."}}]})",
	     "expectedPayloads[0].call"},
	    {R"({"expectedPayloads": [{"type": "CreateZone", "fields": {"zone": "z."}, "calls": 1}]})",
	     "expectedPayloads[0].calls: unknown key"},
	};
	for (const Case& theCase : theCases)
	{
		// Set anew for each case, so that a fixture which wrongly loads leaves 0 and fails the
		// check for 2049, and does not pass on the code of the case before.
		un16 theCode = 0;
		const std::string theText = refusal(theCase.itsText, &theCode);
		EXPECT_EQ(theCode, 2049) << theCase.itsText;
		EXPECT_NE(theText.find("Fixture \"test.json\": "), std::string::npos) << theText;
		EXPECT_NE(theText.find(theCase.itsPath), std::string::npos) << theCase.itsText << "\n" << theText;
	}
	un16 theCode = 0;
	// Text that is not complete JSON is refused with a code of its own, 1793, while well-formed
	// JSON with wrong content gives 2049.
	EXPECT_NE(refusal("{\"users\": [", &theCode), "");
	EXPECT_EQ(theCode, 1793);
	// A key given twice in one object is refused too, where many JSON readers would silently keep
	// one of the two.
	EXPECT_NE(refusal(R"({"server": {}, "server": {}})", &theCode), "");
	EXPECT_NE(refusal("[]", &theCode).find("an object expected"), std::string::npos);
	// The empty object loads, so no section is required; this is also the one case here in which
	// refusal returns an empty text.
	EXPECT_EQ(refusal("{}"), "");
}

TEST(sxFixture, AnsweredTypesEqualTheCheckedInList)
{
	// The list has one line for each type: code, type name, name and access mark, in the order of
	// requestTypes(). Empty lines and lines starting with # are skipped. A file that cannot be
	// opened reads as an empty list, which then differs from the actual one.
	std::ifstream theFile(std::string(QV_STANDIN_TEST_DIR) + "/answered-types.txt");
	std::string theLine;
	std::ostringstream theExpected;
	while (std::getline(theFile, theLine))
		if (!theLine.empty() && theLine[0] != '#')
			theExpected << theLine << "\n";
	std::ostringstream theActual;
	for (const sxRequestType& theType : sxServer::requestTypes())
	{
		// Room for "0x", four hexadecimal digits and the terminating zero, seven characters in
		// all; a 16-bit type never needs more.
		char theCode[8];
		std::snprintf(theCode, sizeof(theCode), "0x%04X", static_cast<unsigned>(theType.itsType));
		// The access mark makes each new type say whether it changes data.
		const char* const theAccess = theType.itsAccess == sxAccess::changes ? "changes"
		                              : theType.itsAccess == sxAccess::reads ? "reads"
		                                                                     : "before-log-on";
		theActual << theCode << " " << theType.itsTypeName << " " << theType.itsName << " " << theAccess << "\n";
	}
	// Compared as one text, so a new type, a changed access mark or a different order fails until
	// the list is changed with it.
	EXPECT_EQ(theActual.str(), theExpected.str());
}

TEST(sxFixture, TheDemoDataSetLoadsAndServes)
{
	const sxDataSet theData = sxFixture::load(sxtest::demoFixturePath(), sxServer::requestTypeNames());
	const sxUser* const theAdmin = theData.findUser("admin");
	ASSERT_NE(theAdmin, nullptr);
	EXPECT_TRUE(theAdmin->itsPrivileges[11]);
	// Lower bounds and not exact counts, so the demo data can grow without breaking this test.
	EXPECT_GE(theData.itsUsers.size(), 3u);
	EXPECT_GE(theData.itsGroups.size(), 2u);
	EXPECT_GE(theData.itsDNSServers.size(), 1u);

	qvtest::StandinProcess theStandin(QV_STANDIN_BINARY,
	    qvtest::StandinOptions(sxtest::demoFixturePath()).plain());
	ASSERT_TRUE(theStandin.start());
	// The password comes from the loaded data set, so it can be changed in the demo fixture alone.
	qvtest::HandlerPtr theHandler = sxtest::logOn(theStandin, "admin", theAdmin->itsPassword);
	ASSERT_TRUE(theHandler);
	std::string theReply;
	// The ID is taken from the loaded data, and the byte 1 after it asks for a DNS server, as in
	// the golden cases. The one-byte reply 1 is the answer for a server the data set holds.
	EXPECT_EQ(sxtest::request(*theHandler, 0x20A0, sxtest::Bytes().u32(theData.itsDNSServers[0].itsId).u8(1), &theReply),
	          0);
	EXPECT_EQ(theReply, std::string(1, '\x01'));
}

TEST(sxFixture, AFixtureThatIsRefusedStopsTheStart)
{
	qvTempDirectory theDirectory;
	// A user with only an ID. The name is the first key found missing, so the output has to speak
	// of users[0].name and not of the password.
	const std::string thePath = qvTempDirectory::write(theDirectory / "bad.json", R"({"users": [{"id": 1}]})");
	std::string theOutput;
	const int theExitCode = qvtest::runProgram(
	    QV_STANDIN_BINARY, {"-f", "-x", thePath, "-d", theDirectory.path(), "-p", "1", "-k", "1024"}, theOutput);
	EXPECT_NE(theExitCode, 0);
	// The program's output has to name the file as well as the key path, since this is all a user
	// who starts it by hand gets to see.
	EXPECT_NE(theOutput.find("bad.json"), std::string::npos) << theOutput;
	EXPECT_NE(theOutput.find("users[0].name: missing"), std::string::npos) << theOutput;

	for (const std::vector<std::string>& theArguments :
	     {std::vector<std::string>{"-f", "-d", theDirectory.path()},
	      std::vector<std::string>{"-f", "-x", thePath, "-k", "512"},
	      std::vector<std::string>{"-f", "-x", thePath, "-q"}})
		EXPECT_NE(qvtest::runProgram(QV_STANDIN_BINARY, theArguments, theOutput), 0) << theOutput;
}

TEST(sxFixture, AStandinThatDoesNotStartIsAFailureThatCarriesItsOutput)
{
	// What a suite's set-up asserts: a refused fixture makes the check fail with the stand-in's own
	// words, so that a broken stand-in shows as failed and not as skipped.
	qvTempDirectory theDirectory;
	const std::string thePath = qvTempDirectory::write(theDirectory / "refused.json", R"({"users": [{"id": 1}]})");
	qvtest::StandinProcess theStandin(QV_STANDIN_BINARY, qvtest::StandinOptions(thePath).plain());
	EXPECT_FALSE(theStandin.start());
	// The result carries both a yes or no and a message. Kept in a variable, so that its text can
	// be searched after the check itself has failed as expected.
	const ::testing::AssertionResult theCheck = theStandin.running();
	EXPECT_FALSE(theCheck);
	EXPECT_NE(std::string(theCheck.message()).find("refused.json"), std::string::npos) << theCheck.message();
	EXPECT_NE(std::string(theCheck.message()).find("users[0].name: missing"), std::string::npos) << theCheck.message();

	qvtest::StandinProcess theGood(QV_STANDIN_BINARY, qvtest::StandinOptions(sxtest::demoFixturePath()).plain());
	ASSERT_TRUE(theGood.start());
	EXPECT_TRUE(theGood.running());
}
