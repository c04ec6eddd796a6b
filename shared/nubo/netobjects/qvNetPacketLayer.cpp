#include "netobjects/qvNetPacketLayer.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "debug/qvInfoLog.h"
#include "net/qvNetEndpoint.h"

namespace
{
constexpr int kCompressionLevel = 6;
// Bytes of a growing body buffer made ready at a time: memory follows what the peer really sent.
constexpr un32 kGrowStep = 1024u * 1024u;

void putBigEndian32(un8* outBytes, un32 inValue)
{
	outBytes[0] = static_cast<un8>(inValue >> 24);
	outBytes[1] = static_cast<un8>(inValue >> 16);
	outBytes[2] = static_cast<un8>(inValue >> 8);
	outBytes[3] = static_cast<un8>(inValue);
}

un32 getBigEndian32(const un8* inBytes)
{
	return (static_cast<un32>(inBytes[0]) << 24) | (static_cast<un32>(inBytes[1]) << 16) |
	       (static_cast<un32>(inBytes[2]) << 8) | inBytes[3];
}

// Inflates one complete zlib stream. Returns false when the result would exceed inLimit; throws
// std::runtime_error for data that is not one valid zlib stream.
bool inflateStream(const un8* inData, un32 inLength, un32 inLimit, std::vector<un8>& outData)
{
	z_stream theStream;
	std::memset(&theStream, 0, sizeof(theStream));
	if (inflateInit(&theStream) != Z_OK)
		throw std::runtime_error("zlib: cannot start inflating");
	theStream.next_in = const_cast<Bytef*>(inData);
	theStream.avail_in = inLength;
	outData.clear();
	size_t theProduced = 0;
	int theResult = Z_OK;
	while (theResult != Z_STREAM_END)
	{
		if (theProduced == outData.size())
		{
			if (outData.size() >= inLimit)
			{
				inflateEnd(&theStream);
				return false;
			}
			const size_t theNext = std::min<size_t>(inLimit, std::max<size_t>(4 * static_cast<size_t>(inLength),
			                                                                     2 * outData.size()) + 1024);
			outData.resize(std::max(theNext, outData.size() + 1));
		}
		theStream.next_out = outData.data() + theProduced;
		theStream.avail_out = static_cast<uInt>(outData.size() - theProduced);
		theResult = inflate(&theStream, Z_NO_FLUSH);
		theProduced = outData.size() - theStream.avail_out;
		if (theResult == Z_STREAM_END)
			break;
		if (theResult == Z_BUF_ERROR && theStream.avail_in == 0)
			theResult = Z_DATA_ERROR; // the stream ends before its end mark
		if (theResult != Z_OK && theResult != Z_BUF_ERROR)
		{
			inflateEnd(&theStream);
			throw std::runtime_error("zlib: the compressed frame does not inflate");
		}
	}
	const bool theAllUsed = theStream.avail_in == 0;
	inflateEnd(&theStream);
	if (!theAllUsed)
		throw std::runtime_error("zlib: bytes behind the end of the compressed frame");
	outData.resize(theProduced);
	return true;
}
}

qvNetPacketLayer::qvNetPacketLayer(qvNetEndpoint* inNetEndpoint, bool inCompress)
    : itsLastReceived(qvTimer::init_start),
      itsLastSent(qvTimer::init_start),
      itsNetEndpoint(inNetEndpoint),
      itsReceiveBuffer(kInitialRoom),
      itsCompress(inCompress)
{
	qvAssert(inNetEndpoint);
}

qvNetPacketLayer::~qvNetPacketLayer()
{
	delete itsNetEndpoint;
}

void qvNetPacketLayer::close()
{
	if (itsNetEndpoint == nullptr)
		return;
	itsNetEndpoint->setUnblockEvent(nullptr);
	itsNetEndpoint->close();
}

