// The zone requests served by the central server: opening a zone (the open-zone record form, the
// flag block, the two collections, progress and the locked records), and the requests beside it.
#include <gtest/gtest.h>

#include <stdexcept>

#include "netrequests/vuzNReqAnalyzeZone.h"
#include "netrequests/vuzNReqBackup.h"
#include "netrequests/vuzNReqDeleteZones.h"
#include "netrequests/vuzNReqGetConfigFile.h"
#include "netrequests/vuzNReqOpenZone.h"
#include "netrequests/vuzNReqSyncZone.h"
#include "support/qvAssertionCapture.h"
#include "support/qvRequestHarness.h"
#include "support/qvWireBytes.h"
#include "threads/qvProgress.h"

using qvtest::WireBytes;

namespace
{
// The open-zone record form: ID, owner, TTL, type, data, comment, aging, enabled.
std::string openZoneRecord(std::uint32_t inID, const std::string& inName, const std::string& inTTL,
                           std::uint16_t inType, const std::string& inData, const std::string& inComment,
                           std::uint32_t inAging, bool inEnabled)
{
	// The ID comes first in this form, while the records of the analysis reply further down carry
	// it last.
	return WireBytes().u32(inID).text(inName).text(inTTL).u16(inType).text(inData).text(inComment).u32(inAging).flag(
	    inEnabled);
}

std::string flags(std::initializer_list<int> inFlags)
{
	WireBytes theBytes;
	for (const int theFlag : inFlags)
		theBytes.u8(static_cast<std::uint8_t>(theFlag));
	return theBytes;
}

// Types 1 and 15 are the A and MX records; 301 and 302 are the $INCLUDE and $GENERATE statements.
// A full read therefore puts two entries in each collection, and the record count of 4 covers both
// kinds.
const std::string kFourRecords = WireBytes()
                                     .u32(4)
                                     .raw(openZoneRecord(10, "www.example.com.", "3600", 1, "10.0.0.1", "web", 0, true))
                                     .raw(openZoneRecord(11, "", "", 301, "other.zone", "", 0, true))
                                     .raw(openZoneRecord(12, "mail.example.com.", "", 15, "10\tmx.example.com.", "",
                                                         3600000, false))
                                     .raw(openZoneRecord(13, "", "", 302, "1-5\thost$\tA\t10.0.1.$", "", 0, true));
}

TEST(vuzOpenZone, PayloadZoneIdOnlyAndTheSecondCallWins)
{
	vuzNReqOpenZone theRequest;
	qvRecordCollection theRecords("example.com.");
	qvRecordCollection theControls("example.com.");
	std::set<un32> theLocked;
	// Nothing is sent until openZone() has set the zone. The second call replaces the first, so
	// the payload holds one ID and not two.
	EXPECT_EQ(qvtest::payloadOf(theRequest), "");
	theRequest.openZone(5, &theRecords, &theControls, &theLocked);
	theRequest.openZone(0x01020304, &theRecords, &theControls, &theLocked);
	EXPECT_EQ(qvtest::payloadOf(theRequest), WireBytes().u32(0x01020304).str());
	EXPECT_EQ(theRequest.getType(), 0x2089);
	EXPECT_EQ(theRequest.getTypeAsString(), "vuzNOT_OpenZone");
	for (const un8 theFlag : theRequest.getFlags())
		EXPECT_EQ(theFlag, 0);
}

