// The zone, DNS-server and history replies, byte for byte, against reply bytes written by hand;
// payload strictness; changes applied to the stored zones and seen by the requests after them.
#include <gtest/gtest.h>

#include <chrono>

#include "sxStandinTest.h"

using sxtest::Bytes;

namespace
{
// All bits set stands for "none" in these payloads: no record ID or row in a change entry, no
// limit in a history query. As the object of GetObjectLog it matches the objects of the given type
// whatever their ID.
constexpr un32 kNone = 0xFFFFFFFFu;

// A Bytes chain turns into itsPayload's string when a table is built. itsGolden names the file
// that matchGolden compares with, so cases that share a file must get the same reply.
struct GoldenCase
{
	const char* itsName;
	un16 itsType;
	std::string itsPayload;
	const char* itsGolden;
};

// A record in the change-list order: owner, TTL, type, data, comment, aging, enabled, ID.
Bytes& record(Bytes& ioBytes, const std::string& inName, un16 inType, const std::string& inData, un32 inId = kNone,
              const std::string& inTTL = "", const std::string& inComment = "", un32 inAging = 0, bool inEnabled = true)
{
	// The chain is the wire order, so it must not be rearranged. An empty text takes one byte:
	// four texts, a u16, two u32 and a u8 make 4 + 2 + 8 + 1 = 15 bytes for an empty record.
	return ioBytes.text(inName).text(inTTL).u16(inType).text(inData).text(inComment).u32(inAging).u8(inEnabled ? 1 : 0).u32(
	    inId);
}
// An empty record: 15 bytes.
Bytes& noRecord(Bytes& ioBytes)
{
	// An empty record is not all zeros: the defaults put 1 in the enabled byte and kNone in the
	// ID.
	return record(ioBytes, "", 0, "");
}
// The head of a change-list entry: kind, old row, new row, the ID of the record above.
Bytes& entry(Bytes& ioBytes, un8 inKind, un32 inPrevious = kNone)
{
	// The head alone is not an entry: two records must follow it. With empty ones an entry takes
	// 13 + 15 + 15 = 43 bytes.
	return ioBytes.u8(inKind).u32(kNone).u32(kNone).u32(inPrevious);
}
Bytes& address(Bytes& ioBytes, un8 inA, un8 inB, un8 inC, un8 inD)
{
	return ioBytes.u32(0).u32(0).u32(0xFFFF).u8(inA).u8(inB).u8(inC).u8(inD);
}

// GetObjectLog: object, type, user, start, end, limit, data text.
std::string objectLog(un32 inObject, un32 inType, const std::string& inUser = "", un32 inStart = 0, un32 inEnd = 0,
                      un32 inLimit = kNone, const std::string& inData = "")
{
	// The defaults leave each filter open: empty texts, 0 for both dates, kNone as the limit. A
	// limit of 0 is a real limit and gets no entries.
	return Bytes().u32(inObject).u32(inType).text(inUser).u32(inStart).u32(inEnd).u32(inLimit).text(inData);
}
std::string logPage(un32 inServer, un32 inOffset, un32 inSize = 0x00100000)
{
	// The default size of 1 MiB is far above the filled fixture's 10 bytes a page, so there the
	// fixture decides where a page ends.
	return Bytes().u32(inServer).u32(inOffset).u32(inSize);
}
std::string recordQuery(un16 inType, const std::string& inText, const std::vector<un32>& inZones)
{
	// The bytes 1 and 2 are the criteria, the byte after the text is the flag. The count must
	// equal the number of IDs written after it. The size is 10 bytes, plus the text's length, plus
	// 4 for each zone.
	Bytes theBytes;
	theBytes.u16(inType).u8(1).u8(2).text(inText).u8(0).u32(static_cast<un32>(inZones.size()));
	for (const un32 theZone : inZones)
		theBytes.u32(theZone);
	return theBytes;
}

// A failed ASSERT leaves this helper but not the calling test, so the loop goes on with the next
// case.
void expectGolden(qvNetObjectHandler& inHandler, const GoldenCase& inCase)
{
	std::string theReply;
	std::string theText;
	ASSERT_EQ(sxtest::request(inHandler, inCase.itsType, inCase.itsPayload, &theReply, &theText), 0)
	    << inCase.itsName << ": " << theText;
	// matchGolden returns an empty text on a match; any other text is printed as the failure.
	EXPECT_EQ(sxtest::matchGolden(inCase.itsGolden, theReply), "") << inCase.itsName;
}

void expectReply(qvNetObjectHandler& inHandler, const char* inName, un16 inType, const std::string& inPayload,
                 const std::string& inExpected)
{
	std::string theReply;
	std::string theText;
	ASSERT_EQ(sxtest::request(inHandler, inType, inPayload, &theReply, &theText), 0) << inName << ": " << theText;
	EXPECT_EQ(sxtest::hex(theReply), sxtest::hex(inExpected)) << inName;
}

// One stand-in per fixture for the read-only cases.
class sxDNSGoldenTest : public ::testing::Test
{
protected:
	// Runs once, before the suite's first test. Both processes must have started before a user can
	// log on. release() gives up the smart pointers' ownership, so TearDownTestSuite has to free
	// the handlers.
	static void SetUpTestSuite()
	{
		sFilled = new qvtest::StandinProcess(QV_STANDIN_BINARY,
		    qvtest::StandinOptions(sxtest::fixturePath("dns.json")).plain());
		sEmpty = new qvtest::StandinProcess(QV_STANDIN_BINARY,
		    qvtest::StandinOptions(sxtest::fixturePath("minimal.json")).plain());
		ASSERT_TRUE(sFilled->start());
		ASSERT_TRUE(sEmpty->start());
		sUser = sxtest::logOn(*sFilled, "u", "p").release();
		sEmptyUser = sxtest::logOn(*sEmpty, "u", "p").release();
		ASSERT_TRUE(sUser && sEmptyUser);
	}
	static void TearDownTestSuite()
	{
		// The handlers go first, while the processes they are connected to still exist.
		for (qvNetObjectHandler* theHandler : {sUser, sEmptyUser})
			qvtest::HandlerDeleter()(theHandler);
		delete sFilled;
		delete sEmpty;
	}

