/*
 * The address alone identifies the device and is the whole payload.
 */
#include "netrequests/vuzNReqIPAMRemoveDevice.h"

vuzNReqIPAMRemoveDevice::vuzNReqIPAMRemoveDevice(const qvIPv6& inAddress)
{
	itsWriter.putIPv6(inAddress);
}
