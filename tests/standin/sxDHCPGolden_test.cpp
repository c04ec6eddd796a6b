// The DHCP replies, byte for byte, against reply bytes written by hand; payload strictness;
// changes to servers, scopes and their contents seen by the requests after them.
#include <gtest/gtest.h>

#include <vector>

#include "sxStandinTest.h"

using sxtest::Bytes;

namespace
{
// Sent in place of an ID that does not exist yet, as in a scope or pool to be created, and at a
// position of the single-option lists that names no object of that kind.
constexpr un32 kUndefined = 0xFFFFFFFFu;

// An IPv4 address as the 16 bytes of its IPv4-mapped form.
Bytes& dhcpAddress(Bytes& ioBytes, un32 inIPv4)
{
	return ioBytes.u32(0).u32(0).u32(0xFFFF).u32(inIPv4);
}
Bytes& dhcpNoAddress(Bytes& ioBytes)
{
	return ioBytes.u32(0).u32(0).u32(0).u32(0);
}

// The values of one scope record. The tests fill it by position, so a member added or moved in the
// middle would silently shift the values after it; members left off at the end keep the defaults
// below.
struct DHCPScope
{
	un32 itsFrom = 0;
	un32 itsTo = 0;
	un32 itsId = kUndefined;
	un32 itsRangeId = kUndefined;
	un32 itsServerId = kUndefined;
	// 0: no address.
	un32 itsServerAddress = 0;
	std::string itsName;
	std::string itsDescription;
	un32 itsEnabled = 1;
	std::string itsSuperscope;
	un32 itsPoolSize = 0;
	un32 itsFree = 0;
	un32 itsLast = 0;
};

// The scope in its record order: from, to, scope instance ID, range ID, server ID, server
// address, name, description, enabled, superscope, pool size, free addresses, last value.
Bytes& dhcpScope(Bytes& ioBytes, const DHCPScope& inScope)
{
	dhcpAddress(ioBytes, inScope.itsFrom);
	dhcpAddress(ioBytes, inScope.itsTo);
	ioBytes.u32(inScope.itsId).u32(inScope.itsRangeId).u32(inScope.itsServerId);
	// Zero is taken as the marker for no address, so this struct cannot express a mapped 0.0.0.0.
	if (inScope.itsServerAddress == 0)
		dhcpNoAddress(ioBytes);
	else
		dhcpAddress(ioBytes, inScope.itsServerAddress);
	return ioBytes.text(inScope.itsName).text(inScope.itsDescription).u32(inScope.itsEnabled).text(inScope.itsSuperscope)
	    .u32(inScope.itsPoolSize).u32(inScope.itsFree).u32(inScope.itsLast);
}
// No count is written in front of the flags, so the caller must pass exactly as many as the record
// has; the tests here pass nine for a scope.
Bytes& dhcpAccess(Bytes& ioBytes, const std::vector<un8>& inFlags)
{
	for (const un8 theFlag : inFlags)
		ioBytes.u8(theFlag);
	return ioBytes;
}

// A 32-bit count followed by the IDs: {301, 300} takes 12 bytes, and an empty list is four zero
// bytes. Like the other builders it returns the buffer it was given, so calls can be chained or
// nested.
Bytes& dhcpIds(Bytes& ioBytes, const std::vector<un32>& inIds)
{
	ioBytes.u32(static_cast<un32>(inIds.size()));
	for (const un32 theId : inIds)
		ioBytes.u32(theId);
	return ioBytes;
}
// The return type makes a separate string from the local buffer, so no reference to theBytes
// leaves the function. It also lets a list be joined to other payload parts with +.
std::string idList(const std::vector<un32>& inIds)
{
	Bytes theBytes;
	return dhcpIds(theBytes, inIds);
}

// Pool ID, scope ID, start, end, three texts.
Bytes& dhcpPool(Bytes& ioBytes, un32 inId, un32 inScope, un32 inStart, un32 inEnd)
{
	ioBytes.u32(inId).u32(inScope);
	dhcpAddress(ioBytes, inStart);
	return dhcpAddress(ioBytes, inEnd).text("").text("").text("");
}
// Begins like a pool record, but has no texts after the end address.
Bytes& dhcpExclusion(Bytes& ioBytes, un32 inId, un32 inScope, un32 inStart, un32 inEnd)
{
	ioBytes.u32(inId).u32(inScope);
	dhcpAddress(ioBytes, inStart);
	return dhcpAddress(ioBytes, inEnd);
}
// A failover peer built from an empty name.
Bytes& dhcpPeer(Bytes& ioBytes)
{
	// Both ports are 647, followed by the values 30, 10, 225, 128 and 3 that the fixture loader
	// also gives a peer by default. The fourth is only two bytes wide, in line with the loader's
	// upper limit of 65535 for it.
	return ioBytes.text("").u8(1).text("").u16(647).text("").u16(647).u32(30).u32(10).u32(225).u16(128).u32(3);
}
// Reservation ID, server ID, scope ID, number, name, client-identifier type (MAC), client
// identifier, one address, description, protocol and four empty texts.
Bytes& dhcpReservation(Bytes& ioBytes, un32 inId, un32 inServer, un32 inScope, const std::string& inName,
                       un32 inAddress, const std::string& inDescription = "")
{
	// The number after the scope ID is sent as undefined, and the final u32(1) counts the
	// addresses, of which one follows. Pass kUndefined as inId to create a reservation, and its
	// real ID to save one or to describe an expected reply.
	ioBytes.u32(inId).u32(inServer).u32(inScope).u32(kUndefined).text(inName).u8(80).text("AA:00:00:00:00:01").u32(1);
	dhcpAddress(ioBytes, inAddress);
	return ioBytes.text(inDescription).text("").text("").text("").text("").text("");
}
// Field values: ID, value, flag.
struct DHCPValue
{
	std::string itsId;
	std::string itsValue;
	un8 itsFlag = 0;
};
Bytes& dhcpValues(Bytes& ioBytes, const std::vector<DHCPValue>& inValues)
{
	ioBytes.u32(static_cast<un32>(inValues.size()));
	for (const DHCPValue& theValue : inValues)
		ioBytes.text(theValue.itsId).text(theValue.itsValue).u8(theValue.itsFlag);
	return ioBytes;
}
// A value map, its entries as given (a key may repeat).
Bytes& dhcpValueMap(Bytes& ioBytes, const std::vector<std::pair<un32, std::vector<DHCPValue>>>& inEntries)
{
	// A vector of pairs keeps the order and the repeats that a std::map would lose. An entry with
	// an empty value list still writes its key and a zero count, so {999, {}} takes eight bytes.
	ioBytes.u32(static_cast<un32>(inEntries.size()));
	// The ID is appended while the argument is evaluated, before dhcpValues runs, so it comes
	// ahead of its values.
	for (const auto& [theId, theValues] : inEntries)
		dhcpValues(ioBytes.u32(theId), theValues);
	return ioBytes;
}
// One field definition: type 1, the ID, every other field at its default.
Bytes& dhcpFieldDef(Bytes& ioBytes, const std::string& inId)
{
	// Only the ID varies, which is enough because no test here reads back a definition that it
	// sent.
	return ioBytes.u32(1).text(inId).text("").text("").u8(0).u8(0).text("").u32(0).u32(0).u32(0).u32(kUndefined)
	    .u32(0).u32(kUndefined).u8(0).u8(0).text("").u32(0);
}

std::string scopeContents(un32 inScope, un8 inPools, un8 inExclusions, un8 inReservations, un8 inLeases)
{
	// Each of the four flags asks for one kind of content, and the closing byte stays 0. A kind
	// that is not asked for adds nothing to the reply, not even a zero count.
	return Bytes().u32(inScope).u8(inPools).u8(inExclusions).u8(inReservations).u8(inLeases).u8(0);
}
// The single-option requests' payload head: option, the three ID lists.
Bytes singleOptionHead(un32 inOption, const std::vector<un32>& inServers, const std::vector<un32>& inScopes,
                       const std::vector<un32>& inReservations)
{
	// The three lists are read side by side: entry i of each together describes position i of the
	// request.
	Bytes theBytes;
	theBytes.u32(inOption);
	dhcpIds(theBytes, inServers);
	dhcpIds(theBytes, inScopes);
	return dhcpIds(theBytes, inReservations);
}
// The bytes close both single-option payloads. The callers that expect an answer pass as many as
// there are positions: 1 for one, 3 for three.
Bytes& byteList(Bytes& ioBytes, size_t inCount)
{
	ioBytes.u32(static_cast<un32>(inCount));
	for (size_t i = 0; i < inCount; ++i)
		ioBytes.u8(4);
	return ioBytes;
}
std::string getSingleOption(un32 inOption, un32 inServer, un32 inScope, un32 inReservation)
{
	// With kUndefined as the reservation, the position falls to the scope, and with an undefined
	// scope as well, to the server.
	Bytes theBytes = singleOptionHead(inOption, {inServer}, {inScope}, {inReservation});
	return byteList(theBytes, 1);
}
std::string setSingleOption(un32 inOption, un32 inServer, un32 inScope, un32 inReservation, const DHCPValue& inValue)
{
	Bytes theBytes = singleOptionHead(inOption, {inServer}, {inScope}, {inReservation});
	// The value list and the save comment stand between the ID lists and the byte list. Setting
	// and getting therefore share the head but not the rest.
	dhcpValues(theBytes, {inValue}).text("c");
	return byteList(theBytes, 1);
}

// CreateScope: the scope 10.2.0.0-10.2.0.255 named New, without IDs; a server ID; one custom
// field value; a save comment.
std::string createScope(un32 inServer)
{
	Bytes theBytes;
	// The server ID inside the record stays undefined. The server is named by the separate ID
	// after the record, and a scope read back is expected to carry that one.
	dhcpScope(theBytes, {0x0A020000, 0x0A0200FF, kUndefined, kUndefined, kUndefined, 0, "New", "Made here", 1, ""});
	// After the server ID come a count of 1, the field ID 1 with its value x, and the save comment
	// c.
	return theBytes.u32(inServer).u32(1).u32(1).text("x").text("c");
}
std::string deleteLease(un32 inScope, un32 inAddress)
{
	Bytes theBytes;
	// The scope ID is appended first, then the 16 address bytes, so the payload is 20 bytes long.
	return dhcpAddress(theBytes.u32(inScope), inAddress);
}
std::string saveExcludeRange(un32 inScope, un32 inStart, un32 inEnd)
{
	Bytes theBytes;
	return dhcpExclusion(theBytes, kUndefined, inScope, inStart, inEnd).text("c");
}
std::string saveAddressPool(un32 inId, un32 inScope, un32 inStart, un32 inEnd)
{
	Bytes theBytes;
	dhcpPool(theBytes, inId, inScope, inStart, inEnd);
	// A failover peer record, two single bytes and the save comment follow the pool. With
	// kUndefined as inId a pool is added; with an existing ID that pool is replaced.
	return dhcpPeer(theBytes).u8(1).u8(1).text("c");
}

// One request with the name of the file holding its expected reply. itsName only labels failures.
struct DHCPGoldenCase
{
	const char* itsName;
	un16 itsType;
	std::string itsPayload;
	const char* itsGolden;
};

void expectDHCPGolden(qvNetObjectHandler& inHandler, const DHCPGoldenCase& inCase)
{
	std::string theReply;
	std::string theText;
	// ASSERT leaves only this function, so the caller's loop goes on to its next case even after a
	// failed request.
	ASSERT_EQ(sxtest::request(inHandler, inCase.itsType, inCase.itsPayload, &theReply, &theText), 0)
	    << inCase.itsName << ": " << theText;
	// matchGolden returns an empty string on a match; anything else is shown in the failure.
	EXPECT_EQ(sxtest::matchGolden(inCase.itsGolden, theReply), "") << inCase.itsName;
}

void expectDHCPReply(qvNetObjectHandler& inHandler, const char* inName, un16 inType, const std::string& inPayload,
                     const std::string& inExpected)
{
	std::string theReply;
	std::string theText;
	ASSERT_EQ(sxtest::request(inHandler, inType, inPayload, &theReply, &theText), 0) << inName << ": " << theText;
	// Both sides are turned into hex so that a mismatch prints readable bytes.
	EXPECT_EQ(sxtest::hex(theReply), sxtest::hex(inExpected)) << inName;
}

// A stand-in of its own, logged on: for the cases that change the data set.
struct DHCPStandin
{
	explicit DHCPStandin(const char* inFixture)
	    : itsProcess(QV_STANDIN_BINARY, qvtest::StandinOptions(sxtest::fixturePath(inFixture)).plain())
	{
		// A constructor cannot use ASSERT, so a failed start just leaves itsUser null. Whoever
		// creates one must check itsUser before dereferencing it.
		if (itsProcess.start())
			itsUser = sxtest::logOn(itsProcess, "u", "p");
	}
	// Members are destroyed in reverse order, so the connection in itsUser goes before the
	// process. Keep this declaration order.
	qvtest::StandinProcess itsProcess;
	qvtest::HandlerPtr itsUser;
};

// One stand-in per fixture for the read-only cases.
class sxDHCPGoldenTest : public ::testing::Test
{
protected:
	// Runs once for all tests of the class, which saves starting two processes per test. The tests
	// must therefore leave both data sets unchanged, because several of them compare with the same
	// golden files.
	static void SetUpTestSuite()
	{
		sDHCPFilled = new DHCPStandin("dhcp.json");
		sDHCPEmpty = new DHCPStandin("minimal.json");
		ASSERT_TRUE(sDHCPFilled->itsUser && sDHCPEmpty->itsUser);
	}
	static void TearDownTestSuite()
	{
		delete sDHCPFilled;
		delete sDHCPEmpty;
	}

