#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <signal.h>
#include <unistd.h>

#include "support/qvTestThread.h"
#include "threads/qvEvent.h"
#include "threads/qvThread.h"

namespace
{
using Clock = std::chrono::steady_clock;

long long msSince(Clock::time_point inStart)
{
	return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - inStart).count();
}

class qvEventTest : public ::testing::Test
{
protected:
	void SetUp() override { qvTestInitThreads(); }
};
}

TEST_F(qvEventTest, RaiseLowerPulseAndCounts)
{
	qvSingleEvent theEvent;
	EXPECT_FALSE(theEvent.isRaised());
	EXPECT_EQ(theEvent.getRaiseCount(), 0u);
	EXPECT_EQ(theEvent.count(), 1u);
	EXPECT_EQ(theEvent.getRaisedEvent(), nullptr);

	theEvent.pulse(); // no listeners: only the count moves
	EXPECT_FALSE(theEvent.isRaised());
	EXPECT_EQ(theEvent.getRaiseCount(), 1u);

	theEvent.raise();
	theEvent.raise(); // raising a raised event counts again
	EXPECT_TRUE(theEvent.isRaised());
	EXPECT_EQ(theEvent.getRaisedEvent(), &theEvent);
	EXPECT_EQ(theEvent.getRaiseCount(), 3u);

	theEvent.lower();
	EXPECT_FALSE(theEvent.isRaised());
	EXPECT_EQ(theEvent.getRaiseCount(), 3u);
}

TEST_F(qvEventTest, CompositeFollowsItsMembers)
{
	qvSingleEvent theA, theB, theC;
	qvMultiEvent theEmpty(nullptr, nullptr, nullptr, nullptr);
	EXPECT_FALSE(theEmpty.isRaised());
	EXPECT_EQ(theEmpty.count(), 0u);
	EXPECT_EQ(theEmpty.getRaiseCount(), 0u);
	EXPECT_EQ(theEmpty.getRaisedEvent(), nullptr);

	qvMultiEvent theInner(&theB, &theC);
	qvMultiEvent theOuter(&theA, nullptr, &theInner);
	EXPECT_EQ(theOuter.count(), 3u);
	EXPECT_TRUE(theOuter.containsEvent(&theA));
	EXPECT_FALSE(theOuter.containsEvent(&theB)); // only direct members
	EXPECT_FALSE(theOuter.isRaised());

	theC.raise();
	EXPECT_TRUE(theOuter.isRaised());
	EXPECT_EQ(theOuter.getRaisedEvent(), &theC); // always a single event, through nesting
	EXPECT_EQ(theOuter.getRaiseCount(), 1u);
	theC.lower();
	EXPECT_FALSE(theOuter.isRaised());

	theOuter.raise(); // reaches every single event below
	EXPECT_TRUE(theA.isRaised() && theB.isRaised() && theC.isRaised());
	EXPECT_EQ(theOuter.getRaisedEvent(), &theA);
	theOuter.lower();
	EXPECT_FALSE(theA.isRaised() || theB.isRaised() || theC.isRaised());

	theOuter.removeEvent(&theA);
	EXPECT_EQ(theOuter.count(), 2u);
	theOuter.removeEvent(&theA); // not a member: nothing changes
	theOuter.addEvent(nullptr);
	EXPECT_EQ(theOuter.count(), 2u);
}

TEST_F(qvEventTest, ListenerEntriesAreCountedOneByOne)
{
	qvSingleEvent theEvent;
	qvThread* theMe = qvThread::getCurrentThread();
	theEvent.registerEventListener(theMe);
	theEvent.registerEventListener(theMe);
	EXPECT_EQ(theEvent.listenerCount(), 2u);
	theEvent.unRegisterEventListener(theMe);
	EXPECT_EQ(theEvent.listenerCount(), 1u);
	theEvent.unRegisterEventListener(theMe);
	theEvent.unRegisterEventListener(theMe); // not registered: ignored
	EXPECT_EQ(theEvent.listenerCount(), 0u);

	qvSingleEvent theA, theB;
	qvMultiEvent theBoth(&theA, &theB);
	theBoth.registerEventListener(theMe);
	EXPECT_EQ(theA.listenerCount(), 1u);
	EXPECT_EQ(theB.listenerCount(), 1u);
	theBoth.unRegisterEventListener(theMe);
	EXPECT_EQ(theA.listenerCount() + theB.listenerCount(), 0u);
}

