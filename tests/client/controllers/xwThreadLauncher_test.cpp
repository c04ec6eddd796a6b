/*
 * Starts threads through the launcher and checks their flags, title and owner, and that nothing of
 * them is left behind, even when the start fails. A launched thread blocks its window until an
 * idle step on the main thread has deleted it, so the tests idle until the deletion flag is set
 * before they close the window. The last test follows a zone notification from the manager window
 * down to a child window, sent once from the main thread and once from a worker.
 */
#include <gtest/gtest.h>

#include "client/support/xwTestApplication.h"
#include "engine/xwThreadLauncher.h"
#include "messages/qvException.h"

using namespace xwtest;

namespace
{
// A thread whose start fails the way the system's refusal to create a thread does.
class UnstartableThread : public qvFunctionProgressThread
{
public:
	explicit UnstartableThread(bool* outDeleted) : qvFunctionProgressThread([](qvFunctionProgressThread&) {}, outDeleted)
	{
	}
	// Throws from within the start, after the launcher has already set the thread up with its
	// owner. The empty body never runs.
	bool initialize() override { throw qvException(260, "The thread could not be created."); }
};
}

TEST(ThreadLauncherTest, FlagValues)
{
	// Each set adds one bit to the one before: 9 is 8+1, 11 adds 2, and 15 adds 4.
	EXPECT_EQ(unsigned(xwThreadLauncher::flags_commandHandler), 9u);
	EXPECT_EQ(unsigned(xwThreadLauncher::flags_window), 11u);
	EXPECT_EQ(unsigned(xwThreadLauncher::flags_save), 15u);
	// Null is passed through as null, so a caller need not test for it first.
	EXPECT_EQ(xwThreadLauncher::launchThread(nullptr, qvMessage("none"), app(), 9), nullptr);
}

TEST(ThreadLauncherTest, LaunchedThreadsRunAndAreDeletedAfterwards)
{
	for (unsigned theFlags : {9u, 11u, 15u})
	{
		SCOPED_TRACE(theFlags);
		Receiver* const theWindow = makeWindow(app());
		bool theDeleted = false;
		qvProgressThread* const theThread = xwThreadLauncher::launchThread(
		    new qvFunctionProgressThread([](qvFunctionProgressThread& inThread) { inThread.succeed(); }, &theDeleted),
		    qvMessage("Loading $n...", 'n', "lab"), theWindow, theFlags);
		ASSERT_NE(theThread, nullptr);
		EXPECT_EQ(theThread->getFlags(), theFlags);
		EXPECT_EQ(theThread->getTitle(), "Loading lab...");
		EXPECT_EQ(theWindow->getState(), qvController::state_blocked);
		// This waits for the end of the run only. The deletion takes an idle step, so it is
		// awaited separately and the window stays blocked until then.
		EXPECT_TRUE(theWindow->waitOnThread(theThread, nullptr));
		ASSERT_TRUE(idleUntil([&] { return theDeleted; }));
		EXPECT_EQ(theWindow->getState(), qvController::state_running);
		theWindow->attemptClose(false);
	}
}

TEST(ThreadLauncherTest, AFailedStartDeletesTheThreadAndLeavesNoPointerToIt)
{
	// Tried with the application and with a window as owner, since both keep track of their
	// threads.
	for (qvController* theOwner : {static_cast<qvController*>(app()), static_cast<qvController*>(makeWindow(app()))})
	{
		// The counts are taken after the window was made, so they already include whatever it
		// added.
		const unsigned theListeners = app()->getEventWatcher().countListeners();
		const unsigned theRegistered = app()->countRegisteredThreads();
		bool theDeleted = false;
		try
		{
			xwThreadLauncher::launchThread(new UnstartableThread(&theDeleted), qvMessage("unstartable"), theOwner, 11);
			ADD_FAILURE() << "the start did not fail";
		}
		catch (const qvException& theException)
		{
			EXPECT_EQ(theException.code(), 260);
			EXPECT_STREQ(theException.what(), "The thread could not be created.");
		}
		// The launcher owns the thread from the call on, even if the call throws. A caller that
		// deleted it as well would free it twice.
		EXPECT_TRUE(theDeleted);
		EXPECT_EQ(theOwner->countThreads(), 0u);
		EXPECT_EQ(theOwner->getState(), qvController::state_running);
		EXPECT_EQ(app()->countRegisteredThreads(), theRegistered);
		EXPECT_EQ(app()->getEventWatcher().countListeners(), theListeners);
		// Idle steps touch nothing of the deleted thread (AddressSanitizer).
		app()->doIdle();
		app()->doIdle();
		// Only the window made for this round is closed; the application is shared with other
		// tests.
		if (theOwner != app())
			theOwner->attemptClose(false);
	}
}

TEST(ManagerWindowTest, ZoneCategoryChangesReachTheTreeAsNotification10)
{
	xwManagerWindow* const theManager = app()->getManagerWindow();
	ASSERT_NE(theManager, nullptr);
	// Made a child of the manager window, because the notification travels down from there.
	Receiver* const theReceiver = makeWindow(theManager);
	// Only the pointer travels; nothing looks at the zone.
	static int sZoneStandIn = 0;
	xwZone* const theZone = reinterpret_cast<xwZone*>(&sZoneStandIn);
	theManager->zoneCategoryHasChanged(theZone);
	// On the main thread the notification arrives within the call, without an idle step.
	ASSERT_EQ(theReceiver->itsReceived.size(), 1u);
	EXPECT_EQ(theReceiver->itsReceived[0].itsID, 10u);
	EXPECT_EQ(theReceiver->itsReceived[0].itsData, theZone);
	// From a worker thread it waits for the idle step.
	qvFunctionThread theWorker([&](qvFunctionThread&) { theManager->zoneCategoryHasChanged(theZone); });
	theWorker.start();
	theWorker.join();
	EXPECT_EQ(theReceiver->itsReceived.size(), 1u);
	app()->doIdle();
	EXPECT_EQ(theReceiver->itsReceived.size(), 2u);
	theReceiver->attemptClose(false);
}
