// The DNS-server threads that initialise and remove servers and read and save their options,
// against the stand-in: the requests they send (the journal, and what the stand-in keeps), what
// each reports when the server does what it is asked, and when it refuses.
#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "threads/xwGetServerOptionsThread.h"
#include "threads/xwInitializeServerThread.h"
#include "threads/xwRemoveServerThread.h"
#include "threads/xwSaveServerOptionsThread.h"
#include "util/qvProperties.h"
#include "xwDNSThreadTest.h"

using namespace dnsthreadtest;

namespace
{
constexpr const char* kRefused = "Refused by the test (4711).";

class ServerManagementThreadTest : public DNSThreadTest
{
protected:
	// The progress a thread reached and its end.
	sessiontest::outcome runWithProgress(xwRequestThread* inThread, un32& outCurrent, un32& outMax)
	{
		return run(inThread, 9, [&](qvProgressThread* inDone) {
			outCurrent = inDone->getProgress().getCurValue();
			outMax = inDone->getProgress().getMaxValue();
		});
	}

	// The server's options as the stand-in keeps them, read on a worker thread.
	qvProperties storedOptions(un32 inServerID)
	{
		qvProperties theOptions;
		std::vector<qvProperties*> theTargets{&theOptions};
		const sessiontest::outcome theOutcome = run(new xwGetServerOptionsThread({server(inServerID)}, theTargets));
		EXPECT_EQ(theOutcome.itsCode, 0) << theOutcome.itsText;
		return theOptions;
	}

	static size_t indexOf(const std::vector<std::string>& inNames, const std::string& inName)
	{
		return static_cast<size_t>(std::find(inNames.begin(), inNames.end(), inName) - inNames.begin());
	}
};
}

TEST_F(ServerManagementThreadTest, xwInitializeServerThreadInitializesEachServerThenReloads)
{
	Json::Value theChange;
	fault(theChange, "InitializeServer", 4711, 3);
	start(theChange);
	un32 theCurrent = 0;
	un32 theMax = 0;
	const sessiontest::outcome theDone = runWithProgress(new xwInitializeServerThread({1, 3}, true), theCurrent, theMax);
	EXPECT_TRUE(theDone.itsSuccess) << theDone.itsText;
	EXPECT_EQ(theDone.itsCode, 0);
	EXPECT_EQ(theMax, 3u);
	EXPECT_EQ(theCurrent, 3u);
	const std::vector<std::string> theNames = namesSinceStart();
	ASSERT_GE(theNames.size(), 3u);
	EXPECT_EQ(theNames[0], "InitializeServer");
	EXPECT_EQ(theNames[1], "InitializeServer");
	// Then the reload of the cache.
	EXPECT_NE(std::find(theNames.begin() + 2, theNames.end(), "GetDNSData"), theNames.end());

	// Refused for the first server of the next run: it ends there, without the second server and
	// the reload.
	const size_t theMark = mark();
	const sessiontest::outcome theRefused = run(new xwInitializeServerThread({4, 1}, false));
	EXPECT_FALSE(theRefused.itsSuccess);
	EXPECT_EQ(theRefused.itsCode, 4711);
	EXPECT_EQ(theRefused.itsText, kRefused);
	EXPECT_EQ(namesSince(theMark), std::vector<std::string>{"InitializeServer"});
	EXPECT_EQ(notes("InitializeServer"),
	          (std::vector<std::string>{"result=0 server=1 flag=1", "result=0 server=3 flag=1", "result=4711"}));
}

TEST_F(ServerManagementThreadTest, xwRemoveServerThreadRemovesTheServersThenReloadsTheSessionAndTheCache)
{
	Json::Value theChange;
	fault(theChange, "RemoveDNSServer", 4711, 3);
	start(theChange);
	un32 theCurrent = 0;
	un32 theMax = 0;
	const sessiontest::outcome theDone =
	    runWithProgress(new xwRemoveServerThread({server(3), server(4)}, "retired"), theCurrent, theMax);
	EXPECT_TRUE(theDone.itsSuccess) << theDone.itsText;
	EXPECT_EQ(theMax, 4u);
	EXPECT_EQ(theCurrent, 4u);
	const std::vector<std::string> theNames = namesSinceStart();
	ASSERT_GE(theNames.size(), 4u);
	EXPECT_EQ(theNames[0], "RemoveDNSServer");
	EXPECT_EQ(theNames[1], "RemoveDNSServer");
	EXPECT_EQ(theNames[2], "GetSessionInfo");
	EXPECT_LT(indexOf(theNames, "GetDNSData"), theNames.size());
	// The reloaded cache no longer holds them.
	EXPECT_FALSE(gConfig.findServerByID(3));
	EXPECT_FALSE(gConfig.findServerByID(4));
	EXPECT_TRUE(gConfig.findServerByID(1));

	// Refused: the run ends with the server's error, before the session and the cache are read.
	const size_t theMark = mark();
	const sessiontest::outcome theRefused = run(new xwRemoveServerThread({server(1)}, ""));
	EXPECT_FALSE(theRefused.itsSuccess);
	EXPECT_EQ(theRefused.itsCode, 4711);
	EXPECT_EQ(theRefused.itsText, kRefused);
	EXPECT_EQ(namesSince(theMark), std::vector<std::string>{"RemoveDNSServer"});
	EXPECT_TRUE(gConfig.findServerByID(1));
}

