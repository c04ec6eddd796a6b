// Changes a device (an IP address) with its custom-field values. No reply is read.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"
#include "util/qvIPv6.h"
#include "voskdns/vuzNetTypes.h"

class vuzNReqIPAMModifyDevice : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20CB;

	vuzNReqIPAMModifyDevice(const qvIPv6& inAddress, const std::vector<vuzCustomFieldValue>& inValues);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_IPAM_modifyDevice"; }
	std::string getName() const override { return "IPAMModifyDevice"; }
};
