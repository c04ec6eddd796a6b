// The client's connection and log-on against stand-ins of their own: key sizes, the sessions of
// two clients, the password kept out of every log, no log-on without encryption, and the server
// key that the client recorded.
#include <gtest/gtest.h>

#include "messages/qvException.h"
#include "net/qvServerKeyStore.h"
#include "netrequests/vuzNReqGetSessionInfo.h"
#include "netrequests/vuzNReqLogin.h"
#include "netrequests/vuzNReqWho.h"
#include "support/qvRequestHarness.h"
#include "support/qvTempDirectory.h"
#include "vuzLogonStandin.h"

TEST(vuzLogonConnection, KeysOfEachSizeConnectAndLogOn)
{
	for (const un16 theBits : {1024, 2048, 4096})
	{
		qvtest::StandinProcess theStandin(QV_STANDIN_BINARY, logontest::standinOptions().keyBits(theBits));
		ASSERT_TRUE(theStandin.start()) << theBits;
		qvConnectionInfo theInfo;
		qvtest::HandlerPtr theHandler = logontest::connect(theStandin, &theInfo);
		ASSERT_TRUE(theHandler) << theBits;
		EXPECT_EQ(theInfo.itsProtocolVersion, 4128) << theBits;
		EXPECT_TRUE(vuzNReqLogin::isEncrypted(theHandler.get())) << theBits;
		std::string theText;
		EXPECT_EQ(logontest::logOn(*theHandler, "alice", "alice-secret-1", &theText), 0) << theBits << ": " << theText;
	}
}

// The same list must come back whoever asks: alice, whose session has the admin flag, and bob,
// whose session does not.
TEST(vuzLogonConnection, WhoListsBothLoggedOnClients)
{
	qvtest::StandinProcess theStandin(QV_STANDIN_BINARY, logontest::standinOptions());
	ASSERT_TRUE(theStandin.start());
	qvtest::HandlerPtr theAlice = logontest::loggedOn(theStandin, "alice", "alice-secret-1");
	qvtest::HandlerPtr theBob = logontest::loggedOn(theStandin, "bob", "bob-secret-2");
	// Connected and not logged on: not a session.
	qvtest::HandlerPtr theStranger = logontest::connect(theStandin);
	ASSERT_TRUE(theAlice && theBob && theStranger);
	for (qvNetObjectHandler* const theHandler : {theAlice.get(), theBob.get()})
	{
		// The list is appended to what the target holds.
		std::vector<vuzSessionInfo> theSessions(1);
		// The vector starts with one default element, so two sessions make a size of 1 + 2 = 3 and
		// the reply begins at index 1. A session for theStranger would make it 4.
		vuzNReqWho theWho(theSessions);
		ASSERT_EQ(qvtest::runRequest(*theHandler, theWho), 0);
		ASSERT_EQ(theSessions.size(), 3u);
		EXPECT_EQ(theSessions[1].userId, 7u);
		EXPECT_EQ(theSessions[1].userName, "alice");
		EXPECT_EQ(theSessions[1].texts, (std::vector<std::string>{"Ops", "All"}));
		EXPECT_TRUE(theSessions[1].isAdmin);
		EXPECT_EQ(theSessions[2].userId, 9u);
		EXPECT_EQ(theSessions[2].userName, "bob");
		EXPECT_EQ(theSessions[2].values, (std::vector<un32>{4}));
		EXPECT_FALSE(theSessions[2].isAdmin);
		// Index 0 is the element that was there before the request and has no client address to
		// check.
		for (size_t i = 1; i < theSessions.size(); ++i)
			EXPECT_EQ(theSessions[i].clientAddress.dottedFormat(), "127.0.0.1");
	}
}

TEST(vuzLogonConnection, NoPasswordInEitherLogOrTheJournal)
{
	// The first is alice's real password, the second a wrong one. Both are searched for below,
	// since a refused log-on could leak its password just as an accepted one could.
	const std::string thePasswords[] = {"alice-secret-1", "Wrong-Pa55word"};
	qvtest::StandinProcess theStandin(QV_STANDIN_BINARY, logontest::standinOptions());
	ASSERT_TRUE(theStandin.start());
	// Declared outside the block so that the captured lines outlive the capture.
	std::vector<std::string> theClientLog;
	{
		qvtest::LogCapture theCapture(7);
		qvtest::HandlerPtr theHandler = logontest::connect(theStandin);
		ASSERT_TRUE(theHandler);
		// The wrong password goes first on the same connection: the refusal with 16394 has to
		// leave the connection usable for the accepted log-on that follows.
		EXPECT_EQ(logontest::logOn(*theHandler, "alice", thePasswords[1]), 16394);
		EXPECT_EQ(logontest::logOn(*theHandler, "alice", thePasswords[0]), 0);
		// The connection is released while the capture still runs, so lines written during its
		// release are searched too.
		theHandler.reset();
		theClientLog = theCapture.lines();
	}
	// Waiting for this line before the stop makes sure that the log searched below reaches as far
	// as the accepted log-on.
	ASSERT_TRUE(theStandin.waitForLog("Logged on \"alice\""));
	theStandin.stop();
	const std::string theLog = theStandin.log();
	const std::string theJournal = theStandin.journal();
	// An empty client log would pass the searches below without proving anything. The two Login
	// lines do the same for the journal: one refused log-on and one accepted.
	EXPECT_FALSE(theClientLog.empty());
	EXPECT_EQ(logontest::journalLines(theStandin, "Login").size(), 2u) << theJournal;
	for (const std::string& thePassword : thePasswords)
	{
		for (const std::string& theLine : theClientLog)
			EXPECT_EQ(theLine.find(thePassword), std::string::npos) << theLine;
		EXPECT_EQ(theLog.find(thePassword), std::string::npos) << theLog;
		EXPECT_EQ(theJournal.find(thePassword), std::string::npos) << theJournal;
	}
}

