// Reads the address blocks of a range and the flag before them. The caller's vector ends with
// exactly the blocks of the reply.
#pragma once

#include <string>
#include <vector>

#include "engine/xwAddrBlock.h"
#include "netobjects/qvNetRequest.h"

class vuzNReqIPAMGetRangeBlocks : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20C7;

	vuzNReqIPAMGetRangeBlocks(un32 inRangeID, bool& outFlag, std::vector<xwAddrBlock>& outBlocks);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_IPAM_getRangeBlocks"; }
	std::string getName() const override { return "IPAMGetRangeBlocks"; }

private:
	bool& itsFlag;
	std::vector<xwAddrBlock>& itsBlocks;
};