	// Static because the framework creates a new fixture object for each test, while these two
	// have to outlive them all.
	static DHCPStandin* sDHCPFilled;
	static DHCPStandin* sDHCPEmpty;
};
DHCPStandin* sxDHCPGoldenTest::sDHCPFilled = nullptr;
DHCPStandin* sxDHCPGoldenTest::sDHCPEmpty = nullptr;
}

TEST_F(sxDHCPGoldenTest, FilledReplies)
{
	// Three positions that ask for option 81 at different levels: the first names only server 6,
	// the second scope 300, the third reservation 600. One request thus covers all three kinds of
	// lookup.
	Bytes theThree = singleOptionHead(81, {6, 6, 6}, {kUndefined, 300, 300}, {kUndefined, kUndefined, 600});
	// Some ID lists run backwards or contain 999, an ID without an object, so the golden files
	// also settle the order of the reply and the handling of unknown IDs. The scope property
	// definitions are asked for by scope (2, 300) and by its server (1, 6), and both must give the
	// same bytes.
	const DHCPGoldenCase theCases[] = {
	    {"GetDHCPData", 0x2085, "", "getdhcpdata-filled.txt"},
	    {"GetScopes", 0x20E4, idList({301, 999, 300}), "getscopes-filled.txt"},
	    {"GetScopeContents", 0x6050, scopeContents(300, 1, 1, 1, 1), "getscopecontents-filled.txt"},
	    {"GetServerPropertiesInfo", 0x6042, Bytes().u32(6), "getserverpropertiesinfo-filled.txt"},
	    {"GetServerProperties", 0x6043, idList({7, 6, 999}), "getserverproperties-filled.txt"},
	    {"GetScopePropertiesInfo of a scope", 0x6045, Bytes().u32(2).u32(300), "getscopepropertiesinfo-filled.txt"},
	    {"GetScopePropertiesInfo of a server", 0x6045, Bytes().u32(1).u32(6), "getscopepropertiesinfo-filled.txt"},
	    {"GetScopeProperties", 0x6046, idList({301, 300}), "getscopeproperties-filled.txt"},
	    {"GetOptionsInfo", 0x6058, Bytes().u32(6).u8(1).u8(0), "getoptionsinfo-filled.txt"},
	    {"GetOptions", 0x6059, Bytes().u32(7).str() + idList({301, 300}) + Bytes().u8(0).text("").str(),
	     "getoptions-filled.txt"},
	    {"GetSingleOption", 0x6060, byteList(theThree, 3), "getsingleoption-filled.txt"},
	    {"GetFailoverPeers", 0x6068, Bytes().u32(6), "getfailoverpeers-filled.txt"},
	    {"RestartServers", 0x6063, idList({6, 7}), "no-reply-body.txt"},
	};
	for (const DHCPGoldenCase& theCase : theCases)
		expectDHCPGolden(*sDHCPFilled->itsUser, theCase);
}

