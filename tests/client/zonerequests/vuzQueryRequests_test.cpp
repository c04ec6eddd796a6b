// The query, history and schedule requests: rows handed to the result delegate, the object log's
// filters sent when the request is queued, and the scheduled scripts' wire order.
#include <gtest/gtest.h>

#include <stdexcept>

#include "netrequests/vuzNReqAddScheduledScript.h"
#include "netrequests/vuzNReqDHCPLeaseQuery.h"
#include "netrequests/vuzNReqDeleteScheduledScript.h"
#include "netrequests/vuzNReqEditScheduledScript.h"
#include "netrequests/vuzNReqGetObjectLog.h"
#include "netrequests/vuzNReqGetScheduledScripts.h"
#include "netrequests/vuzNReqGetSchedules.h"
#include "netrequests/vuzNReqSetSchedules.h"
#include "netrequests/vuzNReqSystemMessageQuery.h"
#include "support/qvRequestHarness.h"
#include "support/qvWireBytes.h"

using qvtest::WireBytes;

namespace
{
// Reads rows of one text per column and records the calls in order.
class RecordingDelegate : public xwSQLQueryResultDelegate
{
public:
	void setColumns(const std::vector<std::string>& inColumnNames) override
	{
		// The base class stores the names, and addRow() needs their number to know how many texts
		// to read, so this call cannot be left out.
		xwSQLQueryResultDelegate::setColumns(inColumnNames);
		itsCalls.push_back("columns " + std::to_string(inColumnNames.size()));
	}
	void addRow(un32 inRowIndex, qvNetReader& inReader) override
	{
		std::string theRow = "row " + std::to_string(inRowIndex);
		// Each call must take exactly one row from the reader, because the request goes on from
		// wherever the reader stands.
		for (size_t i = 0; i < itsColumnNames.size(); ++i)
			theRow += std::string(" ") + inReader.getConstStrPtr();
		// The row is noted only after all of its texts were read. A row cut short throws in the
		// loop above and leaves no entry, which the failure cases below depend on.
		itsCalls.push_back(theRow);
	}
	void finalize() override { itsCalls.push_back("finalize"); }
	void exceptionOccurred() override { itsCalls.push_back("exception"); }

	std::vector<std::string> itsCalls;
};

// The reply starts with the number of columns and their names; rows follow without a count of
// their own.
const std::string kColumns = WireBytes().u32(3).text("timestamp").text("loglevel").text("message");
}

TEST(vuzQueryRequests, SystemMessagePayloadAndRows)
{
	RecordingDelegate theDelegate;
	vuzNReqSystemMessageQuery theRequest(&theDelegate, 4, "zone", qvDateTime(100u), qvDateTime(200u), 50);
	EXPECT_EQ(qvtest::payloadOf(theRequest), WireBytes().u32(4).text("zone").u32(100).u32(200).u32(50).str());
	// With three columns, the six texts after the header make two rows. finalize() comes once,
	// after the last of them.
	EXPECT_EQ(qvtest::feedReply(theRequest, WireBytes()
	                                            .raw(kColumns)
	                                            .text("t1").text("3").text("saved")
	                                            .text("t2").text("2").text("failed")),
	          0);
	EXPECT_EQ(theDelegate.itsCalls,
	          (std::vector<std::string>{"columns 3", "row 0 t1 3 saved", "row 1 t2 2 failed", "finalize"}));
	EXPECT_EQ(theDelegate.getColumnNames()[2], "message");
}

TEST(vuzQueryRequests, ColumnsWithoutRowsAndFailures)
{
	// A cut row is reported to the delegate with an exception call in place of finalize(), and the
	// rows before it remain. If the column list itself is cut, the delegate is not called at all,
	// since setColumns() was never reached.
	const struct
	{
		const char* itsWhat;
		std::string itsReply;
		bool itsFails;
		std::vector<std::string> itsCalls;
	} kCases[] = {
	    {"columns without rows", kColumns, false, {"columns 3", "finalize"}},
	    {"a row cut short", WireBytes().raw(kColumns).text("t1").text("3").text("ok").text("t2").raw("x"), true,
	     {"columns 3", "row 0 t1 3 ok", "exception"}},
	    {"a column list cut short", WireBytes().u32(3).text("timestamp"), true, {}},
	};
	for (const auto& theCase : kCases)
	{
		RecordingDelegate theDelegate;
		vuzNReqSystemMessageQuery theRequest(&theDelegate, 7, "", qvDateTime(), qvDateTime(), 10);
		if (theCase.itsFails)
			EXPECT_THROW(qvtest::feedReply(theRequest, theCase.itsReply), std::out_of_range) << theCase.itsWhat;
		else
			EXPECT_EQ(qvtest::feedReply(theRequest, theCase.itsReply), 0) << theCase.itsWhat;
		EXPECT_EQ(theDelegate.itsCalls, theCase.itsCalls) << theCase.itsWhat;
	}
}

