// The zone requests relayed to DNS servers: creating and saving a zone from a change list (the
// records in putResourceRecord order, the ID last), slave zones, record search, zone options,
// backup and restore.
#include <gtest/gtest.h>

#include <stdexcept>

#include "netrequests/xwNReqCreateSlaveZone.h"
#include "netrequests/xwNReqCreateZone.h"
#include "netrequests/xwNReqEnableZone.h"
#include "netrequests/xwNReqGetZoneOptions.h"
#include "netrequests/xwNReqRecordQuery.h"
#include "netrequests/xwNReqReloadZone.h"
#include "netrequests/xwNReqSaveZoneOptions.h"
#include "netrequests/xwNReqUpdateZone.h"
#include "netrequests/yixNReqZoneBackup.h"
#include "netrequests/yixNReqZoneRestore.h"
#include "support/qvAssertionCapture.h"
#include "support/qvRequestHarness.h"
#include "support/qvWireBytes.h"

using qvtest::WireBytes;

namespace
{
// putResourceRecord order: owner, TTL, type, data, comment, aging, enabled, ID.
std::string putRecord(const std::string& inName, const std::string& inTTL, std::uint16_t inType,
                      const std::string& inData, const std::string& inComment, std::uint32_t inAging, bool inEnabled,
                      std::uint32_t inID)
{
	return WireBytes().text(inName).text(inTTL).u16(inType).text(inData).text(inComment).u32(inAging).flag(inEnabled).u32(
	    inID);
}

// What a record without content looks like on the wire. It fills the unused side of a change
// entry: before for a creation, after for a deletion. 0xFFFFFFFF is the ID of a record that has
// none.
const std::string kEmptyRecord = putRecord("", "", 0, "", "", 0, true, 0xFFFFFFFF);

qvRecordChangeList createAndDelete()
{
	// Two entries, numbered 0 and 1, which is what the address checks below count on. The creation
	// sets only its after record and the deletion only its before record, which carries the real
	// ID 44.
	qvRecordChangeList theList;
	qvRecordChangeList::entry theCreate;
	theCreate.type = qvRecordChangeList::type_create;
	theCreate.newRecNo = 3;
	theCreate.after = qvResourceRecord(nullptr, "host", "", kARecord, "", "", 0, true);
	theList.addEntry(theCreate);
	qvRecordChangeList::entry theDelete;
	theDelete.type = qvRecordChangeList::type_delete;
	theDelete.before = qvResourceRecord(nullptr, 44, "old", "60", kTXTRecord, "\"x\"", "c", 0, true);
	theList.addEntry(theDelete);
	return theList;
}

// The full form of the list: the entry count, then for each entry its type (1 create, 3 delete),
// three numbers, the before record and the after record. The creation's newRecNo 3 is the second
// of the three numbers; those not set go out as 0xFFFFFFFF.
const std::string kCreateAndDelete = WireBytes()
                                         .u32(2)
                                         .u8(1).u32(0xFFFFFFFF).u32(3).u32(0xFFFFFFFF)
                                         .raw(kEmptyRecord)
                                         .raw(putRecord("host", "", 1, "", "", 0, true, 0xFFFFFFFF))
                                         .u8(3).u32(0xFFFFFFFF).u32(0xFFFFFFFF).u32(0xFFFFFFFF)
                                         .raw(putRecord("old", "60", 16, "\"x\"", "c", 0, true, 44))
                                         .raw(kEmptyRecord);

// (entry, ID) and (entry, address) pairs and the error texts of a save reply.
const std::string kPairs = WireBytes().u32(1).u32(0).u32(501).u32(1).u32(0).ipv4(10, 1, 0, 9);
}

