/*
 * Tests how controllers under one process-wide application close, block, take notifications and
 * wait on threads, mostly by comparing the "name:event" lines that the recording classes leave in
 * the shared events() list. The fixture clears that list before a test and closes whatever is left
 * under the application afterwards, so tests share the application but not their controllers. Most
 * threads are held at a gate so that states can be read while they run; idleUntil then drives the
 * idle steps that detach and delete them. Gates and deleted flags are locals which the threads
 * refer to, so a test waits for its threads before it returns.
 */
#include <gtest/gtest.h>

#include <functional>

#include "qvControllerTestSupport.h"
#include "support/qvAssertionCapture.h"
#include "util/qvMessageReporter.h"

using namespace qvtest;

namespace
{
// Adds nothing but a type of its own. With DerivedController below it and RecordingController
// above it, the typeid lookup can be tested against both a derived and a base type.
class OtherController : public RecordingController
{
public:
	using RecordingController::RecordingController;
};
class DerivedController : public OtherController
{
public:
	using OtherController::OtherController;
};

// Waits on its gate (or its abort event); records the stop reason it saw.
qvFunctionProgressThread* gatedThread(qvSingleEvent& inGate, bool* outDeleted = nullptr)
{
	// The body keeps a reference to inGate, so the gate must outlive the thread. Callers wait for
	// outDeleted, or for the controller's thread count to reach zero, before the gate leaves
	// scope.
	return new qvFunctionProgressThread(
	    [&inGate](qvFunctionProgressThread& inThread) {
		    // Joining both events lets one sleep wake for the gate or for an abort. With 1000
		    // rounds of 10 ms the wait ends after about ten seconds even when neither is raised.
		    qvMultiEvent theEvents(&inGate, inThread.getAbortEvent());
		    for (int i = 0; i < 1000 && !inGate.isRaised() && !inThread.needsToStop(); ++i)
			    qvThread::sleep(10, &theEvents);
		    // Also reached after an abort or when the rounds run out, so success does not tell why
		    // the wait ended.
		    inThread.succeed();
	    },
	    outDeleted);
}

class ControllerTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The application has to exist before a controller is linked under it. The first call
		// creates it and later calls return the same object.
		testApp();
		events().clear();
	}
	void TearDown() override
	{
		closeAllUnderApp();
		qvMessageReporter::messageLevel theLevel;
		qvMessage theMessage;
		// The condition does the work: it takes messages until there are none. It runs after the
		// closing, so that messages reported while closing do not reach the next test either.
		while (qvMessageReporter::getFirstMessage(theLevel, theMessage))
		{
		}
	}
};
}

TEST_F(ControllerTest, TheApplicationIsTheTopControllerSetUpOnce)
{
	TestApplication* const theApp = testApp();
	EXPECT_EQ(qvController::getTopController(), theApp);
	EXPECT_EQ(theApp->itsFinalSetups, 1);
	// testApp() has already made this call once. Repeating it must not run doFinalSetup again, so
	// the count stays 1.
	theApp->setOwner(nullptr);
	EXPECT_EQ(theApp->itsFinalSetups, 1);
	EXPECT_EQ(theApp->getState(), qvController::state_running);
	EXPECT_EQ(qvApplication::qvApp(), theApp);
}