	// The tests of the suite share these, so a change that one test gets accepted stays for those
	// after it. The filled goldens hold only while sFilled's zones and logs are as loaded.
	static qvtest::StandinProcess* sFilled;
	static qvtest::StandinProcess* sEmpty;
	static qvNetObjectHandler* sUser;
	static qvNetObjectHandler* sEmptyUser;
};
qvtest::StandinProcess* sxDNSGoldenTest::sFilled = nullptr;
qvtest::StandinProcess* sxDNSGoldenTest::sEmpty = nullptr;
qvNetObjectHandler* sxDNSGoldenTest::sUser = nullptr;
qvNetObjectHandler* sxDNSGoldenTest::sEmptyUser = nullptr;
}

TEST_F(sxDNSGoldenTest, FilledReplies)
{
	// Backup, ReloadZone and ServerReload must leave zone 20 as it was: PayloadsMustBeReadExactly
	// compares it with the same OpenZone golden again.
	const GoldenCase theCases[] = {
	    {"OpenZone from a zone file", 0x2089, Bytes().u32(20), "openzone-filled.txt"},
	    {"OpenZone listed", 0x2089, Bytes().u32(21), "openzone-listed.txt"},
	    {"ZoneBackup", 0x20B5, Bytes().u32(21), "zonebackup-filled.txt"},
	    {"RecordQuery", 0x208A, recordQuery(255, "INSIDE", {20, 21, 99}), "recordquery-filled.txt"},
	    {"GetZoneOptions", 0x4021, Bytes().u32(20).u32(5).u8(1), "getzoneoptions-filled.txt"},
	    {"ServerStat", 0x4011, Bytes().u32(5), "serverstat-filled.txt"},
	    {"GetServerOptions", 0x4012, Bytes().u32(5), "getserveroptions-filled.txt"},
	    {"GetServerLog", 0x4014, logPage(5, 0), "getserverlog-filled.txt"},
	    {"GetObjectLog", 0x208B, objectLog(kNone, 4, "BOB"), "getobjectlog-filled.txt"},
	    {"SystemMessageQuery", 0x20BD, Bytes().u32(3).text("saved").u32(0).u32(0).u32(100),
	     "systemmessagequery-filled.txt"},
	    {"Backup", 0x20B0, Bytes().text("nightly").u8(1), "no-reply-body.txt"},
	    {"ReloadZone", 0x401F, Bytes().u32(20), "no-reply-body.txt"},
	    {"ServerReload", 0x4016, Bytes().u32(5).u8(1), "no-reply-body.txt"},
	};
	for (const GoldenCase& theCase : theCases)
		expectGolden(*sUser, theCase);
}

