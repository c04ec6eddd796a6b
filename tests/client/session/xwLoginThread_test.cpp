// The login thread against the stand-in: where it connects, the version check, the connection's
// time-outs, failed credentials, a login that is stopped half-way, and what a re-login skips.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>

#include "controllers/xwApplication.h"
#include "netobjects/qvNetObjectHandler.h"
#include "qvBuildInfo.h"
#include "support/qvLoopback.h"
#include "users/xwUserInfo.h"
#include "xwSessionTest.h"

using namespace sessiontest;

namespace
{
class LoginThreadTest : public SharedStandinTest<LoginThreadTest>
{
};
}

TEST_F(LoginThreadTest, ThePortAfterAColonIsUsedAndTheUserIsRecorded)
{
	qvtest::StandinProcess& theStandin = shared();
	ASSERT_TRUE(theStandin.running());
	const loginRun theRun = logIn(serverText(theStandin), "alice", "alice-pw-7", false);
	ASSERT_TRUE(theRun.itsOutcome.itsSuccess) << theRun.itsOutcome.itsText;
	EXPECT_TRUE(gUser.isLoggedIn());
	EXPECT_TRUE(gUser.isWexholdConnectionActive());
	EXPECT_EQ(gUser.getHost(), "127.0.0.1");
	EXPECT_EQ(gUser.getPort(), theStandin.port());
	EXPECT_EQ(gUser.getPassword(), "alice-pw-7");
	EXPECT_EQ(gUser.getClientType(), vuzClientType_commandLine);
	EXPECT_EQ(gUser.getPlatform(), platform_linux64);
	EXPECT_TRUE(gUser.getWexholdConnection()->connectionAuthenticated());
	EXPECT_EQ(theRun.itsResult.itsReplyText, "Hello.");
	EXPECT_FALSE(theRun.itsResult.itsInitialState);
	// Without data loading: no session, data, preferences or versions.
	EXPECT_EQ(theRun.itsTexts, (std::vector<std::string>{"Connecting to server ...", "Authenticating User...",
	                                                     "Cleaning up..."}));
	const std::string theJournal = theStandin.journal();
	EXPECT_EQ(qvclienttest::journalLines(theStandin, "Login").size() >= 1, true);
	EXPECT_EQ(theJournal.find("name=GetSessionInfo"), std::string::npos) << theJournal;

	// What a reconnection needs stays after the connection is closed.
	gUser.closeWexholdConnection(nullptr);
	EXPECT_FALSE(gUser.isLoggedIn());
	EXPECT_EQ(gUser.getWexholdConnection(), nullptr);
	EXPECT_EQ(gUser.getHost(), "127.0.0.1");
	EXPECT_EQ(gUser.getPort(), theStandin.port());
	EXPECT_EQ(gUser.getPassword(), "alice-pw-7");
}

TEST_F(LoginThreadTest, ConnectionTimeoutFromTheLocalPreferences)
{
	qvtest::StandinProcess& theStandin = shared();
	ASSERT_TRUE(theStandin.running());
	struct timeoutCase
	{
		const char* itsPreference;
		un32 itsTimeout;
		un32 itsHello;
	};
	const timeoutCase theCases[] = {{nullptr, 240000, 80000}, {"10000", 240000, 80000}, {"300000", 300000, 100000}};
	qvProperties& theLocal = xwtest::app()->getLocalPrefs();
	for (const timeoutCase& theCase : theCases)
	{
		SCOPED_TRACE(theCase.itsPreference ? theCase.itsPreference : "none");
		if (theCase.itsPreference)
			theLocal.putString("ConnectionTimeout", theCase.itsPreference);
		else
			theLocal.erase("ConnectionTimeout");
		const loginRun theRun = logIn(serverText(theStandin), "alice", "alice-pw-7", false);
		theLocal.erase("ConnectionTimeout");
		ASSERT_TRUE(theRun.itsOutcome.itsSuccess) << theRun.itsOutcome.itsText;
		EXPECT_EQ(gUser.getWexholdConnection()->getTimeoutValue(), theCase.itsTimeout);
		EXPECT_EQ(gUser.getWexholdConnection()->getHelloValue(), theCase.itsHello);
		logOff();
	}
}

