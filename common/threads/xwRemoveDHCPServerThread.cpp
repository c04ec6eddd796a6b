/*
 * Removes DHCP servers one request at a time and brings the cache and then the session up to date
 * once, after the last removal. A removal that fails throws, so the remaining servers are not
 * tried and neither refresh takes place in this run.
 */
#include "threads/xwRemoveDHCPServerThread.h"

#include "engine/xwConfiguration.h"
#include "netrequests/vuzNReqRemoveDHCPServer.h"
#include "users/xwUserInfo.h"

xwRemoveDHCPServerThread::xwRemoveDHCPServerThread(const std::vector<un32>& inServerIDs,
                                                   const std::string& inSaveComment)
    : itsServerIDs(inServerIDs), itsSaveComment(inSaveComment)
{
}

xwRemoveDHCPServerThread::~xwRemoveDHCPServerThread()
{
	stopAndWait(stopReason_none);
}

void xwRemoveDHCPServerThread::run()
{
	throwIfWexholdConnectionBroken();
	// One step per server, one for the reload and one for the session: 3 servers give a range of 0
	// to 5. The last step is taken by completeProgress.
	setProgressValues(0, static_cast<un32>(itsServerIDs.size()) + 2, 0);
	for (const un32 theID : itsServerIDs)
	{
		// The IDs the reply names are not needed: the reload brings everything.
		std::vector<un32> theIDs;
		vuzNReqRemoveDHCPServer theRequest(theID, itsSaveComment, theIDs);
		doRequest(theRequest, true, nullptr, true);
		moveProgress(1);
	}
	gConfig.reloadFromWexhold();
	moveProgress(1);
	gUser.requestSessionInfo(this, true);
	completeProgress();
	setSuccess(true);
}
