/*
 * Tests a server object inside the test process: option parsing, masking of secret preferences,
 * re-reading of the preference file and the connection info. No test here starts listening. Each
 * test builds a TestServer and feeds it argument words. Those that need preferences pass "-d" with
 * a temporary directory and then call findPreferenceFile(), in that order, because the file is
 * looked for in the data directory. The log level is global to the process, so the fixture saves
 * and restores it.
 */
#include <gtest/gtest.h>

#include <sys/time.h>

#include <string>
#include <thread>
#include <vector>

#include "debug/qvInfoLog.h"
#include "netobjects/qvConnectionInfo.h"
#include "netobjects/qvNetResConnect.h"
#include "netobjects/server/qvServer.h"
#include "support/qvTempDirectory.h"
#include "support/qvTestThread.h"
#include "util/qvProperties.h"

namespace
{
class TestServer : public qvServer
{
public:
	// Port 4603 must differ from the ports the tests set, or a lost option would go unnoticed. The
	// limit of 100 is what getMaxCurrentConnections() is expected to give while no file sets one.
	TestServer() : qvServer(qv::project{"Test Server", "Test Server", "testserver"}, 4603, 100) {}
	using qvServer::_checkLogHandling;
	using qvServer::parsePreferenceArguments;
};

// Each word becomes one argument, unsplit, so "-p9876" reaches the parser whole. Callers keep the
// result in a variable because parsing marks the arguments it used.
std::vector<qvProcess::argument> words(const std::vector<std::string>& inWords)
{
	std::vector<qvProcess::argument> theArguments;
	for (const std::string& theWord : inWords)
		theArguments.emplace_back(theWord);
	return theArguments;
}

void writeLater(const std::string& inPath, const std::string& inText)
{
	qvTempDirectory::write(inPath, inText);
	// Shared by all tests of the process, so each write is dated about 10 s after the one before:
	// now + 10 s, then now + 20 s. Two writes within one second would otherwise carry the same
	// time in whole seconds, and the change could be missed.
	static int sStep = 0;
	timeval theTimes[2];
	::gettimeofday(&theTimes[0], nullptr);
	theTimes[0].tv_sec += 10 * (++sStep);
	// utimes() takes the access time first and the modification time second; the second is the one
	// that marks a change.
	theTimes[1] = theTimes[0];
	::utimes(inPath.c_str(), theTimes);
}

class qvServerOptionsTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		qvTestInitThreads();
		itsLevel = qvInfoLog::itsCurrentLogLevel.load();
	}
	// Runs after a failed ASSERT too, so a changed level doesn't leak into the next test.
	void TearDown() override { qvInfoLog::itsCurrentLogLevel.store(itsLevel); }

	int itsLevel = 3;
};
}

TEST_F(qvServerOptionsTest, ServerOptions)
{
	TestServer theServer;
	// Mixes attached and separate values. "-dl" must not be read as "-d" with the value "l": the
	// data directory would then end up as "l" or "L5" instead of "logs".
	auto theArguments = words({"-4", "-a", "::1", "-p9876", "-dlogs", "-dl", "5", "-DL5"});
	EXPECT_TRUE(theServer.parseMainArgs(theArguments));
	for (const auto& theArgument : theArguments)
		EXPECT_TRUE(theArgument.itsUsed) << theArgument.itsText;
	// 2 is AF_INET and 10, below, is AF_INET6 on Linux.
	EXPECT_EQ(theServer.getAddressFamily(), 2u);
	EXPECT_EQ(theServer.getListenAddress().dottedFormat(true), "::1");
	EXPECT_EQ(theServer.getPort(), 9876);
	EXPECT_EQ(theServer.getDataDirectory(), "logs");

	TestServer theOther;
	auto theMore = words({"-6", "-P", "1", "-D", "/srv/data"});
	EXPECT_TRUE(theOther.parseMainArgs(theMore));
	EXPECT_EQ(theOther.getAddressFamily(), 10u);
	EXPECT_EQ(theOther.getPort(), 1);
	EXPECT_EQ(theOther.getDataDirectory(), "/srv/data");

	// Ports run from 1 to 65535 without trailing characters, "-a" takes an address but no host
	// name, and a following option such as "-4" doesn't count as the value of "-d".
	for (const std::vector<std::string>& theBad :
	     {std::vector<std::string>{"-p", "0"}, {"-p", "65536"}, {"-p", "12x"}, {"-p"}, {"-a", "example"}, {"-a"},
	      {"-d", "-4"}})
	{
		TestServer theRefusing;
		auto theList = words(theBad);
		EXPECT_FALSE(theRefusing.parseMainArgs(theList)) << theBad[0];
		EXPECT_EQ(theRefusing.getExitCode(), 1);
	}
}

