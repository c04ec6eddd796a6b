/*
 * Checks a thread that calls a function at an interval, and a progress counter that raises an
 * event only for changes worth showing. The timer takes a bare function pointer, which cannot
 * carry captured state, so calls are counted in file-level atomics that the fixture resets before
 * each of its tests. Timer tests poll these counters up to a limit. The progress tests stay on one
 * thread except the last, where a watcher thread sleeps on the changed event and reads the values
 * when it wakes.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <vector>

#include "messages/qvException.h"
#include "support/qvTestThread.h"
#include "threads/qvProgress.h"
#include "threads/qvTimerThread.h"

namespace
{
using Clock = std::chrono::steady_clock;

std::atomic<int> sCalls{0};
std::atomic<int> sOtherCalls{0};
std::atomic<int> sThrows{0};

void countCall()
{
	++sCalls;
}
void countOther()
{
	++sOtherCalls;
}
void throwCall()
{
	// Counted before the throw, so the counter shows calls made, not calls completed.
	++sThrows;
	throw qvException(2049, "Invalid input.");
}

// Waits (bounded) until the counter reaches the value.
bool waitFor(const std::atomic<int>& inCounter, int inValue)
{
	// Gives up after 2000 rounds of 5 ms, about 10 seconds. The final load decides, so a value
	// reached during the last sleep still counts.
	for (int i = 0; i < 2000 && inCounter.load() < inValue; ++i)
		usleep(5000);
	return inCounter.load() >= inValue;
}

class qvTimerThreadTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		qvTestInitThreads();
		sCalls = 0;
		sOtherCalls = 0;
		sThrows = 0;
	}
};
}

TEST_F(qvTimerThreadTest, CallsItsFunctionOncePerInterval)
{
	// Three calls at 100 ms end about 300 ms after the start, and the check below leaves 10 ms of
	// slack. A timer that called at once on starting would be done after 200 ms and fail.
	qvTimerThread theTimer(&countCall, 100);
	const auto theStart = Clock::now();
	theTimer.start();
	ASSERT_TRUE(waitFor(sCalls, 3));
	const auto theElapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - theStart).count();
	theTimer.stopAndWait(qvThread::stopReason_none);
	// The first call comes one interval after the start, and each next one an interval later.
	EXPECT_GE(theElapsed, 290);
	EXPECT_EQ(theTimer.getThreadState(), qvThread::stopped);
}

TEST_F(qvTimerThreadTest, StopDuringTheSleepEndsAtOnceWithoutAnotherCall)
{
	// The interval is far longer than the test, so a call can only come from a stop that is
	// mistaken for the end of the interval.
	qvTimerThread theTimer(&countCall, 60000);
	theTimer.start();
	// Gives the timer time to enter its sleep, the case to be tested.
	usleep(20000);
	const auto theStart = Clock::now();
	theTimer.stopAndWait(qvThread::stopReason_none);
	EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - theStart).count(), 5000);
	EXPECT_EQ(sCalls.load(), 0);
}

TEST_F(qvTimerThreadTest, NudgeCallsAtOnceAndTheFunctionCanBeReplaced)
{
	qvTimerThread theTimer(nullptr, 60000); // a null function: wakes and does nothing
	theTimer.start();
	theTimer.nudge();
	// The first nudge has to be used up while the function is still null. Handled later, it would
	// call countCall a second time and break the final count of 1.
	usleep(20000);
	EXPECT_EQ(theTimer.setTimerFunction(&countCall), nullptr);
	theTimer.nudge();
	ASSERT_TRUE(waitFor(sCalls, 1));
	// The setter hands back the function it replaces.
	EXPECT_EQ(theTimer.setTimerFunction(&countOther), &countCall);
	theTimer.nudge();
	ASSERT_TRUE(waitFor(sOtherCalls, 1));
	theTimer.stopAndWait(qvThread::stopReason_none);
	EXPECT_EQ(sCalls.load(), 1);
}

TEST_F(qvTimerThreadTest, AFailingFunctionIsCalledAgain)
{
	qvTimerThread theTimer(&throwCall, 30);
	theTimer.start();
	// Reaching three proves that an exception ends neither the timer nor its rhythm; the check
	// below shows that it is not recorded as the thread's error either.
	ASSERT_TRUE(waitFor(sThrows, 3));
	theTimer.stopAndWait(qvThread::stopReason_none);
	EXPECT_EQ(theTimer.getErrorMessage().itsErrorCode, 0);
}

TEST(qvProgress, RaisesOncePerWholePercentAndAtEveryStepNearTheEnd)
{
	// With a maximum of 200 a whole percent is two steps, so 1 raises nothing and 2 does. From 191
	// on, with fewer than ten steps left, each step raises.
	qvProgress theProgress(0, 200, 0);
	std::vector<un32> theRaisedAt;
	for (un32 theValue = 1; theValue <= 200; ++theValue)
	{
		// Lowered before each step; otherwise one raise would be counted for all the values after
		// it.
		theProgress.getChangedEvent()->lower();
		theProgress.setCurValue(theValue);
		if (theProgress.getChangedEvent()->isRaised())
			theRaisedAt.push_back(theValue);
	}
	std::vector<un32> theExpected;
	for (un32 theValue = 2; theValue <= 190; theValue += 2)
		theExpected.push_back(theValue);
	for (un32 theValue = 191; theValue <= 200; ++theValue)
		theExpected.push_back(theValue);
	EXPECT_EQ(theRaisedAt, theExpected);
}

TEST(qvProgress, SmallMaximumRaisesAtEveryChange)
{
	// A maximum of 0 allows no percentage, so each change raises. The value is not held to the
	// maximum either: it ends at 5.
	qvProgress theProgress(0, 0, 0);
	for (un32 i = 0; i < 5; ++i)
	{
		theProgress.getChangedEvent()->lower();
		theProgress.incCurValue(1);
		EXPECT_TRUE(theProgress.getChangedEvent()->isRaised()) << i;
	}
	EXPECT_EQ(theProgress.getCurValue(), 5u);
}

TEST(qvProgress, ReadValuesGivesTheLastValuesAndLowersTheEvent)
{
	qvProgress theProgress;
	theProgress.setValues(5, 50, 10);
	theProgress.setMaxValue(60);
	theProgress.bump();
	un32 theMin = 0, theMax = 0, theCurrent = 0;
	theProgress.readValues(theMin, theMax, theCurrent);
	EXPECT_EQ(theMin, 5u);
	EXPECT_EQ(theMax, 60u);
	EXPECT_EQ(theCurrent, 10u);
	EXPECT_FALSE(theProgress.getChangedEvent()->isRaised());
}

TEST_F(qvTimerThreadTest, AWatcherThreadSeesProgressThroughTheChangedEvent)
{
	qvProgress theProgress(0, 1000, 0);
	std::atomic<un32> theLastSeen{0};
	std::atomic<int> theWakeUps{0};
	qvFunctionThread theWatcher([&](qvFunctionThread& inSelf) {
		// Wakes the watcher for a stop request as well as for progress.
		qvMultiEvent theEvents(inSelf.getAbortEvent(), theProgress.getChangedEvent());
		while (!inSelf.needsToStop() && theLastSeen.load() < 1000)
		{
			if (!qvThread::sleep(20000, &theEvents))
			{
				un32 theMin, theMax, theCurrent;
				// Reading also lowers the event. If it stayed raised, the next sleep would return
				// at once and the loop would spin.
				theProgress.readValues(theMin, theMax, theCurrent);
				theLastSeen = theCurrent;
				++theWakeUps;
			}
		}
	});
	theWatcher.start();
	// Raises that come while the watcher is busy merge into one. The last step raises again, so
	// the watcher still gets to see 1000.
	for (un32 i = 0; i < 1000; ++i)
		theProgress.incCurValue(1);
	ASSERT_FALSE(qvThread::sleep(20000, theWatcher.getDoneEvent()));
	theWatcher.join();
	EXPECT_EQ(theLastSeen.load(), 1000u);
	EXPECT_LE(theWakeUps.load(), 120); // at most one per percent and the last ten steps
}
