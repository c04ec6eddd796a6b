#include "unix/skins/qvApplicationSkin.h"

#include "controllers/qvApplication.h"
#include "controllers/qvProgressThread.h"
#include "threads/qvEvent.h"

void qvApplicationSkin::waitOnThread(qvProgressThread* inThread, qvEvent* inEvent)
{
	if (!inThread)
		return;
	// The idle step may finish and delete the thread; the watch tells, and then the wait is over.
	qvProgressThread::waiter theWaiter(inThread);
	// The thread's done event ends a wait at once: the state says stopped by then.
	qvMultiEvent theEvents(inThread->getAbortEvent(), inEvent, inThread->getDoneEvent());
	qvApplication* const theApp = qvApplication::qvApp();
	for (;;)
	{
		if (theWaiter.isGone())
			return;
		const qvThread::State theState = inThread->getThreadState();
		if (theState != qvThread::running && theState != qvThread::suspended)
			return;
		if (theApp)
			theApp->doIdle();
		if (theWaiter.isGone())
			return;
		qvThread::sleep(kIdleInterval, &theEvents);
	}
}
