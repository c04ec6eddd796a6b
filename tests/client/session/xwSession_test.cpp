// The logged-on user, the login window, the pushed message, and the log-off through the
// disconnect thread and through closing the manager window.
#include <array>
#include <atomic>
#include <chrono>
#include <thread>

#include "controllers/qvDialogManager.h"
#include "controllers/xwManagerWindow.h"
#include "controllers/xwWexholdLoginWindow.h"
#include "controllers/xwWexholdLoginWindowSkinBase.h"
#include "engine/xwConfiguration.h"
#include "messages/qvException.h"
#include "netrequests/vuzNReqGetUserPrivileges.h"
#include "netrequests/vuzNReqSendMessage.h"
#include "netrequests/vuzNReqWho.h"
#include "threads/xwDisconnectThread.h"
#include "users/xwUserInfo.h"
#include "util/qvMessageReporter.h"
#include "xwSessionTest.h"

using namespace sessiontest;

namespace
{
class UserSessionTest : public SharedStandinTest<UserSessionTest>
{
protected:
	void logInAlice()
	{
		ASSERT_TRUE(shared().running());
		const loginRun theRun = logIn(serverText(shared()), "alice", "alice-pw-7", false);
		ASSERT_TRUE(theRun.itsOutcome.itsSuccess) << theRun.itsOutcome.itsText;
	}
	// The sessions the stand-in counts as logged on, seen from a connection of carol's (who is one).
	static size_t sessionsBesidesCarol()
	{
		// Each call opens a connection of its own, so carol is in the reply: with alice logged on
		// it lists 2 sessions and the result is 1.
		qvtest::HandlerPtr theCarol = qvclienttest::loggedOn(shared(), "carol", "carol-pw-8");
		// No case waits for 0xFFFF sessions, so a failed query cannot pass for a match.
		if (!theCarol)
			return 0xFFFF;
		std::vector<vuzSessionInfo> theSessions;
		vuzNReqWho theWho(theSessions);
		if (qvtest::runRequest(*theCarol, theWho) != 0)
			return 0xFFFF;
		return theSessions.size() - 1;
	}
	static bool sessionsBecome(size_t inCount)
	{
		// Polls up to 100 times with 50 ms between, about 5 s plus the queries, because the server
		// may still count a session whose client has just closed it.
		for (int i = 0; i < 100; ++i)
		{
			if (sessionsBesidesCarol() == inCount)
				return true;
			std::this_thread::sleep_for(std::chrono::milliseconds(50));
		}
		return false;
	}
};

// The login dialog's skin, recording what the window asks of it.
class LoginSkin : public xwWexholdLoginWindowSkinBase
{
public:
	LoginSkin() { setGuts(new xwWexholdLoginWindow(this)); }
	void setup(const std::string& inServer, const std::string& inUser, const std::string& inPassword,
	           bool inSingleSignOn) override
	{
		// The separators are written even around empty values, so three empty fields give "setup"
		// and three spaces.
		itsEvents.push_back("setup " + inServer + " " + inUser + " " + inPassword + (inSingleSignOn ? " sso" : ""));
	}
	void highlightServerField() override { itsEvents.push_back("server"); }
	void highlightUserField() override { itsEvents.push_back("user"); }
	void highlightPasswordField() override { itsEvents.push_back("password"); }
	void clearPasswordAndLoginInfo() override { itsEvents.push_back("clear"); }
	// The cast holds because the constructor installs this very window type.
	xwWexholdLoginWindow* window() const { return static_cast<xwWexholdLoginWindow*>(getGuts()); }
	std::vector<std::string> itsEvents;
};

// Nothing is freed here; a test ends the window with attemptClose.
LoginSkin* openLoginWindow()
{
	LoginSkin* const theSkin = new LoginSkin();
	theSkin->window()->setOwner(xwtest::app());
	return theSkin;
}
}

TEST_F(UserSessionTest, BeforeAnyLoginNothingIsAllowed)
{
	EXPECT_FALSE(gUser.isLoggedIn());
	for (const bool thePrivilege :
	     {gUser.canAccessDNS(), gUser.canAccessIPAM(), gUser.canAccessDHCP(), gUser.canAdminDNS(), gUser.canAdminIPAM(),
	      gUser.canAdminDHCP(), gUser.isAdmin(), gUser.canAdminAppliances(), gUser.canAdminAll()})
		EXPECT_FALSE(thePrivilege);
	try
	{
		// Has to throw: reaching the next line is the failure.
		gUser.throwIfNotLoggedIn();
		ADD_FAILURE() << "no exception";
	}
	catch (const qvException& theException)
	{
		EXPECT_EQ(theException.code(), 1032);
		EXPECT_STREQ(theException.what(), "Unable to perform operation because you are not logged in.");
	}
	// Closing without a connection only marks the user logged off, also twice.
	gUser.closeWexholdConnection(nullptr);
	gUser.closeWexholdConnection(nullptr);
	EXPECT_FALSE(gUser.isLoggedIn());
	EXPECT_EQ(gUser.getWexholdConnection(), nullptr);
}

