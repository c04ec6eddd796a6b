// The fixture's faults (an error, on the n-th call only, a delay, closing before the reply),
// the fixture read again when its modification time changes, and what the log and the journal
// hold of a log-on.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>
#include <fcntl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "handlers/sxXMLChangeHandlers.h"
#include "handlers/sxXMLCommandHandlers.h"
#include "support/qvTempDirectory.h"
#include "support/qvTestThread.h"
#include "sxServer.h"
#include "sxStandinTest.h"

namespace
{
class sxFaultsTest : public ::testing::Test
{
protected:
	static void SetUpTestSuite()
	{
		sStandin = new qvtest::StandinProcess(QV_STANDIN_BINARY,
		    qvtest::StandinOptions(sxtest::fixturePath("faults.json")).plain());
		ASSERT_TRUE(sStandin->start());
	}
	static void TearDownTestSuite() { delete sStandin; }

	static qvtest::StandinProcess* sStandin;
};
qvtest::StandinProcess* sxFaultsTest::sStandin = nullptr;

// Moves the file's modification time by whole seconds (a change the stand-in sees at once).
void touch(const std::string& inPath, int inSeconds)
{
	struct stat theStat{};
	ASSERT_EQ(::stat(inPath.c_str(), &theStat), 0);
	timeval theTimes[2];
	theTimes[0].tv_sec = theStat.st_mtim.tv_sec + inSeconds;
	theTimes[0].tv_usec = 0;
	theTimes[1] = theTimes[0];
	ASSERT_EQ(::utimes(inPath.c_str(), theTimes), 0);
}
}

TEST_F(sxFaultsTest, ErrorWithMessageAndParameters)
{
	qvtest::HandlerPtr theHandler = sxtest::logOn(*sStandin, "u", "p");
	ASSERT_TRUE(theHandler);
	std::string theText;
	EXPECT_EQ(sxtest::request(*theHandler, 0x2083, "", nullptr, &theText), 4711);
	EXPECT_NE(theText.find("Privileges of \"u\" are locked."), std::string::npos) << theText;
	EXPECT_NE(sStandin->journal().find("name=GetUserPrivileges size=0 result=4711"), std::string::npos);
}

TEST_F(sxFaultsTest, OnlyTheNthCall)
{
	qvtest::HandlerPtr theHandler = sxtest::logOn(*sStandin, "u", "p");
	ASSERT_TRUE(theHandler);
	const std::string thePayload = sxtest::Bytes().u8(0);
	std::string theText;
	EXPECT_EQ(sxtest::request(*theHandler, 0x2081, thePayload), 0);
	EXPECT_EQ(sxtest::request(*theHandler, 0x2081, thePayload, nullptr, &theText), 1234);
	EXPECT_NE(theText.find("Second call refused."), std::string::npos) << theText;
	EXPECT_EQ(sxtest::request(*theHandler, 0x2081, thePayload), 0);
}

TEST_F(sxFaultsTest, ExpectedPayloadOnEveryOrOnlyTheNthCall)
{
	qvtest::HandlerPtr theHandler = sxtest::logOn(*sStandin, "u", "p");
	ASSERT_TRUE(theHandler);
	const std::string theThree = sxtest::Bytes().u32(1).u32(3);
	std::string theText;
	EXPECT_EQ(sxtest::request(*theHandler, 0x2087, theThree), 0);
	// The second call expects its own list.
	EXPECT_EQ(sxtest::request(*theHandler, 0x2087, theThree, nullptr, &theText), 772);
	EXPECT_NE(theText.find("The payload differs from the expected one at servers: \"3\" instead of \"1,2\"."),
	          std::string::npos)
	    << theText;
	EXPECT_EQ(sxtest::request(*theHandler, 0x2087, sxtest::Bytes().u32(0), nullptr, &theText), 772);
	EXPECT_NE(theText.find("at servers: \"\" instead of \"3\"."), std::string::npos) << theText;
	EXPECT_EQ(sxtest::request(*theHandler, 0x2087, theThree), 0);
	// A payload cut short is refused as before, whatever is expected.
	EXPECT_EQ(sxtest::request(*theHandler, 0x2087, sxtest::Bytes().u32(1)), 772);
	const std::string theJournal = sStandin->journal();
	EXPECT_NE(theJournal.find("name=ReloadZoneList size=8 result=0"), std::string::npos) << theJournal;
	EXPECT_NE(theJournal.find("name=ReloadZoneList size=8 result=772"), std::string::npos) << theJournal;
}

