// Request conventions: identifiers and the header's escape form, the end-of-reply checks and the
// counted readers.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "debug/qvInfoLog.h"
#include "net/qvIPEndpoint.h"
#include "netrequests/vuzNReqCreateGroup.h"
#include "netrequests/vuzNReqCreateUser.h"
#include "netrequests/vuzNReqDeleteGroup.h"
#include "netrequests/vuzNReqDeleteUser.h"
#include "netrequests/vuzNReqGetGroupMembers.h"
#include "netrequests/vuzNReqGetNamedIdentities.h"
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
#include "netrequests/vuzNetRequest.h"
#include "support/qvAssertionCapture.h"
#include "support/qvLoopback.h"
#include "support/qvRequestHarness.h"
#include "support/qvWireBytes.h"
#include "threads/qvThread.h"

using qvtest::WireBytes;

namespace
{
// Every request class of the family with throw-away targets.
struct Targets
{
	std::string itsText;
	bool itsFlag = false;
	vuzSessionInfo itsSession;
	un32 itsA = 0;
	un32 itsB = 0;
	std::vector<vuzSessionInfo> itsSessions;
	std::vector<vuzUserInfo> itsUsers;
	std::vector<vuzGroupInfo> itsGroups;
	vuzUserInfo itsUser;
	vuzGroupInfo itsGroup;
	std::set<vuzNamedIdentity> itsIdentities;
	std::vector<un32> itsIds;
	qvProperties itsProperties;
};

// The order here is the order of kExpected in the identifier test, which pairs the two by index,
// so a new request goes at the same place in both. The requests are built on members of t, which
// has to outlive them.
std::vector<std::unique_ptr<qvNetRequest>> everyRequest(Targets& t)
{
	std::vector<std::unique_ptr<qvNetRequest>> theRequests;
	theRequests.push_back(std::make_unique<vuzNReqLogin>("u", "p", vuzClientType_commandLine, false, t.itsText, t.itsFlag));
	theRequests.push_back(std::make_unique<vuzNReqWho>(t.itsSessions));
	theRequests.push_back(std::make_unique<vuzNReqGetSessionInfo>(false, t.itsSession, t.itsA, t.itsB));
	theRequests.push_back(std::make_unique<vuzNReqGetUserPrivileges>());
	theRequests.push_back(std::make_unique<vuzNReqSetPassword>("a", "b"));
	theRequests.push_back(std::make_unique<vuzNReqReconnect>());
	theRequests.push_back(std::make_unique<vuzNReqGetUsersAndGroups>(&t.itsUsers, &t.itsGroups));
	theRequests.push_back(std::make_unique<vuzNReqCreateUser>(t.itsUser));
	theRequests.push_back(std::make_unique<vuzNReqModifyUsers>(t.itsUsers));
	theRequests.push_back(std::make_unique<vuzNReqDeleteUser>(1));
	theRequests.push_back(std::make_unique<vuzNReqCreateGroup>(t.itsGroup));
	theRequests.push_back(std::make_unique<vuzNReqModifyGroups>(t.itsGroups));
	theRequests.push_back(std::make_unique<vuzNReqDeleteGroup>(1));
	theRequests.push_back(std::make_unique<vuzNReqSendMessage>("hi"));
	theRequests.push_back(std::make_unique<vuzNReqGetNamedIdentities>(t.itsIdentities));
	theRequests.push_back(std::make_unique<vuzNReqGetGroupMembers>(1, t.itsIds));
	theRequests.push_back(std::make_unique<vuzNReqGetUserGroups>(1, t.itsIds));
	theRequests.push_back(std::make_unique<vuzNReqSetUserGroups>(1, t.itsIds));
	theRequests.push_back(std::make_unique<vuzNReqGetUserConfiguration>(1, t.itsProperties));
	theRequests.push_back(std::make_unique<vuzNReqSetUserConfiguration>(1, false, t.itsProperties));
	return theRequests;
}

// An identifier of the appliance family, at the top of the 16-bit range.
class SupportInfoProbe : public qvNetRequest
{
public:
	// The top bit is set, so this value would turn negative in a signed 16-bit type. It shows that
	// the identifier reaches the header unchanged.
	un16 getType() const override { return 0x800B; }
	std::string getTypeAsString() const override { return "yqNOT_GetSupportInfo"; }
	std::string getName() const override { return "GetApplianceSupportInfo"; }
};

// The object header of the first frame the handler sends to a raw peer: type byte, and the 16-bit
// type that follows the error field in the escape form.
struct SentHeader
{
	// Stays false when the connection fails or the stream ends before a frame other than a
	// keep-alive arrives, so check it before the other fields.
	bool itsValid = false;
	un8 itsTypeByte = 0;
	// Stays 0 unless the type byte is 0xFF, the mark of the escape form.
	un16 itsEscapedType = 0;
};

// Runs the request through a real handler over loopback and reads the raw bytes at the other end.
// The peer never answers, so the request gets no reply and only the frame it sends matters.
SentHeader firstFrameOf(qvNetRequest& ioRequest)
{
	SentHeader theHeader;
	// Comes before getMainThread() is used for the handler below.
	qvThread::Init();
	qvtest::RawSocket theListener = qvtest::RawSocket::listenLoopback(AF_INET);
	auto theEndpoint = std::make_unique<qvTCPEndpoint>(nullptr, 5000);
	if (theEndpoint->connect(qvIPv6::from_string("127.0.0.1"), theListener.port()) != 0)
		return theHeader;
	qvtest::RawSocket thePeer = theListener.accept();
	// release() ends the unique_ptr's hold on the endpoint, so from here on this function no
	// longer deletes it and the handler has it.
	qvNetObjectHandler theHandler(qvThread::getMainThread(), theEndpoint.release(), false,
	                              qvNetObjectHandler::kDefaultMaxDataSize);
	theHandler.start();
	ioRequest.execute(&theHandler);
	// Frames: '<', u32 length, reference id u16, type u8, flags u8, error u16, [type u16, u16], data, '>'.
	for (int i = 0; i < 20 && !theHeader.itsValid; ++i)
	{
		const std::string theHead = thePeer.recvExact(5);
		if (theHead.size() != 5)
			break;
		// The length is big-endian: 00 00 00 0A means 10. The casts to un8 matter where char is
		// signed, as a byte of 0x80 or more would otherwise extend its sign over the higher bits.
		const un32 theLength = (static_cast<un8>(theHead[1]) << 24) | (static_cast<un8>(theHead[2]) << 16) |
		                       (static_cast<un8>(theHead[3]) << 8) | static_cast<un8>(theHead[4]);
		// The length leaves out the closing '>', hence one byte more. Reading it too puts the next
		// round at the start of a frame.
		const std::string theBody = thePeer.recvExact(theLength + 1);
		// Six bytes is the shortest header: reference id 2, type 1, flags 1, error 2. This check
		// keeps the index of the type byte in range.
		if (theBody.size() != theLength + 1 || theLength < 6)
			break;
		theHeader.itsTypeByte = static_cast<un8>(theBody[2]);
		if (theHeader.itsTypeByte == 0) // keep-alive
			continue;
		// The escape form adds four bytes at offset 6, of which the first two are the type, high
		// byte first: 20 80 gives 0x2080. A length of 8 is enough to read them.
		if (theHeader.itsTypeByte == 0xFF && theLength >= 8)
			theHeader.itsEscapedType = static_cast<un16>((static_cast<un8>(theBody[6]) << 8) | static_cast<un8>(theBody[7]));
		theHeader.itsValid = true;
	}
	// Stops the handler while the request, the handler and the peer socket still exist, as the
	// latter two go out of scope on return.
	qvNetObjectHandler::stopHandler(&theHandler);
	return theHeader;
}
}

