// The log-on of the real daemon as a local user could attack it: the preference file that holds the
// central server's fingerprint, failed log-ons tried one after the other, and connections that never
// log on, also from many addresses.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "messages/qvException.h"
#include "netobjects/qvNetObjectHandler.h"
#include "netobjects/server/qvServer.h"
#include "support/qvLoopback.h"
#include "util/qvPreferences.h"
#include "yqDaemonFixture.h"
#include "yqTestDaemon.h"
#include "yqTestPeer.h"
#include "yqUpdaterFixture.h"

namespace
{
using Clock = std::chrono::steady_clock;

constexpr const char* kRefused =
    "Unable to log onto the server \"$s\" because it is being used by another Stellix Central.";

bool eventually(const std::function<bool()>& inCondition, int inMilliseconds = 10000)
{
	for (int i = 0; i < inMilliseconds / 20; ++i)
	{
		if (inCondition())
			return true;
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}
	return inCondition();
}

long millisecondsSince(Clock::time_point inStart)
{
	return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - inStart).count());
}

class yqLogOnTest : public yqDaemonFixture
{
protected:
	std::string preferenceFile() const { return itsData + "/preferences.cfg"; }
	// The permission bits of the preference file (0 when there is none).
	unsigned preferenceMode() const
	{
		struct stat theStat;
		return ::stat(preferenceFile().c_str(), &theStat) == 0 ? theStat.st_mode & 07777 : 0u;
	}
	std::string storedFingerPrint() const
	{
		qvPreferences thePreferences(false, false);
		thePreferences.setFileName(preferenceFile());
		std::string theValue;
		if (thePreferences.read())
			thePreferences.itsProperties.getString("fingerPrint", theValue);
		return theValue;
	}
	// A connection, or null with a failure.
	std::unique_ptr<yqTestPeer> connected()
	{
		try
		{
			return std::make_unique<yqTestPeer>(itsDaemon->port());
		}
		catch (const qvException& theException)
		{
			ADD_FAILURE() << "no connection: " << theException.what();
			return nullptr;
		}
	}
};
}

// The fingerprint is all a peer needs to log on: only the daemon's user may read the file, whatever
// the umask the daemon was started with, and a file that others could read is made private when
// the daemon starts and whenever it writes the file.
TEST_F(yqLogOnTest, ThePreferenceFileIsTheDaemonsOnlyWhateverTheUmask)
{
	for (const bool theExisting : {false, true})
	{
		SCOPED_TRACE(theExisting ? "a file of mode 0644 there before" : "no file before");
		::unlink(preferenceFile().c_str());
		if (theExisting)
		{
			std::ofstream(preferenceFile()) << "<Colour value=\"blue\" />\n";
			// Others may read it (one that they may write is refused).
			ASSERT_EQ(::chmod(preferenceFile().c_str(), 0644), 0);
		}
		const mode_t theUmask = ::umask(0);
		const bool theStarted = itsDaemon->start({"-ll", "3"});
		::umask(theUmask);
		ASSERT_TRUE(theStarted) << itsDaemon->log();
		if (theExisting)
		{
			EXPECT_EQ(preferenceMode(), 0600u);
			EXPECT_NE(itsDaemon->log().find("The preference file \"" + preferenceFile() +
			                                "\" could be read or written by others (mode 0644); it is now 0600."),
			          std::string::npos)
			    << itsDaemon->log();
		}
		{
			// The connect handshake writes the instance's identifier into the file.
			auto thePeer = connected();
			ASSERT_TRUE(thePeer);
			EXPECT_EQ(preferenceMode(), 0600u);
			// Made readable while the daemon runs: the log-on's write of the fingerprint makes it
			// private again.
			ASSERT_EQ(::chmod(preferenceFile().c_str(), 0644), 0);
			std::string theMessage;
			EXPECT_EQ(thePeer->login("CENTRAL-MODE", &theMessage), 0) << theMessage;
			EXPECT_EQ(storedFingerPrint(), "CENTRAL-MODE");
			EXPECT_EQ(preferenceMode(), 0600u);
		}
		if (theExisting)
		{
			EXPECT_NE(yqReadFile(preferenceFile()).find("<Colour value=\"blue\" />"), std::string::npos);
		}
		ASSERT_NE(itsDaemon->stop(), -1);
	}
}

