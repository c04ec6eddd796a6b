/*
 * Deletes one address pool with a single request, which counts as the thread's one progress step.
 */
#include "threads/xwDHCPDeleteIPRangeThread.h"

#include "netrequests/qdNReqDeleteAddressPool.h"

xwDHCPDeleteIPRangeThread::xwDHCPDeleteIPRangeThread(un32 inPoolID, un32 inScopeIndex, const std::string& inSaveComment)
    : itsPoolID(inPoolID), itsScopeIndex(inScopeIndex), itsSaveComment(inSaveComment)
{
}

xwDHCPDeleteIPRangeThread::~xwDHCPDeleteIPRangeThread()
{
	// Waits here because run uses members that are already destroyed when the base class
	// destructor starts.
	stopAndWait(stopReason_none);
}

void xwDHCPDeleteIPRangeThread::run()
{
	setProgressValues(0, 1, 0);
	qdNReqDeleteAddressPool theRequest(itsPoolID, true, itsSaveComment);
	doRequest(theRequest, true, nullptr, true);
	completeProgress();
	setSuccess(true);
}
