// Removes a device (an IP address). No reply is read.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"
#include "util/qvIPv6.h"

class vuzNReqIPAMRemoveDevice : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20CC;

	explicit vuzNReqIPAMRemoveDevice(const qvIPv6& inAddress);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_IPAM_removeDevice"; }
	std::string getName() const override { return "IPAMRemoveDevice"; }
};
