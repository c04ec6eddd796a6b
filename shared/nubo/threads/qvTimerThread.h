// A thread that calls a plain function periodically until it is stopped.
#pragma once

#include <atomic>

#include "threads/qvThread.h"

class qvTimerThread : public qvThread
{
public:
	typedef void (*timerFunction)();

	// The constructing thread is the parent. The first call comes one interval after the start.
	qvTimerThread(timerFunction inFunction, un32 inIntervalMs);
	// Stops and joins the thread before its events go.
	~qvTimerThread() override;

	// Replaces the function (may be null) and returns the previous one; used from the next call on.
	timerFunction setTimerFunction(timerFunction inFunction);
	un32 getInterval() const { return itsInterval; }
	// Makes the next call come at once.
	virtual void nudge();

protected:
	void run() override;

private:
	std::atomic<timerFunction> itsFunction;
	const un32 itsInterval;
	qvSingleEvent itsNudgeEvent;
	qvMultiEvent itsWaitEvent;
};
