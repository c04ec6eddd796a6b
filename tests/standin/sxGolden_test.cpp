// The stand-in's replies, byte for byte, against reply bytes written by hand; payload
// strictness; the connection handler's refusals before log-on and for unknown types.
#include <gtest/gtest.h>

#include <memory>

#include "sxStandinTest.h"

using sxtest::Bytes;

namespace
{
// One request and the file with its expected reply. The name only labels a failure; what is sent
// is decided by the type and the payload alone.
struct GoldenCase
{
	const char* itsName;
	un16 itsType;
	std::string itsPayload;
	const char* itsGolden;
};

// One stand-in per fixture file for the whole suite; every case only reads.
class sxGoldenTest : public ::testing::Test
{
protected:
	static void SetUpTestSuite()
	{
		sFilled = new qvtest::StandinProcess(QV_STANDIN_BINARY,
		    qvtest::StandinOptions(sxtest::fixturePath("golden.json")).plain());
		sEmpty = new qvtest::StandinProcess(QV_STANDIN_BINARY,
		    qvtest::StandinOptions(sxtest::fixturePath("minimal.json")).plain());
		ASSERT_TRUE(sFilled->start());
		ASSERT_TRUE(sEmpty->start());
		// alice connects first, then bob: the order of the sessions list.
		sAlice = sxtest::logOn(*sFilled, "alice", "alice-secret-1", 2).release();
		// Ownership leaves the smart pointer with release(), because the connections have to
		// outlive this function; TearDownTestSuite deletes them.
		sBob = sxtest::logOn(*sFilled, "bob", "bob-secret-2", 1).release();
		sUser = sxtest::logOn(*sEmpty, "u", "p", 2).release();
		ASSERT_TRUE(sAlice && sBob && sUser);
	}
	static void TearDownTestSuite()
	{
		for (qvNetObjectHandler* theHandler : {sAlice, sBob, sUser})
			qvtest::HandlerDeleter()(theHandler);
		delete sFilled;
		delete sEmpty;
	}

	static void expectGolden(qvNetObjectHandler& inHandler, const GoldenCase& inCase)
	{
		std::string theReply;
		std::string theText;
		// A refused request ends only this helper and not the calling test, so the loop there goes
		// on with its next case.
		ASSERT_EQ(sxtest::request(inHandler, inCase.itsType, inCase.itsPayload, &theReply, &theText), 0)
		    << inCase.itsName << ": " << theText;
		// matchGolden returns an empty text for a match. Anything else is printed by the failed
		// comparison, with the case's name.
		EXPECT_EQ(sxtest::matchGolden(inCase.itsGolden, theReply), "") << inCase.itsName;
	}

	// Static because the framework makes a new fixture object for each test, while the processes
	// and connections are to be shared.
	static qvtest::StandinProcess* sFilled;
	static qvtest::StandinProcess* sEmpty;
	static qvNetObjectHandler* sAlice;
	static qvNetObjectHandler* sBob;
	static qvNetObjectHandler* sUser;
};
qvtest::StandinProcess* sxGoldenTest::sFilled = nullptr;
qvtest::StandinProcess* sxGoldenTest::sEmpty = nullptr;
qvNetObjectHandler* sxGoldenTest::sAlice = nullptr;
qvNetObjectHandler* sxGoldenTest::sBob = nullptr;
qvNetObjectHandler* sxGoldenTest::sUser = nullptr;
}

