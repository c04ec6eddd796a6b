// The log-on, session and user requests: their payloads, their replies and the log-on over a
// connection to an in-process peer.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "netrequests/vuzNReqCreateGroup.h"
#include "netrequests/vuzNReqCreateUser.h"
#include "netrequests/vuzNReqDeleteGroup.h"
#include "netrequests/vuzNReqDeleteUser.h"
#include "netrequests/vuzNReqGetGroupMembers.h"
#include "netrequests/vuzNReqGetSessionInfo.h"
#include "netrequests/vuzNReqGetUserConfiguration.h"
#include "netrequests/vuzNReqGetUserGroups.h"
#include "netrequests/vuzNReqGetUserPrivileges.h"
#include "netrequests/vuzNReqGetUsersAndGroups.h"
#include "netrequests/vuzNReqLogin.h"
#include "netrequests/vuzNReqModifyGroups.h"
#include "netrequests/vuzNReqModifyUsers.h"
#include "netrequests/vuzNReqReconnect.h"
#include "netrequests/vuzNReqSendMessage.h"
#include "netrequests/vuzNReqSetPassword.h"
#include "netrequests/vuzNReqSetUserConfiguration.h"
#include "netrequests/vuzNReqSetUserGroups.h"
#include "netrequests/vuzNReqWho.h"
#include "support/qvAssertionCapture.h"
#include "support/qvRequestHarness.h"
#include "support/qvWireBytes.h"
#include "users/xwUserInfo.h"

using qvtest::WireBytes;

namespace
{
// The 1s before 5, "dns" and "Theme" are counts, so each of the record's three lists has one entry
// here; an empty list is just a zero count. The record carries no total length, so whatever
// follows it in a reply starts right after "dark", and one wrong count would shift everything read
// later.
const std::string kSessionBytes = WireBytes()
                                      .u32(42).text("admin").u32(1700000000).ipv4(127, 0, 0, 1)
                                      .u32(1).u32(5)
                                      .u32(1).text("dns")
                                      .u32(3).flag(true).flag(false)
                                      .u32(1).text("Theme").text("dark");

// Fills the fields that userBytes(1, inId, inName) spells out as bytes, so the two helpers have to
// change together. The text fields left unset here must stay empty, because userBytes() writes
// four empty texts around the full name.
vuzUserInfo someUser(un32 inId, const std::string& inName)
{
	vuzUserInfo theUser;
	theUser.value1 = 1;
	theUser.userId = inId;
	theUser.name = inName;
	theUser.value2 = 2;
	theUser.fullName = inName + " full";
	// A fixed time keeps the payload the same on each run; userBytes() closes with a zero u32.
	theUser.lastLogin = qvDateTime(0u);
	return theUser;
}

// One user record in wire order: value1, id, name, value2 as a single byte, then the texts and a
// closing u32. It serves both as an expected payload and as part of a reply, so requests and
// replies are held to the same layout.
std::string userBytes(un32 inValue1, un32 inId, const std::string& inName)
{
	return WireBytes().u32(inValue1).u32(inId).text(inName).u8(2).text("").text(inName + " full").text("").text("")
	    .text("").u32(0);
}

// The 18 flags of a privileges reply.
std::string privileges(std::initializer_list<int> inFlags)
{
	// Each flag takes one byte and no count goes in front, so the length of the list is the length
	// of the reply. A list of 17 flags therefore makes a reply that ends one flag early.
	WireBytes theBytes;
	for (const int theFlag : inFlags)
		theBytes.u8(static_cast<std::uint8_t>(theFlag));
	return theBytes;
}
}

