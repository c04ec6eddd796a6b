// Imports devices with their custom-field values. The server answers with a failure for each element
// it refused (its index in the list sent); the caller's failure vector is emptied before reading.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzNetTypes.h"

class vuzNReqIPAMBulkAddDevice : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20CF;

	vuzNReqIPAMBulkAddDevice(const std::vector<vuzIpamDeviceWithCustomFieldValues>& inDevices,
	                         std::vector<vuzImportDataCreateFailure>& outFailures);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_IPAM_bulkAddDevice"; }
	std::string getName() const override { return "IPAMBulkAddDevice"; }

private:
	std::vector<vuzImportDataCreateFailure>& itsFailures;
};
