#include "threads/xwDisconnectThread.h"

#include <mutex>
#include <shared_mutex>

#include "engine/xwConfiguration.h"
#include "netobjects/qvNetRequest.h"
#include "users/xwUserInfo.h"

xwDisconnectThread::xwDisconnectThread(bool inWaitForUserThreads)
{
	if (!inWaitForUserThreads)
		itsUserThreadsDone.raise();
}

xwDisconnectThread::~xwDisconnectThread()
{
	stopAndWait(stopReason_none);
}

void xwDisconnectThread::run()
{
	setProgressValues(0, 2, 0);
	if (gUser.isLoggedIn())
	{
		// A stop ends the wait, and the user is logged off all the same: nothing is left half open.
		qvMultiEvent theEvents(&itsUserThreadsDone, getAbortEvent());
		while (!theEvents.isRaised())
			qvThread::sleep(qvNetRequest::kNoLimit, &theEvents);
		moveProgress(1);
		gConfig.clear();
		std::unique_lock<std::shared_mutex> theExclusive(gUser.getConnectionGuard());
		gUser.closeWexholdConnection(nullptr);
	}
	completeProgress();
}