TEST_F(LoginThreadTest, FailuresBeforeTheLogOn)
{
	qvtest::StandinProcess theOld(QV_STANDIN_BINARY, standinOptions("version-0408.json"));
	qvtest::StandinProcess theUnknown(QV_STANDIN_BINARY, standinOptions("version-0500.json"));
	ASSERT_TRUE(theOld.start());
	ASSERT_TRUE(theUnknown.start());
	const std::string theOwn = qv::build_info::getVersion();
	struct failureCase
	{
		std::string itsServer;
		un16 itsCode;
		std::string itsText;
	};
	const failureCase theCases[] = {
	    {"127.0.0.1:99999", 518, "\"127.0.0.1:99999\" is not a legal hostname."},
	    {"a:b:c", 518, "\"a:b:c\" is not a legal hostname."},
	    {serverText(theOld), 775,
	     "Unable to connect to the Corvane Central server at \"127.0.0.1\" because it is version 4.6 but this copy of "
	     "the Corvane Management Console is version " + theOwn + "."},
	    {serverText(theUnknown), 775,
	     "Unable to connect to the Corvane Central server at \"127.0.0.1\" because it is version (unknown) but this copy "
	     "of the Corvane Management Console is version " + theOwn + "."},
	};
	for (const failureCase& theCase : theCases)
	{
		SCOPED_TRACE(theCase.itsServer);
		const loginRun theRun = logIn(theCase.itsServer, "alice", "alice-pw-7", false);
		EXPECT_FALSE(theRun.itsOutcome.itsSuccess);
		EXPECT_EQ(theRun.itsOutcome.itsCode, theCase.itsCode);
		EXPECT_EQ(theRun.itsOutcome.itsText, theCase.itsText);
		// Every failure after the connection was made closes it.
		EXPECT_FALSE(gUser.isLoggedIn());
		EXPECT_EQ(gUser.getWexholdConnection(), nullptr);
	}
	EXPECT_TRUE(qvclienttest::journalLines(theOld, "Login").empty()) << theOld.journal();
}

namespace
{
// A listener on the default port of a loopback address (of 127.0.0.0/8) that nothing else holds:
// the port is the one under test, so the address is the free part. Random addresses, a bounded
// number of tries; the address in outHost.
qvtest::RawSocket listenOnTheDefaultPort(std::string& outHost)
{
	std::mt19937 theRandom{std::random_device{}()};
	std::uniform_int_distribution<int> theOctet(1, 254);
	for (int theTry = 0; theTry < 32; ++theTry)
	{
		qvtest::RawSocket theListener(::socket(AF_INET, SOCK_STREAM, 0));
		if (!theListener.isValid())
			return theListener;
		const std::string theHost = "127." + std::to_string(theOctet(theRandom)) + "." +
		                            std::to_string(theOctet(theRandom)) + "." + std::to_string(theOctet(theRandom));
		sockaddr_in theAddress{};
		theAddress.sin_family = AF_INET;
		theAddress.sin_port = htons(xwUserInfo::kDefaultPort);
		if (::inet_pton(AF_INET, theHost.c_str(), &theAddress.sin_addr) != 1)
			continue;
		if (::bind(theListener.get(), reinterpret_cast<sockaddr*>(&theAddress), sizeof(theAddress)) == 0 &&
		    ::listen(theListener.get(), 4) == 0)
		{
			outHost = theHost;
			return theListener;
		}
	}
	return qvtest::RawSocket();
}
}

