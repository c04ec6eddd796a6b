#include "threads/xwDHCPSaveExcludeThread.h"

#include "netrequests/qdNReqSaveExcludeRange.h"

xwDHCPSaveExcludeThread::xwDHCPSaveExcludeThread(const vuzExclusionInfo& inExclusion, const std::string& inSaveComment)
    : itsExclusion(inExclusion), itsSaveComment(inSaveComment)
{
}

xwDHCPSaveExcludeThread::~xwDHCPSaveExcludeThread()
{
	stopAndWait(stopReason_none);
}

void xwDHCPSaveExcludeThread::run()
{
	setProgressValues(0, 2, 0);
	qdNReqSaveExcludeRange theRequest(itsExclusion, itsSaveComment);
	doRequest(theRequest, true, nullptr, true);
	moveProgress(1);
	// The save's reply carries its status only, so no new ID is known here.
	completeProgress();
	setSuccess(true);
}
