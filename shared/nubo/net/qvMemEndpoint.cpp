/*
 * Feeds the base class's buffered reads from a private copy of a memory block. Once the block is
 * used up, netRead gives 0 bytes with status OK, which getData turns into kTimeout.
 */
#include "net/qvMemEndpoint.h"

#include <algorithm>
#include <cstring>

qvMemEndpoint::qvMemEndpoint(const void* inData, un32 inLength) : qvNetEndpoint(nullptr, kNoTimeout)
{
	setBuffer(inData, inLength);
}

qvMemEndpoint::~qvMemEndpoint() = default;

void qvMemEndpoint::setBuffer(const void* inData, un32 inLength)
{
	itsBlock.reset();
	itsDataLength = 0;
	itsReadOffset = 0;
	if (inLength != 0 && inData != nullptr)
	{
		// Widened before the addition so that the largest 32-bit length does not wrap to 0; the
		// extra byte holds a NUL that itsDataLength leaves out.
		itsBlock = std::make_unique<un8[]>(static_cast<size_t>(inLength) + 1);
		std::memcpy(itsBlock.get(), inData, inLength);
		itsBlock[inLength] = 0;
		itsDataLength = inLength;
	}
}

un16 qvMemEndpoint::connect(const qvIPv6&, un16)
{
	itsOpen = true;
	return qvNetStatus::kOK;
}

un16 qvMemEndpoint::connectByName(const char*, un16)
{
	itsOpen = true;
	return qvNetStatus::kOK;
}

un16 qvMemEndpoint::startListen(un16, const qvIPv6&)
{
	itsOpen = true;
	return qvNetStatus::kOK;
}

qvNetEndpoint* qvMemEndpoint::accept()
{
	return nullptr;
}

un16 qvMemEndpoint::close()
{
	flush();
	itsOpen = false;
	return qvNetStatus::kOK;
}

qvNetEndpoint* qvMemEndpoint::createEndpoint(qvEvent*, un32)
{
	return new qvMemEndpoint(nullptr, 0);
}

un16 qvMemEndpoint::netWrite(const void*, un32)
{
	return itsOpen ? qvNetStatus::kOK : qvNetStatus::kNotOpen;
}

un16 qvMemEndpoint::netRead(void* outData, un32& ioCount)
{
	// With 10 bytes and the offset at 8, a request for 5 copies 2 and the next gives 0.
	const un32 theCount = std::min(ioCount, itsDataLength - itsReadOffset);
	if (theCount > 0)
		std::memcpy(outData, itsBlock.get() + itsReadOffset, theCount);
	itsReadOffset += theCount;
	ioCount = theCount;
	return qvNetStatus::kOK;
}