TEST(vuzNetRequest, IdentifiersNamesAndTypeNames)
{
	const struct
	{
		un16 itsType;
		const char* itsTypeName;
		const char* itsName;
	} kExpected[] = {
	    {1, "qvNOT_Login", "Login"},
	    {0x2080, "vuzNOT_Who", "Who"},
	    {0x2081, "vuzNOT_GetSessionInfo", "GetSessionInfo"},
	    {0x2083, "vuzNOT_GetUserPrivileges", "GetUserPrivileges"},
	    {0x2086, "vuzNOT_SetPassword", "SetPassword"},
	    {0x20A0, "vuzNOT_Reconnect", "Reconnect"},
	    {0x20A1, "vuzNOT_GetUsersAndGroups", "GetUsersAndGroups"},
	    {0x20A2, "vuzNOT_CreateUser", "CreateUser"},
	    {0x20A3, "vuzNOT_ModifyUsers", "ModifyUsers"},
	    {0x20A4, "vuzNOT_DeleteUser", "DeleteUser"},
	    {0x20A6, "vuzNOT_CreateGroup", "CreateGroup"},
	    {0x20A7, "vuzNOT_ModifyGroups", "ModifyGroups"},
	    {0x20A8, "vuzNOT_DeleteGroup", "DeleteGroup"},
	    {0x20B3, "vuzNOT_SendMessage", "SendMessage"},
	    {0x20B7, "vuzNOT_GetNamedIdentities", "GetNamedIdentities"},
	    {0x20B8, "vuzNOT_GetGroupMembers", "GetGroupMembers"},
	    {0x20B9, "vuzNOT_GetUserGroups", "GetUserGroups"},
	    {0x20BA, "vuzNOT_SetUserGroups", "SetUserGroups"},
	    {0x20D2, "vuzNOT_GetUserConfiguration", "GetUserConfiguration"},
	    {0x20D3, "vuzNOT_SetUserConfiguration", "SetUserConfiguration"},
	};
	Targets theTargets;
	const auto theRequests = everyRequest(theTargets);
	// The loop indexes kExpected by position, so a size mismatch has to stop the test before it
	// reads past the table.
	ASSERT_EQ(theRequests.size(), std::size(kExpected));
	for (size_t i = 0; i < theRequests.size(); ++i)
	{
		EXPECT_EQ(theRequests[i]->getType(), kExpected[i].itsType);
		EXPECT_EQ(theRequests[i]->getTypeAsString(), kExpected[i].itsTypeName);
		EXPECT_EQ(theRequests[i]->getName(), kExpected[i].itsName);
		// This holds for the login as well, although it is the request that logs the user on.
		EXPECT_TRUE(theRequests[i]->needsAuthenticatedConnection());
	}
}