TEST_F(sxDHCPGoldenTest, EmptyReplies)
{
	// Changes to objects that do not exist must still succeed, since expectDHCPGolden requires the
	// result 0. CreateScope, SaveAddressPool and SaveExcludeRange are left to RepliesOfChanges,
	// because they would add to this shared data set.
	const DHCPGoldenCase theCases[] = {
	    {"GetDHCPData", 0x2085, "", "getdhcpdata-empty.txt"},
	    {"GetScopes", 0x20E4, idList({300}), "getscopes-empty.txt"},
	    {"GetScopeContents", 0x6050, scopeContents(300, 1, 1, 1, 1), "getscopecontents-empty.txt"},
	    {"GetServerPropertiesInfo", 0x6042, Bytes().u32(6), "getserverpropertiesinfo-empty.txt"},
	    {"GetServerProperties", 0x6043, idList({6}), "getserverproperties-empty.txt"},
	    {"GetScopePropertiesInfo", 0x6045, Bytes().u32(2).u32(300), "getscopepropertiesinfo-empty.txt"},
	    {"GetScopeProperties", 0x6046, idList({300}), "getscopeproperties-empty.txt"},
	    {"GetOptionsInfo", 0x6058, Bytes().u32(6).u8(0).u8(0), "getoptionsinfo-empty.txt"},
	    {"GetOptions", 0x6059, Bytes().u32(7).str() + idList({300}) + Bytes().u8(0).text("").str(),
	     "getoptions-empty.txt"},
	    {"GetSingleOption", 0x6060, getSingleOption(51, 6, 300, kUndefined), "getsingleoption-empty.txt"},
	    {"GetFailoverPeers", 0x6068, Bytes().u32(6), "getfailoverpeers-empty.txt"},
	    {"RestartServers", 0x6063, idList({}), "no-reply-body.txt"},
	    {"SetServerProperties", 0x6044, Bytes().u32(0).u32(0).u32(0).text("").str(), "setserverproperties-empty.txt"},
	    {"SetScopeProperties", 0x6047, Bytes().u32(0).u32(0).text("").str(), "setscopeproperties-empty.txt"},
	    {"DeleteScopes", 0x604F, idList({5}) + Bytes().u8(0).u8(0).text("").str(), "deletescopes-empty.txt"},
	    {"CreateReservation", 0x6055, Bytes().u32(0).text("").str(), "createreservation-empty.txt"},
	    {"EnableScopes", 0x6062, Bytes().u8(1).text("").str() + idList({300}), "no-reply-body.txt"},
	    {"DeleteAddressPool", 0x6052, Bytes().u32(400).u8(1).text(""), "no-reply-body.txt"},
	    {"DeleteExcludeRange", 0x6054, Bytes().u32(500).text(""), "no-reply-body.txt"},
	    {"DeleteReservation", 0x6057, idList({600}) + Bytes().text("").str(), "no-reply-body.txt"},
	    {"SaveReservation", 0x6056, Bytes().u32(0).text(""), "no-reply-body.txt"},
	    {"DeleteLease", 0x605E, deleteLease(300, 0x0A000005), "no-reply-body.txt"},
	    {"SetOptions", 0x605A, Bytes().u32(7).u32(0).u32(0).u32(0).u32(0).text("").text(""), "no-reply-body.txt"},
	    {"SetSingleOption", 0x6061, setSingleOption(51, 6, 300, kUndefined, {"::51", "3600"}), "no-reply-body.txt"},
	};
	// None of them finds anything to change.
	for (const DHCPGoldenCase& theCase : theCases)
		expectDHCPGolden(*sDHCPEmpty->itsUser, theCase);
}

