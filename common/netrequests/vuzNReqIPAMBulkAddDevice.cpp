/*
 * Sends the devices as one list and decodes the failures the server reports.
 */
#include "netrequests/vuzNReqIPAMBulkAddDevice.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqIPAMBulkAddDevice::vuzNReqIPAMBulkAddDevice(const std::vector<vuzIpamDeviceWithCustomFieldValues>& inDevices,
                                                   std::vector<vuzImportDataCreateFailure>& outFailures)
    : itsFailures(outFailures)
{
	vuzWriteList(itsWriter, inDevices);
}

un16 vuzNReqIPAMBulkAddDevice::doResponse(qvNetReader& inReader)
{
	// The read below appends, so older failures would otherwise remain, with indexes that belong
	// to another list.
	itsFailures.clear();
	vuzReadList(inReader, itsFailures);
	return 0;
}
