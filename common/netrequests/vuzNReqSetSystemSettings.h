// Sends the whole set of system settings to the central server (passwords in their stored,
// encrypted form). No reply is read.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzSystemSettings.h"

class vuzNReqSetSystemSettings : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20AF;

	explicit vuzNReqSetSystemSettings(const vuzSystemSettings& inSettings);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_SetSystemSettings"; }
	std::string getName() const override { return "SetSystemSettings"; }
};