// Wrong fingerprints are answered with the same refusal, but each one from the same address later
// than the one before, and a connection ends after its third; the right fingerprint is still let in.
TEST_F(yqLogOnTest, FailedLogOnsAreAnsweredLaterEachTimeAndEndTheirConnection)
{
	ASSERT_TRUE(itsDaemon->start({"-ll", "3"})) << itsDaemon->log();
	{
		auto theOwner = connected();
		ASSERT_TRUE(theOwner);
		std::string theMessage;
		ASSERT_EQ(theOwner->login("CENTRAL-1", &theMessage), 0) << theMessage;
	}
	auto thePeer = connected();
	ASSERT_TRUE(thePeer);
	// Each answer waits for at least this long after its request: none for the first failure of the
	// address, then 250 ms, doubled at each further one.
	const long kLeast[] = {0, 250, 500};
	for (const long theLeast : kLeast)
	{
		SCOPED_TRACE(theLeast);
		const Clock::time_point theStart = Clock::now();
		std::string theMessage;
		EXPECT_EQ(thePeer->login("CENTRAL-2", &theMessage), 1035) << theMessage;
		EXPECT_EQ(theMessage, kRefused);
		EXPECT_GE(millisecondsSince(theStart), theLeast);
	}
	EXPECT_TRUE(eventually([&] { return !thePeer->handler()->isConnectionActive(); }))
	    << "the connection stayed after three refused log-ons";

	// The next connection from the address goes on where the last one stopped.
	auto theNext = connected();
	ASSERT_TRUE(theNext);
	const Clock::time_point theStart = Clock::now();
	std::string theMessage;
	EXPECT_EQ(theNext->login("", &theMessage), 1035) << theMessage;
	EXPECT_EQ(theMessage, kRefused);
	EXPECT_GE(millisecondsSince(theStart), 1000);
	// The right fingerprint is not held back by the failures before it (the next one would wait 2 s).
	const Clock::time_point theRightStart = Clock::now();
	EXPECT_EQ(theNext->login("CENTRAL-1", &theMessage), 0) << theMessage;
	EXPECT_LT(millisecondsSince(theRightStart), 1000);
	EXPECT_EQ(theNext->packageState("NONE"), 0);
	EXPECT_EQ(storedFingerPrint(), "CENTRAL-1");
}

// A connection that has not logged on within its time is closed, and its place among the
// connections the daemon takes is free again; one that logged on stays.
TEST_F(yqLogOnTest, AConnectionThatDoesNotLogOnInTimeIsClosedAndFreesItsPlace)
{
	std::ofstream(preferenceFile()) << "<MaxCurrentConnections value=\"2\" />\n";
	::setenv("QV_TEST_LOGON_TIME_LIMIT_MS", "1500", 1);
	const bool theStarted = itsDaemon->start({"-ll", "3"});
	::unsetenv("QV_TEST_LOGON_TIME_LIMIT_MS");
	ASSERT_TRUE(theStarted) << itsDaemon->log();

	auto theLoggedOn = connected();
	ASSERT_TRUE(theLoggedOn);
	std::string theMessage;
	ASSERT_EQ(theLoggedOn->login("CENTRAL-1", &theMessage), 0) << theMessage;
	auto theIdle = connected();
	ASSERT_TRUE(theIdle);
	// Both places are taken: a new connection takes the place of the one that has not logged on.
	auto theThird = connected();
	ASSERT_TRUE(theThird);
	EXPECT_TRUE(eventually([&] { return !theIdle->handler()->isConnectionActive(); }, 1000))
	    << "the connection that has not logged on kept its place";
	theIdle = std::move(theThird);

	EXPECT_TRUE(eventually([&] { return !theIdle->handler()->isConnectionActive(); }))
	    << "the connection that never logged on stayed";
	std::unique_ptr<yqTestPeer> theNext;
	EXPECT_TRUE(eventually([&] {
		try
		{
			theNext = std::make_unique<yqTestPeer>(itsDaemon->port());
			return true;
		}
		catch (const qvException&)
		{
			return false;
		}
	}));
	ASSERT_TRUE(theNext);
	EXPECT_EQ(theNext->login("CENTRAL-1", &theMessage), 0) << theMessage;
	EXPECT_EQ(theNext->packageState("NONE"), 0);
	// The connection that logged on at once is still served, well past the limit.
	EXPECT_TRUE(theLoggedOn->handler()->isConnectionActive());
	EXPECT_EQ(theLoggedOn->packageState("NONE"), 0);
	EXPECT_NE(itsDaemon->log().find("no log-on within 1500 ms"), std::string::npos) << itsDaemon->log();
}

