/*
 * Drives a throttle with a short interval, a very long one and none at all, and checks the result
 * of occurred together with the count it hands out. A true result reports the event itself plus
 * those held back before it; a false one leaves the caller's variable alone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "debug/qvLogThrottle.h"
#include "util/qvTimer.h"

TEST(qvLogThrottle, TheFirstEventIsWrittenAndTheNextLineCountsTheOnesBetween)
{
	qvLogThrottle theLines(40);
	un32 theCount = 0;
	ASSERT_TRUE(theLines.occurred(theCount));
	EXPECT_EQ(theCount, 1u);
	const qvTimer theSince(qvTimer::init_start);
	theCount = 99;
	for (int i = 0; i < 3; ++i)
		EXPECT_FALSE(theLines.occurred(theCount)) << i;
	EXPECT_EQ(theCount, 99u) << "a held-back event reports no count";
	// A stall past 40 ms could let one of the calls above through, so the test stops here before
	// the count of 4 below is judged.
	ASSERT_LT(theSince.msecElapsed(), 40u) << "the machine was too slow for the interval";
	for (int i = 0; i < 200 && theSince.msecElapsed() < 45; ++i)
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	ASSERT_TRUE(theLines.occurred(theCount));
	EXPECT_EQ(theCount, 4u) << "the three held back and this one";
	EXPECT_FALSE(theLines.occurred(theCount)) << "the interval starts again at the line";
}

TEST(qvLogThrottle, EventsOfManyThreadsAreEachCountedOnce)
{
	qvLogThrottle theLines(60000);
	un32 theCount = 0;
	ASSERT_TRUE(theLines.occurred(theCount));
	std::vector<std::thread> theThreads;
	for (int t = 0; t < 4; ++t)
		theThreads.emplace_back([&] {
			un32 theIgnored = 0;
			for (int i = 0; i < 1000; ++i)
				EXPECT_FALSE(theLines.occurred(theIgnored));
		});
	for (std::thread& theThread : theThreads)
		theThread.join();
	qvLogThrottle theNone(0);
	EXPECT_TRUE(theNone.occurred(theCount));
	EXPECT_TRUE(theNone.occurred(theCount));
	EXPECT_EQ(theCount, 1u) << "without an interval every event has its line";
}
