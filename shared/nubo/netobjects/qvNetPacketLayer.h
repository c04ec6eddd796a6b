// The frames that carry every byte between the programs and the central server: a marker ("<"
// plain, "(" zlib-compressed), the payload length (u32 big-endian, as transmitted), the payload
// and the trailer ">". Inside each payload the connection handler puts an object header
// (writeFlatHeader) and a chunk of the object's data. The layer owns its endpoint; only the
// owning handler's thread calls it. The frames of a long object may be compressed ahead of the send
// on threads of the layer's own (sendPacket with inAhead); those threads only ever touch the copies
// of the payloads they compress, never the endpoint.
#pragma once

#include <memory>

#include "netobjects/qvNetPacket.h"
#include "qvTypes.h"
#include "util/qvTimer.h"

class qvNetEndpoint;

// The header at the start of every frame's payload.
struct tagqvNetObjectHandlerHeader
{
	enum Flags : un8
	{
		flag_fromRequester = 0x01,  // from the side that issued the request
		flag_firstPacket = 0x02,    // first packet of a request's data
		flag_cancel = 0x04,         // cancel, or the acknowledgement of one
		flag_lastPacket = 0x08      // last packet of the object's data
	};

	un16 refId = 0;
	un16 type = 0;
	un8 flags = 0;
	un16 error = 0;
	un16 reserved = 0;
};

class qvNetPacketLayer
{
public:
	enum RecvState : un32
	{
		recv_idle = 0,
		recv_header = 1,
		recv_sized = 2,
		recv_body = 3,
		recv_broken = 4
	};

	static constexpr un8 kPlainMarker = '<';
	static constexpr un8 kCompressedMarker = '(';
	static constexpr un8 kTrailer = '>';
	static constexpr unsigned kInitialRoom = 11264;
	// Payloads from this size on are compressed (when that makes them smaller).
	static constexpr unsigned kCompressFrom = 1000;
	// Largest payload accepted from a peer, transmitted or inflated: well above the largest
	// legitimate object (an update package of 75 MiB), so that a peer cannot make the process
	// allocate without limit.
	static constexpr un32 kMaxPayload = 256u * 1024u * 1024u;
	// The most room a layer keeps between frames for the frames it receives (the body buffer, the
	// inflate room) and for compressing what it sends: one frame near kMaxPayload grows them, and
	// what grew beyond this is given back before the next frame, so that a single large payload (or
	// a refused one) does not stay allocated for the rest of the connection.
	static constexpr size_t kKeptRoom = 4u * 1024u * 1024u;
	// The escape of the header's type byte for types from 255 on.
	static constexpr un8 kTypeEscape = 0xFF;

	// Takes ownership of the endpoint.
	qvNetPacketLayer(qvNetEndpoint* inNetEndpoint, bool inCompress);
	virtual ~qvNetPacketLayer();
	qvNetPacketLayer(const qvNetPacketLayer&) = delete;
	qvNetPacketLayer& operator=(const qvNetPacketLayer&) = delete;

	// The frames that wait in the look-ahead at most (being compressed or compressed and not yet
	// written), and the threads that compress them.
	static constexpr unsigned kAheadFrames = 4;
	static constexpr unsigned kAheadThreads = 2;

