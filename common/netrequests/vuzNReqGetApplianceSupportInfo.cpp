/*
 * Sends an appliance ID and stores the two parts of the reply straight in the caller's strings,
 * which must outlive the request.
 */
#include "netrequests/vuzNReqGetApplianceSupportInfo.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqGetApplianceSupportInfo::vuzNReqGetApplianceSupportInfo(un32 inApplianceID, std::string& outText,
                                                               std::string& outBundle)
    : itsText(outText), itsBundle(outBundle)
{
	itsWriter.putUn32(inApplianceID);
}

un16 vuzNReqGetApplianceSupportInfo::doResponse(qvNetReader& inReader)
{
	// The text comes before the bundle in the reply.
	itsText = inReader.getConstStrPtr();
	inReader.getData(itsBundle);
	vuzAssertEndOfReply(inReader);
	return 0;
}