TEST(xwZoneSave, CreateZonePayloadCarriesTheRecordsAfterTheChange)
{
	const qvRecordChangeList theList = createAndDelete();
	std::vector<std::pair<un32, un32>> theIDs;
	std::list<std::pair<un32, qvIPv6>> theAddresses;
	// One custom field, sent as the count 1, the field's ID 3 and its text.
	const std::vector<vuzCustomFieldValue> theValues{{3, "blue"}};
	xwNReqCreateZone theRequest;
	theRequest.createZone(12, "internal", "example.com.", &theList, true, zxZoneReplication_partition, "part.example",
	                      "first save", 0xFFFFFFFF, false, true, theValues, &theIDs, &theAddresses);
	// A creation sends no entry types and no before records. The deletion still takes a place, as
	// an empty record, so the count is 2 and a position on the wire equals the entry's position in
	// the list. The replication type and its partition name come after the records, although they
	// are passed before the comment.
	EXPECT_EQ(qvtest::payloadOf(theRequest),
	          WireBytes()
	              .u32(12).text("internal").text("example.com.").u8(1).text("first save").u32(0xFFFFFFFF).u8(0).u8(1)
	              .u32(1).u32(3).text("blue")
	              .u32(2)
	              .raw(putRecord("host", "", 1, "", "", 0, true, 0xFFFFFFFF))
	              .raw(kEmptyRecord)
	              .u8(4).text("part.example")
	              .str());

	// The same object is used again: the second call must replace the whole payload. An empty list
	// and no custom fields each become a count of 0.
	const qvRecordChangeList theEmpty;
	theRequest.createZone(12, "", "e.com.", &theEmpty, false, zxZoneReplication_none, "", "", 7, false, true, {},
	                      &theIDs, &theAddresses);
	EXPECT_EQ(qvtest::payloadOf(theRequest),
	          WireBytes().u32(12).text("").text("e.com.").u8(0).text("").u32(7).u8(0).u8(1).u32(0).u32(0).u8(0).text("").str());
	EXPECT_EQ(theRequest.getType(), 0x401C);
}

TEST(xwZoneSave, CreateZoneReplyIsStrict)
{
	const qvRecordChangeList theList = createAndDelete();
	// The pair {9, 9} is already there to show that the reply's IDs are appended and do not
	// replace what the caller's vector holds.
	std::vector<std::pair<un32, un32>> theIDs{{9, 9}};
	std::list<std::pair<un32, qvIPv6>> theAddresses;
	xwNReqCreateZone theRequest;
	theRequest.createZone(1, "", "e.com.", &theList, false, zxZoneReplication_none, "", "", 7, false, true, {}, &theIDs,
	                      &theAddresses);
	// Zone ID, serial, then the two lists of kPairs: entry 0 got the record ID 501, and entry 0
	// got the address 10.1.0.9.
	EXPECT_EQ(qvtest::feedReply(theRequest, WireBytes().u32(88).text("2024010101").raw(kPairs)), 0);
	EXPECT_EQ(theRequest.getZoneID(), 88u);
	EXPECT_EQ(theRequest.getSerial(), "2024010101");
	EXPECT_EQ(theIDs, (std::vector<std::pair<un32, un32>>{{9, 9}, {0, 501}}));
	ASSERT_EQ(theAddresses.size(), 1u);
	EXPECT_EQ(theAddresses.front().second.asIPAddress().dottedFormat(), "10.1.0.9");
	// Both lists are empty and one byte is left over, which is refused with 772.
	EXPECT_EQ(qvtest::feedReply(theRequest, WireBytes().u32(88).text("").u32(0).u32(0).u8(0)), 772);
	// An address for an entry that the change list of two entries does not have.
	theAddresses.clear();
	// Entries 0 and 1 exist, so 2 is the first number out of range. The reply is refused before
	// the address reaches the caller's list.
	EXPECT_EQ(qvtest::feedReply(theRequest, WireBytes().u32(88).text("").u32(0).u32(1).u32(2).ipv4(10, 1, 0, 9)), 772);
	EXPECT_TRUE(theAddresses.empty());
}