TEST_F(LoginThreadTest, APlainHostGoesToTheDefaultPort)
{
	std::string theHost;
	qvtest::RawSocket theListener = listenOnTheDefaultPort(theHost);
	ASSERT_TRUE(theListener.isValid()) << "no loopback address with the port " << xwUserInfo::kDefaultPort
	                                   << " free: " << std::strerror(errno);
	qvtest::RawSocket theAccepted;
	xwWexholdLoginThread::loginResult theResult;
	ThreadOwner* const theOwner = launch(new xwWexholdLoginThread(theHost, "alice", "alice-pw-7",
	                                                              vuzClientType_commandLine, theResult, false, false,
	                                                              false));
	for (int theTry = 0; theTry < 50 && !theAccepted.isValid(); ++theTry)
	{
		xwtest::app()->doIdle();
		theAccepted = theListener.accept(100);
	}
	EXPECT_TRUE(theAccepted.isValid()) << "nothing connected to " << theHost << ":" << xwUserInfo::kDefaultPort;
	// No handshake from this side: the connection fails.
	theAccepted.close();
	theListener.close();
	const outcome theOutcome = waitForEnd(theOwner);
	EXPECT_FALSE(theOutcome.itsSuccess);
	EXPECT_NE(theOutcome.itsCode, 0);
	EXPECT_FALSE(gUser.isLoggedIn());
}

TEST_F(LoginThreadTest, WrongCredentials)
{
	qvtest::StandinProcess theInitial(QV_STANDIN_BINARY, standinOptions("initial-state.json"));
	ASSERT_TRUE(theInitial.start());
	qvtest::StandinProcess& theNormal = shared();
	ASSERT_TRUE(theNormal.running());
	// Against a server in its initial state the refusal ends quietly, for the owner to offer the
	// default account.
	const loginRun theQuiet = logIn(serverText(theInitial), "alice", "wrong", false);
	EXPECT_FALSE(theQuiet.itsOutcome.itsSuccess);
	EXPECT_EQ(theQuiet.itsOutcome.itsCode, 0) << theQuiet.itsOutcome.itsText;
	EXPECT_TRUE(theQuiet.itsResult.itsInitialState);
	EXPECT_FALSE(gUser.isLoggedIn());
	EXPECT_EQ(gUser.getWexholdConnection(), nullptr);

	const loginRun theLoud = logIn(serverText(theNormal), "alice", "wrong", false);
	EXPECT_FALSE(theLoud.itsOutcome.itsSuccess);
	EXPECT_EQ(theLoud.itsOutcome.itsCode, 16394);
	EXPECT_EQ(theLoud.itsOutcome.itsText, "The user name or the password is not valid.");
	EXPECT_FALSE(theLoud.itsResult.itsInitialState);
	EXPECT_EQ(gUser.getWexholdConnection(), nullptr);
}

TEST_F(LoginThreadTest, AStopAfterTheLogOnClosesTheConnection)
{
	qvtest::StandinProcess theStandin(QV_STANDIN_BINARY, standinOptions("slow-privileges.json"));
	ASSERT_TRUE(theStandin.start());
	xwWexholdLoginThread::loginResult theResult;
	auto* const theThread = new xwWexholdLoginThread(serverText(theStandin), "alice", "alice-pw-7",
	                                                 vuzClientType_commandLine, theResult, false, true, true);
	ThreadOwner* const theOwner = launch(theThread);
	// Logged on, and waiting for the slow privileges of the session step.
	ASSERT_TRUE(xwtest::idleUntil([] { return gUser.isLoggedIn(); }, 20000));
	qvThread::sleep(200);
	theThread->stop(qvThread::stopReason_requested, false);
	const outcome theOutcome = waitForEnd(theOwner);
	EXPECT_FALSE(theOutcome.itsSuccess);
	EXPECT_EQ(theOutcome.itsCode, 257);
	EXPECT_FALSE(gUser.isLoggedIn());
	EXPECT_EQ(gUser.getWexholdConnection(), nullptr);
}
