/*
 * Builds the payload in the constructor: the address first, then the list of field values.
 */
#include "netrequests/vuzNReqIPAMAddDevice.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqIPAMAddDevice::vuzNReqIPAMAddDevice(const qvIPv6& inAddress, const std::vector<vuzCustomFieldValue>& inValues)
{
	itsWriter.putIPv6(inAddress);
	vuzWriteList(itsWriter, inValues);
}
