/*
 * Strips a one-byte code from the front of the request's first packet and puts a five-byte header
 * in front of the reply's first packet; the base class handles the remaining bytes and the later
 * packets.
 */
#include "netobjects/qvSimpleNetResponse.h"

#include "netobjects/qvNetReader.h"

un16 qvSimpleNetResponse::copyFromNet(const un8* inData, un32 inLength, bool inLast)
{
	if (itsPacketsReceived != 1)
		return qvNetResponse::copyFromNet(inData, inLength, inLast);
	qvNetReader theReader(inData, inLength);
	itsInCode = theReader.getUn8();
	return qvNetResponse::copyFromNet(inData + 1, inLength - 1, inLast);
}

un32 qvSimpleNetResponse::copyToNet(un8* outDestination, un32 inRoom, un16& outError, bool& outLast)
{
	if (itsPacketsSent != 1 || inRoom < kReplyHeaderSize)
		return qvNetResponse::copyToNet(outDestination, inRoom, outError, outLast);
	const un32 theTotal = itsBytesToSend;
	// The total goes out with its highest byte first: 258 gives 0, 0, 1, 2 after the code.
	outDestination[0] = itsOutCode;
	outDestination[1] = static_cast<un8>(theTotal >> 24);
	outDestination[2] = static_cast<un8>(theTotal >> 16);
	outDestination[3] = static_cast<un8>(theTotal >> 8);
	outDestination[4] = static_cast<un8>(theTotal);
	return kReplyHeaderSize +
	       qvNetResponse::copyToNet(outDestination + kReplyHeaderSize, inRoom - kReplyHeaderSize, outError, outLast);
}
