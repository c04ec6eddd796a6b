// Keeps a line that a flood of like events would write from filling the log: the first event is
// written at once, later ones are counted and the next line, due once the interval has passed since
// the last, says how many there were. Any thread may count.
#pragma once

#include "qvTypes.h"
#include "threads/qvMemMutex.h"
#include "util/qvTimer.h"

class qvLogThrottle
{
public:
	explicit qvLogThrottle(un32 inIntervalMs) : itsInterval(inIntervalMs) {}
	qvLogThrottle(const qvLogThrottle&) = delete;
	qvLogThrottle& operator=(const qvLogThrottle&) = delete;

	// Counts one event; true when its line is due, outCount then being the events since the last
	// line, this one included.
	bool occurred(un32& outCount);
	un32 getInterval() const { return itsInterval; }

private:
	qvMemMutex itsMutex{"qvLogThrottle"};
	const un32 itsInterval;
	un32 itsCount = 0;
	qvTimer itsLastLine;
};
