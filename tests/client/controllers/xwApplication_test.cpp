/*
 * Drives the shared test application through its windows, queued messages, console, thread
 * registry, start and cleanup, and compares what the skins and the dialog manager recorded. The
 * same application serves all the tests, so the fixture empties the records before each test and
 * resets console and preferences after it. Messages, console output and thread progress become
 * visible in idle steps, which is why the tests call doIdle() between an action and its check.
 * Tests with worker threads hold them at an event, look at the state meanwhile, and then release
 * them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "client/support/xwTestApplication.h"
#include "support/qvAssertionCapture.h"

using namespace xwtest;

namespace
{
class ApplicationTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		app();
		events().clear();
		dialogManager().itsShown.clear();
		// Messages still queued from an earlier test would otherwise be shown by the first idle
		// step of this one.
		drainMessages();
	}
	void TearDown() override
	{
		app()->setConsoleDisplay(false);
		app()->clearConsole();
		app()->getPrefs().clear();
		// The window is null unless a test opened the console and left it open, for instance after
		// a failed assertion.
		if (xwConsoleWindow* theConsole = app()->getConsoleWindow())
			theConsole->attemptClose(true);
		drainMessages();
	}
};
}

TEST_F(ApplicationTest, FinalSetupCreatesTheProgressAndTheManagerWindow)
{
	ASSERT_NE(app()->getProgressWindow(), nullptr);
	ASSERT_NE(app()->getManagerWindow(), nullptr);
	EXPECT_EQ(app()->getProgressWindow()->getOwner(), app());
	// The windows form a chain: the application owns the progress window, which in turn owns the
	// manager window.
	EXPECT_EQ(app()->getManagerWindow()->getOwner(), app()->getProgressWindow());
	EXPECT_EQ(qvController::getTopController(), app());
	EXPECT_TRUE(app()->getManagerWindow()->isInWorkSet(17));
}

TEST_F(ApplicationTest, QueuedUserMessagesAreShownOnePerIdleStepWhileRunning)
{
	qvMessageReporter::reportMessage(qvMessage("first"));
	qvMessageReporter::reportMessage(qvMessage("second"));
	// Blocked by a blocking thread: nothing is shown, and the messages stay queued.
	qvSingleEvent theGate;
	bool theDeleted = false;
	qvFunctionProgressThread* const theThread = new qvFunctionProgressThread(
	    [&theGate](qvFunctionProgressThread&) {
		    // The number of rounds is limited, so the thread ends by itself even if the test fails
		    // before it raises the gate.
		    for (int i = 0; i < 1000 && !theGate.isRaised(); ++i)
			    qvThread::sleep(10, &theGate);
	    },
	    &theDeleted);
	theThread->setup(app(), qvMessage("blocking"), 0x01);
	theThread->start();
	// The application itself is the owner given to setup(), so it is the application that gets
	// blocked while the thread lives.
	EXPECT_EQ(app()->getState(), qvController::state_blocked);
	app()->doIdle();
	app()->doIdle();
	EXPECT_TRUE(dialogManager().itsShown.empty());
	EXPECT_EQ(qvMessageReporter::queuedCount(), 2u);
	theGate.raise();
	// The thread refers to theGate and theDeleted on this stack, so the test waits for its
	// deletion before it goes on.
	ASSERT_TRUE(idleUntil([&] { return theDeleted; }));
	ASSERT_EQ(app()->getState(), qvController::state_running);
	// The idle step that finished the thread may already have shown the first.
	while (dialogManager().itsShown.size() < 2 && qvMessageReporter::queuedCount() != 0)
	{
		// Each step may add exactly one dialog. Comparing with the count before the step works
		// whether or not the first message has been shown already.
		const size_t theBefore = dialogManager().itsShown.size();
		app()->doIdle();
		EXPECT_EQ(dialogManager().itsShown.size(), theBefore + 1);
	}
	EXPECT_EQ(dialogManager().itsShown, (std::vector<std::string>{"Error: first", "Error: second"}));
}

TEST_F(ApplicationTest, DisplayConsolePreference)
{
	struct consoleCase
	{
		const char* itsValue; // null: not set
		bool itsOpens;
		// A missing value behaves like "1": the console comes to the front once, when it opens.
		// "2" brings it forward on every update, so two updates give 2, and "0" never opens it.
		size_t itsFronts; // after two updates
	};
	for (const consoleCase& theCase : {consoleCase{"0", false, 0}, consoleCase{nullptr, true, 1},
	                                   consoleCase{"1", true, 1}, consoleCase{"2", true, 2}})
	{
		SCOPED_TRACE(theCase.itsValue ? theCase.itsValue : "missing");
		events().clear();
		app()->getPrefs().clear();
		if (theCase.itsValue)
			app()->getPrefs().putString("DisplayConsole", theCase.itsValue);
		app()->setConsoleDisplay(true);
		app()->logToConsole("one");
		app()->doIdle();
		EXPECT_EQ(app()->getConsoleWindow() != nullptr, theCase.itsOpens);
		app()->logToConsole(std::vector<std::string>{"two", "three"});
		app()->doIdle();
		EXPECT_EQ(countEvents("console front"), theCase.itsFronts);
		if (theCase.itsOpens)
		{
			// The first update opens the window and hands over the stored text as a block,
			// reported by its number of lines. Later lines are appended one by one.
			EXPECT_EQ(events(), theCase.itsFronts == 2
			                        ? (std::vector<std::string>{"console append 1 lines", "console front",
			                                                    "console append two", "console append three",
			                                                    "console front"})
			                        : (std::vector<std::string>{"console append 1 lines", "console front",
			                                                    "console append two", "console append three"}));
		}
		app()->clearConsole();
		app()->doIdle();
		if (xwConsoleWindow* theConsole = app()->getConsoleWindow())
		{
			// With "2" the clearing is itself an update that brings the window forward, so
			// "console clear" is the last event but one; otherwise it is the last.
			EXPECT_EQ(events()[events().size() - (theCase.itsFronts == 2 ? 2 : 1)], "console clear");
			theConsole->attemptClose(true);
		}
		EXPECT_EQ(app()->getConsoleWindow(), nullptr);
		app()->setConsoleDisplay(false);
	}
}

TEST_F(ApplicationTest, LogToConsoleFromSeveralThreadsAtOnce)
{
	app()->clearConsole();
	constexpr int kThreads = 4;
	constexpr int kLines = 250;
	std::vector<std::unique_ptr<qvFunctionThread>> theThreads;
	for (int t = 0; t < kThreads; ++t)
		theThreads.push_back(std::make_unique<qvFunctionThread>([t](qvFunctionThread&) {
			for (int i = 0; i < kLines; ++i)
			{
				gApp->logToConsole("t" + std::to_string(t) + " " + std::to_string(i));
				// Empty lines are dropped. Each thread logs 500 times, but only its 250 texts
				// count, which makes 1000 lines for the four threads and not 2000.
				gApp->logToConsole(std::string());
			}
		}));
	for (auto& theThread : theThreads)
		theThread->start();
	for (auto& theThread : theThreads)
		theThread->join();
	const std::vector<std::string> theLines = app()->getConsoleLines();
	ASSERT_EQ(theLines.size(), size_t(kThreads * kLines));
	// Each thread's lines keep their order.
	for (int t = 0; t < kThreads; ++t)
	{
		// Lines of different threads may mix freely, so each thread's own are picked out by prefix
		// and must count up from 0 without a gap.
		int theNext = 0;
		for (const std::string& theLine : theLines)
			if (theLine.rfind("t" + std::to_string(t) + " ", 0) == 0)
			{
				EXPECT_EQ(theLine, "t" + std::to_string(t) + " " + std::to_string(theNext++));
			}
		EXPECT_EQ(theNext, kLines);
	}
	app()->logToConsole(std::string());
	EXPECT_EQ(app()->getConsoleLines().size(), size_t(kThreads * kLines));
}

TEST_F(ApplicationTest, ThreadsOfAWindowReachTheRegistryAndEveryDelegate)
{
	// No call hands this object to the application: constructing it is enough for it to be
	// notified.
	class Delegate : public xwThreadProgressDelegate
	{
	public:
		void registerThread(qvProgressThread*) override { ++itsRegistered; }
		void unregisterThread(qvProgressThread*) override { ++itsUnregistered; }
		void updateThreadProgress(qvProgressThread*) override { ++itsUpdates; }
		int itsRegistered = 0, itsUnregistered = 0, itsUpdates = 0;
	} theDelegate;
	Receiver* const theWindow = makeWindow(app()->getManagerWindow());
	qvSingleEvent theStep, theGate;
	bool theDeleted = false;
	qvFunctionProgressThread* const theThread = new qvFunctionProgressThread(
	    [&](qvFunctionProgressThread& inThread) {
		    inThread.setProgressValues(0, 10, 0);
		    inThread.completeProgress();
		    theStep.raise();
		    for (int i = 0; i < 1000 && !theGate.isRaised(); ++i)
			    qvThread::sleep(10, &theGate);
	    },
	    &theDeleted);
	theThread->setup(theWindow, qvMessage("progress"), 0x0A);
	// Registration happens in setup(), before the thread runs.
	EXPECT_TRUE(app()->isRegistered(theThread));
	EXPECT_EQ(theDelegate.itsRegistered, 1);
	theThread->start();
	// Waits until the worker has reported progress, as the idle step below would otherwise have
	// nothing to pass on.
	for (int i = 0; i < 500 && !theStep.isRaised(); ++i)
		qvThread::sleep(10, &theStep);
	app()->doIdle();
	// At least one, not exactly one, because the number of updates depends on how the progress
	// calls and idle steps fall.
	EXPECT_GE(theDelegate.itsUpdates, 1);
	EXPECT_GE(applicationSkin().itsProgressSkin->itsUpdates, 1);
	theGate.raise();
	ASSERT_TRUE(idleUntil([&] { return theDeleted; }));
	EXPECT_EQ(theDelegate.itsUnregistered, 1);
	EXPECT_EQ(app()->countRegisteredThreads(), 0u);
	theWindow->attemptClose(false);
}

TEST_F(ApplicationTest, InitializeAndCleanupGoThroughTheSkin)
{
	for (bool theThrows : {false, true})
	{
		SCOPED_TRACE(theThrows);
		events().clear();
		drainMessages();
		// Both stores get an entry first, so that the empty key lists below show that initialize()
		// clears them.
		app()->getPrefs().putString("DisplayConsole", "2");
		app()->getLocalPrefs().putString("ProgressVisible", "1");
		applicationSkin().itsThrowOnRead = theThrows;
		app()->initialize();
		applicationSkin().itsThrowOnRead = false;
		// The events are the same in both rounds: a failed reading of the preferences does not
		// keep the window position from being restored.
		EXPECT_EQ(events(), (std::vector<std::string>{"readLocalPrefs", "restoreWindowPosAndState"}));
		std::vector<std::string> theKeys;
		app()->getPrefs().keys(theKeys);
		EXPECT_TRUE(theKeys.empty());
		app()->getLocalPrefs().keys(theKeys);
		EXPECT_TRUE(theKeys.empty());
		qvMessageReporter::messageLevel theLevel;
		qvMessage theMessage;
		// Only the failed reading leaves a message. Fetching it here also keeps it out of the next
		// round.
		EXPECT_EQ(qvMessageReporter::getFirstMessage(theLevel, theMessage), theThrows);
		if (theThrows)
		{
			EXPECT_EQ(theMessage.buildMessage(), "An error occurred while reading the preferences file.  Please delete it.");
		}
	}
	for (bool theRemember : {false, true})
	{
		SCOPED_TRACE(theRemember);
		events().clear();
		app()->getManagerWindow()->itsRememberLayout = theRemember;
		app()->cleanup();
		// Without the remember flag cleanup() leaves both the window position and the preferences
		// file alone.
		EXPECT_EQ(events(), theRemember ? (std::vector<std::string>{"rememberWindowPosAndState", "writeLocalPrefs"})
		                                : std::vector<std::string>{});
		// Brings the shared application back into its started state for the next round and the
		// tests after it.
		app()->initialize();
	}
	app()->getManagerWindow()->itsRememberLayout = false;
}
