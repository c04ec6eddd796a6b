#include "netobjects/qvNetRequest.h"

#include "debug/qvInfoLog.h"
#include "netobjects/qvNetObjectHandler.h"
#include "threads/qvStMutex.h"
#include "threads/qvThread.h"

qvNetRequest::qvNetRequest() = default;

qvNetRequest::~qvNetRequest() = default;

void qvNetRequest::setCurrentState(State inState)
{
	if (!isFinalState(inState))
	{
		itsCurrentState.store(inState, std::memory_order_release);
		return;
	}
	const onDoneCallback theCallback = itsOnDone;
	done();
	std::shared_ptr<qvSingleEvent> theEvent;
	{
		// Recording the state and taking the event happen together, so that an event made by
		// getDoneEvent meanwhile is either seen here or raised there.
		qvStMutex theLock(itsDoneMutex);
		itsCurrentState.store(inState, std::memory_order_release);
		theEvent = itsDoneEvent;
	}
	// The own reference keeps the event alive even when the waiter destroys the request now.
	if (theEvent)
		theEvent->raise();
	if (theCallback)
		theCallback(this);
}

un32 qvNetRequest::copyToNet(un8* outDestination, un32 inRoom, un16& outError, bool& outLast)
{
	const un32 theContext = writeRequestContext(outDestination);
	const un32 theCount =
	    qvNetObject::copyToNet(outDestination + theContext, inRoom > theContext ? inRoom - theContext : 0, outError,
	                           outLast);
	if (outLast)
		setNextState(state_idle);
	return theContext + theCount;
}

un16 qvNetRequest::copyFromNet(const un8* inData, un32 inLength, bool inLast)
{
	const un16 theResult = qvNetObject::copyFromNet(inData, inLength, inLast);
	if (theResult == 0 && inLast)
		setNextState(state_done);
	return theResult;
}

void qvNetRequest::execute(qvNetObjectHandler* inNetObjectHandler)
{
	qvAssert(inNetObjectHandler);
	// A request executed again starts without the outcome of its last run.
	if (isInFinalState())
		clear();
	setNetObjectHandler(inNetObjectHandler);
	establishSpan();
	prepareForWrite();
	{
		qvStMutex theLock(itsDoneMutex);
		if (itsDoneEvent && itsDoneEvent->isRaised())
			itsDoneEvent->lower();
	}
	inNetObjectHandler->addRequest(this);
}

void qvNetRequest::cancel()
{
	qvNetObjectHandler* const theHandler = getNetObjectHandler();
	qvAssert(getNetObjectHandler());
	if (theHandler)
		theHandler->cancelRequest(this);
}

std::shared_ptr<qvSingleEvent> qvNetRequest::getDoneEvent()
{
	qvStMutex theLock(itsDoneMutex);
	if (!itsDoneEvent)
	{
		itsDoneEvent = std::make_shared<qvSingleEvent>();
		if (isInFinalState())
			itsDoneEvent->raise();
	}
	return itsDoneEvent;
}

bool qvNetRequest::waitFor(un32 inMilliseconds, qvEvent* inExtraEvent)
{
	const std::shared_ptr<qvSingleEvent> theDone = getDoneEvent();
	qvMultiEvent theEvents(theDone.get(), inExtraEvent);
	qvEvent* const theWaitEvent = inExtraEvent ? static_cast<qvEvent*>(&theEvents) : theDone.get();
	const qvTimer theStart(qvTimer::init_start);
	// A wake-up by anything else than the two events sleeps again for the time that is left.
	while (!theWaitEvent->isRaised())
	{
		un32 theWait = inMilliseconds;
		if (inMilliseconds != kNoLimit)
		{
			const un32 theElapsed = theStart.msecElapsed();
			if (theElapsed >= inMilliseconds)
				break;
			theWait = inMilliseconds - theElapsed;
		}
		qvThread::sleep(theWait, theWaitEvent);
	}
	return isInFinalState();
}
