/*
 * Runs the qvstandin program as a child process and follows its progress through its log file.
 * start() puts a key file in place and chooses a port, then launch() spawns the child and polls
 * the log until the listening line appears, the child ends or the time runs out. restart() goes
 * through stop() and launch() with the same port and directory. Runs share one log, so launch()
 * first notes its size in itsLogStart, and searches from there see only the current run.
 */
#include "support/qvStandinProcess.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "cryptor/qvRSACryptor.h"
#include "net/qvServerKeyStore.h"
#include "support/qvChildProcess.h"
#include "support/qvLoopback.h"

namespace qvtest
{
namespace
{
constexpr const char* kKeyFile = "standin.key";
constexpr const char* kJournal = "requests.log";

bool contains(const std::string& inText, const std::string& inPart, size_t inFrom = 0)
{
	return inText.find(inPart, inFrom) != std::string::npos;
}
}

const std::string& StandinProcess::testPrivateKey(un16 inBits)
{
	static std::mutex sMutex;
	static std::map<un16, std::string> sKeys;
	std::lock_guard<std::mutex> theLock(sMutex);
	// An empty entry means that no key has been made for this size yet. The lock is held while one
	// is generated, so two threads asking for the same size share one pair. References into a
	// std::map stay valid when other sizes are added, so the result can be used after the lock is
	// released.
	std::string& theKey = sKeys[inBits];
	if (theKey.empty())
	{
		qvRSACryptor theCryptor;
		if (!theCryptor.generateKeys(inBits))
			ADD_FAILURE() << "no test key pair of " << inBits << " bits";
		theKey = theCryptor.itsPrivateKey;
	}
	return theKey;
}

StandinProcess::StandinProcess(const std::string& inBinary, StandinOptions inOptions)
    : itsBinary(inBinary), itsOptions(std::move(inOptions))
{
	if (itsOptions.itsDataDirectory.empty())
	{
		// The private directory is a member, so it still exists while the destructor's body reads
		// the log and journal.
		itsDirectory = std::make_unique<qvTempDirectory>();
		itsDataDirectory = itsDirectory->path();
	}
	else
		itsDataDirectory = itsOptions.itsDataDirectory;
}

StandinProcess::~StandinProcess()
{
	// Stopped before the log is read, so that reports a sanitizer prints at process exit are
	// included.
	if (itsPid > 0)
		stop();
	const std::string theLog = log();
	// The whole log is searched, not just the part from itsLogStart, so a report from a run before
	// a restart also fails the test.
	for (const char* theReport : {"ThreadSanitizer", "AddressSanitizer", "LeakSanitizer", "runtime error:"})
		EXPECT_FALSE(contains(theLog, theReport)) << theLog;
	if (::testing::Test::HasFailure())
		std::cerr << "---- qvstandin log (" << itsDataDirectory << ")\n"
		          << theLog << "---- qvstandin journal\n"
		          << journal() << "----" << std::endl;
}

std::string StandinProcess::log() const
{
	return qvTempDirectory::read(itsDataDirectory + "/" + kLogName);
}

std::string StandinProcess::journal() const
{
	return qvTempDirectory::read(itsDataDirectory + "/" + kJournal);
}

std::vector<std::string> StandinProcess::journalNames() const
{
	std::vector<std::string> theNames;
	std::istringstream theJournal(journal());
	std::string theLine;
	while (std::getline(theJournal, theLine))
	{
		// The command is looked for first, so a line with both fields yields the command. The
		// offsets 10 and 6 are the lengths of the searched texts: " name=Login id=4" gives
		// "Login". A name at the end of the line has no blank after it, and substr then takes the
		// rest.
		const size_t theCommand = theLine.find(" command=\"");
		if (theCommand != std::string::npos)
		{
			const size_t theStart = theCommand + 10;
			theNames.push_back(theLine.substr(theStart, theLine.find('"', theStart) - theStart));
			continue;
		}
		const size_t theName = theLine.find(" name=");
		if (theName == std::string::npos)
			continue;
		const size_t theStart = theName + 6;
		theNames.push_back(theLine.substr(theStart, theLine.find(' ', theStart) - theStart));
	}
	return theNames;
}

bool StandinProcess::waitForLog(const std::string& inText, int inTimeoutMs) const
{
	// With 10000 ms this makes up to 1001 checks, 10 ms apart; a time of 0 still checks once.
	// Reading the log adds to the total time.
	for (int i = 0; i <= inTimeoutMs / 10; ++i)
	{
		if (contains(log(), inText, itsLogStart))
			return true;
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	return false;
}

bool StandinProcess::start()
{
	if (itsPid > 0)
		return true;
	const std::string theKeyPath = itsDataDirectory + "/" + kKeyFile;
	struct stat theStat{};
	if (!itsOptions.itsMakeKey && ::stat(theKeyPath.c_str(), &theStat) != 0)
	{
		qvTempDirectory::write(theKeyPath, testPrivateKey(itsOptions.itsKeyBits != 0 ? itsOptions.itsKeyBits : 2048));
		::chmod(theKeyPath.c_str(), 0600);
	}
	for (int theTry = 0; theTry < kPortTries; ++theTry)
	{
		// Held until the stand-in listens: a port found free and let go could be taken by
		// another test process in the meantime.
		RawSocket theReservation;
		if (itsOptions.itsPort != 0)
			itsPort = itsOptions.itsPort;
		else
		{
			theReservation = RawSocket::reserveLoopback(AF_INET);
			if (!theReservation.isValid())
				return false;
			itsPort = theReservation.port();
		}
		// A new stand-in may have a new key; one recorded for the port no longer counts.
		qvServerKeyStore::defaultStore().forget(qvServerKeyStore::serverName("127.0.0.1", itsPort));
		if (launch())
			return true;
		// Another port is tried only when this run's log blames the port; any other failure would
		// just repeat, and a port given by the test must not be swapped.
		if (itsOptions.itsPort != 0 || !contains(log(), "Port might be in use", itsLogStart))
			return false;
		itsLogStart = log().size();
	}
	return false;
}

bool StandinProcess::restart()
{
	// launch() is used below instead of start(), because start() would forget the key recorded for
	// this port.
	stop();
	const un16 thePort = itsOptions.itsPort;
	itsOptions.itsPort = itsPort;
	// The same port again: while it was free, an outgoing loopback connection of another test process
	// may have been given it as its local port for a while. A bounded number of tries, 200 ms apart.
	bool theStarted = launch();
	// The launch above counts as the first of the 25 tries, so at most 24 follow, with pauses of
	// 4.8 s in total.
	for (int theTry = 1; !theStarted && theTry < kRestartTries && log().find(kPortInUse, itsLogStart) != std::string::npos;
	     ++theTry)
	{
		std::this_thread::sleep_for(std::chrono::milliseconds(200));
		theStarted = launch();
	}
	itsOptions.itsPort = thePort;
	return theStarted;
}

bool StandinProcess::launch()
{
	itsLogStart = log().size();
	std::vector<std::string> theArguments{"-f", "-x", itsOptions.itsFixture, "-d", itsDataDirectory, "-p",
	                                      std::to_string(itsPort), "-a", "127.0.0.1"};
	if (itsOptions.itsPlain)
		theArguments.push_back("-n");
	if (itsOptions.itsKeyBits != 0)
	{
		theArguments.push_back("-k");
		theArguments.push_back(std::to_string(itsOptions.itsKeyBits));
	}
	theArguments.insert(theArguments.end(), itsOptions.itsExtraArguments.begin(), itsOptions.itsExtraArguments.end());
	itsPid = spawnProcess(itsBinary, theArguments, {}, itsDataDirectory + "/" + kLogName);
	if (itsPid <= 0)
		return false;
	// The port is part of the awaited text, so the line confirms that the child listens where
	// connect() will look.
	const std::string theReady = "Listening started on port [" + std::to_string(itsPort) + "].";
	for (int i = 0; i <= kReadyTimeout / 10; ++i)
	{
		if (contains(log(), theReady, itsLogStart))
			return true;
		// A child that has ended cannot become ready, so the wait stops at once and the caller can
		// look in the log for the reason.
		if (!isRunning())
			return false;
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	ADD_FAILURE() << "qvstandin did not get ready within " << kReadyTimeout << " ms";
	stop();
	return false;
}

bool StandinProcess::isRunning()
{
	return childIsRunning(itsPid, itsExitCode);
}

::testing::AssertionResult StandinProcess::running()
{
	if (isRunning())
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "qvstandin is not running (fixture " << itsOptions.itsFixture
	                                     << ", exit code " << itsExitCode << "); its output:\n"
	                                     << log();
}

int StandinProcess::stop()
{
	// With no child to stop, the last known exit code is returned, or -1 if there was none, so a
	// second call does no harm.
	if (itsPid <= 0)
		return itsExitCode;
	::kill(itsPid, SIGTERM);
	int theExitCode = reapProcess(itsPid, kStopTimeout);
	if (theExitCode < 0)
	{
		ADD_FAILURE() << "qvstandin did not end within " << kStopTimeout << " ms of SIGTERM";
		::kill(itsPid, SIGKILL);
		// This result is not used: theExitCode stays negative, which tells the caller that SIGTERM
		// was not enough.
		reapProcess(itsPid, kStopTimeout);
	}
	// Lets start() launch again and keeps the destructor from signalling a process that is gone.
	itsPid = -1;
	itsExitCode = theExitCode;
	return theExitCode;
}

// Call it after start(), as itsPort is 0 until a port has been chosen.
qvNetObjectHandler* StandinProcess::connect(qvConnectionInfo& outInfo, bool inCompress, un16 inRequiredVersion) const
{
	return qvNetObjectHandler::connectToServer(std::string(), qvIPv6::from_string("127.0.0.1"), itsPort, "qvstandin",
	                                           nullptr, inRequiredVersion, nullptr, outInfo, inCompress);
}
}
