// Requests that change the stand-in's zones and servers: each test starts a stand-in of its
// own. Saved zones, new zones, options and logs are seen by the requests after them, and every
// change leaves an entry in the object history.
#include <gtest/gtest.h>

#include <ctime>

#include "sxStandinTest.h"

using sxtest::Bytes;

namespace
{
constexpr un32 kNone = 0xFFFFFFFFu;

Bytes& record(Bytes& ioBytes, const std::string& inName, un16 inType, const std::string& inData, un32 inId = kNone,
              const std::string& inTTL = "", const std::string& inComment = "", un32 inAging = 0)
{
	return ioBytes.text(inName).text(inTTL).u16(inType).text(inData).text(inComment).u32(inAging).u8(1).u32(inId);
}
Bytes& noRecord(Bytes& ioBytes)
{
	return record(ioBytes, "", 0, "");
}
Bytes& entry(Bytes& ioBytes, un8 inKind, un32 inPrevious = kNone)
{
	return ioBytes.u8(inKind).u32(kNone).u32(kNone).u32(inPrevious);
}
// UpdateZone's head: zone, save comment, range, the two flags (0, 1), replaced 0, entry count.
Bytes updateHead(un32 inZone, const std::string& inComment, un32 inRange, un32 inCount)
{
	Bytes theBytes;
	theBytes.u32(inZone).text(inComment).u32(inRange).u8(0).u8(1).u8(0).u32(inCount);
	return theBytes;
}

class sxDNSChangesTest : public ::testing::Test
{
protected:
	void start(const std::string& inFixture)
	{
		itsStandin = std::make_unique<qvtest::StandinProcess>(QV_STANDIN_BINARY,
		    qvtest::StandinOptions(sxtest::fixturePath(inFixture)).plain());
		ASSERT_TRUE(itsStandin->start());
		itsUser = sxtest::logOn(*itsStandin, "u", "p");
		ASSERT_TRUE(itsUser);
	}
	std::string ask(un16 inType, const std::string& inPayload)
	{
		std::string theReply;
		std::string theText;
		EXPECT_EQ(sxtest::request(*itsUser, inType, inPayload, &theReply, &theText), 0) << inType << ": " << theText;
		return theReply;
	}
	void expectGolden(const char* inName, un16 inType, const std::string& inPayload, const char* inGolden)
	{
		EXPECT_EQ(sxtest::matchGolden(inGolden, ask(inType, inPayload)), "") << inName;
	}
	void expectReply(const char* inName, un16 inType, const std::string& inPayload, const std::string& inExpected)
	{
		EXPECT_EQ(sxtest::hex(ask(inType, inPayload)), sxtest::hex(inExpected)) << inName;
	}

	std::unique_ptr<qvtest::StandinProcess> itsStandin;
	qvtest::HandlerPtr itsUser;
};
}

