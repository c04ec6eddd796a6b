#include <gtest/gtest.h>

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "messages/qvException.h"
#include "net/qvSecureTCPEndpoint.h"
#include "netobjects/qvMultiConnector.h"
#include "netobjects/qvNetCrashDump.h"
#include "netobjects/qvNetWriter.h"
#include "netobjects/server/qvServer.h"
#include "qvBuildInfo.h"
#include "qvServerProcess.h"
#include "support/qvLoopback.h"
#include "support/qvTextCount.h"
#include "support/qvTestThread.h"
#include "threads/qvProgress.h"

using namespace qvservertest;
using qvtest::occurrences;

namespace
{
constexpr un16 kEcho = 100;
constexpr un16 kThreadedEcho = 101;
constexpr un16 kFail = 102;
constexpr un16 kThrow = 103;
constexpr un16 kNeedsLogon = 104;
constexpr un16 kLogon = 105;
constexpr un16 kBlocker = 106;
constexpr un16 kPacketLog = 107;

std::string pattern(size_t inLength)
{
	std::string theBytes(inLength, '\0');
	un32 theState = 4711;
	for (char& theByte : theBytes)
	{
		theState = theState * 1103515245u + 12345u;
		theByte = static_cast<char>(theState >> 16);
	}
	return theBytes;
}

// The payload of the test server's log-on: keep-alive interval, time-out, user name.
std::string logonPayload(un32 inHello, un32 inTimeout, const std::string& inUser)
{
	std::string theBuffer(64 + inUser.size(), '\0');
	qvNetWriter theWriter(theBuffer.data(), static_cast<un32>(theBuffer.size()));
	theWriter.putUn32(inHello);
	theWriter.putUn32(inTimeout);
	theWriter.putString(inUser);
	theBuffer.resize(theWriter.count());
	return theBuffer;
}

template <class Condition>
bool eventually(Condition inCondition, int inMilliseconds = 10000)
{
	for (int i = 0; i < inMilliseconds / 10; ++i)
	{
		if (inCondition())
			return true;
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	return inCondition();
}

// The lowest descriptor number that the process does not use.
int lowestFreeDescriptor(pid_t inPid)
{
	std::set<int> theUsed;
	if (DIR* const theDirectory = ::opendir(("/proc/" + std::to_string(inPid) + "/fd").c_str()))
	{
		while (const dirent* const theEntry = ::readdir(theDirectory))
			if (theEntry->d_name[0] != '.')
				theUsed.insert(std::atoi(theEntry->d_name));
		::closedir(theDirectory);
	}
	int theFree = 0;
	while (theUsed.count(theFree) != 0)
		++theFree;
	return theFree;
}

class qvServerTest : public ::testing::Test
{
protected:
	void SetUp() override { qvTestInitThreads(); }
};
}

TEST_F(qvServerTest, HandshakeConnectReplyAndRequests)
{
	ServerProcess theServer;
	ASSERT_TRUE(theServer.start({"-ll", "5"}));

	qvConnectionInfo theInfo;
	HandlerPtr theClient(theServer.connect(theInfo));
	ASSERT_TRUE(theClient);
	// The encrypted and compressed layer.
	auto* theEndpoint = dynamic_cast<qvSecureTCPEndpoint*>(theClient->getNetEndpoint());
	ASSERT_NE(theEndpoint, nullptr);
	EXPECT_TRUE(theEndpoint->isCrypting());
	EXPECT_TRUE(theEndpoint->getCompress());
	// The connect reply of a foreground server.
	EXPECT_EQ(theInfo.itsProtocolVersion, 0x0301);
	EXPECT_TRUE(theInfo.itsHasFingerPrint);
	EXPECT_FALSE(theInfo.itsUpdatable);
	EXPECT_FALSE(theInfo.itsAuxFlag);
	EXPECT_EQ(theInfo.itsPlatform, 12u);
	EXPECT_EQ(theInfo.itsPeerKind, 1u);
	EXPECT_EQ(theInfo.itsBuildVersion, qv::build_info::getVersion());
	ASSERT_EQ(theInfo.itsInstanceGUID.size(), 38u);
	EXPECT_EQ(theInfo.itsInstanceGUID.front(), '{');
	// The new GUID is kept in the preference file, and the next connection reports it too.
	EXPECT_NE(theServer.readPreferences().find(theInfo.itsInstanceGUID), std::string::npos);
	qvConnectionInfo theSecondInfo;
	HandlerPtr theSecond(theServer.connect(theSecondInfo, false));
	ASSERT_TRUE(theSecond);
	EXPECT_FALSE(dynamic_cast<qvSecureTCPEndpoint*>(theSecond->getNetEndpoint())->getCompress());
	EXPECT_EQ(theSecondInfo.itsInstanceGUID, theInfo.itsInstanceGUID);

	// A payload in several packets, and a reply of the same size.
	const std::string thePayload = pattern(70000);
	RawRequest theLog(kPacketLog, thePayload);
	EXPECT_EQ(runRequest(*theClient, theLog), 0);
	EXPECT_EQ(theLog.itsReply, std::string("30000 30000 10000L \0", 20));
	RawRequest theEcho(kEcho, thePayload);
	EXPECT_EQ(runRequest(*theClient, theEcho), 0);
	EXPECT_EQ(theEcho.itsReply, thePayload);
	// A reply from a threaded response.
	RawRequest theThreaded(kThreadedEcho, "threaded");
	EXPECT_EQ(runRequest(*theSecond, theThreaded), 0);
	EXPECT_EQ(theThreaded.itsReply, "dedaerht");

	// Errors of the serving side, with their codes and texts.
	std::string theText;
	RawRequest theFail(kFail, "wrong");
	EXPECT_EQ(runRequest(*theClient, theFail, &theText), 1234);
	EXPECT_EQ(theText, "Test failure \"wrong\".");
	RawRequest theThrow(kThrow, "boom");
	EXPECT_EQ(runRequest(*theClient, theThrow, &theText), 4321);
	EXPECT_EQ(theText, "Thrown on \"boom\".");
	RawRequest theUnknown(999, "");
	EXPECT_EQ(runRequest(*theClient, theUnknown, &theText), 771);
	EXPECT_EQ(theText, "Request of type \"999\" is not supported. The server and the client might be incompatible.");
	std::string theDumpText;
	qvDateTime theDumpTime;
	qvNetReqCrashDump theDump(theDumpText, theDumpTime);
	EXPECT_EQ(runRequest(*theClient, theDump), 770);
	RawRequest theSecret(kNeedsLogon, "");
	EXPECT_EQ(runRequest(*theClient, theSecret, &theText), 770);
	EXPECT_EQ(theText, "Invalid authority for user \"\".");
	RawRequest theLogon(kLogon, logonPayload(0, 0, "central"));
	EXPECT_EQ(runRequest(*theClient, theLogon), 0);
	EXPECT_EQ(runRequest(*theClient, theSecret), 0);
	EXPECT_EQ(theSecret.itsReply, std::string("secret\0", 7));
	EXPECT_EQ(runRequest(*theClient, theDump, &theText), 771);
	EXPECT_EQ(theText, "Crash dumping is not supported.");
	// The other connection is still not logged on.
	EXPECT_EQ(runRequest(*theSecond, theSecret), 770);

	// Cancel while the serving thread works; the connection goes on.
	RawRequest theBlocker(kBlocker, "");
	theBlocker.execute(theClient.get());
	std::this_thread::sleep_for(std::chrono::milliseconds(100));
	theBlocker.cancel();
	EXPECT_TRUE(theBlocker.waitFor(5000));
	EXPECT_EQ(theBlocker.getCurrentState(), qvNetObject::state_cancelled);
	EXPECT_TRUE(theBlocker.itsReply.empty());
	EXPECT_EQ(runRequest(*theClient, theEcho), 0);

	theClient.reset();
	theSecond.reset();
	EXPECT_EQ(theServer.stop(), 0);
	EXPECT_NE(theServer.log().find("Listening stopped on port [" + std::to_string(theServer.port()) + "]."),
	          std::string::npos);
}

TEST_F(qvServerTest, ProtocolVersionCheck)
{
	ServerProcess theServer;
	ASSERT_TRUE(theServer.start());
	qvConnectionInfo theInfo;
	HandlerPtr theSame(theServer.connect(theInfo, true, 0x0301));
	EXPECT_TRUE(theSame);
	struct Case
	{
		un16 itsRequired;
		const char* itsText;
	};
	for (const Case& theCase :
	     {Case{4128, "The client is a newer version than the server \"test\". Please download a new program from Corvane."},
	      Case{0x0300, "The server is a newer version. Please download a new program from Corvane."}})
	{
		try
		{
			HandlerPtr theClient(theServer.connect(theInfo, true, theCase.itsRequired));
			ADD_FAILURE() << theCase.itsRequired;
		}
		catch (const qvException& theException)
		{
			EXPECT_EQ(theException.code(), 775);
			EXPECT_STREQ(theException.what(), theCase.itsText);
		}
	}
}

TEST_F(qvServerTest, KeepAliveAndTimeOut)
{
	ServerProcess theServer;
	ASSERT_TRUE(theServer.start());
	qvConnectionInfo theInfo;
	HandlerPtr theClient(theServer.connect(theInfo));
	ASSERT_TRUE(theClient);
	// Both sides keep the default keep-alive interval of 30 s, but time out after 1.5 s: the idle
	// connection stays up all the same, through several time-outs. (Each side asks the other
	// half-way through its time-out; the answer may take that long on a loaded machine.)
	theClient->setTimeoutValue(1500);
	RawRequest theLogon(kLogon, logonPayload(0, 1500, "central"));
	ASSERT_EQ(runRequest(*theClient, theLogon), 0);
	std::this_thread::sleep_for(std::chrono::milliseconds(5000));
	EXPECT_TRUE(theClient->isConnectionActive());
	RawRequest theEcho(kEcho, "alive");
	EXPECT_EQ(runRequest(*theClient, theEcho), 0);

	// A server that answers nothing at all ends the connection with 773.
	theServer.signal(SIGSTOP);
	RawRequest theLost(kEcho, "lost");
	std::string theText;
	EXPECT_EQ(runRequest(*theClient, theLost, &theText), 773);
	EXPECT_EQ(theText, "Unable to complete operation. Netobject handler not running.");
	theServer.signal(SIGCONT);
}

TEST_F(qvServerTest, ConnectionLimit)
{
	ServerProcess theServer;
	theServer.writePreferences("<MaxCurrentConnections value=\"3\" />\n");
	ASSERT_TRUE(theServer.start({"-ll", "4"}));
	qvConnectionInfo theInfo;
	std::vector<HandlerPtr> theClients;
	// Logged on: a connection that has not would give way to the next one.
	for (int i = 0; i < 3; ++i)
	{
		theClients.emplace_back(theServer.connect(theInfo));
		ASSERT_TRUE(theClients.back());
		RawRequest theLogon(kLogon, logonPayload(0, 0, "central"));
		ASSERT_EQ(runRequest(*theClients.back(), theLogon), 0);
	}
	try
	{
		HandlerPtr theExtra(theServer.connect(theInfo));
		ADD_FAILURE() << "the fourth connection was served";
	}
	catch (const qvException& theException)
	{
		EXPECT_EQ(theException.code(), 1030);
		EXPECT_STREQ(theException.what(), "Unable to connect to the server \"test\". Too many open connections.");
	}
	EXPECT_TRUE(theServer.waitForLog("Connection request from [127.0.0.1] rejected."));
	for (HandlerPtr& theClient : theClients)
	{
		RawRequest theEcho(kEcho, "still served");
		EXPECT_EQ(runRequest(*theClient, theEcho), 0);
		EXPECT_EQ(theEcho.itsReply, "still served");
	}
	// A changed limit counts from the next connection on.
	theServer.writePreferences("<MaxCurrentConnections value=\"4\" />\n");
	theClients.emplace_back(theServer.connect(theInfo));
	EXPECT_TRUE(theClients.back());
	// Once a connection has ended, its place is free again.
	theClients.erase(theClients.begin());
	HandlerPtr theNext;
	EXPECT_TRUE(eventually([&] {
		try
		{
			theNext.reset(theServer.connect(theInfo));
			return true;
		}
		catch (const qvException& theException)
		{
			return theException.code() != 1030;
		}
	}));
	EXPECT_TRUE(theNext);
}

// Connections that never log on cannot keep out a peer of another network that does: at the
// limit one of them gives way, also while they reconnect as soon as they are closed, from one
// address after another of their network, and a connection that has logged on is not closed for
// them. The peer that logs on connects from 127.0.0.1, which the test server counts as one of
// another network than the rest of 127/8.
TEST_F(qvServerTest, ConnectionsThatDoNotLogOnGiveWayToOneThatDoes)
{
	// A source address of the flood: one of a few, or a new one each time.
	using sourceOf = std::string (*)(int);
	struct
	{
		const char* itsName;
		size_t itsLimit;
		sourceOf itsSource;
		int itsWaitBeforeLogOn;
	} const kCases[] = {
	    {"two addresses", 6, [](int i) { return std::string(i % 2 ? "127.0.0.3" : "127.0.0.2"); }, 0},
	    {"a new address each time, log-on after 1 s", 6,
	     [](int i) { return "127.1." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1); }, 1000},
	    {"a new address each time, at a limit below the network's share", 3,
	     [](int i) { return "127.2." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1); }, 1000},
	};
	for (const auto& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsName);
		ServerProcess theServer(
		    std::map<std::string, std::string>{{"QV_TEST_LOOPBACK_PEER_COUNTED_AS", "198.51.100.7"}});
		theServer.writePreferences("<MaxCurrentConnections value=\"" + std::to_string(theCase.itsLimit) + "\" />\n");
		ASSERT_TRUE(theServer.start({"-ll", "3"})) << theServer.log();
		// Peers of the flood connect and never send.
		int theSources = 0;
		std::vector<qvtest::RawSocket> theIdle;
		for (size_t i = 0; i < theCase.itsLimit; ++i)
		{
			theIdle.push_back(qvtest::RawSocket::connectLoopback(AF_INET, theServer.port(),
			                                                     theCase.itsSource(theSources++).c_str()));
			ASSERT_TRUE(theIdle.back().isValid()) << i;
		}
		std::atomic<bool> theStop{false};
		std::atomic<int> theReconnects{0};
		std::thread theReconnector([&] {
			const auto theEnd = std::chrono::steady_clock::now() + std::chrono::seconds(20);
			while (!theStop.load() && std::chrono::steady_clock::now() < theEnd)
			{
				std::vector<pollfd> thePolls;
				for (const qvtest::RawSocket& theSocket : theIdle)
					thePolls.push_back(pollfd{theSocket.get(), POLLIN, 0});
				if (::poll(thePolls.data(), thePolls.size(), 20) <= 0)
					continue;
				for (size_t i = 0; i < theIdle.size(); ++i)
					if (thePolls[i].revents != 0 && theIdle[i].waitForClose(0))
					{
						theIdle[i] = qvtest::RawSocket::connectLoopback(AF_INET, theServer.port(),
						                                                theCase.itsSource(theSources++).c_str());
						++theReconnects;
					}
			}
		});
		qvConnectionInfo theInfo;
		HandlerPtr theClient;
		try
		{
			theClient.reset(theServer.connect(theInfo));
		}
		catch (const qvException& theException)
		{
			ADD_FAILURE() << "not served: " << theException.what();
		}
		if (theClient)
		{
			// A distant peer takes its time between the handshake and its log-on; the flood goes
			// on meanwhile.
			std::this_thread::sleep_for(std::chrono::milliseconds(theCase.itsWaitBeforeLogOn));
			RawRequest theLogon(kLogon, logonPayload(0, 0, "central"));
			EXPECT_EQ(runRequest(*theClient, theLogon), 0);
			// The others go on taking each other's places, not this one's.
			EXPECT_TRUE(eventually([&] { return theReconnects.load() >= static_cast<int>(3 * theCase.itsLimit); }))
			    << theReconnects.load();
			RawRequest theSecret(kNeedsLogon, "");
			EXPECT_EQ(runRequest(*theClient, theSecret), 0);
		}
		theStop.store(true);
		theReconnector.join();
		EXPECT_TRUE(theServer.isRunning());
	}
}

