// Saves a DNS server's options; the server's answer flag goes into the caller's bool.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"
#include "util/qvProperties.h"

class xwNReqSetServerOptions : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x4013;

	xwNReqSetServerOptions(un32 inServerID, const qvProperties& inProperties, bool inFlag,
	                       const std::string& inSaveComment, bool& outResult);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "zxNOT_SetServerOptions"; }
	std::string getName() const override { return "SetServerOptions"; }

private:
	bool& itsResult;
};
