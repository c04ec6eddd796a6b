// Registering DNS and DHCP servers, reloads, scope monitors, preferred servers, the data of an IP
// address, the scopes that contain a range, and ping rows.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "client/ipamrequests/xwHandOverReceiver.h"
#include "client/support/xwTestApplication.h"
#include "engine/xwConfiguration.h"
#include "netrequests/vuzNReqAddDHCPServer.h"
#include "netrequests/vuzNReqAddDNSServer.h"
#include "netrequests/vuzNReqGetIPAddressInfo.h"
#include "netrequests/vuzNReqGetPreferredServers.h"
#include "netrequests/vuzNReqGetScopeContainingRange.h"
#include "netrequests/vuzNReqGetScopeMonitors.h"
#include "netrequests/vuzNReqInitializeServer.h"
#include "netrequests/vuzNReqModifyDHCPServer.h"
#include "netrequests/vuzNReqModifyDNSServer.h"
#include "netrequests/vuzNReqPing.h"
#include "netrequests/vuzNReqReloadScopeList.h"
#include "netrequests/vuzNReqReloadZoneList.h"
#include "netrequests/vuzNReqRemoveDHCPServer.h"
#include "netrequests/vuzNReqRemoveDNSServer.h"
#include "netrequests/vuzNReqRemoveScopeMonitors.h"
#include "netrequests/vuzNReqSetCredentialsOnDHCPServer.h"
#include "netrequests/vuzNReqSetIPAddressInfo.h"
#include "netrequests/vuzNReqSetPreferredServers.h"
#include "netrequests/vuzNReqSetScopeMonitors.h"
#include "support/qvAssertionCapture.h"
#include "support/qvRequestHarness.h"
#include "support/qvWireBytes.h"

using qvtest::WireBytes;

namespace
{
// An IPv4 address held in a qvIPv6. The expected payloads write it with ipv4(10, 0, 0, 53), so
// they also pin that it is sent in the IPv4 form.
const qvIPv6 kServerAddress("10.0.0.53");

// One row of the table in PayloadsAndIdentities: how to make a request and what it must send and
// call itself. The initialisers are positional, so the order of the fields matters.
struct registrationCase
{
	const char* itsWhat;
	std::function<std::unique_ptr<qvNetRequest>()> itsMake;
	un16 itsType;
	const char* itsTypeName;
	const char* itsName;
	std::string itsPayload;
};

// Builds one scope as it stands in a reply: instance, range 77, server, server address, first and
// last address, name, description, enabled, superscope, pool size 200, free addresses 150, then
// nine flags. The two range addresses come as ready bytes so that a caller can choose IPv4 or IPv6
// for each.
WireBytes scopeRecord(un32 inInstance, un32 inServer, const WireBytes& inFirst, const WireBytes& inLast,
                      const std::string& inName)
{
	WireBytes theBytes;
	theBytes.u32(inInstance).u32(77).u32(inServer).ipv4(10, 0, 0, 67).raw(inFirst).raw(inLast);
	theBytes.text(inName).text("desc " + inName).u32(1).text("super").u32(200).u32(150);
	// Only the second and the ninth flag are set. The scope test relies on this pattern to notice
	// flags read in the wrong order or shifted by one.
	for (int i = 0; i < 9; ++i)
		theBytes.flag(i == 1 || i == 8);
	return theBytes;
}

// Ping rows as the test double gets them, on the thread that reads the reply.
class PingKeeper : public vuzNReqPing::responseDelegate
{
public:
	// Rows are kept in the order of the calls. There is no lock, so itsRows is to be read after
	// feedReply has returned.
	void addPingReply(const qvIPv6& inAddress, bool inReached) override { itsRows.push_back({inAddress, inReached}); }
	std::vector<xwtest::PingRow> itsRows;
};
} // namespace

