#include "qvServerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include <gtest/gtest.h>

#include "messages/qvException.h"
#include "net/qvServerKeyStore.h"
#include "support/qvLoopback.h"
#include "support/qvTestPaths.h"

namespace qvservertest
{
std::string testServerPath()
{
	return std::string(QV_TEST_HELPER_DIR) + "/qvTestServer";
}

ServerProcess::ServerProcess(std::map<std::string, std::string> inEnvironment)
    : itsEnvironment(std::move(inEnvironment))
{
}

ServerProcess::~ServerProcess()
{
	if (itsPid > 0)
	{
		::kill(itsPid, SIGCONT);
		if (stop() < 0 && itsPid > 0)
		{
			::kill(itsPid, SIGKILL);
			qvtest::reapProcess(itsPid, 5000);
		}
	}
	// A sanitizer build of the server reports its findings in its output.
	const std::string theLog = log();
	for (const char* theReport : {"ThreadSanitizer", "AddressSanitizer", "LeakSanitizer", "runtime error:"})
		EXPECT_EQ(theLog.find(theReport), std::string::npos) << theLog;
}

void ServerProcess::writePreferences(const std::string& inText)
{
	const std::string thePath = itsDirectory / "preferences.cfg";
	qvTempDirectory::write(thePath, inText);
	// The server re-reads the file when its time (whole seconds) changed.
	static int sStep = 0;
	timeval theTimes[2];
	::gettimeofday(&theTimes[0], nullptr);
	theTimes[0].tv_sec += 10 * (++sStep);
	theTimes[1] = theTimes[0];
	::utimes(thePath.c_str(), theTimes);
}

std::string ServerProcess::readPreferences() const
{
	return qvTempDirectory::read(itsDirectory / "preferences.cfg");
}

bool ServerProcess::start(const std::vector<std::string>& inExtraArguments)
{
	// Held until the server listens: a port found free and let go could be taken by another test
	// process in the meantime (and its server answer our connections).
	qvtest::RawSocket theReservation = qvtest::RawSocket::reserveLoopback(AF_INET);
	if (!theReservation.isValid())
		return false;
	itsPort = theReservation.port();
	// A new server has a new key; an older one recorded for this port no longer counts.
	qvServerKeyStore::defaultStore().forget(qvServerKeyStore::serverName("127.0.0.1", itsPort));
	std::vector<std::string> theArguments{"-f", "-d", itsDirectory.path(), "-p", std::to_string(itsPort), "-a",
	                                      "127.0.0.1"};
	theArguments.insert(theArguments.end(), inExtraArguments.begin(), inExtraArguments.end());
	itsPid = qvtest::spawnProcess(testServerPath(), theArguments, itsEnvironment, itsDirectory / "server.log");
	if (itsPid <= 0)
		return false;
	for (int i = 0; i < 1000; ++i)
	{
		if (log().find("Listening started on port [" + std::to_string(itsPort) + "].") != std::string::npos)
			return true;
		if (!isRunning())
			return false;
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	return false;
}

bool ServerProcess::isRunning()
{
	return qvtest::childIsRunning(itsPid, itsExitCode);
}

void ServerProcess::signal(int inSignal)
{
	if (itsPid <= 0 || ::kill(itsPid, inSignal) != 0 || inSignal != SIGSTOP)
		return;
	// kill() only queues the stop: until one of the server's threads is scheduled and takes it,
	// the others go on serving. The stop is reported once every thread has stopped.
	for (int i = 0; i < 3000; ++i)
	{
		int theStatus = 0;
		const pid_t theResult = ::waitpid(itsPid, &theStatus, WUNTRACED | WNOHANG);
		if (theResult == itsPid && WIFSTOPPED(theStatus))
			return;
		if (theResult == itsPid || theResult < 0)
		{
			if (theResult == itsPid)
				itsExitCode = WIFEXITED(theStatus) ? WEXITSTATUS(theStatus) : 128 + WTERMSIG(theStatus);
			itsPid = -1;
			ADD_FAILURE() << "the server ended instead of stopping";
			return;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	ADD_FAILURE() << "the server did not stop within 30 s";
}

int ServerProcess::stop()
{
	if (itsPid <= 0)
		return itsExitCode;
	::kill(itsPid, SIGTERM);
	const int theExitCode = qvtest::reapProcess(itsPid, 10000);
	if (theExitCode >= 0)
	{
		itsPid = -1;
		itsExitCode = theExitCode;
	}
	return theExitCode;
}

std::string ServerProcess::log() const
{
	return qvTempDirectory::read(itsDirectory / "server.log");
}

bool ServerProcess::waitForLog(const std::string& inText) const
{
	for (int i = 0; i < 1000; ++i)
	{
		if (log().find(inText) != std::string::npos)
			return true;
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	return false;
}

qvNetObjectHandler* ServerProcess::connect(qvConnectionInfo& outInfo, bool inCompress, un16 inRequiredVersion)
{
	return qvNetObjectHandler::connectToServer(std::string(), qvIPv6::from_string("127.0.0.1"), itsPort, "test",
	                                           nullptr, inRequiredVersion, nullptr, outInfo, inCompress);
}

}