// One network holds only a few places before its connections log on, from one address or from
// many: a new one takes the place of its oldest. A peer of another network takes none of them.
TEST_F(qvServerTest, OneNetworkHoldsFewConnectionsThatHaveNotLoggedOn)
{
	using sourceOf = std::string (*)(size_t);
	struct
	{
		const char* itsName;
		sourceOf itsSource;
	} const kCases[] = {
	    {"one address", [](size_t) { return std::string("127.0.0.2"); }},
	    {"an address each", [](size_t i) { return "127.0.3." + std::to_string(i + 1); }},
	    {"addresses of other /24s in 127/8", [](size_t i) { return "127." + std::to_string(i + 10) + ".0.1"; }},
	};
	for (const auto& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsName);
		ServerProcess theServer(
		    std::map<std::string, std::string>{{"QV_TEST_LOOPBACK_PEER_COUNTED_AS", "198.51.100.7"}});
		ASSERT_TRUE(theServer.start({"-ll", "3"})) << theServer.log();
		constexpr size_t kBeyond = 2;
		std::vector<qvtest::RawSocket> thePeers;
		for (size_t i = 0; i < qvServer::kMaxWaitingPerNetwork + kBeyond; ++i)
		{
			thePeers.push_back(
			    qvtest::RawSocket::connectLoopback(AF_INET, theServer.port(), theCase.itsSource(i).c_str()));
			ASSERT_TRUE(thePeers.back().isValid()) << i;
		}
		for (size_t i = 0; i < kBeyond; ++i)
			EXPECT_TRUE(thePeers[i].waitForClose(5000)) << i;
		// The others are still open.
		for (size_t i = kBeyond; i < thePeers.size(); ++i)
			EXPECT_FALSE(thePeers[i].waitForClose(0)) << i;
		// Another network is served meanwhile, and the others stay.
		qvConnectionInfo theInfo;
		HandlerPtr theClient(theServer.connect(theInfo));
		ASSERT_TRUE(theClient);
		RawRequest theEcho(kEcho, "served");
		EXPECT_EQ(runRequest(*theClient, theEcho), 0);
		for (size_t i = kBeyond; i < thePeers.size(); ++i)
			EXPECT_FALSE(thePeers[i].waitForClose(0)) << i;
	}
}

