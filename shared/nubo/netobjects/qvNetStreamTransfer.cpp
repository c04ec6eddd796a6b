/*
 * Moves message bodies between packets and standard streams, one packet at a time. When sending,
 * the base class first copies the writer's content, and once that is finished the rest of the
 * packet is filled from the stream. When receiving, an optional header in the first packet is
 * skipped and the remaining bytes go straight to the stream, which is flushed after the last
 * packet. Stream failures leave as a qvException, thrown before the object moves on to its next
 * state.
 */
#include "netobjects/qvNetStreamTransfer.h"

#include <algorithm>
#include <cerrno>

#include "debug/qvInfoLog.h"
#include "messages/qvException.h"
#include "util/qvStringUtils.h"

namespace
{
// The error of a stream that failed part-way, with the system's error number of the last call
// (EIO when the library set none).
[[noreturn]] void throwStreamError(bool inWriting, const std::string& inName, int inError)
{
	const std::string theError = "0x" + qvStringUtils::un32ToHexStr(static_cast<un32>(inError != 0 ? inError : EIO));
	const qvErrorMessage theMessage =
	    inName.empty()
	        ? qvErrorMessage(1538, inWriting ? "Error writing the data stream error: $e."
	                                         : "Error reading the data stream error: $e.",
	                         'e', theError)
	        : qvErrorMessage(1538, inWriting ? "Error writing file \"$f\" error: $e." : "Error reading file \"$f\" error: $e.",
	                         'f', inName, 'e', theError);
	qvInfoLog::log(0, qvInfoLog::peerText(theMessage.buildMessage()));
	throw qvException(theMessage);
}

// Fills the packet behind the writer's content from the stream; true when the body has ended
// (no stream, or the read hit the end of the stream). A failed read throws.
bool fillFromStream(std::istream* inStream, const std::string& inName, un8* outDestination, un32 inRoom,
                    un32& ioCount)
{
	if (!inStream)
		return true;
	// A full packet leaves no room to test for the end of the stream, so at least one more packet
	// must follow.
	if (ioCount >= inRoom)
		return false;
	errno = 0;
	inStream->read(reinterpret_cast<char*>(outDestination + ioCount), static_cast<std::streamsize>(inRoom - ioCount));
	// Saved at once, because later library calls may change errno.
	const int theError = errno;
	// A short read at the end of the stream sets both the fail and the eof bit, which is the
	// normal end. Fail without eof, or bad, is an error.
	if (inStream->bad() || (inStream->fail() && !inStream->eof()))
		throwStreamError(false, inName, theError);
	ioCount += static_cast<un32>(inStream->gcount());
	// eof shows only when a read asks for more than is there. A stream of 1000 bytes read into a
	// room of 1000 does not report it yet; the next packet then carries 0 bytes and is the last.
	return inStream->eof();
}

// Writes the packet's bytes behind the consumed header into the stream; a failed write throws.
void drainToStream(std::ostream* inStream, const std::string& inName, const un8* inData, un32 inLength, un32 inSkip)
{
	// Limits a reported header length to the packet, so the length written below cannot wrap.
	const un32 theSkip = std::min(inSkip, inLength);
	if (!inStream || inLength <= theSkip)
		return;
	errno = 0;
	inStream->write(reinterpret_cast<const char*>(inData + theSkip), static_cast<std::streamsize>(inLength - theSkip));
	if (!inStream->good())
		throwStreamError(true, inName, errno);
}

// The end of a body written into a stream: what the stream still buffers must arrive too.
void flushStream(std::ostream* inStream, const std::string& inName)
{
	if (!inStream)
		return;
	errno = 0;
	// Buffered bytes may fail only now, for example on a full disk, although each earlier write
	// looked good.
	inStream->flush();
	if (!inStream->good())
		throwStreamError(true, inName, errno);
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
	if (itsBodyLength == kToTheEnd || !itsStream)
		outLast = fillFromStream(itsStream, getStreamName(), outDestination, inRoom, theCount);
	else
	{
		// Example: a 100-byte header, a body of 2500 and a room of 1000 give reads of 900, 1000
		// and 600. itsBodyLeft goes 1600, 600, 0, and the third packet is the last, with no empty
		// one after it.
		const un32 theWanted = static_cast<un32>(std::min<un64>(itsBodyLeft, inRoom > theCount ? inRoom - theCount : 0));
		if (theWanted > 0)
		{
			errno = 0;
			itsStream->read(reinterpret_cast<char*>(outDestination + theCount), static_cast<std::streamsize>(theWanted));
			const int theError = errno;
			// The byte count catches a failed read and an early end alike; a shortfall must not be
			// sent as if it were body.
			if (itsStream->gcount() != static_cast<std::streamsize>(theWanted))
				failStream(theError);
			theCount += theWanted;
			itsBodyLeft -= theWanted;
		}
		outLast = itsBodyLeft == 0;
	}
	setNextState(outLast ? state_idle : state_write);
	return theCount;
}

void qvNetReqStreamToNet::prepareForWrite()
{
	qvNetRequest::prepareForWrite();
	// Must run after setInputStream: copyToNet counts down itsBodyLeft, and a value of 0 ends a
	// body of given length at once.
	itsBodyLeft = itsBodyLength == kToTheEnd ? 0 : itsBodyLength;
}

void qvNetReqStreamToNet::failStream(int inError)
{
	throwStreamError(false, getStreamName(), inError);
}

un16 qvNetReqNetToStream::copyFromNet(const un8* inData, un32 inLength, bool inLast)
{
	const un32 theSkip = itsPacketsReceived == 1 ? readFirstPacketFromNet(inData, inLength, inLast) : 0;
	drainToStream(itsStream, getStreamName(), inData, inLength, theSkip);
	if (inLast)
	{
		// Flushed before the state changes, so a failed flush throws instead of letting the
		// request count as done.
		finishStream();
		setNextState(state_done);
	}
	return 0;
}

void qvNetReqNetToStream::finishStream()
{
	flushStream(itsStream, getStreamName());
}

un32 qvNetResStreamToNet::copyToNet(un8* outDestination, un32 inRoom, un16& outError, bool& outLast)
{
	un32 theCount = qvNetObject::copyToNet(outDestination, inRoom, outError, outLast);
	if (!outLast)
	{
		setNextState(state_write);
		return theCount;
	}
	outLast = fillFromStream(itsStream, getStreamName(), outDestination, inRoom, theCount);
	setNextState(outLast ? state_done : state_write);
	return theCount;
}

un16 qvNetResNetToStream::copyFromNet(const un8* inData, un32 inLength, bool inLast)
{
	const un32 theSkip = itsPacketsReceived == 1 ? readFirstPacketFromNet(inData, inLength, inLast) : 0;
	drainToStream(itsStream, getStreamName(), inData, inLength, theSkip);
	if (inLast)
	{
		// The flush comes before the reply is prepared, so success is not reported for bytes that
		// did not reach the stream.
		finishStream();
		prepareForWrite();
	}
	return 0;
}

void qvNetResNetToStream::finishStream()
{
	flushStream(itsStream, getStreamName());
}
