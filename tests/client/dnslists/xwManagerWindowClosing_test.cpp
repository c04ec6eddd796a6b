// Closing the windows of one DNS server, and the disconnect once the windows have closed.
#include <atomic>

#include "controllers/xwManagerWindow.h"
#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwThreadLauncher.h"
#include "engine/xwZone.h"
#include "support/qvTestProgressThread.h"
#include "users/xwUserInfo.h"
#include "xwDNSListTest.h"

using namespace dnslisttest;

namespace
{
// Puts probes into the window slots of servers and zones, so that closing a server's windows finds
// them there.
class ClosingTest : public DNSListTest
{
protected:
	// The slots are emptied before the base class closes the probes, so that no zone or server
	// keeps a pointer to a closed window. The lookups go straight to the cache, because after a
	// disconnect it is empty, and zone() and server() would report that as a failure.
	void TearDown() override
	{
		// The probes do not clear the slots they were put in.
		for (const un32 theID : {100u, 101u, 200u})
			if (xwZone* const theZone = gConfig.getZoneByID(theID))
				theZone->setZoneWindow(nullptr);
		if (xwServer* const theServer = gConfig.findServerByID(7))
			theServer->setLogWindow(nullptr);
		DNSListTest::TearDown();
	}
	// The event record is shared with other window events, so only those that begin with "asked "
	// or "closed " are kept, in their order.
	std::vector<std::string> closeEvents() const
	{
		std::vector<std::string> theEvents;
		for (const std::string& theEvent : xwtest::events())
			if (theEvent.rfind("asked ", 0) == 0 || theEvent.rfind("closed ", 0) == 0)
				theEvents.push_back(theEvent);
		return theEvents;
	}
};
}

TEST_F(ClosingTest, ARefusalOfTheSecondZoneWindowClosesNothing)
{
	CloseProbe* const theFirst = probe("internal");
	CloseProbe* const theSecond = probe("external", false);
	zone(100)->setZoneWindow(theFirst);
	zone(101)->setZoneWindow(theSecond);
	// Every window is asked before one is closed. The first agrees and the second refuses, so the
	// record holds two questions and no close, and the window that agreed stays open too.
	EXPECT_FALSE(gApp->getManagerWindow()->closeAllWindowsForServer(server(7), false, 3));
	EXPECT_EQ(closeEvents(), (std::vector<std::string>{"asked internal", "asked external"}));
	EXPECT_TRUE(isOpen(theFirst));
	EXPECT_TRUE(isOpen(theSecond));
}

TEST_F(ClosingTest, WhenAllAgreeEveryWindowOfTheServerClosesAndOthersStay)
{
	CloseProbe* const theLog = probe("log");
	CloseProbe* const theInternal = probe("internal");
	CloseProbe* const theExternal = probe("external");
	CloseProbe* const theOther = probe("other server");
	server(7)->setLogWindow(theLog);
	// Zone 101 gets its window before zone 100, yet internal is asked first below: the order of
	// assignment does not matter.
	zone(101)->setZoneWindow(theExternal);
	zone(100)->setZoneWindow(theInternal);
	zone(200)->setZoneWindow(theOther);
	EXPECT_TRUE(gApp->getManagerWindow()->closeAllWindowsForServer(server(7), true, 2));
	// The server's own windows first, then its zones' in the order of the zone index.
	EXPECT_EQ(closeEvents(), (std::vector<std::string>{"asked log", "asked internal", "asked external", "closed log",
	                                                   "closed internal", "closed external"}));
	// The windows are looked for only after an idle pass, which lets the closing finish.
	xwtest::app()->doIdle();
	EXPECT_FALSE(isOpen(theLog));
	EXPECT_FALSE(isOpen(theInternal));
	EXPECT_FALSE(isOpen(theExternal));
	EXPECT_TRUE(isOpen(theOther));
	// The probes are gone by now, so their slots are emptied before further calls could reach
	// them.
	server(7)->setLogWindow(nullptr);
	zone(100)->setZoneWindow(nullptr);
	zone(101)->setZoneWindow(nullptr);
	// A server without windows has nothing to refuse.
	EXPECT_TRUE(gApp->getManagerWindow()->closeAllWindowsForServer(server(9), true, 2));
	EXPECT_TRUE(isOpen(theOther));
}

