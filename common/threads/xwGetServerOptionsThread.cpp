/*
 * Walks servers and target property sets in step, so the n-th server's options land in the n-th
 * target.
 */
#include "threads/xwGetServerOptionsThread.h"

#include "debug/qvInfoLog.h"
#include "engine/xwServer.h"
#include "netrequests/xwNReqGetServerOptions.h"

xwGetServerOptionsThread::xwGetServerOptionsThread(const std::list<xwServer*>& inServers,
                                                   const std::vector<qvProperties*>& inTargets)
    : itsServers(inServers), itsTargets(inTargets)
{
	qvAssert(itsServers.size() == itsTargets.size());
}

xwGetServerOptionsThread::~xwGetServerOptionsThread()
{
	stopAndWait(stopReason_none);
}

void xwGetServerOptionsThread::run()
{
	auto theTarget = itsTargets.begin();
	for (auto theServer = itsServers.begin(); theServer != itsServers.end() && theTarget != itsTargets.end();
	     ++theServer, ++theTarget)
	{
		xwNReqGetServerOptions theRequest;
		theRequest.setProgress(&itsProgress);
		theRequest.getServerOption((*theServer)->getID(), *theTarget);
		// Targets filled before a failure keep their options; later ones are not requested.
		if (!doRequest(theRequest, false, nullptr, true))
			return;
		// One unset flag decides the result: true, false, true gives false.
		itsAllFlags = itsAllFlags && theRequest.getResult();
	}
}
