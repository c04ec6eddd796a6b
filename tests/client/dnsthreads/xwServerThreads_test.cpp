// The DNS-server threads against the stand-in: set-up with its failure texts, reload, reconnect,
// the polling log and statistics threads with their pipe items, backup, and the request types.
#include "datastruct/qvRecordCollection.h"
#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwThreadLauncher.h"
#include "engine/xwZone.h"
#include "netrequests/xwNReqClearServerLog.h"
#include "netrequests/xwNReqServerReload.h"
#include "netrequests/xwNReqServerStatistics.h"
#include "threads/xwBackupThread.h"
#include "threads/xwOpenZoneThread.h"
#include "threads/xwReconnectThread.h"
#include "threads/xwReloadServerThread.h"
#include "threads/xwServerLogThread.h"
#include "threads/xwServerSetupThread.h"
#include "threads/xwServerStatThread.h"
#include "util/qvProperties.h"
#include "xwDNSThreadTest.h"

using namespace dnsthreadtest;

namespace
{
PipeOwner* launchPiped(xwRequestThread* inThread)
{
	PipeOwner* const theOwner = xwtest::makeWindow<PipeOwner>(xwtest::app());
	xwThreadLauncher::launchThread(inThread, qvMessage("test"), theOwner, 9);
	return theOwner;
}

// Kind and value must both match, so an item of another kind that happens to carry the value 1 is
// not counted as a status 1.
size_t countItems(const std::vector<pipeItem>& inItems, unsigned inKind, int inValue)
{
	size_t theCount = 0;
	for (const pipeItem& theItem : inItems)
		if (theItem.itsKind == inKind && theItem.itsValue == inValue)
			++theCount;
	return theCount;
}
}

class ServerThreadTest : public DNSThreadTest
{
};

TEST(ServerRequestTypes, HaveTheirTypesAndTexts)
{
	// In these three classes getName() is the type text without its "zxNOT_" prefix, so the two
	// strings have to change together.
	const xwNReqServerStatistics theStatistics;
	const xwNReqClearServerLog theClear;
	const xwNReqServerReload theReload;
	EXPECT_EQ(theStatistics.getType(), 16401);
	EXPECT_EQ(theStatistics.getTypeAsString(), "zxNOT_ServerStat");
	EXPECT_EQ(theStatistics.getName(), "ServerStat");
	EXPECT_EQ(theClear.getType(), 16405);
	EXPECT_EQ(theClear.getTypeAsString(), "zxNOT_ClearServerLog");
	EXPECT_EQ(theClear.getName(), "ClearServerLog");
	EXPECT_EQ(theReload.getType(), 16406);
	EXPECT_EQ(theReload.getTypeAsString(), "zxNOT_ServerReload");
	EXPECT_EQ(theReload.getName(), "ServerReload");
}

TEST_F(ServerThreadTest, SetUpFailuresAreToldWithTheProxyWhenOneIsUsed)
{
	struct setupCase
	{
		un16 itsCode;
		const char* itsProxy;
		std::string itsText;
	};
	const std::vector<setupCase> theCases{
	    {515, "agent.example.", "Unable to connect to the proxy server \"agent.example.\"."},
	    {515, "127.0.0.1", "Refused by the test (515)."},
	    {518, "agent.example.", "Unable to connect to the proxy server \"agent.example.\"."},
	    {4688, "", "Unable to connect to the server \"new.example.\". Make sure that you selected the correct server "
	               "type and that the server is configured correctly."},
	    {4688, "agent.example.",
	     "Unable to connect to the server \"new.example.\" (through the proxy \"agent.example.\"). Make sure that you "
	     "selected the correct server type and that the server is configured correctly."},
	};
	for (const setupCase& theCase : theCases)
	{
		SCOPED_TRACE(std::to_string(theCase.itsCode) + " " + theCase.itsProxy);
		Json::Value theChange;
		fault(theChange, "AddDNSServer", theCase.itsCode);
		start(theChange);
		const sessiontest::outcome theOutcome = run(new xwServerSetupThread(
		    "new.example.", theCase.itsProxy, qvIPv6(192, 0, 2, 99), 53, voskNameServerType_bind, {}));
		EXPECT_FALSE(theOutcome.itsSuccess);
		EXPECT_EQ(theOutcome.itsCode, theCase.itsCode);
		EXPECT_EQ(theOutcome.itsText, theCase.itsText);
		// A refused AddDNSServer ends the set-up: no request for reloading the cache follows it.
		EXPECT_EQ(namesSinceStart(), std::vector<std::string>{"AddDNSServer"});
		TearDown();
		SetUp();
	}
}

