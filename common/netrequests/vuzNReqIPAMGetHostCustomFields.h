// Reads the addresses of a range and, for each, its custom-field values: the two vectors the caller
// passes (empty) stay parallel.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"
#include "util/qvIPv6.h"
#include "voskdns/vuzNetTypes.h"

class vuzNReqIPAMGetHostCustomFields : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20C9;

	vuzNReqIPAMGetHostCustomFields(un32 inRangeID, std::vector<qvIPv6>& outAddresses,
	                               std::vector<std::vector<vuzCustomFieldValue>>& outValues);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_IPAM_getHostCustomFields"; }
	std::string getName() const override { return "IPAMGetHostCustomFields"; }

private:
	std::vector<qvIPv6>& itsIPAddresses;
	std::vector<std::vector<vuzCustomFieldValue>>& itsCustomFields;
};
