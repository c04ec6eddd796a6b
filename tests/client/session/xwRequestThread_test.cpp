// The request and command threads against the stand-in: the retry after a refusal, a stop while a
// reply is slow, the queue's error rules, and the silent re-login after the connection dropped.
#include <atomic>
#include <chrono>
#include <thread>

#include "net/qvServerKeyStore.h"
#include "engine/xwThreadLauncher.h"
#include "net/qvIPEndpoint.h"
#include "netobjects/qvConnectionInfo.h"
#include "netobjects/qvNetObjectHandler.h"
#include "netobjects/qvNetPacketLayer.h"
#include "netrequests/vuzNReqLogin.h"
#include "netrequests/vuzNReqGetSessionInfo.h"
#include "netrequests/vuzNReqGetUserConfiguration.h"
#include "netrequests/vuzNReqGetUserPrivileges.h"
#include "support/qvLoopback.h"
#include "support/qvRawRequest.h"
#include "threads/xwCommandThread.h"
#include "users/xwUserInfo.h"
#include "xwSessionTest.h"

using namespace sessiontest;

namespace
{
class RequestThreadTest : public SessionTest
{
protected:
	// A stand-in of its own with the fixture, and alice logged on to it with her session record
	// (which names the user of a re-login).
	void startAndLogIn(qvtest::StandinProcess& ioStandin)
	{
		// The ASSERT macros leave the enclosing function with a plain return, so this helper has
		// to return void and gives its results through gUser and ioStandin.
		ASSERT_TRUE(ioStandin.start());
		const loginRun theRun = logIn(serverText(ioStandin), "alice", "alice-pw-7", false);
		ASSERT_TRUE(theRun.itsOutcome.itsSuccess) << theRun.itsOutcome.itsText;
		// Fills the session info inside gUser itself, not a copy. The name check below confirms
		// that the record arrived, as a later silent re-login depends on it.
		const outcome theSession = runThread(new FunctionRequestThread([](FunctionRequestThread& inThread) {
			un32 theFirst = 0, theSecond = 0;
			vuzNReqGetSessionInfo theRequest(false, gUser.getSessionInfo(), theFirst, theSecond);
			inThread.doRequest(theRequest, true, nullptr, true);
		}));
		ASSERT_TRUE(theSession.itsSuccess) << theSession.itsText;
		ASSERT_EQ(gUser.getCurrentUserName(), "alice");
	}
	static size_t count(const qvtest::StandinProcess& inStandin, const std::string& inName)
	{
		return qvclienttest::journalLines(inStandin, inName).size();
	}
	// Until the client has seen its connection end (the stand-in went away).
	static bool connectionDropped()
	{
		// Callers wait for this before their next request, so that the request starts with the
		// loss already known to gUser. The result must be asserted, because the wait is limited
		// and gives false when the connection still counts as active.
		return xwtest::idleUntil([] { return !gUser.isWexholdConnectionActive(); }, 10000);
	}
};

// A command thread with one request of the privileges, owned by the thread.
xwCommandThread* privilegesThread()
{
	return new xwCommandThread(new vuzNReqGetUserPrivileges(), true);
}
}

// The thread meets the refusal, logs on again over a new connection and repeats the request there,
// all without the caller noticing: the outcome is a success with code 0.
TEST_F(RequestThreadTest, ARefusalIsRetriedOnceAfterASilentReconnect)
{
	qvtest::StandinProcess theStandin(QV_STANDIN_BINARY, standinOptions("refused-once.json"));
	startAndLogIn(theStandin);
	// Kept only to compare addresses. The reconnect replaces this handler, so the pointer must not
	// be dereferenced once the thread has run.
	qvNetObjectHandler* const theFirst = gUser.getWexholdConnection();
	const outcome theOutcome = runThread(privilegesThread());
	EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
	EXPECT_EQ(theOutcome.itsCode, 0);
	EXPECT_TRUE(gUser.isWexholdConnectionActive());
	EXPECT_NE(gUser.getWexholdConnection(), theFirst);
	const auto theLines = qvclienttest::journalLines(theStandin, "GetUserPrivileges");
	ASSERT_EQ(theLines.size(), 2u) << theStandin.journal();
	EXPECT_NE(theLines[0].find("result=1037"), std::string::npos);
	EXPECT_NE(theLines[1].find("result=0"), std::string::npos);
	// One login from the fixture and one from the silent reconnect.
	EXPECT_EQ(count(theStandin, "Login"), 2u);
	EXPECT_TRUE(gUser.canAdminDNS());
}