TEST_F(ServerThreadTest, ASetUpServerIsInTheReloadedCache)
{
	start();
	const sessiontest::outcome theOutcome =
	    run(new xwServerSetupThread("new.example.", "", qvIPv6(192, 0, 2, 99), 53, voskNameServerType_bind, {}));
	EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
	const std::vector<std::string> theNames = namesSinceStart();
	// The size is asserted, not just expected, because the lines below index into the list and
	// would read past its end.
	ASSERT_GE(theNames.size(), 3u);
	EXPECT_EQ(theNames[0], "AddDNSServer");
	EXPECT_EQ(theNames[1], "GetSessionInfo");
	// The lookup by name succeeds only if the reload after AddDNSServer really put the new server
	// into gConfig; the request names alone would not show that.
	EXPECT_TRUE(gConfig.findServerByName("new.example."));
}

TEST_F(ServerThreadTest, ReloadingSkipsTheInaccessibleServerButMovesForEach)
{
	start();
	// Both start at 0 and are filled by the callback, so a callback that never ran would fail the
	// checks for 3.
	un32 theCurrent = 0;
	un32 theMax = 0;
	const sessiontest::outcome theOutcome =
	    run(new xwReloadServerThread({server(1), server(3), server(4)}, true), 9, [&](qvProgressThread* inThread) {
		    theCurrent = inThread->getProgress().getCurValue();
		    theMax = inThread->getProgress().getMaxValue();
	    });
	EXPECT_TRUE(theOutcome.itsSuccess);
	// Three servers are given but two requests go out. The progress still reaches 3 of 3, so a
	// skipped server must take its step too, or the bar would stop at 2.
	EXPECT_EQ(namesSinceStart(), (std::vector<std::string>{"ServerReload", "ServerReload"}));
	EXPECT_EQ(theMax, 3u);
	EXPECT_EQ(theCurrent, 3u);
}

TEST_F(ServerThreadTest, ReconnectingTellsOfTheServerThatDidNotAnswerAndReloads)
{
	start();
	const sessiontest::outcome theOutcome = run(new xwReconnectThread({server(1), server(3)}));
	EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
	// The server that fails costs a message, not the outcome: the run counts as a success and the
	// reload still follows.
	EXPECT_EQ(itsMessages, std::vector<std::string>{"Unable to connect to the server \"ns3.example.com.\"."});
	const std::vector<std::string> theNames = namesSinceStart();
	ASSERT_GE(theNames.size(), 3u);
	EXPECT_EQ(theNames[0], "Reconnect");
	EXPECT_EQ(theNames[1], "Reconnect");
	// GetDNSData is looked for anywhere in the list, so other requests of the reload may come
	// before it. The two Reconnect requests, by contrast, must be the first two.
	EXPECT_NE(std::find(theNames.begin(), theNames.end(), "GetDNSData"), theNames.end());
	EXPECT_TRUE(server(1));
}