// The replies of the requests that change the data set, each on a stand-in of its own kind.
TEST(sxDHCPGolden, RepliesOfChanges)
{
	DHCPStandin theStandin("dhcp.json");
	ASSERT_TRUE(theStandin.itsUser);
	qvNetObjectHandler& theUser = *theStandin.itsUser;
	Bytes theReservations;
	theReservations.u32(2);
	dhcpReservation(theReservations, kUndefined, 6, 300, "r1", 0x0A000030);
	// The save comment belongs after the whole list, so it is chained to the last reservation
	// only.
	dhcpReservation(theReservations, kUndefined, 6, 300, "r2", 0x0A000031).text("c");
	Bytes theProperties;
	theProperties.u32(1);
	dhcpFieldDef(theProperties, "name");
	// Two value maps follow the definitions. In the test of later reads below, the first map of
	// the scope properties request is the one that comes back.
	dhcpValueMap(theProperties, {{6, {{"name", "b", 1}}}, {7, {}}});
	dhcpValueMap(theProperties, {{6, {{"name", "a"}}}}).text("c");
	Bytes theScopeProperties;
	dhcpValueMap(theScopeProperties, {{300, {{"active", "0", 1}}}});
	dhcpValueMap(theScopeProperties, {{300, {{"active", "1"}}}}).text("c");
	// The cases run in this order on one data set. DeleteScopes removes 301 and skips the unknown
	// 999, and the later cases use only scope 300 and server 6, which are still there.
	const DHCPGoldenCase theCases[] = {
	    {"CreateScope", 0x604D, createScope(6), "createscope-filled.txt"},
	    {"DeleteScopes", 0x604F, idList({301, 999}) + Bytes().u8(1).u8(0).text("c").str(), "deletescopes-filled.txt"},
	    {"SaveAddressPool", 0x6051, saveAddressPool(kUndefined, 300, 0x0A0000C8, 0x0A0000D2), "saveaddresspool-filled.txt"},
	    {"CreateReservation", 0x6055, theReservations, "createreservation-filled.txt"},
	    {"SetServerProperties", 0x6044, theProperties, "setserverproperties-filled.txt"},
	    {"SetScopeProperties", 0x6047, theScopeProperties, "setscopeproperties-filled.txt"},
	};
	for (const DHCPGoldenCase& theCase : theCases)
		expectDHCPGolden(theUser, theCase);

	DHCPStandin theEmpty("minimal.json");
	ASSERT_TRUE(theEmpty.itsUser);
	// This data set has neither the server nor scope 300. The requests must still return 0, and
	// the scope is created with an undefined server ID.
	const DHCPGoldenCase theEmptyCases[] = {
	    {"CreateScope", 0x604D, createScope(kUndefined), "createscope-empty.txt"},
	    {"SaveAddressPool", 0x6051, saveAddressPool(kUndefined, 300, 0x0A000001, 0x0A000002),
	     "saveaddresspool-empty.txt"},
	    {"SaveExcludeRange", 0x6053, saveExcludeRange(300, 0x0A000001, 0x0A000002), "no-reply-body.txt"},
	};
	for (const DHCPGoldenCase& theCase : theEmptyCases)
		expectDHCPGolden(*theEmpty.itsUser, theCase);
}