TEST_F(sxGoldenTest, FilledReplies)
{
	// All are sent on alice's connection, which is logged on already, so Connect and Login are
	// also answered when repeated. The IDs fit golden.json: 5 is its DNS server, 6 its DHCP server
	// and 7 alice herself. The last byte of a Reconnect picks the kind, 1 for DNS and 0 for DHCP.
	const GoldenCase theCases[] = {
	    {"Connect", 2, Bytes().u8(0), "connect-filled.txt"},
	    {"Login", 1, sxtest::loginPayload("alice", "alice-secret-1"), "login-filled.txt"},
	    {"GetSessionInfo", 0x2081, Bytes().u8(1), "getsessioninfo-filled.txt"},
	    {"GetUserPrivileges", 0x2083, "", "getuserprivileges-filled.txt"},
	    {"Who", 0x2080, "", "who-filled.txt"},
	    {"Reconnect DNS", 0x20A0, Bytes().u32(5).u8(1), "reconnect-filled.txt"},
	    {"Reconnect DHCP", 0x20A0, Bytes().u32(6).u8(0), "reconnect-filled.txt"},
	    {"GetUsersAndGroups", 0x20A1, "", "getusersandgroups-filled.txt"},
	    {"SendMessage", 0x20B3, Bytes().text("Maintenance at noon"), "sendmessage-filled.txt"},
	    {"GetUserConfiguration", 0x20D2, Bytes().u32(7), "getuserconfiguration-filled.txt"},
	    {"XMLCommand", 10, Bytes().u8(4).text("GetUpdateStatus").u8(0), "xmlcommand-filled.txt"},
	    {"XMLCommand, an empty answer", 10, Bytes().u8(4).text("GetSNMPProfiles").u8(5).u8(0), "xmlcommand-empty.txt"},
	};
	for (const GoldenCase& theCase : theCases)
		expectGolden(*sAlice, theCase);
}

TEST_F(sxGoldenTest, EmptyReplies)
{
	const GoldenCase theCases[] = {
	    {"Connect", 2, Bytes().u8(0), "connect-empty.txt"},
	    {"Login", 1, sxtest::loginPayload("u", "p"), "login-empty.txt"},
	    {"GetSessionInfo", 0x2081, Bytes().u8(0), "getsessioninfo-empty.txt"},
	    {"GetUserPrivileges", 0x2083, "", "getuserprivileges-empty.txt"},
	    {"Who", 0x2080, "", "who-empty.txt"},
	    {"Reconnect unknown DNS server", 0x20A0, Bytes().u32(5).u8(1), "reconnect-empty.txt"},
	    {"GetUsersAndGroups", 0x20A1, "", "getusersandgroups-empty.txt"},
	    {"SendMessage", 0x20B3, Bytes().text(""), "sendmessage-empty.txt"},
	    {"GetUserConfiguration", 0x20D2, Bytes().u32(1), "getuserconfiguration-empty.txt"},
	};
	for (const GoldenCase& theCase : theCases)
		expectGolden(*sUser, theCase);
}

TEST_F(sxGoldenTest, ReconnectAnswersOnlyForTheKindGiven)
{
	// Servers 5 and 6 both exist, but each is asked for as the other kind, so the answer is the
	// one for an unknown ID. User 9 is bob, whose configuration is empty in golden.json. None of
	// these is an error: expectGolden demands result 0.
	const GoldenCase theCases[] = {
	    {"a DNS server asked as a DHCP server", 0x20A0, Bytes().u32(5).u8(0), "reconnect-empty.txt"},
	    {"a DHCP server asked as a DNS server", 0x20A0, Bytes().u32(6).u8(1), "reconnect-empty.txt"},
	    {"an unknown ID", 0x20A0, Bytes().u32(0xFFFFFFFF).u8(1), "reconnect-empty.txt"},
	    {"another user's configuration", 0x20D2, Bytes().u32(9), "getuserconfiguration-empty.txt"},
	    {"the configuration of an unknown ID", 0x20D2, Bytes().u32(12345), "getuserconfiguration-empty.txt"},
	};
	for (const GoldenCase& theCase : theCases)
		expectGolden(*sAlice, theCase);
}

