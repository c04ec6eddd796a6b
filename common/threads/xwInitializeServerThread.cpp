/*
 * Sends one initialize request per server and reloads the whole configuration once, after the last
 * of them.
 */
#include "threads/xwInitializeServerThread.h"

#include "engine/xwConfiguration.h"
#include "netrequests/vuzNReqInitializeServer.h"

xwInitializeServerThread::xwInitializeServerThread(const std::vector<un32>& inServerIDs, bool inFlag)
    : itsServerIDs(inServerIDs), itsFlag(inFlag)
{
}

xwInitializeServerThread::~xwInitializeServerThread()
{
	stopAndWait(stopReason_none);
}

void xwInitializeServerThread::run()
{
	// Lives until run() ends, so the reload falls within the batch as well.
	xwConfiguration::qvStBatchModifyMode theBatch(xwConfiguration::change_servers);
	// The extra step stands for the reload: three servers make four steps.
	setProgressValues(0, static_cast<un32>(itsServerIDs.size()) + 1, 0);
	for (const un32 theID : itsServerIDs)
	{
		vuzNReqInitializeServer theRequest(theID, itsFlag);
		doRequest(theRequest, true, nullptr, true);
		moveProgress(1);
	}
	gConfig.reloadFromWexhold();
	completeProgress();
	setSuccess(true);
}