TEST_F(sxFaultsTest, DelayHoldsOnlyThatRequest)
{
	qvTestInitThreads();
	qvtest::HandlerPtr theHandler = sxtest::logOn(*sStandin, "u", "p");
	ASSERT_TRUE(theHandler);
	const auto theStart = std::chrono::steady_clock::now();
	std::string theDelayed;
	un16 theDelayedResult = 1;
	std::atomic<bool> theDelayedDone{false};
	// A thread of the library's own, so that it waits on its own control pipe: a thread the
	// library does not know shares the main thread's, and two waiters there take each other's
	// wake-ups.
	qvFunctionThread theThread([&](qvFunctionThread&) {
		theDelayedResult = sxtest::request(*theHandler, 0x20A1, "", &theDelayed);
		theDelayedDone = true;
	});
	theThread.start();
	// Meanwhile the same connection is served.
	std::this_thread::sleep_for(std::chrono::milliseconds(200));
	EXPECT_EQ(sxtest::request(*theHandler, 0x20D2, sxtest::Bytes().u32(1)), 0);
	EXPECT_FALSE(theDelayedDone);
	theThread.join();
	EXPECT_EQ(theDelayedResult, 0);
	EXPECT_GE(std::chrono::steady_clock::now() - theStart, std::chrono::milliseconds(3000));
	EXPECT_EQ(theDelayed.substr(0, 4), std::string("\0\0\0\1", 4));
}

TEST_F(sxFaultsTest, CloseBeforeTheReply)
{
	qvtest::HandlerPtr theHandler = sxtest::logOn(*sStandin, "u", "p");
	ASSERT_TRUE(theHandler);
	EXPECT_NE(sxtest::request(*theHandler, 0x20B3, sxtest::Bytes().text("hello")), 0);
	for (int i = 0; i < 500 && theHandler->isConnectionActive(); ++i)
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	EXPECT_FALSE(theHandler->isConnectionActive());
	EXPECT_NE(sStandin->journal().find("name=SendMessage size=6 result=closed"), std::string::npos)
	    << sStandin->journal();
	// Only the first call: a new connection's message is answered.
	qvtest::HandlerPtr theSecond = sxtest::logOn(*sStandin, "u", "p");
	ASSERT_TRUE(theSecond);
	EXPECT_EQ(sxtest::request(*theSecond, 0x20B3, sxtest::Bytes().text("hello")), 0);
	EXPECT_TRUE(sStandin->isRunning());
}

// A read-only user is refused every request type and XML command that changes data, as a central
// server refuses a user without the rights; what reads is served, and another user is not refused.
TEST(sxReadOnly, EveryChangingRequestIsRefusedToAReadOnlyUser)
{
	qvtest::StandinProcess theStandin(QV_STANDIN_BINARY,
	                                  qvtest::StandinOptions(sxtest::fixturePath("readonly.json")).plain());
	ASSERT_TRUE(theStandin.start());
	qvtest::HandlerPtr theViewer = sxtest::logOn(theStandin, "viewer", "v");
	qvtest::HandlerPtr theEditor = sxtest::logOn(theStandin, "editor", "e");
	ASSERT_TRUE(theViewer && theEditor);
	const std::string kRefusal = "The user \"viewer\" may not change this object.";
	struct request
	{
		std::string itsName;
		un16 itsType;
		std::string itsPayload;
	};
	std::vector<request> theChanging;
	for (const sxRequestType& theType : sxServer::requestTypes())
		if (theType.itsAccess == sxAccess::changes)
			theChanging.push_back({theType.itsName, theType.itsType, ""});
	for (const std::string& theCommand : sxXMLCommandHandlers::changingCommands())
		theChanging.push_back({theCommand, sxXMLCommandHandlers::kType, sxtest::xmlCommand(theCommand, {})});
	ASSERT_FALSE(theChanging.empty());
	for (const request& theRequest : theChanging)
	{
		SCOPED_TRACE(theRequest.itsName);
		std::string theText;
		EXPECT_EQ(sxtest::request(*theViewer, theRequest.itsType, theRequest.itsPayload, nullptr, &theText), 1028);
		EXPECT_NE(theText.find(kRefusal), std::string::npos) << theText;
		EXPECT_NE(sxtest::request(*theEditor, theRequest.itsType, theRequest.itsPayload), 1028);
	}
	// Reading: the session list, and an XML command that reads (refused for its missing session).
	EXPECT_EQ(sxtest::request(*theViewer, 0x2080, ""), 0);
	EXPECT_EQ(sxtest::request(*theViewer, sxXMLCommandHandlers::kType, sxtest::xmlCommand("GetAddressSpaces", {})),
	          sxXMLCommandHandlers::kBadSessionCode);
	EXPECT_NE(theStandin.journal().find("user=\"viewer\" type=0x401C name=CreateZone size=0 result=1028"),
	          std::string::npos)
	    << theStandin.journal();
}

// Every XML command with a change of its own is marked as changing, so a read-only user is
// refused it.
TEST(sxReadOnly, EveryXMLCommandThatChangesTheDataSetIsMarked)
{
	const std::vector<std::string> theMarked = sxXMLCommandHandlers::changingCommands();
	for (const std::string& theCommand : sxXMLChangeHandlers::names())
		EXPECT_NE(std::find(theMarked.begin(), theMarked.end(), theCommand), theMarked.end()) << theCommand;
	EXPECT_FALSE(sxXMLChangeHandlers::names().empty());
}

