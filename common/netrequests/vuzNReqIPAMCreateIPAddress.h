// Gives an address that IPAM does not hold yet an ID. The caller's ID is 0xFFFFFFFF until the reply
// has been read.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"
#include "util/qvIPv6.h"

class vuzNReqIPAMCreateIPAddress : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20D1;

	vuzNReqIPAMCreateIPAddress(const qvIPv6& inAddress, un32& outID);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_IPAM_CreateIPAddress"; }
	std::string getName() const override { return "IPAMCreateIPAddress"; }

private:
	un32& itsID;
};
