/*
 * Sends the client info as payload and reads the answer into the caller's qvConnectionInfo;
 * tracing is agreed only if both sides want it.
 */
#include "netobjects/qvNetReqConnect.h"

#include "netobjects/qvNetObjectHandler.h"
#include "netobjects/qvNetReader.h"

void qvNetReqConnect::connect(qvConnectionInfo* outConnectionInfo)
{
	itsConnectionInfo = outConnectionInfo;
	// Keeps a repeated connect from appending to the earlier payload.
	itsWriter.clear();
	itsClientInfo.write(itsWriter);
}

un16 qvNetReqConnect::doResponse(qvNetReader& inReader)
{
	if (itsConnectionInfo)
	{
		itsConnectionInfo->read(inReader);
		if (itsNetObjectHandler)
			itsNetObjectHandler->setTracingAgreed(itsClientInfo.itsTracing ? itsConnectionInfo->itsTracing : false);
	}
	return inReader.good() ? 0 : 772;
}
