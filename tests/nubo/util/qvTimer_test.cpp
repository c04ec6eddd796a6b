/*
 * Checks a timer that stores a mark as seconds and microseconds and reports differences in whole
 * milliseconds. Some tests take marks from the running clock and can only bound the result; others
 * set the mark by hand and expect exact numbers. The unsigned difference stops at zero when the
 * second mark is earlier, while the signed one goes negative, and both stop at the ends of their
 * 32-bit range. A cleared timer counts as infinitely old, and the separate millisecond counter is
 * compared with the wall clock.
 */
#include <gtest/gtest.h>

#include <sys/time.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "util/qvTimer.h"

namespace
{
// A mark set by hand makes rounding and range limits testable without waiting for the clock.
qvTimer markAt(int64 inSeconds, int64 inMicroseconds)
{
	qvTimer theTimer;
	theTimer.setMark(inSeconds, inMicroseconds);
	return theTimer;
}
}

TEST(qvTimer, MarksTheMonotonicClock)
{
	timespec theBefore{};
	clock_gettime(CLOCK_MONOTONIC, &theBefore);
	const qvTimer theTimer(qvTimer::init_start);
	timespec theAfter{};
	clock_gettime(CLOCK_MONOTONIC, &theAfter);
	// The mark lies between two readings of the monotonic clock, not on the wall clock.
	const int64 theMark = theTimer.getMarkSeconds() * 1000000 + theTimer.getMarkMicroseconds();
	// Nanoseconds are cut to whole microseconds, the unit of the mark, so the bounds hold even
	// when all three readings fall into the same microsecond.
	EXPECT_GE(theMark, static_cast<int64>(theBefore.tv_sec) * 1000000 + theBefore.tv_nsec / 1000);
	EXPECT_LE(theMark, static_cast<int64>(theAfter.tv_sec) * 1000000 + theAfter.tv_nsec / 1000);
	EXPECT_FALSE(theTimer.isCleared());
	EXPECT_LT(theTimer.msecElapsed(), 1000u);
}

TEST(qvTimer, ElapsedTimeGrows)
{
	qvTimer theTimer(qvTimer::init_start);
	{
		// Right after the mark nothing has elapsed, unless this thread was held up in between.
		const qvTimer theFresh(qvTimer::init_start);
		// The elapsed time must be read before the second mark is taken. The clock does not run
		// backwards, so this value can then be no larger than the difference between the two
		// marks.
		const un32 theElapsed = theFresh.msecElapsed();
		const qvTimer theCheck(qvTimer::init_start);
		EXPECT_LE(theElapsed, qvTimer::diffTimers(theFresh, theCheck));
		if (qvTimer::diffTimers(theFresh, theCheck) == 0)
		{
			EXPECT_EQ(theElapsed, 0u);
		}
	}
	std::this_thread::sleep_for(std::chrono::milliseconds(30));
	const qvTimer theLater(qvTimer::init_start);
	// One millisecond of slack below the 30 slept.
	EXPECT_GE(theTimer.msecElapsed(), 29u);
	EXPECT_GE(qvTimer::diffTimers(theTimer, theLater), 29u);
	// In the wrong order the unsigned difference is 0 instead of wrapping round to a huge number.
	EXPECT_EQ(qvTimer::diffTimers(theLater, theTimer), 0u);
	EXPECT_GE(theTimer.msecDiff(theLater), 29);
	EXPECT_LE(theLater.msecDiff(theTimer), -29);
	EXPECT_TRUE(theTimer.isLess(theLater));
	EXPECT_FALSE(theLater.isLess(theTimer));

	qvTimer theCopy(theTimer);
	EXPECT_EQ(theCopy.getMarkSeconds(), theTimer.getMarkSeconds());
	EXPECT_EQ(theCopy.getMarkMicroseconds(), theTimer.getMarkMicroseconds());
	theCopy.assign(theLater);
	// Neither being less than the other means that the marks are equal.
	EXPECT_FALSE(theCopy.isLess(theLater) || theLater.isLess(theCopy));
	theCopy.markTime();
	// The new mark is taken after theLater but may equal it on a fast machine, so only "not less"
	// can be claimed.
	EXPECT_FALSE(theCopy.isLess(theLater));
}

