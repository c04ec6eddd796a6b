/*
 * Puts a read buffer and a write buffer between callers and the raw netRead and netWrite of a
 * concrete endpoint. Integers, strings and lines go through getData and putData; pieces over half
 * the buffer size bypass the buffers. Written bytes may wait until room runs short or flush() is
 * called, so a request must be flushed before its answer is awaited. Multi-step reads lower the
 * shared itsTimeout as time passes and restore it on return, because netRead takes no time-out
 * argument.
 */
#include "net/qvNetEndpoint.h"

#include <algorithm>
#include <cstring>

#include "threads/qvEvent.h"
#include "util/qvTimer.h"

namespace
{
// The time left of inTotal after inElapsed milliseconds; no limit stays no limit.
un32 remainingTime(un32 inTotal, un32 inElapsed)
{
	if (inTotal == kNoTimeout)
		return kNoTimeout;
	// 1000 ms with 300 used leaves 700; with 1200 used the result is 0, where the plain
	// subtraction would wrap to 4294967096.
	return inElapsed >= inTotal ? 0 : inTotal - inElapsed;
}

bool timeIsUp(un32 inTotal, un32 inElapsed)
{
	return inTotal != kNoTimeout && inElapsed > inTotal;
}
}

qvNetEndpoint::qvNetEndpoint(qvEvent* inUnblockEvent, un32 inTimeout)
    : itsTimeout(inTimeout),
      itsUnblockEvent(inUnblockEvent),
      itsReadBuffer(kDefaultBufferSize, 0),
      itsWriteBuffer(kDefaultBufferSize, 0)
{
}

qvNetEndpoint::~qvNetEndpoint() = default;

un16 qvNetEndpoint::connectLocal(const char*)
{
	return qvNetStatus::kNotSupported;
}

un16 qvNetEndpoint::startListenLocal(const char*)
{
	return qvNetStatus::kNotSupported;
}

un16 qvNetEndpoint::connectAsDaemon()
{
	return qvNetStatus::kNotSupported;
}

bool qvNetEndpoint::setRemoteHost(const qvIPv6&)
{
	return false;
}

qvIPv6 qvNetEndpoint::getLocalHost() const
{
	return itsLocalHost;
}

bool qvNetEndpoint::setUnblockEvent(qvEvent* inEvent)
{
	itsUnblockEvent = inEvent;
	return true;
}

bool qvNetEndpoint::isUnblocked() const
{
	return itsUnblockEvent != nullptr && itsUnblockEvent->isRaised();
}

un16 qvNetEndpoint::getAnyData(void* outData, un32& ioCount)
{
	const un32 theRequested = ioCount;
	ioCount = 0;
	// itsBytesWritten counts only bytes that netWrite accepted, so data still waiting in the write
	// buffer does not lift this refusal.
	if (itsProtocol == protocol_datagram && itsBytesWritten == 0)
		return qvNetStatus::kNoPeer;

	if (theRequested == 0)
		return qvNetStatus::kOK;

	un8* const theTarget = static_cast<un8*>(outData);
	// Buffered bytes go first to keep the stream's order, and alone: with 3 left and 10 asked, 3
	// are delivered without a raw read.
	if (itsReadPosition < itsReadEnd)
	{
		const un32 theCount = std::min(theRequested, itsReadEnd - itsReadPosition);
		std::memcpy(theTarget, itsReadBuffer.data() + itsReadPosition, theCount);
		itsReadPosition += theCount;
		ioCount = theCount;
		return qvNetStatus::kOK;
	}

	// The read buffer is empty here, so a large request (over 5120 bytes at the default size) can
	// be read straight into the caller's memory.
	if (theRequested > itsBufferSize / 2)
	{
		un32 theCount = theRequested;
		const un16 theStatus = netRead(theTarget, theCount);
		if (theStatus != qvNetStatus::kOK)
			return theStatus;
		itsBytesRead += theCount;
		ioCount = theCount;
		return qvNetStatus::kOK;
	}

	// A small request still reads up to a full buffer: 4 bytes asked and 100 received delivers 4
	// and keeps 96 for later calls.
	un32 theCount = itsBufferSize;
	const un16 theStatus = netRead(itsReadBuffer.data(), theCount);
	if (theStatus != qvNetStatus::kOK)
		return theStatus;
	if (theCount == 0)
		return qvNetStatus::kOK;
	itsBytesRead += theCount;
	itsReadPosition = 0;
	itsReadEnd = theCount;
	const un32 theDelivered = std::min(theRequested, theCount);
	std::memcpy(theTarget, itsReadBuffer.data(), theDelivered);
	itsReadPosition = theDelivered;
	ioCount = theDelivered;
	return qvNetStatus::kOK;
}

