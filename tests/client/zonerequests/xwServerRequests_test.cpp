// The DNS-server requests: log pieces from an offset, the whole log into a temporary file,
// statistics, options, advanced options, clearing and reloading.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

#include "messages/qvException.h"
#include "netrequests/xwNReqClearServerLog.h"
#include "netrequests/xwNReqGetAdvancedOptions.h"
#include "netrequests/xwNReqGetFullServerLog.h"
#include "netrequests/xwNReqGetServerLog.h"
#include "netrequests/xwNReqGetServerOptions.h"
#include "netrequests/xwNReqServerReload.h"
#include "netrequests/xwNReqServerStatistics.h"
#include "netrequests/xwNReqSetAdvancedOptions.h"
#include "netrequests/xwNReqSetServerOptions.h"
#include "support/qvAssertionCapture.h"
#include "support/qvRequestHarness.h"
#include "support/qvWireBytes.h"

using qvtest::WireBytes;

TEST(xwServerRequests, LogFromOffsetZeroAndTheSizeLimit)
{
	// The leftover text is there to be wiped: getLog empties the target before the request goes
	// out, so an old piece cannot be taken for the new one.
	std::string theText = "left over";
	int32 theOffset = 0;
	bool theEndOfLine = false;
	xwNReqGetServerLog theRequest;
	theRequest.getLog(7, &theText, &theOffset, &theEndOfLine);
	EXPECT_EQ(theText, "");
	// Three 32-bit numbers: server ID 7, start offset 0, and the largest piece wanted, 0x00100000
	// = 1048576 bytes.
	EXPECT_EQ(qvtest::payloadOf(theRequest), qvtest::fromHex("00000007 00000000 00100000"));

	// The reply holds the next offset, the end-of-line flag and a text with its length in front.
	// The offset is taken as sent: 120 here, although the text has only 5 bytes.
	EXPECT_EQ(qvtest::feedReply(theRequest, WireBytes().u32(120).flag(true).u32(5).raw("line\n")), 0);
	EXPECT_EQ(theOffset, 120);
	EXPECT_TRUE(theEndOfLine);
	EXPECT_EQ(theText, "line\n");

	// The next piece from the offset returned; the text is emptied again before sending.
	theRequest.getLog(7, &theText, &theOffset, &theEndOfLine);
	EXPECT_EQ(theText, "");
	EXPECT_EQ(qvtest::payloadOf(theRequest), WireBytes().u32(7).u32(120).u32(0x00100000).str());
	// The length says 50 but only 5 bytes follow, so the read throws. The offset stays at 120
	// instead of moving to the 130 already read, so a caller can ask again from the same place.
	EXPECT_THROW(qvtest::feedReply(theRequest, WireBytes().u32(130).flag(false).u32(50).raw("short")),
	             std::out_of_range);
	EXPECT_EQ(theOffset, 120);
}

TEST(xwServerRequests, MissingLogTargetsAreReportedUnderTheServerSource)
{
	qvtest::LogCapture theLog(7);
	xwNReqGetServerLog theRequest;
	theRequest.getLog(7, nullptr, nullptr, nullptr);
	EXPECT_TRUE(theLog.contains("Assertion failed.  File: common/netrequests/xwNetRequest, line: "));
	// Each null target is reported under its own name, and the check comes before the payload is
	// built, so the reports do not depend on sending.
	for (const std::string theName : {"theString", "outCurrOffset", "readToEndOfLine"})
		EXPECT_TRUE(theLog.contains("Offending command: \"" + theName + "\"")) << theName;
	// With no offset to read from, the request starts at 0.
	EXPECT_EQ(qvtest::payloadOf(theRequest), WireBytes().u32(7).u32(0).u32(0x00100000).str());
	EXPECT_EQ(qvtest::feedReply(theRequest, WireBytes().u32(1).flag(false).u32(0)), 0);
}