TEST_F(UserSessionTest, PrivilegesOfTheReplyAndTheirPredicates)
{
	logInAlice();
	struct privilegeCase
	{
		const char* itsUser;
		const char* itsPassword;
		bool itsDHCPAccess;
		bool itsDHCPAdmin;
		bool itsAll;
	};
	// dave holds every admin bit but no access bit: no admin privilege counts.
	const privilegeCase theCases[] = {{"alice", "alice-pw-7", true, true, true}, {"dave", "dave-pw-9", false, false, false}};
	for (const privilegeCase& theCase : theCases)
	{
		SCOPED_TRACE(theCase.itsUser);
		// Clears the flags first, otherwise alice's privileges could still be set when dave's are
		// checked.
		logOff();
		// This login is told not to load data, so the privileges are fetched by a separate request
		// below.
		ASSERT_TRUE(logIn(serverText(shared()), theCase.itsUser, theCase.itsPassword, false).itsOutcome.itsSuccess);
		// The request runs on a worker thread, whose run() reports success only after the body has
		// returned and if no stop was asked for. A body that throws therefore never counts as
		// success.
		const outcome theOutcome = runThread(new FunctionRequestThread([](FunctionRequestThread& inThread) {
			vuzNReqGetUserPrivileges theRequest;
			inThread.doRequest(theRequest, true, nullptr, true);
		}));
		ASSERT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
		EXPECT_EQ(gUser.canAccessDHCP(), theCase.itsDHCPAccess);
		EXPECT_EQ(gUser.canAdminDHCP(), theCase.itsDHCPAdmin);
		EXPECT_EQ(gUser.canAdminAll(), theCase.itsAll);
	}
	// A central admin without the appliance privilege does not administer everything.
	gUser.setUserPriv(false, false, false, false, true, true, true, true, true, true, true, false, false, false, false,
	                  false, false);
	// Flags 5 to 11 of the 17 are on and the last six off, which is enough to analyze zones but
	// not to administer everything.
	EXPECT_FALSE(gUser.canAdminAll());
	EXPECT_TRUE(gUser.canAnalyzeZones());
}

// The privileges reply is read on the connection's thread while the main thread decides what the
// user may do (a reload after a command): every read sees the flags of one reply whole.
TEST_F(UserSessionTest, PrivilegesReadWhileAReplyStoresThemAreThoseOfOneReply)
{
	std::atomic<bool> theDone{false};
	std::thread theWriter([&theDone] {
		// Whichever loop finishes first sets theDone and ends the other, so neither goes on long
		// without a rival.
		for (int i = 0; i < 20000 && !theDone.load(); ++i)
		{
			// Even rounds switch the last 13 flags on together and odd rounds switch them off
			// together. A reader that finds both values among the flags has seen parts of two
			// replies.
			const bool theAll = (i % 2) == 0;
			gUser.setUserPriv(false, false, false, false, theAll, theAll, theAll, theAll, theAll, theAll, theAll, theAll,
			                  theAll, theAll, theAll, theAll, theAll);
		}
		theDone.store(true);
	});
	int theMixed = 0;
	for (int i = 0; i < 20000 && !theDone.load(); ++i)
	{
		const std::array<bool, 5> theFurther = gUser.getFurtherPrivileges();
		// Counts the flags that differ from the first: on, on, off, off, on would add 2, a whole
		// reply adds 0.
		for (bool theFlag : theFurther)
			theMixed += theFlag != theFurther[0];
		(void)gUser.canAdminAll();
		(void)gUser.canAccessDNS();
	}
	theDone.store(true);
	// The writer must have ended before the flags are reset below, or it could switch them on
	// again.
	theWriter.join();
	EXPECT_EQ(theMixed, 0);
	gUser.setUserPriv(false, false, false, false, false, false, false, false, false, false, false, false, false, false,
	                  false, false, false);
}

