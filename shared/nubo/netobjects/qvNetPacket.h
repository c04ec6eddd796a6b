// One frame of the packet layer in a growable buffer: marker, 32-bit big-endian length, payload
// and trailer. data() is the payload (byte 5); size() the payload room.
#pragma once

#include <vector>

#include "qvTypes.h"

class qvNetPacket
{
public:
	static constexpr unsigned kFrameOverhead = 6;
	static constexpr unsigned kPayloadOffset = 5;

	explicit qvNetPacket(unsigned inPayloadRoom);

	un8* data() { return itsBytes.data() + kPayloadOffset; }
	const un8* data() const { return itsBytes.data() + kPayloadOffset; }
	// The payload room: allocated bytes minus the frame overhead.
	unsigned size() const
	{
		return itsBytes.size() < kFrameOverhead ? 0 : static_cast<unsigned>(itsBytes.size() - kFrameOverhead);
	}
	// Makes room for at least inPayloadRoom payload bytes; existing bytes stay, new ones are zero.
	void grow(unsigned inPayloadRoom);
	// Gives the room beyond inPayloadRoom payload bytes back to the system; the bytes are zero then.
	void release(unsigned inPayloadRoom);

	// The whole frame from its marker.
	un8* frame() { return itsBytes.data(); }
	const un8* frame() const { return itsBytes.data(); }

private:
	std::vector<un8> itsBytes;
};