unsigned qvNetPacketLayer::writeFlatHeader(const tagqvNetObjectHandlerHeader& inHeader, un8* outBuffer)
{
	outBuffer[0] = static_cast<un8>(inHeader.refId >> 8);
	outBuffer[1] = static_cast<un8>(inHeader.refId);
	outBuffer[2] = inHeader.type < kTypeEscape ? static_cast<un8>(inHeader.type) : kTypeEscape;
	outBuffer[3] = inHeader.flags;
	outBuffer[4] = static_cast<un8>(inHeader.error >> 8);
	outBuffer[5] = static_cast<un8>(inHeader.error);
	if (inHeader.type < kTypeEscape)
		return 6;
	outBuffer[6] = static_cast<un8>(inHeader.type >> 8);
	outBuffer[7] = static_cast<un8>(inHeader.type);
	outBuffer[8] = 0;
	outBuffer[9] = 0;
	return 10;
}

unsigned qvNetPacketLayer::sendPacket(qvNetPacket& ioPacket, unsigned inLength)
{
	if (itsNetEndpoint == nullptr)
	{
		qvAssert(itsNetEndpoint);
		return qvNetStatus::kSocketError;
	}
	if (inLength > ioPacket.size())
	{
		qvAssert(false);
		return qvNetStatus::kSocketError;
	}
	itsNetEndpoint->setTimeout(kNoTimeout);
	itsLastSent.markTime();

	un8* const theFrame = ioPacket.frame();
	un8 theMarker = kPlainMarker;
	un32 theLength = inLength;
	if (itsCompress && inLength >= kCompressFrom)
	{
		uLongf theCompressedLength = compressBound(inLength);
		std::vector<un8> theCompressed(theCompressedLength);
		if (compress2(theCompressed.data(), &theCompressedLength, ioPacket.data(), inLength, kCompressionLevel) ==
		        Z_OK &&
		    theCompressedLength < inLength)
		{
			std::memcpy(ioPacket.data(), theCompressed.data(), theCompressedLength);
			itsBytesSavedSending += static_cast<un32>(inLength - theCompressedLength);
			theMarker = kCompressedMarker;
			theLength = static_cast<un32>(theCompressedLength);
		}
	}
	theFrame[0] = theMarker;
	putBigEndian32(theFrame + 1, theLength);
	theFrame[qvNetPacket::kPayloadOffset + theLength] = kTrailer;
	const un16 theStatus = itsNetEndpoint->putData(theFrame, theLength + qvNetPacket::kFrameOverhead);
	if (theStatus != qvNetStatus::kOK)
		return theStatus;
	return itsNetEndpoint->flush();
}

unsigned qvNetPacketLayer::breakWith(unsigned inStatus)
{
	itsRecvState = recv_broken;
	itsRemaining = 0;
	return inStatus;
}