// Each case builds controllers under the application, acts, and is compared by the recorded events.
TEST_F(ControllerTest, StateMachineAndTree)
{
	// One table row. itsRun may clear or filter events() itself, which keeps the building of the
	// tree out of the exact comparison with itsExpected.
	struct scenario
	{
		const char* itsName;
		std::function<void()> itsRun;
		std::vector<std::string> itsExpected;
	};
	const std::vector<scenario> theScenarios = {
	    {"closing with nothing owned runs the three hooks in order within the call",
	     [] {
		     RecordingController* const theController = makeController("c", testApp());
		     events().clear();
		     // No idle step follows, so everything down to the skin's destructor has to happen
		     // inside this call, and theController must not be used after it.
		     theController->attemptClose(false);
	     },
	     {"c:doPreCleanup", "c:doCleanup", "c:doDelete", "c:skinDoDelete", "c:~skin"}},
	    {"closing an owner closes and deletes every owned controller first",
	     [] {
		     RecordingController* const theOwner = makeController("o", testApp());
		     makeController("a", theOwner);
		     makeController("b", theOwner);
		     events().clear();
		     // The owned controllers close one after the other in the order they were added. Each
		     // is finished down to its skin before the owner hears of it, and the owner's own
		     // hooks start only after the "last" notice.
		     theOwner->attemptClose(false);
	     },
	     {"a:doPreCleanup", "a:doCleanup", "a:doDelete", "a:skinDoDelete", "a:~skin", "o:ownedClosing more",
	      "b:doPreCleanup", "b:doCleanup", "b:doDelete", "b:skinDoDelete", "b:~skin", "o:ownedClosing last",
	      "o:doPreCleanup", "o:doCleanup", "o:doDelete", "o:skinDoDelete", "o:~skin"}},
	    {"the first and last flags of the owned-controller hooks",
	     [] {
		     RecordingController* const theOwner = makeController("o", testApp());
		     RecordingController* const theFirst = makeController("a", theOwner);
		     RecordingController* const theSecond = makeController("b", theOwner);
		     theFirst->attemptClose(false);
		     theSecond->attemptClose(false);
		     std::vector<std::string> theKept;
		     // rfind with position 0 can match only at the start of the line, so this keeps lines
		     // such as "o:ownedAdded first" and drops the hooks of a and b.
		     for (const auto& theEvent : events())
			     if (theEvent.rfind("o:owned", 0) == 0)
				     theKept.push_back(theEvent);
		     events() = theKept;
	     },
	     {"o:ownedAdded first", "o:ownedAdded more", "o:ownedClosing more", "o:ownedClosing last"}},
	    {"a throwing receiver keeps neither its siblings nor its owner from the notification",
	     [] {
		     RecordingController* const theOwner = makeController("o", testApp());
		     makeController("a", theOwner)->itsThrows = true;
		     makeController("b", theOwner);
		     events().clear();
		     // a records its line before it throws, so it still appears. Owned controllers come
		     // before their owner, and the application comes last.
		     qvController::sendNotification(13, nullptr);
	     },
	     {"a:notification 13", "b:notification 13", "o:notification 13", "app:notification 13"}},
	    {"abortClose goes back to running and climbs to the owner",
	     [] {
		     qvSingleEvent theGate;
		     RecordingController* const theOwner = makeController("o", testApp());
		     RecordingController* const theController = makeController("c", theOwner);
		     qvProgressThread* const theThread = gatedThread(theGate);
		     // The flag keeps the close from stopping the thread, so both controllers stay in
		     // state_closing until abortClose is called.
		     theThread->setup(theController, qvMessage("gated"), qvProgressThread::flag_neverStopOnClose);
		     theThread->start();
		     events().clear();
		     // c runs doPreCleanup and then waits for its thread; o runs its own doPreCleanup too
		     // and waits for c. Neither gets as far as doCleanup, which is why the close can still
		     // be taken back.
		     theOwner->attemptClose(false);
		     EXPECT_EQ(theController->getState(), qvController::state_closing);
		     EXPECT_EQ(theOwner->getState(), qvController::state_closing);
		     // Called on the owned controller only. Each level records the controller before its
		     // skin, then the call climbs to o and on to the application.
		     theController->abortClose();
		     EXPECT_EQ(theController->getState(), qvController::state_running);
		     EXPECT_EQ(theOwner->getState(), qvController::state_running);
		     theGate.raise();
		     // The thread still refers to theGate, so it must be gone before this function
		     // returns. Its end gives only threadIsDone and no cleanup hooks, because c is running
		     // again.
		     EXPECT_TRUE(idleUntil([&] { return theController->countThreads() == 0; }));
	     },
	     {"c:doPreCleanup", "o:doPreCleanup", "c:abortClose", "c:skinAbortClose", "o:abortClose", "o:skinAbortClose",
	      "app:abortClose", "c:threadIsDone"}},
	};
	for (const scenario& theScenario : theScenarios)
	{
		SCOPED_TRACE(theScenario.itsName);
		events().clear();
		theScenario.itsRun();
		EXPECT_EQ(events(), theScenario.itsExpected);
		// Comes after the comparison because closing the leftovers records events of its own.
		closeAllUnderApp();
	}
	EXPECT_EQ(testApp()->countOwnedControllers(), 0u);
}