TEST(qvTimer, DifferencesAreRoundedAndHeldToTheirRange)
{
	struct Case
	{
		qvTimer itsA;
		qvTimer itsB;
		un32 itsUnsigned;
		int32 itsSigned;
	};
	// Rounding is to the nearest millisecond in both directions: 499 microseconds give 0 and 500
	// give 1, while 600 backwards give -1 and 400 give 0. Seconds and microseconds are combined
	// first, so 100.6 to 102.1 is 2000 - 500 = 1500. The span of 4294967.295 s is exactly the
	// largest unsigned result, and the signed one has already stopped at 2147483647.
	const Case kCases[] = {
	    {markAt(100, 0), markAt(100, 499), 0, 0},
	    {markAt(100, 0), markAt(100, 500), 1, 1},
	    {markAt(100, 999999), markAt(101, 1), 0, 0},
	    {markAt(100, 600000), markAt(102, 100000), 1500, 1500},
	    {markAt(100, 0), markAt(99, 0), 0, -1000},
	    {markAt(100, 0), markAt(99, 999400), 0, -1},
	    {markAt(100, 0), markAt(99, 999600), 0, 0},
	    {markAt(1, 0), markAt(1 + 4294967, 295000), 4294967295u, 2147483647},
	    {markAt(1, 0), markAt(1 + 5000000, 0), 4294967295u, 2147483647},
	    {markAt(1 + 5000000, 0), markAt(1, 0), 0, -2147483647 - 1},
	};
	for (const auto& theCase : kCases)
	{
		EXPECT_EQ(qvTimer::diffTimers(theCase.itsA, theCase.itsB), theCase.itsUnsigned)
		    << theCase.itsA.getMarkSeconds() << "." << theCase.itsA.getMarkMicroseconds() << " -> "
		    << theCase.itsB.getMarkSeconds() << "." << theCase.itsB.getMarkMicroseconds();
		EXPECT_EQ(theCase.itsA.msecDiff(theCase.itsB), theCase.itsSigned)
		    << theCase.itsA.getMarkSeconds() << "." << theCase.itsA.getMarkMicroseconds() << " -> "
		    << theCase.itsB.getMarkSeconds() << "." << theCase.itsB.getMarkMicroseconds();
	}
	EXPECT_TRUE(markAt(5, 1).isLess(markAt(5, 2)));
	EXPECT_TRUE(markAt(4, 999999).isLess(markAt(5, 0)));
	EXPECT_FALSE(markAt(5, 0).isLess(markAt(5, 0)));
}

TEST(qvTimer, ClearedTimerIsLongAgo)
{
	qvTimer theTimer;
	EXPECT_TRUE(theTimer.isCleared());
	// A time-out checked against a timer that was never started has expired.
	EXPECT_EQ(theTimer.msecElapsed(), 4294967295u);
	const qvTimer theStarted(qvTimer::init_start);
	EXPECT_EQ(qvTimer::diffTimers(theTimer, theStarted), 4294967295u);
	EXPECT_EQ(theTimer.msecDiff(theStarted), 2147483647);
	EXPECT_EQ(theStarted.msecDiff(theTimer), -2147483647 - 1);
	EXPECT_TRUE(theTimer.isLess(theStarted));
	qvTimer theRestarted(qvTimer::init_start);
	theRestarted.clear();
	EXPECT_TRUE(theRestarted.isCleared());
	// A start argument outside the enumeration leaves the timer cleared.
	EXPECT_TRUE(qvTimer(static_cast<qvTimer::initArg>(5)).isCleared());
}

TEST(qvTimer, MillisecondCounterFollowsTheWallClock)
{
	timeval theBefore{};
	gettimeofday(&theBefore, nullptr);
	const un32 theCounter = qvTimer::millisecs();
	timeval theAfter{};
	gettimeofday(&theAfter, nullptr);
	// The remainder keeps the result within 32 bits: at most 4294965 * 1000 + 999 = 4294965999.
	const auto theForm = [](const timeval& inTime) {
		return static_cast<un64>(inTime.tv_sec % 4294966) * 1000 + static_cast<un64>(inTime.tv_usec) / 1000;
	};
	// Unless the counter's period ended between the readings.
	if (theForm(theBefore) <= theForm(theAfter) + 1)
	{
		// One millisecond of tolerance on either side, since this formula cuts the microseconds
		// off and the counter need not round the same way.
		EXPECT_GE(theCounter + 1u, theForm(theBefore));
		EXPECT_LE(theCounter, theForm(theAfter) + 1);
	}
}
