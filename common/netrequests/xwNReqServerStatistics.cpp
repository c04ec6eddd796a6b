/*
 * Only writes the request; the base class gets the caller's set through setProperties and handles
 * the reply.
 */
#include "netrequests/xwNReqServerStatistics.h"

#include "netrequests/vuzNetRequest.h"
#include "netrequests/xwNetRequest.h"

void xwNReqServerStatistics::getStatistics(un32 inServerID, qvProperties* inProperties)
{
	xwAssertServerTarget(inProperties, "inProperties");
	setProperties(inProperties);
	itsWriter.clear();
	itsWriter.putUn32(inServerID);
}