unsigned qvNetPacketLayer::recvPacket(qvNetPacket& ioPacket, unsigned& outLength, unsigned inTimeout)
{
	outLength = 0;
	qvTimer theStopwatch(qvTimer::init_start);
	if (itsNetEndpoint == nullptr || itsRecvState == recv_broken)
		return qvNetStatus::kSocketError;

	bool theFirstAttempt = true;
	for (;;)
	{
		while (itsRemaining > 0)
		{
			un32 theWait = kNoTimeout;
			if (inTimeout != kNoTimeout)
			{
				const un32 theElapsed = theStopwatch.msecElapsed();
				if (theElapsed > inTimeout)
				{
					if (!theFirstAttempt)
						return qvNetStatus::kTimeout;
					theWait = 0;
				}
				else
					theWait = inTimeout - theElapsed;
			}
			theFirstAttempt = false;

			// A body buffer grows with the bytes that really arrive, not with the announced length.
			const un32 theAllocated = static_cast<un32>(itsReceiveBuffer.size() + qvNetPacket::kFrameOverhead);
			const un32 theEnd = itsReadPosition + itsRemaining;
			if (theAllocated < theEnd && theAllocated - itsReadPosition < kGrowStep)
				itsReceiveBuffer.grow(std::min(theEnd, itsReadPosition + kGrowStep) - qvNetPacket::kFrameOverhead);
			const un32 theAvailable =
			    static_cast<un32>(itsReceiveBuffer.size() + qvNetPacket::kFrameOverhead) - itsReadPosition;
			un32 theCount = std::min(itsRemaining, theAvailable);

			itsNetEndpoint->setTimeout(theWait);
			const un16 theStatus = itsNetEndpoint->getAnyData(itsReceiveBuffer.frame() + itsReadPosition, theCount);
			if (theCount > 0)
			{
				itsRemaining -= theCount;
				itsReadPosition += theCount;
				itsLastReceived.markTime();
			}
			if (theStatus == qvNetStatus::kUnblocked || theStatus == qvNetStatus::kTimeout ||
			    theStatus == qvNetStatus::kNoPeer)
				return theStatus;
			if (theStatus != qvNetStatus::kOK)
				return breakWith(theStatus);
			// Nothing arrived and nothing was waited for (a memory block at its end): no data now.
			if (theCount == 0)
				return qvNetStatus::kTimeout;
		}

		switch (itsRecvState)
		{
		case recv_idle:
			itsRemaining = 5;
			itsReadPosition = qvNetPacket::kPayloadOffset;
			itsRecvState = recv_header;
			break;
		case recv_header:
		{
			const un8* const theHead = itsReceiveBuffer.data();
			if (theHead[0] != kPlainMarker && theHead[0] != kCompressedMarker)
			{
				qvAssert(false);
				return breakWith(qvNetStatus::kSocketError);
			}
			itsCompressed = theHead[0] == kCompressedMarker;
			itsBodyLength = getBigEndian32(theHead + 1);
			if (itsBodyLength > itsPayloadLimit)
			{
				qvInfoLog::slog(2, "qvNetPacketLayer: refusing a frame of %u bytes (more than %u)", itsBodyLength,
				                itsPayloadLimit);
				return breakWith(qvNetStatus::kSocketError);
			}
			itsRecvState = recv_sized;
			break;
		}
		case recv_sized:
			itsReadPosition = qvNetPacket::kPayloadOffset;
			itsRemaining = itsBodyLength + 1;
			itsRecvState = recv_body;
			break;
		case recv_body:
			return finishBody(ioPacket, outLength);
		case recv_broken:
			return qvNetStatus::kSocketError;
		}
	}
}

unsigned qvNetPacketLayer::finishBody(qvNetPacket& ioPacket, unsigned& outLength)
{
	const un8* const theBody = itsReceiveBuffer.data();
	if (theBody[itsBodyLength] != kTrailer)
	{
		qvAssert(false);
		return breakWith(qvNetStatus::kSocketError);
	}
	itsRecvState = recv_idle;
	if (itsCompressed)
	{
		std::vector<un8> theInflated;
		bool theFits = false;
		try
		{
			theFits = inflateStream(theBody, itsBodyLength, itsPayloadLimit, theInflated);
		}
		catch (const std::exception&)
		{
			breakWith(qvNetStatus::kSocketError);
			throw;
		}
		if (!theFits)
		{
			qvInfoLog::slog(2, "qvNetPacketLayer: refusing a compressed frame that inflates to more than %u bytes",
			                itsPayloadLimit);
			return breakWith(qvNetStatus::kSocketError);
		}
		const un32 theLength = static_cast<un32>(theInflated.size());
		ioPacket.grow(theLength);
		if (theLength > 0)
			std::memcpy(ioPacket.data(), theInflated.data(), theLength);
		itsBytesGainedReceiving += theLength - itsBodyLength;
		outLength = theLength;
		return qvNetStatus::kOK;
	}
	ioPacket.grow(itsBodyLength);
	if (&ioPacket != &itsReceiveBuffer && itsBodyLength > 0)
		std::memcpy(ioPacket.data(), theBody, itsBodyLength);
	outLength = itsBodyLength;
	return qvNetStatus::kOK;
}