// Builds each request against local targets and compares the payload it holds before any
// connection is involved. The login is not in the table, as its payload depends on the connection
// it runs over.
TEST(vuzLogonRequests, PayloadsWrittenByTheConstructorOrTheVerb)
{
	std::vector<vuzSessionInfo> theSessions;
	vuzSessionInfo theSession;
	un32 theA = 0;
	un32 theB = 0;
	std::vector<un32> theIds;
	qvProperties theProperties;
	// "b" goes in before "a" on purpose: the expected payload of vuzNReqSetUserConfiguration lists
	// b, 2, a, 1, so the pairs must go out in the order they were put in, not sorted. They also go
	// out without a count.
	theProperties.putString("b", "2");
	theProperties.putString("a", "1");
	std::vector<vuzUserInfo> theUsers{someUser(3, "u3"), someUser(4, "u4")};
	// 0xFFFFFFFF is the id a user has before it is created. It is sent as it stands, and the reply
	// to the create request supplies the real one. A default vuzGroupInfo is sent with the same
	// id.
	vuzUserInfo theUser = someUser(0xFFFFFFFF, "new");
	vuzGroupInfo theGroup;
	theGroup.name = "ops";
	std::vector<vuzGroupInfo> theGroups{theGroup};
	std::vector<vuzUserInfo> theNoUsers;
	std::vector<vuzGroupInfo> theNoGroups;

	const struct
	{
		// A factory rather than a finished request, so each one is built inside the loop. The
		// lambdas capture the locals above by reference, and those have to outlive the requests
		// made from them.
		std::function<std::unique_ptr<qvNetRequest>()> itsMake;
		std::string itsPayload;
	} kCases[] = {
	    {[&] { return std::make_unique<vuzNReqWho>(theSessions); }, ""},
	    {[&] { return std::make_unique<vuzNReqGetSessionInfo>(false, theSession, theA, theB); }, WireBytes().u8(0)},
	    {[&] { return std::make_unique<vuzNReqGetSessionInfo>(true, theSession, theA, theB); }, WireBytes().u8(1)},
	    {[&] { return std::make_unique<vuzNReqGetUserPrivileges>(); }, ""},
	    {[&] { return std::make_unique<vuzNReqSetPassword>("old", "new"); }, WireBytes().text("old").text("new")},
	    {[&] { return std::make_unique<vuzNReqReconnect>(); }, ""},
	    {[&] { return std::make_unique<vuzNReqGetUsersAndGroups>(&theNoUsers, &theNoGroups); }, ""},
	    {[&] { return std::make_unique<vuzNReqCreateUser>(theUser); }, userBytes(1, 0xFFFFFFFF, "new")},
	    {[&] { return std::make_unique<vuzNReqModifyUsers>(theUsers); },
	     WireBytes().u32(2).raw(userBytes(1, 3, "u3")).raw(userBytes(1, 4, "u4"))},
	    {[&] { return std::make_unique<vuzNReqDeleteUser>(77); }, WireBytes().u32(77)},
	    {[&] { return std::make_unique<vuzNReqCreateGroup>(theGroup); },
	     WireBytes().u32(0).u32(0xFFFFFFFF).text("ops").text("").flag(false).flag(false)},
	    {[&] { return std::make_unique<vuzNReqModifyGroups>(theGroups); },
	     WireBytes().u32(1).u32(0).u32(0xFFFFFFFF).text("ops").text("").flag(false).flag(false)},
	    {[&] { return std::make_unique<vuzNReqDeleteGroup>(78); }, WireBytes().u32(78)},
	    {[&] { return std::make_unique<vuzNReqSendMessage>("Maintenance at 5"); }, WireBytes().text("Maintenance at 5")},
	    {[&] { return std::make_unique<vuzNReqGetGroupMembers>(9, theIds); }, WireBytes().u32(9)},
	    {[&] { return std::make_unique<vuzNReqGetUserGroups>(10, theIds); }, WireBytes().u32(10)},
	    {[&] { return std::make_unique<vuzNReqSetUserGroups>(11, std::vector<un32>{1, 2}); },
	     WireBytes().u32(11).u32(2).u32(1).u32(2)},
	    {[&] { return std::make_unique<vuzNReqGetUserConfiguration>(12, theProperties); }, WireBytes().u32(12)},
	    {[&] { return std::make_unique<vuzNReqSetUserConfiguration>(13, true, theProperties); },
	     WireBytes().u32(13).u8(1).text("b").text("2").text("a").text("1")},
	};
	for (const auto& theCase : kCases)
	{
		const std::unique_ptr<qvNetRequest> theRequest = theCase.itsMake();
		EXPECT_EQ(qvtest::payloadOf(*theRequest), theCase.itsPayload) << theRequest->getName();
	}
}