TEST(xwZoneSave, UpdateZonePayloadAndTheSecondCallWins)
{
	const qvRecordChangeList theList = createAndDelete();
	const qvRecordChangeList theEmpty;
	std::vector<std::pair<un32, un32>> theIDs;
	std::list<std::pair<un32, qvIPv6>> theAddresses;
	std::vector<std::string> theErrors;
	xwNReqUpdateZone theRequest;
	theRequest.updateZone(40, &theList, "fixed mx", 6, false, true, false, &theIDs, &theAddresses, &theErrors);
	// Unlike a creation, an update sends whole entries with type, before and after, since the
	// receiver must know which records change. In front stand the zone ID, the comment, the range
	// ID and the three flags in argument order.
	EXPECT_EQ(qvtest::payloadOf(theRequest),
	          WireBytes().u32(40).text("fixed mx").u32(6).u8(0).u8(1).u8(0).raw(kCreateAndDelete).str());
	// The zone category comes first, 3 for dynamic, then the serial, the two pair lists and one
	// error text. The error text does not make the request fail: the result is 0 and the text goes
	// to the caller.
	EXPECT_EQ(qvtest::feedReply(theRequest, WireBytes().u32(3).text("7").raw(kPairs).u32(1).text("bad TTL")), 0);
	EXPECT_EQ(theRequest.getZoneCategory(), voskZoneCategory_dynamic);
	EXPECT_EQ(theRequest.getSerial(), "7");
	EXPECT_EQ(theIDs.size(), 1u);
	EXPECT_EQ(theAddresses.size(), 1u);
	EXPECT_EQ(theErrors, (std::vector<std::string>{"bad TTL"}));

	theRequest.updateZone(41, &theEmpty, "", 0xFFFFFFFF, false, true, true, &theIDs, &theAddresses, &theErrors);
	// Preparing a new update also clears the answer of the last one, so the dynamic category of
	// zone 40 cannot be read as that of zone 41.
	EXPECT_EQ(theRequest.getZoneCategory(), voskZoneCategory_unknown);
	EXPECT_EQ(qvtest::payloadOf(theRequest),
	          WireBytes().u32(41).text("").u32(0xFFFFFFFF).u8(0).u8(1).u8(1).u32(0).str());
}

TEST(xwZoneSave, UpdateZoneReplyFailures)
{
	const qvRecordChangeList theList = createAndDelete();
	// Two kinds of failure are told apart. When a count promises more than the bytes hold, the
	// read throws; when the bytes can be read but break a rule, the result is 772. In the throwing
	// rows itsCode is not compared.
	const struct
	{
		const char* itsWhat;
		std::string itsReply;
		un16 itsCode;
		bool itsThrows;
	} kCases[] = {
	    {"one byte more", WireBytes().u32(1).text("").u32(0).u32(0).u32(0).u8(0), 772, false},
	    {"an error count the reply cannot hold", WireBytes().u32(1).text("").u32(0).u32(0).u32(100).text("a"), 0, true},
	    {"an address count the reply cannot hold", WireBytes().u32(1).text("").u32(0).u32(2).u32(0).ipv4(1, 2, 3, 4), 0,
	     true},
	    // The save writes each address into the entry it names: one that was not sent is malformed.
	    {"an address for the last entry sent", WireBytes().u32(1).text("").u32(0).u32(1).u32(1).ipv4(1, 2, 3, 4).u32(0), 0,
	     false},
	    {"an address for an entry not sent", WireBytes().u32(1).text("").u32(0).u32(1).u32(2).ipv4(1, 2, 3, 4).u32(0),
	     772, false},
	    {"an address for entry 0xFFFFFFFF",
	     WireBytes().u32(1).text("").u32(0).u32(1).u32(0xFFFFFFFF).ipv4(1, 2, 3, 4).u32(0), 772, false},
	};
	for (const auto& theCase : kCases)
	{
		// New targets and a new request for each case, so that nothing a former reply delivered
		// can satisfy or spoil the checks.
		std::vector<std::pair<un32, un32>> theIDs;
		std::list<std::pair<un32, qvIPv6>> theAddresses;
		std::vector<std::string> theErrors;
		xwNReqUpdateZone theRequest;
		theRequest.updateZone(40, &theList, "", 6, false, true, false, &theIDs, &theAddresses, &theErrors);
		if (theCase.itsThrows)
		{
			EXPECT_THROW(qvtest::feedReply(theRequest, theCase.itsReply), std::out_of_range) << theCase.itsWhat;
		}
		else
		{
			EXPECT_EQ(qvtest::feedReply(theRequest, theCase.itsReply), theCase.itsCode) << theCase.itsWhat;
		}
		// A refused reply must leave no address behind, even when the wrong entry number is found
		// only after the address list has begun.
		if (theCase.itsCode == 772)
		{
			EXPECT_TRUE(theAddresses.empty()) << theCase.itsWhat;
		}
	}
}