// One retry is the limit. The second refusal is passed on with its own code and text, and the
// journal shows two attempts, not three.
TEST_F(RequestThreadTest, ARefusalTwiceIsTheError)
{
	qvtest::StandinProcess theStandin(QV_STANDIN_BINARY, standinOptions("refused-twice.json"));
	startAndLogIn(theStandin);
	const outcome theOutcome = runThread(privilegesThread());
	EXPECT_FALSE(theOutcome.itsSuccess);
	EXPECT_EQ(theOutcome.itsCode, 1037);
	EXPECT_EQ(theOutcome.itsText, "The server does not take requests now.");
	EXPECT_EQ(count(theStandin, "GetUserPrivileges"), 2u);
	// The connection that refused is closed.
	EXPECT_FALSE(gUser.isLoggedIn());
}

TEST_F(RequestThreadTest, WithoutRetryARefusalFailsAtOnceAndKeepsTheConnection)
{
	qvtest::StandinProcess theStandin(QV_STANDIN_BINARY, standinOptions("refused-once.json"));
	startAndLogIn(theStandin);
	qvNetObjectHandler* const theConnection = gUser.getWexholdConnection();
	// Starts as true, so that the false expected below can only come from the call.
	bool theAnswer = true;
	const outcome theOutcome = runThread(new FunctionRequestThread([&theAnswer](FunctionRequestThread& inThread) {
		vuzNReqGetUserPrivileges theRequest;
		// The second argument, false, makes a failure come back as the return value, so the
		// assignment is still reached. The null connection stands for the user's own, and the last
		// argument, false, switches the retry off.
		theAnswer = inThread.doRequest(theRequest, false, nullptr, false);
	}));
	EXPECT_FALSE(theAnswer);
	EXPECT_EQ(theOutcome.itsCode, 1037);
	EXPECT_EQ(gUser.getWexholdConnection(), theConnection);
	EXPECT_TRUE(gUser.isWexholdConnectionActive());
	EXPECT_EQ(count(theStandin, "GetUserPrivileges"), 1u);
	EXPECT_EQ(count(theStandin, "Login"), 1u);
}

TEST_F(RequestThreadTest, AStopDuringASlowReplyCancelsTheRequest)
{
	qvtest::StandinProcess theStandin(QV_STANDIN_BINARY, standinOptions("slow-privileges.json"));
	startAndLogIn(theStandin);
	// Atomic because the worker thread sets it while the test's thread polls it.
	std::atomic<bool> theSent{false};
	auto* const theThread = new FunctionRequestThread([&theSent](FunctionRequestThread& inThread) {
		// On this thread's stack: the handler must be done with it before the frame goes.
		vuzNReqGetUserPrivileges theRequest;
		// Set before the call, since doRequest does not return while the reply is outstanding. It
		// therefore says that the request is about to go out, not that it has gone.
		theSent = true;
		inThread.doRequest(theRequest, true, nullptr, true);
	});
	// Taken before the launch, so the measured time also contains the thread's start and the pause
	// below. The limit of 15 s still lies clearly under the reply's delay.
	const auto theStart = std::chrono::steady_clock::now();
	ThreadOwner* const theOwner = launch(theThread);
	ASSERT_TRUE(xwtest::idleUntil([&] { return theSent.load(); }));
	// Gives the request time to get from the flag to the server. Without the pause the stop could
	// come before anything was sent, and the test would not cover a wait for a reply.
	qvThread::sleep(300);
	// The last use of the raw pointer, made before waitForEnd while the slow reply still holds the
	// thread.
	theThread->stop(qvThread::stopReason_requested, false);
	const outcome theOutcome = waitForEnd(theOwner);
	EXPECT_FALSE(theOutcome.itsSuccess);
	EXPECT_EQ(theOutcome.itsCode, 257);
	// Well before the reply's delay of 20 s.
	EXPECT_LT(std::chrono::steady_clock::now() - theStart, std::chrono::seconds(15));
	// The connection goes on serving.
	EXPECT_TRUE(gUser.isWexholdConnectionActive());
}