// Checks only what requests send and how they identify themselves. No reply is fed, so the ping
// row can be built with a null delegate.
TEST(vuzServerRegistration, PayloadsAndIdentities)
{
	// Reply targets for the rows below, static so that lambdas without captures can name them.
	// They do not show up in the payload: "modify DHCP server" takes sLines, yet its bytes end
	// after the address.
	static std::vector<un32> sIDs;
	static std::vector<std::string> sLines;
	static bool sFlag = false;
	static std::map<un32, vuzScopeMonitor> sMonitors;
	static std::vector<vuzHostInfo> sHosts;
	static std::vector<vuzCustomFieldValue> sValues;
	static std::vector<vuzReservationInfo> sReservations;
	static std::vector<xwScope> sScopes;
	vuzHostInfo theHost;
	theHost.value1 = 3;
	theHost.text1 = "www";

	const std::vector<registrationCase> theCases = {
	    {"DNS server: the port before the type",
	     [] {
		     // The constructor takes the type before the port, but the port is sent first. Port 53
		     // is the two bytes 0x00 0x35, high byte first, and type 1 follows as the four bytes
		     // 0, 0, 0, 1. Spelling out single bytes pins both widths and the byte order.
		     return std::make_unique<vuzNReqAddDNSServer>("ns1", "proxy", kServerAddress, static_cast<voskNameServerType>(1),
		                                                  53, std::vector<vuzCustomFieldValue>{{2, "rack"}});
	     },
	     0x20AA, "vuzNOT_AddDNSServer", "AddDNSServer",
	     WireBytes().text("ns1").text("proxy").ipv4(10, 0, 0, 53).u8(0x00).u8(0x35).u8(0).u8(0).u8(0).u8(1)
	         .u32(1).u32(2).text("rack")},
	    {"modify DNS server",
	     [] { return std::make_unique<vuzNReqModifyDNSServer>(4, "ns2", "", kServerAddress, 5353); }, 0x20AB,
	     "vuzNOT_ModifyDNSServer", "ModifyDNSServer",
	     WireBytes().u32(4).text("ns2").text("").ipv4(10, 0, 0, 53).u16(5353)},
	    {"remove DNS server", [] { return std::make_unique<vuzNReqRemoveDNSServer>(4, "retired"); }, 0x20AC,
	     "vuzNOT_RemoveDNSServer", "RemoveDNSServer", WireBytes().u32(4).text("retired")},
	    {"initialize", [] { return std::make_unique<vuzNReqInitializeServer>(4, true); }, 0x20BE,
	     "vuzNOT_InitializeServer", "InitializeServer", WireBytes().u32(4).u8(1)},
	    {"reload zones", [] { return std::make_unique<vuzNReqReloadZoneList>(std::vector<un32>{4, 5}); }, 0x2087,
	     "vuzNOT_ReloadZoneList", "ReloadZoneList", WireBytes().u32(2).u32(4).u32(5)},
	    {"reload scopes", [] { return std::make_unique<vuzNReqReloadScopeList>(std::vector<un32>{}); }, 0x20E3,
	     "vuzNOT_ReloadScopeList", "ReloadScopeList", WireBytes().u32(0)},
	    {"modify DHCP server",
	     [] { return std::make_unique<vuzNReqModifyDHCPServer>(6, "dhcp", "p", kServerAddress, sLines); }, 0x20E1,
	     "vuzNOT_ModifyDHCPServer", "ModifyDHCPServer", WireBytes().u32(6).text("dhcp").text("p").ipv4(10, 0, 0, 53)},
	    {"remove DHCP server", [] { return std::make_unique<vuzNReqRemoveDHCPServer>(6, "bye", sIDs); }, 0x20E2,
	     "vuzNOT_RemoveDHCPServer", "RemoveDHCPServer", WireBytes().u32(6).text("bye")},
	    {"credentials",
	     [] {
		     // The server IDs come first as a counted list, then the three texts, then the
		     // security value as a four-byte number, so 2 is written with u32.
		     return std::make_unique<vuzNReqSetCredentialsOnDHCPServer>(std::vector<un32>{6}, "admin", "secret", "enable",
		                                                                static_cast<voskDHCPServerSecurity>(2));
	     },
	     0x20EC, "vuzNOT_SetCredentialsOnDHCPServer", "SetCredentialsOnDHCPServer",
	     WireBytes().u32(1).u32(6).text("admin").text("secret").text("enable").u32(2)},
	    {"get preferred", [] { return std::make_unique<vuzNReqGetPreferredServers>(std::vector<un32>{8}, sIDs, sFlag); },
	     0x20ED, "vuzNOT_GetPreferredServers", "GetPreferredServers", WireBytes().u32(1).u32(8)},
	    {"set preferred", [] { return std::make_unique<vuzNReqSetPreferredServers>(8, std::vector<un32>{1, 2}); },
	     0x20EE, "vuzNOT_SetPreferredServers", "SetPreferredServers", WireBytes().u32(8).u32(2).u32(1).u32(2)},
	    {"get monitors", [] { return std::make_unique<vuzNReqGetScopeMonitors>(std::vector<un32>{3}, sMonitors); },
	     0x20E9, "vuzNOT_GetScopeMonitors", "GetScopeMonitors", WireBytes().u32(1).u32(3)},
	    {"remove monitors", [] { return std::make_unique<vuzNReqRemoveScopeMonitors>(std::vector<un32>{3}); }, 0x20EB,
	     "vuzNOT_RemoveScopeMonitors", "RemoveScopeMonitors", WireBytes().u32(1).u32(3)},
	    {"scopes of a range", [] { return std::make_unique<vuzNReqGetScopeContainingRange>(77, sScopes); }, 0x208F,
	     "vuzNOT_GetScopeContainingRange", "GetScopeContainingRange", WireBytes().u32(77)},
	    {"address info",
	     [] { return std::make_unique<vuzNReqGetIPAddressInfo>(9, sHosts, sFlag, sValues, sReservations); }, 0x20D4,
	     "vuzNOT_GetIPAddressInfo", "GetIPAddressInfo", WireBytes().u32(9)},
	    {"set address info: the flag second",
	     [theHost] {
		     // The flag is the second to last argument but is sent right after the ID. Of the four
		     // lists only the last has an entry, so the counts read 0, 0, 0, 1, followed by field
		     // 1 with "v"; a different order of the lists would move that 1.
		     return std::make_unique<vuzNReqSetIPAddressInfo>(9, std::vector<vuzHostInfo>{}, std::vector<vuzCustomFieldValue>{},
		                                                      std::vector<vuzHostInfo>{}, std::vector<vuzCustomFieldValue>{{1, "v"}},
		                                                      true, "edit");
	     },
	     0x20D5, "vuzNOT_SetIPAddressInfo", "SetIPAddressInfo",
	     WireBytes().u32(9).u8(1).u32(0).u32(0).u32(0).u32(1).u32(1).text("v").text("edit")},
	    {"ping", [] { return std::make_unique<vuzNReqPing>(std::vector<qvIPv6>{kServerAddress}, nullptr); }, 0x2071,
	     "vuzNOT_Ping", "Ping", WireBytes().u32(1).ipv4(10, 0, 0, 53)},
	};
	for (const registrationCase& theCase : theCases)
	{
		// Names the row in a failure message, since all rows share the checks below.
		SCOPED_TRACE(theCase.itsWhat);
		std::unique_ptr<qvNetRequest> theRequest = theCase.itsMake();
		EXPECT_EQ(qvtest::payloadOf(*theRequest), theCase.itsPayload);
		EXPECT_EQ(theRequest->getType(), theCase.itsType);
		EXPECT_EQ(theRequest->getTypeAsString(), theCase.itsTypeName);
		EXPECT_EQ(theRequest->getName(), theCase.itsName);
	}
}

