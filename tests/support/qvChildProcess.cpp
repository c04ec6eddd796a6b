/*
 * Starts programs for tests and collects their exit codes by polling. Both forms of spawnProcess
 * end in one routine that builds the argument and environment arrays, opens the files and then
 * takes one of two ways: posix_spawn for ordinary children, fork and execve for a child on a
 * terminal. The id it returns belongs to the caller, who has to collect the child with reapProcess
 * or childIsRunning. runProgram joins these steps and kills a child that overruns its time.
 */
#include "support/qvChildProcess.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "support/qvTempDirectory.h"

namespace qvtest
{
namespace
{
// Makes the null-terminated array that exec needs. The pointers lead into ioTexts, which must
// outlive the result and stay unchanged.
std::vector<char*> pointers(std::vector<std::string>& ioTexts)
{
	std::vector<char*> thePointers;
	for (std::string& theText : ioTexts)
		thePointers.push_back(theText.data());
	thePointers.push_back(nullptr);
	return thePointers;
}

// Starts the program with no signal blocked, the given descriptors (those >= 0) as its standard
// streams, in inDirectory unless that is empty; its id, or -1 when it could not be started.
pid_t spawnWithoutFork(std::vector<char*>& inArgv, std::vector<char*>& inEnvp, const sigset_t& inSignals, int inInput,
                       int inOutput, int inError, const std::string& inDirectory)
{
	posix_spawn_file_actions_t theActions;
	posix_spawnattr_t theAttributes;
	if (::posix_spawn_file_actions_init(&theActions) != 0)
		return -1;
	if (::posix_spawnattr_init(&theAttributes) != 0)
	{
		::posix_spawn_file_actions_destroy(&theActions);
		return -1;
	}
	// The mask takes effect only with the flag set as well.
	bool theReady = ::posix_spawnattr_setsigmask(&theAttributes, &inSignals) == 0 &&
	                ::posix_spawnattr_setflags(&theAttributes, POSIX_SPAWN_SETSIGMASK) == 0;
	// The index is the descriptor in the child: 0, 1, 2. A negative entry adds no action, so that
	// stream is inherited.
	const int theStreams[] = {inInput, inOutput, inError};
	for (int i = 0; i < 3 && theReady; ++i)
		theReady = theStreams[i] < 0 || ::posix_spawn_file_actions_adddup2(&theActions, theStreams[i], i) == 0;
	if (theReady && !inDirectory.empty())
		theReady = ::posix_spawn_file_actions_addchdir_np(&theActions, inDirectory.c_str()) == 0;
	pid_t thePid = -1;
	// posix_spawn returns an error number and may leave the id undefined, so a failure sets it to
	// -1. The program is taken as a path, without a search through PATH.
	if (!theReady || ::posix_spawn(&thePid, inArgv[0], &theActions, &theAttributes, inArgv.data(), inEnvp.data()) != 0)
		thePid = -1;
	::posix_spawnattr_destroy(&theAttributes);
	::posix_spawn_file_actions_destroy(&theActions);
	return thePid;
}
}

// With itsError left empty, the error stream follows the output into the same file.
pid_t spawnProcess(const std::string& inProgram, const std::vector<std::string>& inArguments,
                   const std::map<std::string, std::string>& inEnvironment, const std::string& inOutput)
{
	ChildStreams theStreams;
	theStreams.itsOutput = inOutput;
	return spawnProcess(inProgram, inArguments, inEnvironment, theStreams);
}

pid_t spawnProcess(const std::string& inProgram, const std::vector<std::string>& inArguments,
                   const std::map<std::string, std::string>& inEnvironment, const ChildStreams& inStreams)
{
	// By convention the program itself is argument 0.
	std::vector<std::string> theArguments{inProgram};
	theArguments.insert(theArguments.end(), inArguments.begin(), inArguments.end());
	std::vector<std::string> theEnvironment;
	for (char** theEntry = environ; *theEntry; ++theEntry)
		theEnvironment.emplace_back(*theEntry);
	for (const auto& [theName, theValue] : inEnvironment)
		theEnvironment.push_back(theName + "=" + theValue);
	// Built only once both vectors are complete: a later push_back could move the strings and
	// leave the pointers dangling.
	std::vector<char*> theArgv = pointers(theArguments);
	std::vector<char*> theEnvp = pointers(theEnvironment);
	// Opened here: the child only duplicates descriptors.
	std::vector<int> theOpened;
	// Two negative results are kept apart: -2 for no path given, so the stream is inherited, and
	// -1 for a file that could not be opened, which ends the start.
	auto theOpen = [&theOpened](const std::string& inPath, int inFlags) {
		if (inPath.empty())
			return -2;
		// Close-on-exec keeps the original descriptor out of the program; the copies made by dup2
		// do not carry the flag.
		const int theFD = ::open(inPath.c_str(), inFlags | O_CLOEXEC, 0644);
		if (theFD >= 0)
			theOpened.push_back(theFD);
		return theFD;
	};
	int theInput = -2, theOutput = -2, theError = -2;
	if (inStreams.itsTerminal < 0)
	{
		theInput = theOpen(inStreams.itsInput, O_RDONLY);
		theOutput = theOpen(inStreams.itsOutput, O_WRONLY | O_CREAT | O_APPEND);
		// Sharing the descriptor puts both streams into one file through one open.
		theError = inStreams.itsError.empty() ? theOutput : theOpen(inStreams.itsError, O_WRONLY | O_CREAT | O_APPEND);
	}
	auto theCloseAll = [&theOpened] {
		for (int theFD : theOpened)
			::close(theFD);
	};
	if (theInput == -1 || theOutput == -1 || theError == -1)
	{
		theCloseAll();
		return -1;
	}
	// A test may have signals blocked, and a child would inherit that mask.
	sigset_t theNoSignals;
	sigemptyset(&theNoSignals);
	if (inStreams.itsTerminal < 0)
	{
		// posix_spawn rather than fork: the child shares the test's memory until it runs the program,
		// where a fork would copy the page tables of the whole test process (with a sanitizer's shadow
		// memory, a great many) and then make the test's next write to each of its pages a fault.
		const pid_t thePid = spawnWithoutFork(theArgv, theEnvp, theNoSignals, theInput, theOutput, theError,
		                                      inStreams.itsDirectory);
		theCloseAll();
		return thePid;
	}
	// On a terminal the child becomes a session leader and takes the terminal as its controlling
	// one, which posix_spawn cannot do.
	const pid_t thePid = ::fork();
	// Everything that allocates was done before the fork; the child just makes system calls. It
	// leaves by _exit, so the test's exit handlers and buffers are not run twice.
	if (thePid == 0)
	{
		::sigprocmask(SIG_SETMASK, &theNoSignals, nullptr);
		::setsid();
		::ioctl(inStreams.itsTerminal, TIOCSCTTY, 0);
		for (int theStream = 0; theStream < 3; ++theStream)
			::dup2(inStreams.itsTerminal, theStream);
		if (!inStreams.itsDirectory.empty() && ::chdir(inStreams.itsDirectory.c_str()) != 0)
			::_exit(126);
		::execve(theArgv[0], theArgv.data(), theEnvp.data());
		::_exit(127);
	}
	// On this way a failed start is no -1: the child exits with 126 for the directory or 127 for
	// the program, seen when it is reaped.
	return thePid;
}

int reapProcess(pid_t inPid, int inTimeoutMs)
{
	// Tries at least once, even with a timeout of 0; 25 ms gives three tries, each followed by a
	// pause of 10 ms.
	for (int i = 0; i <= inTimeoutMs / 10; ++i)
	{
		int theStatus = 0;
		const pid_t theResult = ::waitpid(inPid, &theStatus, WNOHANG);
		// A child ended by SIGKILL, signal 9, gives 137.
		if (theResult == inPid)
			return WIFEXITED(theStatus) ? WEXITSTATUS(theStatus) : 128 + WTERMSIG(theStatus);
		if (theResult < 0)
			return -1;
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	return -1;
}

bool childIsRunning(pid_t& ioPid, int& outExitCode)
{
	// waitpid takes 0 and -1 as groups of children and could reap some other child.
	if (ioPid <= 0)
		return false;
	int theStatus = 0;
	const pid_t theResult = ::waitpid(ioPid, &theStatus, WNOHANG);
	if (theResult == 0)
		return true;
	// When waitpid fails, outExitCode keeps its value.
	if (theResult == ioPid)
		outExitCode = WIFEXITED(theStatus) ? WEXITSTATUS(theStatus) : 128 + WTERMSIG(theStatus);
	// The id is spent once the child is reaped, and the system may give it to another process.
	ioPid = -1;
	return false;
}

int runProgram(const std::string& inProgram, const std::vector<std::string>& inArguments, std::string& outOutput)
{
	qvTempDirectory theDirectory;
	const std::string theOutput = theDirectory / "output";
	const pid_t thePid = spawnProcess(inProgram, inArguments, {}, theOutput);
	int theExitCode = thePid > 0 ? reapProcess(thePid, 30000) : -1;
	// The second wait collects the killed child so that no zombie stays; its code is dropped and
	// the caller still gets -1.
	if (thePid > 0 && theExitCode < 0)
	{
		::kill(thePid, SIGKILL);
		reapProcess(thePid, 5000);
	}
	// Read before theDirectory goes out of scope, and also after a timeout, so the partial output
	// is available.
	outOutput = qvTempDirectory::read(theOutput);
	return theExitCode;
}
}
