// Claims (true) or releases (false) addresses by their IDs. No reply is read.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"

class vuzNReqIPAMClaimAddresses : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20C4;

	vuzNReqIPAMClaimAddresses(const std::vector<un32>& inAddressIDs, bool inClaim);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_IPAM_claimAddresses"; }
	std::string getName() const override { return "IPAMClaimAddresses"; }
};
