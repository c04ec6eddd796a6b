/*
 * Exercises a recursive mutex that knows its owner and detects deadlock rings, together with its
 * scoped holder and some thread naming helpers. The tests create real contention between
 * std::threads, order the steps with promises, and poll with waitUntilBlocked before a step that
 * depends on another thread already waiting. A deadlock surfaces as a qvException in the thread
 * whose request closes the ring. Leaving its scope then releases what that thread holds, so the
 * remaining threads can finish and be joined.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "messages/qvException.h"
#include "threads/qvMemMutex.h"
#include "threads/qvStMutex.h"
#include "threads/qvThread.h"

namespace
{
using namespace std::chrono_literals;

// Waits (bounded) until the thread is blocked inside lock on the given mutex.
bool waitUntilBlocked(std::thread::id inID, const qvMemMutex& inMutex)
{
	// At most 2000 polls with pauses of at least 1 ms, so a thread that never blocks gives false
	// after some two seconds instead of hanging the test.
	for (int i = 0; i < 2000; ++i)
	{
		if (qvMemMutex::waitingFor(inID) == &inMutex)
			return true;
		std::this_thread::sleep_for(1ms);
	}
	return false;
}

std::string idText(std::thread::id inID)
{
	return qvThread::to_string(inID);
}
}

TEST(qvMemMutex, RecursiveLockNeedsAsManyUnlocks)
{
	qvMemMutex theMutex("counted");
	ASSERT_TRUE(theMutex.lock());
	ASSERT_TRUE(theMutex.lock());
	ASSERT_TRUE(theMutex.lock());
	EXPECT_EQ(theMutex.lockCount(), 3u);

	std::atomic<bool> theTaken{false};
	std::thread theOther([&] {
		qvStMutex theHolder(theMutex);
		theTaken = true;
	});
	// Without this wait, theTaken could be false below merely because the other thread had not
	// started yet.
	ASSERT_TRUE(waitUntilBlocked(theOther.get_id(), theMutex));
	theMutex.unlock();
	theMutex.unlock();
	// Two of three locks are undone, so the count is 1 and the mutex must still belong to this
	// thread.
	EXPECT_FALSE(theTaken.load());
	EXPECT_EQ(theMutex.getOwner(), std::this_thread::get_id());
	theMutex.unlock();
	theOther.join();
	EXPECT_TRUE(theTaken.load());
	EXPECT_FALSE(theMutex.isLocked());
}

TEST(qvMemMutex, UnlockByNonOwnerChangesNothing)
{
	qvMemMutex theMutex("owned");
	theMutex.lock();
	// The temporary thread is joined within the statement, so the foreign unlock is over before
	// the owner and count are checked.
	std::thread([&] { theMutex.unlock(); }).join();
	EXPECT_EQ(theMutex.getOwner(), std::this_thread::get_id());
	EXPECT_EQ(theMutex.lockCount(), 1u);
	theMutex.unlock();
	EXPECT_FALSE(theMutex.isLocked());
}

TEST(qvMemMutex, TwoThreadCycleThrowsWithChain)
{
	qvMemMutex theFirst("first");
	qvMemMutex theSecond(""); // shown by its number alone
	std::promise<void> theBHolds;
	std::promise<void> theAMayGo;
	std::atomic<bool> theAGotSecond{false};

	// A holds the first mutex and waits for the second.
	std::thread theA([&] {
		qvStMutex theHold(theFirst);
		// A may ask for the second mutex only after B holds it; otherwise A could take both and no
		// ring would form.
		theAMayGo.get_future().wait();
		qvStMutex theWait(theSecond);
		theAGotSecond = true;
	});
	std::string theText;
	un16 theCode = 0;
	std::thread theB([&] {
		qvStMutex theHold(theSecond);
		theBHolds.set_value();
		theAMayGo.set_value();
		// B must be the one to close the ring, because only B catches the exception. If A asked
		// last, the exception would leave its thread function and terminate the process.
		ASSERT_TRUE(waitUntilBlocked(theA.get_id(), theSecond));
		try
		{
			qvStMutex theCycle(theFirst);
		}
		catch (const qvException& inException)
		{
			theText = inException.what();
			theCode = inException.code();
		}
		// A must still be waiting: the failed attempt took nothing.
		EXPECT_FALSE(theAGotSecond.load());
		// A refused lock must also withdraw its waiting entry, or later ring searches would follow
		// a wait that no longer exists.
		EXPECT_EQ(qvMemMutex::waitingFor(std::this_thread::get_id()), nullptr);
	});
	theBHolds.get_future().wait();
	// The ids are read before the joins, since a joined std::thread reports the id of no thread.
	const std::thread::id theAID = theA.get_id();
	const std::thread::id theBID = theB.get_id();
	theB.join();
	theA.join();
	EXPECT_TRUE(theAGotSecond.load());
	EXPECT_EQ(theCode, 261);
	// The chain starts and ends with the thread that was refused: B wants first, held by A, which
	// wants second, held by B.
	EXPECT_EQ(theText, "Detected deadlock. " + idText(theBID) + "->[" + theFirst.describe() + "]-" + idText(theAID) +
	                       "->[" + theSecond.describe() + "]-" + idText(theBID) + ".");
	EXPECT_EQ(theFirst.describe().rfind("first(", 0), 0u);
	EXPECT_EQ(theSecond.describe().find('('), std::string::npos);
}

TEST(qvMemMutex, ThreeThreadRingIsReportedLikeTwo)
{
	qvMemMutex theM1("m1"), theM2("m2"), theM3("m3");
	std::promise<void> theHeld1, theHeld2, theHeld3, theRingClosed;
	std::string theText;
	un16 theCode = 0;
	// T3 holds m3 first; T2 holds m2 and waits for m3; T1 holds m1 and waits for m2; T3 asks for m1.
	std::thread theT3([&] {
		qvStMutex theHold(theM3);
		theHeld3.set_value();
		theRingClosed.get_future().wait();
		try
		{
			qvStMutex theCycle(theM1);
		}
		catch (const qvException& inException)
		{
			theText = inException.what();
			theCode = inException.code();
		}
	});
	// Each thread starts only when the mutex it will ask for is held, so T2 is sure to block on m3
	// and T1 on m2.
	theHeld3.get_future().wait();
	std::thread theT2([&] {
		qvStMutex theHold(theM2);
		theHeld2.set_value();
		qvStMutex theWait(theM3);
	});
	theHeld2.get_future().wait();
	std::thread theT1([&] {
		qvStMutex theHold(theM1);
		theHeld1.set_value();
		qvStMutex theWait(theM2);
	});
	theHeld1.get_future().wait();
	// Both waits must be in place before T3 is let go, so that T3, which has the catch, closes the
	// ring.
	ASSERT_TRUE(waitUntilBlocked(theT1.get_id(), theM2));
	ASSERT_TRUE(waitUntilBlocked(theT2.get_id(), theM3));
	const auto theID1 = theT1.get_id(), theID2 = theT2.get_id(), theID3 = theT3.get_id();
	theRingClosed.set_value();
	// T3 releases m3 as it ends, which lets T2 finish and release m2, which in turn lets T1
	// finish.
	theT3.join();
	theT2.join();
	theT1.join();
	EXPECT_EQ(theCode, 261);
	EXPECT_EQ(theText, "Detected deadlock. " + idText(theID3) + "->[" + theM1.describe() + "]-" + idText(theID1) +
	                       "->[" + theM2.describe() + "]-" + idText(theID2) + "->[" + theM3.describe() + "]-" +
	                       idText(theID3) + ".");
}

TEST(qvMemMutex, OwnerThatRunsIsWaitedFor)
{
	qvMemMutex theMutex("busy");
	std::promise<void> theHeld;
	std::atomic<bool> theRelease{false};
	std::thread theOwner([&] {
		qvStMutex theHold(theMutex);
		theHeld.set_value();
		for (int i = 0; i < 5000 && !theRelease; ++i)
			std::this_thread::sleep_for(1ms);
	});
	theHeld.get_future().wait();
	std::thread theWaiter([&] {
		qvStMutex theWait(theMutex); // must block, not throw
		EXPECT_TRUE(theWait.isHeld());
	});
	// A failed check must not return here: destroying a std::thread that is still joinable
	// terminates the process.
	EXPECT_TRUE(waitUntilBlocked(theWaiter.get_id(), theMutex));
	theRelease = true;
	theOwner.join();
	theWaiter.join();
}

TEST(qvStMutex, EarlyUnlockAndRelock)
{
	qvMemMutex theMutex("scoped");
	{
		qvStMutex theHolder(theMutex);
		EXPECT_TRUE(theHolder.isHeld());
		theHolder.unlock();
		// The holder remembers that it gave the lock up, so a second unlock does nothing.
		theHolder.unlock();
		EXPECT_FALSE(theMutex.isLocked());
		theHolder.lock();
		// The mutex itself is recursive, yet the count stays 1: a holder that already holds does
		// not lock again.
		theHolder.lock();
		EXPECT_EQ(theMutex.lockCount(), 1u);
	}
	EXPECT_FALSE(theMutex.isLocked());
	qvStMutex theNull(static_cast<qvMutex*>(nullptr));
	EXPECT_FALSE(theNull.isHeld());
}

TEST(qvThreadIdentity, NamesAndLookups)
{
	EXPECT_EQ(qvGetFileLine("shared/nubo/threads/qvThread", 12), "qvThread:12");
	EXPECT_EQ(qvGetFileLine(nullptr, 12), "");
	EXPECT_EQ(qvThread::to_string(std::thread::id{}), "thread::id of a non-executing thread");
	EXPECT_EQ(qvThread::FindThread(std::thread::id{}), nullptr);
	qvThread* theSeen = nullptr;
	// A plain std::thread has no qvThread object of its own, so the lookup yields the main
	// thread's. The join orders the write to theSeen before the read.
	std::thread([&] { theSeen = qvThread::getCurrentThread(); }).join();
	EXPECT_EQ(theSeen, qvThread::getMainThread());
	EXPECT_EQ(qvThread::getMainThread()->getName(), "main thread");
}