TEST(sxDHCPGolden, ChangesAreSeenByTheRequestsAfterThem)
{
	DHCPStandin theStandin("dhcp.json");
	ASSERT_TRUE(theStandin.itsUser);
	qvNetObjectHandler& theUser = *theStandin.itsUser;
	// Nine flags, all set: the access that a newly made scope is expected to report.
	const std::vector<un8> theAll(9, 1);

	// A scope made gets the next IDs and is read back by them; its pool counts are those sent.
	std::string theReply;
	ASSERT_EQ(sxtest::request(theUser, 0x604D, createScope(6), &theReply), 0);
	DHCPScope theNew{0x0A020000, 0x0A0200FF, 302, 71, 6, 0xC0000243, "New", "Made here", 1, ""};
	Bytes theNewScope;
	// The expected reply is a count of one, the scope record and then its flags. theNewScope is
	// compared again after the scope has been disabled and enabled.
	dhcpAccess(dhcpScope(theNewScope.u32(1), theNew), theAll);
	expectDHCPReply(theUser, "the new scope", 0x20E4, idList({302}), theNewScope);

	// A pool, an exclusion and two reservations saved into it come back, only the kinds asked for.
	ASSERT_EQ(sxtest::request(theUser, 0x6051, saveAddressPool(kUndefined, 302, 0x0A020010, 0x0A020020), &theReply), 0);
	// The reply is just the pool's ID, one above the fixture's highest, 400.
	EXPECT_EQ(sxtest::hex(theReply), sxtest::hex(Bytes().u32(401)));
	// The ID given to the exclusion is not looked at here; 501 is checked when the contents are
	// read below.
	ASSERT_EQ(sxtest::request(theUser, 0x6053, saveExcludeRange(302, 0x0A020015, 0x0A020016)), 0);
	Bytes theCreate;
	theCreate.u32(2);
	dhcpReservation(theCreate, kUndefined, 6, 302, "r1", 0x0A020030);
	dhcpReservation(theCreate, kUndefined, 6, 302, "r2", 0x0A020031).text("c");
	ASSERT_EQ(sxtest::request(theUser, 0x6055, theCreate, &theReply), 0);
	// New IDs are given in the order of the list sent, so r1 gets 601 and r2 gets 602.
	EXPECT_EQ(sxtest::hex(theReply), sxtest::hex(idList({601, 602})));
	Bytes thePools;
	dhcpPool(thePools.u32(1), 401, 302, 0x0A020010, 0x0A020020);
	Bytes theExclusions;
	dhcpExclusion(theExclusions.u32(1), 501, 302, 0x0A020015, 0x0A020016);
	Bytes theBoth;
	dhcpReservation(theBoth.u32(2), 601, 6, 302, "r1", 0x0A020030);
	dhcpReservation(theBoth, 602, 6, 302, "r2", 0x0A020031);
	// Leases that are asked for but absent give a zero count, whereas the request that wants
	// nothing expects an empty reply.
	const std::string theNoLeases = Bytes().u32(0);
	// The reply joins its parts in a fixed order: pools, exclusions, reservations, leases.
	expectDHCPReply(theUser, "every kind", 0x6050, scopeContents(302, 1, 1, 1, 1),
	                thePools.str() + theExclusions.str() + theBoth.str() + theNoLeases);
	expectDHCPReply(theUser, "exclusions only", 0x6050, scopeContents(302, 0, 1, 0, 0), theExclusions);
	expectDHCPReply(theUser, "reservations and leases", 0x6050, scopeContents(302, 0, 0, 1, 1),
	                theBoth.str() + theNoLeases);
	expectDHCPReply(theUser, "nothing wanted", 0x6050, scopeContents(302, 0, 0, 0, 0), "");

	// A pool saved under its ID replaces it; a saved reservation replaces the stored one; a
	// deleted reservation, exclusion and pool are gone.
	ASSERT_EQ(sxtest::request(theUser, 0x6051, saveAddressPool(401, 302, 0x0A020011, 0x0A020021), &theReply), 0);
	// The ID stays 401 when a pool is replaced. A new number here would mean that a second pool
	// had been added.
	EXPECT_EQ(sxtest::hex(theReply), sxtest::hex(Bytes().u32(401)));
	Bytes theMoved;
	dhcpPool(theMoved.u32(1), 401, 302, 0x0A020011, 0x0A020021);
	expectDHCPReply(theUser, "the pool replaced", 0x6050, scopeContents(302, 1, 0, 0, 0), theMoved);
	Bytes theSave;
	dhcpReservation(theSave.u32(2), 602, 6, 302, "r2", 0x0A020032, "moved");
	// No reservation has the ID 999, and saving it must not create one: the list read afterwards
	// holds 602 alone.
	dhcpReservation(theSave, 999, 6, 302, "nobody", 0x0A020033).text("c");
	ASSERT_EQ(sxtest::request(theUser, 0x6056, theSave), 0);
	// Deletes 601 and must pass over 999 without refusing the request.
	ASSERT_EQ(sxtest::request(theUser, 0x6057, idList({601, 999}) + Bytes().text("c").str()), 0);
	Bytes theLeft;
	dhcpReservation(theLeft.u32(1), 602, 6, 302, "r2", 0x0A020032, "moved");
	expectDHCPReply(theUser, "one reservation left, saved", 0x6050, scopeContents(302, 0, 0, 1, 0), theLeft);
	ASSERT_EQ(sxtest::request(theUser, 0x6054, Bytes().u32(501).text("c")), 0);
	ASSERT_EQ(sxtest::request(theUser, 0x6052, Bytes().u32(401).u8(1).text("c")), 0);
	expectDHCPReply(theUser, "no pool, no exclusion", 0x6050, scopeContents(302, 1, 1, 0, 0), Bytes().u32(0).u32(0));

	// A deleted lease is gone; the other stays.
	ASSERT_EQ(sxtest::request(theUser, 0x605E, deleteLease(300, 0x0A000005)), 0);
	Bytes theLease;
	dhcpAddress(theLease.u32(1), 0x0A000006).text("phone").text("").text("INACTIVE").text("").text("").u8(1).text("00:01:02");
	expectDHCPReply(theUser, "the other lease", 0x6050, scopeContents(300, 0, 0, 0, 1), theLease);

	// Option 51 set on the new scope reads back, as the whole value list sent; each position of
	// the three lists names its reservation, else its scope, else its server.
	ASSERT_EQ(sxtest::request(theUser, 0x6061, setSingleOption(51, 6, 302, kUndefined, {"::51", "3600", 1})), 0);
	// The expected reply is the value list alone, without the option number or the IDs that were
	// asked for.
	Bytes theLeaseTime;
	dhcpValues(theLeaseTime, {{"::51", "3600", 1}});
	expectDHCPReply(theUser, "option 51", 0x6060, getSingleOption(51, 6, 302, kUndefined), theLeaseTime);
	ASSERT_EQ(sxtest::request(theUser, 0x6061, setSingleOption(81, 6, 302, 602, {"::81", "5"})), 0);
	// Position one finds the 5 just set on reservation 602. Position two names scope 302, which
	// has no option 81 and adds nothing. Position three falls to server 6, whose fixture value is
	// 21. Three positions thus give only two values.
	Bytes theThree = singleOptionHead(81, {6, 6, 6}, {302, 302, kUndefined}, {602, kUndefined, kUndefined});
	Bytes theFqdn;
	dhcpValues(theFqdn, {{"::81", "5"}, {"::81", "21"}});
	expectDHCPReply(theUser, "option 81 at three positions", 0x6060, byteList(theThree, 3), theFqdn);

	// Options round-trip through their value map, with the tags; a key given twice keeps its
	// first list; unknown objects are left out.
	Bytes theOptions;
	// Object type 7, then two pairs of ID and tag, (302, undefined) and (302, 8), then one
	// definition. The repeated ID keeps its first tag too, so theRead below expects the undefined
	// one.
	theOptions.u32(7).u32(2).u32(302).u32(kUndefined).u32(302).u32(8).u32(1);
	dhcpFieldDef(theOptions, "::3");
	// Of the three entries only the first may survive: the second repeats 302 with another
	// address, and 999 is no object.
	dhcpValueMap(theOptions, {{302, {{"::3", "10.2.0.1", 1}}}, {302, {{"::3", "10.2.0.254"}}}, {999, {}}});
	dhcpValueMap(theOptions, {{302, {}}}).text("c").text("");
	ASSERT_EQ(sxtest::request(theUser, 0x605A, theOptions), 0);
	Bytes theRead;
	// The reply starts with the tags, one pair for scope 302, and the value map comes after them.
	theRead.u32(1).u32(302).u32(kUndefined);
	dhcpValueMap(theRead, {{302, {{"::3", "10.2.0.1", 1}}}});
	expectDHCPReply(theUser, "options", 0x6059,
	                Bytes().u32(7).str() + idList({302, 999}) + Bytes().u8(0).text("").str(), theRead);
	expectDHCPReply(theUser, "options of another object type", 0x6059,
	                Bytes().u32(9).str() + idList({302}) + Bytes().u8(0).text("").str(), Bytes().u32(0).u32(0));

	// Properties likewise.
	Bytes theProperties;
	// The second entry for 302 is empty and must not clear the first.
	dhcpValueMap(theProperties, {{302, {{"active", "0", 1}}}, {302, {}}});
	dhcpValueMap(theProperties, {}).text("c");
	ASSERT_EQ(sxtest::request(theUser, 0x6047, theProperties), 0);
	Bytes theReadProperties;
	dhcpValueMap(theReadProperties, {{302, {{"active", "0", 1}}}});
	expectDHCPReply(theUser, "scope properties", 0x6046, idList({302}), theReadProperties);

	// EnableScopes changes the enabled value the next GetScopes gives.
	ASSERT_EQ(sxtest::request(theUser, 0x6062, Bytes().u8(0).text("c").str() + idList({302, 999})), 0);
	// Only the enabled value differs from the earlier expectation, so the comparison also shows
	// that the rest of the scope was left alone. The 999 in the request is passed over.
	theNew.itsEnabled = 0;
	Bytes theDisabled;
	dhcpAccess(dhcpScope(theDisabled.u32(1), theNew), theAll);
	expectDHCPReply(theUser, "disabled", 0x20E4, idList({302}), theDisabled);
	ASSERT_EQ(sxtest::request(theUser, 0x6062, Bytes().u8(1).text("c").str() + idList({302})), 0);
	// Compared with the very bytes expected right after creation: disabling and enabling must
	// leave no trace.
	expectDHCPReply(theUser, "enabled", 0x20E4, idList({302}), theNewScope);

	// A deleted scope goes with its contents and options.
	ASSERT_EQ(sxtest::request(theUser, 0x604F, idList({302}) + Bytes().u8(0).u8(0).text("c").str(), &theReply), 0);
	// The reply is made of two ID lists; 302 is in the first, and the second is empty.
	EXPECT_EQ(sxtest::hex(theReply), sxtest::hex(idList({302}) + idList({})));
	expectDHCPReply(theUser, "no scope", 0x20E4, idList({302}), Bytes().u32(0));
	expectDHCPReply(theUser, "no contents", 0x6050, scopeContents(302, 1, 1, 1, 1), Bytes().u32(0).u32(0).u32(0).u32(0));
	// The server is left undefined here, so no other object named in the request could supply a
	// value.
	expectDHCPReply(theUser, "no option", 0x6060, getSingleOption(51, kUndefined, 302, kUndefined), Bytes().u32(0));
	// The next scope made does not take its ID again.
	ASSERT_EQ(sxtest::request(theUser, 0x604D, createScope(6), &theReply), 0);
	// The two addresses take 2 x 16 = 32 bytes, so the scope ID lies in bytes 32 to 35. Without
	// this check, substr could throw on a shorter reply.
	ASSERT_GE(theReply.size(), 36u);
	// Deleting 302 does not lower the highest ID, so the next scope gets 303.
	EXPECT_EQ(sxtest::hex(theReply.substr(32, 4)), sxtest::hex(Bytes().u32(303)));
}