TEST_F(sxDNSGoldenTest, EmptyReplies)
{
	const GoldenCase theCases[] = {
	    {"OpenZone", 0x2089, Bytes().u32(20), "openzone-empty.txt"},
	    {"ZoneBackup", 0x20B5, Bytes().u32(20), "zonebackup-empty.txt"},
	    {"RecordQuery", 0x208A, recordQuery(255, "", {20}), "recordquery-empty.txt"},
	    {"GetZoneOptions", 0x4021, Bytes().u32(20).u32(5).u8(1), "getzoneoptions-empty.txt"},
	    {"ServerStat", 0x4011, Bytes().u32(5), "serverstat-empty.txt"},
	    {"GetServerOptions", 0x4012, Bytes().u32(5), "getserveroptions-empty.txt"},
	    {"GetServerLog", 0x4014, logPage(5, 0), "getserverlog-empty.txt"},
	    {"GetObjectLog", 0x208B, objectLog(kNone, 4), "getobjectlog-empty.txt"},
	    {"SystemMessageQuery", 0x20BD, Bytes().u32(0).text("").u32(0).u32(0).u32(0), "systemmessagequery-empty.txt"},
	    {"Backup", 0x20B0, Bytes().text("").u8(0), "no-reply-body.txt"},
	    {"ReloadZone", 0x401F, Bytes().u32(20), "no-reply-body.txt"},
	    {"ServerReload", 0x4016, Bytes().u32(5).u8(0), "no-reply-body.txt"},
	    {"EnableZone", 0x4020, Bytes().u32(20).u8(0), "no-reply-body.txt"},
	    {"ClearServerLog", 0x4015, Bytes().u32(5).text(""), "no-reply-body.txt"},
	    {"DeleteZones", 0x208D, Bytes().u32(0).text(""), "no-reply-body.txt"},
	};
	for (const GoldenCase& theCase : theCases)
		expectGolden(*sEmptyUser, theCase);
}

