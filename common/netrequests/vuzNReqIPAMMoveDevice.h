// Moves an address into a range. The server's answer is a list of texts, which go to the console.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"
#include "util/qvIPv6.h"

class vuzNReqIPAMMoveDevice : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x2070;

	vuzNReqIPAMMoveDevice(un32 inRangeID, const qvIPv6& inAddress, const std::string& inSaveComment, bool inFlag);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_IPAM_MoveDevice"; }
	std::string getName() const override { return "IPAMMoveDevice"; }
};