TEST_F(qvServerTest, SilentClientDoesNotStallTheAcceptLoop)
{
	ServerProcess theServer;
	ASSERT_TRUE(theServer.start());
	qvtest::RawSocket theSilent = qvtest::RawSocket::connectLoopback(AF_INET, theServer.port());
	ASSERT_TRUE(theSilent.isValid());
	qvConnectionInfo theInfo;
	HandlerPtr theClient(theServer.connect(theInfo));
	ASSERT_TRUE(theClient);
	RawRequest theEcho(kEcho, "served");
	EXPECT_EQ(runRequest(*theClient, theEcho), 0);
	// The silent one is still waiting for its handshake: the other was served meanwhile.
	EXPECT_FALSE(theSilent.waitForClose(0));
	// Its handshake is bounded: the server gives up on it after 15 s.
	EXPECT_TRUE(theSilent.waitForClose(20000));
}

TEST_F(qvServerTest, BannerMasksSecretsAndLogSettingsAreReRead)
{
	ServerProcess theServer(std::map<std::string, std::string>{{"QV_TEST_LOG_CHECK_MS", "200"}});
	theServer.writePreferences("<FingerPrint value=\"F1NGERPR1NT\" />\n<Password value=\"pa55word\" />\n"
	                           "<AzureClientSecret value=\"azur3\" />\n<MyApiKey value=\"k3y\" />\n"
	                           "<ProxyPasswd value=\"pr0xy\" />\n<Colour value=\"blue\" />\n"
	                           "<Arguments value=\"-ll 5 -zz\" />\n");
	ASSERT_TRUE(theServer.start({"-ll", "5", "-4"}));
	// The server is ready once it logs that it listens; the line on the address family follows it.
	EXPECT_TRUE(theServer.waitForLog("Endpoint is listening to IPv4 only."));
	const std::string theLog = theServer.log();
	EXPECT_NE(theLog.find("Starting Test Server, version "), std::string::npos);
	EXPECT_NE(theLog.find("Data path: \"" + theServer.directory().path() + "\""), std::string::npos);
	EXPECT_NE(theLog.find("Preference file: \"" + theServer.directory().path() + "/preferences.cfg\""),
	          std::string::npos);
	EXPECT_NE(theLog.find("Preference file content: "), std::string::npos);
	EXPECT_NE(theLog.find("<Colour value=\"blue\" />"), std::string::npos);
	EXPECT_NE(theLog.find("<FingerPrint value=\"*****\" />"), std::string::npos);
	for (const char* theSecret : {"F1NGERPR1NT", "pa55word", "azur3", "k3y", "pr0xy"})
		EXPECT_EQ(theLog.find(theSecret), std::string::npos) << theSecret;
	EXPECT_NE(theLog.find("Unknown argument option \"-zz\" found in preference file."), std::string::npos);
	EXPECT_NE(theLog.find("Endpoint is listening to IPv4 only."), std::string::npos);

	// The log checker applies a changed file without any connection: the last lines go elsewhere.
	const std::string theOther = theServer.directory() / "other.log";
	theServer.writePreferences("<LogFileName value=\"" + theOther + "\" />\n<LogDestination value=\"3\" />\n");
	std::this_thread::sleep_for(std::chrono::milliseconds(1000));
	EXPECT_EQ(theServer.stop(), 0);
	EXPECT_EQ(theServer.log().find("Listening stopped on port"), std::string::npos);
	EXPECT_NE(qvTempDirectory::read(theOther).find("Listening stopped on port"), std::string::npos);
}

