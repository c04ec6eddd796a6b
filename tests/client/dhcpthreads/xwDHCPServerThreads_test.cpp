/*
 * Runs the threads that add, remove and reconnect DHCP servers against a scripted server process
 * and reads the results in three places: the outcome of the thread, the ordered names of the
 * requests sent after the log-on, and the client's cached configuration. The mapping test at the
 * top needs no process, because it calls the translation of error codes into user texts directly.
 * The other tests call start() first, since sent() counts from the log-on position recorded there.
 * Faults given to start() are keyed by request type and call number, so one test can script
 * several failures in a row.
 */
#include "xwDHCPThreadsTest.h"

#include <algorithm>

#include "controllers/xwApplication.h"
#include "engine/xwConfiguration.h"
#include "engine/xwDHCPServer.h"
#include "messages/qvException.h"
#include "support/qvRequestHarness.h"
#include "threads/xwDHCPServerSetupThread.h"
#include "threads/xwReconnectDHCPThread.h"
#include "threads/xwRemoveDHCPServerThread.h"

using namespace dhcpthreadstest;

namespace
{
// One row of the mapping table: the server name and proxy as given to the setup, the error code
// from the server, and the complete text the user must see.
struct mappingCase
{
	const char* itsName;
	const char* itsProxy;
	un16 itsCode;
	const char* itsExpected;
};

// The password and enable password are fixed literals because the secrecy checks in the first
// setup test search the logs for exactly these strings. Change them here and there together, or
// those checks pass without proving a thing.
xwDHCPServerSetupThread* newSetup(const std::string& inName, const std::string& inProxy)
{
	return new xwDHCPServerSetupThread(inName, inProxy, qvIPv6("192.0.2.90"), voskDHCPServerType_cisco, "ios-admin",
	                                   "ios-pass-31", "ios-enable-59", voskDHCPServerSecurity(0), {});
}
}

TEST(DHCPServerSetupMapping, ConnectionFailuresNameTheServerAndTheProxyOnlyWhenOneWasUsed)
{
	const mappingCase kCases[] = {
	    {"dhcp9", "", 5376,
	     "Unable to connect to the server \"dhcp9\". Make sure that you selected the correct server type and that the "
	     "server is configured correctly."},
	    // A proxy of the server's own name is no proxy.
	    {"dhcp9", "dhcp9", 5377,
	     "Unable to connect to the server \"dhcp9\". Make sure that you selected the correct server type and that the "
	     "server is configured correctly."},
	    {"dhcp9", "127.0.0.1", 5376,
	     "Unable to connect to the server \"dhcp9\". Make sure that you selected the correct server type and that the "
	     "server is configured correctly."},
	    {"dhcp9", "relay1", 5376,
	     "Unable to connect to the server \"dhcp9\" (through the proxy \"relay1\"). Make sure that you selected the "
	     "correct server type and that the server is configured correctly."},
	    {"dhcp9", "relay1", 518, "Unable to connect to the proxy server \"relay1\"."},
	    // Without a proxy used, 515 and others pass the server's own message on.
	    {"dhcp9", "dhcp9", 515, "The server said no."},
	    {"dhcp9", "127.0.0.1", 518, "The server said no."},
	    {"dhcp9", "relay1", 4000, "The server said no."},
	};
	for (const mappingCase& theCase : kCases)
	{
		// The incoming text is the same for each row, so "The server said no." in the result means
		// that the mapping left the message alone.
		const qvException theMapped = xwDHCPServerSetupThread::mapAddFailure(
		    qvErrorMessage(theCase.itsCode, "The server said no."), theCase.itsName, theCase.itsProxy);
		// The code has to survive even where the text is replaced, so that callers can still tell
		// the failures apart.
		EXPECT_EQ(theMapped.code(), theCase.itsCode) << theCase.itsProxy << " " << theCase.itsCode;
		EXPECT_EQ(theMapped.message().buildMessage(), theCase.itsExpected) << theCase.itsProxy << " " << theCase.itsCode;
	}
}

class DHCPServerThreadsTest : public StandinSession
{
};

