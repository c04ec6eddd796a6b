/*
 * Writes the address that identifies the device, followed by its custom-field values, in the
 * constructor.
 */
#include "netrequests/vuzNReqIPAMModifyDevice.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqIPAMModifyDevice::vuzNReqIPAMModifyDevice(const qvIPv6& inAddress,
                                                 const std::vector<vuzCustomFieldValue>& inValues)
{
	itsWriter.putIPv6(inAddress);
	vuzWriteList(itsWriter, inValues);
}
