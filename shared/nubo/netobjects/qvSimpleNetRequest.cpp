/*
 * Puts a one-byte code in front of the first packet sent, and takes a code and a 32-bit length off
 * the first packet received.
 */
#include "netobjects/qvSimpleNetRequest.h"

#include "netobjects/qvNetReader.h"

un32 qvSimpleNetRequest::copyToNet(un8* outDestination, un32 inRoom, un16& outError, bool& outLast)
{
	if (itsPacketsSent != 1 || inRoom == 0)
		return qvNetRequest::copyToNet(outDestination, inRoom, outError, outLast);
	outDestination[0] = itsOutCode;
	itsPayloadLength = itsBytesToSend;
	// The code uses one byte of the room, so the base class gets one less and the returned count
	// includes it.
	return 1 + qvNetRequest::copyToNet(outDestination + 1, inRoom - 1, outError, outLast);
}

un16 qvSimpleNetRequest::copyFromNet(const un8* inData, un32 inLength, bool inLast)
{
	un32 theHeader = 0;
	if (itsPacketsReceived == 1)
	{
		qvNetReader theReader(inData, inLength);
		itsInCode = theReader.getUn8();
		itsAnnouncedLength = theReader.getUn32();
		theHeader = theReader.count();
	}
	const un16 theResult = qvNetObject::copyFromNet(inData + theHeader, inLength - theHeader, inLast);
	if (theResult == 0 && inLast)
		setNextState(state_done);
	return theResult;
}