TEST_F(sxDNSChangesTest, ASavedChangeListIsAppliedToTheStoredZone)
{
	start("dns.json");
	Bytes theList = updateHead(20, "web and mail", 40, 4);
	// 0: a new A record without data after www (1003): it gets an address of range 40.
	record(noRecord(entry(theList, 1, 1003)), "new", 1, "", kNone, "", "assigned");
	// 1: mail (1004) moves to another address.
	record(record(entry(theList, 2), "mail.example.com.", 1, "192.0.2.11", 1004), "mail", 1, "192.0.2.15", 1004, "600");
	// 2: ftp (1005) goes.
	noRecord(record(entry(theList, 3), "ftp.example.com.", 5, "www.example.com.", 1005));
	// 3: another A record without data, where nothing was above it: the range has no address left.
	record(noRecord(entry(theList, 1)), "extra", 1, "");
	expectGolden("UpdateZone", 0x401D, theList, "updatezone-filled.txt");
	expectGolden("OpenZone after the save", 0x2089, Bytes().u32(20), "openzone-saved.txt");

	// A list that changes the SOA keeps the client's serial.
	Bytes theSOA = updateHead(20, "", kNone, 1);
	const std::string theOld = "ns1.example.com.\thostmaster.example.com.\t2024010102\t3600\t600\t86400\t300";
	const std::string theNew = "ns1.example.com.\thostmaster.example.com.\t5\t3600\t600\t86400\t300";
	record(record(entry(theSOA, 2), "example.com.", 6, theOld, 1001), "", 6, theNew, 1001);
	expectReply("UpdateZone of the SOA", 0x401D, theSOA,
	            Bytes().u32(1).text("5").u32(0).u32(0).u32(1).text("Zone example.com. was saved with warnings"));
	// An empty list still raises the serial.
	expectReply("UpdateZone without entries", 0x401D, updateHead(20, "", kNone, 0),
	            Bytes().u32(1).text("6").u32(0).u32(0).u32(1).text("Zone example.com. was saved with warnings"));
	// Entries of an ignored kind and of records not stored change nothing.
	Bytes theNothing = updateHead(20, "", kNone, 2);
	noRecord(noRecord(entry(theNothing, 0)));
	noRecord(record(entry(theNothing, 3), "gone", 1, "10.0.0.1", 999999));
	expectReply("UpdateZone of nothing stored", 0x401D, theNothing,
	            Bytes().u32(1).text("7").u32(0).u32(0).u32(1).text("Zone example.com. was saved with warnings"));
	// The search finds the created record.
	expectReply("RecordQuery of the created record", 0x208A,
	            Bytes().u16(1).u8(0).u8(0).text("NEW").u8(0).u32(1).u32(20),
	            Bytes().u32(1).u32(20).u32(2003).text("new").text("").u16(1).text("192.0.2.12").text("assigned").u8(1));

	// The history lists the save with the user and the comment.
	const std::string theHistory = ask(0x208B, Bytes().u32(20).u32(4).text("u").u32(0).u32(0).u32(1).text("create"));
	const un32 theNow = static_cast<un32>(std::time(nullptr));
	const std::string theHead = Bytes().text("example.com.").u32(20).u32(4);
	ASSERT_GT(theHistory.size(), theHead.size() + 4);
	EXPECT_EQ(theHistory.substr(0, theHead.size()), theHead);
	const std::string theTime = theHistory.substr(theHead.size(), 4);
	const un32 theStamp = (un32(un8(theTime[0])) << 24) | (un32(un8(theTime[1])) << 16) | (un32(un8(theTime[2])) << 8) |
	                      un32(un8(theTime[3]));
	EXPECT_LE(theStamp, theNow);
	EXPECT_GE(theStamp + 600, theNow);
	EXPECT_EQ(theHistory.substr(theHead.size() + 4),
	          Bytes().text("u").text("web and mail")
	              .text("create\tnew\t1\t192.0.2.12\nmodify\tmail\t1\t192.0.2.15\ndelete\tftp.example.com.\t5\t"
	                    "www.example.com.\ncreate\textra\t1\t")
	              .str());
}

TEST_F(sxDNSChangesTest, CreatedRecordsGoAfterTheRecordNamedAboveThem)
{
	start("dns.json");
	Bytes theList = updateHead(20, "", kNone, 6);
	// a and then b after www (1003): b follows a, the record this list put there before it.
	record(noRecord(entry(theList, 1, 1003)), "a", 1, "10.0.0.1");
	record(noRecord(entry(theList, 1, 1003)), "b", 1, "10.0.0.2");
	// c after a (2003), made by this list: between a and b.
	record(noRecord(entry(theList, 1, 2003)), "c", 1, "10.0.0.3");
	// ftp (1005) goes; d after it goes to the end, and so does e, with nothing above it.
	noRecord(record(entry(theList, 3), "ftp.example.com.", 5, "www.example.com.", 1005));
	record(noRecord(entry(theList, 1, 1005)), "d", 1, "10.0.0.4");
	record(noRecord(entry(theList, 1)), "e", 1, "10.0.0.5");
	ask(0x401D, theList);
	expectGolden("OpenZone after the save", 0x2089, Bytes().u32(20), "openzone-placed.txt");
}