TEST_F(qvEventTest, SleepReturnsAtOnceWhenNothingToWaitFor)
{
	qvSingleEvent theEvent;
	EXPECT_TRUE(qvThread::sleep(0));
	EXPECT_TRUE(qvThread::sleep(20)); // runs out
	EXPECT_TRUE(qvThread::sleep(20, &theEvent));

	theEvent.raise();
	const auto theStart = Clock::now();
	EXPECT_FALSE(qvThread::sleep(10000, &theEvent));
	EXPECT_LT(msSince(theStart), 5000);
	EXPECT_EQ(theEvent.listenerCount(), 0u);
}

TEST_F(qvEventTest, PulseBeforeSleepIsSeenThroughTheRaiseCount)
{
	qvSingleEvent theEvent;
	const un32 theCount = theEvent.getRaiseCount();
	theEvent.pulse();
	EXPECT_FALSE(theEvent.isRaised());
	const auto theStart = Clock::now();
	EXPECT_FALSE(qvThread::sleep(10000, &theEvent, theCount, true));
	EXPECT_LT(msSince(theStart), 5000);
	EXPECT_EQ(theEvent.listenerCount(), 0u);
	// Without the comparison the same sleep waits for the next change.
	EXPECT_TRUE(qvThread::sleep(30, &theEvent, theCount, false));
}

TEST_F(qvEventTest, RaiseFromAnotherThreadEndsALongSleep)
{
	qvSingleEvent theEvent;
	std::atomic<bool> theResult{true};
	std::atomic<long long> theSlept{-1};
	qvFunctionThread theSleeper([&](qvFunctionThread&) {
		const auto theStart = Clock::now();
		theResult = qvThread::sleep(10000, &theEvent);
		theSlept = msSince(theStart);
	});
	theSleeper.start();
	// Raise once the sleeper is registered (bounded wait).
	for (int i = 0; i < 500 && theEvent.listenerCount() == 0; ++i)
		usleep(2000);
	theEvent.raise();
	EXPECT_FALSE(qvThread::sleep(10000, theSleeper.getDoneEvent()));
	theSleeper.join();
	EXPECT_FALSE(theResult.load());
	EXPECT_LT(theSlept.load(), 5000);
	EXPECT_EQ(theEvent.listenerCount(), 0u);
}

TEST_F(qvEventTest, PulseWakesASleeperThroughAComposite)
{
	qvSingleEvent theA, theB;
	qvMultiEvent theBoth(&theA, &theB);
	std::atomic<bool> theResult{true};
	qvFunctionThread theSleeper([&](qvFunctionThread&) { theResult = qvThread::sleep(10000, &theBoth); });
	theSleeper.start();
	for (int i = 0; i < 500 && theB.listenerCount() == 0; ++i)
		usleep(2000);
	theB.pulse(); // leaves the event lowered, but the notification ends the sleep
	EXPECT_FALSE(qvThread::sleep(10000, theSleeper.getDoneEvent()));
	EXPECT_FALSE(theResult.load());
	EXPECT_FALSE(theB.isRaised());
}

// Many raises racing with many sleeps: every sleep that starts before the raise of its round
// ends by that raise, never by its time-out (no lost wake-up).
TEST_F(qvEventTest, NoWakeUpIsLostBetweenTestAndWait)
{
	constexpr int kRounds = 200;
	qvSingleEvent theGo, theAck;
	std::atomic<int> theTimeouts{0};
	qvFunctionThread theSleeper([&](qvFunctionThread&) {
		for (int i = 0; i < kRounds; ++i)
		{
			if (qvThread::sleep(10000, &theGo))
				++theTimeouts;
			theGo.lower();
			theAck.raise();
		}
	});
	theSleeper.start();
	for (int i = 0; i < kRounds; ++i)
	{
		theGo.raise();
		ASSERT_FALSE(qvThread::sleep(10000, &theAck)) << "round " << i;
		theAck.lower();
	}
	theSleeper.join();
	EXPECT_EQ(theTimeouts.load(), 0);
}

