#include "netobjects/qvNetPacketLayer.h"

#include <zlib.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <new>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "debug/qvInfoLog.h"
#include "net/qvNetEndpoint.h"

namespace
{
constexpr int kCompressionLevel = 6;
// The most bytes a growing body buffer is made ready by at a time. It grows only once the bytes
// received have filled it, doubling up to this step: memory (and the zeroing of new room) follows
// what the peer really sent, not the length it announced.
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

}

// The streams of one layer: a stream is reset after each payload, which gives the same bytes as a new
// one without making its state anew; the buffers grow as needed and the layer gives back what grew
// beyond its kept room.
struct qvNetPacketLayer::Zlib
{
	z_stream itsDeflate{};
	z_stream itsInflate{};
	bool itsDeflating = false;
	bool itsInflating = false;
	std::unique_ptr<un8[]> itsCompressed;
	size_t itsCompressedRoom = 0;
	std::unique_ptr<un8[]> itsInflated;
	size_t itsInflatedRoom = 0;

	Zlib() = default;
	Zlib(const Zlib&) = delete;
	Zlib& operator=(const Zlib&) = delete;
	~Zlib()
	{
		if (itsDeflating)
			deflateEnd(&itsDeflate);
		if (itsInflating)
			inflateEnd(&itsInflate);
	}

	// Deflates the bytes as one zlib stream at the framing's level into itsCompressed; the length of
	// the stream, or 0 when it would not be shorter than the bytes.
	size_t compress(const un8* inData, un32 inLength)
	{
		if (!itsDeflating)
		{
			if (deflateInit(&itsDeflate, kCompressionLevel) != Z_OK)
				return 0;
			itsDeflating = true;
		}
		else if (deflateReset(&itsDeflate) != Z_OK)
			return 0;
		// Room for one byte less than the payload: a stream that does not fit is of no use.
		const size_t theRoom = inLength - 1;
		if (itsCompressedRoom < theRoom)
		{
			itsCompressed.reset(new un8[theRoom]);
			itsCompressedRoom = theRoom;
		}
		itsDeflate.next_in = const_cast<Bytef*>(inData);
		itsDeflate.avail_in = inLength;
		itsDeflate.next_out = itsCompressed.get();
		itsDeflate.avail_out = static_cast<uInt>(theRoom);
		if (deflate(&itsDeflate, Z_FINISH) != Z_STREAM_END)
			return 0;
		return theRoom - itsDeflate.avail_out;
	}

	// Compresses the payload over itself when that makes it shorter: the compressed length, or 0
	// when the payload stays as it is. The deflate room beyond the kept one is given back.
	size_t compressInPlace(un8* ioPayload, un32 inLength)
	{
		const size_t theLength = compress(ioPayload, inLength);
		if (theLength > 0)
			std::memcpy(ioPayload, itsCompressed.get(), theLength);
		release(itsCompressed, itsCompressedRoom, kKeptRoom);
		return theLength;
	}

	// Inflates one complete zlib stream into itsInflated; the inflated length. Returns false when the
	// result would exceed inLimit; throws std::runtime_error for data that is not one valid zlib
	// stream.
	bool inflateStream(const un8* inData, un32 inLength, un32 inLimit, size_t& outLength)
	{
		if (!itsInflating)
		{
			if (inflateInit(&itsInflate) != Z_OK)
				throw std::runtime_error("zlib: cannot start inflating");
			itsInflating = true;
		}
		else if (inflateReset(&itsInflate) != Z_OK)
			throw std::runtime_error("zlib: cannot start inflating");
		itsInflate.next_in = const_cast<Bytef*>(inData);
		itsInflate.avail_in = inLength;
		size_t theProduced = 0;
		if (itsInflatedRoom == 0)
			growInflated(std::min<size_t>(inLimit, 4 * static_cast<size_t>(inLength) + 1024), 0);
		for (;;)
		{
			if (theProduced == itsInflatedRoom)
			{
				if (itsInflatedRoom >= inLimit)
					return false;
				growInflated(std::min<size_t>(inLimit, 2 * itsInflatedRoom + 1024), theProduced);
			}
			itsInflate.next_out = itsInflated.get() + theProduced;
			itsInflate.avail_out = static_cast<uInt>(itsInflatedRoom - theProduced);
			int theResult = inflate(&itsInflate, Z_NO_FLUSH);
			theProduced = itsInflatedRoom - itsInflate.avail_out;
			if (theResult == Z_STREAM_END)
				break;
			if (theResult == Z_BUF_ERROR && itsInflate.avail_in == 0)
				theResult = Z_DATA_ERROR; // the stream ends before its end mark
			if (theResult != Z_OK && theResult != Z_BUF_ERROR)
				throw std::runtime_error("zlib: the compressed frame does not inflate");
		}
		if (itsInflate.avail_in != 0)
			throw std::runtime_error("zlib: bytes behind the end of the compressed frame");
		outLength = theProduced;
		return true;
	}