TEST_F(sxDHCPGoldenTest, PayloadsMustBeReadExactly)
{
	struct Case
	{
		const char* itsName;
		un16 itsType;
		std::string itsPayload;
	};
	// These payloads are complete, so a refusal in the first loop can only come from the byte
	// added or removed there.
	Bytes theReservation;
	dhcpReservation(theReservation.u32(1), kUndefined, 6, 300, "r", 0x0A000009).text("c");
	Bytes theServerProperties;
	dhcpFieldDef(theServerProperties.u32(1), "name");
	dhcpValueMap(theServerProperties, {{6, {{"name", "a"}}}});
	dhcpValueMap(theServerProperties, {}).text("c");
	Bytes theScopeProperties;
	dhcpValueMap(theScopeProperties, {{300, {{"active", "1"}}}});
	dhcpValueMap(theScopeProperties, {{300, {}}}).text("c");
	Bytes theOptions;
	dhcpFieldDef(theOptions.u32(7).u32(1).u32(300).u32(0).u32(1), "::3");
	dhcpValueMap(theOptions, {{300, {{"::3", "10.0.0.1"}}}});
	dhcpValueMap(theOptions, {}).text("c").text("");
	const std::string theExclusion = saveExcludeRange(300, 0x0A000001, 0x0A000002);
	// The lists have different lengths on purpose (two servers, one scope, no reservation); the
	// payload is only ever sent one byte too long or too short.
	Bytes theSetSingle = singleOptionHead(51, {6, 6}, {300}, {});
	dhcpValues(theSetSingle, {{"::51", "60"}}).text("c");
	byteList(theSetSingle, 2);
	// One complete payload for each request type. IDs such as 999 name nothing, so the deletions
	// among them would have no target.
	const Case theFixed[] = {
	    {"GetDHCPData", 0x2085, ""},
	    {"GetScopes", 0x20E4, idList({300})},
	    {"CreateScope", 0x604D, createScope(6)},
	    {"DeleteScopes", 0x604F, idList({999}) + Bytes().u8(0).u8(0).text("c").str()},
	    {"EnableScopes", 0x6062, Bytes().u8(1).text("c").str() + idList({999})},
	    {"GetScopeContents", 0x6050, scopeContents(300, 1, 0, 0, 1)},
	    {"SaveAddressPool", 0x6051, saveAddressPool(kUndefined, 300, 0x0A000001, 0x0A000002)},
	    {"DeleteAddressPool", 0x6052, Bytes().u32(999).u8(1).text("c")},
	    {"SaveExcludeRange", 0x6053, theExclusion},
	    {"DeleteExcludeRange", 0x6054, Bytes().u32(999).text("c")},
	    {"CreateReservation", 0x6055, theReservation},
	    {"SaveReservation", 0x6056, theReservation},
	    {"DeleteReservation", 0x6057, idList({999}) + Bytes().text("c").str()},
	    {"DeleteLease", 0x605E, deleteLease(999, 0x0A000005)},
	    {"GetServerPropertiesInfo", 0x6042, Bytes().u32(6)},
	    {"GetServerProperties", 0x6043, idList({6})},
	    {"SetServerProperties", 0x6044, theServerProperties},
	    {"GetScopePropertiesInfo", 0x6045, Bytes().u32(2).u32(300)},
	    {"GetScopeProperties", 0x6046, idList({300})},
	    {"SetScopeProperties", 0x6047, theScopeProperties},
	    {"GetOptionsInfo", 0x6058, Bytes().u32(6).u8(1).u8(0)},
	    {"GetOptions", 0x6059, Bytes().u32(7).str() + idList({300}) + Bytes().u8(0).text("p").str()},
	    {"SetOptions", 0x605A, theOptions},
	    {"GetSingleOption", 0x6060, getSingleOption(51, 6, 300, kUndefined)},
	    {"SetSingleOption", 0x6061, theSetSingle},
	    {"RestartServers", 0x6063, idList({6})},
	    {"GetFailoverPeers", 0x6068, Bytes().u32(6)},
	};
	for (const Case& theCase : theFixed)
	{
		const std::string& thePayload = theCase.itsPayload;
		// Adding '\0' to the string appends one real zero byte. All fields have been read by then,
		// and the leftover byte alone must lead to 772.
		EXPECT_EQ(sxtest::request(*sDHCPEmpty->itsUser, theCase.itsType, thePayload + '\0'), 772)
		    << theCase.itsName << ", a byte more";
		// An empty payload cannot be shortened, and size() - 1 would wrap round to a huge number.
		if (!thePayload.empty())
		{
			EXPECT_EQ(sxtest::request(*sDHCPEmpty->itsUser, theCase.itsType, thePayload.substr(0, thePayload.size() - 1)), 772)
			    << theCase.itsName << ", a byte less";
		}
	}
	// Counts larger than the payload can hold are refused before anything is read into them.
	Bytes theScope;
	dhcpScope(theScope, {0x0A020000, 0x0A0200FF, kUndefined, kUndefined, kUndefined, 0, "New", "", 1, ""});
	// Each entry announces more elements than it carries: GetScopes claims two IDs and sends one,
	// and CreateReservation has its first four bytes, the count 1, replaced by 2. SaveReservation
	// claims 0x10000000 addresses; at 16 bytes each that is 2^32 bytes, which a 32-bit size
	// calculation would wrap to 0.
	const Case theCounts[] = {
	    {"GetScopes", 0x20E4, Bytes().u32(2).u32(300)},
	    {"CreateScope, custom-field values", 0x604D, theScope.str() + Bytes().u32(6).u32(2).u32(1).text("x").text("c").str()},
	    {"CreateReservation", 0x6055, Bytes().u32(2).str() + theReservation.str().substr(4)},
	    {"SaveReservation, addresses", 0x6056,
	     Bytes().u32(1).u32(1).u32(6).u32(300).u32(0).text("r").u8(80).text("").u32(0x10000000).text("c").str()},
	    {"SetServerProperties, definitions", 0x6044, Bytes().u32(9).u32(0).u32(0).text("")},
	    {"SetScopeProperties, a value map", 0x6047, Bytes().u32(3).u32(300).u32(0).u32(0).text("")},
	    {"SetScopeProperties, its values", 0x6047, Bytes().u32(1).u32(300).u32(5).text("a").text("b").u8(0).u32(0).text("")},
	    {"SetOptions, pairs", 0x605A, Bytes().u32(7).u32(5).u32(0).u32(0).u32(0).text("").text("")},
	    {"GetSingleOption, the byte list", 0x6060, singleOptionHead(51, {6}, {300}, {kUndefined}).str() + Bytes().u32(2).u8(4).str()},
	};
	for (const Case& theCase : theCounts)
		EXPECT_EQ(sxtest::request(*sDHCPFilled->itsUser, theCase.itsType, theCase.itsPayload), 772) << theCase.itsName;
	// Nothing was changed by a refused request, and the connection still serves.
	expectDHCPGolden(*sDHCPFilled->itsUser, {"GetDHCPData after the refusals", 0x2085, "", "getdhcpdata-filled.txt"});
	expectDHCPGolden(*sDHCPEmpty->itsUser, {"GetDHCPData after the refusals", 0x2085, "", "getdhcpdata-empty.txt"});
}