TEST_F(sxDNSChangesTest, NewZonesContinueAboveTheHighestIDs)
{
	start("dns.json");
	// Make 192.0.2.12 used first, so that the new zone's A record gets 192.0.2.11 once mail moved.
	Bytes theList = updateHead(20, "", 40, 2);
	record(noRecord(entry(theList, 1, 1003)), "new", 1, "");
	record(record(entry(theList, 2), "mail.example.com.", 1, "192.0.2.11", 1004), "mail", 1, "192.0.2.15", 1004);
	ask(0x401D, theList);

	Bytes theCreate;
	theCreate.u32(5).text("").text("new.example.").u8(0).text("a new zone").u32(40).u8(0).u8(1);
	theCreate.u32(1).u32(3).text("Owner: ops");
	theCreate.u32(2);
	record(theCreate, "new.example.", 6, "ns1.new.example.\thostmaster.new.example.\t9\t3600\t600\t86400\t300");
	record(theCreate, "host", 1, "");
	theCreate.u8(0).text("");
	expectGolden("CreateZone", 0x401C, theCreate, "createzone-filled.txt");
	expectReply("OpenZone of the new zone", 0x2089, Bytes().u32(22),
	            Bytes().u32(0).u16(0).u8(0).u32(2).u32(2004).text("new.example.").text("").u16(6)
	                .text("ns1.new.example.\thostmaster.new.example.\t9\t3600\t600\t86400\t300").text("").u32(0).u8(1)
	                .u32(2005).text("host").text("").u16(1).text("192.0.2.11").text("").u32(0).u8(1).u32(0));

	const std::string theSlave = Bytes().u32(5).text("inside").text("slave.example.").u8(1).u8(0).u8(0).text("").u8(0)
	                                 .u8(0).u32(1).u32(0).u32(0).u32(0xFFFF).u32(0xC0000235).u32(kNone).text("slave");
	expectGolden("CreateSlaveZone", 0x2075, theSlave, "createslavezone-filled.txt");

	// A restored zone opens with the records sent, under new IDs, aging kept.
	Bytes theRestore;
	theRestore.u32(5).text("").text("restored.example.").u8(0).u32(3);
	record(theRestore, "", 300, "", kNone, "3600");
	record(theRestore, "restored.example.", 6, "ns.restored.example.\th.restored.example.\t3\t1\t1\t1\t1");
	record(theRestore, "dyn", 1, "10.9.9.9", kNone, "", "dynamic", 7200);
	expectReply("ZoneRestore", 0x20B6, theRestore, "");
	Bytes theBackup;
	theBackup.u32(3);
	record(theBackup, "", 300, "", 2006, "3600");
	record(theBackup, "restored.example.", 6, "ns.restored.example.\th.restored.example.\t3\t1\t1\t1\t1", 2007);
	record(theBackup, "dyn", 1, "10.9.9.9", 2008, "", "dynamic", 7200);
	expectReply("ZoneBackup of the restored zone", 0x20B5, Bytes().u32(24), theBackup);

	// Deleted zones open empty; their IDs are not given again.
	expectReply("DeleteZones", 0x208D, Bytes().u32(2).u32(22).u32(99).text("gone"), "");
	expectReply("OpenZone of a deleted zone", 0x2089, Bytes().u32(22), Bytes().u32(0).u16(0).u8(0).u32(0).u32(0));
	expectReply("CreateZone after a delete", 0x401C,
	            Bytes().u32(5).text("").text("again.example.").u8(0).text("").u32(kNone).u8(0).u8(1).u32(0).u32(0).u8(0)
	                .text(""),
	            Bytes().u32(25).text("").u32(0).u32(0));
	const std::string theDeletion = ask(0x208B, Bytes().u32(22).u32(4).text("").u32(0).u32(0).u32(kNone).text("delete"));
	EXPECT_EQ(theDeletion.substr(0, 21), Bytes().text("new.example.").u32(22).u32(4).str());
	EXPECT_EQ(theDeletion.substr(25), Bytes().text("u").text("gone").text("delete zone").str());
}