TEST_F(RequestThreadTest, AQueueWhoseSecondEntryFails)
{
	qvtest::StandinProcess theStandin(QV_STANDIN_BINARY, standinOptions("privileges-fail.json"));
	startAndLogIn(theStandin);
	for (const bool theContinue : {true, false})
	{
		SCOPED_TRACE(theContinue ? "continue on error" : "stop at the error");
		// The journal grows over both rounds, so each round needs its own starting count. With n
		// lines before it, the first round expects n + 1 and the second n.
		const size_t theBefore = count(theStandin, "GetUserConfiguration");
		// The requests write into these locals by reference. They stay valid because runThread
		// comes back only after the thread has ended, still within this round.
		vuzSessionInfo theSession;
		un32 theFirst = 0, theSecond = 0;
		qvProperties theConfiguration;
		auto* const theThread = new xwCommandThread(new vuzNReqGetSessionInfo(false, theSession, theFirst, theSecond));
		// The flag belongs to the entry that fails: it decides whether the queue goes on after
		// this entry's own error. The flag of the last entry has no effect here, as nothing
		// follows it.
		theThread->addRequest(new vuzNReqGetUserPrivileges(), theContinue, true);
		theThread->addRequest(new vuzNReqGetUserConfiguration(7, theConfiguration), false, true);
		const outcome theOutcome = runThread(theThread);
		EXPECT_FALSE(theOutcome.itsSuccess);
		// Going on does not hide the error. Even when the third request is sent after it, the
		// thread ends with the code and text of the second.
		EXPECT_EQ(theOutcome.itsCode, 4711);
		EXPECT_EQ(theOutcome.itsText, "Privileges are locked.");
		// What an earlier entry delivered is kept although the thread as a whole failed.
		EXPECT_EQ(theSession.userName, "alice");
		EXPECT_EQ(count(theStandin, "GetUserConfiguration"), theBefore + (theContinue ? 1 : 0));
	}
	// An empty queue succeeds at once.
	const outcome theEmpty = runThread(new xwCommandThread());
	// With no entry there is nothing that can fail, so the outcome is a success and not an error
	// about a missing request.
	EXPECT_TRUE(theEmpty.itsSuccess);
	EXPECT_EQ(theEmpty.itsCode, 0);
}

TEST_F(RequestThreadTest, TheNextRequestReLogsInAfterTheConnectionDropped)
{
	qvtest::StandinProcess theStandin(QV_STANDIN_BINARY, standinOptions("session.json"));
	startAndLogIn(theStandin);
	// The restart ends the connection but leaves a server to log on to, so the next request can
	// recover by itself.
	ASSERT_TRUE(theStandin.restart());
	ASSERT_TRUE(connectionDropped());
	const outcome theOutcome = runThread(privilegesThread());
	EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
	EXPECT_TRUE(gUser.isLoggedIn());
	// The restarted stand-in's journal goes on in the same file.
	const auto theLogins = qvclienttest::journalLines(theStandin, "Login");
	ASSERT_EQ(theLogins.size(), 2u) << theStandin.journal();
	EXPECT_NE(theLogins[1].find("user=\"alice\""), std::string::npos) << theLogins[1];
	EXPECT_NE(theLogins[1].find("result=0"), std::string::npos) << theLogins[1];
	// The re-login went to the same port as the first login.
	EXPECT_EQ(gUser.getPort(), theStandin.port());
}

TEST_F(RequestThreadTest, AFailedReLoginIsTheClosedConnection)
{
	qvtest::StandinProcess theStandin(QV_STANDIN_BINARY, standinOptions("session.json"));
	startAndLogIn(theStandin);
	// Nothing listens any more, so the re-login cannot succeed. The user gets the message about
	// the closed connection, not the detail of why the login attempt failed.
	theStandin.stop();
	ASSERT_TRUE(connectionDropped());
	const outcome theOutcome = runThread(privilegesThread());
	EXPECT_FALSE(theOutcome.itsSuccess);
	EXPECT_EQ(theOutcome.itsCode, 514);
	EXPECT_EQ(theOutcome.itsText,
	          "Connection to Corvane Central has been closed.  Please check your network connection and try again.");
	EXPECT_FALSE(gUser.isLoggedIn());
}