	// Frees a buffer that grew beyond inKeptRoom; the next use makes it anew.
	static void release(std::unique_ptr<un8[]>& ioBuffer, size_t& ioRoom, size_t inKeptRoom)
	{
		if (ioRoom <= inKeptRoom)
			return;
		ioBuffer.reset();
		ioRoom = 0;
	}

	void growInflated(size_t inRoom, size_t inKept)
	{
		inRoom = std::max(inRoom, itsInflatedRoom + 1);
		std::unique_ptr<un8[]> theNew(new un8[inRoom]);
		if (inKept > 0)
			std::memcpy(theNew.get(), itsInflated.get(), inKept);
		itsInflated = std::move(theNew);
		itsInflatedRoom = inRoom;
	}
};

// The look-ahead of the frames of a long object: each payload handed over is copied into a frame of
// its own, deflated by one of the threads (each with its own stream, reset for every payload, so a
// payload gives the same bytes whichever thread takes it) and written by the layer's thread in the
// order of handing over. The frames move between the free list and the queue under itsMutex; a
// frame in the queue belongs to a thread from its taking until it is marked done, and to the
// layer's thread otherwise.
struct qvNetPacketLayer::Ahead
{
	struct Frame
	{
		qvNetPacket itsPacket{0};
		un32 itsLength = 0;
		// The length of the deflated payload now in the packet; 0 when it goes as it was.
		size_t itsCompressedLength = 0;
		bool itsTaken = false;
		bool itsDone = false;
		// No memory for the deflate room: the layer's thread throws std::bad_alloc for the frame, as
		// the plain path would.
		bool itsOutOfMemory = false;
	};

	std::mutex itsMutex;
	std::condition_variable itsWork;
	std::condition_variable itsDone;
	Frame itsFrames[kAheadFrames];
	std::vector<Frame*> itsFree;
	std::deque<Frame*> itsQueue;
	bool itsStopping = false;
	std::vector<std::thread> itsThreads;

	Ahead()
	{
		for (Frame& theFrame : itsFrames)
			itsFree.push_back(&theFrame);
	}
	Ahead(const Ahead&) = delete;
	Ahead& operator=(const Ahead&) = delete;
	~Ahead() { stop(); }

	// Throws std::system_error when a thread cannot be had (the ones started are stopped again).
	void start()
	{
		try
		{
			for (unsigned i = 0; i < kAheadThreads; ++i)
				itsThreads.emplace_back(&Ahead::compressLoop, this);
		}
		catch (const std::system_error&)
		{
			stop();
			throw;
		}
	}

	void stop()
	{
		{
			std::lock_guard<std::mutex> theLock(itsMutex);
			itsStopping = true;
		}
		itsWork.notify_all();
		for (std::thread& theThread : itsThreads)
			theThread.join();
		itsThreads.clear();
	}

	void compressLoop()
	{
		Zlib theZlib;
		std::unique_lock<std::mutex> theLock(itsMutex);
		for (;;)
		{
			Frame* theFrame = nullptr;
			itsWork.wait(theLock, [&] {
				if (itsStopping)
					return true;
				for (Frame* const theWaiting : itsQueue)
					if (!theWaiting->itsTaken)
					{
						theFrame = theWaiting;
						return true;
					}
				return false;
			});
			if (itsStopping)
				return;
			theFrame->itsTaken = true;
			theLock.unlock();
			un8* const thePayload = theFrame->itsPacket.data();
			size_t theCompressedLength = 0;
			bool theOutOfMemory = false;
			try
			{
				theCompressedLength = theZlib.compressInPlace(thePayload, theFrame->itsLength);
			}
			catch (const std::bad_alloc&)
			{
				theOutOfMemory = true;
			}
			theLock.lock();
			theFrame->itsCompressedLength = theCompressedLength;
			theFrame->itsOutOfMemory = theOutOfMemory;
			theFrame->itsDone = true;
			itsDone.notify_all();
		}
	}
};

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
	// Frames still waiting are dropped with the threads; close writes them.
	itsAhead.reset();
	itsZlib.reset();
	delete itsNetEndpoint;
}

