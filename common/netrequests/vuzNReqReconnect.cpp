/*
 * Rebuilds the payload for each server and keeps the reply's bool.
 */
#include "netrequests/vuzNReqReconnect.h"

#include "netrequests/vuzNetRequest.h"

void vuzNReqReconnect::reconnect(un32 inServerId, bool inDNSServer)
{
	// Without this, a second server would be appended to the first.
	itsWriter.clear();
	itsWriter.putUn32(inServerId);
	itsWriter.putUn8(inDNSServer ? 1 : 0);
}

un16 vuzNReqReconnect::doResponse(qvNetReader& inReader)
{
	itsResult = inReader.getBool();
	vuzAssertEndOfReply(inReader);
	return 0;
}