TEST_F(RequestThreadTest, AServerWithAnotherKeyGetsNoPassword)
{
	qvtest::StandinProcess theStandin(QV_STANDIN_BINARY, standinOptions("session.json"));
	startAndLogIn(theStandin);
	// Keys are stored under a name made from host and port, so a different server on the same port
	// is checked against the first one's key.
	const std::string theServer = qvServerKeyStore::serverName("127.0.0.1", theStandin.port());
	const std::string theTrusted = qvServerKeyStore::defaultStore().getFingerprint(theServer);
	ASSERT_FALSE(theTrusted.empty());
	// Has to come before the second server starts, since both use the same port.
	theStandin.stop();
	ASSERT_TRUE(connectionDropped());
	// Another server on the same port, with a key of its own and a fresh data directory.
	qvtest::StandinProcess theOther(QV_STANDIN_BINARY, standinOptions("session.json").port(theStandin.port()).keyBits(1024));
	ASSERT_TRUE(theOther.start());
	// Its helper forgot the key recorded for the port; the client still trusts the first one.
	ASSERT_TRUE(qvServerKeyStore::defaultStore().trustKey(theServer, theTrusted));

	const outcome theOutcome = runThread(privilegesThread());
	// The silent re-login reports its key failure only as the closed connection, 514. The direct
	// login below is needed to see the actual reason, 515.
	EXPECT_EQ(theOutcome.itsCode, 514);
	EXPECT_FALSE(gUser.isLoggedIn());
	// The same login with the saved data fails at the key check.
	const loginRun theRun = logIn(serverText(theOther), "alice", gUser.getPassword(), false);
	EXPECT_EQ(theRun.itsOutcome.itsCode, 515) << theRun.itsOutcome.itsText;
	// The refusal names the server and both fingerprints.
	const std::string theStart = "The server \"" + theServer + "\" sent a key with the fingerprint ";
	ASSERT_EQ(theRun.itsOutcome.itsText.compare(0, theStart.size(), theStart), 0) << theRun.itsOutcome.itsText;
	// Skips the 64 characters of the new key's fingerprint, which the test does not know in
	// advance, and compares the rest of the message exactly.
	EXPECT_EQ(theRun.itsOutcome.itsText.substr(theStart.size() + 64),
	          ", but the key trusted for it has the fingerprint " + theTrusted +
	              ". The connection was closed before anything was sent to the server.");
	// The key check comes before the login request, so the password never reached the other
	// server.
	EXPECT_TRUE(qvclienttest::journalLines(theOther, "Login").empty()) << theOther.journal();
	// The default store is shared, so the entry is removed to keep it from affecting a later
	// server on this port.
	qvServerKeyStore::defaultStore().forget(theServer);
}

TEST_F(RequestThreadTest, TwoThreadsMeetingTheDroppedConnectionLogInOnce)
{
	qvtest::StandinProcess theStandin(QV_STANDIN_BINARY, standinOptions("session.json"));
	startAndLogIn(theStandin);
	ASSERT_TRUE(theStandin.restart());
	ASSERT_TRUE(connectionDropped());
	ThreadOwner* const theOwner = xwtest::makeWindow<ThreadOwner>(xwtest::app());
	// Both threads are launched before the test waits for either, so that they can find the
	// connection gone at the same time.
	for (int i = 0; i < 2; ++i)
		xwThreadLauncher::launchThread(privilegesThread(), qvMessage("privileges"), theOwner, 9);
	std::vector<outcome> theOutcomes;
	// Waits for two ends and collects both outcomes; the return value is the last of them.
	const outcome theLast = waitForEnd(theOwner, 2, &theOutcomes);
	ASSERT_EQ(theOutcomes.size(), 2u);
	for (const outcome& theOutcome : theOutcomes)
		EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
	EXPECT_TRUE(theLast.itsSuccess);
	// The fixture's login plus one that both threads share. A count of 3 would mean that each
	// thread had logged on for itself.
	EXPECT_EQ(count(theStandin, "Login"), 2u) << theStandin.journal();
	EXPECT_EQ(count(theStandin, "GetUserPrivileges"), 2u);
}

