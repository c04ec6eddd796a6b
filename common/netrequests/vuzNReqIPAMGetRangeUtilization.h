// Reads a range's two utilization counters, kept here in the order of the range record's counters;
// the caller stores them with the range.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"

class vuzNReqIPAMGetRangeUtilization : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20C8;

	explicit vuzNReqIPAMGetRangeUtilization(un32 inRangeID);
	un16 doResponse(qvNetReader& inReader) override;
	un32 getUtilization1() const { return itsUtilization1; }
	un32 getUtilization2() const { return itsUtilization2; }
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_IPAM_getRangeUtilization"; }
	std::string getName() const override { return "GetRangeUtilization"; }

private:
	un32 itsUtilization1 = 0;
	un32 itsUtilization2 = 0;
};
