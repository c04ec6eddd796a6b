/*
 * The body is complete after construction, while the answer goes through a reference held since
 * then, so the caller's bool must outlive the request's reply.
 */
#include "netrequests/xwNReqSetServerOptions.h"

#include "netrequests/vuzNetRequest.h"
#include "netrequests/xwNetRequest.h"

xwNReqSetServerOptions::xwNReqSetServerOptions(un32 inServerID, const qvProperties& inProperties, bool inFlag,
                                               const std::string& inSaveComment, bool& outResult)
    : itsResult(outResult)
{
	itsWriter.putUn32(inServerID);
	itsWriter.putBool(inFlag);
	itsWriter.putString(inSaveComment);
	itsWriter.putProperties(inProperties);
}

un16 xwNReqSetServerOptions::doResponse(qvNetReader& inReader)
{
	// Assigned before the end check runs.
	itsResult = inReader.getBool();
	xwAssertServerEndOfReply(inReader);
	return 0;
}