un16 qvNetEndpoint::getData(void* outData, un32 inCount)
{
	un8* const theTarget = static_cast<un8*>(outData);
	un32 theCount = inCount;
	un16 theStatus = getAnyData(theTarget, theCount);
	if (theStatus != qvNetStatus::kOK || theCount == inCount)
		return theStatus;

	const un32 theTimeout = itsTimeout;
	qvTimer theTimer(qvTimer::init_start);
	un32 theDone = theCount;
	while (theDone < inCount)
	{
		// A read that ends without a byte and without waiting means that no more data can come
		// (the end of a memory block): report it instead of asking again for ever.
		if (theCount == 0)
		{
			itsTimeout = theTimeout;
			return qvNetStatus::kTimeout;
		}
		theCount = inCount - theDone;
		theStatus = getAnyData(theTarget + theDone, theCount);
		// Bytes stored so far are consumed and their number is not returned, so the caller cannot
		// resume the read.
		if (theStatus != qvNetStatus::kOK)
		{
			itsTimeout = theTimeout;
			return theStatus;
		}
		theDone += theCount;
		const un32 theElapsed = theTimer.msecElapsed();
		if (timeIsUp(theTimeout, theElapsed))
		{
			itsTimeout = theTimeout;
			// The last bytes may arrive past the limit; a complete read still counts as a success.
			return theDone < inCount ? qvNetStatus::kTimeout : qvNetStatus::kOK;
		}
		itsTimeout = remainingTime(theTimeout, theElapsed);
	}
	itsTimeout = theTimeout;
	return qvNetStatus::kOK;
}

un16 qvNetEndpoint::putData(const void* inData, un32 inCount)
{
	const un32 theHalf = itsBufferSize / 2;
	// setBufferSize can shrink the size below the write position; the test keeps the subtraction
	// from wrapping.
	const un32 theRoom = itsBufferSize > itsWritePosition ? itsBufferSize - itsWritePosition : 0;
	// Pending bytes must leave first or a direct write would overtake them. With 10000 of 10240
	// used, 300 more do not fit the 240 left, so the 10000 are flushed and the 300 start at
	// position 0.
	if (theRoom < inCount || inCount > theHalf)
	{
		const un16 theStatus = flush();
		if (theStatus != qvNetStatus::kOK)
			return theStatus;
	}
	if (inCount > theHalf)
	{
		const un16 theStatus = netWrite(inData, inCount);
		if (theStatus == qvNetStatus::kOK)
			itsBytesWritten += inCount;
		return theStatus;
	}
	if (inCount > 0)
	{
		std::memcpy(itsWriteBuffer.data() + itsWritePosition, inData, inCount);
		itsWritePosition += inCount;
	}
	return qvNetStatus::kOK;
}

un16 qvNetEndpoint::flush()
{
	if (itsWritePosition == 0)
		return qvNetStatus::kOK;
	const un32 theCount = itsWritePosition;
	// The buffer is emptied whatever the write gives: a failed connection drops the bytes.
	itsWritePosition = 0;
	const un16 theStatus = netWrite(itsWriteBuffer.data(), theCount);
	if (theStatus == qvNetStatus::kOK)
		itsBytesWritten += theCount;
	return theStatus;
}

un16 qvNetEndpoint::putInt16(std::int16_t inValue)
{
	return putUn16(static_cast<un16>(inValue));
}

un16 qvNetEndpoint::putUn16(un16 inValue)
{
	// 0x1234 is sent as 0x12, 0x34 whatever the host's byte order.
	const un8 theBytes[2] = {static_cast<un8>(inValue >> 8), static_cast<un8>(inValue)};
	return putData(theBytes, 2);
}