TEST(vuzOpenZone, RecordsFlagsControlStatementsAndLockedIds)
{
	vuzNReqOpenZone theRequest;
	qvRecordCollection theRecords("example.com.");
	qvRecordCollection theControls("example.com.");
	// An ID already in the set shows whether the reply's locked IDs are added or replace what is
	// there. They are added, so 99 is still present at the end.
	std::set<un32> theLocked{99};
	qvProgress theProgress;
	theRequest.setProgress(&theProgress);
	theRequest.openZone(5, &theRecords, &theControls, &theLocked);
	qvAssertionCapture theCapture;
	EXPECT_EQ(qvtest::feedReply(theRequest, WireBytes()
	                                            .raw(flags({1, 0, 1, 0, 0, 1, 1}))
	                                            .raw(kFourRecords)
	                                            .u32(2).u32(10).u32(12)),
	          0);
	EXPECT_EQ(theCapture.count(), 0u);
	// The flag block is not in wire order: the second and third bytes arrive as 0, 1 and are
	// stored as 1, 0. The test values differ at these two places, so a straight copy would fail.
	EXPECT_EQ(theRequest.getFlags(), (vuzNReqOpenZone::flagBlock{1, 1, 0, 0, 0, 1, 1}));

	ASSERT_EQ(theRecords.size(), 2u);
	const qvResourceRecord* theWWW = theRecords.getNthRecord(0);
	EXPECT_EQ(theWWW->recordID(), 10u);
	EXPECT_EQ(theWWW->name(), "www");
	EXPECT_EQ(theWWW->ttl(), "3600");
	EXPECT_EQ(theWWW->data(), "10.0.0.1");
	EXPECT_EQ(theWWW->comment(), "web");
	const qvResourceRecord* theMail = theRecords.getNthRecord(1);
	EXPECT_EQ(theMail->recordID(), 12u);
	EXPECT_EQ(theMail->name(), "mail");
	EXPECT_EQ(theMail->type(), kMXRecord);
	EXPECT_EQ(theMail->data(), "10\tmx");
	EXPECT_EQ(theMail->aging(), 3600000u);
	EXPECT_FALSE(theMail->isEnabled());
	// The $INCLUDE and $GENERATE statements, the record after each in the first collection.
	ASSERT_EQ(theControls.size(), 2u);
	EXPECT_EQ(theControls.getNthRecord(0)->type(), kControlInclude);
	EXPECT_EQ(theControls.getNthRecord(0)->recordID(), 11u);
	EXPECT_EQ(theControls.getNthRecord(1)->type(), kControlGenerate);
	EXPECT_EQ(theControls.getNthRecord(1)->recordID(), 13u);

	EXPECT_EQ(theLocked, (std::set<un32>{10, 12, 99}));
	EXPECT_EQ(theProgress.getMinValue(), 0u);
	// The maximum is the record count from the reply. The two statements count as progress too,
	// although they go to the other collection.
	EXPECT_EQ(theProgress.getMaxValue(), 4u);
	EXPECT_EQ(theProgress.getCurValue(), 4u);
}

TEST(vuzOpenZone, EmptyZoneSetsTheMaximumToZeroAndReadsTheLockedList)
{
	vuzNReqOpenZone theRequest;
	qvRecordCollection theRecords("example.com.");
	qvRecordCollection theControls("example.com.");
	std::set<un32> theLocked;
	// The progress starts with a maximum of 50 and a value of 7 left from other work. A reply with
	// no records must still reset both, or the display would keep showing the old state.
	qvProgress theProgress(0, 50, 7);
	theRequest.setProgress(&theProgress);
	theRequest.openZone(5, &theRecords, &theControls, &theLocked);
	EXPECT_EQ(qvtest::feedReply(theRequest, WireBytes().raw(flags({0, 0, 0, 0, 0, 0, 0})).u32(0).u32(1).u32(77)), 0);
	EXPECT_EQ(theProgress.getMaxValue(), 0u);
	EXPECT_EQ(theProgress.getCurValue(), 0u);
	EXPECT_EQ(theRecords.size(), 0u);
	EXPECT_EQ(theLocked, (std::set<un32>{77}));
}

TEST(vuzOpenZone, ShortRepliesKeepTheRecordsReadAndLeaveTheLockedSet)
{
	// The third field is the number of zone records left after the failure. In the first case the
	// cut falls in the fourth record, a statement, so both zone records have already been stored.
	// In the last case all records are read and only the locked list fails.
	const struct
	{
		const char* itsWhat;
		std::string itsReply;
		un32 itsRecords;
	} kCases[] = {
	    {"cut inside the last record", flags({1, 1, 1, 1, 1, 1, 1}) + kFourRecords.substr(0, kFourRecords.size() - 3), 2},
	    // A count of more records than the bytes left can hold fails before any record is read.
	    {"cut inside the second record", flags({1, 1, 1, 1, 1, 1, 1}) + kFourRecords.substr(0, 60), 0},
	    {"a record count the reply cannot hold",
	     WireBytes().raw(flags({1, 1, 1, 1, 1, 1, 1})).u32(0x00FFFFFF).raw(kFourRecords.substr(4)).u32(0), 0},
	    {"a locked count the reply cannot hold",
	     WireBytes().raw(flags({1, 1, 1, 1, 1, 1, 1})).raw(kFourRecords).u32(1000).u32(10), 2},
	};
	for (const auto& theCase : kCases)
	{
		vuzNReqOpenZone theRequest;
		qvRecordCollection theRecords("example.com.");
		qvRecordCollection theControls("example.com.");
		std::set<un32> theLocked;
		theRequest.openZone(5, &theRecords, &theControls, &theLocked);
		// A count larger than the remaining bytes can hold ends in the same exception as a plain
		// cut, before a long loop or a large allocation can start from it.
		EXPECT_THROW(qvtest::feedReply(theRequest, theCase.itsReply), std::out_of_range) << theCase.itsWhat;
		EXPECT_EQ(theRecords.size(), theCase.itsRecords) << theCase.itsWhat;
		// The locked set stays empty even in the last case, where one of the 1000 announced IDs is
		// really there. The caller gets the whole list or nothing.
		EXPECT_TRUE(theLocked.empty()) << theCase.itsWhat;
	}
}

