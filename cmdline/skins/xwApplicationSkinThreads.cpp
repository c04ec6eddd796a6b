// The application skin's hold on the worker threads and windows of its commands: the threads whose
// end the command loop waits for, the threads a command waits for itself, and the closing of the windows that work with given objects.
#include <algorithm>
#include <vector>

#include "controllers/xwApplication.h"
#include "controllers/xwWindow.h"
#include "engine/xwThreadLauncher.h"
#include "messages/qvMessage.h"
#include "skins/xwApplicationSkin.h"

bool xwApplicationSkin::startAndWaitForThread(qvProgressThread* inThread, unsigned inFlags)
{
	return startAndWaitForThread(inThread, qvMessage(""), gApp, inFlags);
}

void xwApplicationSkin::watchLoopThread(qvProgressThread* inThread)
{
	if (inThread)
		itsLoopWaiters.push_back(std::make_unique<qvProgressThread::waiter>(inThread));
}

bool xwApplicationSkin::startAndWaitForThread(qvProgressThread* inThread, const qvMessage& inTitle,
                                              qvController* inOwner, unsigned inFlags)
{
	// The thread is deleted by an idle step of the wait; the watch keeps its outcome. The idle
	// steps may already have shown its error, so the outcome, not the queue, tells.
	qvProgressThread::waiter theWaiter(xwThreadLauncher::launchThread(inThread, inTitle, inOwner, inFlags));
	waitOnRunningThreads();
	return theWaiter.wasSuccessful();
}

bool xwApplicationSkin::loopThreadsSucceeded()
{
	bool theSuccess = true;
	for (const std::unique_ptr<qvProgressThread::waiter>& theWaiter : itsLoopWaiters)
		theSuccess = theSuccess && theWaiter->wasSuccessful();
	itsLoopWaiters.clear();
	return theSuccess;
}

bool xwApplicationSkin::closeWindowsWorkingWith(const std::vector<qvObjReference>& inObjects,
                                                const std::vector<xwWindow*>& inWindows, unsigned inSaveOption)
{
	const auto isWorking = [&inObjects](const xwWindow* inWindow) {
		if (inWindow->getState() == qvController::state_closed)
			return false;
		return std::any_of(inObjects.begin(), inObjects.end(), [inWindow](const qvObjReference& inObject) {
			return inWindow->isWorkingWith(inObject.getType(), inObject.getID());
		});
	};
	std::vector<xwWindow*> theWindows;
	for (unsigned i = 0; i < xwWindow::countWindows(); ++i)
	{
		xwWindow* const theWindow = xwWindow::getNthWindow(i);
		const bool theNamed = std::find(inWindows.begin(), inWindows.end(), theWindow) != inWindows.end();
		if (theWindow && theWindow->getState() != qvController::state_closed && (theNamed || isWorking(theWindow)))
			theWindows.push_back(theWindow);
	}
	for (xwWindow* const theWindow : theWindows)
		if (!theWindow->wantsToClose(false, inSaveOption))
			return false;
	for (xwWindow* const theWindow : theWindows)
	{
		// Closing one window may have closed another that it owned.
		bool theLive = false;
		for (unsigned i = 0; i < xwWindow::countWindows() && !theLive; ++i)
			theLive = xwWindow::getNthWindow(i) == theWindow;
		if (theLive && theWindow->getState() != qvController::state_closed)
			theWindow->attemptClose(false);
	}
	return true;
}