un16 qvNetEndpoint::putInt32(int32 inValue)
{
	return putUn32(static_cast<un32>(inValue));
}

un16 qvNetEndpoint::putUn32(un32 inValue)
{
	const un8 theBytes[4] = {static_cast<un8>(inValue >> 24), static_cast<un8>(inValue >> 16),
	                         static_cast<un8>(inValue >> 8), static_cast<un8>(inValue)};
	return putData(theBytes, 4);
}

un16 qvNetEndpoint::getInt16(std::int16_t& outValue)
{
	un16 theValue = 0;
	const un16 theStatus = getUn16(theValue);
	outValue = static_cast<std::int16_t>(theValue);
	return theStatus;
}

un16 qvNetEndpoint::getUn16(un16& outValue)
{
	un8 theBytes[2] = {0, 0};
	const un16 theStatus = getData(theBytes, 2);
	// The output is set even on failure, from zeros or the bytes that did arrive, so it counts
	// only with status OK.
	outValue = static_cast<un16>((theBytes[0] << 8) | theBytes[1]);
	return theStatus;
}

un16 qvNetEndpoint::getInt32(int32& outValue)
{
	un32 theValue = 0;
	const un16 theStatus = getUn32(theValue);
	outValue = static_cast<int32>(theValue);
	return theStatus;
}

un16 qvNetEndpoint::getUn32(un32& outValue)
{
	un8 theBytes[4] = {0, 0, 0, 0};
	const un16 theStatus = getData(theBytes, 4);
	// Widened before shifting: a byte of 0x80 or more moved up 24 bits would not fit a signed int.
	outValue = (static_cast<un32>(theBytes[0]) << 24) | (static_cast<un32>(theBytes[1]) << 16) |
	           (static_cast<un32>(theBytes[2]) << 8) | theBytes[3];
	return theStatus;
}

un16 qvNetEndpoint::putString(const char* inText, bool inWithNul)
{
	const un32 theLength = static_cast<un32>(std::strlen(inText));
	return putData(inText, theLength + (inWithNul ? 1 : 0));
}

un16 qvNetEndpoint::putLine(const char* inText)
{
	const un16 theStatus = putString(inText, false);
	if (theStatus != qvNetStatus::kOK)
		return theStatus;
	return putData("\r\n", 2);
}

un16 qvNetEndpoint::getLine(char* outBuffer, un32& ioSize, bool& outComplete)
{
	const un32 theTimeout = itsTimeout;
	const un32 theSize = ioSize;
	qvTimer theTimer(qvTimer::init_start);
	outComplete = false;
	un32 theStored = 0;
	un16 theStatus = qvNetStatus::kOK;
	for (;;)
	{
		itsTimeout = remainingTime(theTimeout, theTimer.msecElapsed());
		char theByte = 0;
		theStatus = getData(&theByte, 1);
		if (theStatus != qvNetStatus::kOK)
			break;
		if (theByte == '\n')
		{
			outComplete = true;
			break;
		}
		if (theByte != '\r')
		{
			// Room for this character and the NUL: size 4 stores 3 characters. A longer line ends
			// with status OK and outComplete false.
			if (theSize < theStored + 2)
				break;
			outBuffer[theStored++] = theByte;
		}
		if (timeIsUp(theTimeout, theTimer.msecElapsed()))
		{
			theStatus = qvNetStatus::kTimeout;
			break;
		}
	}
	if (theSize > 0)
		outBuffer[theStored] = '\0';
	ioSize = theStored;
	itsTimeout = theTimeout;
	return theStatus;
}

void qvNetEndpoint::setBufferSize(un32 inSize)
{
	// Shrinking changes only the number, so bytes already buffered are kept. At size 0 or 1 the
	// half is 0, and new non-empty transfers bypass the buffers.
	if (inSize > itsBufferSize)
	{
		if (itsReadBuffer.size() < inSize)
			itsReadBuffer.resize(inSize, 0);
		if (itsWriteBuffer.size() < inSize)
			itsWriteBuffer.resize(inSize, 0);
	}
	itsBufferSize = inSize;
}