TEST_F(UserSessionTest, APushedMessageReachesTheReporter)
{
	logInAlice();
	// Empties the queue of whatever the login left there.
	xwtest::drainMessages();
	qvtest::HandlerPtr theCarol = qvclienttest::loggedOn(shared(), "carol", "carol-pw-8");
	ASSERT_TRUE(theCarol);
	// The escape character is sent raw and must be reported as the four visible characters \x1B,
	// so that a terminal showing the text does not obey it as a clear-screen sequence.
	vuzNReqSendMessage theMessage("Maintenance at noon.\x1b[2J");
	ASSERT_EQ(qvtest::runRequest(*theCarol, theMessage), 0);
	// No idle step: it would show the message and take it off the queue.
	bool theFound = false;
	// The message arrives on its own time, so the queue is emptied again every 50 ms, for about 5
	// s at most.
	for (int i = 0; i < 100 && !theFound; ++i)
	{
		qvMessageReporter::messageLevel theLevel = 0;
		qvMessage theReported;
		while (qvMessageReporter::getFirstMessage(theLevel, theReported))
			if (theLevel == qvMessageReporter::level_info &&
			    theReported.buildMessage() == "Maintenance at noon.\\x1B[2J")
				theFound = true;
		if (!theFound)
			qvThread::sleep(50);
	}
	EXPECT_TRUE(theFound);
}

TEST_F(UserSessionTest, TheDisconnectThreadEmptiesTheCacheAndClosesTheConnection)
{
	logInAlice();
	// Makes sure the server counts alice first; without this the 0 expected at the end would prove
	// nothing.
	ASSERT_TRUE(sessionsBecome(1));
	// Has to exist before the thread runs, or it would miss the notification.
	xwtest::Receiver* const theListener = xwtest::makeWindow(xwtest::app());
	const outcome theOutcome = runThread(new xwDisconnectThread(false), 11);
	// This thread ends without success even when all went well; the code of 0 tells that from an
	// error.
	EXPECT_FALSE(theOutcome.itsSuccess);
	EXPECT_EQ(theOutcome.itsCode, 0);
	EXPECT_FALSE(gUser.isLoggedIn());
	EXPECT_EQ(gUser.getWexholdConnection(), nullptr);
	// The notification may come after the thread's end, so idle steps go on until something has
	// arrived.
	ASSERT_TRUE(xwtest::idleUntil([&] { return !theListener->itsReceived.empty(); }));
	size_t theServerChanges = 0;
	// The type of change travels in the data pointer itself, so it is compared as a value and
	// never followed.
	for (const auto& theNotification : theListener->itsReceived)
		if (theNotification.itsID == xwConfiguration::kChangeNotification &&
		    theNotification.itsData == reinterpret_cast<void*>(xwConfiguration::change_servers))
			++theServerChanges;
	EXPECT_EQ(theServerChanges, 1u);
	EXPECT_EQ(gConfig.countServers(), 0u);
	// The client's own state is checked above; this checks that the server has dropped the session
	// too.
	EXPECT_TRUE(sessionsBecome(0));
	theListener->attemptClose(false);
}

TEST_F(UserSessionTest, ClosingTheManagerWindowLogsOff)
{
	logInAlice();
	ASSERT_TRUE(sessionsBecome(1));
	xwManagerWindow* const theManager = xwtest::makeWindow<xwManagerWindow>(xwtest::app());
	// The login went through the fixture and not through this window, so the window has to be told
	// of it.
	theManager->userHasLoggedIn();
	theManager->attemptClose(false);
	// The window waits in its clean-up for the disconnect thread, then goes.
	const auto theAlive = [theManager] {
		// Looks for the address among the open windows and never dereferences theManager, which
		// may already be deleted.
		for (unsigned i = 0; i < xwWindow::countWindows(); ++i)
			if (xwWindow::getNthWindow(i) == theManager)
				return true;
		return false;
	};
	EXPECT_TRUE(xwtest::idleUntil([&] { return !theAlive() && !gUser.isLoggedIn(); }));
	EXPECT_EQ(gUser.getWexholdConnection(), nullptr);
	EXPECT_TRUE(sessionsBecome(0));
}

TEST_F(UserSessionTest, TheLoginWindowChecksItsFields)
{
	LoginSkin* const theSkin = openLoginWindow();
	xwWexholdLoginWindow* const theWindow = theSkin->window();
	ASSERT_EQ(theSkin->itsEvents.size(), 1u);
	EXPECT_EQ(theSkin->itsEvents[0], "setup   ");
	struct fieldCase
	{
		const char* itsServer;
		const char* itsUser;
		const char* itsPassword;
		const char* itsHighlighted;
		const char* itsText;
	};
	// Each case leaves exactly one field empty, so the highlighted field and the text can only
	// come from that one.
	const fieldCase theCases[] = {{"", "alice", "pw", "server", "Please enter a server name."},
	                              {"127.0.0.1", "", "pw", "user", "Please enter a user name."},
	                              {"127.0.0.1", "alice", "", "password", "Please enter a password."}};
	for (const fieldCase& theCase : theCases)
	{
		SCOPED_TRACE(theCase.itsText);
		// Drops the setup event and those of the case before, so that the comparison below sees
		// this attempt alone.
		theSkin->itsEvents.clear();
		try
		{
			theWindow->loginToServer(theCase.itsServer, theCase.itsUser, theCase.itsPassword, false, true);
			ADD_FAILURE() << "no exception";
		}
		catch (const qvException& theException)
		{
			EXPECT_EQ(theException.code(), 2049);
			EXPECT_STREQ(theException.what(), theCase.itsText);
		}
		EXPECT_EQ(theSkin->itsEvents, std::vector<std::string>{theCase.itsHighlighted});
		// The server name is remembered even when the attempt is refused, and so is an empty one.
		EXPECT_EQ(theWindow->getLastServerName(), theCase.itsServer);
		// The check comes before any thread is started.
		EXPECT_EQ(theWindow->countThreads(), 0u);
	}
	theWindow->attemptClose(false);
}