	// Sends the inLength payload bytes already at ioPacket.data() as one frame. With inAhead (one of
	// the many frames of a long object) a payload to be compressed is copied and deflated on the
	// layer's threads while the frames before it are written, at most kAheadFrames of them at a
	// time; the call then returns without waiting for its own frame. Frames always leave in the order
	// they were handed over and with the bytes this call without inAhead would give them. Those
	// still waiting are written before any frame sent without inAhead, by flushAhead and by close;
	// the status is then that of the frames written in this call. Once a waiting frame failed to
	// go, the later ones are dropped and every send returns that status (a frame that found no
	// memory for its compression throws std::bad_alloc where it would have been written).
	unsigned sendPacket(qvNetPacket& ioPacket, unsigned inLength, bool inAhead = false);
	// Writes every frame still waiting in the look-ahead; what the handler calls before it waits
	// for the peer. The status of the first failure (0 when all went or none waited).
	unsigned flushAhead();
	// Frames handed over with inAhead that are not written yet.
	size_t getFramesAhead() const;
	// Receives one frame into ioPacket (grown as needed); resumable after 257 or 258.
	unsigned recvPacket(qvNetPacket& ioPacket, unsigned& outLength, unsigned inTimeout);
	// The same, but the payload stays where the layer received or inflated it: outPayload points to
	// it until the next receive call (null with the length 0 when no frame is complete).
	unsigned recvPacketInPlace(const un8*& outPayload, unsigned& outLength, unsigned inTimeout);
	void close();
	qvNetEndpoint* getNetEndpoint() const { return itsNetEndpoint; }

	// Writes the header's wire form (6 bytes, or 10 with the type escape) into outBuffer.
	static unsigned writeFlatHeader(const tagqvNetObjectHandlerHeader& inHeader, un8* outBuffer);

	// The largest payload accepted from the peer, transmitted or inflated (kMaxPayload by default);
	// a larger frame breaks the layer with 516.
	void setPayloadLimit(un32 inLimit) { itsPayloadLimit = inLimit; }
	un32 getPayloadLimit() const { return itsPayloadLimit; }

	RecvState getRecvState() const { return itsRecvState; }
	// The bytes the layer holds for received frames and compression: body buffer, inflate and
	// deflate room.
	size_t getHeldRoom() const;
	un32 getBytesSavedSending() const { return itsBytesSavedSending; }
	un32 getBytesGainedReceiving() const { return itsBytesGainedReceiving; }

	// Marked whenever bytes arrive / at every send; the handler reads them for its time-out and
	// keep-alive.
	qvTimer itsLastReceived;
	qvTimer itsLastSent;

private:
	struct Zlib;
	struct Ahead;

	// Writes the frame of the inLength payload bytes at inFrame's payload, or of the first
	// inCompressedLength of them when the payload was compressed over itself (0: it was not): puts the
	// marker, length and trailer around them and counts the bytes saved.
	unsigned writeFrame(un8* inFrame, un32 inLength, size_t inCompressedLength);
	// Hands the payload to the look-ahead (started on first use); false when its threads cannot be
	// had, and the frame goes the plain way.
	bool sendAhead(const un8* inPayload, unsigned inLength, unsigned& outStatus);
	// Writes the oldest frame of the look-ahead once it is compressed; without inWait only when it is
	// already. outWritten: a frame left the look-ahead.
	unsigned writeOldestAhead(bool inWait, bool& outWritten);
	unsigned finishBody(const un8*& outPayload, unsigned& outLength);
	unsigned breakWith(unsigned inStatus);
	// Gives back what grew beyond kKeptRoom: the inflate and deflate room always (no payload is in
	// them between calls), the body buffer when no frame is half received.
	void giveBackRoom();

	RecvState itsRecvState = recv_idle;
	un32 itsBodyLength = 0;
	qvNetEndpoint* itsNetEndpoint;
	un32 itsRemaining = 0;
	un32 itsReadPosition = 0;
	qvNetPacket itsReceiveBuffer;
	bool itsCompressed = false;
	bool itsCompress;
	un32 itsBytesSavedSending = 0;
	un32 itsBytesGainedReceiving = 0;
	un32 itsPayloadLimit = kMaxPayload;
	// The deflate and inflate streams, made on first use and reset for each payload.
	std::unique_ptr<Zlib> itsZlib;
	// The look-ahead, made on the first frame sent with it; its threads end with the layer.
	std::unique_ptr<Ahead> itsAhead;
	bool itsAheadUnavailable = false;
	unsigned itsAheadFailure = 0;
};
