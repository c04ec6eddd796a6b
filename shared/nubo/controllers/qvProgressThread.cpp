/*
 * Handles a worker's life on the main thread: setup registers the object for its pipe event and
 * its done event, and eventWasRaised passes queued items to the controller. The object deletes
 * itself once the done event has been seen and the pipe is empty, whichever event is handled
 * first. A caller that needs the result after that point must hold a waiter, which the destructor
 * informs.
 */
#include "controllers/qvProgressThread.h"

#include <algorithm>

#include "controllers/qvApplication.h"
#include "controllers/qvController.h"
#include "debug/qvInfoLog.h"
#include "messages/qvMessage.h"

// ---- the watch of a waiting caller

qvProgressThread::waiter::waiter(qvProgressThread* inThread) : itsThread(inThread)
{
	if (itsThread)
		itsThread->itsWaiters.push_back(this);
}

qvProgressThread::waiter::~waiter()
{
	// Null when the thread was destroyed first; its list of waiters is then gone as well.
	if (!itsThread)
		return;
	auto& theWaiters = itsThread->itsWaiters;
	auto theIt = std::find(theWaiters.begin(), theWaiters.end(), this);
	if (theIt != theWaiters.end())
		theWaiters.erase(theIt);
}

bool qvProgressThread::waiter::wasSuccessful() const
{
	return itsThread ? itsThread->getSuccess() : itsSuccess;
}

// ---- the thread

qvProgressThread::qvProgressThread() = default;

qvProgressThread::~qvProgressThread()
{
	// The thread is joined here, while the members its code may still use exist; the base
	// destructor would stop it only after they were destroyed.
	stopAndWait(stopReason_none);
	qvAssert(itsPipeEndpoint);
	// The base destructor deletes the pipe and its event, so the watcher has to drop its entries
	// before that.
	stopListening();
	for (waiter* theWaiter : itsWaiters)
	{
		theWaiter->itsSuccess = itsSuccess;
		theWaiter->itsThread = nullptr;
	}
	itsWaiters.clear();
}

void qvProgressThread::setup(qvController* inController, const qvMessage& inTitle, un32 inFlags)
{
	qvAssert(inController);
	// These two bits record state that stop, detach and finish set later; starting with either
	// would make stop return without acting.
	qvAssert(! (inFlags & flag_hasBeenCancelled) && ! (inFlags & flag_isDone));
	itsTitle = inTitle.buildMessage();
	itsController = inController;
	itsFlags = inFlags;
	if (qvApplication* theApp = qvApplication::qvApp())
	{
		theApp->addEventListener(this, getControllerEndpoint()->getEvent());
		theApp->addEventListener(this, getDoneEvent());
		// Remembers that entries exist, because removing an entry the watcher does not hold ends
		// in an assertion.
		itsListening = true;
	}
	if (inController)
		inController->addThread(this);
}

void qvProgressThread::stopListening()
{
	if (!itsListening)
		return;
	// Cleared first, so the destructor's call does nothing after detach has already stopped
	// listening.
	itsListening = false;
	if (qvApplication* theApp = qvApplication::qvApp())
	{
		theApp->removeEventListener(this, getControllerEndpoint()->getEvent());
		theApp->removeEventListener(this, getDoneEvent());
	}
}

void qvProgressThread::detach()
{
	qvController* const theController = itsController;
	if (theController && theController->ownsThread(this))
		theController->removeThread(this);
	itsFlags |= flag_isDone;
	stopListening();
}

bool qvProgressThread::canBeStopped() const
{
	// Flags 0x09 (blocking and stoppable) give true; after a stop they are 0x19 and give false.
	return (itsFlags & flag_stoppable) && !(itsFlags & flag_hasBeenCancelled);
}

void qvProgressThread::stop(threadStopReason inReason, bool inWait)
{
	if (itsFlags & (flag_hasBeenCancelled | flag_isDone))
		return;
	qvThread::stop(inReason, inWait);
	itsFlags |= flag_hasBeenCancelled;
}

bool qvProgressThread::wasStopped() const
{
	qvAssert(getThreadState() == qvThread::stopped);
	return getStopReason() == stopReason_requested;
}

void qvProgressThread::setProgressValues(un32 inMin, un32 inMax, un32 inCurrent)
{
	itsProgress.setValues(inMin, inMax, inCurrent);
}

void qvProgressThread::moveProgress(int inSteps)
{
	// A negative step works through unsigned wraparound: from 10, a step of -3 adds 4294967293 and
	// gives 7. Nothing here limits the result to the progress range.
	itsProgress.setCurValue(itsProgress.getCurValue() + static_cast<un32>(inSteps));
}

void qvProgressThread::completeProgress()
{
	itsProgress.setCurValue(itsProgress.getMaxValue());
}

// ---- the main thread's side

namespace
{
// Frees an owned payload that the receiver did not take, also when the receiver throws.
class qvPayloadGuard
{
public:
	explicit qvPayloadGuard(const qvPipe::pipeData& inItem) : itsItem(inItem) {}
	~qvPayloadGuard()
	{
		// The taken mark is read from this very item, so a takePayload made on a copy goes
		// unnoticed here.
		if (itsItem.ownsPayload() && !itsItem.isTaken())
			qvPipe::freePayload(itsItem);
	}
	qvPayloadGuard(const qvPayloadGuard&) = delete;
	qvPayloadGuard& operator=(const qvPayloadGuard&) = delete;

private:
	const qvPipe::pipeData& itsItem;
};
}

void qvProgressThread::drainPipe()
{
	qvPipeEndpoint* const theEndpoint = getControllerEndpoint();
	qvPipe::pipeData theItem;
	while (theEndpoint->getData(theItem))
	{
		// Only a signal that the thread ended; finishing depends on the done event instead.
		if (theItem.itsKind == qvPipe::kind_control && theItem.getUn32() == qvPipe::control_threadFinished)
			continue;
		// The guard refers to theItem and is destroyed at the end of each pass, before the next
		// getData overwrites it. Without a controller it still frees the payload.
		qvPayloadGuard theGuard(theItem);
		if (itsController)
			itsController->newDataInPipe(this, theItem);
	}
}

void qvProgressThread::finish()
{
	if (itsController)
		itsController->removeThread(this);
	itsFlags |= flag_isDone;
	// The thread raised its done event before it left its object (it is still ending its last
	// state change): it is joined before the object goes.
	stopAndWait(stopReason_none);
	// The destructor removes both watcher entries; the one whose callback is running is only
	// marked, and goes after the return. Callers must return without touching a member.
	delete this;
}

void qvProgressThread::eventWasRaised(qvEvent* inEvent)
{
	qvPipeEndpoint* const theEndpoint = getControllerEndpoint();
	if (inEvent == theEndpoint->getEvent())
	{
		drainPipe();
		// When the done event came first and found data waiting, this is where the thread is
		// finished.
		if (itsDoneSeen && !theEndpoint->hasData())
			finish();
		return;
	}
	if (inEvent == getDoneEvent())
	{
		itsDoneSeen = true;
		// The pipe's event follows and finishes the thread once the queue has been drained.
		if (theEndpoint->hasData())
			return;
		finish();
		return;
	}
	qvAssert(false);
}
