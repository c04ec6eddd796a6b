// Changes IP ranges: each range as it was and as it is to be, position by position. The IDs of the
// server's answer are kept here.
#pragma once

#include <string>
#include <vector>

#include "engine/xwIPAMRange.h"
#include "netobjects/qvNetRequest.h"

class vuzNReqIPAMModifyRanges : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20C2;

	// The two vectors are of one size with equal range IDs position by position; vectors of different
	// sizes throw the internal-error qvException (261) and nothing is sent.
	vuzNReqIPAMModifyRanges(const std::vector<xwIPAMRange>& inBeforeRanges,
	                        const std::vector<xwIPAMRange>& inAfterRanges, const std::string& inSaveComment);
	un16 doResponse(qvNetReader& inReader) override;
	const std::vector<un32>& getIDs() const { return itsIDs; }
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_IPAM_modifyRanges"; }
	std::string getName() const override { return "IPAMModifyRanges"; }

private:
	std::vector<un32> itsIDs;
};
