/*
 * Decodes a message body from a buffer it does not own, moving one read position forward.
 * Fixed-size values go through getBigEndian and texts through takeString; both check the remaining
 * bytes before they move the position. The compound readers are built from these, so their order
 * of calls is the wire format. An overrun clears the good flag and throws, and the flag stays
 * cleared until SetBuffer.
 */
#include "netobjects/qvNetReader.h"

#include <cstring>
#include <memory>
#include <stdexcept>

#include "datastruct/qvGUID.h"
#include "datastruct/qvResourceRecord.h"
#include "messages/qvErrorMessage.h"
#include "util/qvDate.h"
#include "util/qvDateTime.h"
#include "util/qvIPv6.h"
#include "util/qvProperties.h"
#include "util/qvTime.h"

namespace
{
constexpr const char* kGetData = "qvNetReader::getData";
constexpr const char* kGetString = "qvNetReader::getString";
constexpr const char* kGetConstString = "qvNetReader::getConstString";
constexpr un32 kMessageMarker = 0x0000FFFF;
}

qvNetReader::qvNetReader(const void* inBuffer, un32 inSize)
    : itsBuffer(static_cast<const un8*>(inBuffer)), itsCurPos(static_cast<const un8*>(inBuffer)), itsSize(inSize)
{
	// With size 0, a read of one byte or more from a null buffer fails in need before the pointer
	// is used.
	if (!itsBuffer)
		itsSize = 0;
}

void qvNetReader::SetBuffer(const void* inBuffer, un32 inSize)
{
	itsBuffer = static_cast<const un8*>(inBuffer);
	itsCurPos = itsBuffer;
	itsSize = itsBuffer ? inSize : 0;
	itsGood = true;
}

// Compares lengths instead of adding to the pointer, so a huge length such as 0xFFFFFFFF cannot
// wrap around. The position is unchanged on failure.
void qvNetReader::need(un32 inLength, const char* inWhere)
{
	if (inLength > remaining())
	{
		itsGood = false;
		throw std::out_of_range(inWhere);
	}
}

// Shifts the bytes in, highest first: 01 02 read as un16 gives 1, then 1 * 256 + 2 = 258. The
// result does not depend on the byte order of the machine.
template <typename T>
T qvNetReader::getBigEndian()
{
	need(sizeof(T), kGetData);
	T theValue = 0;
	for (size_t i = 0; i < sizeof(T); ++i)
		theValue = static_cast<T>((theValue << 8) | itsCurPos[i]);
	itsCurPos += sizeof(T);
	return theValue;
}

char qvNetReader::getChar()
{
	return static_cast<char>(getBigEndian<un8>());
}

bool qvNetReader::getBool()
{
	return getBigEndian<un8>() != 0;
}

std::int8_t qvNetReader::getInt8()
{
	return static_cast<std::int8_t>(getBigEndian<un8>());
}

un8 qvNetReader::getUn8()
{
	return getBigEndian<un8>();
}

std::int16_t qvNetReader::getInt16()
{
	return static_cast<std::int16_t>(getBigEndian<un16>());
}

un16 qvNetReader::getUn16()
{
	return getBigEndian<un16>();
}

int32 qvNetReader::getInt32()
{
	return static_cast<int32>(getBigEndian<un32>());
}

un32 qvNetReader::getUn32()
{
	return getBigEndian<un32>();
}

int64 qvNetReader::getInt64()
{
	return static_cast<int64>(getBigEndian<un64>());
}

un64 qvNetReader::getUn64()
{
	return getBigEndian<un64>();
}

void qvNetReader::getData(void* outData, un32 inLength)
{
	need(inLength, kGetData);
	// memcpy must not get a null pointer, even for a length of 0.
	if (outData && inLength != 0)
		std::memcpy(outData, itsCurPos, inLength);
	itsCurPos += inLength;
}

void qvNetReader::getData(std::string& outBlob)
{
	const un32 theLength = getUn32();
	// Checked before the assign, so a false length neither allocates memory nor changes outBlob.
	// The four length bytes are already consumed by then.
	need(theLength, kGetData);
	outBlob.assign(reinterpret_cast<const char*>(itsCurPos), theLength);
	itsCurPos += theLength;
}

const char* qvNetReader::takeString(const char* inWhere, un32& outLength)
{
	const un32 theLeft = remaining();
	// The search stops at the end of the buffer, so a text without a NUL is an overrun and not a
	// read beyond it.
	const void* theNul = theLeft != 0 ? std::memchr(itsCurPos, 0, theLeft) : nullptr;
	if (!theNul)
	{
		itsGood = false;
		throw std::out_of_range(inWhere);
	}
	const char* theText = reinterpret_cast<const char*>(itsCurPos);
	outLength = static_cast<un32>(static_cast<const un8*>(theNul) - itsCurPos);
	// The NUL is skipped but not counted: "ab" gives length 2 and moves the position by 3.
	itsCurPos += outLength + 1;
	return theText;
}

const char* qvNetReader::getConstStrPtr()
{
	// The result points into the buffer and is valid only as long as the buffer is.
	un32 theLength = 0;
	return takeString(kGetConstString, theLength);
}