TEST_F(qvServerTest, OptionErrorsAndPortInUse)
{
	struct Case
	{
		std::vector<std::string> itsArguments;
		const char* itsOutput;
	};
	const Case kCases[] = {
	    {{"-f", "-p", "0"}, "Incorrect argument for option \"p\"."},
	    {{"-f", "-p", "65536"}, "Incorrect argument for option \"p\"."},
	    {{"-f", "-pabc"}, "Incorrect argument for option \"p\"."},
	    {{"-f", "-p"}, "Option \"p\" requires an argument."},
	    {{"-f", "-a", "300.1.1.1"}, "Incorrect argument for option \"a\"."},
	    {{"-f", "-d"}, "Option \"d\" requires an argument."},
	};
	for (const Case& theCase : kCases)
	{
		std::string theOutput;
		EXPECT_EQ(runProgram(testServerPath(), theCase.itsArguments, theOutput), 1) << theOutput;
		EXPECT_NE(theOutput.find(theCase.itsOutput), std::string::npos) << theOutput;
	}

	ServerProcess theFirst;
	ASSERT_TRUE(theFirst.start());
	qvTempDirectory theDirectory;
	std::string theOutput;
	EXPECT_EQ(runProgram(testServerPath(),
	                     {"-f", "-d", theDirectory.path(), "-a", "127.0.0.1", "-p", std::to_string(theFirst.port())},
	                     theOutput),
	          100);
	EXPECT_NE(theOutput.find("Unable to create endpoint. Port might be in use."), std::string::npos) << theOutput;
}