// Sending writes a count and then each key with its monitor, in ascending key order. Reading adds
// unknown keys and leaves the entries of known ones alone.
TEST(vuzServerRegistration, ScopeMonitorsGoInKeyOrderAndKnownKeysKeepTheirEntry)
{
	vuzScopeMonitor theSeven;
	theSeven.value1 = 70;
	vuzScopeMonitor theThree;
	theThree.value1 = 30;
	theThree.text1 = "low";
	std::map<un32, vuzScopeMonitor> theMonitors;
	// Key 7 goes in before key 3 on purpose: std::map iterates by key, so 3 must still be sent
	// first.
	theMonitors.emplace(7, theSeven);
	theMonitors.emplace(3, theThree);
	vuzNReqSetScopeMonitors theSet(theMonitors);
	qvDynamicNetWriter theExpected(64);
	theExpected.putUn32(2);
	theExpected.putUn32(3);
	theExpected << theThree;
	theExpected.putUn32(7);
	theExpected << theSeven;
	EXPECT_EQ(qvtest::payloadOf(theSet),
	          std::string(reinterpret_cast<const char*>(theExpected.getBuffer()), theExpected.count()));
	// Count 2 and first key 3 are the first eight bytes. This checks them against plain numbers,
	// independently of the writer used for the expected bytes above.
	EXPECT_EQ(qvtest::payloadOf(theSet).substr(0, 8), WireBytes().u32(2).u32(3).str());

	// Reading: key 3 is already there and stays; key 9 is added.
	std::map<un32, vuzScopeMonitor> theRead{{3, theThree}};
	vuzNReqGetScopeMonitors theGet({3, 9}, theRead);
	qvDynamicNetWriter theReply(64);
	theReply.putUn32(2);
	theReply.putUn32(3);
	// The reply gives key 3 the value 70, while the caller's entry has 30. Finding 30 afterwards
	// shows that the entry was not overwritten; key 9 was missing and takes the 70.
	theReply << theSeven;
	theReply.putUn32(9);
	theReply << theSeven;
	EXPECT_EQ(qvtest::feedReply(theGet, std::string(reinterpret_cast<const char*>(theReply.getBuffer()), theReply.count())),
	          0);
	ASSERT_EQ(theRead.size(), 2u);
	EXPECT_EQ(theRead.at(3).value1, 30u);
	EXPECT_EQ(theRead.at(9).value1, 70u);
}

