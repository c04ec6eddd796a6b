/*
 * Checks the buffering that qvNetEndpoint lays over the raw netWrite and netRead, and then the
 * endpoint that reads from a block of memory. Written data gathers in a buffer until flush, a lack
 * of room or a large piece sends it on; reads fill a buffer of their own, from which the calls for
 * integers, lines and exact counts are served. ScriptedEndpoint stands in for the network, so a
 * test can compare each raw call with the calls made above it. A status of 0 means success
 * throughout.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "net/qvMemEndpoint.h"
#include "net/qvNetEndpoint.h"

namespace
{
// An endpoint whose raw operations are scripted: reads come from a queue of chunks (an empty
// queue means "no data": 258), writes are recorded one call at a time.
class ScriptedEndpoint : public qvNetEndpoint
{
public:
	// The time-out of 100 is what the getTimeout checks below expect to find unchanged after a
	// read.
	explicit ScriptedEndpoint(un32 inProtocol = protocol_stream) : qvNetEndpoint(nullptr, 100)
	{
		itsProtocol = inProtocol;
	}

	// The connection calls report success without doing anything, so the tests reach the buffering
	// without a socket.
	un16 connect(const qvIPv6&, un16) override { return 0; }
	un16 connectByName(const char*, un16) override { return 0; }
	un16 startListen(un16, const qvIPv6&) override { return 0; }
	qvNetEndpoint* accept() override { return nullptr; }
	un16 close() override { return 0; }
	bool isOpen() const override { return true; }
	qvNetEndpoint* createEndpoint(qvEvent*, un32) override { return new ScriptedEndpoint; }
	un16 netWrite(const void* inData, un32 inCount) override
	{
		// Recorded before the status is returned, so a write that is made to fail appears in the
		// list too.
		itsWrites.emplace_back(static_cast<const char*>(inData), inCount);
		return itsWriteStatus;
	}
	un16 netRead(void* outData, un32& ioCount) override
	{
		// The room is noted before the look at the queue, so a read that finds no data counts as a
		// raw call as well.
		itsReadRooms.push_back(ioCount);
		if (itsChunks.empty())
		{
			ioCount = 0;
			return qvNetStatus::kTimeout;
		}
		std::string& theChunk = itsChunks.front();
		// One call delivers from one chunk at most. What does not fit stays in front: "xyz" read
		// with room for 2 gives "xy", and the next read gives "z".
		const un32 theCount = std::min<un32>(ioCount, static_cast<un32>(theChunk.size()));
		std::memcpy(outData, theChunk.data(), theCount);
		theChunk.erase(0, theCount);
		if (theChunk.empty())
			itsChunks.pop_front();
		ioCount = theCount;
		return 0;
	}

	std::deque<std::string> itsChunks;
	std::vector<std::string> itsWrites;
	// Tells who offered the memory: 10240 is the endpoint's own buffer, a smaller number the
	// caller's room.
	std::vector<un32> itsReadRooms;
	un16 itsWriteStatus = 0;
};
}

TEST(qvNetEndpoint, WritesAreGatheredUntilHalfTheBuffer)
{
	ScriptedEndpoint theEndpoint;
	const std::string theSmall(100, 's');
	ASSERT_EQ(theEndpoint.putData(theSmall.data(), 100), 0);
	EXPECT_TRUE(theEndpoint.itsWrites.empty());

	// 5120 bytes (half of 10240) are still buffered.
	const std::string theHalf(5120, 'h');
	ASSERT_EQ(theEndpoint.putData(theHalf.data(), 5120), 0);
	EXPECT_TRUE(theEndpoint.itsWrites.empty());

	// 5121 bytes flush what is buffered and go out directly in a call of their own.
	const std::string theLarge(5121, 'L');
	ASSERT_EQ(theEndpoint.putData(theLarge.data(), 5121), 0);
	ASSERT_EQ(theEndpoint.itsWrites.size(), 2u);
	// The gathered 5220 bytes must leave before the large piece, or the stream would be out of
	// order.
	EXPECT_EQ(theEndpoint.itsWrites[0], theSmall + theHalf);
	EXPECT_EQ(theEndpoint.itsWrites[1], theLarge);
	EXPECT_EQ(theEndpoint.getBytesWritten(), 100u + 5120u + 5121u);

	// An empty buffer flushes without a write.
	EXPECT_EQ(theEndpoint.flush(), 0);
	EXPECT_EQ(theEndpoint.itsWrites.size(), 2u);

	// When the room runs out the buffer is flushed first.
	for (int i = 0; i < 3; ++i)
		ASSERT_EQ(theEndpoint.putData(theHalf.data(), 4000), 0);
	// Two pieces make 8000 bytes; a third would need 12000 of the 10240, so the 8000 go out first
	// and 4000 stay buffered.
	EXPECT_EQ(theEndpoint.itsWrites.size(), 3u);
	EXPECT_EQ(theEndpoint.itsWrites[2].size(), 8000u);
}

TEST(qvNetEndpoint, FailedFlushDropsTheBytes)
{
	ScriptedEndpoint theEndpoint;
	// With the flag set the closing zero is sent too, which makes four bytes.
	ASSERT_EQ(theEndpoint.putString("abc", true), 0);
	theEndpoint.itsWriteStatus = qvNetStatus::kBroken;
	EXPECT_EQ(theEndpoint.flush(), qvNetStatus::kBroken);
	EXPECT_EQ(theEndpoint.getBytesWritten(), 0u);
	theEndpoint.itsWriteStatus = 0;
	EXPECT_EQ(theEndpoint.flush(), 0);
	// The single entry is the failed write. The second flush found an empty buffer, so the bytes
	// are neither sent again nor counted as written.
	ASSERT_EQ(theEndpoint.itsWrites.size(), 1u);
	EXPECT_EQ(theEndpoint.itsWrites[0], std::string("abc", 4));
}

TEST(qvNetEndpoint, IntegersAndLinesAreBigEndianAndCrLf)
{
	ScriptedEndpoint theEndpoint;
	theEndpoint.putUn16(0x0102);
	theEndpoint.putInt16(-2);
	theEndpoint.putUn32(0x01020304);
	theEndpoint.putInt32(-1);
	theEndpoint.putLine("hi");
	theEndpoint.flush();
	ASSERT_EQ(theEndpoint.itsWrites.size(), 1u);
	// 2 + 2 + 4 + 4 bytes of integers and 4 of text make 16, in one raw write. -2 as 16 bits is FF
	// FE.
	EXPECT_EQ(theEndpoint.itsWrites[0], std::string("\x01\x02\xFF\xFE\x01\x02\x03\x04\xFF\xFF\xFF\xFFhi\r\n", 16));

	theEndpoint.itsChunks = {std::string("\x01\x02\xFF\xFE\x01\x02\x03\x04\xFF\xFF\xFF\xFF", 12)};
	un16 theU16 = 0;
	std::int16_t theI16 = 0;
	un32 theU32 = 0;
	int32 theI32 = 0;
	// Nothing in the stream marks a value's type, so the reads must follow the order and widths of
	// the writes.
	EXPECT_EQ(theEndpoint.getUn16(theU16), 0);
	EXPECT_EQ(theEndpoint.getInt16(theI16), 0);
	EXPECT_EQ(theEndpoint.getUn32(theU32), 0);
	EXPECT_EQ(theEndpoint.getInt32(theI32), 0);
	EXPECT_EQ(theU16, 0x0102);
	EXPECT_EQ(theI16, -2);
	EXPECT_EQ(theU32, 0x01020304u);
	EXPECT_EQ(theI32, -1);
}

TEST(qvNetEndpoint, ReadsFillTheBufferOrBypassIt)
{
	ScriptedEndpoint theEndpoint;
	theEndpoint.itsChunks = {"abcdefghij"};
	char theBytes[16] = {0};
	un32 theCount = 4;
	ASSERT_EQ(theEndpoint.getAnyData(theBytes, theCount), 0);
	EXPECT_EQ(theCount, 4u);
	EXPECT_EQ(std::string(theBytes, 4), "abcd");
	// One raw read with the whole buffer as room; the rest comes from the buffer.
	ASSERT_EQ(theEndpoint.itsReadRooms.size(), 1u);
	EXPECT_EQ(theEndpoint.itsReadRooms[0], 10240u);
	theCount = 16;
	// Asking for 16 gives the 6 bytes left over: a short count is a success, and no second raw
	// read is made to fill the room.
	ASSERT_EQ(theEndpoint.getAnyData(theBytes, theCount), 0);
	EXPECT_EQ(std::string(theBytes, theCount), "efghij");
	EXPECT_EQ(theEndpoint.itsReadRooms.size(), 1u);
	EXPECT_EQ(theEndpoint.getBytesRead(), 10u);

	// Buffer size 0: every read goes straight into the caller's memory with the caller's room.
	theEndpoint.setBufferSize(0);
	theEndpoint.itsChunks = {"xyz"};
	theCount = 2;
	ASSERT_EQ(theEndpoint.getAnyData(theBytes, theCount), 0);
	// The third byte is left in the script, as there is no buffer to keep it in.
	EXPECT_EQ(theCount, 2u);
	EXPECT_EQ(theEndpoint.itsReadRooms.back(), 2u);
	theCount = 5;
	ASSERT_EQ(theEndpoint.getAnyData(theBytes, theCount), 0);
	EXPECT_EQ(std::string(theBytes, theCount), "z");

	// No data: the raw read's status comes back with nothing delivered.
	theCount = 5;
	EXPECT_EQ(theEndpoint.getAnyData(theBytes, theCount), qvNetStatus::kTimeout);
	EXPECT_EQ(theCount, 0u);
}

TEST(qvNetEndpoint, DatagramWithoutPeerCannotRead)
{
	ScriptedEndpoint theEndpoint(qvNetEndpoint::protocol_datagram);
	theEndpoint.itsChunks = {"data"};
	char theBytes[8];
	un32 theCount = 8;
	// Refused before any raw read, so the chunk is still there for the read after the flush.
	EXPECT_EQ(theEndpoint.getAnyData(theBytes, theCount), qvNetStatus::kNoPeer);
	EXPECT_EQ(theCount, 0u);
	// Sending a datagram is what opens the way for reading here; the same getAnyData call succeeds
	// afterwards.
	theEndpoint.putData("x", 1);
	theEndpoint.flush();
	theCount = 8;
	EXPECT_EQ(theEndpoint.getAnyData(theBytes, theCount), 0);
	EXPECT_EQ(theCount, 4u);
}

TEST(qvNetEndpoint, GetDataCollectsPiecesAndReportsAShortRead)
{
	ScriptedEndpoint theEndpoint;
	// Without a buffer each chunk takes a raw read of its own, so getData has to loop three times
	// for its 6 bytes.
	theEndpoint.setBufferSize(0);
	theEndpoint.itsChunks = {"ab", "cd", "ef"};
	char theBytes[8] = {0};
	ASSERT_EQ(theEndpoint.getData(theBytes, 6), 0);
	EXPECT_EQ(std::string(theBytes, 6), "abcdef");
	EXPECT_EQ(theEndpoint.getTimeout(), 100u);

	theEndpoint.itsChunks = {"ab"};
	// Two of the six bytes arrive before the script runs dry; the status of the failing read comes
	// back, and the time-out is as before.
	EXPECT_EQ(theEndpoint.getData(theBytes, 6), qvNetStatus::kTimeout);
	EXPECT_EQ(theEndpoint.getTimeout(), 100u);
}

TEST(qvNetEndpoint, GetLineCases)
{
	struct Case
	{
		std::string itsInput;
		un32 itsBufferSize;
		un16 itsStatus;
		std::string itsText;
		bool itsComplete;
	};
	// The size includes the closing zero, so 4 leaves room for "abc" and the line is reported as
	// incomplete with status 0. A carriage return is dropped wherever it stands, and a time-out
	// still hands over the text read so far.
	const Case kCases[] = {
	    {"abc\r\n", 16, 0, "abc", true},
	    {"abcdef", 4, 0, "abc", false},
	    {"\n", 16, 0, "", true},
	    {"a\rb\nrest", 16, 0, "ab", true},
	    {"abc", 16, qvNetStatus::kTimeout, "abc", false},
	};
	for (const Case& theCase : kCases)
	{
		ScriptedEndpoint theEndpoint;
		theEndpoint.itsChunks = {theCase.itsInput};
		char theBuffer[16];
		// Filled with X so that a missing closing zero shows up in the text.
		std::memset(theBuffer, 'X', sizeof(theBuffer));
		un32 theSize = theCase.itsBufferSize;
		// Starts as the opposite of the expected value, so getLine has to set it.
		bool theComplete = !theCase.itsComplete;
		EXPECT_EQ(theEndpoint.getLine(theBuffer, theSize, theComplete), theCase.itsStatus) << theCase.itsInput;
		EXPECT_EQ(std::string(theBuffer), theCase.itsText) << theCase.itsInput;
		EXPECT_EQ(theSize, theCase.itsText.size());
		EXPECT_EQ(theComplete, theCase.itsComplete) << theCase.itsInput;
		EXPECT_EQ(theEndpoint.getTimeout(), 100u);
	}
}

TEST(qvMemEndpoint, ReadsTheBlockThenNothing)
{
	qvMemEndpoint theEndpoint("wxyz", 4);
	EXPECT_TRUE(theEndpoint.isOpen());
	char theBytes[10];
	un32 theCount = 10;
	ASSERT_EQ(theEndpoint.getAnyData(theBytes, theCount), 0);
	EXPECT_EQ(std::string(theBytes, theCount), "wxyz");
	// The end of the block is no error for getAnyData: status 0 with a count of 0, however often
	// it is asked. getData and getLine turn that into kTimeout.
	for (int i = 0; i < 3; ++i)
	{
		theCount = 10;
		EXPECT_EQ(theEndpoint.getAnyData(theBytes, theCount), 0);
		EXPECT_EQ(theCount, 0u);
	}
	// A read past the end ends instead of waiting for ever.
	EXPECT_EQ(theEndpoint.getData(theBytes, 2), qvNetStatus::kTimeout);
	bool theComplete = true;
	un32 theSize = sizeof(theBytes);
	EXPECT_EQ(theEndpoint.getLine(theBytes, theSize, theComplete), qvNetStatus::kTimeout);
	EXPECT_FALSE(theComplete);

	// setBuffer rewinds to the start of the new block.
	theEndpoint.setBuffer("line one\r\nline two", 18);
	// "line one" and its zero need 9 of the 10 bytes. The line end is taken from the block but not
	// delivered, so the next read starts at "line two".
	theSize = sizeof(theBytes);
	ASSERT_EQ(theEndpoint.getLine(theBytes, theSize, theComplete), 0);
	EXPECT_STREQ(theBytes, "line one");
	EXPECT_TRUE(theComplete);
	ASSERT_EQ(theEndpoint.getData(theBytes, 8), 0);
	EXPECT_EQ(std::string(theBytes, 8), "line two");

	theEndpoint.setBuffer(nullptr, 0);
	EXPECT_EQ(theEndpoint.getDataLength(), 0u);
	theCount = 10;
	EXPECT_EQ(theEndpoint.getAnyData(theBytes, theCount), 0);
	EXPECT_EQ(theCount, 0u);
}

TEST(qvMemEndpoint, WritesAreDiscardedWhileOpen)
{
	qvMemEndpoint theEndpoint(nullptr, 0);
	EXPECT_EQ(theEndpoint.netWrite("abc", 3), 0);
	EXPECT_EQ(theEndpoint.putData("abc", 3), 0);
	EXPECT_EQ(theEndpoint.close(), 0);
	EXPECT_FALSE(theEndpoint.isOpen());
	EXPECT_EQ(theEndpoint.netWrite("abc", 3), qvNetStatus::kNotOpen);
	// Any address will do: connecting just opens the endpoint again.
	EXPECT_EQ(theEndpoint.connect(qvIPv6(), 1), 0);
	EXPECT_TRUE(theEndpoint.isOpen());
	EXPECT_EQ(theEndpoint.accept(), nullptr);
	EXPECT_EQ(theEndpoint.connectLocal("/tmp/x"), qvNetStatus::kNotSupported);
	EXPECT_EQ(theEndpoint.connectAsDaemon(), qvNetStatus::kNotSupported);
	EXPECT_FALSE(theEndpoint.setRemoteHost(qvIPv6(10, 0, 0, 1)));

	// The caller owns the new endpoint, which starts open and with an empty block.
	std::unique_ptr<qvNetEndpoint> theNew(theEndpoint.createEndpoint(nullptr, 5));
	ASSERT_TRUE(theNew);
	EXPECT_TRUE(theNew->isOpen());
	EXPECT_EQ(static_cast<qvMemEndpoint*>(theNew.get())->getDataLength(), 0u);
}
