// A user's stored configuration: key and value pairs up to the end of the reply, into the caller's
// properties (a later pair replaces an earlier one of the same key).
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"
#include "util/qvProperties.h"
#include "voskdns/vuzNetTypes.h"

class vuzNReqGetUserConfiguration : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20D2;

	vuzNReqGetUserConfiguration(un32 inUserId, qvProperties& outProperties);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_GetUserConfiguration"; }
	std::string getName() const override { return "GetUserConfiguration"; }

private:
	qvProperties& itsProperties;
};