char* qvNetReader::getStrPtr(char* outDest, un32 inDestSize)
{
	// A destination size of 0 consumes nothing, unlike a null destination, which still skips the
	// text.
	if (inDestSize == 0)
		return outDest;
	un32 theLength = 0;
	const char* theText = takeString(kGetString, theLength);
	// One place is kept for the NUL: a text of 10 characters and a size of 8 copy 7, while the
	// position moves by 11.
	const un32 theCopied = theLength < inDestSize - 1 ? theLength : inDestSize - 1;
	if (outDest)
	{
		std::memcpy(outDest, theText, theCopied);
		outDest[theCopied] = '\0';
	}
	return outDest;
}

char* qvNetReader::getNewStrPtr()
{
	if (!itsGood)
		return nullptr;
	// Measures without moving the position. If the NUL is missing, getStrPtr throws and the
	// unique_ptr frees the copy.
	const un32 theLength = getCurPosStrLen(reinterpret_cast<const char*>(itsCurPos));
	std::unique_ptr<char[]> theCopy(new char[static_cast<size_t>(theLength) + 1]);
	getStrPtr(theCopy.get(), theLength + 1);
	return theCopy.release();
}

qvIPv6 qvNetReader::getIPv6()
{
	un8 theBytes[16];
	getData(theBytes, sizeof theBytes);
	return qvIPv6(theBytes);
}

void qvNetReader::getGUID(qvGUID& outGUID)
{
	*this >> outGUID;
}

qvDate qvNetReader::getDate()
{
	// Read into locals because the evaluation order of function arguments is not fixed, and the
	// bytes must be taken as day, month, year.
	const un8 theDay = getUn8();
	const un8 theMonth = getUn8();
	const un16 theYear = getUn16();
	return qvDate(theDay, theMonth, theYear);
}

qvTime qvNetReader::getTime()
{
	const un8 theHour = getUn8();
	const un8 theMinute = getUn8();
	const un8 theSecond = getUn8();
	const un16 theMillisecond = getUn16();
	return qvTime(theHour, theMinute, theSecond, theMillisecond);
}

qvDateTime qvNetReader::getDateTime()
{
	return qvDateTime(getUn32());
}

void qvNetReader::getProperties(qvProperties& outProperties)
{
	const un32 theCount = getUn32();
	for (un32 i = 0; i < theCount; ++i)
	{
		// A count larger than the pairs present ends in an overrun; the items added before it
		// stay.
		const std::string theKey = getConstStrPtr();
		outProperties.putString(theKey, getConstStrPtr());
	}
}

void qvNetReader::getMessage(qvMessage& outMessage)
{
	// The first four bytes are consumed in either case; without the marker no template text is
	// read and the parameter count follows directly.
	if (getUn32() == kMessageMarker)
		outMessage.setMessage(getConstStrPtr());
	const un32 theCount = getUn32();
	for (un32 i = 0; i < theCount; ++i)
	{
		const char theLetter = getChar();
		outMessage.addParam(theLetter, std::string(getConstStrPtr()));
	}
}

void qvNetReader::getErrorMessage(qvErrorMessage& outMessage)
{
	// The high half is dropped: 0x00010105 becomes 0x0105, which is 261.
	outMessage.itsErrorCode = static_cast<un16>(getUn32() & 0xFFFF);
	getMessage(outMessage);
}

void qvNetReader::getResourceRecord(qvResourceRecord& outRecord)
{
	// The fields are read in full before the first setter runs, so an overrun leaves the record
	// unchanged.
	const std::string theName = getConstStrPtr();
	const std::string theTTL = getConstStrPtr();
	const auto theType = static_cast<qvResRecType>(getUn16());
	const std::string theData = getConstStrPtr();
	const std::string theComment = getConstStrPtr();
	const un32 theAging = getUn32();
	const bool theEnabled = getUn8() != 0;
	const un32 theID = getUn32();
	outRecord.setName(theName);
	outRecord.setTTL(theTTL);
	outRecord.setType(theType);
	outRecord.setData(theData);
	outRecord.setComment(theComment);
	outRecord.setAging(theAging);
	outRecord.setEnabled(theEnabled);
	outRecord.setRecordID(theID);
}

void qvNetReader::unGet(un32 inCount)
{
	const un32 theRead = count();
	// Limited to the bytes already read: after 3 bytes, unGet(10) goes back 3. The good flag is
	// not restored.
	itsCurPos -= inCount < theRead ? inCount : theRead;
}

un32 qvNetReader::getCurPosStrLen(const char* inPosition) const
{
	if (!inPosition || !itsBuffer)
		return 0;
	const char* theBegin = reinterpret_cast<const char*>(itsBuffer);
	const char* theEnd = theBegin + itsSize;
	// A position outside the buffer counts as an empty text.
	if (inPosition < theBegin || inPosition >= theEnd)
		return 0;
	const void* theNul = std::memchr(inPosition, 0, static_cast<size_t>(theEnd - inPosition));
	// Without a NUL the length runs to the end of the buffer.
	return static_cast<un32>((theNul ? static_cast<const char*>(theNul) : theEnd) - inPosition);
}
