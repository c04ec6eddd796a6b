/*
 * Removes one exclusion range, named by its ID, with a single request on the worker thread; if
 * that throws, setSuccess is not reached.
 */
#include "threads/xwDHCPDeleteExcludeThread.h"

#include "netrequests/qdNReqDeleteExcludeRange.h"

xwDHCPDeleteExcludeThread::xwDHCPDeleteExcludeThread(un32 inExclusionID, un32 inScopeIndex, const std::string& inSaveComment)
    : itsExclusionID(inExclusionID), itsScopeIndex(inScopeIndex), itsSaveComment(inSaveComment)
{
}

xwDHCPDeleteExcludeThread::~xwDHCPDeleteExcludeThread()
{
	// Waits for run to end before the comment string it uses goes away.
	stopAndWait(stopReason_none);
}

void xwDHCPDeleteExcludeThread::run()
{
	setProgressValues(0, 1, 0);
	qdNReqDeleteExcludeRange theRequest(itsExclusionID, itsSaveComment);
	doRequest(theRequest, true, nullptr, true);
	completeProgress();
	setSuccess(true);
}