// Feeds replies straight into requests, without a connection, and checks the objects that were
// passed to the constructors. Results are written through to the caller's objects, so these must
// live until the reply has been read.
TEST(vuzLogonRequests, RepliesLandInTheTargets)
{
	vuzSessionInfo theSession;
	un32 theA = 0;
	un32 theB = 0;
	vuzNReqGetSessionInfo theInfo(false, theSession, theA, theB);
	// The two numbers after the session record go to the last two constructor arguments in order:
	// 100 to theA and 200 to theB.
	EXPECT_EQ(qvtest::feedReply(theInfo, WireBytes().raw(kSessionBytes).u32(100).u32(200)), 0);
	EXPECT_EQ(theSession.userId, 42u);
	EXPECT_EQ(theSession.userName, "admin");
	EXPECT_TRUE(theSession.isAdmin);
	EXPECT_EQ(theSession.properties.getString("Theme"), "dark");
	EXPECT_EQ(theA, 100u);
	EXPECT_EQ(theB, 200u);

	std::vector<vuzUserInfo> theUsers;
	std::vector<vuzGroupInfo> theGroups;
	vuzNReqGetUsersAndGroups theBoth(&theUsers, &theGroups);
	// Two counted lists in a row, users first. The group count is found only by reading each user
	// record to its end, so a field missed in a user would turn up as a wrong group.
	EXPECT_EQ(qvtest::feedReply(theBoth, WireBytes()
	                                         .u32(1).raw(userBytes(1, 5, "dave"))
	                                         .u32(1).u32(0).u32(6).text("ops").text("d").flag(true).flag(false)),
	          0);
	ASSERT_EQ(theUsers.size(), 1u);
	EXPECT_EQ(theUsers[0].name, "dave");
	ASSERT_EQ(theGroups.size(), 1u);
	EXPECT_EQ(theGroups[0].groupId, 6u);

	vuzUserInfo theUser = someUser(0xFFFFFFFF, "new");
	vuzNReqCreateUser theCreate(theUser);
	// The reply holds the new id first and value1 second, the reverse of their order in a user
	// record: 31 becomes userId and 32 becomes value1. The group reply below has the same order.
	EXPECT_EQ(qvtest::feedReply(theCreate, WireBytes().u32(31).u32(32)), 0);
	EXPECT_EQ(theUser.userId, 31u);
	EXPECT_EQ(theUser.value1, 32u);
	vuzGroupInfo theGroup;
	vuzNReqCreateGroup theCreateGroup(theGroup);
	EXPECT_EQ(qvtest::feedReply(theCreateGroup, WireBytes().u32(33).u32(34)), 0);
	EXPECT_EQ(theGroup.groupId, 33u);
	EXPECT_EQ(theGroup.value1, 34u);

	qvProperties theProperties;
	// An entry that is there before the reply shows that reading adds to the properties instead of
	// replacing them.
	theProperties.putString("kept", "yes");
	vuzNReqGetUserConfiguration theConfiguration(1, theProperties);
	// The pairs have no count and are read until the reply ends, so an empty reply is a valid one
	// with no pairs and leaves the single entry alone.
	EXPECT_EQ(qvtest::feedReply(theConfiguration, ""), 0);
	EXPECT_EQ(theProperties.count(), 1u);
	// Names match without regard to case and the last value wins: "Width" is stored with 80, then
	// "WIDTH" overwrites it with 100, which a lookup of "width" finds.
	EXPECT_EQ(qvtest::feedReply(theConfiguration,
	                            WireBytes().text("Width").text("80").text("Theme").text("dark").text("WIDTH").text("100")),
	          0);
	EXPECT_EQ(theProperties.getString("width"), "100");
	EXPECT_EQ(theProperties.getString("Theme"), "dark");
	EXPECT_EQ(theProperties.getString("kept"), "yes");
	// A pair cut off in its value fails the request; the pairs before it stay.
	EXPECT_THROW(qvtest::feedReply(theConfiguration, WireBytes().text("Last").text("one").text("Cut").raw("x")),
	             std::out_of_range);
	EXPECT_EQ(theProperties.getString("Last"), "one");
}

TEST(vuzLogonRequests, MissingTargetsAreReportedAndTheReplyIsStillRead)
{
	// Has to exist before the request, because the missing targets are reported by the
	// constructor.
	qvAssertionCapture theCapture;
	vuzNReqGetUsersAndGroups theRequest(nullptr, nullptr);
	EXPECT_TRUE(theCapture.saw("outUsers"));
	EXPECT_TRUE(theCapture.saw("outGroups"));
	// Drops the two constructor reports, so that the count checked at the end covers the reading
	// of the reply alone.
	theCapture.reset();
	EXPECT_EQ(qvtest::feedReply(theRequest, WireBytes().u32(1).raw(userBytes(1, 5, "dave")).u32(0)), 0);
	EXPECT_EQ(theCapture.count(), 0u);
}