TEST(xwZoneSave, MissingTargetsAreReportedUnderTheZoneSource)
{
	qvtest::LogCapture theLog(7);
	xwNReqUpdateZone theUpdate;
	theUpdate.updateZone(1, nullptr, "", 0, false, true, false, nullptr, nullptr, nullptr);
	// A null change list is sent like an empty one, with a count of 0, so the payload is still
	// well formed.
	EXPECT_EQ(qvtest::payloadOf(theUpdate), WireBytes().u32(1).text("").u32(0).u8(0).u8(1).u8(0).u32(0).str());
	xwNReqCreateZone theCreate;
	theCreate.createZone(1, "", "e.", nullptr, false, zxZoneReplication_none, "", "", 0, false, true, {}, nullptr, nullptr);
	// The condition is reported as a whole, not target by target as for the server log. The text
	// is compared literally, with the source name and number in it, so the library must go on
	// reporting exactly these.
	EXPECT_TRUE(theLog.contains("Assertion failed.  File: common/netrequests/xwNetRequestZone, line: 302.  Offending "
	                            "command: \"inChangeList && outAssignedAddresses && outErrorMessages\"."));
	EXPECT_TRUE(theLog.contains("Assertion failed.  File: common/netrequests/xwNetRequestZone, line: 79.  Offending "
	                            "command: \"inChangeList && outAssignedAddresses\"."));
	// The reply is still read, into nothing.
	EXPECT_EQ(qvtest::feedReply(theUpdate, WireBytes().u32(1).text("").raw(kPairs).u32(0)), 0);
}

TEST(xwZoneSave, SlaveZonePayloadAndStrictReply)
{
	xwNReqCreateSlaveZone theRequest;
	theRequest.createZone(3, "v", "s.com.", zt_stub, false, zxZoneReplication_domain, "", false, false,
	                      {qvIPv6(qvIPAddress("10.0.0.1"))}, "slave", 0xFFFFFFFF);
	// The stub type goes out as 3 and the domain replication as 2. The address list has its own
	// count, and the comment stands last, after the range ID.
	EXPECT_EQ(qvtest::payloadOf(theRequest),
	          WireBytes()
	              .u32(3).text("v").text("s.com.").u8(3).u8(0).u8(2).text("").u8(0).u8(0)
	              .u32(1).ipv4(10, 0, 0, 1).u32(0xFFFFFFFF).text("slave")
	              .str());
	// A reply of fixed size: the zone ID, the flag that the notification failed, and the category,
	// 1 for static. One byte more gives 772, and a missing category makes the read throw.
	EXPECT_EQ(qvtest::feedReply(theRequest, WireBytes().u32(61).flag(true).u32(1)), 0);
	EXPECT_EQ(theRequest.getZoneID(), 61u);
	EXPECT_TRUE(theRequest.notifyFailed());
	EXPECT_EQ(theRequest.getZoneCategory(), voskZoneCategory_static);
	EXPECT_EQ(qvtest::feedReply(theRequest, WireBytes().u32(61).flag(true).u32(1).u8(0)), 772);
	EXPECT_THROW(qvtest::feedReply(theRequest, WireBytes().u32(61).flag(true)), std::out_of_range);
}

TEST(xwZoneSave, RecordSearchHitsWithoutAging)
{
	vuzRecordQuery theQuery;
	theQuery.criterion1 = 2;
	theQuery.recordType = kAnyRecordType;
	// 0x103 is 259; only its low byte 3 is sent, as the payload below shows.
	theQuery.criterion2 = 0x103; // one byte on the wire
	theQuery.searchText = "Host";
	theQuery.flag = true;
	// One element is there beforehand: hits are appended, so a reply without hits leaves the size
	// at 1 and one hit makes it 2.
	std::vector<vuzRecordQueryResultElem> theHits(1);
	xwNReqRecordQuery theRequest(theQuery, {5, 6}, &theHits);
	// The record type leads in 16 bits, then both criteria, the text in its original case, the
	// flag, and the zones to search as a count and their IDs.
	EXPECT_EQ(qvtest::payloadOf(theRequest),
	          WireBytes().u16(255).u8(2).u8(3).text("Host").u8(1).u32(2).u32(5).u32(6).str());

	EXPECT_EQ(qvtest::feedReply(theRequest, WireBytes().u32(0)), 0);
	EXPECT_EQ(theHits.size(), 1u);
	// Zone ID, then the record ID, owner, TTL, type, data, comment and enabled flag.
	EXPECT_EQ(qvtest::feedReply(theRequest, WireBytes()
	                                            .u32(1)
	                                            .u32(6).u32(901).text("host.example.com.").text("60").u16(1)
	                                            .text("10.0.0.7").text("made").flag(false)),
	          0);
	ASSERT_EQ(theHits.size(), 2u);
	EXPECT_EQ(theHits[1].zoneID, 6u);
	EXPECT_EQ(theHits[1].record.recordID(), 901u);
	EXPECT_EQ(theHits[1].record.name(), "host.example.com.");
	EXPECT_EQ(theHits[1].record.ttl(), "60");
	EXPECT_EQ(theHits[1].record.data(), "10.0.0.7");
	EXPECT_EQ(theHits[1].record.comment(), "made");
	EXPECT_FALSE(theHits[1].record.isEnabled());
	// A hit carries no aging value, so the record keeps 0.
	EXPECT_EQ(theHits[1].record.aging(), 0u);

	// The capture starts only after the correct replies, so the assertion found below belongs to
	// the surplus byte. Here that byte is only logged and the result stays 0, where the create and
	// update replies give 772.
	qvtest::LogCapture theLog(6);
	EXPECT_EQ(qvtest::feedReply(theRequest, WireBytes().u32(0).u8(0)), 0);
	EXPECT_TRUE(theLog.contains("Assertion failed.  File: common/netrequests/xwNetRequestZone, line: 244."));
	// 50000 hits are promised but only one zone ID follows, so the read throws.
	EXPECT_THROW(qvtest::feedReply(theRequest, WireBytes().u32(50000).u32(6)), std::out_of_range);
}