// Peers that rotate over the addresses of one network, one connection each, and reconnect as soon
// as they are closed, close only each other: a central server of another network that waits 1 s
// between its handshake and its log-on still logs on. The central server connects from 127.0.0.1,
// which the test build counts as an address of another network than the rest of 127/8.
TEST_F(yqLogOnTest, AFloodFromOneNetworkLetsTheCentralServerOfAnotherLogOnAfterASecond)
{
	::setenv("QV_TEST_LOOPBACK_PEER_COUNTED_AS", "198.51.100.7", 1);
	const bool theStarted = itsDaemon->start({"-ll", "1"});
	::unsetenv("QV_TEST_LOOPBACK_PEER_COUNTED_AS");
	ASSERT_TRUE(theStarted) << itsDaemon->log();

	// 150 connections at a time that never send, from a new address of 127/8 each time.
	constexpr size_t kFlood = 150;
	int theSources = 0;
	auto theNextSource = [&theSources] {
		const int i = theSources++;
		return "127.3." + std::to_string(i / 250 % 250) + "." + std::to_string(i % 250 + 1);
	};
	std::vector<qvtest::RawSocket> theFlood;
	for (size_t i = 0; i < kFlood; ++i)
	{
		theFlood.push_back(qvtest::RawSocket::connectLoopback(AF_INET, itsDaemon->port(), theNextSource().c_str()));
		ASSERT_TRUE(theFlood.back().isValid()) << i;
	}
	std::atomic<bool> theStop{false};
	std::atomic<int> theReconnects{0};
	std::thread theReconnector([&] {
		const auto theEnd = Clock::now() + std::chrono::seconds(30);
		while (!theStop.load() && Clock::now() < theEnd)
		{
			std::vector<pollfd> thePolls;
			for (const qvtest::RawSocket& theSocket : theFlood)
				thePolls.push_back(pollfd{theSocket.get(), POLLIN, 0});
			if (::poll(thePolls.data(), thePolls.size(), 20) <= 0)
				continue;
			for (size_t i = 0; i < theFlood.size(); ++i)
				if (thePolls[i].revents != 0 && theFlood[i].waitForClose(0))
				{
					theFlood[i] =
					    qvtest::RawSocket::connectLoopback(AF_INET, itsDaemon->port(), theNextSource().c_str());
					++theReconnects;
				}
		}
	});
	auto theCentral = connected();
	if (theCentral)
	{
		// A distant central server: its log-on comes a second after the handshake.
		const int theBefore = theReconnects.load();
		std::this_thread::sleep_for(std::chrono::milliseconds(1000));
		std::string theMessage;
		EXPECT_EQ(theCentral->login("CENTRAL-1", &theMessage), 0) << theMessage;
		EXPECT_EQ(theCentral->packageState("NONE"), 0);
		// The flood went on meanwhile.
		EXPECT_GT(theReconnects.load(), theBefore + static_cast<int>(qvServer::kMaxWaitingPerNetwork));
	}
	theStop.store(true);
	theReconnector.join();
	EXPECT_TRUE(itsDaemon->isRunning());
}

