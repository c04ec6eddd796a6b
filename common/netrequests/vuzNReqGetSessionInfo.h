// The session record of this connection and two numbers. The flag is 0 at log-on and 1 for every
// later refresh.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzNetTypes.h"

class vuzNReqGetSessionInfo : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x2081;

	vuzNReqGetSessionInfo(bool inRefresh, vuzSessionInfo& outInfo, un32& outValue1, un32& outValue2);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_GetSessionInfo"; }
	std::string getName() const override { return "GetSessionInfo"; }

private:
	vuzSessionInfo& itsInfo;
	un32& itsValue1;
	un32& itsValue2;
};