TEST_F(sxDNSGoldenTest, SearchesAndFilters)
{
	struct Case
	{
		const char* itsName;
		un16 itsType;
		std::string itsPayload;
		std::string itsExpected;
	};
	// A found record has a layout of its own: zone and record ID come first, and there is no
	// aging. The blank before "mail server" is part of the stored comment.
	const std::string theMail = Bytes().u32(20).u32(1004).text("mail.example.com.").text("").u16(1).text("192.0.2.11")
	                                .text(" mail server").u8(1);
	// A history entry is the object's name, ID and type, then time, user, comment and data. The
	// filter "MODIFY" finds this one by the first word of its data, without regard to case.
	const std::string theBob = Bytes().text("example.com.").u32(20).u32(4).u32(1700000200).text("Bob").text("mail moved")
	                               .text("modify\tmail\t1\t192.0.2.11");
	const std::string theAlice = Bytes().text("example.com.").u32(20).u32(4).u32(1700000000).text("alice")
	                                 .text("first version").text("create zone");
	const std::string theServer = Bytes().text("ns1.example.com.").u32(5).u32(2).u32(1700000100).text("bob").text("")
	                                  .text("server options");
	// History replies have no count in front, so no match is an empty reply. Entries come oldest
	// first, yet a limit keeps the newest: with 1, Bob's of 1700000200 stays and Alice's goes. The
	// end date is inclusive, as 1700000000 still gets Alice's entry of that very second.
	const Case theCases[] = {
	    {"A records with 11 in the data", 0x208A, recordQuery(1, ".11", {20}), Bytes().u32(1).str() + theMail},
	    {"the owner matches without case", 0x208A, recordQuery(255, "MAIL.Example", {20}), Bytes().u32(1).str() + theMail},
	    {"a type that no record has", 0x208A, recordQuery(28, "", {20, 21}), Bytes().u32(0)},
	    {"no zones", 0x208A, recordQuery(255, "", {}), Bytes().u32(0)},
	    {"one zone's history", 0x208B, objectLog(20, 4), theAlice + theBob},
	    {"the newest entry only", 0x208B, objectLog(20, 4, "", 0, 0, 1), theBob},
	    {"a limit of 0", 0x208B, objectLog(20, 4, "", 0, 0, 0), ""},
	    {"from a date", 0x208B, objectLog(kNone, 4, "", 1700000001), theBob},
	    {"up to a date", 0x208B, objectLog(kNone, 4, "", 0, 1700000000), theAlice},
	    {"by data", 0x208B, objectLog(kNone, 4, "", 0, 0, kNone, "MODIFY"), theBob},
	    {"another object type", 0x208B, objectLog(kNone, 2), theServer},
	    {"a user by the whole name", 0x208B, objectLog(kNone, 4, "bo"), ""},
	    {"the second log page", 0x4014, logPage(5, 10),
	     Bytes().u32(20).u8(0).u32(10).str() + "ine two\nli"},
	    {"a page smaller than the fixture's", 0x4014, logPage(5, 0, 9), Bytes().u32(9).u8(1).u32(9).str() + "line one\n"},
	    {"an offset beyond the end", 0x4014, logPage(5, 1000), Bytes().u32(29).u8(1).u32(0)},
	    {"a negative offset", 0x4014, logPage(5, kNone), Bytes().u32(10).u8(0).u32(10).str() + "line one\nl"},
	    {"an unknown server's log", 0x4014, logPage(6, 0), Bytes().u32(0).u8(1).u32(0)},
	    {"the options of a zone in a view", 0x4021, Bytes().u32(21).u32(5).u8(1), Bytes().u8(0).u32(0)},
	};
	// A log reply is the next offset, a flag, a length and the bytes. From offset 10 come bytes 10
	// to 19, with 20 as the next offset. Offset kNone starts at the beginning, and 1000 is brought
	// back to the log's end, 29. The flag does not mark the end: it is also 1 after 9 of the 29
	// bytes.
	for (const Case& theCase : theCases)
		expectReply(*sUser, theCase.itsName, theCase.itsType, theCase.itsPayload, theCase.itsExpected);
	// The search's criteria and flag are journalled, its text is not.
	const std::string theJournal = sFilled->journal();
	// 17 is the payload size of the first case: 10 fixed bytes, 3 for ".11" and 4 for its one
	// zone.
	EXPECT_NE(theJournal.find("name=RecordQuery size=17 result=0 criteria=1,2 flag=0"), std::string::npos) << theJournal;
	EXPECT_EQ(theJournal.find("MAIL.Example"), std::string::npos);
}