TEST_F(ControllerTest, BlockingThreadBlocksOnceAndUnblocksOnce)
{
	struct flagsCase
	{
		un32 itsFlags;
		bool itsBlocks;
	};
	// The cases with bit 0x01 set (0x0B, 0x09, 0x01) are expected to block the controller; 0x0A
	// and 0x00, without it, are not.
	for (const flagsCase& theCase : {flagsCase{0x0B, true}, flagsCase{0x09, true}, flagsCase{0x0A, false},
	                                 flagsCase{0x01, true}, flagsCase{0x00, false}})
	{
		SCOPED_TRACE(theCase.itsFlags);
		qvSingleEvent theGate;
		bool theDeleted = false;
		RecordingController* const theController = makeController("c", testApp());
		events().clear();
		qvProgressThread* const theThread = gatedThread(theGate, &theDeleted);
		theThread->setup(theController, qvMessage("gated"), theCase.itsFlags);
		theThread->start();
		// Read before any idle step, so the blocking has to take effect during setup or start.
		EXPECT_EQ(theController->getState(),
		          theCase.itsBlocks ? qvController::state_blocked : qvController::state_running);
		EXPECT_EQ(countEvents("c:skinBlock"), theCase.itsBlocks ? 1u : 0u);
		theGate.raise();
		EXPECT_TRUE(idleUntil([&] { return theDeleted; }));
		EXPECT_EQ(theController->getState(), qvController::state_running);
		// Counted a second time after the thread is gone, so that another block during its finish
		// would show as 2.
		EXPECT_EQ(countEvents("c:skinBlock"), theCase.itsBlocks ? 1u : 0u);
		EXPECT_EQ(countEvents("c:skinUnblock"), theCase.itsBlocks ? 1u : 0u);
		EXPECT_EQ(countEvents("c:threadIsDone"), 1u);
		closeAllUnderApp();
	}
}

TEST_F(ControllerTest, ClosingStopsStoppableThreadsAndWaitsForThem)
{
	struct flagsCase
	{
		un32 itsFlags;
		bool itsStopped;
	};
	// Of these four, the two with bit 0x08 set and bit 0x04 clear are stopped by the close. 0x0F
	// has both bits and 0x01 has neither, so those threads run on until the gate is raised.
	for (const flagsCase& theCase : {flagsCase{0x09, true}, flagsCase{0x0B, true}, flagsCase{0x0F, false},
	                                 flagsCase{0x01, false}})
	{
		SCOPED_TRACE(theCase.itsFlags);
		qvSingleEvent theGate;
		bool theDeleted = false;
		RecordingController* const theController = makeController("c", testApp());
		qvFunctionProgressThread* const theThread = gatedThread(theGate, &theDeleted);
		theThread->setup(theController, qvMessage("gated"), theCase.itsFlags);
		theThread->start();
		events().clear();
		theController->attemptClose(false);
		EXPECT_EQ(theController->getState(), qvController::state_closing);
		// The thread is looked at before the next idle step, because idle steps detach and delete
		// a finished thread. After that step theThread is not used again.
		EXPECT_EQ(theThread->getAbortEvent()->isRaised(), theCase.itsStopped);
		if (theCase.itsStopped)
		{
			EXPECT_EQ(theThread->getStopReason(), qvThread::stopReason_controllerClosing);
			EXPECT_TRUE(theThread->getFlags() & qvProgressThread::flag_hasBeenCancelled);
		}
		// Still closing while the thread runs; deleted once it has been detached.
		qvThread::sleep(30);
		// In the stopped cases this step may already finish the close and delete the controller,
		// so the state is read below only when the thread was not stopped.
		testApp()->doIdle();
		if (!theCase.itsStopped)
		{
			EXPECT_EQ(theController->getState(), qvController::state_closing);
			EXPECT_EQ(countEvents("c:doDelete"), 0u);
			theGate.raise();
		}
		EXPECT_TRUE(idleUntil([&] { return theDeleted && countEvents("c:~skin") == 1; }));
		// All four flag values contain 0x01, which blocks the controller in the test above, yet no
		// skinUnblock is expected: a controller that is closing is not unblocked when its thread
		// goes. The thread's end comes between doPreCleanup and doCleanup.
		EXPECT_EQ(events(), (std::vector<std::string>{"c:doPreCleanup", "c:threadIsDone", "c:doCleanup", "c:doDelete",
		                                              "c:skinDoDelete", "c:~skin"}));
	}
}

TEST_F(ControllerTest, GetNthSubcontrollerMatchesTheExactTypeOnly)
{
	RecordingController* const theOwner = makeController("o", testApp());
	OtherController* const theFirst = makeController<OtherController>("x1", theOwner);
	makeController<DerivedController>("d", theOwner);
	makeController("r", theOwner);
	OtherController* const theSecond = makeController<OtherController>("x2", theOwner);
	// The owned order is x1, d, r, x2. For OtherController only x1 and x2 count, as d has a
	// derived type and r the base type, so index 1 is x2 and index 2 is null. Without a type all
	// four count, and x2 is index 3.
	EXPECT_EQ(theOwner->getNthSubcontroller(0, &typeid(OtherController)), theFirst);
	EXPECT_EQ(theOwner->getNthSubcontroller(1, &typeid(OtherController)), theSecond);
	EXPECT_EQ(theOwner->getNthSubcontroller(2, &typeid(OtherController)), nullptr);
	EXPECT_EQ(theOwner->getNthSubcontroller(3, nullptr), theSecond);
	EXPECT_EQ(theOwner->getNthSubcontroller(4, nullptr), nullptr);
}

