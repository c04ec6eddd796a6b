/*
 * Asks for one range by its ID and fills the caller's record from five bools.
 */
#include "netrequests/vuzNReqIPAMGetRangeAccessBits.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqIPAMGetRangeAccessBits::vuzNReqIPAMGetRangeAccessBits(un32 inRangeID, xwIPAMRangeAccessBits& outBits)
    : itsBits(outBits)
{
	itsWriter.putUn32(inRangeID);
}

un16 vuzNReqIPAMGetRangeAccessBits::doResponse(qvNetReader& inReader)
{
	// The bools are told apart by position only, so swapping two of these lines would silently
	// exchange two access rights.
	itsBits.flag1 = inReader.getBool();
	itsBits.flag2 = inReader.getBool();
	itsBits.editAddressData = inReader.getBool();
	itsBits.editDNSData = inReader.getBool();
	itsBits.ping = inReader.getBool();
	vuzAssertEndOfIPAMReply(inReader);
	return 0;
}