TEST_F(ServerManagementThreadTest, xwGetServerOptionsThreadReadsEachServersOptionsAndStopsAtARefusal)
{
	Json::Value theChange;
	for (const un32 theIndex : {0u, 2u})
	{
		Json::Value theServer = itsBase["dnsServers"][theIndex];
		theServer["options"]["recursion"] = theIndex == 0 ? "yes" : "no";
		theServer["optionsFlag"] = theIndex == 0;
		theChange["dnsServers"].append(theServer);
	}
	fault(theChange, "GetServerOptions", 4711, 3);
	start(theChange);
	qvProperties theFirst;
	qvProperties theThird;
	bool theAllFlags = true;
	auto* const theThread = new xwGetServerOptionsThread({server(1), server(3)}, {&theFirst, &theThird});
	const sessiontest::outcome theDone = run(theThread, 9, [&](qvProgressThread* inDone) {
		theAllFlags = dynamic_cast<xwGetServerOptionsThread*>(inDone)->itsAllFlags;
	});
	// The thread sets no success flag; nothing failed.
	EXPECT_FALSE(theDone.itsSuccess);
	EXPECT_EQ(theDone.itsCode, 0);
	EXPECT_EQ(theDone.itsText, "");
	EXPECT_EQ(theFirst.getString("recursion"), "yes");
	EXPECT_EQ(theThird.getString("recursion"), "no");
	// The third server's reply carries a cleared flag.
	EXPECT_FALSE(theAllFlags);
	EXPECT_EQ(namesSinceStart(), (std::vector<std::string>{"GetServerOptions", "GetServerOptions"}));

	// Refused for the first server: the second is not asked, and the refusal is the thread's error.
	qvProperties theOther;
	qvProperties theUnread;
	const size_t theMark = mark();
	const sessiontest::outcome theRefused = run(new xwGetServerOptionsThread({server(1), server(3)}, {&theOther, &theUnread}));
	EXPECT_FALSE(theRefused.itsSuccess);
	EXPECT_EQ(theRefused.itsCode, 4711);
	EXPECT_EQ(theRefused.itsText, kRefused);
	EXPECT_EQ(namesSince(theMark), std::vector<std::string>{"GetServerOptions"});
	EXPECT_EQ(theUnread.count(), 0u);
}

TEST_F(ServerManagementThreadTest, xwSaveServerOptionsThreadSavesEachServersOptionsAndNamesTheOneNotReloaded)
{
	Json::Value theChange;
	Json::Value theServer = itsBase["dnsServers"][3u];
	theServer["reloadFails"] = true;
	theChange["dnsServers"].append(theServer);
	fault(theChange, "SetServerOptions", 4711, 3);
	start(theChange);
	qvProperties theFirst;
	theFirst.putString("recursion", "yes");
	qvProperties theFourth;
	theFourth.putString("notify", "explicit");
	const sessiontest::outcome theDone =
	    run(new xwSaveServerOptionsThread({server(1), server(4)}, {&theFirst, &theFourth}, "options", true));
	EXPECT_FALSE(theDone.itsSuccess);
	EXPECT_EQ(theDone.itsCode, 0);
	EXPECT_EQ(theDone.itsText, "");
	EXPECT_EQ(namesSinceStart(), (std::vector<std::string>{"SetServerOptions", "SetServerOptions"}));
	// Only the server that could not be reloaded is named.
	EXPECT_EQ(consoleLines(), std::vector<std::string>{"Unable to reload the DNS Server ns4.example.com."});
	EXPECT_EQ(storedOptions(1).getString("recursion"), "yes");
	EXPECT_EQ(storedOptions(4).getString("notify"), "explicit");

	// Refused: the thread ends with the server's error, and the second server is not saved.
	qvProperties theOther;
	theOther.putString("recursion", "no");
	const size_t theMark = mark();
	const sessiontest::outcome theRefused =
	    run(new xwSaveServerOptionsThread({server(1), server(4)}, {&theOther, &theFourth}, "", false));
	EXPECT_FALSE(theRefused.itsSuccess);
	EXPECT_EQ(theRefused.itsCode, 4711);
	EXPECT_EQ(theRefused.itsText, kRefused);
	EXPECT_EQ(namesSince(theMark), std::vector<std::string>{"SetServerOptions"});
	EXPECT_EQ(storedOptions(1).getString("recursion"), "yes");
}