// The 16-bit types do not fit the single type byte, so that byte is 0xFF and the real type follows
// the error field. 0x2080 and 0x800B cover both halves of the 16-bit range.
TEST(vuzNetRequest, TypesFrom255UpGoOutInTheEscapeForm)
{
	std::vector<vuzSessionInfo> theSessions;
	vuzNReqWho theWho(theSessions);
	const SentHeader theWhoHeader = firstFrameOf(theWho);
	ASSERT_TRUE(theWhoHeader.itsValid);
	EXPECT_EQ(theWhoHeader.itsTypeByte, 0xFF);
	EXPECT_EQ(theWhoHeader.itsEscapedType, 0x2080);

	SupportInfoProbe theProbe;
	EXPECT_EQ(theProbe.getType(), 0x800B);
	const SentHeader theProbeHeader = firstFrameOf(theProbe);
	ASSERT_TRUE(theProbeHeader.itsValid);
	EXPECT_EQ(theProbeHeader.itsTypeByte, 0xFF);
	EXPECT_EQ(theProbeHeader.itsEscapedType, 0x800B);
}

// A reply with bytes left over succeeds; the debug check reports it from level 6 up only.
TEST(vuzNetRequest, SurplusReplyIsReportedOnlyAtDebugLevels)
{
	// The log level is global to the process; it is put back at the end so that later tests run at
	// the level they expect.
	const int theSavedLevel = qvInfoLog::itsCurrentLogLevel.load();
	qvInfoLog::itsCurrentLogLevel.store(0);
	for (const int theLevel : {4, 5, 6, 7})
	{
		qvtest::LogCapture theLog(theLevel);
		vuzNReqReconnect theRequest;
		// 01 is the flag the request reads, and FF is the one byte left over.
		EXPECT_EQ(qvtest::feedReply(theRequest, qvtest::fromHex("01 FF")), 0);
		EXPECT_TRUE(theRequest.getResult());
		size_t theAssertions = 0;
		// Matches the text on both sides of the line number but not the number itself, so moving
		// the check within its source does not break the test.
		for (const std::string& theLine : theLog.lines())
			if (theLine.find("Assertion failed.  File: common/netrequests/vuzNetRequest, line: ") == 0 &&
			    theLine.find("Offending command: \"inReader.good() && (inReader.count() == inReader.size())\".") !=
			        std::string::npos)
				++theAssertions;
		EXPECT_EQ(theAssertions, theLevel >= 6 ? 1u : 0u) << "level " << theLevel;
	}
	qvInfoLog::itsCurrentLogLevel.store(theSavedLevel);
}

