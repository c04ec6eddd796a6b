/*
 * Calls a replaceable function periodically on its own thread. Each wait covers the abort and
 * nudge events together, so either ends it early. Exceptions from the function are logged and the
 * loop goes on, except cancellation.
 */
#include "threads/qvTimerThread.h"

#include <cxxabi.h>

#include <chrono>

#include "debug/qvInfoLog.h"
#include "messages/qvException.h"

qvTimerThread::qvTimerThread(timerFunction inFunction, un32 inIntervalMs)
    : itsFunction(inFunction), itsInterval(inIntervalMs), itsWaitEvent(getAbortEvent(), &itsNudgeEvent)
{
}

qvTimerThread::~qvTimerThread()
{
	stopAndWait(stopReason_none);
}

qvTimerThread::timerFunction qvTimerThread::setTimerFunction(timerFunction inFunction)
{
	// The previous function may still be running after this returns.
	return itsFunction.exchange(inFunction);
}

void qvTimerThread::nudge()
{
	itsNudgeEvent.raise();
}

void qvTimerThread::run()
{
	auto theMark = std::chrono::steady_clock::now();
	for (;;)
	{
		if (needsToStop())
			return;
		const auto theElapsed =
		    std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - theMark).count();
		// The function's own time counts towards the interval: at 1000 ms, a 300 ms call leaves
		// 700 to sleep.
		const long long theLeft = static_cast<long long>(itsInterval) - theElapsed;
		if (theLeft > 0 && !itsNudgeEvent.isRaised())
			qvThread::sleep(static_cast<un32>(theLeft), &itsWaitEvent);
		// Lowered before the call, so a nudge during it stays raised and the next pass skips the
		// sleep.
		itsNudgeEvent.lower();
		if (needsToStop())
			return;
		theMark = std::chrono::steady_clock::now();
		const timerFunction theFunction = itsFunction.load();
		if (!theFunction)
			continue;
		try
		{
			theFunction();
		}
		catch (const qvException& theException)
		{
			const std::string theText = qvThread::exceptionToErrorMessage(theException).buildMessage();
			qvInfoLog::slog(0, "Error in timer thread: %s", theText.c_str());
		}
		catch (abi::__forced_unwind&)
		{
			qvInfoLog::log(6, "This thread is being canceled.");
			// Cancellation must unwind fully; glibc aborts the process if a handler swallows it.
			throw;
		}
		catch (...)
		{
			qvInfoLog::log(0, "Unexpected error in timer thread");
		}
	}
}
