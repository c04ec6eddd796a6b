/*
 * Sends a reload request to each accessible DNS server in turn. Success means here that the loop
 * reached its end, not that each server reloaded: the result of doRequest is not looked at, and a
 * failure shows in getThreadError. A stop (257) or a failed re-login (514) still throws and ends
 * the loop.
 */
#include "threads/xwReloadServerThread.h"

#include "engine/xwServer.h"
#include "netrequests/xwNReqServerReload.h"

xwReloadServerThread::xwReloadServerThread(const std::vector<xwServer*>& inServers, bool inFlag)
    : itsServers(inServers), itsFlag(inFlag)
{
}

xwReloadServerThread::~xwReloadServerThread()
{
	stopAndWait(stopReason_none);
}

void xwReloadServerThread::run()
{
	setProgressValues(0, static_cast<un32>(itsServers.size()), 0);
	for (const xwServer* const theServer : itsServers)
	{
		if (theServer->isAccessible())
		{
			xwNReqServerReload theRequest;
			theRequest.setProgress(&itsProgress);
			theRequest.serverReload(theServer->getID(), itsFlag);
			// The last failure stays recorded on the thread.
			doRequest(theRequest, false, nullptr, true);
		}
		moveProgress(1);
	}
	completeProgress();
	setSuccess(true);
}
