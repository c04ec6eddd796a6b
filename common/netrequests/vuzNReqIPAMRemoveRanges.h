// Removes IP ranges; the IDs of the server's answer are appended to the caller's vector.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"

class vuzNReqIPAMRemoveRanges : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20C3;

	vuzNReqIPAMRemoveRanges(const std::vector<un32>& inRangeIDs, const std::string& inSaveComment, bool inFlag,
	                        std::vector<un32>& outIDs);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_IPAM_removeRanges"; }
	std::string getName() const override { return "IPAMRemoveRanges"; }

private:
	std::vector<un32>& itsIDs;
};