TEST_F(DHCPServerThreadsTest, ASetupShowsTheServersLinesThenRefreshesAndReloadsAndKeepsTheSecretsToTheServer)
{
	start();
	gApp->clearConsole();
	// The capture starts before the thread is built, so that the checks at the end cover whatever
	// is logged while it is built and while it runs.
	qvtest::LogCapture theLog(7);
	const sessiontest::outcome theOutcome = sessiontest::runThread(newSetup("dhcp9.example.com.", ""));
	EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;

	// Each line is searched for on its own, so other console lines may stand between them and
	// their order is not checked.
	const std::vector<std::string> theLines = gApp->getConsoleLines();
	for (const char* theLine : {"Contacting dhcp9.", "Scopes read.", "The DHCP server was added."})
		EXPECT_NE(std::find(theLines.begin(), theLines.end(), theLine), theLines.end()) << theLine;

	const std::vector<std::string> theSent = sent();
	ASSERT_FALSE(theSent.empty());
	EXPECT_EQ(theSent.front(), "AddDHCPServer");
	const ptrdiff_t theSession = indexOf(theSent, "GetSessionInfo");
	const ptrdiff_t theReload = indexOf(theSent, "GetAddressSpaces");
	// indexOf() gives -1 for a missing name and position 0 is taken by the add, so a value above 0
	// shows that the refresh was sent, and sent after the add. The next check then puts the reload
	// behind it.
	EXPECT_GT(theSession, 0);
	EXPECT_GT(theReload, theSession);
	// The new server is in the cache after the reload.
	xwDHCPServer theServer;
	EXPECT_TRUE(gConfig.getDHCPServerByName("dhcp9.example.com.", theServer));

	for (const char* theSecret : {"ios-pass-31", "ios-enable-59"})
	{
		// The secrets are searched for in the client's log and in the log and journal of the
		// server process; the user name below is held against the client's log alone.
		EXPECT_FALSE(theLog.contains(theSecret)) << theSecret;
		EXPECT_EQ(itsStandin->log().find(theSecret), std::string::npos) << theSecret;
		EXPECT_EQ(itsStandin->journal().find(theSecret), std::string::npos) << theSecret;
	}
	EXPECT_FALSE(theLog.contains("ios-admin"));
}

TEST_F(DHCPServerThreadsTest, ARefusedSetupEndsBeforeTheReloadAndFillsInTheServerName)
{
	// The call numbers count the AddDHCPServer requests, so the three setups below meet these
	// faults in this order. The "$s" in the first text has to come back as the server's name.
	start(R"([{"type": "AddDHCPServer", "call": 1, "error": {"code": 4001, "message": "Server \"$s\" is not licensed."}},
	          {"type": "AddDHCPServer", "call": 2, "error": {"code": 5376, "message": "No answer."}},
	          {"type": "AddDHCPServer", "call": 3, "error": {"code": 515, "message": "The proxy is down."}}])");
	sessiontest::outcome theOutcome = sessiontest::runThread(newSetup("dhcp9", ""));
	EXPECT_FALSE(theOutcome.itsSuccess);
	EXPECT_EQ(theOutcome.itsCode, 4001);
	EXPECT_EQ(theOutcome.itsText, "Server \"dhcp9\" is not licensed.");

	theOutcome = sessiontest::runThread(newSetup("dhcp9", "dhcp9"));
	EXPECT_EQ(theOutcome.itsCode, 5376);
	EXPECT_EQ(theOutcome.itsText.find("proxy"), std::string::npos) << theOutcome.itsText;

	// The proxy is again the server's own name and counts as unused, so 515 passes the server's
	// text on, even though that text speaks of a proxy.
	theOutcome = sessiontest::runThread(newSetup("dhcp9", "dhcp9"));
	EXPECT_EQ(theOutcome.itsCode, 515);
	EXPECT_EQ(theOutcome.itsText, "The proxy is down.");

	const std::vector<std::string> theSent = sent();
	EXPECT_EQ(countOf(theSent, "AddDHCPServer"), 3u);
	// Three adds with no refresh and no reload show that each of the three threads ended at its
	// error.
	EXPECT_EQ(countOf(theSent, "GetSessionInfo"), 0u);
	EXPECT_EQ(countOf(theSent, "GetAddressSpaces"), 0u);
}

