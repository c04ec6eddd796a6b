/*
 * Sends a user ID and decodes string pairs until the reply runs out.
 */
#include "netrequests/vuzNReqGetUserConfiguration.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqGetUserConfiguration::vuzNReqGetUserConfiguration(un32 inUserId, qvProperties& outProperties)
    : itsProperties(outProperties)
{
	itsWriter.putUn32(inUserId);
}

un16 vuzNReqGetUserConfiguration::doResponse(qvNetReader& inReader)
{
	vuzReadToEnd(inReader, [&] {
		// Two separate statements fix the order of the reads; as arguments of one call they could
		// run in either order.
		const std::string theKey = inReader.getConstStrPtr();
		const std::string theValue = inReader.getConstStrPtr();
		itsProperties.putString(theKey, theValue);
	});
	vuzAssertEndOfReply(inReader);
	return 0;
}