// Feeds the same reply to two requests. The first has a vector for the log lines and gets them
// there; the second has none, so its lines go to the console in an escaped form.
TEST(vuzServerRegistration, DHCPServerLogLinesGoToTheCallerOrElseToTheConsole)
{
	// New server ID 41, then two log lines. The second holds a bell and an escape character, to
	// show what happens to control characters. A hex escape in C++ runs on until a character that
	// is no hex digit, so take care when changing the text after one.
	const std::string kReply = WireBytes().u32(41).u32(2).text("added dhcp1").text("zone\x07\x1b[31mred");
	// The console belongs to the shared test application, so lines from earlier tests would spoil
	// the check that nothing was printed.
	xwtest::app()->clearConsole();
	{
		std::vector<std::string> theLines{"earlier"};
		vuzNReqAddDHCPServer theRequest("dhcp1", "127.0.0.1", kServerAddress, voskDHCPServerType_cisco, "admin",
		                                "secret", "", static_cast<voskDHCPServerSecurity>(2), {{5, "x"}}, &theLines);
		// The server type travels as a number, 3 for voskDHCPServerType_cisco, and so does the
		// security value 2. The list of custom-field values closes the payload: one value, field 5
		// with "x".
		EXPECT_EQ(qvtest::payloadOf(theRequest), WireBytes()
		                                             .text("dhcp1").text("127.0.0.1").ipv4(10, 0, 0, 53)
		                                             .u32(3).text("admin").text("secret").text("")
		                                             .u32(2).u32(1).u32(5).text("x")
		                                             .str());
		// No ID is known before the reply; 41 is set while the reply is read.
		EXPECT_EQ(theRequest.getNewServerID(), kNoObjectID);
		EXPECT_EQ(qvtest::feedReply(theRequest, kReply), 0);
		EXPECT_EQ(theRequest.getNewServerID(), 41u);
		// Appended as received; the caller decides how to show them.
		EXPECT_EQ(theLines, (std::vector<std::string>{"earlier", "added dhcp1", "zone\x07\x1b[31mred"}));
		EXPECT_TRUE(xwtest::app()->getConsoleLines().empty());
	}
	{
		// The pointer to the lines is left out here, which selects the console.
		vuzNReqAddDHCPServer theRequest("dhcp1", "", kServerAddress, voskDHCPServerType_isc, "", "", "",
		                                static_cast<voskDHCPServerSecurity>(0), {});
		EXPECT_EQ(qvtest::feedReply(theRequest, kReply), 0);
		EXPECT_EQ(theRequest.getNewServerID(), 41u);
		// Each control character becomes four visible characters with upper-case hex digits, so
		// byte 0x1b shows as \x1B. The printable rest, "[31mred", stays as it is.
		EXPECT_EQ(xwtest::app()->getConsoleLines(),
		          (std::vector<std::string>{"added dhcp1", "zone\\x07\\x1B[31mred"}));
	}
	xwtest::app()->clearConsole();
}