TEST(vuzNetRequest, StrictEndOfReply)
{
	const struct
	{
		std::string itsReply;
		un32 itsRead;
		// Any difference between bytes read and bytes present gives 772: "abcde" with 4 read
		// leaves one byte and "abc" with 2 read leaves one. An empty reply with nothing read is
		// complete.
		un16 itsResult;
	} kCases[] = {{"", 0, 0}, {"abcd", 4, 0}, {"abcde", 4, 772}, {"abc", 2, 772}};
	for (const auto& theCase : kCases)
	{
		qvNetReader theReader(theCase.itsReply.data(), static_cast<un32>(theCase.itsReply.size()));
		// With a null destination the bytes are skipped, which moves the position without a
		// buffer.
		theReader.getData(nullptr, theCase.itsRead);
		EXPECT_EQ(vuzStrictEndOfReply(theReader), theCase.itsResult) << theCase.itsReply;
	}
	// A reader that ran past the end is not good, whatever its position.
	const std::string theShort = "ab";
	qvNetReader theReader(theShort.data(), 2);
	EXPECT_THROW(theReader.getUn32(), std::out_of_range);
	// Reading the two bytes that are there must not make the reader good again after the failed
	// read.
	theReader.getData(nullptr, 2);
	EXPECT_EQ(vuzStrictEndOfReply(theReader), kUnexpectedDataError);
}

TEST(vuzNetRequest, CountedReadersAppend)
{
	std::vector<vuzSessionInfo> theSessions(1);
	theSessions[0].userName = "kept";
	// A session with empty lists: the zeros after the address are two list counts and a number,
	// and the last one counts the properties.
	const std::string theSession = WireBytes()
	                                   .u32(5).text("eve").u32(10).ipv4(10, 0, 0, 1)
	                                   .u32(0).u32(0).u32(0).flag(false).flag(false).u32(0);
	vuzNReqWho theWho(theSessions);
	EXPECT_EQ(qvtest::feedReply(theWho, WireBytes().u32(2).raw(theSession).raw(theSession)), 0);
	ASSERT_EQ(theSessions.size(), 3u);
	EXPECT_EQ(theSessions[0].userName, "kept");
	EXPECT_EQ(theSessions[2].userName, "eve");
	// The same request is fed a second reply; a zero count adds nothing and does not clear the
	// three sessions already held.
	EXPECT_EQ(qvtest::feedReply(theWho, WireBytes().u32(0)), 0);
	EXPECT_EQ(theSessions.size(), 3u);

	std::vector<un32> theIds{7};
	vuzNReqGetGroupMembers theMembers(1, theIds);
	EXPECT_EQ(qvtest::feedReply(theMembers, WireBytes().u32(2).u32(8).u32(9)), 0);
	EXPECT_EQ(theIds, (std::vector<un32>{7, 8, 9}));

	std::set<vuzNamedIdentity> theIdentities;
	vuzNReqGetNamedIdentities theNamed(theIdentities);
	// The set compares by id alone. "first" and "same id" differ in their leading byte but share
	// id 20, so the later one is dropped; "group" with id 3 sorts ahead of "first".
	EXPECT_EQ(qvtest::feedReply(theNamed, WireBytes()
	                                          .u32(3)
	                                          .u8(1).u32(20).text("first").flag(false)
	                                          .u8(2).u32(20).text("same id").flag(true)
	                                          .u8(2).u32(3).text("group").flag(false)),
	          0);
	ASSERT_EQ(theIdentities.size(), 2u);
	EXPECT_EQ(theIdentities.begin()->name, "group");
	EXPECT_EQ(theIdentities.rbegin()->name, "first");
}

