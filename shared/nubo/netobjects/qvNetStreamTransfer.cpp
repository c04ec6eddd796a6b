#include "netobjects/qvNetStreamTransfer.h"

#include <algorithm>

namespace
{
// Fills the packet behind the writer's content from the stream; true when the body has ended
// (no stream, or the read hit the end of the stream or failed).
bool fillFromStream(std::istream* inStream, un8* outDestination, un32 inRoom, un32& ioCount)
{
	if (!inStream)
		return true;
	if (ioCount >= inRoom)
		return false;
	inStream->read(reinterpret_cast<char*>(outDestination + ioCount), static_cast<std::streamsize>(inRoom - ioCount));
	ioCount += static_cast<un32>(inStream->gcount());
	return !inStream->good();
}

// Writes the packet's bytes behind the consumed header into the stream.
void drainToStream(std::ostream* inStream, const un8* inData, un32 inLength, un32 inSkip)
{
	const un32 theSkip = std::min(inSkip, inLength);
	if (inStream && inLength > theSkip)
		inStream->write(reinterpret_cast<const char*>(inData + theSkip), static_cast<std::streamsize>(inLength - theSkip));
}
}

un32 qvNetReqStreamToNet::copyToNet(un8* outDestination, un32 inRoom, un16& outError, bool& outLast)
{
	un32 theCount = qvNetObject::copyToNet(outDestination, inRoom, outError, outLast);
	if (!outLast)
	{
		setNextState(state_write);
		return theCount;
	}
	outLast = fillFromStream(itsStream, outDestination, inRoom, theCount);
	setNextState(outLast ? state_idle : state_write);
	return theCount;
}

un16 qvNetReqNetToStream::copyFromNet(const un8* inData, un32 inLength, bool inLast)
{
	const un32 theSkip = itsPacketsReceived == 1 ? readFirstPacketFromNet(inData, inLength, inLast) : 0;
	drainToStream(itsStream, inData, inLength, theSkip);
	if (inLast)
		setNextState(state_done);
	return 0;
}

un32 qvNetResStreamToNet::copyToNet(un8* outDestination, un32 inRoom, un16& outError, bool& outLast)
{
	un32 theCount = qvNetObject::copyToNet(outDestination, inRoom, outError, outLast);
	if (!outLast)
	{
		setNextState(state_write);
		return theCount;
	}
	outLast = fillFromStream(itsStream, outDestination, inRoom, theCount);
	setNextState(outLast ? state_done : state_write);
	return theCount;
}

un16 qvNetResNetToStream::copyFromNet(const un8* inData, un32 inLength, bool inLast)
{
	const un32 theSkip = itsPacketsReceived == 1 ? readFirstPacketFromNet(inData, inLength, inLast) : 0;
	drainToStream(itsStream, inData, inLength, theSkip);
	if (inLast)
		prepareForWrite();
	return 0;
}
