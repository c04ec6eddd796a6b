/*
 * Leaves the decoding to the settings object's own stream operator.
 */
#include "netrequests/vuzNReqGetSystemSettings.h"

#include "netrequests/vuzNetRequest.h"

un16 vuzNReqGetSystemSettings::doResponse(qvNetReader& inReader)
{
	inReader >> itsSettings;
	vuzAssertEndOfReply(inReader);
	return 0;
}
