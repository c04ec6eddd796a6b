/*
 * Measures durations between marks, each a pair of seconds and microseconds in which zero for both
 * means cleared. Elapsed time is found by marking a temporary timer and comparing it with this
 * one. The unsigned and signed results share one rounding helper but clamp differently and treat
 * cleared marks in their own ways.
 */
#include "util/qvTimer.h"

#include <sys/time.h>

#include <cmath>
#include <ctime>

#include "debug/qvInfoLog.h"

namespace
{
constexpr double kUn32Limit = 4294967295.0;

// (to - from) in milliseconds, rounded to the nearest millisecond (halves away from zero).
double roundedMsec(const qvTimer& inFrom, const qvTimer& inTo)
{
	const double theSeconds = static_cast<double>(inTo.getMarkSeconds() - inFrom.getMarkSeconds());
	// The microsecond part may be negative and corrects the seconds: from 1.9 s to 3.1 s gives
	// 2000 - 800 = 1200.
	const double theMicroseconds = static_cast<double>(inTo.getMarkMicroseconds() - inFrom.getMarkMicroseconds());
	const double theMsec = theMicroseconds / 1000.0 + theSeconds * 1000.0;
	return theMsec >= 0.0 ? std::trunc(theMsec + 0.5) : -std::trunc(0.5 - theMsec);
}

un32 unsignedMsec(const qvTimer& inFrom, const qvTimer& inTo)
{
	if (inFrom.isCleared() || inTo.isCleared())
		return 0xFFFFFFFFu;
	const double theMsec = roundedMsec(inFrom, inTo);
	if (theMsec <= 0.0)
		return 0;
	// Clamping must precede the cast, as converting an out-of-range double to an integer is
	// undefined.
	if (theMsec >= kUn32Limit)
		return 0xFFFFFFFFu;
	return static_cast<un32>(theMsec);
}
}

qvTimer::qvTimer(initArg inInit)
{
	if (inInit == init_start)
		markTime();
}

void qvTimer::markTime()
{
	timespec theNow{};
	const int res = clock_gettime(CLOCK_MONOTONIC, &theNow);
	qvAssert(res == 0);
	// A failed reading keeps the old mark.
	if (res != 0)
		return;
	itsSeconds = theNow.tv_sec;
	itsMicroseconds = theNow.tv_nsec / 1000;
	// A reading of exactly zero would look cleared.
	if (itsSeconds == 0 && itsMicroseconds == 0)
		itsMicroseconds = 1;
}

void qvTimer::clear()
{
	itsSeconds = 0;
	itsMicroseconds = 0;
}

void qvTimer::setMark(int64 inSeconds, int64 inMicroseconds)
{
	itsSeconds = inSeconds;
	itsMicroseconds = inMicroseconds;
}

un32 qvTimer::msecElapsed() const
{
	qvTimer theNow(init_start);
	return unsignedMsec(*this, theNow);
}

un32 qvTimer::diffTimers(const qvTimer& inA, const qvTimer& inB)
{
	return unsignedMsec(inA, inB);
}

int32 qvTimer::msecDiff(const qvTimer& inOther) const
{
	// A cleared mark lies before every reading, further than 32 bits of milliseconds can tell.
	if (isCleared() != inOther.isCleared())
		return isCleared() ? 2147483647 : -2147483647 - 1;
	const double theMsec = roundedMsec(*this, inOther);
	if (theMsec >= 2147483647.0)
		return 2147483647;
	if (theMsec <= -2147483648.0)
		return -2147483647 - 1;
	return static_cast<int32>(theMsec);
}

bool qvTimer::isLess(const qvTimer& inOther) const
{
	// Microseconds decide only between equal seconds, so both marks need them below one million.
	if (itsSeconds != inOther.itsSeconds)
		return itsSeconds < inOther.itsSeconds;
	return itsMicroseconds < inOther.itsMicroseconds;
}

un32 qvTimer::millisecs()
{
	timeval theNow{};
	gettimeofday(&theNow, nullptr);
	// The remainder keeps the product within 32 bits; the counter restarts from zero every 4294966
	// seconds, about 49.7 days.
	double theValue = static_cast<double>(theNow.tv_sec % 4294966) * 1000.0 +
	                  static_cast<double>(theNow.tv_usec) / 1000.0 + 0.5;
	if (theValue >= kUn32Limit)
		theValue = std::fmod(theValue, kUn32Limit);
	return static_cast<un32>(theValue);
}