TEST(vuzNetRequest, CountsBeyondTheReplyFailWithoutAllocating)
{
	std::vector<vuzSessionInfo> theSessions;
	vuzNReqWho theWho(theSessions);
	EXPECT_THROW(qvtest::feedReply(theWho, WireBytes().u32(0xFFFFFFFF).u32(0)), std::out_of_range);
	EXPECT_TRUE(theSessions.empty());
	// A capacity of 0 shows that no memory was reserved from the count. Reserving first would ask
	// for over four billion sessions on the word of an eight-byte reply.
	EXPECT_EQ(theSessions.capacity(), 0u);

	std::vector<un32> theIds;
	vuzNReqGetUserGroups theGroups(1, theIds);
	// Two whole ids follow the count, yet neither is stored, so the count is held against the
	// bytes left before the first element is read.
	EXPECT_THROW(qvtest::feedReply(theGroups, WireBytes().u32(0xFFFFFFFF).u32(1).u32(2)), std::out_of_range);
	EXPECT_EQ(theIds.capacity(), 0u);

	std::map<un32, vuzScopeMonitor> theMonitors;
	// 0x40000000 elements of four bytes make 2^32, which wraps to 0 in 32 bits. A size check that
	// multiplied in 32 bits would let this count through.
	const std::string theBytes = WireBytes().u32(0x40000000).u32(1);
	qvNetReader theReader(theBytes.data(), static_cast<un32>(theBytes.size()));
	EXPECT_THROW(vuzReadMap(theReader, theMonitors), std::out_of_range);
	std::set<std::string> theTexts;
	// A fresh reader on the same bytes, since the first one has already failed.
	qvNetReader theTextReader(theBytes.data(), static_cast<un32>(theBytes.size()));
	EXPECT_THROW(vuzReadSet(theTextReader, theTexts), std::out_of_range);
}

// Key 9 comes twice, and the map keeps the entry with "a". The second monitor is still read in
// full, as the reader ends exactly at the end; skipping it unread would leave whatever follows a
// map misaligned.
TEST(vuzNetRequest, ScopeMonitorMapKeepsTheFirstEntryOfAKey)
{
	const std::string theMonitor = WireBytes().flag(true).flag(false).flag(false).u32(1).u32(2).text("a").text("b");
	const std::string theOther = WireBytes().flag(false).flag(false).flag(false).u32(3).u32(4).text("c").text("d");
	const std::string theBytes = WireBytes().u32(2).u32(9).raw(theMonitor).u32(9).raw(theOther);
	std::map<un32, vuzScopeMonitor> theMonitors;
	qvNetReader theReader(theBytes.data(), static_cast<un32>(theBytes.size()));
	vuzReadMap(theReader, theMonitors);
	ASSERT_EQ(theMonitors.size(), 1u);
	EXPECT_EQ(theMonitors[9].text1, "a");
	EXPECT_EQ(theReader.count(), theReader.size());
}
