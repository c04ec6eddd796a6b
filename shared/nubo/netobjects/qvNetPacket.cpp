#include "netobjects/qvNetPacket.h"

qvNetPacket::qvNetPacket(unsigned inPayloadRoom) : itsBytes(static_cast<size_t>(inPayloadRoom) + kFrameOverhead, 0) {}

void qvNetPacket::grow(unsigned inPayloadRoom)
{
	if (size() < inPayloadRoom)
		itsBytes.resize(static_cast<size_t>(inPayloadRoom) + kFrameOverhead, 0);
}