// A modify reply returns one number per record, matched by position and stored in value1 of the
// caller's objects. With a single number for two users, 900 goes to the first, the second keeps
// its 1, and the mismatch is reported while the request still succeeds.
TEST(vuzLogonRequests, FewerSerialsThanRecords)
{
	std::vector<vuzUserInfo> theUsers{someUser(3, "u3"), someUser(4, "u4")};
	vuzNReqModifyUsers theModify(theUsers);
	qvAssertionCapture theCapture;
	EXPECT_EQ(qvtest::feedReply(theModify, WireBytes().u32(1).u32(900)), 0);
	EXPECT_EQ(theUsers[0].value1, 900u);
	EXPECT_EQ(theUsers[1].value1, 1u);
	EXPECT_TRUE(theCapture.saw("serials.size() == rep_users.size()"));

	std::vector<vuzGroupInfo> theGroups(2);
	vuzNReqModifyGroups theModifyGroups(theGroups);
	EXPECT_EQ(qvtest::feedReply(theModifyGroups, WireBytes().u32(2).u32(7).u32(8)), 0);
	EXPECT_EQ(theGroups[1].value1, 8u);
	// The capture still holds the report about the users, so this looks for the text of the group
	// check instead of expecting no reports at all.
	EXPECT_FALSE(theCapture.saw("serials.size() == rep_groups.size()"));
}

// Reply positions 1 to 18; an admin privilege needs the access of its module; reply 10 is the DHCP
// admin and reply 11 the IPAM admin.
TEST(vuzLogonRequests, PrivilegesIntoTheLoggedOnUser)
{
	const struct
	{
		const char* itsWhat;
		std::string itsReply;
		// The columns run DNS, IPAM, DHCP for both access and admin, while the reply has DHCP
		// admin at position 10 before IPAM admin at 11. Keep this in mind when adding a row. From
		// the rows, positions 7 and 8 are IPAM and DHCP access, 9 is DNS admin, 12 is admin and 13
		// is appliance admin.
		bool itsDNSAccess, itsIPAMAccess, itsDHCPAccess, itsDNSAdmin, itsIPAMAdmin, itsDHCPAdmin, itsAdmin,
		    itsAppliance;
	} kCases[] = {
	    {"all", privileges({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}), true, true, true, true, true, true,
	     true, true},
	    {"DNS admin without DNS access", privileges({0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}), false,
	     true, true, false, false, false, false, false},
	    {"DHCP admin, not IPAM admin", privileges({0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}), false, true,
	     true, false, false, true, false, false},
	    {"IPAM admin, not DHCP admin", privileges({0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}), false, true,
	     true, false, true, false, false, false},
	    {"IPAM admin without IPAM access", privileges({0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}), false,
	     false, true, false, false, false, false, false},
	    {"reply 5 is dropped", privileges({0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}), false, false, false,
	     false, false, false, true, false},
	    {"appliance admin", privileges({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}), false, false, false,
	     false, false, false, false, true},
	};
	for (const auto& theCase : kCases)
	{
		// The request has no target argument; its reply goes into the global gUser, which keeps
		// its state between rows. As the first row sets everything, the later rows also show that
		// a zero clears what an earlier reply had set.
		vuzNReqGetUserPrivileges theRequest;
		ASSERT_EQ(qvtest::feedReply(theRequest, theCase.itsReply), 0) << theCase.itsWhat;
		EXPECT_EQ(gUser.canAccessDNS(), theCase.itsDNSAccess) << theCase.itsWhat;
		EXPECT_EQ(gUser.canAccessIPAM(), theCase.itsIPAMAccess) << theCase.itsWhat;
		EXPECT_EQ(gUser.canAccessDHCP(), theCase.itsDHCPAccess) << theCase.itsWhat;
		EXPECT_EQ(gUser.canAdminDNS(), theCase.itsDNSAdmin) << theCase.itsWhat;
		EXPECT_EQ(gUser.canAdminIPAM(), theCase.itsIPAMAdmin) << theCase.itsWhat;
		EXPECT_EQ(gUser.canAdminDHCP(), theCase.itsDHCPAdmin) << theCase.itsWhat;
		EXPECT_EQ(gUser.isAdmin(), theCase.itsAdmin) << theCase.itsWhat;
		EXPECT_EQ(gUser.canAdminAppliances(), theCase.itsAppliance) << theCase.itsWhat;
	}
	vuzNReqGetUserPrivileges theFurther;
	// Positions 14 to 18 fill the five further privileges in order: 1, 0, 1, 0, 1 becomes true,
	// false, true, false, true.
	ASSERT_EQ(qvtest::feedReply(theFurther, privileges({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1})), 0);
	EXPECT_EQ(gUser.getFurtherPrivileges(), (std::array<bool, 5>{true, false, true, false, true}));

	// A short reply changes nothing.
	vuzNReqGetUserPrivileges theShort;
	// The 17 flags run out at the eighteenth read. The flags must be gathered before gUser is
	// touched: DNS access stays false and the first further privilege stays true, both left from
	// the reply before.
	EXPECT_THROW(qvtest::feedReply(theShort, privileges({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1})),
	             std::out_of_range);
	EXPECT_FALSE(gUser.canAccessDNS());
	EXPECT_TRUE(gUser.getFurtherPrivileges()[0]);
}