// Three requests that treat the caller's vector differently: modifying replaces it when the reply
// is read, removing empties it on construction, and getting the preferred servers appends to it.
TEST(vuzServerRegistration, DHCPServerChangeAndRemovalTargets)
{
	std::vector<std::string> theLines{"old"};
	vuzNReqModifyDHCPServer theModify(6, "dhcp", "", kServerAddress, theLines);
	// Construction alone must leave the old line in place; only the reply replaces it.
	EXPECT_EQ(theLines.size(), 1u);
	EXPECT_EQ(qvtest::feedReply(theModify, WireBytes().u32(1).text("renamed")), 0);
	EXPECT_EQ(theLines, std::vector<std::string>{"renamed"});

	// The removal empties the caller's vector when it is made, before anything is sent.
	std::vector<un32> theIDs{1, 2, 3};
	vuzNReqRemoveDHCPServer theRemove(6, "", theIDs);
	EXPECT_TRUE(theIDs.empty());
	EXPECT_EQ(qvtest::feedReply(theRemove, WireBytes().u32(2).u32(10).u32(11)), 0);
	EXPECT_EQ(theIDs, (std::vector<un32>{10, 11}));

	std::vector<un32> thePreferred{1};
	bool theFlag = false;
	vuzNReqGetPreferredServers thePreferredRequest({8}, thePreferred, theFlag);
	// One ID, 5, then the flag. The ID is added behind the existing 1, giving 1 and 5.
	EXPECT_EQ(qvtest::feedReply(thePreferredRequest, WireBytes().u32(1).u32(5).flag(true)), 0);
	EXPECT_EQ(thePreferred, (std::vector<un32>{1, 5}));
	EXPECT_TRUE(theFlag);
}

// A ping reply has no count in front: rows follow one another until the bytes run out. Each row is
// an address, a byte for reached, a four-byte number and two two-byte numbers.
TEST(vuzServerRegistration, PingRows)
{
	{
		// No bytes: the delegate is never called, and the request succeeds without a check line.
		PingKeeper theKeeper;
		vuzNReqPing theRequest({kServerAddress}, &theKeeper);
		// Has to exist before the reply is fed, as it is there to count the check lines written
		// during the reading.
		qvAssertionCapture theAssertions;
		EXPECT_EQ(qvtest::feedReply(theRequest, ""), 0);
		EXPECT_TRUE(theKeeper.itsRows.empty());
		EXPECT_EQ(theAssertions.count(), 0u);
	}
	{
		PingKeeper theKeeper;
		// No addresses are requested, yet both rows are delivered: rows are passed on without
		// being matched against the request.
		vuzNReqPing theRequest({}, &theKeeper);
		EXPECT_EQ(qvtest::feedReply(theRequest, WireBytes()
		                                            .ipv4(10, 0, 0, 1).flag(true).u32(5).u16(6).u16(7)
		                                            .ipv4(10, 0, 0, 2).u8(2).u32(0).u16(0).u16(0)),
		          0);
		ASSERT_EQ(theKeeper.itsRows.size(), 2u);
		EXPECT_EQ(theKeeper.itsRows[0].itsAddress, qvIPv6("10.0.0.1"));
		EXPECT_TRUE(theKeeper.itsRows[0].itsReached);
		EXPECT_EQ(theKeeper.itsRows[1].itsAddress, qvIPv6("10.0.0.2"));
		EXPECT_TRUE(theKeeper.itsRows[1].itsReached); // any byte but 0
	}
	{
		// A row cut short fails the request; the whole rows before it were delivered.
		PingKeeper theKeeper;
		vuzNReqPing theRequest({}, &theKeeper);
		// The second row stops after its reached byte, eight bytes short (4 + 2 + 2). It must not
		// reach the delegate even though its address and flag could be read.
		EXPECT_THROW(qvtest::feedReply(theRequest, WireBytes()
		                                               .ipv4(10, 0, 0, 1).flag(false).u32(0).u16(0).u16(0)
		                                               .ipv4(10, 0, 0, 2).flag(true)),
		             std::out_of_range);
		ASSERT_EQ(theKeeper.itsRows.size(), 1u);
		EXPECT_FALSE(theKeeper.itsRows[0].itsReached);
	}
}

