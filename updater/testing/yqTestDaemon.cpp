/*
 * Runs the daemon under test as a child process and follows it by polling. A start reserves a
 * loopback port, spawns the program and tries connections until one is accepted, the process ends
 * or time runs out. The process id is the shared state: it is positive from a successful spawn
 * until waitForExit reaps the child, and the other methods judge by it whether there is something
 * to signal or wait for. The last wait status outlives the process, so a later stop can still
 * return it.
 */
#include "yqTestDaemon.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace
{
using Clock = std::chrono::steady_clock;
}

yqTestDaemon::yqTestDaemon(const std::string& inProgram, const std::string& inDataDirectory,
                           const std::string& inLogFile)
    : itsProgram(inProgram), itsDataDirectory(inDataDirectory), itsLogFile(inLogFile)
{
}

yqTestDaemon::~yqTestDaemon()
{
	// A result of -1 can also mean that the child was gone without a status, so the process id is
	// tested again before SIGKILL.
	if (itsPid > 0 && stop(10000) == -1 && itsPid > 0)
	{
		::kill(itsPid, SIGKILL);
		waitForExit(5000);
	}
}

// Binds to port 0, which lets the kernel choose, and reads the choice back. On failure it returns
// 0, closes the socket and leaves outReservation as it was.
un16 yqTestDaemon::freePort(int* outReservation)
{
	const int theSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
	sockaddr_in theAddress{};
	theAddress.sin_family = AF_INET;
	theAddress.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	socklen_t theLength = sizeof theAddress;
	const int theOn = 1;
	un16 thePort = 0;
	// SO_REUSEADDR has to be set before the bind to let another socket that also sets it share the
	// port.
	if (theSocket >= 0 &&
	    (!outReservation || ::setsockopt(theSocket, SOL_SOCKET, SO_REUSEADDR, &theOn, sizeof theOn) == 0) &&
	    ::bind(theSocket, reinterpret_cast<sockaddr*>(&theAddress), sizeof theAddress) == 0 &&
	    ::getsockname(theSocket, reinterpret_cast<sockaddr*>(&theAddress), &theLength) == 0)
		thePort = ntohs(theAddress.sin_port);
	if (outReservation && thePort != 0)
		*outReservation = theSocket;
	else if (theSocket >= 0)
		::close(theSocket);
	return thePort;
}

namespace
{
// Closes a port reservation of freePort when the daemon listens or has given up.
struct PortReservation
{
	// Stays -1 when freePort fails, and then nothing is closed.
	int itsSocket = -1;
	~PortReservation()
	{
		if (itsSocket >= 0)
			::close(itsSocket);
	}
};
}

bool yqTestDaemon::accepts(un16 inPort)
{
	const int theSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
	sockaddr_in theAddress{};
	theAddress.sin_family = AF_INET;
	theAddress.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	theAddress.sin_port = htons(inPort);
	const bool theAccepted =
	    theSocket >= 0 && ::connect(theSocket, reinterpret_cast<sockaddr*>(&theAddress), sizeof theAddress) == 0;
	if (theSocket >= 0)
		::close(theSocket);
	return theAccepted;
}