TEST_F(qvServerTest, ConnectingByNameAndInParallel)
{
	ServerProcess theServer;
	ASSERT_TRUE(theServer.start());
	qvProgress theProgress;
	qvConnectionInfo theInfo;
	// An address text connects without a name lookup; a name with one address connects to it.
	for (const char* theHost : {"127.0.0.1", "localhost"})
	{
		HandlerPtr theClient(qvNetObjectHandler::connectToAnyServer(theHost, qvIPv6(), theServer.port(), "test",
		                                                             nullptr, 0, &theProgress, theInfo, true));
		ASSERT_TRUE(theClient) << theHost;
		EXPECT_EQ(theInfo.itsProtocolVersion, 0x0301);
		RawRequest theEcho(kEcho, theHost);
		EXPECT_EQ(runRequest(*theClient, theEcho), 0);
	}
	EXPECT_EQ(theProgress.getCurValue(), 8u);

	// One attempt of the parallel phase keeps its handler for the caller.
	qvMultiConnector theConnector(qvIPv6::from_string("127.0.0.1"), theServer.port(), "test", 0, true);
	theConnector.start();
	theConnector.join();
	ASSERT_NE(theConnector.getHandler(), nullptr);
	EXPECT_EQ(theConnector.getConnectionInfo().itsProtocolVersion, 0x0301);
	HandlerPtr theTaken(theConnector.takeHandler());
	EXPECT_EQ(theConnector.getHandler(), nullptr);
	RawRequest theEcho(kEcho, "taken");
	EXPECT_EQ(runRequest(*theTaken, theEcho), 0);

	// Nothing listens on the port: 515, and nothing is left behind.
	const un16 thePort = theServer.port();
	EXPECT_EQ(theServer.stop(), 0);
	const size_t theThreads = qvThread::runningThreadsCount();
	try
	{
		HandlerPtr theClient(qvNetObjectHandler::connectToServer("127.0.0.1", qvIPv6(), thePort, "gone", nullptr, 0,
		                                                         nullptr, theInfo, true));
		ADD_FAILURE() << "connected to nothing";
	}
	catch (const qvException& theException)
	{
		EXPECT_EQ(theException.code(), 515);
		EXPECT_STREQ(theException.what(), "Unable to connect to the server \"gone\".");
	}
	EXPECT_EQ(qvThread::runningThreadsCount(), theThreads);
}

