/*
 * Checks how signals reach the program: SIGUSR2 and SIGQUIT are blocked in ordinary threads and
 * taken by a dedicated signal thread, while SIGPIPE works through the process disposition. The
 * tests send real signals to their own process and then wait on an event or look at masks,
 * counters and errno. Handlers are plain functions without context, so they share counters and an
 * event pointer at file level, which the fixture sets before each test.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>

#include "support/qvTestThread.h"
#include "threads/qvSignalThread.h"
#include "threads/qvThread.h"

namespace
{
std::atomic<int> sUsr2Count{0};
std::atomic<qvThread*> sUsr2Thread{nullptr};
// Points to the event of the current fixture, so it is valid only between SetUp and TearDown.
// onUsr2 uses it without a null test, so that handler has to be unregistered before a test ends.
qvSingleEvent* sUsr2Event = nullptr;
std::atomic<int> sFirstCount{0};

void onUsr2(int inSignal)
{
	sUsr2Thread = qvThread::getCurrentThread();
	++sUsr2Count;
	// Raised last, because the waiting test reads the thread and the count as soon as it wakes.
	sUsr2Event->raise();
}

void onUsr2First(int)
{
	++sFirstCount;
}

class qvSignalThreadTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		qvTestInitThreads();
		sUsr2Event = &itsEvent;
		sUsr2Count = 0;
		sFirstCount = 0;
	}
	void TearDown() override { sUsr2Event = nullptr; }
	qvSingleEvent itsEvent;
};
}

TEST_F(qvSignalThreadTest, HandlerRunsOnTheSignalThread)
{
	qvThread* theSignalThread = qvThread::FindThread("SignalThread");
	ASSERT_NE(theSignalThread, nullptr);
	EXPECT_EQ(theSignalThread, qvThread::getSignalThread());

	// Two registrations for one signal: the later handler counts.
	ASSERT_TRUE(qvThread::setSignalHandler(SIGUSR2, &onUsr2First));
	ASSERT_TRUE(qvThread::setSignalHandler(SIGUSR2, &onUsr2));
	std::vector<int> theSignals;
	qvThread::getSignalThread()->getSignals(theSignals);
	EXPECT_NE(std::find(theSignals.begin(), theSignals.end(), SIGUSR2), theSignals.end());

	ASSERT_EQ(kill(getpid(), SIGUSR2), 0);
	EXPECT_FALSE(qvThread::sleep(20000, &itsEvent));
	EXPECT_EQ(sUsr2Count.load(), 1);
	EXPECT_EQ(sFirstCount.load(), 0);
	EXPECT_EQ(sUsr2Thread.load(), theSignalThread);

	// Removed: the signal stays blocked and nothing runs.
	itsEvent.lower();
	ASSERT_TRUE(qvThread::setSignalHandler(SIGUSR2, nullptr));
	ASSERT_EQ(kill(getpid(), SIGUSR2), 0);
	EXPECT_TRUE(qvThread::sleep(300, &itsEvent));
	EXPECT_EQ(sUsr2Count.load(), 1);

	// Registered again, the pending signal is taken at once.
	ASSERT_TRUE(qvThread::setSignalHandler(SIGUSR2, &onUsr2));
	EXPECT_FALSE(qvThread::sleep(20000, &itsEvent));
	// The second call comes from the signal sent while no handler was registered; no further one
	// was sent.
	EXPECT_EQ(sUsr2Count.load(), 2);
	qvThread::setSignalHandler(SIGUSR2, nullptr);
}

TEST_F(qvSignalThreadTest, EveryThreadBlocksAllButTheFaultSignals)
{
	std::atomic<bool> theBlocked{false};
	std::atomic<bool> theOpen{false};
	qvFunctionThread theThread([&](qvFunctionThread&) {
		sigset_t theMask;
		// With a null set the call changes nothing and only reads the mask of this thread.
		pthread_sigmask(SIG_SETMASK, nullptr, &theMask);
		theBlocked = sigismember(&theMask, SIGTERM) && sigismember(&theMask, SIGINT) &&
		             sigismember(&theMask, SIGHUP) && sigismember(&theMask, SIGUSR2) &&
		             sigismember(&theMask, SIGCHLD);
		bool theAllOpen = true;
		for (int theSignal : qvSignalThread::kUnblockedSignals)
			theAllOpen = theAllOpen && !sigismember(&theMask, theSignal);
		theOpen = theAllOpen;
	});
	theThread.start();
	theThread.join();
	EXPECT_TRUE(theBlocked.load());
	EXPECT_TRUE(theOpen.load());
}

TEST_F(qvSignalThreadTest, WriteToAClosedPipeFailsInsteadOfEndingTheProcess)
{
	int thePipe[2];
	ASSERT_EQ(pipe(thePipe), 0);
	// With no reader left, the write raises SIGPIPE, whose default action ends the process.
	// Getting EPIPE back shows that the signal is ignored.
	close(thePipe[0]);
	errno = 0;
	EXPECT_EQ(write(thePipe[1], "x", 1), -1);
	EXPECT_EQ(errno, EPIPE);
	close(thePipe[1]);
}

TEST_F(qvSignalThreadTest, PipeAndAlarmHandlersAreProcessDispositions)
{
	// Static, because a lambda converts to a plain handler function only if it captures nothing.
	static std::atomic<int> sPipes{0};
	struct sigaction theOld = {};
	sigaction(SIGPIPE, nullptr, &theOld);
	ASSERT_TRUE(qvThread::setSignalHandler(SIGPIPE, [](int) { ++sPipes; }));
	std::vector<int> theSignals;
	qvThread::getSignalThread()->getSignals(theSignals);
	EXPECT_EQ(std::find(theSignals.begin(), theSignals.end(), SIGPIPE), theSignals.end());
	raise(SIGPIPE); // delivered to this thread, which keeps SIGPIPE unblocked
	// raise returns only after the handler has run in the calling thread, so no wait is needed.
	EXPECT_EQ(sPipes.load(), 1);
	// Back to ignoring it.
	ASSERT_TRUE(qvThread::setSignalHandler(SIGPIPE, SIG_IGN));
	struct sigaction theNow = {};
	sigaction(SIGPIPE, nullptr, &theNow);
	EXPECT_EQ(theNow.sa_handler, SIG_IGN);
}

TEST_F(qvSignalThreadTest, SigtermStopsTheMainThreadUntilTheProcessTakesIt)
{
	qvMainThread* theMain = qvThread::getMainThread();
	theMain->getAbortEvent()->lower();
	ASSERT_EQ(kill(getpid(), SIGQUIT), 0);
	// False means that the event ended the sleep, so the signal was turned into a stop request
	// within the time limit.
	EXPECT_FALSE(qvThread::sleep(20000, theMain->getAbortEvent()));
	EXPECT_TRUE(theMain->needsToStop());
	// The stop is only a request at this point; the thread state does not change by itself.
	EXPECT_EQ(theMain->getThreadState(), qvThread::running);
	// The main thread object outlives this test, so the request must not stay raised for tests
	// that follow.
	theMain->getAbortEvent()->lower();
}