bool yqTestDaemon::spawn(const std::vector<std::string>& inWords)
{
	std::vector<std::string> theWords{itsProgram};
	theWords.insert(theWords.end(), inWords.begin(), inWords.end());
	// These pointers lead into the strings of theWords, which must stay unchanged until the spawn
	// has returned.
	std::vector<char*> theArgv;
	for (std::string& theWord : theWords)
		theArgv.push_back(theWord.data());
	theArgv.push_back(nullptr);
	posix_spawn_file_actions_t theActions;
	posix_spawn_file_actions_init(&theActions);
	posix_spawn_file_actions_addopen(&theActions, 0, "/dev/null", O_RDONLY, 0);
	posix_spawn_file_actions_addopen(&theActions, 1, itsLogFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
	// File actions run in the order added: standard error can join the log only after descriptor 1
	// has been opened on it.
	posix_spawn_file_actions_adddup2(&theActions, 1, 2);
	posix_spawnattr_t theAttributes;
	posix_spawnattr_init(&theAttributes);
	sigset_t theNone;
	sigemptyset(&theNone);
	// A child inherits blocked and ignored signals. Without the empty mask and the default
	// actions, a SIGTERM blocked in the test process would never reach the daemon, and stop would
	// time out.
	posix_spawnattr_setsigmask(&theAttributes, &theNone);
	sigset_t theDefault;
	sigemptyset(&theDefault);
	sigaddset(&theDefault, SIGTERM);
	sigaddset(&theDefault, SIGINT);
	sigaddset(&theDefault, SIGPIPE);
	sigaddset(&theDefault, SIGCHLD);
	posix_spawnattr_setsigdefault(&theAttributes, &theDefault);
	// The mask and the defaults set above take effect only with these flags.
	posix_spawnattr_setflags(&theAttributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
	// The environment is passed on, and with it the QV_TEST_ variables that the test build reads.
	const int theResult = ::posix_spawn(&itsPid, itsProgram.c_str(), &theActions, &theAttributes, theArgv.data(), environ);
	posix_spawn_file_actions_destroy(&theActions);
	posix_spawnattr_destroy(&theAttributes);
	if (theResult != 0)
		itsPid = -1;
	// Forgets the status of an earlier run, so that it is not returned for this one.
	itsStatus = -1;
	return theResult == 0;
}

// Polls every 20 ms and reaps the child when it has ended. A time-out returns -1 and keeps the
// process id, so the caller can wait again or kill.
int yqTestDaemon::waitForExit(un32 inTimeoutMs)
{
	const auto theEnd = Clock::now() + std::chrono::milliseconds(inTimeoutMs);
	while (itsPid > 0)
	{
		int theStatus = 0;
		const pid_t theResult = ::waitpid(itsPid, &theStatus, WNOHANG);
		if (theResult == itsPid || (theResult < 0 && errno == ECHILD))
		{
			// The raw waitpid status is kept: an exit code of 1 reads as 256 until WEXITSTATUS
			// decodes it. ECHILD means there is no such child to wait for, so no status is known.
			itsStatus = theResult == itsPid ? theStatus : -1;
			itsPid = -1;
			break;
		}
		if (Clock::now() >= theEnd)
			return -1;
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}
	return itsStatus;
}

bool yqTestDaemon::isRunning()
{
	if (itsPid <= 0)
		return false;
	// A zero time-out polls once without sleeping; a child that has ended is reaped here, which
	// clears the process id.
	waitForExit(0);
	return itsPid > 0;
}

bool yqTestDaemon::start(const std::vector<std::string>& inExtraWords)
{
	for (int theTry = 0; theTry < 5; ++theTry)
	{
		// Held until the daemon accepts: a port let go at once could be taken by another test
		// process, whose server would then answer here.
		PortReservation theReservation;
		itsPort = freePort(&theReservation.itsSocket);
		std::vector<std::string> theWords{"-f", "-a", "127.0.0.1", "-p", std::to_string(itsPort), "-d",
		                                  itsDataDirectory};
		theWords.insert(theWords.end(), inExtraWords.begin(), inExtraWords.end());
		if (!spawn(theWords))
			return false;
		const auto theEnd = Clock::now() + std::chrono::seconds(15);
		while (Clock::now() < theEnd)
		{
			if (!isRunning())
				break;
			// The reserving socket does not listen, so a connection is refused until the daemon
			// itself listens.
			if (accepts(itsPort))
				return true;
			std::this_thread::sleep_for(std::chrono::milliseconds(20));
		}
		// Still running but silent after 15 s: another port would not help. The process is left
		// for stop or the destructor to end.
		if (isRunning())
			return false;
		// The port may have been taken in between: another one.
		if (log().find("Port might be in use") == std::string::npos)
			return false;
	}
	return false;
}

int yqTestDaemon::runToEnd(const std::vector<std::string>& inWords, un32 inTimeoutMs)
{
	PortReservation theReservation;
	itsPort = freePort(&theReservation.itsSocket);
	std::vector<std::string> theWords{"-f", "-a", "127.0.0.1", "-p", std::to_string(itsPort), "-d", itsDataDirectory};
	theWords.insert(theWords.end(), inWords.begin(), inWords.end());
	if (!spawn(theWords))
		return -1;
	// After a time-out the process still runs, and its id is kept for stop.
	return waitForExit(inTimeoutMs);
}

int yqTestDaemon::stop(un32 inTimeoutMs)
{
	if (itsPid <= 0)
		return itsStatus;
	::kill(itsPid, SIGTERM);
	return waitForExit(inTimeoutMs);
}

std::string yqTestDaemon::log() const
{
	// A log file that cannot be opened reads as an empty string.
	std::ifstream theFile(itsLogFile, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(theFile), std::istreambuf_iterator<char>());
}