TEST_F(ServerThreadTest, TheLogThreadFollowsTheLogAndTakesTheOwnersClearAndInterval)
{
	// The whole server entry is copied and just its log replaced, so the server keeps its other
	// settings. The log is 18 characters long: two lines of 8 plus a line feed each. That number
	// returns below as the offset.
	Json::Value theServer = itsBase["dnsServers"][0u];
	theServer["log"] = "line one\nline two\n";
	Json::Value theChange;
	theChange["dnsServers"].append(theServer);
	start(theChange);
	auto* const theThread = new xwServerLogThread(server(1), 0, 60000);
	PipeOwner* const theOwner = launchPiped(theThread);
	// The first piece: its offset, then its text.
	ASSERT_TRUE(xwtest::idleUntil([&] { return theOwner->itsItems.size() >= 2; }, 10000));
	EXPECT_EQ(theOwner->itsItems[0].itsTag, 2000u);
	EXPECT_EQ(theOwner->itsItems[0].itsItem, 4u);
	// The offset sent is the end of the piece, not its start. The first read asks from 0 and gets
	// 18 characters, so 18 is told here and the second read asks from 18.
	EXPECT_EQ(theOwner->itsItems[0].itsValue, 18);
	EXPECT_EQ(theOwner->itsItems[1].itsItem, 3u);
	EXPECT_EQ(theOwner->itsItems[1].itsText, "line one\nline two\n");
	// A longest wait of 200 becomes 1000 ms: over 2.5 s the log is read a few times, not a dozen.
	theThread->getControllerEndpoint()->stuffInt32(200, 2000, 2);
	// Counting from here leaves out the reads made before the new interval was sent.
	const size_t theBefore = notes("GetServerLog").size();
	// The condition is never true, so this simply keeps the event loop going for the full 2.5
	// seconds.
	xwtest::idleUntil([] { return false; }, 2500);
	const size_t theReads = notes("GetServerLog").size() - theBefore;
	// At 1000 ms two or three reads fit into 2.5 seconds, and the upper bound of 5 leaves room for
	// timing. At 200 ms there would be about twelve, which the bound would catch.
	EXPECT_GE(theReads, 2u);
	EXPECT_LE(theReads, 5u);
	// A clear through the pipe: the next read starts at offset 0.
	theThread->getControllerEndpoint()->stuffString(std::string("clear it"), 2000, 1);
	ASSERT_TRUE(xwtest::idleUntil([&] { return notes("ClearServerLog").size() == 1; }, 10000));
	// The count must grow by at least two, because one read may have gone out between the counting
	// above and the clear. Looking at the last note any sooner could find a read that still used
	// the old offset.
	ASSERT_TRUE(xwtest::idleUntil(
	    [&] {
		    const std::vector<std::string> theNotes = notes("GetServerLog");
		    return theNotes.size() > theBefore + theReads + 1;
	    },
	    10000));
	std::vector<std::string> theNotes = notes("GetServerLog");
	EXPECT_EQ(theNotes[0], "result=0 offset=0");
	EXPECT_EQ(theNotes[1], "result=0 offset=18");
	EXPECT_EQ(theNotes.back(), "result=0 offset=0");
	// Stopped: the owner hears status 10 and the thread ends with 257.
	std::vector<pipeItem> theItems;
	// Set before stop(), so the copy is taken at the end and includes the closing status item.
	theOwner->itsOnThreadDone = [&](qvProgressThread*) { theItems = theOwner->itsItems; };
	theThread->stop(qvThread::stopReason_requested);
	const sessiontest::outcome theOutcome = sessiontest::waitForEnd(theOwner);
	EXPECT_EQ(theOutcome.itsCode, 257);
	ASSERT_FALSE(theItems.empty());
	EXPECT_EQ(theItems.back().itsKind, static_cast<unsigned>(qvPipe::kind_status));
	EXPECT_EQ(theItems.back().itsTag, 2000u);
	EXPECT_EQ(theItems.back().itsValue, 10);
}

TEST_F(ServerThreadTest, TheStatisticsThreadPollsByCountOrUntilStopped)
{
	start();
	qvProperties theStatistics;
	{
		// With a count of 1 the thread ends by itself with code 0 after a single status 1. The
		// interval of 5000 ms does not matter for the result.
		PipeOwner* const theOwner = launchPiped(new xwServerStatThread(server(1), &theStatistics, 5000, 1));
		std::vector<pipeItem> theItems;
		theOwner->itsOnThreadDone = [&](qvProgressThread*) { theItems = theOwner->itsItems; };
		const sessiontest::outcome theOutcome = sessiontest::waitForEnd(theOwner);
		EXPECT_EQ(theOutcome.itsCode, 0);
		ASSERT_EQ(theItems.size(), 1u);
		EXPECT_EQ(theItems[0].itsTag, 3000u);
		EXPECT_EQ(theItems[0].itsValue, 1);
	}
	// Both 0xFFFFFFFF and 0 mean polling without a limit. Three polls at 20 ms show that 0 is not
	// taken as "no polls", and the thread ends only through stop().
	for (const un32 theCount : {0xFFFFFFFFu, 0u})
	{
		SCOPED_TRACE(theCount);
		auto* const theThread = new xwServerStatThread(server(1), &theStatistics, 20, theCount);
		PipeOwner* const theOwner = launchPiped(theThread);
		// A plain expectation: if too few items arrive, the thread is still stopped and waited for
		// below.
		EXPECT_TRUE(xwtest::idleUntil([&] { return countItems(theOwner->itsItems, qvPipe::kind_status, 1) >= 3; }, 10000));
		theThread->stop(qvThread::stopReason_requested);
		std::vector<pipeItem> theItems;
		theOwner->itsOnThreadDone = [&](qvProgressThread*) { theItems = theOwner->itsItems; };
		EXPECT_EQ(sessiontest::waitForEnd(theOwner).itsCode, 257);
		// The owner is gone: what it kept was copied when the thread ended.
		EXPECT_EQ(countItems(theItems, qvPipe::kind_status, 2), 0u);
		EXPECT_GE(countItems(theItems, qvPipe::kind_status, 1), 3u);
	}
}