TEST_F(sxGoldenTest, PayloadsMustBeReadExactly)
{
	struct Case
	{
		const char* itsName;
		un16 itsType;
		std::string itsPayload;
	};
	const std::string theLogin = sxtest::loginPayload("alice", "alice-secret-1");
	// Each payload is good but for its length or a missing end mark. The last case sends three
	// bytes, two from u16 and one from u8, where the user ID takes four; a reader that filled up
	// the missing byte would wrongly accept it.
	const Case theCases[] = {
	    {"Connect, a byte more", 2, Bytes().u8(0).u8(0)},
	    {"Connect, a byte less", 2, ""},
	    {"Login, a byte more", 1, theLogin + '\0'},
	    {"Login, a byte less", 1, theLogin.substr(0, theLogin.size() - 1)},
	    {"Login, without its password's terminator", 1, Bytes().text("alice").str() + "alice-secret-1"},
	    {"GetSessionInfo, a byte more", 0x2081, Bytes().u8(0).u8(0)},
	    {"GetSessionInfo, a byte less", 0x2081, ""},
	    {"GetUserPrivileges, a byte more", 0x2083, Bytes().u8(0)},
	    {"Who, a byte more", 0x2080, Bytes().u8(0)},
	    {"Reconnect, a byte more", 0x20A0, Bytes().u32(5).u8(1).u8(0)},
	    {"Reconnect, a byte less", 0x20A0, Bytes().u32(5)},
	    {"GetUsersAndGroups, a byte more", 0x20A1, Bytes().u8(0)},
	    {"SendMessage, a byte more", 0x20B3, Bytes().text("hi").u8(0)},
	    {"SendMessage, without its terminator", 0x20B3, "hi"},
	    {"XMLCommand, a byte more", 10, Bytes().u8(4).text("GetUpdateStatus").u8(0).u8(0)},
	    {"XMLCommand, without its end token", 10, Bytes().u8(4).text("GetUpdateStatus")},
	    {"GetUserConfiguration, a byte more", 0x20D2, Bytes().u32(7).u8(0)},
	    {"GetUserConfiguration, a byte less", 0x20D2, Bytes().u16(0).u8(7)},
	};
	for (const Case& theCase : theCases)
	{
		std::string theReply;
		// alice is logged on and the types are all answered ones, so 772 can only come from the
		// payload.
		EXPECT_EQ(sxtest::request(*sAlice, theCase.itsType, theCase.itsPayload, &theReply), 772) << theCase.itsName;
	}
	// The connection still serves after every refusal.
	EXPECT_EQ(sxtest::request(*sAlice, 0x2083, ""), 0);
}

TEST_F(sxGoldenTest, RefusalsOfTheConnectionHandler)
{
	qvConnectionInfo theInfo;
	// Connected but never logged on, which is the state the two loops below depend on.
	qvtest::HandlerPtr theStranger(sFilled->connect(theInfo));
	ASSERT_TRUE(theStranger);
	EXPECT_EQ(theInfo.itsProtocolVersion, 4128);
	// The log-on is checked before the payload: an empty 0x2081 is refused with 772 for alice, but
	// with 770 here.
	for (const un16 theType : {10, 0x2080, 0x2081, 0x2083, 0x20A0, 0x20A1, 0x20B3, 0x20D2})
		EXPECT_EQ(sxtest::request(*theStranger, theType, ""), 770) << theType;
	// Types no caller sends yet, and types of no family, are not answered even after a log-on.
	for (const un16 theType : {3, 0x2082, 0x2086, 0x20A2, 0x20D3, 0xFFFF})
	{
		// The type is checked even before the log-on, so the stranger gets 771 and not 770.
		// Together the order is type, log-on, payload.
		EXPECT_EQ(sxtest::request(*theStranger, theType, ""), 771) << theType;
		EXPECT_EQ(sxtest::request(*sAlice, theType, ""), 771) << theType;
	}
}

TEST_F(sxGoldenTest, WrongCredentialsAreRefusedWithTheStandinsText)
{
	qvConnectionInfo theInfo;
	qvtest::HandlerPtr theHandler(sFilled->connect(theInfo));
	ASSERT_TRUE(theHandler);
	// The second password lacks the last character and the third has one too many, so a comparison
	// of only a common beginning would let one of them in. Only the first pair spells out its
	// type; the list's element type is deduced from it.
	for (const auto& [theUser, thePassword] : {std::pair<const char*, const char*>{"alice", "wrong"},
	                                           {"alice", "alice-secret-"},
	                                           {"alice", "alice-secret-12"},
	                                           {"nobody", "alice-secret-1"},
	                                           {"", ""}})
	{
		std::string theText;
		// All tries use one connection, so a refused log-on must not close it. An unknown user
		// gets the same code and text as a wrong password, so the reply does not tell which of the
		// two was wrong.
		EXPECT_EQ(sxtest::request(*theHandler, 1, sxtest::loginPayload(theUser, thePassword), nullptr, &theText), 16394)
		    << theUser << "/" << thePassword;
		EXPECT_NE(theText.find("The user name or the password is not valid."), std::string::npos) << theText;
	}
	// Still not logged on.
	EXPECT_EQ(sxtest::request(*theHandler, 0x2083, ""), 770);
}
