/*
 * Writes one address and stores the replied ID through a reference, so the caller's variable must
 * outlive the request.
 */
#include "netrequests/vuzNReqIPAMCreateIPAddress.h"

#include "voskdns/vuzNetTypes.h"

vuzNReqIPAMCreateIPAddress::vuzNReqIPAMCreateIPAddress(const qvIPv6& inAddress, un32& outID) : itsID(outID)
{
	itsID = kNoObjectID;
	itsWriter.putIPv6(inAddress);
}

un16 vuzNReqIPAMCreateIPAddress::doResponse(qvNetReader& inReader)
{
	itsID = inReader.getUn32();
	return 0;
}