TEST(vuzLogonRequests, SessionAndPrivilegesOverAConnection)
{
	qvtest::ReplyPeer thePeer(qvtest::ReplyPeer::plain,
	                          {{0x2081, WireBytes().raw(kSessionBytes).u32(1).u32(2)},
	                           {0x2083, privileges({0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0})}});
	ASSERT_TRUE(thePeer.isReady());
	un32 theA = 0;
	un32 theB = 0;
	// Passing gUser's own session record as the target makes the reply update the global user
	// directly, which is why the current user name reads "admin" afterwards.
	vuzNReqGetSessionInfo theInfo(false, gUser.getSessionInfo(), theA, theB);
	ASSERT_EQ(thePeer.run(theInfo), 0);
	vuzNReqGetUserPrivileges thePrivileges;
	ASSERT_EQ(thePeer.run(thePrivileges), 0);
	EXPECT_EQ(gUser.getCurrentUserName(), "admin");
	EXPECT_EQ(gUser.getSessionInfo().userId, 42u);
	EXPECT_TRUE(gUser.canAdminDNS());
	EXPECT_TRUE(gUser.canAdminDHCP());
	EXPECT_FALSE(gUser.canAdminIPAM());
	EXPECT_TRUE(gUser.isAdmin());
	const std::vector<qvtest::ReceivedRequest> theReceived = thePeer.received();
	ASSERT_EQ(theReceived.size(), 2u);
	EXPECT_EQ(theReceived[0].itsPayload, WireBytes().u8(0).str());
	EXPECT_EQ(theReceived[1].itsPayload, "");
}

// reconnect() only builds the payload, a u32 and a flag byte; running the request sends it. One
// object can be run again after it has finished, and the call with 99 never shows up at the peer
// because the next call replaces it before a run.
TEST(vuzLogonRequests, OneReconnectObjectForTwoServersSendsTwoPayloads)
{
	qvtest::ReplyPeer thePeer(qvtest::ReplyPeer::plain, {{0x20A0, WireBytes().flag(true)}});
	ASSERT_TRUE(thePeer.isReady());
	vuzNReqReconnect theRequest;
	theRequest.reconnect(5, true);
	ASSERT_EQ(thePeer.run(theRequest), 0);
	EXPECT_TRUE(theRequest.getResult());
	// The verb replaces the payload of the last call.
	theRequest.reconnect(99, true);
	theRequest.reconnect(6, false);
	EXPECT_EQ(qvtest::payloadOf(theRequest), WireBytes().u32(6).u8(0).str());
	ASSERT_EQ(thePeer.run(theRequest), 0);
	const std::vector<qvtest::ReceivedRequest> theReceived = thePeer.received();
	ASSERT_EQ(theReceived.size(), 2u);
	EXPECT_EQ(theReceived[0].itsType, 0x20A0);
	EXPECT_EQ(theReceived[0].itsPayload, WireBytes().u32(5).u8(1).str());
	EXPECT_EQ(theReceived[1].itsPayload, WireBytes().u32(6).u8(0).str());
}

