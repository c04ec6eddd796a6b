// IP ranges by ID, or all of them. The reply replaces what the target vector held. With IDs and
// no target the request fills a vector of its own and merges it into the configuration cache.
#pragma once

#include <string>
#include <vector>

#include "engine/xwIPAMRange.h"
#include "netobjects/qvNetRequest.h"

class vuzNReqGetIPAMRanges : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x208E;

	vuzNReqGetIPAMRanges(const std::vector<un32>& inRangeIDs, std::vector<xwIPAMRange>& outRanges);
	// All ranges (an empty ID list).
	explicit vuzNReqGetIPAMRanges(std::vector<xwIPAMRange>& outRanges);
	// Into the cache.
	explicit vuzNReqGetIPAMRanges(const std::vector<un32>& inRangeIDs);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_GetIPAMRanges"; }
	std::string getName() const override { return "GetIPAMRanges"; }

private:
	std::vector<xwIPAMRange> itsOwnRanges;
	std::vector<xwIPAMRange>& itsRanges;
	bool itsIntoCache = false;
};
