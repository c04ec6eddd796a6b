// A response whose request starts with a one-byte code and whose reply starts with a one-byte code
// and the reply's total length (u32).
#pragma once

#include "netobjects/qvNetResponse.h"

class qvSimpleNetResponse : public qvNetResponse
{
public:
	qvSimpleNetResponse() = default;

	un16 copyFromNet(const un8* inData, un32 inLength, bool inLast) override;
	un32 copyToNet(un8* outDestination, un32 inRoom, un16& outError, bool& outLast) override;

	void setOutCode(un8 inCode) { itsOutCode = inCode; }
	un8 getOutCode() const { return itsOutCode; }
	un8 getInCode() const { return itsInCode; }

	static constexpr un32 kReplyHeaderSize = 5;

protected:
	un8 itsOutCode = 0;
	un8 itsInCode = 0;
};