void qvNetPacketLayer::close()
{
	if (itsNetEndpoint == nullptr)
		return;
	// What waits in the look-ahead goes before the end, as the endpoint's buffered bytes do; a failure
	// there changes nothing about closing.
	try
	{
		static_cast<void>(flushAhead());
	}
	catch (const std::bad_alloc&)
	{
		qvInfoLog::slog(6, "qvNetPacketLayer: frames compressed ahead dropped at the close (no memory)");
	}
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

unsigned qvNetPacketLayer::sendPacket(qvNetPacket& ioPacket, unsigned inLength, bool inAhead)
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

	unsigned theStatus = qvNetStatus::kOK;
	if (inAhead && itsCompress && inLength >= kCompressFrom && sendAhead(ioPacket.data(), inLength, theStatus))
		return theStatus;
	// The frames handed over before go first.
	theStatus = flushAhead();
	if (theStatus != qvNetStatus::kOK)
		return theStatus;

	size_t theCompressedLength = 0;
	if (itsCompress && inLength >= kCompressFrom)
	{
		if (!itsZlib)
			itsZlib = std::make_unique<Zlib>();
		theCompressedLength = itsZlib->compressInPlace(ioPacket.data(), inLength);
	}
	return writeFrame(ioPacket.frame(), inLength, theCompressedLength);
}

unsigned qvNetPacketLayer::writeFrame(un8* inFrame, un32 inLength, size_t inCompressedLength)
{
	un8 theMarker = kPlainMarker;
	un32 theLength = inLength;
	if (inCompressedLength > 0)
	{
		itsBytesSavedSending += static_cast<un32>(inLength - inCompressedLength);
		theMarker = kCompressedMarker;
		theLength = static_cast<un32>(inCompressedLength);
	}
	inFrame[0] = theMarker;
	putBigEndian32(inFrame + 1, theLength);
	inFrame[qvNetPacket::kPayloadOffset + theLength] = kTrailer;
	const un16 theStatus = itsNetEndpoint->putData(inFrame, theLength + qvNetPacket::kFrameOverhead);
	if (theStatus != qvNetStatus::kOK)
		return theStatus;
	return itsNetEndpoint->flush();
}

bool qvNetPacketLayer::sendAhead(const un8* inPayload, unsigned inLength, unsigned& outStatus)
{
	outStatus = qvNetStatus::kOK;
	if (itsAheadFailure != 0)
	{
		outStatus = itsAheadFailure;
		return true;
	}
	if (!itsAhead)
	{
		if (itsAheadUnavailable)
			return false;
		auto theAhead = std::make_unique<Ahead>();
		try
		{
			theAhead->start();
		}
		catch (const std::system_error& inError)
		{
			qvInfoLog::slog(6, "qvNetPacketLayer: frames are compressed as they are sent (%s)", inError.what());
			itsAheadUnavailable = true;
			return false;
		}
		itsAhead = std::move(theAhead);
	}
	// A free frame: the oldest one leaves first when there is none.
	Ahead::Frame* theFrame = nullptr;
	for (;;)
	{
		{
			std::lock_guard<std::mutex> theLock(itsAhead->itsMutex);
			if (!itsAhead->itsFree.empty())
			{
				theFrame = itsAhead->itsFree.back();
				itsAhead->itsFree.pop_back();
				break;
			}
		}
		bool theWritten = false;
		outStatus = writeOldestAhead(true, theWritten);
		if (outStatus != qvNetStatus::kOK)
			return true;
	}
	// The free frame is this thread's alone until it is queued.
	theFrame->itsPacket.grow(inLength);
	std::memcpy(theFrame->itsPacket.data(), inPayload, inLength);
	theFrame->itsLength = inLength;
	theFrame->itsCompressedLength = 0;
	theFrame->itsTaken = false;
	theFrame->itsDone = false;
	theFrame->itsOutOfMemory = false;
	{
		std::lock_guard<std::mutex> theLock(itsAhead->itsMutex);
		itsAhead->itsQueue.push_back(theFrame);
	}
	itsAhead->itsWork.notify_one();
	// What is compressed already goes now, while the threads go on with the rest.
	for (bool theWritten = true; theWritten && outStatus == qvNetStatus::kOK;)
		outStatus = writeOldestAhead(false, theWritten);
	return true;
}

