/*
 * getServerOption stores the target and writes the body; doResponse reads the flag before the
 * options, as the reply orders them.
 */
#include "netrequests/xwNReqGetServerOptions.h"

#include "netrequests/vuzNetRequest.h"
#include "netrequests/xwNetRequest.h"

void xwNReqGetServerOptions::getServerOption(un32 inServerID, qvProperties* inProperties)
{
	xwAssertServerTarget(inProperties, "inProperties");
	itsProperties = inProperties;
	itsWriter.clear();
	itsWriter.putUn32(inServerID);
}

un16 xwNReqGetServerOptions::doResponse(qvNetReader& inReader)
{
	// Takes the options when no target is set, so they are still consumed before the end check.
	qvProperties theNoProperties;
	itsResult = inReader.getBool();
	inReader.getProperties(itsProperties ? *itsProperties : theNoProperties);
	return vuzStrictEndOfReply(inReader);
}