// The order is the reverse of a setup, where the session is refreshed before the reload.
TEST_F(DHCPServerThreadsTest, RemovingTwoServersReloadsBeforeTheSessionIsRefreshed)
{
	start();
	const sessiontest::outcome theOutcome =
	    sessiontest::runThread(new xwRemoveDHCPServerThread({6, 7}, "retired"));
	EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
	const std::vector<std::string> theSent = sent();
	ASSERT_GE(theSent.size(), 4u);
	EXPECT_EQ(theSent[0], "RemoveDHCPServer");
	EXPECT_EQ(theSent[1], "RemoveDHCPServer");
	const ptrdiff_t theReload = indexOf(theSent, "GetAddressSpaces");
	// The removals hold positions 0 and 1, so position 2 means that the reload waits for both of
	// them.
	EXPECT_EQ(theReload, 2);
	// The session is refreshed once the reload is over.
	EXPECT_EQ(countOf(theSent, "GetSessionInfo"), 1u);
	EXPECT_GT(indexOf(theSent, "GetDHCPData"), theReload);
	EXPECT_GT(indexOf(theSent, "GetSessionInfo"), indexOf(theSent, "GetDHCPData"));
	xwDHCPServer theServer;
	EXPECT_FALSE(gConfig.getDHCPServerByID(6, theServer));
}

TEST_F(DHCPServerThreadsTest, AFailedRemovalKeepsTheEarlierOneAndSkipsTheReload)
{
	// Only the second removal fails, so server 6 is already removed when the error for 7 arrives.
	start(R"([{"type": "RemoveDHCPServer", "call": 2, "error": {"code": 4002, "message": "In use."}}])");
	const sessiontest::outcome theOutcome = sessiontest::runThread(new xwRemoveDHCPServerThread({6, 7}, ""));
	EXPECT_FALSE(theOutcome.itsSuccess);
	EXPECT_EQ(theOutcome.itsCode, 4002);
	const std::vector<std::string> theSent = sent();
	// Comparing the whole list also rules out a request that would undo the first removal.
	EXPECT_EQ(theSent, (std::vector<std::string>{"RemoveDHCPServer", "RemoveDHCPServer"}));
}

TEST_F(DHCPServerThreadsTest, ReconnectAsksForDHCPServersAndReportsTheOnesThatStayAway)
{
	start();
	xwDHCPServer theKnown;
	ASSERT_TRUE(gConfig.getDHCPServerByID(6, theKnown));
	// Built by hand with an ID of its own instead of being read from the cache, to stand for a
	// server that cannot be reached.
	const xwDHCPServer theGone(99, "gone.example.com.", "", qvIPv6("192.0.2.99"), qvIPv6(), voskDHCPServerType_isc,
	                           voskDHCPServerSubType(0), vuzServerState(0), "", true, true, true, true, true, true, true,
	                           true, true, "");
	xwtest::drainMessages();
	xwtest::dialogManager().itsShown.clear();
	sessiontest::ThreadOwner* const theOwner = sessiontest::launch(new xwReconnectDHCPThread({theKnown, theGone}));
	ASSERT_TRUE(xwtest::idleUntil([&] { return !theOwner->itsOutcomes.empty(); }, 60000));
	// A report may already have been shown by an idle step or may still be queued, so both places
	// are collected before the comparison.
	std::vector<std::string> theReported = xwtest::dialogManager().itsShown;
	qvMessageReporter::messageLevel theLevel;
	qvMessage theMessage;
	while (qvMessageReporter::getFirstMessage(theLevel, theMessage))
		theReported.push_back(theMessage.buildMessage());
	const sessiontest::outcome theOutcome = sessiontest::waitForEnd(theOwner);
	EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
	// The known server answers only when asked for as a DHCP server.
	EXPECT_EQ(theReported, (std::vector<std::string>{"Error: Unable to connect to the server \"gone.example.com.\"."}));
	const std::vector<std::string> theSent = sent();
	EXPECT_EQ(countOf(theSent, "Reconnect"), 2u);
	// One failed server neither stops the other request nor the reload, and the thread still
	// counts as successful.
	EXPECT_GT(indexOf(theSent, "GetAddressSpaces"), indexOf(theSent, "Reconnect"));
}