TEST(vuzLogonConnection, WithoutEncryptionTheLogOnSendsNothing)
{
	qvtest::StandinProcess theStandin(QV_STANDIN_BINARY, logontest::standinOptions().plain());
	ASSERT_TRUE(theStandin.start());
	qvtest::HandlerPtr theHandler = logontest::connect(theStandin);
	ASSERT_TRUE(theHandler);
	EXPECT_FALSE(vuzNReqLogin::isEncrypted(theHandler.get()));
	// The two texts are told apart here: theText takes the failure's text, while theReplyText
	// keeps its start value unless a reply is read into it.
	std::string theText;
	std::string theReplyText = "untouched";
	EXPECT_EQ(logontest::logOn(*theHandler, "alice", "alice-secret-1", &theText, &theReplyText), 516);
	EXPECT_NE(theText.find("did not agree to encrypt the connection"), std::string::npos) << theText;
	EXPECT_EQ(theReplyText, "untouched");
	// The connection still serves, and nobody logged on.
	vuzSessionInfo theSession;
	un32 theFirst = 0;
	un32 theSecond = 0;
	vuzNReqGetSessionInfo theRequest(false, theSession, theFirst, theSecond);
	EXPECT_EQ(qvtest::runRequest(*theHandler, theRequest), 770);
	theHandler.reset();
	theStandin.stop();
	EXPECT_TRUE(logontest::journalLines(theStandin, "Login").empty()) << theStandin.journal();
	// Even the user name must not have reached the server, not just the password.
	EXPECT_EQ(theStandin.log().find("alice"), std::string::npos) << theStandin.log();
}

TEST(vuzLogonConnection, TheRecordedKeyAcrossARestartAndANewKeyRefused)
{
	qvTempDirectory theData;
	qvtest::StandinProcess theStandin(QV_STANDIN_BINARY,
	                                  logontest::standinOptions().keyBits(1024).makeKey().dataDirectory(theData.path()));
	ASSERT_TRUE(theStandin.start());
	const std::string theServer = qvServerKeyStore::serverName("127.0.0.1", theStandin.port());
	qvServerKeyStore& theStore = qvServerKeyStore::defaultStore();
	// A key left from earlier would make it impossible to tell that the first connection recorded
	// the one read below.
	ASSERT_EQ(theStore.getFingerprint(theServer), "");
	ASSERT_TRUE(logontest::loggedOn(theStandin, "alice", "alice-secret-1"));
	// The first connection recorded the stand-in's key.
	const std::string theFingerprint = theStore.getFingerprint(theServer);
	ASSERT_EQ(theFingerprint.size(), 64u);

	// Restarted on the same data directory and port: the same key, and the client connects again.
	ASSERT_TRUE(theStandin.restart());
	EXPECT_TRUE(logontest::loggedOn(theStandin, "alice", "alice-secret-1"));
	EXPECT_EQ(theStore.getFingerprint(theServer), theFingerprint);
	const un16 thePort = theStandin.port();
	theStandin.stop();

	// A fresh data directory on that port: a new key pair, which the client refuses. The helper
	// forgets recorded keys when it starts a stand-in; the client's record is given back to it.
	qvtest::StandinProcess theFresh(QV_STANDIN_BINARY, logontest::standinOptions().keyBits(1024).makeKey().port(thePort));
	ASSERT_TRUE(theFresh.start());
	ASSERT_TRUE(theStore.trustKey(theServer, theFingerprint));
	// Written as try and catch because the exception's code matters, not only that one is thrown:
	// 515 stands for the refused key here.
	try
	{
		qvtest::HandlerPtr theHandler = logontest::connect(theFresh);
		ADD_FAILURE() << "connected to a server whose key is not the recorded one";
	}
	catch (const qvException& theException)
	{
		EXPECT_EQ(theException.code(), 515) << theException.what();
	}
	// The refusal must not replace the recorded key with the new one, or the next connection would
	// be accepted.
	EXPECT_EQ(theStore.getFingerprint(theServer), theFingerprint);
	EXPECT_TRUE(logontest::journalLines(theFresh, "Login").empty());
	// The default store is shared with other tests, so the record for this address and port is
	// removed again.
	theStore.forget(theServer);
}