// With no columns a row takes no bytes, so reading until the reply is used up would never end. The
// request hands over a single empty row, leaves the stray text unread and finishes normally.
TEST(vuzQueryRequests, RowsOfNoColumnsDoNotLoop)
{
	RecordingDelegate theDelegate;
	vuzNReqSystemMessageQuery theRequest(&theDelegate, 7, "", qvDateTime(), qvDateTime(), 10);
	EXPECT_EQ(qvtest::feedReply(theRequest, WireBytes().u32(0).text("stray")), 0);
	EXPECT_EQ(theDelegate.itsCalls, (std::vector<std::string>{"columns 0", "row 0", "finalize"}));
}

TEST(vuzQueryRequests, LeaseQueryPayload)
{
	RecordingDelegate theDelegate;
	vuzNReqDHCPLeaseQuery theRequest(&theDelegate, vuzDHCPLeaseHistoryQueryField(2), true, false, "aa:bb",
	                                 qvDateTime(1u), qvDateTime(2u), 100);
	// The query field goes out as a 32-bit number and the two flags as one byte each, ahead of the
	// search text, the two dates and the row limit.
	EXPECT_EQ(qvtest::payloadOf(theRequest),
	          WireBytes().u32(2).u8(1).u8(0).text("aa:bb").u32(1).u32(2).u32(100).str());
}

TEST(vuzQueryRequests, ObjectLogFiltersAreSentWhenQueued)
{
	qvtest::ReplyPeer thePeer(qvtest::ReplyPeer::plain,
	                          {{vuzNReqGetObjectLog::kType, WireBytes()
	                                                            .text("example.com.").u32(40).u32(4).u32(1700000000)
	                                                            .text("admin").text("fixed mx").text("MX 10 mx1")
	                                                            .text("www").u32(41).u32(13).u32(1700000100)
	                                                            .text("admin").text("").text("")}});
	ASSERT_TRUE(thePeer.isReady());
	std::list<xwObjectLogEntry> theEntries;
	vuzNReqGetObjectLog theRequest;
	theRequest.getObjectLog(0xFFFFFFFF, objectType_dnsZone, &theEntries);
	// The user filter and the limit are set after getObjectLog() and still reach the server,
	// because the payload is written when the request is queued. Unset dates go out as 0 and an
	// unset data filter as an empty text.
	theRequest.addFilterByUserName("admin");
	theRequest.itsLimit = 500;
	EXPECT_EQ(thePeer.run(theRequest), 0);
	ASSERT_EQ(thePeer.received().size(), 1u);
	EXPECT_EQ(thePeer.received()[0].itsPayload,
	          WireBytes().u32(0xFFFFFFFF).u32(4).text("admin").u32(0).u32(0).u32(500).text("").str());
	ASSERT_EQ(theEntries.size(), 2u);
	EXPECT_EQ(theEntries.front().objectName, "example.com.");
	EXPECT_EQ(theEntries.front().objectID, 40u);
	EXPECT_EQ(theEntries.front().objectType, 4u);
	EXPECT_EQ(theEntries.front().saveComment, "fixed mx");
	EXPECT_EQ(theEntries.front().data, "MX 10 mx1");
	// The entry keeps the type it arrived with, 13, although type 4 was asked for; the client does
	// not filter the reply.
	EXPECT_EQ(theEntries.back().objectType, 13u);
}

TEST(vuzQueryRequests, ObjectLogWithEveryFilterAndAShortEntry)
{
	std::list<xwObjectLogEntry> theEntries;
	vuzNReqGetObjectLog theRequest;
	theRequest.getObjectLog(40, objectType_dnsZone, &theEntries);
	theRequest.addFilterByStartDate(qvDateTime(10u));
	theRequest.addFilterByEndDate(qvDateTime(20u));
	theRequest.addFilterByData("mx");
	// There is no queue in this test, so the step that writes the filters into the payload is
	// called by hand. Without it payloadOf() would not show them.
	theRequest.prepareForWrite();
	// No limit was set, so the default of 0xFFFFFFFF is sent between the end date and the data
	// filter.
	EXPECT_EQ(qvtest::payloadOf(theRequest),
	          WireBytes().u32(40).u32(4).text("").u32(10).u32(20).u32(0xFFFFFFFF).text("mx").str());
	// The second entry stops after its object ID. The call throws, but the complete first entry
	// stays in the caller's list.
	EXPECT_THROW(qvtest::feedReply(theRequest, WireBytes().text("a").u32(1).u32(4).u32(5).text("u").text("c").text("d")
	                                               .text("b").u32(2)),
	             std::out_of_range);
	EXPECT_EQ(theEntries.size(), 1u);
}

