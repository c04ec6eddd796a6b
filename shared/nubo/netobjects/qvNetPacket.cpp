/*
 * Sizes the buffer as payload room plus the frame overhead.
 */
#include "netobjects/qvNetPacket.h"

qvNetPacket::qvNetPacket(unsigned inPayloadRoom) : itsBytes(static_cast<size_t>(inPayloadRoom) + kFrameOverhead, 0) {}

void qvNetPacket::grow(unsigned inPayloadRoom)
{
	if (size() < inPayloadRoom)
		itsBytes.resize(static_cast<size_t>(inPayloadRoom) + kFrameOverhead, 0);
}

void qvNetPacket::release(unsigned inPayloadRoom)
{
	// A shrinking resize would keep the capacity; swapping with a new vector frees it.
	std::vector<un8>(static_cast<size_t>(inPayloadRoom) + kFrameOverhead, 0).swap(itsBytes);
}