// Three results have to be told apart: 770 without a log-on, 771 for a type that is not answered,
// and 772 for a payload that does not fit.
TEST_F(sxDHCPGoldenTest, RequestsBeforeLogOnAreRefused)
{
	qvConnectionInfo theInfo;
	// Connects to the shared process but skips sxtest::logOn, so this second connection has no
	// user.
	qvtest::HandlerPtr theStranger(sDHCPFilled->itsProcess.connect(theInfo));
	ASSERT_TRUE(theStranger);
	// The same four bytes are sent for every type, although they do not fit many of them. Getting
	// 770 and not 772 shows that the log-on is checked before the payload.
	for (const un16 theType : {0x2085, 0x20E4, 0x6042, 0x6043, 0x6044, 0x6045, 0x6046, 0x6047, 0x604D, 0x604F, 0x6050,
	                           0x6051, 0x6052, 0x6053, 0x6054, 0x6055, 0x6056, 0x6057, 0x6058, 0x6059, 0x605A, 0x605E,
	                           0x6060, 0x6061, 0x6062, 0x6063, 0x6068})
		EXPECT_EQ(sxtest::request(*theStranger, theType, Bytes().u32(6)), 770) << theType;
	// Types of this family that no caller sends are not answered.
	for (const un16 theType : {0x602C, 0x6048, 0x6049, 0x604A, 0x604B, 0x604E, 0x605B, 0x605C, 0x605D, 0x606A, 0x606B})
		EXPECT_EQ(sxtest::request(*sDHCPFilled->itsUser, theType, Bytes().u32(6)), 771) << theType;
}
