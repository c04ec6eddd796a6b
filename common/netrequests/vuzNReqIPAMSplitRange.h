// Splits an IP range; the IDs of the server's answer are appended to the caller's vector.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzNetTypes.h"

class vuzNReqIPAMSplitRange : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20C1;

	vuzNReqIPAMSplitRange(un32 inRangeID, un8 inSplitValue, bool inFlag1, bool inFlag2, bool inFlag3,
	                      const yixSchedule& inSchedule, const std::vector<vuzCustomFieldValue>& inValues,
	                      const std::string& inSaveComment, std::vector<un32>& outIDs);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_IPAM_splitRange"; }
	std::string getName() const override { return "IPAMSplitRange"; }

private:
	std::vector<un32>& itsIDs;
};
