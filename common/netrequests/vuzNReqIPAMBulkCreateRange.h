// Imports ranges with their custom-field values. The server answers with a failure for each element
// it refused (its index in the list sent); the caller's failure vector is emptied before reading.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzNetTypes.h"

class vuzNReqIPAMBulkCreateRange : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20CE;

	vuzNReqIPAMBulkCreateRange(const std::vector<vuzIpamRangeWithCustomFieldValues>& inRanges,
	                           std::vector<vuzImportDataCreateFailure>& outFailures);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_IPAM_bulkCreateRange"; }
	std::string getName() const override { return "IPAMBulkCreateRange"; }

private:
	std::vector<vuzImportDataCreateFailure>& itsFailures;
};