TEST(xwZoneSave, ReloadEnableAndOptions)
{
	xwNReqReloadZone theReload;
	theReload.reloadZone(3);
	// The second call replaces the first: only zone 4 is in the payload.
	theReload.reloadZone(4);
	EXPECT_EQ(qvtest::payloadOf(theReload), WireBytes().u32(4).str());
	// The content of the reply is not looked at, so bytes of any form give 0. The same holds for
	// enabling and disabling a zone.
	EXPECT_EQ(qvtest::feedReply(theReload, "anything"), 0);
	xwNReqEnableZone theDisable(9, false);
	EXPECT_EQ(qvtest::payloadOf(theDisable), WireBytes().u32(9).u8(0).str());
	EXPECT_EQ(qvtest::feedReply(theDisable, "anything"), 0);

	qvProperties theOptions;
	xwNReqGetZoneOptions theGet;
	theGet.getZoneOption(9, 2, true, &theOptions);
	EXPECT_EQ(qvtest::payloadOf(theGet), WireBytes().u32(9).u32(2).u8(1).str());
	EXPECT_EQ(qvtest::feedReply(theGet, WireBytes().flag(true).u32(1).text("notify").text("yes")), 0);
	EXPECT_TRUE(theGet.getResult());
	EXPECT_EQ(theOptions.getString("notify"), "yes");
	// A reply with a byte too many is refused, and theOptions keeps the pair it had. The save
	// below relies on that when it sends "notify".
	EXPECT_EQ(qvtest::feedReply(theGet, WireBytes().flag(true).u32(0).u8(0)), 772);

	bool theReloadFailed = false;
	voskZoneCategory theCategory = voskZoneCategory_unknown;
	xwNReqSaveZoneOptions theSave(9, 2, true, &theOptions, false, "opts", theReloadFailed, theCategory);
	// The options go last, after both flags and the comment, although they are passed between the
	// flags.
	EXPECT_EQ(qvtest::payloadOf(theSave),
	          WireBytes().u32(9).u32(2).u8(1).u8(0).text("opts").u32(1).text("notify").text("yes").str());
	qvtest::LogCapture theLog(6);
	// This reply fills the two variables given to the constructor: the reload flag and the
	// category, 1 for static. The surplus byte is only logged, so both values still arrive.
	EXPECT_EQ(qvtest::feedReply(theSave, WireBytes().flag(true).u32(1).u8(0)), 0);
	EXPECT_TRUE(theReloadFailed);
	EXPECT_EQ(theCategory, voskZoneCategory_static);
	EXPECT_TRUE(theLog.contains("Assertion failed.  File: common/netrequests/xwNetRequestZone, line: 457."));
	EXPECT_EQ(theSave.getTypeAsString(), "zxNOT_SetZoneOptions");
	EXPECT_EQ(theSave.getName(), "SaveZoneOptions");
}