TEST_F(RequestThreadTest, ARefusalOnAGivenConnectionClosesTheUsersConnectionToo)
{
	qvtest::StandinProcess theStandin(QV_STANDIN_BINARY, standinOptions("refused-once.json"));
	startAndLogIn(theStandin);
	bool theAnswer = false;
	const un16 thePort = theStandin.port();
	const vuzClientType theClientType = gUser.getClientType();
	const outcome theOutcome =
	    runThread(new FunctionRequestThread([&theAnswer, thePort, theClientType](FunctionRequestThread& inThread) {
		    // A connection of the thread's own, logged on as the login thread does it.
		    qvConnectionInfo theInfo;
		    // The pointer owns the handler, so this connection lasts until the lambda returns and
		    // covers both requests below.
		    const qvtest::HandlerPtr theOwn(qvNetObjectHandler::connectToServer(
		        std::string(), qvIPv6::from_string("127.0.0.1"), thePort, "own", inThread.getAbortEvent(), 0, nullptr,
		        theInfo, true));
		    std::string theText;
		    bool theFlag = false;
		    vuzNReqLogin theLogin("alice", "alice-pw-7", theClientType, false, theText, theFlag);
		    inThread.doRequest(theLogin, true, theOwn.get(), false);
		    // Has to follow the successful login: this connection is set up by hand, so the thread
		    // marks it as authenticated itself before the next request.
		    theOwn->setConnectionAuthenticated(true);
		    vuzNReqGetUserPrivileges theRequest;
		    // Retry is on, but the connection is given by the caller, so the second attempt goes
		    // over it again and not over a new one.
		    theAnswer = inThread.doRequest(theRequest, false, theOwn.get(), true);
	    }));
	EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
	// Refused once, then served on the same given connection.
	EXPECT_TRUE(theAnswer);
	const auto theLines = qvclienttest::journalLines(theStandin, "GetUserPrivileges");
	ASSERT_EQ(theLines.size(), 2u) << theStandin.journal();
	EXPECT_NE(theLines[0].find("result=1037"), std::string::npos);
	EXPECT_NE(theLines[1].find("result=0"), std::string::npos);
	// The user's connection went with the refusal; the next request of the user logs on again.
	EXPECT_FALSE(gUser.isWexholdConnectionActive());
	// The fixture's login and the one on the thread's own connection; the retry itself caused
	// none.
	EXPECT_EQ(count(theStandin, "Login"), 2u);
	EXPECT_TRUE(runThread(privilegesThread()).itsSuccess);
	// The third login is the silent one for the user's connection, made by the request just
	// before.
	EXPECT_EQ(count(theStandin, "Login"), 3u);
}

TEST_F(RequestThreadTest, AnyFailureOfTheSilentReLoginIsTheClosedConnection)
{
	// The login thread of the re-login cannot even be made: the allocation fails.
	static_assert(alignof(xwWexholdLoginThread) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__,
	              "made by the plain allocation function");
	qvtest::StandinProcess theStandin(QV_STANDIN_BINARY, standinOptions("session.json"));
	startAndLogIn(theStandin);
	ASSERT_TRUE(theStandin.restart());
	ASSERT_TRUE(connectionDropped());
	bool theFailed = false;
	const outcome theOutcome = runThread(new FunctionRequestThread([&theFailed](FunctionRequestThread& inThread) {
		vuzNReqGetUserPrivileges theRequest;
		// Armed directly before the call and matched by size, so that the login thread's
		// allocation is the one to fail. An over-aligned type would use a different allocation
		// function, which the static_assert above rules out.
		sessiontest::failAllocationOfSize(sizeof(xwWexholdLoginThread));
		try
		{
			inThread.doRequest(theRequest, true, nullptr, true);
		}
		catch (...)
		{
			// Recorded on both ways out, with or without an exception. The rethrow lets the thread
			// end with its error as it would without this handler.
			theFailed = sessiontest::allocationFailed();
			throw;
		}
		theFailed = sessiontest::allocationFailed();
	}));
	// Without this check the expected 514 could have another cause, and the test would pass
	// without the allocation ever having failed.
	ASSERT_TRUE(theFailed);
	EXPECT_FALSE(theOutcome.itsSuccess);
	EXPECT_EQ(theOutcome.itsCode, 514);
	EXPECT_EQ(theOutcome.itsText,
	          "Connection to Corvane Central has been closed.  Please check your network connection and try again.");
	EXPECT_EQ(count(theStandin, "GetUserPrivileges"), 0u);
}