TEST(vuzQueryRequests, ScheduledScriptsKeepTheirWireOrder)
{
	// On the wire the second value of each pair comes first: 22 is N2 and 11 is N1, then 2000 is
	// T2 and 1000 is T1. The distinct numbers make any swap visible in the checks below.
	const std::string kScript = WireBytes().u32(6).text("backup.sh").flag(true).u32(22).u32(11).u32(2000).u32(1000).u32(33);
	std::vector<xwScheduledScript> theScripts;
	vuzNReqGetScheduledScripts theGet(&theScripts);
	EXPECT_EQ(qvtest::payloadOf(theGet), "");
	EXPECT_EQ(qvtest::feedReply(theGet, WireBytes().u32(1).raw(kScript)), 0);
	ASSERT_EQ(theScripts.size(), 1u);
	const xwScheduledScript& theScript = theScripts[0];
	EXPECT_EQ(theScript.n1, 11u);
	EXPECT_EQ(theScript.n2, 22u);
	EXPECT_EQ(theScript.t1, qvDateTime(1000u));
	EXPECT_EQ(theScript.t2, qvDateTime(2000u));
	EXPECT_EQ(theScript.n3, 33u);

	// Sent back unchanged: N2 before N1, as it arrived.
	EXPECT_EQ(qvtest::payloadOf(*std::make_unique<vuzNReqEditScheduledScript>(theScript)),
	          WireBytes().u32(6).text("backup.sh").flag(true).u32(22).u32(11).u32(1000).str());
	// A new script has no ID yet, so the add request starts with the name. Like the edit, it sends
	// T1 but neither T2 nor N3.
	EXPECT_EQ(qvtest::payloadOf(*std::make_unique<vuzNReqAddScheduledScript>(theScript)),
	          WireBytes().text("backup.sh").flag(true).u32(22).u32(11).u32(1000).str());
	// The constructor for a single ID sends a list of one, so the server reads the same form in
	// both cases.
	EXPECT_EQ(qvtest::payloadOf(*std::make_unique<vuzNReqDeleteScheduledScript>(6u)), WireBytes().u32(1).u32(6).str());
	EXPECT_EQ(qvtest::payloadOf(*std::make_unique<vuzNReqDeleteScheduledScript>(std::vector<un32>{6, 7})),
	          WireBytes().u32(2).u32(6).u32(7).str());
	// The count is far more than the bytes can hold. The read fails and the vector keeps the one
	// script from the earlier reply.
	EXPECT_THROW(qvtest::feedReply(theGet, WireBytes().u32(100000).raw(kScript)), std::out_of_range);
	EXPECT_EQ(theScripts.size(), 1u);
}

TEST(vuzQueryRequests, Schedules)
{
	const std::string kSchedule = WireBytes().u32(4).u32(5).u32(6).flag(true).u32(7).u32(8).u32(900);
	std::vector<yixSchedule> theSchedules;
	// The vector is taken by reference and filled when the reply is read. The object type is sent
	// after the ID list, as 4.
	vuzNReqGetSchedules theGet({40, 41}, objectType_dnsZone, theSchedules);
	EXPECT_EQ(qvtest::payloadOf(theGet), WireBytes().u32(2).u32(40).u32(41).u32(4).str());
	EXPECT_EQ(qvtest::feedReply(theGet, WireBytes().u32(1).raw(kSchedule)), 0);
	ASSERT_EQ(theSchedules.size(), 1u);
	EXPECT_EQ(theSchedules[0].value1, 4u);
	EXPECT_TRUE(theSchedules[0].flag1);
	// Writing the schedule back must give the same bytes that were read, which covers the order of
	// all its fields and not just the two checked above.
	EXPECT_EQ(qvtest::payloadOf(*std::make_unique<vuzNReqSetSchedules>(theSchedules)),
	          WireBytes().u32(1).raw(kSchedule).str());
}
