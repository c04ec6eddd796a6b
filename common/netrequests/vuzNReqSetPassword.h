// Sends two texts for a password change; no reply is read.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzNetTypes.h"

class vuzNReqSetPassword : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x2086;

	vuzNReqSetPassword(const std::string& inFirst, const std::string& inSecond);
	~vuzNReqSetPassword() override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_SetPassword"; }
	std::string getName() const override { return "SetPassword"; }
};
