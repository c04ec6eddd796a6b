// Adds a device (an IP address) with its custom-field values. No reply is read.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"
#include "util/qvIPv6.h"
#include "voskdns/vuzNetTypes.h"

class vuzNReqIPAMAddDevice : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20CA;

	vuzNReqIPAMAddDevice(const qvIPv6& inAddress, const std::vector<vuzCustomFieldValue>& inValues);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_IPAM_addDevice"; }
	std::string getName() const override { return "IPAMAddDevice"; }
};
