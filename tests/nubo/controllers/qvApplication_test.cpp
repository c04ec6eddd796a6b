/*
 * Checks two kinds of deferred delivery: notifications queued by worker threads until the
 * application's idle step, and raised events that a watcher reports to its listeners when it is
 * polled. Controllers and listeners append "name:what" strings to one shared log, events(), and
 * the tests compare that log as a whole, so order, omissions and repeats all count. Each worker is
 * joined before the idle step, which makes the results independent of timing.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "qvControllerTestSupport.h"
#include "support/qvAssertionCapture.h"

using namespace qvtest;

namespace
{
class ApplicationTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Called before the clear, so that anything this call records is wiped with the rest of
		// the log.
		testApp();
		events().clear();
	}
	void TearDown() override { closeAllUnderApp(); }
};

// Records its calls; may remove entries of the watcher inside its callback.
class Listener : public qvEventListener
{
public:
	Listener(qvEventWatcher& inWatcher, const std::string& inName) : itsWatcher(inWatcher), itsName(inName) {}
	void eventWasRaised(qvEvent* inEvent) override
	{
		record(itsName, "raised");
		// One-shot: the pointer is reset below, so a later callback removes nothing.
		if (itsRemove)
		{
			itsWatcher.removeEventListener(itsRemove, itsRemoveEvent);
			// Must stay false when the listener removes itself, because the assignment after the
			// delete would then write to a freed object.
			if (itsDeleteRemoved)
				delete itsRemove;
			itsRemove = nullptr;
		}
	}
	qvEventWatcher& itsWatcher;
	std::string itsName;
	qvEventListener* itsRemove = nullptr;
	qvEvent* itsRemoveEvent = nullptr;
	bool itsDeleteRemoved = false;
};
}

TEST_F(ApplicationTest, WorkerNotificationsWaitForTheIdleStepInOrder)
{
	RecordingController* const theController = makeController("c", testApp());
	// Drops whatever making the controller recorded.
	events().clear();
	qvFunctionThread theWorker([](qvFunctionThread&) {
		qvController::sendNotification(5, nullptr);
		qvController::sendNotification(6, nullptr);
	});
	theWorker.start();
	theWorker.join();
	EXPECT_TRUE(events().empty());
	EXPECT_EQ(testApp()->countQueuedNotifications(), 2u);
	// Sent from the test's own thread, this one is delivered at once and overtakes 5 and 6, which
	// are still queued.
	qvController::sendNotification(7, nullptr);
	EXPECT_EQ(events(), (std::vector<std::string>{"c:notification 7", "app:notification 7"}));
	events().clear();
	testApp()->doIdle();
	EXPECT_EQ(events(), (std::vector<std::string>{"c:notification 5", "app:notification 5", "c:notification 6",
	                                              "app:notification 6"}));
	EXPECT_EQ(testApp()->countQueuedNotifications(), 0u);
	theController->attemptClose(false);
}

// A notification the application holds back keeps its place and its order among its kind, and
// those of other kinds behind it are delivered meanwhile.
TEST_F(ApplicationTest, AHeldBackNotificationWaitsInOrderAndOthersGoOn)
{
	RecordingController* const theController = makeController("c", testApp());
	events().clear();
	qvFunctionThread theWorker([](qvFunctionThread&) {
		// The ID 3 appears twice, on both sides of 5, so the test sees held-back entries being
		// passed over and duplicates kept.
		for (unsigned theID : {3u, 5u, 3u, 6u})
			qvController::sendNotification(theID, reinterpret_cast<void*>(static_cast<std::uintptr_t>(theID)));
	});
	theWorker.start();
	theWorker.join();
	testApp()->itsHeldBackID = 3;
	testApp()->doIdle();
	// The second step shows that 5 and 6 are not delivered again and that both 3s stay queued.
	testApp()->doIdle();
	EXPECT_EQ(events(), (std::vector<std::string>{"c:notification 5", "app:notification 5", "c:notification 6",
	                                              "app:notification 6"}));
	EXPECT_EQ(testApp()->countQueuedNotifications(), 2u);
	events().clear();
	testApp()->itsHeldBackID = 0;
	testApp()->doIdle();
	EXPECT_EQ(events(), (std::vector<std::string>{"c:notification 3", "app:notification 3", "c:notification 3",
	                                              "app:notification 3"}));
	EXPECT_EQ(testApp()->countQueuedNotifications(), 0u);
	theController->attemptClose(false);
}

TEST_F(ApplicationTest, AnEventRaisedThreeTimesIsReportedOnce)
{
	qvEventWatcher theWatcher;
	qvSingleEvent theEvent;
	// Raised before the listener is added, so this raise must not be reported to it.
	theEvent.raise();
	Listener theListener(theWatcher, "l");
	theWatcher.addEventListener(&theListener, &theEvent);
	theWatcher.doIdle();
	EXPECT_TRUE(events().empty());
	qvFunctionThread theWorker([&theEvent](qvFunctionThread&) {
		for (int i = 0; i < 3; ++i)
			theEvent.raise();
	});
	theWorker.start();
	theWorker.join();
	theWatcher.doIdle();
	// A repeat of the report would show up here.
	theWatcher.doIdle();
	EXPECT_EQ(events(), (std::vector<std::string>{"l:raised"}));
	// The listener and the event are destroyed before the watcher, which was declared first, so
	// the entry is taken out while both still exist.
	theWatcher.removeEventListener(&theListener, &theEvent);
	EXPECT_EQ(theWatcher.countListeners(), 0u);
}

TEST_F(ApplicationTest, AListenerThatRemovesEntriesRestartsTheWalk)
{
	struct removalCase
	{
		const char* itsName;
		int itsRemover;      // the listener whose callback removes
		int itsRemoved;      // the listener it removes (itself or another)
		std::vector<std::string> itsExpected;
	};
	// In the second case l0 removes l2 before its turn, so l2 is never called. In the third l1
	// removes l0, which has already been called, and the restarted walk must still reach l2
	// without calling l1 twice.
	const std::vector<removalCase> theCases = {
	    {"itself", 0, 0, {"l0:raised", "l1:raised", "l2:raised"}},
	    {"a later entry", 0, 2, {"l0:raised", "l1:raised"}},
	    {"an earlier entry", 1, 0, {"l0:raised", "l1:raised", "l2:raised"}},
	};
	for (const removalCase& theCase : theCases)
	{
		SCOPED_TRACE(theCase.itsName);
		events().clear();
		qvEventWatcher theWatcher;
		qvSingleEvent theEvent;
		Listener* theListeners[3];
		for (int i = 0; i < 3; ++i)
		{
			theListeners[i] = new Listener(theWatcher, "l" + std::to_string(i));
			theWatcher.addEventListener(theListeners[i], &theEvent);
		}
		Listener* const theRemover = theListeners[theCase.itsRemover];
		theRemover->itsRemove = theListeners[theCase.itsRemoved];
		theRemover->itsRemoveEvent = &theEvent;
		// The removed listener is deleted at once: the watcher must never touch it again.
		theRemover->itsDeleteRemoved = theCase.itsRemover != theCase.itsRemoved;
		theEvent.raise();
		theWatcher.doIdle();
		theWatcher.doIdle();
		EXPECT_EQ(events(), theCase.itsExpected);
		// Three were added and one was removed in the callback.
		EXPECT_EQ(theWatcher.countListeners(), 2u);
		// The removed one was deleted by its remover, unless it removed itself.
		for (int i = 0; i < 3; ++i)
			if (i != theCase.itsRemoved)
			{
				// Unregistered before the delete, so the watcher holds no pointer to a freed
				// listener.
				theWatcher.removeEventListener(theListeners[i], &theEvent);
				delete theListeners[i];
			}
			else if (theCase.itsRemover == theCase.itsRemoved)
				delete theListeners[i];
	}
}

TEST_F(ApplicationTest, AThrowingListenerPassesTheExceptionOnAndIsServedLater)
{
	qvAssertionCapture theAssertions;
	class Thrower : public qvEventListener
	{
	public:
		void eventWasRaised(qvEvent*) override
		{
			// Counted before the throw, so the failed call is included: one that throws plus one
			// that succeeds gives the 2 expected below.
			++itsCalls;
			if (itsCalls == 1)
				throw std::runtime_error("listener failed");
		}
		int itsCalls = 0;
	} theThrower;
	qvEventWatcher theWatcher;
	qvSingleEvent theEvent;
	theWatcher.addEventListener(&theThrower, &theEvent);
	theEvent.raise();
	EXPECT_THROW(theWatcher.doIdle(), std::runtime_error);
	EXPECT_TRUE(theAssertions.saw("####Throwing an exception out of here would probably wreck havoc"));
	// The count was not stored: the next step calls it again, and not a third time.
	theWatcher.doIdle();
	theWatcher.doIdle();
	EXPECT_EQ(theThrower.itsCalls, 2);
	theWatcher.removeEventListener(&theThrower, &theEvent);
}