TEST(xwServerRequests, OptionsStatisticsClearAndReload)
{
	qvProperties theOptions;
	xwNReqGetServerOptions theGet;
	theGet.getServerOption(3, &theOptions);
	EXPECT_EQ(qvtest::payloadOf(theGet), WireBytes().u32(3).str());
	EXPECT_EQ(qvtest::feedReply(theGet, WireBytes().flag(true).u32(1).text("recursion").text("no")), 0);
	EXPECT_TRUE(theGet.getResult());
	EXPECT_EQ(theOptions.getString("recursion"), "no");
	// One byte after an empty option list makes this reply malformed (772). The set request below
	// takes such a byte without an error.
	EXPECT_EQ(qvtest::feedReply(theGet, WireBytes().flag(true).u32(0).u8(1)), 772);

	bool theResult = false;
	xwNReqSetServerOptions theSet(3, theOptions, true, "tune", theResult);
	// The options go last on the wire although they are the second constructor argument. They
	// still hold the pair from the first reply: the refused one with no options has not emptied
	// them.
	EXPECT_EQ(qvtest::payloadOf(theSet),
	          WireBytes().u32(3).u8(1).text("tune").u32(1).text("recursion").text("no").str());
	EXPECT_EQ(qvtest::feedReply(theSet, WireBytes().flag(true).u8(0)), 0); // surplus byte: debug check only
	EXPECT_TRUE(theResult);

	qvProperties theStatistics;
	xwNReqServerStatistics theStat;
	theStat.getStatistics(3, &theStatistics);
	EXPECT_EQ(qvtest::payloadOf(theStat), WireBytes().u32(3).str());
	EXPECT_EQ(theStat.getTypeAsString(), "zxNOT_ServerStat");

	xwNReqClearServerLog theClear;
	theClear.clearLog(3, "clean");
	EXPECT_EQ(qvtest::payloadOf(theClear), WireBytes().u32(3).text("clean").str());
	xwNReqServerReload theReload;
	theReload.serverReload(3, true);
	EXPECT_EQ(qvtest::payloadOf(theReload), WireBytes().u32(3).u8(1).str());
}

TEST(xwServerRequests, StatisticsOverAConnection)
{
	// The peer answers a request of the given type with the given bytes. A statistics reply starts
	// directly with the pair count, without the result flag that leads an options reply.
	qvtest::ReplyPeer thePeer(qvtest::ReplyPeer::plain,
	                          {{xwNReqServerStatistics::kType,
	                            WireBytes().u32(2).text("queries").text("12").text("uptime").text("99")}});
	ASSERT_TRUE(thePeer.isReady());
	qvProperties theStatistics;
	xwNReqServerStatistics theRequest;
	theRequest.getStatistics(3, &theStatistics);
	EXPECT_EQ(thePeer.run(theRequest), 0);
	EXPECT_EQ(theStatistics.getString("queries"), "12");
	EXPECT_EQ(theStatistics.getString("uptime"), "99");
	ASSERT_EQ(thePeer.received().size(), 1u);
	EXPECT_EQ(thePeer.received()[0].itsPayload, WireBytes().u32(3).str());
}