TEST_F(qvServerOptionsTest, SecretKeysAreMasked)
{
	// The match ignores case and finds parts of longer names.
	for (const char* theKey : {"FingerPrint", "Password", "AzureClientSecret", "DatabasePassword", "RADIUSSharedSecret",
	                           "ApiKey", "SSHKeyFile", "proxypasswd"})
		EXPECT_TRUE(qvServer::isSecretKey(theKey)) << theKey;
	for (const char* theKey : {"LogLevel", "GUID", "CAFile", "MaxCurrentConnections"})
		EXPECT_FALSE(qvServer::isSecretKey(theKey)) << theKey;

	qvProperties theProperties;
	theProperties.putString("LogLevel", "5");
	theProperties.putString("FingerPrint", "ABCDEF");
	theProperties.putString("DatabasePassword", "hunter2");
	const std::string theText = qvServer::maskedPreferences(theProperties);
	EXPECT_NE(theText.find("<LogLevel value=\"5\" />"), std::string::npos) << theText;
	EXPECT_NE(theText.find("<FingerPrint value=\"*****\" />"), std::string::npos) << theText;
	EXPECT_NE(theText.find("<DatabasePassword value=\"*****\" />"), std::string::npos) << theText;
	// Searches for the bare value, so a leak anywhere in the text is caught.
	EXPECT_EQ(theText.find("hunter2"), std::string::npos);
	// Absent keys are not added, and the original keeps its values.
	EXPECT_EQ(theText.find("<Password "), std::string::npos);
	EXPECT_EQ(theProperties.getString("FingerPrint"), "ABCDEF");
}

TEST_F(qvServerOptionsTest, PreferencesAndLogSettings)
{
	qvTempDirectory theDirectory;
	TestServer theServer;
	auto theArguments = words({"-d", theDirectory.path()});
	ASSERT_TRUE(theServer.parseMainArgs(theArguments));
	theServer.findPreferenceFile();
	const std::string theFile = theDirectory / "preferences.cfg";
	EXPECT_EQ(theServer.getPreferences().getFileName(), theFile);

	// Defaults without a file.
	EXPECT_EQ(theServer.getMaxCurrentConnections(), 100u);
	EXPECT_TRUE(theServer.isCrashDumpEnabled());
	EXPECT_EQ(theServer.getCrashDumpLevel(), 0u);
	EXPECT_EQ(theServer.getCrashDumpDirectory(), theDirectory.path());
	EXPECT_EQ(theServer.getCAFilename(), "");
	EXPECT_TRUE(qvServer::isUpdatable());
	// The static isUpdatable() follows this server's state. Foreground is switched off again below
	// so that the later check depends on the Updatable preference alone.
	theServer.setForeground(true);
	EXPECT_FALSE(qvServer::isUpdatable());
	theServer.setForeground(false);

	writeLater(theFile, "<MaxCurrentConnections value=\"0\" />\n<Updatable value=\"0\" />\n"
	                    "<CrashDumpDirectory value=\"/tmp/dumps\" />\n<LogLevel value=\"8\" />\n");
	EXPECT_EQ(theServer.getMaxCurrentConnections(), 1u) << "0 is held to the range";
	EXPECT_FALSE(qvServer::isUpdatable());
	EXPECT_EQ(theServer.getCrashDumpDirectory(), "/tmp/dumps");
	// A known start value shows that 8 is ignored, not cut to a limit as the connection count is.
	qvInfoLog::itsCurrentLogLevel.store(3);
	theServer._checkLogHandling();
	EXPECT_EQ(qvInfoLog::itsCurrentLogLevel.load(), 3) << "8 is out of range";

	writeLater(theFile, "<MaxCurrentConnections value=\"1\" />\n<LogLevel value=\"6\" />\n"
	                    "<Arguments value=\"-p 4711 -zz\" />\n");
	EXPECT_EQ(theServer.getMaxCurrentConnections(), 1u);
	theServer._checkLogHandling();
	EXPECT_EQ(qvInfoLog::itsCurrentLogLevel.load(), 6);
	// The Arguments preference is parsed like options given after the command line.
	theServer.parsePreferenceArguments();
	// The unknown "-zz" doesn't keep "-p 4711" from taking effect.
	EXPECT_EQ(theServer.getPort(), 4711);
}

TEST_F(qvServerOptionsTest, ConnectionInfoOfTheRunningServer)
{
	qvTempDirectory theDirectory;
	TestServer theServer;
	auto theArguments = words({"-d", theDirectory.path()});
	ASSERT_TRUE(theServer.parseMainArgs(theArguments));
	theServer.findPreferenceFile();

	// Connections answered at the same time report the same new GUID.
	qvConnectionInfo theFirst;
	qvConnectionInfo theSecond;
	// Both calls race to create the GUID, as no file exists yet. Each thread fills its own object,
	// and the results are compared only after the join.
	std::thread theOther([&] { qvNetResConnect::getConnectionInfo(theSecond); });
	qvNetResConnect::getConnectionInfo(theFirst);
	theOther.join();
	// 36 characters of GUID text plus two braces.
	EXPECT_EQ(theFirst.itsInstanceGUID.size(), 38u);
	EXPECT_EQ(theFirst.itsInstanceGUID, theSecond.itsInstanceGUID);
	EXPECT_NE(qvTempDirectory::read(theDirectory / "preferences.cfg").find(theFirst.itsInstanceGUID),
	          std::string::npos);
	EXPECT_FALSE(theFirst.itsHasFingerPrint);
	EXPECT_TRUE(theFirst.itsUpdatable);
	EXPECT_EQ(theFirst.itsProtocolVersion, 0x1020);
	EXPECT_EQ(theFirst.itsPeerKind, 1u);

	// Replaces the generated GUID. The stored text is reported as it stands, whatever its form.
	writeLater(theDirectory / "preferences.cfg", "<GUID value=\"{kept}\" />\n<FingerPrint value=\"00\" />\n");
	qvConnectionInfo theThird;
	qvNetResConnect::getConnectionInfo(theThird);
	EXPECT_EQ(theThird.itsInstanceGUID, "{kept}");
	EXPECT_TRUE(theThird.itsHasFingerPrint);
}
