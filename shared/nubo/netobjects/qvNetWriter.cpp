/*
 * Serialises values into a message body at a moving write position. The integer and text puts end
 * in the raw putData, which asks resizeIfNeeded for room, copies the bytes and moves the position
 * on. resizeIfNeeded is virtual: the version here throws when the capacity is exceeded, and a
 * subclass may act differently. The compound layouts are sequences of simpler puts, so the order
 * of calls is the order on the wire and a reader has to follow it. If room runs out in the middle
 * of such a sequence, the fields before it stay written.
 */
#include "netobjects/qvNetWriter.h"

#include <cstring>
#include <stdexcept>

#include "datastruct/qvGUID.h"
#include "datastruct/qvResourceRecord.h"
#include "debug/qvInfoLog.h"
#include "messages/qvErrorMessage.h"
#include "util/qvDate.h"
#include "util/qvDateTime.h"
#include "util/qvIPv6.h"
#include "util/qvProperties.h"
#include "util/qvTime.h"

namespace
{
// Fills the bytes from last to first by shifting, so the result does not depend on the host's byte
// order: the un16 0x1020 becomes 10 20.
template <typename T>
void storeBigEndian(un8* outBytes, T inValue)
{
	for (size_t i = sizeof(T); i > 0; --i)
	{
		outBytes[i - 1] = static_cast<un8>(inValue & 0xFF);
		inValue = static_cast<T>(inValue >> 8);
	}
}

// The four bytes that open a message: the u32 0x0000FFFF.
constexpr un32 kMessageMarker = 0x0000FFFF;
}

qvNetWriter::qvNetWriter(void* inBuffer, un32 inCapacity)
    : itsBuffer(static_cast<un8*>(inBuffer)), itsCurPos(static_cast<un8*>(inBuffer)), itsBufferSize(inCapacity)
{
}

qvNetWriter::qvNetWriter() = default;

// inRequired is the total counted from the start of the buffer, not the extra bytes. It is 64 bits
// wide so that count() plus a large length cannot wrap to a small number. After a failure good()
// stays false until clear, setBuffer or copyFrom resets it.
void qvNetWriter::resizeIfNeeded(un64 inRequired)
{
	if (inRequired > itsBufferSize)
	{
		itsGood = false;
		throw std::out_of_range("qvNetWriter::resizeIfNeeded");
	}
}

void qvNetWriter::putData(const void* inData, un32 inLength)
{
	resizeIfNeeded(static_cast<un64>(count()) + inLength);
	if (inLength == 0)
		return;
	qvAssert(itsCurPos != nullptr);
	if (!itsCurPos)
		return;
	// A null source writes inLength zero bytes.
	if (inData)
		std::memcpy(itsCurPos, inData, inLength);
	else
		std::memset(itsCurPos, 0, inLength);
	itsCurPos += inLength;
}

void qvNetWriter::copyFrom(const qvNetWriter& inOther)
{
	if (&inOther == this)
		return;
	itsGood = true;
	// Earlier content is dropped even when the other writer is empty.
	itsCurPos = itsBuffer;
	if (inOther.itsBufferSize != 0)
	{
		qvAssert(itsBuffer != nullptr || itsBufferSize == 0);
		// Asks for the other writer's capacity, not just its written bytes, so a fixed writer must
		// be at least as large as the source's buffer.
		resizeIfNeeded(inOther.itsBufferSize);
		const un32 theCount = inOther.count();
		if (theCount != 0)
		{
			std::memcpy(itsBuffer, inOther.itsBuffer, theCount);
			itsCurPos = itsBuffer + theCount;
		}
	}
	itsGood = inOther.itsGood;
}

void qvNetWriter::putChar(char inValue)
{
	putData(&inValue, 1);
}

void qvNetWriter::putBool(bool inValue)
{
	putUn8(inValue ? 1 : 0);
}

void qvNetWriter::putInt8(std::int8_t inValue)
{
	putData(&inValue, 1);
}

void qvNetWriter::putUn8(un8 inValue)
{
	putData(&inValue, 1);
}

void qvNetWriter::putInt16(std::int16_t inValue)
{
	// The cast keeps the two's complement bits: -1 goes out as FF FF.
	putUn16(static_cast<un16>(inValue));
}

void qvNetWriter::putUn16(un16 inValue)
{
	un8 theBytes[2];
	storeBigEndian(theBytes, inValue);
	putData(theBytes, sizeof theBytes);
}

void qvNetWriter::putInt32(int32 inValue)
{
	putUn32(static_cast<un32>(inValue));
}

void qvNetWriter::putUn32(un32 inValue)
{
	un8 theBytes[4];
	storeBigEndian(theBytes, inValue);
	putData(theBytes, sizeof theBytes);
}

void qvNetWriter::putInt64(int64 inValue)
{
	putUn64(static_cast<un64>(inValue));
}

void qvNetWriter::putUn64(un64 inValue)
{
	un8 theBytes[8];
	storeBigEndian(theBytes, inValue);
	putData(theBytes, sizeof theBytes);
}

void qvNetWriter::putData(const std::string& inBlob)
{
	if (inBlob.size() > 0xFFFFFFFFu)
		throw std::length_error("qvNetWriter::putData");
	const un32 theLength = static_cast<un32>(inBlob.size());
	// Room for the length and the bytes first, so that a full writer writes neither.
	resizeIfNeeded(static_cast<un64>(count()) + 4 + theLength);
	putUn32(theLength);
	putData(inBlob.data(), theLength);
}