TEST(vuzOpenZone, MissingCollectionIsReported)
{
	// The capture has to exist before openZone(), because the missing record collection is
	// reported in that call and the missing locked set only when the reply is read.
	qvAssertionCapture theCapture;
	vuzNReqOpenZone theRequest;
	theRequest.openZone(5, nullptr, nullptr, nullptr);
	EXPECT_TRUE(theCapture.saw("outRecordCollection"));
	// The reply is read to its end although there is nowhere to store it, so the request still
	// finishes with 0.
	EXPECT_EQ(qvtest::feedReply(theRequest, WireBytes().raw(flags({0, 0, 0, 0, 0, 0, 0})).raw(kFourRecords).u32(0)), 0);
	EXPECT_TRUE(theCapture.saw("itsLockedRecordIDs"));
}

TEST(vuzZoneRequests, PayloadsOfTheRequestsBesideTheOpen)
{
	std::string theText;
	// Requests that take several zones send the number of IDs first, then the IDs, then their own
	// options.
	EXPECT_EQ(qvtest::payloadOf(*std::make_unique<vuzNReqDeleteZones>(std::vector<un32>{7, 8}, "gone")),
	          WireBytes().u32(2).u32(7).u32(8).text("gone").str());
	EXPECT_EQ(qvtest::payloadOf(*std::make_unique<vuzNReqSyncZone>(std::vector<un32>{9}, true)),
	          WireBytes().u32(1).u32(9).u8(1).str());
	EXPECT_EQ(qvtest::payloadOf(*std::make_unique<vuzNReqBackup>("nightly", false)),
	          WireBytes().text("nightly").u8(0).str());
	// The first constructor argument is local to the client and is not part of the payload, which
	// is the zone ID alone.
	EXPECT_EQ(qvtest::payloadOf(*std::make_unique<vuzNReqAnalyzeZone>(nullptr, 0x2A)), WireBytes().u32(0x2A).str());
	EXPECT_EQ(qvtest::payloadOf(*std::make_unique<vuzNReqGetConfigFile>(&theText)), "");
}

// The analysis reply: rows up to the end, each five fields, a text and a change list.
TEST(vuzZoneRequests, AnalysisRowsAreReadToTheEnd)
{
	// This is the record form used inside change lists: the same fields as in the open-zone form,
	// but with the ID at the end.
	const std::string kEmptyRecord =
	    WireBytes().text("").text("").u16(0).text("").text("").u32(0).u8(1).u32(0xFFFFFFFF);
	const std::string kRow = WireBytes()
	                             .u32(1).u32(2).text("a").text("b").u32(3).text("c")
	                             .u32(1).u8(3).u32(0xFFFFFFFF).u32(0xFFFFFFFF).u32(0xFFFFFFFF)
	                             .raw(WireBytes().text("www").text("").u16(1).text("10.0.0.1").text("").u32(0).u8(1).u32(5))
	                             .raw(kEmptyRecord);
	vuzNReqAnalyzeZone theRequest(nullptr, 1);
	qvAssertionCapture theCapture;
	// The reply has no row count, so rows are read until the bytes run out. Two rows in a row show
	// that the first one consumed exactly its own bytes; an empty reply is simply no rows.
	EXPECT_EQ(qvtest::feedReply(theRequest, kRow + kRow), 0);
	EXPECT_EQ(qvtest::feedReply(theRequest, ""), 0);
	EXPECT_EQ(theCapture.count(), 0u);
	// The first row is complete and the second stops after 20 bytes. Bytes left over that do not
	// make a whole row are an error, not the end of the list.
	EXPECT_THROW(qvtest::feedReply(theRequest, kRow + kRow.substr(0, 20)), std::out_of_range);
}

TEST(vuzZoneRequests, ConfigFileTextArrivesWhenDone)
{
	std::string theText = "old";
	vuzNReqGetConfigFile theRequest(&theText);
	// The constructor empties the caller's text, so an old file cannot be mistaken for the answer.
	// Finishing without a reply leaves it empty.
	EXPECT_EQ(theText, "");
	theRequest.done();
	EXPECT_EQ(theText, "");

	// The peer answers this request type with the given text, so the second half runs the request
	// as a whole instead of feeding it bytes.
	qvtest::ReplyPeer thePeer(qvtest::ReplyPeer::plain, {{vuzNReqGetConfigFile::kType, "options {\n};\n"}});
	ASSERT_TRUE(thePeer.isReady());
	std::string theFile;
	vuzNReqGetConfigFile theFetch(&theFile);
	EXPECT_EQ(thePeer.run(theFetch), 0);
	EXPECT_EQ(theFile, "options {\n};\n");
}