// The data directory and the preference file say who may log on and where the daemon writes as
// root: one that someone else could have written is refused at start, and is left as it was.
TEST_F(yqLogOnTest, ADataDirectoryOrPreferenceFileThatOthersCouldWriteIsRefusedAtStart)
{
	const uid_t kOther = 65534;
	const auto thePreferences = [&](mode_t inMode, uid_t inOwner) {
		std::ofstream(preferenceFile()) << "<RequireEncryption value=\"0\" />\n";
		ASSERT_EQ(::chown(preferenceFile().c_str(), inOwner, static_cast<gid_t>(-1)), 0);
		ASSERT_EQ(::chmod(preferenceFile().c_str(), inMode), 0);
	};
	struct Case
	{
		const char* itsWhat;
		std::function<void()> itsPrepare;
		bool itsDirectory;
	};
	const Case kCases[] = {
	    {"a data directory that all may write", [&] { ASSERT_EQ(::chmod(itsData.c_str(), 0777), 0); }, true},
	    {"a data directory that its group may write", [&] { ASSERT_EQ(::chmod(itsData.c_str(), 0770), 0); }, true},
	    {"a data directory of another user",
	     [&] { ASSERT_EQ(::chown(itsData.c_str(), kOther, static_cast<gid_t>(-1)), 0); }, true},
	    {"a preference file that others may write", [&] { thePreferences(0602, ::geteuid()); }, false},
	    {"a preference file that its group may write", [&] { thePreferences(0620, ::geteuid()); }, false},
	    {"a preference file of another user", [&] { thePreferences(0600, kOther); }, false},
	};
	for (const Case& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsWhat);
		ASSERT_EQ(::chown(itsData.c_str(), ::geteuid(), static_cast<gid_t>(-1)), 0);
		ASSERT_EQ(::chmod(itsData.c_str(), 0700), 0);
		::unlink(preferenceFile().c_str());
		::unlink(itsEnvironment.inWork("log").c_str());
		theCase.itsPrepare();
		const unsigned theMode = preferenceMode();
		const int theStatus = itsDaemon->runToEnd({"-ll", "3"}, 15000);
		ASSERT_NE(theStatus, -1) << "still running:\n" << itsDaemon->log();
		EXPECT_TRUE(WIFEXITED(theStatus) && WEXITSTATUS(theStatus) != 0) << theStatus;
		const std::string theRefused = std::string("Refusing the ") +
		                               (theCase.itsDirectory ? "data directory \"" + itsData
		                                                     : "preference file \"" + preferenceFile()) +
		                               "\": it must be root's own and no one else may write it";
		EXPECT_NE(itsDaemon->log().find(theRefused), std::string::npos) << itsDaemon->log();
		EXPECT_EQ(itsDaemon->log().find("Listening started"), std::string::npos) << itsDaemon->log();
		EXPECT_EQ(preferenceMode(), theMode);
	}

	// A missing data directory is made for root alone.
	ASSERT_EQ(::chown(itsData.c_str(), ::geteuid(), static_cast<gid_t>(-1)), 0);
	::unlink(preferenceFile().c_str());
	ASSERT_EQ(::rmdir(itsData.c_str()), 0);
	ASSERT_TRUE(itsDaemon->start({"-ll", "3"})) << itsDaemon->log();
	struct stat theStat;
	ASSERT_EQ(::stat(itsData.c_str(), &theStat), 0);
	EXPECT_TRUE(S_ISDIR(theStat.st_mode));
	EXPECT_EQ(theStat.st_mode & 07777, 0700u);
	EXPECT_NE(itsDaemon->stop(), -1);
}
