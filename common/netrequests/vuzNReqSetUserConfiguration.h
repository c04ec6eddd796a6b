// Stores a user's configuration: the pairs run to the end of the payload; no reply is read.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"
#include "util/qvProperties.h"
#include "voskdns/vuzNetTypes.h"

class vuzNReqSetUserConfiguration : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20D3;

	vuzNReqSetUserConfiguration(un32 inUserId, bool inFlag, const qvProperties& inProperties);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_SetUserConfiguration"; }
	std::string getName() const override { return "SetUserConfiguration"; }
};
