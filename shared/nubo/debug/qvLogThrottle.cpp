/*
 * Counts and times events under one mutex, so a due line is claimed by one thread.
 */
#include "debug/qvLogThrottle.h"

#include "threads/qvStMutex.h"

bool qvLogThrottle::occurred(un32& outCount)
{
	qvStMutex theLock(itsMutex);
	// Stops at the maximum instead of wrapping to 0.
	if (itsCount < 0xFFFFFFFF)
		++itsCount;
	if (!itsLastLine.isCleared() && itsLastLine.msecElapsed() < itsInterval)
		return false;
	outCount = itsCount;
	itsCount = 0;
	itsLastLine.markTime();
	return true;
}