TEST_F(sxDNSGoldenTest, TheServerLogIsFollowedPageByPageToItsEnd)
{
	std::string theLog;
	un32 theOffset = 0;
	// 29 bytes in pages of 10: three pages, then an empty one at the end.
	for (int i = 0; i < 10; ++i)
	{
		std::string theReply;
		ASSERT_EQ(sxtest::request(*sUser, 0x4014, logPage(5, theOffset), &theReply), 0);
		// The head is 9 bytes: next offset at 0, flag at 4, length at 5. This check must come
		// before theU32, because operator[] does not check its index.
		ASSERT_GE(theReply.size(), 9u);
		// Reads a big-endian number. The cast to un8 comes first because char may be signed: 0x80
		// would otherwise widen to 0xFFFFFF80 and overwrite the higher bytes.
		const auto theU32 = [&](size_t inAt) {
			return (un32(un8(theReply[inAt])) << 24) | (un32(un8(theReply[inAt + 1])) << 16) |
			       (un32(un8(theReply[inAt + 2])) << 8) | un32(un8(theReply[inAt + 3]));
		};
		const un32 theLength = theU32(5);
		ASSERT_EQ(theReply.size(), 9u + theLength);
		if (theLength == 0)
		{
			// At the end the reply repeats the offset asked for, so a caller that asks again goes
			// on from the same place.
			EXPECT_EQ(theU32(0), theOffset);
			break;
		}
		theLog += theReply.substr(9);
		theOffset = theU32(0);
	}
	EXPECT_EQ(theLog, "line one\nline two\nline three\n");
	EXPECT_EQ(theOffset, 29u);
}