TEST(xwServerRequests, AdvancedOptions)
{
	voskAdvancedValue theValue;
	theValue.date = qvDate(2, 3, 2024);
	theValue.time = qvTime(4, 5, 6, 700);
	theValue.name = "max-cache";
	// The explicit length keeps the zero byte and what follows it. The literal is split because
	// "\02" would be read as one octal escape, giving two characters instead of three.
	theValue.value = std::string("1\0" "2", 3);
	theValue.flag = true;
	// The wire form of one value: date, time, name, value with its length, flag. The year and the
	// milliseconds take 16 bits, as 2024 and 700 do not fit into a byte.
	const std::string kValue = WireBytes()
	                               .u8(2).u8(3).u16(2024).u8(4).u8(5).u8(6).u16(700)
	                               .text("max-cache").u32(3).raw(std::string("1\0" "2", 3)).flag(true);
	xwNReqSetAdvancedOptions theSet(objectType_dnsServer, 3, {theValue}, "c");
	// The object type goes out as a number, 2 for a server and 4 for a zone below, followed by the
	// object ID.
	EXPECT_EQ(qvtest::payloadOf(theSet), WireBytes().u32(2).u32(3).text("c").u32(1).raw(kValue).str());
	EXPECT_EQ(qvtest::feedReply(theSet, WireBytes().flag(true)), 0);
	EXPECT_TRUE(theSet.getResult());

	xwNReqGetAdvancedOptions theGet(objectType_dnsZone, 8);
	EXPECT_EQ(qvtest::payloadOf(theGet), WireBytes().u32(4).u32(8).str());
	EXPECT_EQ(qvtest::feedReply(theGet, WireBytes().u32(0)), 0);
	EXPECT_TRUE(theGet.getValues().empty());
	EXPECT_EQ(qvtest::feedReply(theGet, WireBytes().u32(2).raw(kValue).raw(kValue)), 0);
	ASSERT_EQ(theGet.getValues().size(), 2u);
	EXPECT_EQ(theGet.getValues()[1].name, "max-cache");
	EXPECT_EQ(theGet.getValues()[1].value, std::string("1\0" "2", 3));
	EXPECT_EQ(theGet.getValues()[1].time.getMillisecond(), 700);
	// The bytes end long before 100000 values are read. The two values of the previous reply stay,
	// so a failed read does not leave a partial list.
	EXPECT_THROW(qvtest::feedReply(theGet, WireBytes().u32(100000).raw(kValue)), std::out_of_range);
	EXPECT_EQ(theGet.getValues().size(), 2u);
}

TEST(xwServerRequests, FullLogIntoATemporaryFileClosedOnce)
{
	std::string thePath;
	{
		// The constructor creates the file and hands its path back. The inner scope destroys the
		// request before the file is looked for: it must outlive the request, and removing it is
		// the caller's task.
		xwNReqGetFullServerLog theRequest(9, thePath);
		ASSERT_FALSE(thePath.empty());
		EXPECT_EQ(qvtest::payloadOf(theRequest), WireBytes().u32(9).str());
		theRequest.closeLogFile();
		theRequest.closeLogFile();
	}
	std::ifstream theFile(thePath);
	EXPECT_TRUE(theFile.is_open());
	::unlink(thePath.c_str());

	// The reply has no length or flag in front: its bytes are the file's content as they stand.
	qvtest::ReplyPeer thePeer(qvtest::ReplyPeer::plain, {{xwNReqGetFullServerLog::kType, "whole\nlog\n"}});
	ASSERT_TRUE(thePeer.isReady());
	std::string theLogPath;
	{
		xwNReqGetFullServerLog theRequest(9, theLogPath);
		EXPECT_EQ(thePeer.run(theRequest), 0);
		theRequest.closeLogFile();
	}
	std::ifstream theLog(theLogPath);
	std::stringstream theText;
	theText << theLog.rdbuf();
	EXPECT_EQ(theText.str(), "whole\nlog\n");
	::unlink(theLogPath.c_str());
}

TEST(xwServerRequests, FullLogWithoutATemporaryDirectoryThrows1538)
{
	const char* theOld = ::getenv("TMPDIR");
	// The value is copied because setenv may invalidate the pointer from getenv. Afterwards theOld
	// only tells whether the variable was set.
	const std::string theSaved = theOld ? theOld : "";
	::setenv("TMPDIR", "/nonexistent/qv-no-such-directory", 1);
	std::string thePath;
	try
	{
		xwNReqGetFullServerLog theRequest(9, thePath);
		// A non-fatal failure, so that the test still reaches the code that puts TMPDIR back.
		ADD_FAILURE() << "the request was made";
	}
	catch (const qvException& inException)
	{
		EXPECT_EQ(inException.code(), 1538);
		EXPECT_TRUE(inException.is("Error opening file \"$f\"."));
	}
	// A variable that was not set is removed again, as an empty TMPDIR is not the same as none.
	if (theOld)
		::setenv("TMPDIR", theSaved.c_str(), 1);
	else
		::unsetenv("TMPDIR");
}