TEST_F(sxDNSChangesTest, OptionsLogsAndStateChange)
{
	start("dns.json");
	const std::string theOptions = Bytes().u32(2).text("allow-update").text("any").text("also-notify").text("192.0.2.9");
	expectGolden("SaveZoneOptions", 0x4022, Bytes().u32(21).u32(5).u8(1).u8(0).text("options").str() + theOptions,
	             "savezoneoptions-filled.txt");
	expectReply("GetZoneOptions after the save", 0x4021, Bytes().u32(21).u32(5).u8(1), Bytes().u8(0).str() + theOptions);

	const std::string theServerOptions = Bytes().u32(1).text("recursion").text("yes");
	expectGolden("SetServerOptions", 0x4013, Bytes().u32(5).u8(1).text("").str() + theServerOptions,
	             "setserveroptions-filled.txt");
	expectReply("GetServerOptions after the save", 0x4012, Bytes().u32(5), Bytes().u8(1).str() + theServerOptions);

	expectReply("ClearServerLog", 0x4015, Bytes().u32(5).text("cleared"), "");
	expectReply("GetServerLog after clearing", 0x4014, Bytes().u32(5).u32(0).u32(0x00100000), Bytes().u32(0).u8(1).u32(0));
	expectReply("EnableZone", 0x4020, Bytes().u32(20).u8(0), "");

	// Each change is in the history of its object, with the user and the save comment.
	const std::string theServer = ask(0x208B, Bytes().u32(5).u32(2).text("u").u32(0).u32(0).u32(kNone).text(""));
	EXPECT_NE(theServer.find(Bytes().text("u").text("").text("server options").str()), std::string::npos);
	EXPECT_NE(theServer.find(Bytes().text("u").text("cleared").text("clear log").str()), std::string::npos);
	const std::string theZones = ask(0x208B, Bytes().u32(kNone).u32(4).text("U").u32(0).u32(0).u32(kNone).text(""));
	EXPECT_NE(theZones.find(Bytes().text("u").text("options").text("zone options").str()), std::string::npos);
	EXPECT_NE(theZones.find(Bytes().text("u").text("").text("disable zone").str()), std::string::npos);
}

TEST_F(sxDNSChangesTest, ChangesOfUnknownObjectsAnswerEmpty)
{
	start("minimal.json");
	Bytes theList = updateHead(20, "", kNone, 1);
	record(noRecord(entry(theList, 1)), "a", 1, "10.0.0.1");
	expectGolden("UpdateZone", 0x401D, theList, "updatezone-empty.txt");
	expectGolden("CreateZone", 0x401C,
	             Bytes().u32(5).text("").text("z.example.").u8(0).text("").u32(kNone).u8(0).u8(1).u32(0).u32(0).u8(0).text(""),
	             "createzone-empty.txt");
	expectGolden("CreateSlaveZone", 0x2075,
	             Bytes().u32(5).text("").text("s.example.").u8(1).u8(0).u8(0).text("").u8(0).u8(0).u32(0).u32(kNone).text(""),
	             "createslavezone-empty.txt");
	expectGolden("SaveZoneOptions", 0x4022, Bytes().u32(99).u32(5).u8(1).u8(0).text("").u32(0), "savezoneoptions-empty.txt");
	expectGolden("SetServerOptions", 0x4013, Bytes().u32(5).u8(1).text("").u32(0), "setserveroptions-empty.txt");
	expectGolden("ZoneRestore", 0x20B6, Bytes().u32(5).text("").text("r.example.").u8(0).u32(0), "no-reply-body.txt");
	// The restored zone took the next ID and has no records.
	expectReply("OpenZone of the restored zone", 0x2089, Bytes().u32(3), Bytes().u32(0).u16(0).u8(0).u32(0).u32(0));
}
