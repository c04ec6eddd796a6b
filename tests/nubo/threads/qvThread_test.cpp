/*
 * Drives thread objects through their life: start, abort and done events, stop, join,
 * cancellation, suspension, restart and parent-child lists. Before each of its tests the fixture
 * brings up the thread system; the final conversion test uses only static calls and does without
 * it. Bodies mostly wait on their own abort event or return at once, while the test thread checks
 * state, events and stop reason from outside. Flags shared with a body are atomics declared before
 * the thread object, so they outlive it. Plain members written by a body are read only after a
 * join, or when no body ran.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <memory>
#include <stdexcept>

#include "messages/qvException.h"
#include "messages/qvStandardTexts.h"
#include "support/qvTestThread.h"
#include "threads/qvThread.h"

namespace
{
class qvThreadTest : public ::testing::Test
{
protected:
	void SetUp() override { qvTestInitThreads(); }
};

// Waits until the thread's abort event is raised (bounded), then ends.
void waitForStop(qvFunctionThread& inThread)
{
	qvThread::sleep(20000, inThread.getAbortEvent());
}

// Its initialize() makes start() give up before any body runs. That is why itsRan can be a plain
// bool: no second thread ever writes it in this test.
class RefusingThread : public qvThread
{
public:
	bool initialize() override { return false; }
	void run() override { itsRan = true; }
	bool itsRan = false;
};

// Records the order of its phases.
class PhaseThread : public qvThread
{
public:
	void preRun() override { itsTrace += "pre "; }
	void run() override { itsTrace += "run "; }
	void postRun() override
	{
		itsTrace += "post";
		// Thrown after the trace is complete, so the test can tell "postRun ran and failed" from
		// "postRun never ran".
		throw std::runtime_error("ignored");
	}
	// Written by the started thread and read by the test only after join(), which orders the
	// accesses without a lock.
	std::string itsTrace;
};
}

TEST_F(qvThreadTest, StartReturnsOnlyWhenTheThreadRuns)
{
	std::atomic<bool> theInBody{false};
	std::atomic<qvThread*> theSeenCurrent{nullptr};
	qvFunctionThread theThread([&](qvFunctionThread& inSelf) {
		theSeenCurrent = qvThread::getCurrentThread();
		theInBody = true;
		waitForStop(inSelf);
	});
	theThread.setName("worker under test");
	// The starting state also stands for an object whose start() has not been called yet.
	EXPECT_EQ(theThread.getThreadState(), qvThread::starting);
	theThread.start();
	// No wait is needed here: start() has to hold its caller until the new thread is registered
	// and running, or this check and the lookups by ID and by name would race with it.
	EXPECT_EQ(theThread.getThreadState(), qvThread::running);
	EXPECT_NE(theThread.getThreadID(), std::thread::id{});
	EXPECT_EQ(qvThread::FindThread(theThread.getThreadID()), &theThread);
	EXPECT_EQ(qvThread::FindThread("worker under test"), &theThread);
	EXPECT_FALSE(theThread.getDoneEvent()->isRaised());

	const std::thread::id theID = theThread.getThreadID();
	theThread.start(); // already running: nothing happens
	// An unchanged ID shows that the second start() created no new thread over the running one.
	EXPECT_EQ(theThread.getThreadID(), theID);

	// Raises the abort event, which wakes the body from waitForStop long before its time limit,
	// and stores the reason that is read back after the join.
	theThread.stop(qvThread::stopReason_requested);
	EXPECT_TRUE(theThread.needsToStop());
	// sleep returns false when the event was raised and true when the time ran out, so
	// EXPECT_FALSE means that the thread ended in time.
	EXPECT_FALSE(qvThread::sleep(20000, theThread.getDoneEvent()));
	theThread.join();
	EXPECT_TRUE(theInBody.load());
	EXPECT_EQ(theSeenCurrent.load(), &theThread);
	EXPECT_EQ(theThread.getThreadState(), qvThread::stopped);
	EXPECT_EQ(theThread.getStopReason(), qvThread::stopReason_requested);
	// The object still answers getThreadID(), but the lookup no longer finds it: a stopped thread
	// is out of the registry while its object lives on.
	EXPECT_EQ(qvThread::FindThread(theThread.getThreadID()), nullptr);
	theThread.join(); // a second join returns at once
}

TEST_F(qvThreadTest, InitializeCanRefuseTheStart)
{
	RefusingThread theThread;
	// Both events are raised by hand first, so the checks below prove that start() lowers them
	// even when initialize() then refuses.
	theThread.getAbortEvent()->raise();
	theThread.getDoneEvent()->raise();
	theThread.start();
	// A refused start leaves the object in the state it had before, not in stopped.
	EXPECT_EQ(theThread.getThreadState(), qvThread::starting);
	EXPECT_FALSE(theThread.itsRan);
	EXPECT_FALSE(theThread.getAbortEvent()->isRaised());
	EXPECT_FALSE(theThread.getDoneEvent()->isRaised());
	theThread.join(); // nothing to join
}

TEST_F(qvThreadTest, StopOnAThreadThatDoesNotRunChangesNothing)
{
	qvFunctionThread theThread([](qvFunctionThread&) {});
	theThread.stop(qvThread::stopReason_requested);
	EXPECT_FALSE(theThread.getAbortEvent()->isRaised());
	theThread.start();
	theThread.join();
	ASSERT_EQ(theThread.getThreadState(), qvThread::stopped);
	// This time the thread has run and been joined. The call must return without waiting and
	// without raising the abort event, as for the thread never started above.
	theThread.stopAndWait(qvThread::stopReason_requested);
	EXPECT_FALSE(theThread.getAbortEvent()->isRaised());
}

TEST_F(qvThreadTest, StopWithWaitAndStopAndWaitJoin)
{
	// Both spellings, stop with its wait flag and stopAndWait, have to give the same result.
	for (bool theOldForm : {true, false})
	{
		qvFunctionThread theThread([](qvFunctionThread& inSelf) { waitForStop(inSelf); });
		theThread.start();
		if (theOldForm)
			theThread.stop(qvThread::stopReason_controllerClosing, true);
		else
			theThread.stopAndWait(qvThread::stopReason_controllerClosing);
		// Checked without a further wait, since either call has already joined the thread when it
		// returns.
		EXPECT_EQ(theThread.getThreadState(), qvThread::stopped) << theOldForm;
		EXPECT_TRUE(theThread.getDoneEvent()->isRaised());
		EXPECT_EQ(theThread.getStopReason(), qvThread::stopReason_controllerClosing);
	}
}

TEST_F(qvThreadTest, StopAndWaitJoinsAThreadThatHasStoppedByItself)
{
	// The stopped state comes before the thread has left its object: only a join makes it safe to
	// delete it, so stopAndWait joins here too. The test's subclass sees whether it was joined.
	class JoinWatch : public qvThread
	{
	public:
		// The base class keeps the ID of the joining thread here. A default-constructed ID equals
		// no running thread, so it serves as "not joined yet".
		bool isJoined() const { return itsJoinThreadID.load() != std::thread::id{}; }

	protected:
		void run() override {}
	};
	// The gap between the done event and the real end of the thread is short, so several rounds
	// give different timings a chance.
	for (int i = 0; i < 20; ++i)
	{
		auto theThread = std::make_unique<JoinWatch>();
		theThread->start();
		ASSERT_FALSE(qvThread::sleep(20000, theThread->getDoneEvent()));
		EXPECT_EQ(theThread->getThreadState(), qvThread::stopped);
		// A raised done event and the stopped state do not imply a join.
		EXPECT_FALSE(theThread->isJoined());
		theThread->stopAndWait(qvThread::stopReason_none);
		EXPECT_TRUE(theThread->isJoined());
		// The thread had stopped by itself, so stopAndWait goes straight to the join and asks for
		// no abort.
		EXPECT_FALSE(theThread->getAbortEvent()->isRaised());
		theThread->stopAndWait(qvThread::stopReason_none); // joined already: returns at once
	}
}

TEST_F(qvThreadTest, StopAndWaitFromTheThreadItselfDoesNotJoin)
{
	std::atomic<bool> theAbortSeen{false};
	qvFunctionThread theThread([&](qvFunctionThread& inSelf) {
		// A thread that joined itself would wait forever. The call therefore only raises the abort
		// event and returns, and the body goes on to the next line, where it sees the request.
		inSelf.stopAndWait(qvThread::stopReason_none);
		theAbortSeen = inSelf.needsToStop();
	});
	theThread.start();
	theThread.join();
	EXPECT_TRUE(theAbortSeen.load());
	EXPECT_EQ(theThread.getThreadState(), qvThread::stopped);
}

TEST_F(qvThreadTest, ExceptionsLeavingTheBodyBecomeTheErrorMessage)
{
	// One thrown value with the code and text expected from it. An empty text selects the looser
	// check, which looks only for the source file name in the message.
	struct Case
	{
		std::function<void()> itsThrow;
		un16 itsCode;
		std::string itsText;
	};
	// A standard exception becomes code 261 with its what() text inside, and a failed allocation
	// becomes 259. A qvException keeps its own code, and its parameter is filled in: $s with 's'
	// set to "zone" gives "No access to zone." The thrown int carries no text at all.
	const Case kCases[] = {
	    {[] { throw std::runtime_error("single"); }, 261, qvStandardTexts::makeUnexpectedException("single").buildMessage()},
	    {[] { throw qvException(1028, "No access to $s.", 's', "zone"); }, 1028, "No access to zone."},
	    {[] { throw std::bad_alloc(); }, 259, qvStandardTexts::kOutOfMemory},
	    {[] { throw 42; }, 261, ""},
	};
	for (const Case& theCase : kCases)
	{
		qvFunctionThread theThread([&](qvFunctionThread&) { theCase.itsThrow(); });
		theThread.start();
		// The done event has to be raised on the failure path too, or anyone waiting for the
		// thread would hang until the limit.
		EXPECT_FALSE(qvThread::sleep(20000, theThread.getDoneEvent()));
		theThread.join();
		EXPECT_EQ(theThread.getThreadState(), qvThread::stopped);
		EXPECT_EQ(theThread.getErrorMessage().itsErrorCode, theCase.itsCode);
		if (!theCase.itsText.empty())
			EXPECT_EQ(theThread.getErrorMessage().buildMessage(), theCase.itsText);
		else // not a standard exception: the internal error naming the thread source
			EXPECT_NE(theThread.getErrorMessage().buildMessage().find("qvThread.cpp"), std::string::npos)
			    << theThread.getErrorMessage().buildMessage();
	}
}

TEST_F(qvThreadTest, PhasesRunInOrderAndPostRunFailureIsNotRecorded)
{
	PhaseThread theThread;
	theThread.start();
	theThread.join();
	EXPECT_EQ(theThread.itsTrace, "pre run post");
	// The same runtime_error leaving run() would be recorded as 261. From postRun() it is dropped,
	// and the code stays 0.
	EXPECT_EQ(theThread.getErrorMessage().itsErrorCode, 0);
	EXPECT_TRUE(theThread.getDoneEvent()->isRaised());
}

TEST_F(qvThreadTest, CancellingJoinUnwindsTheBody)
{
	if (kQvThreadSanitizer)
		GTEST_SKIP() << "cancellation is not followed by ThreadSanitizer";
	// Its destructor runs when the body's stack is unwound, so the flag shows that cancelling
	// destroys the local objects of the body instead of just dropping the thread.
	struct Sentinel
	{
		std::atomic<bool>& itsFlag;
		~Sentinel() { itsFlag = true; }
	};
	std::atomic<bool> theUnwound{false};
	std::atomic<bool> theStarted{false};
	qvFunctionThread theThread([&](qvFunctionThread&) {
		Sentinel theSentinel{theUnwound};
		// Set only once the sentinel exists. A cancel that came earlier would find nothing to
		// unwind, and the test would fail for the wrong reason.
		theStarted = true;
		// Nobody raises this event, so each sleep lasts its full time and only a cancel can end
		// the body early. The loop count keeps even a failed cancel from running forever.
		qvSingleEvent theNever;
		for (int i = 0; i < 100; ++i)
			qvThread::sleep(1000, &theNever); // does not watch its abort event
	});
	theThread.start();
	for (int i = 0; i < 20000 && !theStarted.load(); ++i)
		usleep(1000);
	// The argument asks for cancellation before the wait. A plain join() would sit through all 100
	// sleeps.
	theThread.join(true);
	EXPECT_TRUE(theUnwound.load());
	EXPECT_EQ(theThread.getThreadState(), qvThread::stopped);
	EXPECT_TRUE(theThread.getDoneEvent()->isRaised());
	EXPECT_EQ(qvThread::FindThread(theThread.getThreadID()), nullptr);
}

TEST_F(qvThreadTest, TerminateStopsAThreadThatIgnoresItsAbortEvent)
{
	if (kQvThreadSanitizer)
		GTEST_SKIP() << "cancellation is not followed by ThreadSanitizer";
	std::atomic<bool> theStarted{false};
	qvFunctionThread theThread([&](qvFunctionThread&) {
		theStarted = true;
		// With a null event the sleep has nothing to watch, so stop() alone could not cut this
		// loop short.
		for (int i = 0; i < 100; ++i)
			qvThread::sleep(1000, nullptr);
	});
	theThread.start();
	for (int i = 0; i < 20000 && !theStarted.load(); ++i)
		usleep(1000);
	theThread.terminate();
	EXPECT_EQ(theThread.getThreadState(), qvThread::stopped);
	// terminate() also raises the abort event, though this body never looks at it.
	EXPECT_TRUE(theThread.getAbortEvent()->isRaised());
}

TEST_F(qvThreadTest, ASuspendedThreadHaltsAtItsNextSleepUntilResumed)
{
	std::atomic<int> theLoops{0};
	qvFunctionThread theThread([&](qvFunctionThread& inSelf) {
		while (!inSelf.needsToStop() && theLoops.load() < 100000)
		{
			++theLoops;
			qvThread::sleep(1, inSelf.getAbortEvent());
		}
	});
	theThread.start();
	theThread.suspend();
	EXPECT_EQ(theThread.getThreadState(), qvThread::suspended);
	// The body halts only when it reaches its next sleep, so it gets 50 ms to arrive there before
	// the counter is read.
	usleep(50000);
	const int theHalted = theLoops.load();
	usleep(50000);
	// One more pass is allowed for a body that was still on its way to the sleep when the counter
	// was read. A running loop would have added far more in 50 ms.
	EXPECT_LE(theLoops.load(), theHalted + 1);
	theThread.stopAndWait(qvThread::stopReason_none); // stop resumes it first
	EXPECT_EQ(theThread.getThreadState(), qvThread::stopped);
}

TEST_F(qvThreadTest, ThreadObjectCanBeDeletedAsSoonAsItsDoneEventIsRaised)
{
	// Repeated to catch a thread that still touches its object after raising the done event, which
	// would then hit freed memory.
	for (int i = 0; i < 50; ++i)
	{
		auto* theThread = new qvFunctionThread([](qvFunctionThread&) {});
		theThread->start();
		// ASSERT leaves the test before the delete when the thread has not reported its end.
		ASSERT_FALSE(qvThread::sleep(20000, theThread->getDoneEvent()));
		delete theThread; // joins the ended POSIX thread
	}
}

TEST_F(qvThreadTest, AStoppedThreadCanBeStartedAgain)
{
	std::atomic<int> theRuns{0};
	qvFunctionThread theThread([&](qvFunctionThread&) { ++theRuns; });
	for (int i = 0; i < 3; ++i)
	{
		theThread.start();
		// The join is needed between rounds: start() does nothing on a running thread, so without
		// it a round could be lost and the count would stay below 3.
		theThread.join();
		EXPECT_EQ(theThread.getThreadState(), qvThread::stopped);
	}
	EXPECT_EQ(theRuns.load(), 3);
}

TEST_F(qvThreadTest, ChildrenFormATree)
{
	// The parent is never started. A thread object can hold children without running itself.
	qvFunctionThread theParent([](qvFunctionThread&) {}, nullptr);
	// Set before the children are made, so that a child can report its parent's value.
	theParent.setApiVersion(7);
	auto theBody = [](qvFunctionThread& inSelf) { waitForStop(inSelf); };
	// Allocated with new because deleteChildren() deletes the children below.
	auto* theFirst = new qvFunctionThread(theBody, &theParent);
	auto* theSecond = new qvFunctionThread(theBody, &theParent);
	EXPECT_EQ(theFirst->getParentThread(), &theParent);
	EXPECT_EQ(theSecond->getApiVersion(), 7);
	ASSERT_EQ(theParent.getChildren().size(), 2u);
	EXPECT_EQ(theParent.getChildren()[0], theFirst);
	theFirst->start();
	theSecond->start();
	// All children are asked to stop first and waited for afterwards, so their endings overlap
	// instead of adding up.
	theParent.stopChildren(qvThread::stopReason_requested);
	theParent.joinChildren();
	EXPECT_EQ(theFirst->getThreadState(), qvThread::stopped);
	EXPECT_EQ(theSecond->getThreadState(), qvThread::stopped);
	theParent.deleteChildren(); // each child leaves the list as it is deleted
	EXPECT_TRUE(theParent.getChildren().empty());
}

TEST_F(qvThreadTest, IdentityOfTheMainThread)
{
	// The main thread has a thread object as well, although no start() created it, and it is found
	// by ID like the others.
	qvThread* theMain = qvThread::getMainThread();
	EXPECT_EQ(qvThread::getCurrentThread(), theMain);
	EXPECT_TRUE(theMain->isMainThread());
	EXPECT_EQ(theMain->getName(), "main thread");
	EXPECT_EQ(theMain->getThreadID(), qvThread::getCurrentThreadID());
	EXPECT_EQ(qvThread::FindThread(qvThread::getCurrentThreadID()), theMain);
	EXPECT_NE(qvThread::FindThread("SignalThread"), nullptr);
	// Objects that have no running thread must not match the empty ID.
	EXPECT_EQ(qvThread::FindThread(std::thread::id{}), nullptr);
	EXPECT_NE(qvThread::getCurrentThreadNumber(), 0u);
}

TEST(qvThreadConversion, ExceptionToErrorMessage)
{
	const qvErrorMessage theRange = qvThread::exceptionToErrorMessage(std::out_of_range("index"));
	EXPECT_EQ(theRange.itsErrorCode, 261);
	// The what() text is kept as parameter 'e' and is not only merged into the finished message.
	EXPECT_EQ(theRange.getParam('e'), "index");
	const qvErrorMessage theAccess = qvThread::exceptionToErrorMessage(qvException(1028, "No access."));
	EXPECT_EQ(theAccess.itsErrorCode, 1028);
	EXPECT_EQ(theAccess.buildMessage(), "No access.");
	const qvErrorMessage theMemory = qvThread::exceptionToErrorMessage(std::bad_alloc());
	EXPECT_EQ(theMemory.itsErrorCode, 259);
	// The unspecified-error text without its value names the code.
	const qvErrorMessage theUnspecified =
	    qvThread::exceptionToErrorMessage(qvException(516, qvStandardTexts::unspecifiedError().c_str()));
	EXPECT_EQ(theUnspecified.itsErrorCode, 516);
	EXPECT_NE(theUnspecified.buildMessage().find("\"516\""), std::string::npos) << theUnspecified.buildMessage();
}