TEST(vuzLogonRequests, LogonCarriesTheConnectionsKeepAliveAndTimeOut)
{
	qvtest::ReplyPeer thePeer(qvtest::ReplyPeer::secure, {{1, WireBytes().text("Welcome").flag(true)}});
	ASSERT_TRUE(thePeer.isReady());
	ASSERT_TRUE(vuzNReqLogin::isEncrypted(&thePeer.client()));
	// Both values must be set before the login runs, since it takes them from the connection and
	// puts them in its payload after the client type.
	thePeer.client().setHelloValue(80000);
	thePeer.client().setTimeoutValue(240000);
	std::string theText;
	bool theFlag = false;
	const std::string thePassword = "s3cr3t-Pa55";
	{
		qvtest::LogCapture theLog(7);
		vuzNReqLogin theLogin("admin", thePassword, vuzClientType_commandLine, false, theText, theFlag);
		ASSERT_EQ(thePeer.run(theLogin), 0);
		// Without this check the loop below would also pass on an empty log and prove nothing
		// about the password.
		EXPECT_FALSE(theLog.lines().empty());
		for (const std::string& theLine : theLog.lines())
			EXPECT_EQ(theLine.find(thePassword), std::string::npos) << theLine;
	}
	EXPECT_EQ(theText, "Welcome");
	EXPECT_TRUE(theFlag);
	const std::vector<qvtest::ReceivedRequest> theReceived = thePeer.received();
	ASSERT_EQ(theReceived.size(), 1u);
	EXPECT_EQ(theReceived[0].itsType, 1);
	EXPECT_EQ(theReceived[0].itsPayload,
	          WireBytes().text("admin").text(thePassword).u32(2).u32(80000).u32(240000).u8(0).str());

	// Single sign-on sends the name and password as empty texts instead of leaving them out, so
	// the field order stays the same and the last byte is 1. The window client goes out as 1, the
	// command line as 2.
	vuzNReqLogin theSingleSignOn("", "", vuzClientType_window, true, theText, theFlag);
	ASSERT_EQ(thePeer.run(theSingleSignOn), 0);
	EXPECT_EQ(thePeer.received().at(1).itsPayload,
	          WireBytes().text("").text("").u32(1).u32(80000).u32(240000).u8(1).str());
}

TEST(vuzLogonRequests, NoLogonOverAConnectionWithoutEncryption)
{
	// The peer has a welcome ready for type 1, so a login that was sent after all would succeed
	// and fail the checks below. The refusal must therefore come from the client side.
	qvtest::ReplyPeer thePeer(qvtest::ReplyPeer::plain,
	                          {{1, WireBytes().text("Welcome").flag(true)}, {0x20A0, WireBytes().flag(false)}});
	ASSERT_TRUE(thePeer.isReady());
	EXPECT_FALSE(vuzNReqLogin::isEncrypted(&thePeer.client()));
	std::string theText = "before";
	bool theFlag = false;
	vuzNReqLogin theLogin("admin", "secret", vuzClientType_commandLine, false, theText, theFlag);
	std::string theError;
	EXPECT_EQ(thePeer.run(theLogin, &theError), vuzNReqLogin::kNotEncryptedError);
	EXPECT_NE(theError.find("did not agree to encrypt the connection"), std::string::npos) << theError;
	EXPECT_EQ(theLogin.getErrorCode(), 516);
	// A refused login still ends as a finished request, with an empty payload that holds neither
	// name nor password and with the caller's text unchanged.
	EXPECT_TRUE(theLogin.isInFinalState());
	EXPECT_EQ(qvtest::payloadOf(theLogin), "");
	EXPECT_EQ(theText, "before");
	// Nothing reached the peer: a request after it is the first it sees.
	vuzNReqReconnect theNext;
	theNext.reconnect(1, true);
	ASSERT_EQ(thePeer.run(theNext), 0);
	const std::vector<qvtest::ReceivedRequest> theReceived = thePeer.received();
	ASSERT_EQ(theReceived.size(), 1u);
	EXPECT_EQ(theReceived[0].itsType, 0x20A0);
	// A null connection counts as not encrypted, so callers need no check of their own before
	// asking.
	EXPECT_FALSE(vuzNReqLogin::isEncrypted(nullptr));
}