TEST(xwZoneSave, BackupReadsRecordsWithTheIdLast)
{
	qvRecordCollection theRecords("example.com.");
	yixNReqZoneBackup theRequest(21, theRecords);
	EXPECT_EQ(qvtest::payloadOf(theRequest), WireBytes().u32(21).str());
	EXPECT_EQ(theRequest.getName(), "ZoneBacup");
	// The count of 3 includes a leading record of type 300 that only carries the default TTL. It
	// sets that of the collection and is not stored, which leaves 2 records.
	const std::string kRecords = WireBytes()
	                                 .u32(3)
	                                 .raw(putRecord("", "7200", 300, "", "", 0, true, 0xFFFFFFFF))
	                                 .raw(putRecord("www.example.com.", "", 1, "10.0.0.1", "", 0, true, 31))
	                                 .raw(putRecord("old", "", 1, "10.0.0.2", "", 3600123, false, 32));
	EXPECT_EQ(qvtest::feedReply(theRequest, kRecords), 0);
	EXPECT_EQ(theRecords.getDefaultTTL(), "7200");
	ASSERT_EQ(theRecords.size(), 2u);
	EXPECT_EQ(theRecords.getNthRecord(0)->recordID(), 31u);
	EXPECT_EQ(theRecords.getNthRecord(0)->name(), "www");
	EXPECT_EQ(theRecords.getNthRecord(1)->aging(), 3600123u);
	EXPECT_FALSE(theRecords.getNthRecord(1)->isEnabled());
	EXPECT_EQ(theRecords.getNthSection(1), kAnswerSection);

	// One byte more: 772, with the records added (the collection is not emptied first).
	EXPECT_EQ(qvtest::feedReply(theRequest, kRecords + std::string(1, '\0')), 772);
	// The 2 records of the first reply and 2 more of the refused one.
	EXPECT_EQ(theRecords.size(), 4u);
	// substr(4) cuts off the true 32-bit count so that 1000000 can take its place. The three
	// records present are not enough, the read throws, and none of them is added: the size stays
	// 4.
	EXPECT_THROW(qvtest::feedReply(theRequest, WireBytes().u32(1000000).raw(kRecords.substr(4))), std::out_of_range);
	EXPECT_EQ(theRecords.size(), 4u);
}

TEST(xwZoneSave, RestoreSendsTheTTLRecordAndEveryRecordInDisplayOrder)
{
	qvRecordCollection theEmpty("example.com.");
	yixNReqZoneRestore theEmptyRestore(4, "v", "example.com.", false, theEmpty);
	// Even an empty collection sends one record: the TTL record always leads, here with an empty
	// TTL, and is included in the count.
	EXPECT_EQ(qvtest::payloadOf(theEmptyRestore),
	          WireBytes()
	              .u32(4).text("v").text("example.com.").u8(0)
	              .u32(1).raw(putRecord("", "", 300, "", "", 0, true, 0xFFFFFFFF))
	              .str());

	qvRecordCollection theRecords("example.com.");
	theRecords.setDefaultTTL("3600");
	theRecords.addRecord(qvResourceRecord(&theRecords, "www", "", kARecord, "10.0.0.1", "", 0, true));
	theRecords.addRecord(qvResourceRecord(&theRecords, "", "", kNSRecord, "ns1", "", 0, true));
	theRecords.addRecord(qvResourceRecord(&theRecords, "dyn", "", kARecord, "10.0.0.2", "", 3600500, true));
	yixNReqZoneRestore theRestore(4, "", "example.com.", true, theRecords);
	// Four records are the TTL record and the three added ones. The names go out relative, as they
	// are held, since the zone name stands in front of them. No record has an ID yet, so each ends
	// with 0xFFFFFFFF.
	EXPECT_EQ(qvtest::payloadOf(theRestore),
	          WireBytes()
	              .u32(4).text("").text("example.com.").u8(1)
	              .u32(4).raw(putRecord("", "3600", 300, "", "", 0, true, 0xFFFFFFFF))
	              .raw(putRecord("www", "", 1, "10.0.0.1", "", 0, true, 0xFFFFFFFF))
	              .raw(putRecord("", "", 2, "ns1", "", 0, true, 0xFFFFFFFF))
	              .raw(putRecord("dyn", "", 1, "10.0.0.2", "", 3600500, true, 0xFFFFFFFF))
	              .str());
}