TEST_F(ServerThreadTest, AFailedPollSendsStatusTwo)
{
	Json::Value theChange;
	// The last argument picks the request that fails, here the second poll, so the first still
	// sends its status 1.
	fault(theChange, "ServerStat", 4711, 2);
	start(theChange);
	qvProperties theStatistics;
	PipeOwner* const theOwner = launchPiped(new xwServerStatThread(server(1), &theStatistics, 20, 5));
	std::vector<pipeItem> theItems;
	theOwner->itsOnThreadDone = [&](qvProgressThread*) { theItems = theOwner->itsItems; };
	EXPECT_EQ(sessiontest::waitForEnd(theOwner).itsCode, 4711);
	// Two items although five polls were asked for: the first failure ends the thread, and its
	// code 4711 becomes the outcome.
	ASSERT_EQ(theItems.size(), 2u);
	EXPECT_EQ(theItems[0].itsValue, 1);
	EXPECT_EQ(theItems[1].itsValue, 2);
}

TEST_F(ServerThreadTest, BackupSendsItsRequest)
{
	start();
	EXPECT_TRUE(run(new xwBackupThread("nightly", true)).itsSuccess);
	EXPECT_EQ(namesSinceStart(), std::vector<std::string>{"Backup"});
	// The stand-in notes the flag and the text's length, never the text itself.
	EXPECT_TRUE(run(new xwBackupThread("", false)).itsSuccess);
	EXPECT_TRUE(run(new xwBackupThread("/var/backups/qv", false)).itsSuccess);
	// The notes cover the three runs since start(). "nightly" gives length 7, the empty text 0 and
	// "/var/backups/qv" 15; an empty text is still sent as a request.
	EXPECT_EQ(notes("Backup"),
	          (std::vector<std::string>{"result=0 flag=1 length=7", "result=0 flag=0 length=0", "result=0 flag=0 length=15"}));
}

TEST_F(ServerThreadTest, AThreadStoppedWhileItsRequestWaitsEndsWith257)
{
	Json::Value theChange;
	// These entries carry a delay and no code, so the requests are held back for 5000 ms, not
	// refused.
	theChange["faults"].append(Json::Value(Json::objectValue));
	theChange["faults"][0u]["type"] = "OpenZone";
	theChange["faults"][0u]["delay"] = 5000;
	theChange["faults"].append(Json::Value(Json::objectValue));
	theChange["faults"][1u]["type"] = "ServerReload";
	theChange["faults"][1u]["delay"] = 5000;
	start(theChange);
	// The open thread gets the address of this collection, so it is declared outside the loop and
	// outlives the thread.
	qvRecordCollection theRecords;
	std::set<un32> theLocked;
	const std::vector<xwServer*> theServers{server(1)};
	for (xwRequestThread* const theThread : std::vector<xwRequestThread*>{
	         new xwOpenZoneThread(zone(100), &theRecords, nullptr, theLocked),
	         new xwReloadServerThread(theServers, false)})
	{
		sessiontest::ThreadOwner* const theOwner = sessiontest::launch(theThread);
		// 300 ms give the thread time to send its request and are far below the 5000 ms delay, so
		// the stop meets it while it waits.
		xwtest::idleUntil([] { return false; }, 300);
		theThread->stop(qvThread::stopReason_requested);
		EXPECT_EQ(sessiontest::waitForEnd(theOwner).itsCode, 257);
	}
}