TEST_F(ClosingTest, NotLoggedInTheDisconnectAgreesAndStartsNothing)
{
	sessiontest::logOff();
	// True means that nothing stood in the way, not that a disconnect was started; there is no
	// thread afterwards.
	EXPECT_TRUE(gApp->getManagerWindow()->closeWindowsAndDisconnect());
	EXPECT_EQ(gApp->getManagerWindow()->getDisconnectThread(), nullptr);
	EXPECT_EQ(gApp->getManagerWindow()->countThreads(), 0u);
}

TEST_F(ClosingTest, ARefusingWindowKeepsTheConnection)
{
	// This probe is in no server or zone slot. It is asked because it stands under the manager
	// window, and its refusal alone keeps the session and the cache.
	CloseProbe* const theProbe = probe("dirty", false);
	EXPECT_FALSE(gApp->getManagerWindow()->closeWindowsAndDisconnect());
	EXPECT_EQ(gApp->getManagerWindow()->getDisconnectThread(), nullptr);
	EXPECT_TRUE(gUser.isLoggedIn());
	EXPECT_TRUE(isOpen(theProbe));
	EXPECT_NE(gConfig.countServers(), 0u);
}

TEST_F(ClosingTest, TheDisconnectWaitsOnlyWhileClosingWindowsRemain)
{
	xwManagerWindow* const theManager = gApp->getManagerWindow();
	// A window whose save goes on after it was told to close: it stays until the save has ended.
	CloseProbe* const theSaving = probe("saving");
	// Atomic because the test sets it while the save thread is reading it.
	std::atomic<bool> theRelease{false};
	auto* const theSave = new qvFunctionProgressThread([&](qvFunctionProgressThread& ioThread) {
		// At most 4000 rounds of 5 ms, about 20 seconds, so the save ends even if it is not
		// released.
		for (int n = 0; n < 4000 && !theRelease.load(); ++n)
			qvThread::sleep(5);
		ioThread.succeed();
	});
	// The save is started for the probe before the disconnect is asked for, so the window already
	// has a running thread when it is told to close.
	xwThreadLauncher::launchThread(theSave, qvMessage("Saving"), theSaving, xwThreadLauncher::flags_save);
	ASSERT_TRUE(theManager->closeWindowsAndDisconnect());
	ASSERT_TRUE(theManager->getDisconnectThread());
	EXPECT_EQ(theManager->getDisconnectThread()->getTitle(), "Disconnecting");
	// Still connected while the closing window remains.
	EXPECT_FALSE(xwtest::idleUntil([] { return !gUser.isLoggedIn(); }, 300));
	EXPECT_TRUE(isOpen(theSaving));
	theRelease = true;
	// Waits for both conditions, as the cache is checked right after and must be empty by then.
	EXPECT_TRUE(xwtest::idleUntil([&] { return theManager->getDisconnectThread() == nullptr && !gUser.isLoggedIn(); },
	                              20000));
	EXPECT_FALSE(isOpen(theSaving));
	EXPECT_EQ(gConfig.countServers(), 0u);
	EXPECT_TRUE(itsStandin->waitForLog("ended", 10000));

	// With no window left, a new session's disconnect does not wait.
	const sessiontest::loginRun theLogin =
	    sessiontest::logIn(sessiontest::serverText(*itsStandin), "alice", "alice-pw-7", true);
	ASSERT_TRUE(theLogin.itsOutcome.itsSuccess) << theLogin.itsOutcome.itsText;
	ASSERT_TRUE(theManager->closeWindowsAndDisconnect());
	EXPECT_TRUE(xwtest::idleUntil([&] { return theManager->getDisconnectThread() == nullptr && !gUser.isLoggedIn(); },
	                              20000));
	EXPECT_EQ(gConfig.countServers(), 0u);
}
