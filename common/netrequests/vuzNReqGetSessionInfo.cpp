/*
 * Sends the refresh flag as one byte and decodes the session record, then the two numbers behind
 * it, into targets that must outlive the request.
 */
#include "netrequests/vuzNReqGetSessionInfo.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqGetSessionInfo::vuzNReqGetSessionInfo(bool inRefresh, vuzSessionInfo& outInfo, un32& outValue1,
                                             un32& outValue2)
    : itsInfo(outInfo), itsValue1(outValue1), itsValue2(outValue2)
{
	itsWriter.putUn8(inRefresh ? 1 : 0);
}

un16 vuzNReqGetSessionInfo::doResponse(qvNetReader& inReader)
{
	inReader >> itsInfo;
	itsValue1 = inReader.getUn32();
	itsValue2 = inReader.getUn32();
	vuzAssertEndOfReply(inReader);
	return 0;
}