TEST(sxFixtureChanges, ReadAgainWhenItsTimeChanges)
{
	qvTempDirectory theDirectory;
	const std::string thePath = qvTempDirectory::write(
	    theDirectory / "data.json",
	    R"({"users": [{"id": 1, "name": "u", "password": "p", "configuration": {"a": "1"}}]})");
	qvtest::StandinProcess theStandin(QV_STANDIN_BINARY,
	    qvtest::StandinOptions(thePath).plain());
	ASSERT_TRUE(theStandin.start());
	qvtest::HandlerPtr theHandler = sxtest::logOn(theStandin, "u", "p");
	ASSERT_TRUE(theHandler);
	std::string theReply;
	ASSERT_EQ(sxtest::request(*theHandler, 0x20D2, sxtest::Bytes().u32(1), &theReply), 0);
	EXPECT_EQ(theReply, sxtest::Bytes().text("a").text("1").str());

	// Same time: the change is not seen.
	struct stat theBefore{};
	ASSERT_EQ(::stat(thePath.c_str(), &theBefore), 0);
	qvTempDirectory::write(thePath,
	                       R"({"users": [{"id": 1, "name": "u", "password": "p", "configuration": {"b": "2"}},
	                                      {"id": 2, "name": "v", "password": "q"}],
	                           "faults": [{"type": "Who", "error": {"code": 99, "message": "Now refused."}}]})");
	const timespec theTimes[2] = {theBefore.st_mtim, theBefore.st_mtim};
	ASSERT_EQ(::utimensat(AT_FDCWD, thePath.c_str(), theTimes, 0), 0);
	ASSERT_EQ(sxtest::request(*theHandler, 0x20D2, sxtest::Bytes().u32(1), &theReply), 0);
	EXPECT_EQ(theReply, sxtest::Bytes().text("a").text("1").str());

	// A new time: read again before the next request; the session stays.
	touch(thePath, 10);
	ASSERT_EQ(sxtest::request(*theHandler, 0x20D2, sxtest::Bytes().u32(1), &theReply), 0);
	EXPECT_EQ(theReply, sxtest::Bytes().text("b").text("2").str());
	EXPECT_EQ(sxtest::request(*theHandler, 0x2080, ""), 99);
	EXPECT_TRUE(sxtest::logOn(theStandin, "v", "q"));

	// A file that is refused leaves the data set as it was.
	qvTempDirectory::write(thePath, R"({"users": [{"id": 1}]})");
	touch(thePath, 20);
	ASSERT_EQ(sxtest::request(*theHandler, 0x20D2, sxtest::Bytes().u32(1), &theReply), 0);
	EXPECT_EQ(theReply, sxtest::Bytes().text("b").text("2").str());
	EXPECT_NE(theStandin.log().find("users[0].name: missing"), std::string::npos);
}

TEST(sxLogOn, NoPasswordInTheLogOrTheJournalAtLevelSeven)
{
	const std::string thePassword = "alice-secret-1";
	for (const bool thePlain : {true, false})
	{
		qvtest::StandinProcess theStandin(QV_STANDIN_BINARY,
		    qvtest::StandinOptions(sxtest::fixturePath("golden.json")).plain(thePlain).arguments({"-ll", "7"}));
		ASSERT_TRUE(theStandin.start());
		if (thePlain)
		{
			qvConnectionInfo theInfo;
			qvtest::HandlerPtr theHandler(theStandin.connect(theInfo));
			ASSERT_TRUE(theHandler);
			// The log-on's keep-alive and time-out become the stand-in's for the connection.
			EXPECT_EQ(sxtest::request(*theHandler, 1, sxtest::loginPayload("alice", thePassword, 2, 80000, 240000)),
			          0);
			EXPECT_TRUE(theStandin.waitForLog(
			    "Logged on \"alice\" from [127.0.0.1]: keep-alive 80000 ms, time-out 240000 ms."))
			    << theStandin.log();
			EXPECT_EQ(sxtest::request(*theHandler, 1, sxtest::loginPayload("alice", "wrong-" + thePassword)), 16394);
		}
		else
		{
			qvServerKeyStore theStore;
			qvServerKeyStore::Result theTrust;
			sxtest::RawSecureClient theClient(theStandin.port());
			ASSERT_EQ(theClient.handshake(theStore, theTrust), 0);
			std::string theHeader;
			std::string theData;
			ASSERT_TRUE(theClient.exchange(2, std::string(1, '\0'), theHeader, theData));
			ASSERT_TRUE(theClient.exchange(1, sxtest::loginPayload("alice", thePassword), theHeader, theData));
			EXPECT_EQ(sxtest::hex(theHeader.substr(4, 2)), "00 00");
		}
		ASSERT_TRUE(theStandin.waitForLog("Login"));
		theStandin.stop();
		const std::string theLog = theStandin.log();
		EXPECT_NE(theLog.find("alice"), std::string::npos) << "the log shows the log-on at all";
		EXPECT_EQ(theLog.find(thePassword), std::string::npos) << theLog;
		EXPECT_EQ(theStandin.journal().find(thePassword), std::string::npos) << theStandin.journal();
		EXPECT_NE(theStandin.journal().find("user=\"alice\" type=0x0001 name=Login size="), std::string::npos)
		    << theStandin.journal();
	}
}
