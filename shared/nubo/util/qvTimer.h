// A millisecond stopwatch for time-outs, keep-alive intervals and durations. Its mark is a reading of
// the monotonic clock, so stepping the wall clock never shortens or stretches a measured interval.
#pragma once

#include "qvTypes.h"

class qvTimer
{
public:
	enum initArg : int
	{
		init_cleared = 0,
		init_start = 1
	};

	// init_start marks the time at once; any other value leaves the timer cleared.
	explicit qvTimer(initArg inInit = init_cleared);
	qvTimer(const qvTimer& inOther) = default;
	qvTimer& operator=(const qvTimer& inOther) = default;
	virtual ~qvTimer() = default;

	void assign(const qvTimer& inOther) { *this = inOther; }

	// Starts (or restarts) the timer at the current monotonic time.
	void markTime();
	void clear();
	bool isCleared() const { return itsSeconds == 0 && itsMicroseconds == 0; }

	// Milliseconds since the mark, rounded, at most 4294967295 (also for a cleared timer).
	un32 msecElapsed() const;
	// Milliseconds from a to b, rounded, at most 4294967295; 0 when b lies before a, and the limit when
	// either timer is cleared.
	static un32 diffTimers(const qvTimer& inA, const qvTimer& inB);
	// Milliseconds from this mark to the other, rounded and negative when the other lies before this;
	// held to the 32-bit range (a cleared timer lies before every marked one, out of that range).
	int32 msecDiff(const qvTimer& inOther) const;
	// True when this mark lies before the other's.
	bool isLess(const qvTimer& inOther) const;

	// A free-running wall-clock millisecond counter for seeds and coarse time stamps; not for intervals.
	static un32 millisecs();

	// The mark as seconds and microseconds of the monotonic clock; setMark takes a reading made elsewhere.
	int64 getMarkSeconds() const { return itsSeconds; }
	int64 getMarkMicroseconds() const { return itsMicroseconds; }
	void setMark(int64 inSeconds, int64 inMicroseconds);

private:
	int64 itsSeconds = 0;
	int64 itsMicroseconds = 0;
};