TEST_F(sxDNSGoldenTest, PayloadsMustBeReadExactly)
{
	struct Case
	{
		const char* itsName;
		un16 itsType;
		std::string itsPayload;
	};
	// This head takes 17 bytes, the last four of them the entry count. The count-too-large case
	// drops it with substr(17) and puts its own head before the entry, so a change here must
	// change that number too.
	Bytes theUpdate;
	theUpdate.u32(20).text("c").u32(kNone).u8(0).u8(1).u8(0).u32(1);
	record(entry(theUpdate, 3), "", 0, "", 1005);
	noRecord(theUpdate);
	Bytes theCreate;
	theCreate.u32(5).text("").text("z.example.").u8(0).text("").u32(kNone).u8(0).u8(1).u32(1).u32(3).text("v").u32(1);
	// record() returns the Bytes it was given, so the fields after the record can be chained on.
	record(theCreate, "z.example.", 1, "10.0.0.1").u8(0).text("");
	Bytes theRestore;
	theRestore.u32(5).text("").text("r.example.").u8(0).u32(1);
	record(theRestore, "", 300, "", kNone, "3600");
	const std::string theSlave = Bytes().u32(5).text("").text("s.example.").u8(1).u8(0).u8(0).text("").u8(0).u8(0)
	                                 .u32(1).u32(0).u32(0).u32(0xFFFF).u32(0xC0000201).u32(kNone).text("");
	const std::string theOptions = Bytes().u32(20).u32(5).u8(1).u8(0).text("").u32(1).text("k").text("v");
	const std::string theServerOptions = Bytes().u32(5).u8(1).text("").u32(1).text("k").text("v");
	const Case theFixed[] = {
	    {"OpenZone", 0x2089, Bytes().u32(20)},
	    {"DeleteZones", 0x208D, Bytes().u32(1).u32(99).text("")},
	    {"Backup", 0x20B0, Bytes().text("t").u8(0)},
	    {"CreateZone", 0x401C, theCreate},
	    {"UpdateZone", 0x401D, theUpdate},
	    {"CreateSlaveZone", 0x2075, theSlave},
	    {"RecordQuery", 0x208A, recordQuery(255, "x", {20})},
	    {"ReloadZone", 0x401F, Bytes().u32(20)},
	    {"EnableZone", 0x4020, Bytes().u32(99).u8(1)},
	    {"GetZoneOptions", 0x4021, Bytes().u32(20).u32(5).u8(1)},
	    {"SaveZoneOptions", 0x4022, Bytes().u32(99).u32(5).u8(1).u8(0).text("").u32(0)},
	    {"ZoneBackup", 0x20B5, Bytes().u32(20)},
	    {"ZoneRestore", 0x20B6, theRestore},
	    {"ServerStat", 0x4011, Bytes().u32(5)},
	    {"GetServerOptions", 0x4012, Bytes().u32(5)},
	    {"SetServerOptions", 0x4013, Bytes().u32(99).u8(1).text("").u32(0)},
	    {"GetServerLog", 0x4014, logPage(5, 0)},
	    {"ClearServerLog", 0x4015, Bytes().u32(99).text("")},
	    {"ServerReload", 0x4016, Bytes().u32(5).u8(0)},
	    {"GetObjectLog", 0x208B, objectLog(kNone, 4)},
	    {"SystemMessageQuery", 0x20BD, Bytes().u32(0).text("").u32(0).u32(0).u32(0)},
	};
	for (const Case& theCase : theFixed)
	{
		const std::string& thePayload = theCase.itsPayload;
		// The unchanged payload is not sent, just its two neighbours in length. The extra byte is
		// a char, as the string literal "\0" would append nothing.
		EXPECT_EQ(sxtest::request(*sEmptyUser, theCase.itsType, thePayload + '\0'), 772) << theCase.itsName << ", a byte more";
		EXPECT_EQ(sxtest::request(*sEmptyUser, theCase.itsType, thePayload.substr(0, thePayload.size() - 1)), 772)
		    << theCase.itsName << ", a byte less";
	}
	// Counts larger than the payload can hold are refused before anything is read into them.
	const Case theCounts[] = {
	    {"UpdateZone, an entry count too large", 0x401D,
	     Bytes().u32(20).text("").u32(kNone).u8(0).u8(1).u8(0).u32(2).str() + theUpdate.str().substr(17)},
	    {"UpdateZone, an unknown entry kind", 0x401D,
	     [] {
		     // entry() and noRecord() take a non-const reference, which a temporary cannot bind
		     // to; hence a named object inside a lambda.
		     Bytes theBytes;
		     theBytes.u32(20).text("").u32(kNone).u8(0).u8(1).u8(0).u32(1);
		     // The innermost call writes first: the head, then two empty records. The entry is
		     // complete, so its kind 5 is what gets refused.
		     noRecord(noRecord(entry(theBytes, 5)));
		     return theBytes.str();
	     }()},
	    {"DeleteZones, a count too large", 0x208D, Bytes().u32(0x40000000).u32(1).text("")},
	    {"RecordQuery, a count too large", 0x208A, Bytes().u16(255).u8(0).u8(0).text("").u8(0).u32(2).u32(20)},
	    {"SetServerOptions, a count too large", 0x4013, Bytes().u32(5).u8(1).text("").u32(3).text("k").text("v")},
	    {"ZoneRestore, a count too large", 0x20B6, Bytes().u32(5).text("").text("r.").u8(0).u32(0xFFFFFFFF)},
	};
	// DeleteZones' count of 0x40000000 at 4 bytes each is 2^32, which wraps to 0 in 32 bits; a
	// check by such a product would let it pass.
	for (const Case& theCase : theCounts)
		EXPECT_EQ(sxtest::request(*sUser, theCase.itsType, theCase.itsPayload), 772) << theCase.itsName;
	// Nothing was changed by a refused request, and the connection still serves.
	expectGolden(*sUser, {"OpenZone after the refusals", 0x2089, Bytes().u32(20), "openzone-filled.txt"});
}

TEST_F(sxDNSGoldenTest, RequestsBeforeLogOnAreRefused)
{
	qvConnectionInfo theInfo;
	// Connected without logging on. The payload does not fit each type: for Backup it would be an
	// empty text, a flag and two bytes too many. The answer is still 770 and not 772, so the
	// log-on is checked before the payload.
	qvtest::HandlerPtr theStranger(sFilled->connect(theInfo));
	ASSERT_TRUE(theStranger);
	for (const un16 theType : {0x2075, 0x2089, 0x208A, 0x208B, 0x208D, 0x20B0, 0x20B5, 0x20B6, 0x20BD, 0x4011, 0x4012,
	                           0x4013, 0x4014, 0x4015, 0x4016, 0x401C, 0x401D, 0x401F, 0x4020, 0x4021, 0x4022})
		EXPECT_EQ(sxtest::request(*theStranger, theType, Bytes().u32(20)), 770) << theType;
	// Types of these families that no caller sends are not answered.
	for (const un16 theType : {0x2074, 0x2088, 0x20AE, 0x20DE, 0x4024, 0x4025, 0x403A})
		EXPECT_EQ(sxtest::request(*sUser, theType, Bytes().u32(20)), 771) << theType;
}