TEST_F(qvServerTest, ANameOfThreeAddressesConnectsInParallelToTheOneThatAnswers)
{
	if (::geteuid() != 0)
		GTEST_SKIP() << "a private hosts file needs a mount namespace (root)";
	ServerProcess theServer;
	ASSERT_TRUE(theServer.start());
	// The server listens on 127.0.0.1 only: the two other loopback addresses refuse at once.
	qvTempDirectory theDirectory;
	const std::string theHosts = theDirectory / "hosts";
	qvTempDirectory::write(theHosts, "127.0.0.3 anyserver.test\n127.0.0.2 anyserver.test\n127.0.0.1 anyserver.test\n");
	std::string theOutput;
	const int theCode = runProgram(std::string(QV_TEST_HELPER_DIR) + "/qvAnyServerHelper",
	                               {theHosts, "anyserver.test", std::to_string(theServer.port())}, theOutput);
	if (theCode == 3)
		GTEST_SKIP() << theOutput;
	EXPECT_EQ(theCode, 0) << theOutput;
	EXPECT_NE(theOutput.find("connected 0x0301"), std::string::npos) << theOutput;
	for (const char* theAddress : {"127.0.0.1", "127.0.0.2", "127.0.0.3"})
		EXPECT_NE(theOutput.find(std::string("connectToAnyServer connecting to ") + theAddress), std::string::npos)
		    << theOutput;
	EXPECT_NE(theOutput.find("found a healthy connection at 127.0.0.1"), std::string::npos) << theOutput;
	EXPECT_TRUE(theServer.isRunning());
}