// A sleeper may unregister and its object be deleted while another thread raises the event
// over and over: the event never wakes a thread object that has gone (run under the sanitizers).
TEST_F(qvEventTest, UnregisteredThreadIsNeverNotifiedAfterDeletion)
{
	qvSingleEvent theEvent;
	std::atomic<bool> theStop{false};
	qvFunctionThread theRaiser([&](qvFunctionThread&) {
		while (!theStop.load())
			theEvent.pulse();
	});
	theRaiser.start();
	for (int i = 0; i < 100; ++i)
	{
		auto* theSleeper = new qvFunctionThread([&](qvFunctionThread&) { qvThread::sleep(5, &theEvent); });
		theSleeper->start();
		theSleeper->join();
		delete theSleeper;
	}
	theStop = true;
	theRaiser.join();
	EXPECT_EQ(theEvent.listenerCount(), 0u);
}

TEST_F(qvEventTest, SelectReportsConditionsAndTimeOut)
{
	int thePipe[2];
	ASSERT_EQ(pipe(thePipe), 0);
	EXPECT_EQ(qvThread::select(thePipe[0], qvThread::kSelectRead, 20), 0);
	EXPECT_EQ(qvThread::select(thePipe[1], qvThread::kSelectWrite, 20), qvThread::kSelectWrite);
	ASSERT_EQ(write(thePipe[1], "x", 1), 1);
	std::vector<qvThread::selectInfo> theInfo{{thePipe[0], qvThread::kSelectRead},
	                                          {thePipe[1], qvThread::kSelectWrite}};
	EXPECT_EQ(qvThread::select(theInfo, 1000), qvThread::kSelectRead | qvThread::kSelectWrite);
	EXPECT_EQ(theInfo[0].itsFound, qvThread::kSelectRead);
	EXPECT_EQ(theInfo[1].itsFound, qvThread::kSelectWrite);
	close(thePipe[0]);
	close(thePipe[1]);
	EXPECT_EQ(qvThread::select(thePipe[0], qvThread::kSelectRead, 20), qvThread::kSelectFailed);
	std::vector<qvThread::selectInfo> theNone;
	EXPECT_EQ(qvThread::select(theNone, 10), 0);
}

TEST_F(qvEventTest, SelectContinuesAfterAnInterruptingSignal)
{
	int thePipe[2];
	ASSERT_EQ(pipe(thePipe), 0);
	std::atomic<long long> theWaited{0};
	std::atomic<un16> theResult{99};
	std::atomic<pthread_t> theHandle{};
	std::atomic<bool> theReady{false};
	qvFunctionThread theWaiter([&](qvFunctionThread&) {
		theHandle = pthread_self();
		theReady = true;
		const auto theStart = Clock::now();
		theResult = qvThread::select(thePipe[0], qvThread::kSelectRead, 1000);
		theWaited = msSince(theStart);
	});
	theWaiter.start();
	usleep(300000);
	// SIGALRM stays unblocked with an empty handler: it interrupts the wait.
	ASSERT_TRUE(theReady.load());
	ASSERT_EQ(pthread_kill(theHandle.load(), SIGALRM), 0);
	theWaiter.join();
	EXPECT_EQ(theResult.load(), 0);
	EXPECT_GE(theWaited.load(), 950);
	close(thePipe[0]);
	close(thePipe[1]);
}

// Whoever is woken by an event (or sees it raised) may delete it at once, while the raising
// thread is still finishing its raise (run under the sanitizers).
TEST_F(qvEventTest, AWokenWaiterMayDeleteTheEventAtOnce)
{
	for (int i = 0; i < 100; ++i)
	{
		auto* theEvent = new qvSingleEvent();
		std::atomic<qvSingleEvent*> theTarget{theEvent};
		qvFunctionThread theRaiser([&](qvFunctionThread&) { theTarget.load()->raise(); });
		theRaiser.start();
		// Every other round sees the flag by polling instead of being woken.
		for (int j = 0; i % 2 == 0 && j < 1000000 && !theEvent->isRaised(); ++j)
			;
		ASSERT_FALSE(qvThread::sleep(20000, theEvent));
		delete theEvent;
		theRaiser.join();
	}
}
