// A request whose first packet starts with a one-byte code and whose reply starts with a one-byte
// code and the 32-bit length the peer announces for it.
#pragma once

#include "netobjects/qvNetRequest.h"

class qvSimpleNetRequest : public qvNetRequest
{
public:
	qvSimpleNetRequest() = default;

	un32 copyToNet(un8* outDestination, un32 inRoom, un16& outError, bool& outLast) override;
	un16 copyFromNet(const un8* inData, un32 inLength, bool inLast) override;

	// Set by the subclass before the request is executed.
	void setOutCode(un8 inCode) { itsOutCode = inCode; }
	un8 getOutCode() const { return itsOutCode; }
	// Readable after the reply.
	un8 getInCode() const { return itsInCode; }
	un32 getAnnouncedLength() const { return itsAnnouncedLength; }
	// The payload length as recorded when the first packet was built.
	un32 getPayloadLength() const { return itsPayloadLength; }

protected:
	un8 itsOutCode = 0;
	un8 itsInCode = 0;
	un32 itsAnnouncedLength = 0;
	un32 itsPayloadLength = 0;
};