unsigned qvNetPacketLayer::writeOldestAhead(bool inWait, bool& outWritten)
{
	outWritten = false;
	if (!itsAhead)
		return qvNetStatus::kOK;
	Ahead::Frame* theFrame = nullptr;
	{
		std::unique_lock<std::mutex> theLock(itsAhead->itsMutex);
		if (itsAhead->itsQueue.empty())
			return itsAheadFailure;
		theFrame = itsAhead->itsQueue.front();
		if (!theFrame->itsDone)
		{
			if (!inWait)
				return itsAheadFailure;
			itsAhead->itsDone.wait(theLock, [theFrame] { return theFrame->itsDone; });
		}
		itsAhead->itsQueue.pop_front();
	}
	outWritten = true;
	if (theFrame->itsOutOfMemory)
	{
		// The frame cannot go, so none behind it may.
		itsAheadFailure = qvNetStatus::kSocketError;
		std::lock_guard<std::mutex> theLock(itsAhead->itsMutex);
		itsAhead->itsFree.push_back(theFrame);
		throw std::bad_alloc();
	}
	if (itsAheadFailure == 0)
		itsAheadFailure = writeFrame(theFrame->itsPacket.frame(), theFrame->itsLength, theFrame->itsCompressedLength);
	// A frame that grew beyond the kept room for one large payload does not keep it.
	if (theFrame->itsPacket.size() > kKeptRoom)
		theFrame->itsPacket.release(0);
	std::lock_guard<std::mutex> theLock(itsAhead->itsMutex);
	itsAhead->itsFree.push_back(theFrame);
	return itsAheadFailure;
}

unsigned qvNetPacketLayer::flushAhead()
{
	for (bool theWritten = true; theWritten;)
		writeOldestAhead(true, theWritten);
	return itsAheadFailure;
}

size_t qvNetPacketLayer::getFramesAhead() const
{
	if (!itsAhead)
		return 0;
	std::lock_guard<std::mutex> theLock(itsAhead->itsMutex);
	return itsAhead->itsQueue.size();
}

unsigned qvNetPacketLayer::breakWith(unsigned inStatus)
{
	itsRecvState = recv_broken;
	itsRemaining = 0;
	// A refused frame leaves nothing to keep.
	giveBackRoom();
	return inStatus;
}

void qvNetPacketLayer::giveBackRoom()
{
	if (itsZlib)
	{
		Zlib::release(itsZlib->itsInflated, itsZlib->itsInflatedRoom, kKeptRoom);
		Zlib::release(itsZlib->itsCompressed, itsZlib->itsCompressedRoom, kKeptRoom);
	}
	if ((itsRecvState == recv_idle || itsRecvState == recv_broken) && itsReceiveBuffer.size() > kKeptRoom)
		itsReceiveBuffer.release(kInitialRoom);
}

size_t qvNetPacketLayer::getHeldRoom() const
{
	size_t theRoom = itsReceiveBuffer.size();
	if (itsZlib)
		theRoom += itsZlib->itsInflatedRoom + itsZlib->itsCompressedRoom;
	if (itsAhead)
	{
		std::lock_guard<std::mutex> theLock(itsAhead->itsMutex);
		for (const Ahead::Frame& theFrame : itsAhead->itsFrames)
			theRoom += theFrame.itsPacket.size();
	}
	return theRoom;
}

unsigned qvNetPacketLayer::recvPacket(qvNetPacket& ioPacket, unsigned& outLength, unsigned inTimeout)
{
	const un8* thePayload = nullptr;
	const unsigned theStatus = recvPacketInPlace(thePayload, outLength, inTimeout);
	if (theStatus != qvNetStatus::kOK)
		return theStatus;
	ioPacket.grow(outLength);
	if (outLength > 0 && thePayload != ioPacket.data())
		std::memcpy(ioPacket.data(), thePayload, outLength);
	return qvNetStatus::kOK;
}

unsigned qvNetPacketLayer::recvPacketInPlace(const un8*& outPayload, unsigned& outLength, unsigned inTimeout)
{
	outPayload = nullptr;
	outLength = 0;
	qvTimer theStopwatch(qvTimer::init_start);
	// The previous payload is the caller's no longer.
	giveBackRoom();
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
			if (theAllocated < theEnd && theAllocated == itsReadPosition)
				itsReceiveBuffer.grow(std::min(theEnd, theAllocated + std::min(theAllocated, kGrowStep)) -
				                      qvNetPacket::kFrameOverhead);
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
			return finishBody(outPayload, outLength);
		case recv_broken:
			return qvNetStatus::kSocketError;
		}
	}
}

unsigned qvNetPacketLayer::finishBody(const un8*& outPayload, unsigned& outLength)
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
		if (!itsZlib)
			itsZlib = std::make_unique<Zlib>();
		size_t theInflatedLength = 0;
		bool theFits = false;
		try
		{
			theFits = itsZlib->inflateStream(theBody, itsBodyLength, itsPayloadLimit, theInflatedLength);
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
		const un32 theLength = static_cast<un32>(theInflatedLength);
		itsBytesGainedReceiving += theLength - itsBodyLength;
		outPayload = itsZlib->itsInflated.get();
		outLength = theLength;
		return qvNetStatus::kOK;
	}
	outPayload = theBody;
	outLength = itsBodyLength;
	return qvNetStatus::kOK;
}
