/*
 * Removes DNS servers one request at a time, then refreshes the session first and the cache
 * second. From the first request on, run works with IDs and no longer reads the server objects. A
 * failed removal throws and leaves out the remaining servers and both refreshes.
 */
#include "threads/xwRemoveServerThread.h"

#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "netrequests/vuzNReqRemoveDNSServer.h"
#include "users/xwUserInfo.h"

xwRemoveServerThread::xwRemoveServerThread(const std::vector<xwServer*>& inServers, const std::string& inSaveComment)
    : itsServers(inServers), itsSaveComment(inSaveComment)
{
}

xwRemoveServerThread::~xwRemoveServerThread()
{
	// Waits for run here, while the members it uses still exist; in the base destructor they would
	// already be gone.
	stopAndWait(stopReason_none);
}

void xwRemoveServerThread::run()
{
	throwIfWexholdConnectionBroken();
	setProgressValues(0, static_cast<un32>(itsServers.size()) + 2, 0);
	// The IDs are taken first: the reload replaces the server objects.
	std::vector<un32> theIDs;
	for (const xwServer* const theServer : itsServers)
		theIDs.push_back(theServer->getID());
	for (const un32 theID : theIDs)
	{
		vuzNReqRemoveDNSServer theRequest(theID, itsSaveComment);
		doRequest(theRequest, true, nullptr, true);
		moveProgress(1);
	}
	gUser.requestSessionInfo(this, true);
	moveProgress(1);
	gConfig.reloadFromWexhold();
	completeProgress();
	setSuccess(true);
}