// Sends the request over a real connection to a peer that answers with twenty rows, and checks
// that rows arrive complete, in order and not on the calling thread.
TEST(vuzServerRegistration, PingRowsOverAConnectionArriveOnTheHandlerThread)
{
	WireBytes theReply;
	for (std::uint8_t i = 1; i <= 20; ++i)
		theReply.ipv4(10, 0, 0, i).flag(i % 3 == 0).u32(0).u16(0).u16(0);
	qvtest::ReplyPeer thePeer(qvtest::ReplyPeer::secure, {{vuzNReqPing::kType, theReply}});
	// Without a peer that is ready the run below would tell nothing, so the test stops here.
	ASSERT_TRUE(thePeer.isReady());
	xwtest::HandOverReceiver theReceiver;
	std::vector<qvIPv6> theAddresses;
	for (std::uint8_t i = 1; i <= 20; ++i)
		theAddresses.push_back(qvIPv6("10.0.0." + std::to_string(i)));
	vuzNReqPing theRequest(theAddresses, &theReceiver);
	EXPECT_EQ(thePeer.run(theRequest), 0);
	// Comes before pings() and callers() are read, so that the hand-over is finished by then.
	theReceiver.finish();
	ASSERT_EQ(theReceiver.pings().size(), 20u);
	for (size_t i = 0; i < 20; ++i)
	{
		EXPECT_EQ(theReceiver.pings()[i].itsAddress, theAddresses[i]);
		EXPECT_EQ(theReceiver.pings()[i].itsReached, (i + 1) % 3 == 0);
	}
	// callers() holds the threads on which rows were delivered; the thread running this test must
	// not be among them.
	EXPECT_EQ(theReceiver.callers().count(std::this_thread::get_id()), 0u);
}

// Of four scopes in the reply one is kept. Dropping the others is no error: the request still
// returns 0 and writes no check line.
TEST(vuzServerRegistration, ScopesOfARangeKeepOnlyIPv4ScopesOfKnownServers)
{
	// Makes server 6 known. The reader looks servers up in the global configuration, so this must
	// happen before the reply is fed.
	gConfig.itsDHCPServers.push_back(xwDHCPServer(6, "dhcp1", "", kServerAddress, qvIPv6(), voskDHCPServerType_isc,
	                                              voskDHCPServerSubType_isc, static_cast<vuzServerState>(1), "", true,
	                                              true, true, true, true, true, true, true, true, ""));
	std::vector<xwScope> theScopes;
	vuzNReqGetScopeContainingRange theRequest(77, theScopes);
	// Record 1 has IPv6 addresses, record 3 names server 99, which is not configured, and record 4
	// starts with IPv4 but ends with IPv6. Only record 2 meets both conditions. It is followed by
	// dropped records, so those must be read to their end as well.
	const std::string theReply = WireBytes()
	                                 .u32(4)
	                                 .raw(scopeRecord(1, 6, WireBytes().ipv6(1), WireBytes().ipv6(9), "six"))
	                                 .raw(scopeRecord(2, 6, WireBytes().ipv4(10, 9, 0, 0), WireBytes().ipv4(10, 9, 0, 255), "nine"))
	                                 .raw(scopeRecord(3, 99, WireBytes().ipv4(10, 8, 0, 0), WireBytes().ipv4(10, 8, 0, 255), "unknown"))
	                                 .raw(scopeRecord(4, 6, WireBytes().ipv4(10, 7, 0, 0), WireBytes().ipv6(3), "mixed"));
	qvAssertionCapture theAssertions;
	EXPECT_EQ(qvtest::feedReply(theRequest, theReply), 0);
	// The configuration is global and outlives the test. It is cleared before the ASSERT below,
	// which would leave the function early on failure and pass the server on to later tests. This
	// removes all DHCP servers, not just the one added here.
	gConfig.itsDHCPServers.clear();
	EXPECT_EQ(theAssertions.count(), 0u);
	ASSERT_EQ(theScopes.size(), 1u);
	const xwScope& theScope = theScopes[0];
	EXPECT_EQ(theScope.scopeInstanceID, 2u);
	EXPECT_EQ(theScope.ipRangeID, 77u);
	EXPECT_EQ(theScope.dhcpServerID, 6u);
	EXPECT_EQ(theScope.dhcpServerAddress, qvIPv6("10.0.0.67"));
	EXPECT_EQ(theScope.fromAddress, qvIPAddress("10.9.0.0"));
	EXPECT_EQ(theScope.toAddress, qvIPAddress("10.9.0.255"));
	EXPECT_EQ(theScope.name, "nine");
	EXPECT_EQ(theScope.description, "desc nine");
	EXPECT_EQ(theScope.enabled, 1u);
	EXPECT_EQ(theScope.superscope, "super");
	EXPECT_EQ(theScope.poolSize, 200u);
	EXPECT_EQ(theScope.freePoolAddresses, 150u);
	// These follow the pattern of scopeRecord: first flag off, second on, third off, ninth on.
	EXPECT_FALSE(theScope.accessFlag1);
	EXPECT_TRUE(theScope.canReadOptions);
	EXPECT_FALSE(theScope.canWriteOptions);
	EXPECT_TRUE(theScope.accessFlag9);

	// A count the reply cannot hold fails before anything is read.
	std::vector<xwScope> theNone;
	vuzNReqGetScopeContainingRange theHuge(77, theNone);
	// substr(4) cuts off the real count of 4, and 0x01000000, over 16 million, takes its place in
	// front of the same four records.
	EXPECT_THROW(qvtest::feedReply(theHuge, WireBytes().u32(0x01000000).raw(theReply.substr(4))), std::out_of_range);
	EXPECT_TRUE(theNone.empty());
}

