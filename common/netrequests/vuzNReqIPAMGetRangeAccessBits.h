// Reads the logged-on user's five access flags on a range into the caller's record.
#pragma once

#include <string>

#include "engine/xwIPAMRangeAccessBits.h"
#include "netobjects/qvNetRequest.h"

class vuzNReqIPAMGetRangeAccessBits : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20CD;

	vuzNReqIPAMGetRangeAccessBits(un32 inRangeID, xwIPAMRangeAccessBits& outBits);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_IPAM_getRangeAccessBits"; }
	std::string getName() const override { return "IPAMGetRangeAccessBits"; }

private:
	xwIPAMRangeAccessBits& itsBits;
};