// A request that the server cancels, with no error of its own, fails with an error that is
// reported: without one, the thread would end unsuccessful with an empty error message, which no
// owner reports and which reads as no error at all.
TEST_F(RequestThreadTest, ARequestThePeerCancelsFailsWithAnError)
{
	qvtest::RawSocket theListener = qvtest::RawSocket::listenLoopback(AF_INET);
	auto theEndpoint = std::make_unique<qvTCPEndpoint>(nullptr, 5000);
	// Works before accept is called on the same thread, because the system completes the
	// connection in the listener's queue.
	ASSERT_EQ(theEndpoint->connect(qvIPv6::from_string("127.0.0.1"), theListener.port()), 0);
	qvtest::RawSocket thePeer = theListener.accept();
	// release() hands the endpoint over to the handler, so the unique_ptr must not delete it as
	// well.
	const qvtest::HandlerPtr theConnection(new qvNetObjectHandler(qvThread::getMainThread(), theEndpoint.release(),
	                                                              false, qvNetObjectHandler::kDefaultMaxDataSize));
	// No login takes place on this connection, so it is marked as authenticated by hand before a
	// request is sent over it.
	theConnection->setConnectionAuthenticated(true);
	theConnection->start();
	// The peer answers the first request with a cancel of it and no error code.
	std::thread theServer([&thePeer] {
		for (int i = 0; i < 100; ++i)
		{
			// A frame is '<', a length of four bytes with the highest first, the body and a
			// closing '>'. The length bytes 0, 0, 1, 4 give 260, and one byte more is read to take
			// in the '>'.
			const std::string theHead = thePeer.recvExact(5, 10000);
			if (theHead.size() != 5 || theHead[0] != '<')
				return;
			const auto* const theBytes = reinterpret_cast<const un8*>(theHead.data());
			const un32 theLength = (un32(theBytes[1]) << 24) | (un32(theBytes[2]) << 16) | (un32(theBytes[3]) << 8) | theBytes[4];
			const std::string theBody = thePeer.recvExact(theLength + 1, 10000);
			if (theBody.size() < 6)
				return;
			const auto* const theHeader = reinterpret_cast<const un8*>(theBody.data());
			// Frames with type byte 0 are passed over without an answer; the loop goes on to the
			// first one with another type.
			if (theHeader[2] == 0)
				continue;
			tagqvNetObjectHandlerHeader theCancel;
			// The cancel repeats the reference id of the request, high byte first, so that the
			// client can match it to the request that is waiting.
			theCancel.refId = static_cast<un16>((theHeader[0] << 8) | theHeader[1]);
			// Type byte 0xFF says that the real type follows in bytes 6 and 7: 0x01 and 0x2C give
			// 300. Any other value is the type itself.
			theCancel.type = theHeader[2] == 0xFF ? static_cast<un16>((theHeader[6] << 8) | theHeader[7]) : theHeader[2];
			// Marked as the last packet too, so nothing more is to be expected for this request.
			// The error stays 0, which is the case under test.
			theCancel.flags = tagqvNetObjectHandlerHeader::flag_cancel | tagqvNetObjectHandlerHeader::flag_lastPacket;
			theCancel.error = 0;
			un8 theFrame[10];
			const unsigned theSize = qvNetPacketLayer::writeFlatHeader(theCancel, theFrame);
			std::string theReply = "<";
			// Writes the length highest byte first, as it is read above: a size of 10 becomes 0,
			// 0, 0, 10.
			for (const int theShift : {24, 16, 8, 0})
				theReply += static_cast<char>((theSize >> theShift) & 0xFF);
			theReply.append(reinterpret_cast<const char*>(theFrame), theSize);
			theReply += '>';
			thePeer.sendAll(theReply);
			return;
		}
	});
	bool theAnswer = true;
	qvErrorMessage theError;
	qvNetObjectHandler* const theGiven = theConnection.get();
	const outcome theOutcome =
	    runThread(new FunctionRequestThread([&theAnswer, &theError, theGiven](FunctionRequestThread& inThread) {
		    vuzNReqGetUserPrivileges theRequest;
		    theAnswer = inThread.doRequest(theRequest, false, theGiven, false);
		    // Read inside the thread function, because the outcome does not show this error: the
		    // thread itself ends successfully.
		    theError = inThread.getThreadError();
	    }));
	// Joined before the checks. A std::thread destroyed while still joinable ends the program, and
	// the lambda uses thePeer by reference.
	theServer.join();
	EXPECT_FALSE(theAnswer);
	EXPECT_EQ(theError.itsErrorCode, 773);
	EXPECT_EQ(theError.buildMessage(), "Unable to complete operation. Netobject handler not running.");
	// The failure was handed back as a return value and the lambda finished normally, so the
	// thread counts as successful although the request was not.
	EXPECT_TRUE(theOutcome.itsSuccess);
}