// The reply holds hosts, a flag, custom-field values and reservations, in the same order as the
// targets in the constructor.
TEST(vuzServerRegistration, AddressInfoListsInReplyOrder)
{
	vuzHostInfo theHost;
	theHost.value1 = 3;
	theHost.text1 = "www";
	vuzReservationInfo theReservation;
	theReservation.name = "printer";
	qvDynamicNetWriter theReply(64);
	vuzWriteList(theReply, std::vector<vuzHostInfo>{theHost});
	theReply.putBool(true);
	vuzWriteList(theReply, std::vector<vuzCustomFieldValue>{{1, "a"}, {2, "b"}});
	vuzWriteList(theReply, std::vector<vuzReservationInfo>{theReservation});
	const std::string theBytes(reinterpret_cast<const char*>(theReply.getBuffer()), theReply.count());

	std::vector<vuzHostInfo> theHosts;
	bool theFlag = false;
	// Shows that values are appended: the one here plus the two from the reply make three, with
	// "kept" still first.
	std::vector<vuzCustomFieldValue> theValues{{9, "kept"}};
	std::vector<vuzReservationInfo> theReservations;
	vuzNReqGetIPAddressInfo theRequest(9, theHosts, theFlag, theValues, theReservations);
	EXPECT_EQ(qvtest::feedReply(theRequest, theBytes), 0);
	ASSERT_EQ(theHosts.size(), 1u);
	EXPECT_EQ(theHosts[0].text1, "www");
	EXPECT_TRUE(theFlag);
	ASSERT_EQ(theValues.size(), 3u);
	EXPECT_EQ(theValues[0].value, "kept");
	ASSERT_EQ(theReservations.size(), 1u);
	EXPECT_EQ(theReservations[0].name, "printer");

	// Host and reservation counts are held against the bytes left.
	for (const std::string& theHuge : {WireBytes().u32(0x08000000).str(),
	                                   WireBytes().u32(0).flag(false).u32(0).u32(0x08000000).str()})
	{
		std::vector<vuzHostInfo> theNoHosts;
		std::vector<vuzReservationInfo> theNoReservations;
		vuzNReqGetIPAddressInfo theShort(9, theNoHosts, theFlag, theValues, theNoReservations);
		EXPECT_THROW(qvtest::feedReply(theShort, theHuge), std::out_of_range);
		// A capacity of 0 proves more than an empty vector would: no memory was reserved for the
		// claimed 134217728 entries before the exception.
		EXPECT_EQ(theNoHosts.capacity(), 0u);
		EXPECT_EQ(theNoReservations.capacity(), 0u);
	}

	// The answer to a change is a list of texts. They are kept in the request and read with
	// getTexts(), not written to a variable of the caller.
	vuzNReqSetIPAddressInfo theSet(9, {}, {}, {}, {}, false, "");
	EXPECT_EQ(qvtest::feedReply(theSet, WireBytes().u32(1).text("host record added")), 0);
	EXPECT_EQ(theSet.getTexts(), std::vector<std::string>{"host record added"});
}