void qvNetWriter::putString(const std::string& inText)
{
	putStrPtr(inText.c_str());
}

void qvNetWriter::putStrPtr(const char* inText)
{
	const size_t theLength = inText ? std::strlen(inText) : 0;
	// The limit itself is refused too, because the end byte is added below: 0xFFFFFFFF + 1 would
	// become 0 as un32.
	if (theLength >= 0xFFFFFFFFu)
		throw std::length_error("qvNetWriter::putStrPtr");
	// Null and empty texts look the same on the wire: a single zero byte.
	if (theLength == 0)
	{
		putUn8(0);
		return;
	}
	putData(inText, static_cast<un32>(theLength + 1));
}

void qvNetWriter::putStrPtrMax(const char* inText, un32 inMax)
{
	const size_t theLength = inText ? std::strlen(inText) : 0;
	if (theLength < inMax)
	{
		putStrPtr(inText);
		return;
	}
	// Example: "hello" with inMax 4 keeps 3 bytes and writes "hel" and the end byte. With inMax 6
	// the text fits and takes the branch above.
	const un32 theKept = inMax > 1 ? inMax - 1 : 0;
	// Room for the text and its end byte is checked together, so a full writer is not left with an
	// unterminated text.
	resizeIfNeeded(static_cast<un64>(count()) + theKept + 1);
	putData(inText, theKept);
	putUn8(0);
}

void qvNetWriter::putIPv6(const qvIPv6& inAddress)
{
	putData(inAddress.getAddress(), 16);
}

void qvNetWriter::putGUID(const qvGUID& inGUID)
{
	*this << inGUID;
}

void qvNetWriter::putDate(const qvDate& inDate)
{
	putUn8(static_cast<un8>(inDate.getDay()));
	putUn8(static_cast<un8>(inDate.getMonth()));
	putUn16(inDate.getYear());
}

void qvNetWriter::putTime(const qvTime& inTime)
{
	putUn8(static_cast<un8>(inTime.getHour()));
	putUn8(static_cast<un8>(inTime.getMinute()));
	putUn8(static_cast<un8>(inTime.getSecond()));
	putUn16(inTime.getMillisecond());
}

void qvNetWriter::putDateTime(const qvDateTime& inDateTime)
{
	putUn32(inDateTime.getTimeAsSecSince1970());
}

void qvNetWriter::putProperties(const qvProperties& inProperties)
{
	const size_t theCount = inProperties.count();
	putUn32(static_cast<un32>(theCount));
	std::string theKey;
	std::string theValue;
	for (unsigned i = 0; i < theCount; ++i)
	{
		if (!inProperties.getItem(i, theKey, theValue))
			break;
		putString(theKey);
		putString(theValue);
	}
}

// Example: the template "Error $e" with e = "5" becomes 00 00 FF FF, the template with its end
// byte, 00 00 00 01, 65, 35 00.
void qvNetWriter::putMessage(const qvMessage& inMessage)
{
	putUn32(kMessageMarker);
	putString(inMessage.getMessage());
	const auto& theParams = inMessage.getParams();
	putUn32(static_cast<un32>(theParams.size()));
	for (const auto& [theLetter, theValue] : theParams)
	{
		putChar(theLetter);
		putString(theValue);
	}
}

void qvNetWriter::putErrorMessage(const qvErrorMessage& inMessage)
{
	// The code itself travels in the object header; this field always holds 0x0000FFFF.
	putUn32(kMessageMarker);
	// putMessage writes its own marker, so an error message starts with 00 00 FF FF twice.
	putMessage(inMessage);
}

// A field added or widened here must be matched in resourceRecordRoom, which counts the same
// fields.
void qvNetWriter::putResourceRecord(const qvResourceRecord& inRecord)
{
	putString(inRecord.name());
	putString(inRecord.ttl());
	putUn16(static_cast<un16>(inRecord.type()));
	putString(inRecord.data());
	putString(inRecord.comment());
	putUn32(inRecord.aging());
	putUn8(inRecord.isEnabled() ? 1 : 0);
	putUn32(inRecord.recordID());
}

un64 qvNetWriter::resourceRecordRoom(const qvResourceRecord& inRecord)
{
	// Each text with its end byte (a text cut at an inner zero byte is shorter), then the fixed
	// fields: type, aging, enabled, record id.
	return inRecord.name().size() + inRecord.ttl().size() + inRecord.data().size() + inRecord.comment().size() + 4 +
	       2 + 4 + 1 + 4;
}

void qvNetWriter::clear()
{
	// Only the position moves; the old bytes and the capacity stay.
	itsCurPos = itsBuffer;
	itsGood = true;
}

void qvNetWriter::setBuffer(void* inBuffer, un32 inCapacity)
{
	itsBuffer = static_cast<un8*>(inBuffer);
	itsCurPos = itsBuffer;
	itsBufferSize = inCapacity;
	itsGood = true;
}

void qvNetWriter::unPut(un32 inCount)
{
	const un32 theWritten = count();
	// Stops at the start: with 5 bytes written, unPut(8) goes back 5.
	itsCurPos -= inCount < theWritten ? inCount : theWritten;
}

// The skipped bytes keep whatever the buffer held, so the caller has to fill them before the
// message is used.
un32 qvNetWriter::advance(un32 inCount)
{
	resizeIfNeeded(static_cast<un64>(count()) + inCount);
	if (inCount != 0 && itsCurPos)
		itsCurPos += inCount;
	return inCount;
}
