/*
 * Drives a response through receiving, sleeping and writing. The last request packet, if accepted,
 * triggers prepareForWrite, and the last reply packet leads to state_done. In between, a response
 * may sleep and resume with writing.
 */
#include "netobjects/qvNetResponse.h"

#include "debug/qvInfoLog.h"
#include "netobjects/qvNetObjectHandler.h"

void qvNetResponse::setCurrentState(State inState)
{
	if (inState != state_sleep)
	{
		qvNetObject::setCurrentState(inState);
		return;
	}
	++itsSleepCount;
	itsTimer.markTime();
	setNextState(state_write);
	// Stored last with release order, so a thread that acquires state_sleep also sees the new
	// timer mark.
	itsCurrentState.store(state_sleep, std::memory_order_release);
}

un32 qvNetResponse::getTimeUntilNextWakeUp()
{
	const un32 theElapsed = itsTimer.msecElapsed();
	// With the default 500, 120 ms elapsed leaves 380; the comparison keeps the unsigned
	// subtraction from wrapping.
	return theElapsed >= itsSleepInterval ? 0 : itsSleepInterval - theElapsed;
}

un16 qvNetResponse::copyFromNet(const un8* inData, un32 inLength, bool inLast)
{
	un32 theContext = readRequestContext(inData, inLength);
	// Keeps inLength - theContext from wrapping below zero.
	if (theContext > inLength)
		theContext = inLength;
	if (itsPacketsReceived == 1)
		addCallerContextToThread(itsNetObjectHandler);
	const un16 theResult = qvNetObject::copyFromNet(inData + theContext, inLength - theContext, inLast);
	if (inLast)
	{
		logResponseElapsedTime();
		if (theResult == 0)
			prepareForWrite();
	}
	return theResult;
}

un32 qvNetResponse::copyToNet(un8* outDestination, un32 inRoom, un16& outError, bool& outLast)
{
	const un32 theCount = qvNetObject::copyToNet(outDestination, inRoom, outError, outLast);
	if (outLast)
		setNextState(state_done);
	return theCount;
}

void qvNetResponse::logResponseElapsedTime()
{
	if (qvInfoLog::wants(5))
		qvInfoLog::slog(5, "%s executed in %i msec.", getName().c_str(), static_cast<int>(itsTimer.msecElapsed()));
}
