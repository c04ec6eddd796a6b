/*
 * Pins the byte format that qvNetWriter produces and qvNetReader consumes, and how both act at the
 * ends of their buffers. Round-trip tests compare the written bytes with a hand-made list, then
 * read the fields back in the order they were put, since the bytes carry no type tags. Where
 * count() equals size() at the end, the reader has consumed exactly what was written. An overrun
 * throws and also clears good(), a state that lasts until the reader gets a new buffer or the
 * writer is cleared. qvDynamicNetWriter is put through the same calls, but makes room instead of
 * refusing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "datastruct/qvGUID.h"
#include "messages/qvErrorMessage.h"
#include "netobjects/qvDynamicNetWriter.h"
#include "netobjects/qvNetReader.h"
#include "util/qvDate.h"
#include "util/qvIPv6.h"
#include "util/qvDateTime.h"
#include "util/qvTime.h"

namespace
{
typedef std::vector<un8> Bytes;

// Copies the first count() bytes, not the whole capacity, so the result stays valid when the
// writer is later cleared or grows into another buffer.
Bytes written(const qvNetWriter& inWriter)
{
	return Bytes(inWriter.getBuffer(), inWriter.getBuffer() + inWriter.count());
}

// The length comes from strlen, so a text with an embedded NUL would be cut there. The terminating
// NUL is added by default because texts are written with it.
Bytes textBytes(const char* inText, bool inWithNul = true)
{
	Bytes theBytes(inText, inText + std::strlen(inText));
	if (inWithNul)
		theBytes.push_back(0);
	return theBytes;
}

Bytes concat(std::initializer_list<Bytes> inParts)
{
	Bytes theAll;
	for (const auto& thePart : inParts)
		theAll.insert(theAll.end(), thePart.begin(), thePart.end());
	return theAll;
}
}

// The fields add up to 33 bytes while the writer starts at 16, so the buffer also has to grow in
// mid-sequence without losing earlier bytes.
TEST(qvNetWriter, IntegersAreBigEndianAndReadBack)
{
	qvDynamicNetWriter theWriter(16);
	theWriter.putChar('A');
	theWriter.putBool(true);
	theWriter.putBool(false);
	theWriter.putInt8(-2);
	theWriter.putUn8(0xAB);
	theWriter.putInt16(-2);
	theWriter.putUn16(0x1234);
	theWriter.putInt32(-2);
	theWriter.putUn32(0x01020304);
	theWriter.putInt64(-2);
	theWriter.putUn64(0x0102030405060708ull);
	// Negative numbers go out in two's complement with the high byte first: -2 is FE as one byte,
	// FF FE as two and FF FF FF FE as four.
	const Bytes kExpected = {0x41, 0x01, 0x00, 0xFE, 0xAB, 0xFF, 0xFE, 0x12, 0x34, 0xFF, 0xFF, 0xFF, 0xFE,
	                         0x01, 0x02, 0x03, 0x04, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0x01,
	                         0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
	EXPECT_EQ(written(theWriter), kExpected);
	EXPECT_TRUE(theWriter.good());

	qvNetReader theReader(theWriter.getBuffer(), theWriter.count());
	EXPECT_EQ(theReader.getChar(), 'A');
	EXPECT_TRUE(theReader.getBool());
	EXPECT_FALSE(theReader.getBool());
	EXPECT_EQ(theReader.getInt8(), -2);
	EXPECT_EQ(theReader.getUn8(), 0xAB);
	EXPECT_EQ(theReader.getInt16(), -2);
	EXPECT_EQ(theReader.getUn16(), 0x1234);
	EXPECT_EQ(theReader.getInt32(), -2);
	EXPECT_EQ(theReader.getUn32(), 0x01020304u);
	EXPECT_EQ(theReader.getInt64(), -2);
	EXPECT_EQ(theReader.getUn64(), 0x0102030405060708ull);
	EXPECT_EQ(theReader.count(), theReader.size());
	EXPECT_TRUE(theReader.good());
}

// The writer puts only 0 or 1 for a bool, but the reader must also take 02 and FF as true.
TEST(qvNetWriter, BoolReadsAnyNonZeroByteAsTrue)
{
	const un8 kBytes[] = {0x00, 0x02, 0xFF};
	qvNetReader theReader(kBytes, sizeof kBytes);
	EXPECT_FALSE(theReader.getBool());
	EXPECT_TRUE(theReader.getBool());
	EXPECT_TRUE(theReader.getBool());
}

TEST(qvNetWriter, StringsAndBlobs)
{
	qvDynamicNetWriter theWriter(8);
	theWriter.putString("");
	// A string is written as C text, so the embedded NUL ends it: of these five characters only
	// "ab" and one NUL go out. A blob, as in putData below, keeps its NUL because a four-byte
	// length stands in front.
	theWriter.putString(std::string("ab\0cd", 5));
	theWriter.putStrPtr("xyz");
	theWriter.putStrPtr(nullptr);
	theWriter.putData(std::string());
	theWriter.putData(std::string("a\0b", 3));
	// The maximum counts the terminating NUL: 4 leaves room for "abc". With 1 only the NUL
	// remains, and 0 also writes that single NUL, so the reader finds a text in each case.
	theWriter.putStrPtrMax("abcdef", 4);
	theWriter.putStrPtrMax("abcdef", 1);
	theWriter.putStrPtrMax("abcdef", 0);
	theWriter.putStrPtrMax("abc", 4);
	const Bytes kExpected = concat({{0x00}, textBytes("ab"), textBytes("xyz"), {0x00}, {0, 0, 0, 0},
	                                {0, 0, 0, 3, 'a', 0, 'b'}, textBytes("abc"), {0x00}, {0x00},
	                                textBytes("abc")});
	EXPECT_EQ(written(theWriter), kExpected);

	qvNetReader theReader(theWriter.getBuffer(), theWriter.count());
	EXPECT_STREQ(theReader.getConstStrPtr(), "");
	// Reading an empty text still consumes its NUL, hence 1 and not 0.
	EXPECT_EQ(theReader.count(), 1u);
	EXPECT_STREQ(theReader.getConstStrPtr(), "ab");
	EXPECT_STREQ(theReader.getConstStrPtr(), "xyz");
	EXPECT_STREQ(theReader.getConstStrPtr(), "");
	// Starts with content to show that a blob of length zero empties the target instead of leaving
	// it as it was.
	std::string theBlob = "old";
	theReader.getData(theBlob);
	EXPECT_EQ(theBlob, "");
	theReader.getData(theBlob);
	EXPECT_EQ(theBlob, std::string("a\0b", 3));
	char theSmall[4];
	EXPECT_STREQ(theReader.getStrPtr(theSmall, sizeof theSmall), "abc");
	// The text comes in an array that the caller must release with delete[]. An empty text also
	// yields an array, holding just the NUL, and not a null pointer.
	char* theNew = theReader.getNewStrPtr();
	ASSERT_NE(theNew, nullptr);
	EXPECT_STREQ(theNew, "");
	delete[] theNew;
	EXPECT_STREQ(theReader.getConstStrPtr(), "");
	EXPECT_STREQ(theReader.getConstStrPtr(), "abc");
	EXPECT_EQ(theReader.count(), theReader.size());
}

// The copy is cut to the destination, yet the reader moves past the full text, so the next field
// starts in the right place. "abcdef" takes 7 bytes with its NUL; a destination of 4 gets "abc"
// and its own NUL.
TEST(qvNetWriter, StrPtrIntoSmallBufferConsumesTheWholeText)
{
	const Bytes kBytes = concat({textBytes("abcdef"), textBytes("g")});
	qvNetReader theReader(kBytes.data(), static_cast<un32>(kBytes.size()));
	char theDest[4] = {'x', 'x', 'x', 'x'};
	theReader.getStrPtr(theDest, sizeof theDest);
	EXPECT_STREQ(theDest, "abc");
	EXPECT_EQ(theReader.count(), 7u);
	// With a destination size of zero nothing is written and nothing is consumed, so "g" is still
	// there for the next read.
	theReader.getStrPtr(theDest, 0);
	EXPECT_EQ(theReader.count(), 7u);
	EXPECT_STREQ(theDest, "abc");
	char* theNew = theReader.getNewStrPtr();
	EXPECT_STREQ(theNew, "g");
	delete[] theNew;
}

TEST(qvNetWriter, MessagesCarryTheMarker)
{
	qvMessage theMessage("Zone $z has $n records", 'z', "example.", 'n', "3");
	qvDynamicNetWriter theWriter(64);
	theWriter.putMessage(theMessage);
	// A message is the marker 00 00 FF FF, the template with its NUL, a four-byte parameter count,
	// then a letter and a text for each parameter. The letters go out in sorted order: 'n'
	// precedes 'z' although 'z' was given first.
	const Bytes kMessageBytes = concat({{0x00, 0x00, 0xFF, 0xFF}, textBytes("Zone $z has $n records"),
	                                    {0, 0, 0, 2}, {'n'}, textBytes("3"), {'z'}, textBytes("example.")});
	EXPECT_EQ(written(theWriter), kMessageBytes);

	qvMessage theEmpty;
	theWriter.clear();
	theWriter.putMessage(theEmpty);
	EXPECT_EQ(written(theWriter), (Bytes{0x00, 0x00, 0xFF, 0xFF, 0x00, 0, 0, 0, 0}));

	qvErrorMessage theError(770, "Not authenticated $u", 'u', "");
	theWriter.clear();
	theWriter.putErrorMessage(theError);
	// The error code 770 does not appear in the bytes: 00 00 FF FF stands twice, followed by the
	// template and parameters. Reading back therefore gives the code 0xFFFF, while the template
	// and parameters survive.
	const Bytes kErrorBytes = concat({{0x00, 0x00, 0xFF, 0xFF}, {0x00, 0x00, 0xFF, 0xFF},
	                                  textBytes("Not authenticated $u"), {0, 0, 0, 1}, {'u'}, {0x00}});
	EXPECT_EQ(written(theWriter), kErrorBytes);

	qvNetReader theReader(theWriter.getBuffer(), theWriter.count());
	qvErrorMessage theRead;
	theReader.getErrorMessage(theRead);
	EXPECT_EQ(theRead.itsErrorCode, 0xFFFF);
	EXPECT_EQ(theRead.getMessage(), "Not authenticated $u");
	EXPECT_TRUE(theRead.hasParam('u'));
	EXPECT_EQ(theRead.getParam('u'), "");
	EXPECT_EQ(theReader.count(), theReader.size());

	qvNetReader theMessageReader(kMessageBytes.data(), static_cast<un32>(kMessageBytes.size()));
	qvMessage theReadMessage;
	theMessageReader.getMessage(theReadMessage);
	EXPECT_EQ(theReadMessage, theMessage);
}

// With zeros in place of the marker no template follows, and the parameter count comes next. The
// receiving message keeps its template and the value it already has for 'a'; only the missing 'b'
// is added.
TEST(qvNetWriter, MessageWithoutMarkerKeepsItsTemplate)
{
	const Bytes kBytes = concat({{0x00, 0x00, 0x00, 0x00}, {0, 0, 0, 2}, {'a'}, textBytes("new"), {'b'},
	                             textBytes("2")});
	qvMessage theMessage("kept $a $b", 'a', "old");
	qvNetReader theReader(kBytes.data(), static_cast<un32>(kBytes.size()));
	theReader.getMessage(theMessage);
	EXPECT_EQ(theMessage.getMessage(), "kept $a $b");
	EXPECT_EQ(theMessage.getParam('a'), "old");
	EXPECT_EQ(theMessage.getParam('b'), "2");
}

TEST(qvNetReader, OverrunsThrowWithTheirTexts)
{
	struct Case
	{
		const char* itsName;
		Bytes itsBytes;
		// A plain function pointer is enough because the lambdas in the table capture nothing.
		void (*itsRead)(qvNetReader&);
		// The expected what() names the inner step that ran out, not the method called: a message
		// cut in its template reports getConstString, one cut in its count reports getData.
		const char* itsText;
	};
	// Each input stops short of what its read needs. In "huge blob" the length is 0xFFFFFFFF at
	// position 4: a sum in 32 bits would wrap to 3 and seem to fit in the 5 bytes, so the case
	// demands that the length is still refused.
	const Case kCases[] = {
	    {"u8 from nothing", {}, [](qvNetReader& r) { r.getUn8(); }, "qvNetReader::getData"},
	    {"u32 from three", {1, 2, 3}, [](qvNetReader& r) { r.getUn32(); }, "qvNetReader::getData"},
	    {"u16 from one", {1}, [](qvNetReader& r) { r.getUn16(); }, "qvNetReader::getData"},
	    {"i64 from seven", {1, 2, 3, 4, 5, 6, 7}, [](qvNetReader& r) { r.getInt64(); }, "qvNetReader::getData"},
	    {"raw bytes", {1, 2}, [](qvNetReader& r) { r.getData(nullptr, 3); }, "qvNetReader::getData"},
	    {"blob length", {0, 0, 1}, [](qvNetReader& r) { std::string s; r.getData(s); }, "qvNetReader::getData"},
	    {"blob body", {0, 0, 0, 5, 'a', 'b'}, [](qvNetReader& r) { std::string s; r.getData(s); },
	     "qvNetReader::getData"},
	    {"huge blob", {0xFF, 0xFF, 0xFF, 0xFF, 'a'}, [](qvNetReader& r) { std::string s; r.getData(s); },
	     "qvNetReader::getData"},
	    {"text without NUL", {'a', 'b'}, [](qvNetReader& r) { r.getConstStrPtr(); }, "qvNetReader::getConstString"},
	    {"text at end", {}, [](qvNetReader& r) { r.getConstStrPtr(); }, "qvNetReader::getConstString"},
	    {"copied text", {'a', 'b'}, [](qvNetReader& r) { char d[8]; r.getStrPtr(d, sizeof d); },
	     "qvNetReader::getString"},
	    {"new text", {'a'}, [](qvNetReader& r) { delete[] r.getNewStrPtr(); }, "qvNetReader::getString"},
	    {"message marker", {0, 0, 0xFF}, [](qvNetReader& r) { qvMessage m; r.getMessage(m); },
	     "qvNetReader::getData"},
	    {"message template", {0, 0, 0xFF, 0xFF, 'x'}, [](qvNetReader& r) { qvMessage m; r.getMessage(m); },
	     "qvNetReader::getConstString"},
	    {"message count", {0, 0, 0xFF, 0xFF, 0, 0, 0}, [](qvNetReader& r) { qvMessage m; r.getMessage(m); },
	     "qvNetReader::getData"},
	    {"message letter", {0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 1}, [](qvNetReader& r) { qvMessage m; r.getMessage(m); },
	     "qvNetReader::getData"},
	    {"message value", {0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 1, 'a', 'v'},
	     [](qvNetReader& r) { qvMessage m; r.getMessage(m); }, "qvNetReader::getConstString"},
	    {"error code field", {0, 0}, [](qvNetReader& r) { qvErrorMessage m; r.getErrorMessage(m); },
	     "qvNetReader::getData"},
	};
	for (const auto& theCase : kCases)
	{
		qvNetReader theReader(theCase.itsBytes.data(), static_cast<un32>(theCase.itsBytes.size()));
		// Caught by hand because the text of the exception is checked as well as its type.
		try
		{
			theCase.itsRead(theReader);
			ADD_FAILURE() << theCase.itsName << ": no exception";
		}
		catch (const std::out_of_range& theError)
		{
			EXPECT_STREQ(theError.what(), theCase.itsText) << theCase.itsName;
		}
		EXPECT_FALSE(theReader.good()) << theCase.itsName;
	}
}

TEST(qvNetReader, NotGoodAfterOverrunUntilRepointed)
{
	const un8 kBytes[] = {0, 0, 0, 7, 'a', 0};
	// Only three of the six bytes are given to the reader, so a four-byte read fails. The position
	// then stays at 0: a failed read consumes nothing.
	qvNetReader theReader(kBytes, 3);
	EXPECT_THROW(theReader.getUn32(), std::out_of_range);
	EXPECT_FALSE(theReader.good());
	EXPECT_EQ(theReader.count(), 0u);
	// The first byte is a NUL, so a good reader would return an empty text here. The null pointer
	// comes from the state left by the overrun.
	EXPECT_EQ(theReader.getNewStrPtr(), nullptr);
	theReader.SetBuffer(kBytes, sizeof kBytes);
	EXPECT_TRUE(theReader.good());
	EXPECT_EQ(theReader.getUn32(), 7u);
	EXPECT_EQ(theReader.getCurPosStrLen(reinterpret_cast<const char*>(kBytes + 4)), 1u);
	EXPECT_EQ(theReader.getCurPosStrLen(reinterpret_cast<const char*>(kBytes + 5)), 0u);
	EXPECT_EQ(theReader.getCurPosStrLen(nullptr), 0u);
	// Stepping back further than the position, here 10 from 4, stops at the start.
	theReader.unGet(10);
	EXPECT_EQ(theReader.count(), 0u);
	// A null destination skips the bytes: the position goes to 4, and stepping back 2 leaves 2.
	theReader.getData(nullptr, 4);
	theReader.unGet(2);
	EXPECT_EQ(theReader.count(), 2u);
}

// The buffer holds no NUL, and 'd' lies just outside the three bytes given to the reader. The
// length must end at 3 without counting it, and a pointer to the very end gives 0.
TEST(qvNetReader, StringLengthStopsAtTheEndOfTheBuffer)
{
	const char kBytes[] = {'a', 'b', 'c', 'd'};
	qvNetReader theReader(kBytes, 3);
	EXPECT_EQ(theReader.getCurPosStrLen(kBytes), 3u);
	EXPECT_EQ(theReader.getCurPosStrLen(kBytes + 3), 0u);
}

TEST(qvNetWriter, FixedWriterRefusesWhatDoesNotFit)
{
	un8 theBuffer[6] = {};
	qvNetWriter theWriter(theBuffer, sizeof theBuffer);
	theWriter.putUn32(0xA1A2A3A4);
	try
	{
		theWriter.putUn32(1);
		ADD_FAILURE() << "no exception";
	}
	catch (const std::out_of_range& theError)
	{
		EXPECT_STREQ(theError.what(), "qvNetWriter::resizeIfNeeded");
	}
	EXPECT_FALSE(theWriter.good());
	EXPECT_EQ(theWriter.count(), 4u);
	EXPECT_EQ(written(theWriter), (Bytes{0xA1, 0xA2, 0xA3, 0xA4}));
	// A blob writes neither its length nor its bytes when the whole does not fit.
	EXPECT_THROW(theWriter.putData(std::string("x")), std::out_of_range);
	EXPECT_EQ(theWriter.count(), 4u);
	// The cleared good() does not block later writes: two bytes are left and two are put, so this
	// succeeds. Only clear() brings good() back, along with position 0.
	theWriter.putUn16(0xBEEF);
	EXPECT_EQ(theWriter.count(), 6u);
	theWriter.clear();
	EXPECT_TRUE(theWriter.good());
	EXPECT_EQ(theWriter.count(), 0u);
}

TEST(qvNetWriter, PositionOperations)
{
	un8 theBuffer[8] = {};
	qvNetWriter theWriter(nullptr, 0);
	theWriter.setBuffer(theBuffer, sizeof theBuffer);
	theWriter.putUn16(0x0102);
	// The result is the number of bytes moved over, not the new position, which goes from 2 to 5.
	EXPECT_EQ(theWriter.advance(3), 3u);
	EXPECT_EQ(theWriter.count(), 5u);
	theWriter.unPut(2);
	EXPECT_EQ(theWriter.count(), 3u);
	// Taking back more than was written stops at 0. Advancing beyond the 8 bytes of the buffer
	// throws instead.
	theWriter.unPut(100);
	EXPECT_EQ(theWriter.count(), 0u);
	EXPECT_THROW(theWriter.advance(9), std::out_of_range);
}

TEST(qvDynamicNetWriter, GrowsByDoubling)
{
	const std::string kBlock(30000, 'x');
	qvDynamicNetWriter theOne(10240);
	// The constructor's size is only the first step: no room is taken until something is written.
	EXPECT_EQ(theOne.capacity(), 0u);
	theOne.putData(kBlock.data(), 10240);
	EXPECT_EQ(theOne.capacity(), 10240u);
	theOne.putUn8(1);
	EXPECT_EQ(theOne.capacity(), 20480u);
	EXPECT_EQ(theOne.count(), 10241u);
	EXPECT_EQ(theOne.getBuffer()[10239], 'x');
	EXPECT_EQ(theOne.getBuffer()[10240], 1);

	qvDynamicNetWriter theOther(10240);
	theOther.putData(kBlock.data(), static_cast<un32>(kBlock.size()));
	// The capacity doubles until the block fits: 10240, 20480, then 40960 for 30000 bytes.
	EXPECT_EQ(theOther.capacity(), 40960u);
	EXPECT_EQ(std::string(reinterpret_cast<const char*>(theOther.getBuffer()), theOther.count()), kBlock);
}

TEST(qvDynamicNetWriter, ReserveMakesJustTheRoomAskedForOnce)
{
	const std::string kBlock(30000, 'x');
	qvDynamicNetWriter theWriter(10240);
	theWriter.putUn32(0x01020304);
	// The room is counted from the current position, so 4 bytes written plus 30000 asked for give
	// exactly 30004, without doubling.
	theWriter.reserve(30000);
	EXPECT_EQ(theWriter.capacity(), 30004u);
	// Taken after reserve(), which may move the buffer. The same pointer after the large write
	// shows that the write caused no further move.
	const un8* const theBuffer = theWriter.getBuffer();
	theWriter.putData(kBlock.data(), static_cast<un32>(kBlock.size()));
	EXPECT_EQ(theWriter.getBuffer(), theBuffer);
	EXPECT_EQ(theWriter.capacity(), 30004u);
	EXPECT_EQ(written(theWriter), concat({Bytes{1, 2, 3, 4}, Bytes(kBlock.begin(), kBlock.end())}));
	// Room that is there already is kept; beyond the reserved room the writer doubles as before.
	theWriter.reserve(0);
	EXPECT_EQ(theWriter.capacity(), 30004u);
	theWriter.putUn8(5);
	EXPECT_EQ(theWriter.capacity(), 60008u);
	EXPECT_EQ(theWriter.getBuffer()[30004], 5);
	// With 30005 bytes already written the total would exceed 0xFFFFFFFF. This is a length_error,
	// unlike the out_of_range of a full fixed buffer, but it clears good() too.
	EXPECT_THROW(theWriter.reserve(0xFFFFFFFFull), std::length_error);
	EXPECT_FALSE(theWriter.good());
}

TEST(qvDynamicNetWriter, CopyFromTakesBytesAndState)
{
	qvDynamicNetWriter theSource(4);
	theSource.putUn32(0xDEADBEEF);
	theSource.putUn8(7);
	qvDynamicNetWriter theCopy(2);
	theCopy.putUn16(1);
	// Replaces what the copy held instead of appending: the two bytes put before are gone, and the
	// buffer grows from 2 to take the five.
	theCopy.copyFrom(theSource);
	EXPECT_EQ(written(theCopy), (Bytes{0xDE, 0xAD, 0xBE, 0xEF, 7}));
	EXPECT_TRUE(theCopy.good());

	un8 theSmall[2];
	qvNetWriter theFixed(theSmall, sizeof theSmall);
	EXPECT_THROW(theFixed.copyFrom(theSource), std::out_of_range);
	EXPECT_FALSE(theFixed.good());
}

TEST(qvDynamicNetWriter, SetBufferKeepsOwnershipSafe)
{
	un8 theCallerBuffer[4];
	{
		qvDynamicNetWriter theWriter(4);
		theWriter.putUn32(1);
		// The writer already has a buffer of its own from the first put. From here on it writes
		// into the caller's array, starting again at its first byte.
		theWriter.setBuffer(theCallerBuffer, sizeof theCallerBuffer);
		theWriter.putUn32(0x01020304);
		EXPECT_EQ(theCallerBuffer[3], 4);
		// Growing copies the caller's bytes into a buffer of its own.
		theWriter.putUn8(5);
		EXPECT_NE(theWriter.getBuffer(), theCallerBuffer);
		EXPECT_EQ(written(theWriter), (Bytes{1, 2, 3, 4, 5}));
	}
	// The writer is destroyed by now. The array lives on the stack and belongs to the caller, so
	// the writer must neither free it nor alter it when it grows or ends.
	EXPECT_EQ(theCallerBuffer[0], 1);
}

TEST(qvNetWriter, DatesTimesAndDateTimes)
{
	qvDynamicNetWriter theWriter(16);
	theWriter.putDate(qvDate(31, 12, 2024));
	theWriter.putTime(qvTime(23, 59, 58, 999));
	theWriter.putDateTime(qvDateTime(0x65A1B2C3u));
	// A date is day, month and a two-byte year (2024 is 07 E8); a time is hour, minute, second and
	// two-byte milliseconds (999 is 03 E7); a date with time is four bytes of seconds since 1970.
	EXPECT_EQ(written(theWriter), (Bytes{31, 12, 0x07, 0xE8, 23, 59, 58, 0x03, 0xE7, 0x65, 0xA1, 0xB2, 0xC3}));

	qvNetReader theReader(theWriter.getBuffer(), theWriter.count());
	EXPECT_EQ(theReader.getDate(), qvDate(31, 12, 2024));
	EXPECT_EQ(theReader.getTime(), qvTime(23, 59, 58, 999));
	EXPECT_EQ(theReader.getDateTime().getTimeAsSecSince1970(), 0x65A1B2C3u);
	EXPECT_EQ(theReader.count(), theReader.size());

	// Three bytes are too few for each of the three types, which need 4, 5 and 4. Each read gets
	// its own reader, as an overrun would leave a shared one not good.
	const Bytes kShort = {31, 12, 0x07};
	qvNetReader theShort(kShort.data(), static_cast<un32>(kShort.size()));
	EXPECT_THROW(theShort.getDate(), std::out_of_range);
	qvNetReader theShortTime(kShort.data(), static_cast<un32>(kShort.size()));
	EXPECT_THROW(theShortTime.getTime(), std::out_of_range);
	qvNetReader theShortDateTime(kShort.data(), static_cast<un32>(kShort.size()));
	EXPECT_THROW(theShortDateTime.getDateTime(), std::out_of_range);
}

TEST(qvNetWriter, AddressesAndGUIDs)
{
	qvDynamicNetWriter theWriter(16);
	theWriter.putIPv6(qvIPv6("192.0.2.7"));
	theWriter.putIPv6(qvIPv6("2001:db8::1"));
	qvGUID theGUID;
	theGUID.itsData1 = 0x01020304;
	theGUID.itsData2 = 0x0506;
	theGUID.itsData3 = 0x0708;
	for (un8 i = 0; i < 8; ++i)
		theGUID.itsData4[i] = static_cast<un8>(0xA0 + i);
	theWriter.putGUID(theGUID);
	// An IPv4 address takes 16 bytes as well, in its mapped form with FF FF before the four
	// address bytes. In the GUID the first three fields are big-endian numbers and the last eight
	// bytes go out as they stand.
	const Bytes kExpected = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 192, 0, 2, 7,
	                         0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
	                         1, 2, 3, 4, 5, 6, 7, 8, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7};
	EXPECT_EQ(written(theWriter), kExpected);

	qvNetReader theReader(theWriter.getBuffer(), theWriter.count());
	EXPECT_EQ(theReader.getIPv6(), qvIPv6("192.0.2.7"));
	EXPECT_EQ(theReader.getIPv6(), qvIPv6("2001:db8::1"));
	qvGUID theRead;
	theReader.getGUID(theRead);
	EXPECT_EQ(theRead, theGUID);
	EXPECT_EQ(theReader.count(), theReader.size());

	qvNetReader theShort(kExpected.data(), 15);
	try
	{
		theShort.getIPv6();
		ADD_FAILURE() << "no exception";
	}
	catch (const std::out_of_range& theError)
	{
		EXPECT_STREQ(theError.what(), "qvNetReader::getData");
	}
	// The GUID starts at 32, after two addresses of 16 bytes. With 15 bytes only its last one is
	// missing, and the read must still fail.
	qvNetReader theShortGUID(kExpected.data() + 32, 15);
	EXPECT_THROW(theShortGUID.getGUID(theRead), std::out_of_range);
}