// How a shortage of descriptors shows at a limit of the lowest free descriptor plus a few: with
// none left the accept fails and the connection stays pending; with one or two the accept succeeds
// but the new handler's control pipe cannot be made, and the connection is closed.
struct DescriptorShortage
{
	int itsSpare;
	const char* itsReport;
	bool itsPending;
};

void PrintTo(const DescriptorShortage& inCase, std::ostream* outStream)
{
	*outStream << "lowest free + " << inCase.itsSpare;
}

class qvServerShortageTest : public qvServerTest, public ::testing::WithParamInterface<DescriptorShortage>
{
};

TEST_P(qvServerShortageTest, OutOfDescriptorsTheAcceptLoopWaitsAndServesOnceThereAreSomeAgain)
{
	const DescriptorShortage& theCase = GetParam();
	ServerProcess theServer;
	ASSERT_TRUE(theServer.start({"-ll", "3"})) << theServer.log();
	// The server's own limit (the test process keeps its own) is lowered to the descriptors it
	// holds and the spare ones.
	rlimit theLimit{};
	ASSERT_EQ(::prlimit(theServer.pid(), RLIMIT_NOFILE, nullptr, &theLimit), 0);
	const rlim_t theNormal = theLimit.rlim_cur;
	theLimit.rlim_cur = static_cast<rlim_t>(lowestFreeDescriptor(theServer.pid()) + theCase.itsSpare);
	ASSERT_EQ(::prlimit(theServer.pid(), RLIMIT_NOFILE, &theLimit, nullptr), 0);
	constexpr size_t kPeers = 6;
	std::vector<qvtest::RawSocket> thePeers;
	if (theCase.itsPending)
	{
		thePeers.push_back(qvtest::RawSocket::connectLoopback(AF_INET, theServer.port()));
		ASSERT_TRUE(thePeers.back().isValid());
		std::this_thread::sleep_for(std::chrono::milliseconds(2500));
	}
	else
		// Each is accepted and closed, one after the other with a growing wait between them.
		for (size_t i = 0; i < kPeers; ++i)
		{
			thePeers.push_back(qvtest::RawSocket::connectLoopback(AF_INET, theServer.port()));
			ASSERT_TRUE(thePeers.back().isValid());
			EXPECT_TRUE(thePeers.back().waitForClose(10000)) << i << "\n" << theServer.log().substr(0, 2000);
		}
	// The loop waits between its tries and reports the shortage about once a second, not at every try.
	const std::string theLog = theServer.log();
	const size_t theReports = occurrences(theLog, theCase.itsReport);
	EXPECT_GE(theReports, 1u) << theLog.substr(0, 2000);
	EXPECT_LE(theReports, theCase.itsPending ? 5u : kPeers / 2) << theLog.substr(0, 2000);
	EXPECT_EQ(occurrences(theLog, "Unexpected error while accepting endpoint"), 0u) << theLog.substr(0, 2000);
	EXPECT_EQ(occurrences(theLog, "Listening stopped"), 0u) << theLog.substr(0, 2000);
	ASSERT_TRUE(theServer.isRunning()) << theLog.substr(0, 2000);

	// With descriptors again a pending connection is accepted, and the next one is served.
	theLimit.rlim_cur = theNormal;
	ASSERT_EQ(::prlimit(theServer.pid(), RLIMIT_NOFILE, &theLimit, nullptr), 0);
	qvConnectionInfo theInfo;
	HandlerPtr theClient(theServer.connect(theInfo));
	ASSERT_TRUE(theClient) << theServer.log().substr(0, 2000);
	RawRequest theEcho(kEcho, "served");
	EXPECT_EQ(runRequest(*theClient, theEcho), 0);
	EXPECT_EQ(theEcho.itsReply, "served");
	theClient.reset();
	EXPECT_EQ(theServer.stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    SpareDescriptors, qvServerShortageTest,
    ::testing::Values(DescriptorShortage{0, "Unable to accept a connection (Too many open files", true},
                      DescriptorShortage{1, "Unable to set up an accepted connection (", false},
                      DescriptorShortage{2, "Unable to set up an accepted connection (", false}),
    [](const ::testing::TestParamInfo<DescriptorShortage>& inInfo) {
	    return "LowestFreePlus" + std::to_string(inInfo.param.itsSpare);
    });
