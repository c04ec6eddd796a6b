/*
 * Sends a range ID and keeps the two counters of the reply; both are 0 until it has been read.
 */
#include "netrequests/vuzNReqIPAMGetRangeUtilization.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqIPAMGetRangeUtilization::vuzNReqIPAMGetRangeUtilization(un32 inRangeID)
{
	itsWriter.putUn32(inRangeID);
}

un16 vuzNReqIPAMGetRangeUtilization::doResponse(qvNetReader& inReader)
{
	itsUtilization1 = inReader.getUn32();
	itsUtilization2 = inReader.getUn32();
	vuzAssertEndOfIPAMReply(inReader);
	return 0;
}