TEST_F(ControllerTest, WindowPositionTextsAndTitle)
{
	qvAssertionCapture theAssertions;
	RecordingController* const theWindow = makeController("w", testApp());
	struct positionCase
	{
		const char* itsText;
		std::vector<std::string> itsExpected;
		bool itsAssertion;
	};
	// Tabs and commas both separate the numbers. An empty text is ignored silently, while three
	// numbers or four words set no position and fail the size assertion.
	const std::vector<positionCase> theCases = {
	    {"10\t20\t300\t400", {"w:setWindowPosition 10 20 300 400"}, false},
	    {"1,2,3,4", {"w:setWindowPosition 1 2 3 4"}, false},
	    {"", {}, false},
	    {"1,2,3", {}, true},
	    {"a,b,c,d", {}, true},
	};
	for (const positionCase& theCase : theCases)
	{
		SCOPED_TRACE(theCase.itsText);
		events().clear();
		theAssertions.reset();
		theWindow->setWindowPosition(theCase.itsText);
		EXPECT_EQ(events(), theCase.itsExpected);
		// The argument is the text of the asserted condition, so rewording that condition in the
		// window code means changing it here.
		EXPECT_EQ(theAssertions.saw("winRect.size() == 4"), theCase.itsAssertion);
	}
	// The recording skin only logs the positions it is given, so this reads 0,0,1,1 and not one of
	// the rectangles set above.
	EXPECT_EQ(theWindow->getWindowPosition(), "0,0,1,1");
	EXPECT_EQ(theWindow->getWindowState(), "0");
	theWindow->setWindowTitle("Zone $z");
	// Fills in the $z of the title set just before, so the title reads "Zone lab".
	theWindow->setWindowTitle('z', "lab");
	EXPECT_EQ(theWindow->getWindowTitle(), "Zone lab");
}

TEST_F(ControllerTest, WaitOnThreadRunsTheIdleStepEvery100msUntilTheThreadEnds)
{
	RecordingController* const theController = makeController("c", testApp());
	bool theDeleted = false;
	qvFunctionProgressThread* const theThread = new qvFunctionProgressThread(
	    [](qvFunctionProgressThread& inThread) {
		    qvThread::sleep(450);
		    inThread.succeed();
	    },
	    &theDeleted);
	theThread->setup(theController, qvMessage("sleeper"), 0x09);
	theThread->start();
	// The application and its counter are shared by all tests, so only the difference across the
	// wait is meaningful.
	const int theBefore = testApp()->itsIdleSteps;
	EXPECT_TRUE(theController->waitOnThread(theThread, nullptr));
	const int theSteps = testApp()->itsIdleSteps - theBefore;
	// A wait of 450 ms with a step every 100 ms gives about four steps. The upper limit of 12
	// leaves room for delays but still catches a wait that spins.
	EXPECT_GE(theSteps, 4);
	EXPECT_LE(theSteps, 12);
	EXPECT_TRUE(idleUntil([&] { return theDeleted; }));
}

TEST_F(ControllerTest, WaitOnThreadReportsTheResultOfAThreadThatFinishedDuringTheWait)
{
	RecordingController* const theController = makeController("c", testApp());
	bool theDeleted = false;
	qvFunctionProgressThread* const theThread = new qvFunctionProgressThread(
	    [](qvFunctionProgressThread& inThread) {
		    qvThread::sleep(50);
		    inThread.succeed();
	    },
	    &theDeleted);
	theThread->setup(theController, qvMessage("quick"), 0x09);
	theThread->start();
	// The body takes 50 ms, less than one 100 ms step, so the thread ends inside the first
	// interval and its result must still be reported.
	EXPECT_TRUE(theController->waitOnThread(theThread, nullptr));
	EXPECT_TRUE(idleUntil([&] { return theDeleted; }));
	qvSingleEvent theEvent;
	theEvent.raise();
	// A raised event gives false, whatever the thread did.
	qvFunctionProgressThread* const theSecond =
	    new qvFunctionProgressThread([](qvFunctionProgressThread& inThread) { inThread.succeed(); }, &theDeleted);
	// Still true from the first thread. It must be reset before theSecond starts, or the last wait
	// would succeed at once while that thread still refers to it.
	theDeleted = false;
	theSecond->setup(theController, qvMessage("quick"), 0x09);
	theSecond->start();
	EXPECT_FALSE(theController->waitOnThread(theSecond, &theEvent));
	EXPECT_TRUE(idleUntil([&] { return theDeleted; }));
}