TEST_F(UserSessionTest, TheDefaultAccountIsOfferedOnlyWhenItIsConfigured)
{
	qvtest::StandinProcess theInitial(QV_STANDIN_BINARY, standinOptions("initial-state.json"));
	ASSERT_TRUE(theInitial.start());
	qvProperties& theLocal = xwtest::app()->getLocalPrefs();
	struct offerCase
	{
		bool itsConfigured;
		int itsAnswer;
		bool itsAsked;
	};
	// The first case scripts a yes although no question is expected: if one came up, it would be
	// accepted and show as an extra login in the journal.
	const offerCase theCases[] = {{false, qvDialogManager::answer_yes, false},
	                              {true, qvDialogManager::answer_no, true},
	                              {true, qvDialogManager::answer_yes, true}};
	for (const offerCase& theCase : theCases)
	{
		SCOPED_TRACE(std::to_string(theCase.itsConfigured) + " " + std::to_string(theCase.itsAnswer));
		if (theCase.itsConfigured)
		{
			theLocal.putString(xwWexholdLoginWindow::kDefaultUserKey, "carol");
			theLocal.putString(xwWexholdLoginWindow::kDefaultPasswordKey, "carol-pw-8");
		}
		xwtest::dialogManager().itsShown.clear();
		// Replaces the script instead of adding to it, because the first round leaves its answer
		// unused.
		xwtest::dialogManager().itsAnswers = {theCase.itsAnswer};
		// The journal grows over the rounds, so only the difference counts: the first two rounds
		// add one login each, and the third starts at 2 and must end at 4.
		const size_t theLogins = qvclienttest::journalLines(theInitial, "Login").size();
		LoginSkin* const theSkin = openLoginWindow();
		xwWexholdLoginWindow* const theWindow = theSkin->window();
		theWindow->loginToServer(serverText(theInitial), "alice", "wrong", false, true);
		// The quiet end of the refused login, then the question (or none).
		ASSERT_TRUE(xwtest::idleUntil([&] { return theWindow->countThreads() == 0 && !theSkin->itsEvents.empty() &&
		                                           (theSkin->itsEvents.back() == "clear" ||
		                                            !xwtest::dialogManager().itsShown.empty()); }));
		// A yes starts a second login after the first wait is over, so the threads have to be
		// waited for again.
		ASSERT_TRUE(xwtest::idleUntil([&] { return theWindow->countThreads() == 0; }, 20000));
		const auto& theShown = xwtest::dialogManager().itsShown;
		// Error boxes are recorded with an "Error: " prefix, so one shown first would not be taken
		// for the question.
		const bool theAsked =
		    !theShown.empty() &&
		    theShown[0] == "The server is still in its initial state. Do you want to log in with the default account?";
		EXPECT_EQ(theAsked, theCase.itsAsked);
		const auto theLines = qvclienttest::journalLines(theInitial, "Login");
		if (theCase.itsAsked && theCase.itsAnswer == qvDialogManager::answer_yes)
		{
			// Two new logins: the refused one of alice, then the one with the default account,
			// which must be the last line.
			ASSERT_EQ(theLines.size(), theLogins + 2) << theInitial.journal();
			EXPECT_NE(theLines.back().find("user=\"carol\""), std::string::npos) << theLines.back();
		}
		else
		{
			EXPECT_EQ(theLines.size(), theLogins + 1);
			EXPECT_EQ(theSkin->itsEvents.back(), "clear");
		}
		// The preferences belong to the application, which outlives this test, so the keys must
		// not stay for the next round or another test.
		theLocal.erase(xwWexholdLoginWindow::kDefaultUserKey);
		theLocal.erase(xwWexholdLoginWindow::kDefaultPasswordKey);
		theWindow->attemptClose(false);
		// The condition never holds, so this simply runs idle steps for the full 50 ms, 11 of
		// them, to let the closed window go.
		xwtest::idleUntil([] { return false; }, 50);
		// The last round is logged on as carol; the connection is closed here while theInitial
		// still runs, as it is gone before TearDown.
		logOff();
		xwtest::drainMessages();
	}
}
