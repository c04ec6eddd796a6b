#include "util/qvExec.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "debug/qvInfoLog.h"
#include "threads/qvStMutex.h"
#include "threads/qvThread.h"

extern char** environ;

std::atomic<bool> qvExec::itsSignalHandlerActive{false};

namespace
{
constexpr size_t kReadChunk = 10239;

using Clock = std::chrono::steady_clock;

un32 msecSince(Clock::time_point inStart)
{
	const auto theMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - inStart).count();
	return theMs <= 0 ? 0u : (theMs >= 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<un32>(theMs));
}

// The program to execute for a name without '/': the first executable file on the search path
// (null: none set, the default directories).
bool resolveProgram(const std::string& inProgram, const char* inSearchPath, std::string& outPath)
{
	if (inProgram.empty())
	{
		errno = ENOENT;
		return false;
	}
	if (inProgram.find('/') != std::string::npos)
	{
		outPath = inProgram;
		return true;
	}
	const std::string theSearch = inSearchPath && *inSearchPath ? inSearchPath : "/usr/local/bin:/usr/bin:/bin";
	size_t theBegin = 0;
	while (theBegin <= theSearch.size())
	{
		size_t theEnd = theSearch.find(':', theBegin);
		if (theEnd == std::string::npos)
			theEnd = theSearch.size();
		std::string theDir = theSearch.substr(theBegin, theEnd - theBegin);
		if (theDir.empty())
			theDir = ".";
		const std::string theCandidate = theDir + "/" + inProgram;
		struct stat theStat;
		if (::stat(theCandidate.c_str(), &theStat) == 0 && S_ISREG(theStat.st_mode) &&
		    ::access(theCandidate.c_str(), X_OK) == 0)
		{
			outPath = theCandidate;
			return true;
		}
		theBegin = theEnd + 1;
	}
	errno = ENOENT;
	return false;
}

// Only async-signal-safe calls from here to exec: the child of a multi-threaded parent must not
// take any lock (no allocation, no logging).
[[noreturn]] void runChild(const char* inPath, char* const* inArgv, char* const* inEnvironment, bool inOwnGroup,
                           const char* inDirectory, int inChildInput, int inChildOutput, int inErrorPipe,
                           int inDescriptorLimit)
{
	// A group of its own before anything else, so that a group signal of the parent reaches the
	// child from its first instruction on (the parent sets the same, whichever comes first).
	if (inOwnGroup)
		::setpgid(0, 0);
	sigset_t theSet;
	sigemptyset(&theSet);
	pthread_sigmask(SIG_SETMASK, &theSet, nullptr);
	// A program started from here gets the default behaviour of every signal: the parent ignores
	// SIGPIPE and SIGHUP, and may itself have been started with others ignored (a background job
	// of a shell ignores SIGINT and SIGQUIT), which exec would otherwise pass on. Handlers are
	// reset by exec anyway.
	for (int theSignal = 1; theSignal < NSIG; ++theSignal)
	{
		struct sigaction theAction;
		if (::sigaction(theSignal, nullptr, &theAction) == 0 && theAction.sa_handler == SIG_IGN)
		{
			theAction.sa_handler = SIG_DFL;
			theAction.sa_flags = 0;
			sigemptyset(&theAction.sa_mask);
			::sigaction(theSignal, &theAction, nullptr);
		}
	}

	// Wait until the parent has entered this child in its table.
	pollfd thePoll{inChildInput, POLLIN, 0};
	int theReady;
	do
		theReady = ::poll(&thePoll, 1, 10000);
	while (theReady < 0 && errno == EINTR);
	char theByte = 0;
	if (theReady != 1 || ::read(inChildInput, &theByte, 1) != 1 || theByte != '+')
		_exit(1);

	if (inChildOutput < 0)
		inChildOutput = ::open("/dev/null", O_WRONLY);
	auto theAttach = [](int inFrom, int inTo) {
		if (inFrom == inTo)
		{
			const int theFlags = ::fcntl(inTo, F_GETFD);
			if (theFlags >= 0)
				::fcntl(inTo, F_SETFD, theFlags & ~FD_CLOEXEC);
		}
		else
			::dup2(inFrom, inTo);
	};
	theAttach(inChildInput, 0);
	theAttach(inChildOutput, 1);
	theAttach(inChildOutput, 2);

	// Close every other descriptor but the error pipe (closed on exec).
	const bool theRangeClosed = inErrorPipe > 3 ? ::syscall(SYS_close_range, 3u, unsigned(inErrorPipe - 1), 0u) == 0
	                                            : true;
	const bool theRestClosed = ::syscall(SYS_close_range, unsigned(inErrorPipe + 1), ~0u, 0u) == 0;
	if (!theRangeClosed || !theRestClosed)
		for (int theFD = inDescriptorLimit - 1; theFD > 2; --theFD)
			if (theFD != inErrorPipe)
				::close(theFD);

	errno = 0;
	// The folder is the child's own: the parent's other threads keep theirs.
	if (!inDirectory || ::chdir(inDirectory) == 0)
		::execve(inPath, inArgv, inEnvironment ? inEnvironment : environ);
	const int theError = errno ? errno : ENOEXEC;
	ssize_t theWritten;
	do
		theWritten = ::write(inErrorPipe, &theError, sizeof theError);
	while (theWritten < 0 && errno == EINTR);
	_exit(theError);
}
}

std::map<int, qvExec*>& qvExec::execLookupMap()
{
	static auto* const theMap = new std::map<int, qvExec*>();
	return *theMap;
}

std::set<int>& qvExec::orphans()
{
	static auto* const theSet = new std::set<int>();
	return *theSet;
}

qvMemMutex& qvExec::mutex()
{
	static qvMemMutex* const theMutex = new qvMemMutex("qvExec");
	return *theMutex;
}

namespace
{
// Builds the class-wide state before main, while only one thread runs.
struct qvExecInit
{
	qvExecInit() { qvExec::signalCHLD(0); }
} sExecInit;
}

qvExec::qvExec(un32 inReadPipeSize, un32 inWritePipeSize)
    : itsReadPipeSize(std::max<un32>(inReadPipeSize, 64)), itsWritePipeSize(std::max<un32>(inWritePipeSize, 64))
{
	qvAssert(inReadPipeSize >= 64);
	qvAssert(inWritePipeSize >= 64);
	if (!itsSignalHandlerActive.load() && qvThread::getSignalThread())
	{
		qvStMutex theLock(mutex());
		if (!itsSignalHandlerActive.load() && qvThread::setSignalHandler(SIGCHLD, &qvExec::signalCHLD))
			itsSignalHandlerActive.store(true);
	}
}

qvExec::~qvExec()
{
	closeHandles();
	if (itsPid != -1)
	{
		qvStMutex theLock(mutex());
		auto& theMap = execLookupMap();
		auto theIt = theMap.find(itsPid);
		if (theIt != theMap.end() && theIt->second == this)
			theMap.erase(theIt);
		if (!itsDoneEvent.isRaised())
			orphans().insert(itsPid);
	}
}

// ---- descriptors

void qvExec::closeHandle(int& ioDescriptor)
{
	if (ioDescriptor >= 0)
	{
		::close(ioDescriptor);
		ioDescriptor = -1;
	}
}

void qvExec::closeWriteHandles()
{
	closeHandle(itsChildInput);
	closeHandle(itsInput);
}

void qvExec::closeHandles()
{
	closeHandle(itsChildOutput);
	closeHandle(itsChildInput);
	closeHandle(itsInput);
	closeHandle(itsOutput);
}

bool qvExec::createReadPipe()
{
	int thePipe[2];
	if (::pipe2(thePipe, O_CLOEXEC) != 0)
		return false;
	itsOutput = thePipe[0];
	itsChildOutput = thePipe[1];
	return true;
}

bool qvExec::createWritePipe()
{
	int thePipe[2];
	if (::pipe2(thePipe, O_CLOEXEC) != 0)
		return false;
	itsChildInput = thePipe[0];
	itsInput = thePipe[1];
	return true;
}

// ---- starting

bool qvExec::startExec(const std::string& inProgram, const std::string& inArguments)
{
	itsCommand = inProgram;
	if (!inArguments.empty())
		itsCommand += " " + inArguments;
	return launch("/bin/sh", {"sh", "-c", itsCommand});
}

bool qvExec::startExec(const std::string& inProgram, const std::vector<std::string>& inArguments)
{
	itsCommand = inProgram;
	for (const std::string& theArgument : inArguments)
		itsCommand += " " + theArgument;
	itsExitCode = 0;
	const char* theSearchPath = std::getenv("PATH");
	if (itsHasEnvironment)
	{
		theSearchPath = nullptr;
		for (const std::string& theEntry : itsEnvironment)
			if (theEntry.compare(0, 5, "PATH=") == 0)
				theSearchPath = theEntry.c_str() + 5;
	}
	std::string thePath;
	if (!resolveProgram(inProgram, theSearchPath, thePath))
	{
		itsExitCode = errno;
		closeHandles();
		return false;
	}
	std::vector<std::string> theArgv{inProgram};
	theArgv.insert(theArgv.end(), inArguments.begin(), inArguments.end());
	return launch(thePath, theArgv);
}

bool qvExec::launch(const std::string& inPath, const std::vector<std::string>& inArgv)
{
	itsExitCode = 0;
	itsWaitStatus = 0;
	itsDoneEvent.lower();
	itsLeftover.clear();
	itsPendingLineEnd = 0;
	if (itsChildInput < 0)
		closeHandle(itsInput); // a previous run's handshake pipe
	if (itsInput < 0 && !createWritePipe())
	{
		// The handshake pipe: without it the child could not wait for its entry in the table.
		itsExitCode = errno;
		closeHandles();
		return false;
	}
	int theErrorPipe[2];
	if (::pipe2(theErrorPipe, O_CLOEXEC) != 0)
	{
		itsExitCode = errno;
		closeHandles();
		return false;
	}
	// Everything the child needs is prepared here: after the fork it must not allocate.
	std::vector<char*> theArgv;
	for (const std::string& theWord : inArgv)
		theArgv.push_back(const_cast<char*>(theWord.c_str()));
	theArgv.push_back(nullptr);
	std::vector<char*> theEnvironment;
	if (itsHasEnvironment)
	{
		for (const std::string& theEntry : itsEnvironment)
			theEnvironment.push_back(const_cast<char*>(theEntry.c_str()));
		theEnvironment.push_back(nullptr);
	}
	struct rlimit theLimit = {};
	int theDescriptorLimit = 1024;
	if (::getrlimit(RLIMIT_NOFILE, &theLimit) == 0 && theLimit.rlim_cur != RLIM_INFINITY)
		theDescriptorLimit = static_cast<int>(std::min<rlim_t>(theLimit.rlim_cur, 1 << 20));

	qvInfoLog::log(6, "qvExec::startExec() - forking");
	errno = 0;
	const pid_t thePid = ::fork();
	if (thePid < 0)
	{
		itsExitCode = errno;
		qvInfoLog::slog(6, "qvExec::startExec() - fork error %i", itsExitCode.load());
		closeHandle(theErrorPipe[0]);
		closeHandle(theErrorPipe[1]);
		return false;
	}
	if (thePid == 0)
		runChild(inPath.c_str(), theArgv.data(), itsHasEnvironment ? theEnvironment.data() : nullptr, itsOwnGroup,
		         itsWorkingDirectory.empty() ? nullptr : itsWorkingDirectory.c_str(), itsChildInput, itsChildOutput,
		         theErrorPipe[1], theDescriptorLimit);

	itsPid = thePid;
	itsGroup = 0;
	if (itsOwnGroup)
	{
		// Set here too: the child waits for the handshake below before it may exec, so the group
		// exists when this returns, whichever of the two calls came first.
		::setpgid(thePid, thePid);
		itsGroup = thePid;
	}
	qvInfoLog::slog(6, "fork(%p) has been started for pid %i", static_cast<void*>(this), static_cast<int>(thePid));
	{
		qvStMutex theLock(mutex());
		execLookupMap()[thePid] = this;
	}
	closeHandle(itsChildOutput);
	closeHandle(itsChildInput);
	closeHandle(theErrorPipe[1]);
	ssize_t theBytes;
	do
		theBytes = ::write(itsInput, "+", 1);
	while (theBytes < 0 && errno == EINTR);
	if (theBytes == 1)
		qvInfoLog::log(6, "qvExec::startExec() - my child is on its way");
	else
		qvAssert(theBytes == 1);

	// The error pipe closes on a successful exec; otherwise it carries the exec's error.
	// The wait is bounded: past the child's own hand-shake limit it counts as started, and
	// waitForProcess learns the rest.
	int theExecError = 0;
	ssize_t theRead = -1;
	if (qvThread::select(theErrorPipe[0], qvThread::kSelectRead, 20000) & qvThread::kSelectRead)
		do
			theRead = ::read(theErrorPipe[0], &theExecError, sizeof theExecError);
		while (theRead < 0 && errno == EINTR);
	closeHandle(theErrorPipe[0]);
	if (theRead == static_cast<ssize_t>(sizeof theExecError))
	{
		itsExitCode = theExecError;
		qvInfoLog::slog(6, "qvExec::startExec() - could not execute \"%s\": %s", inPath.c_str(),
		                std::strerror(theExecError));
		closeHandles();
		return false;
	}
	return true;
}

bool qvExec::start(const std::string& inProgram, const std::string& inArguments)
{
	if (!createReadPipe() || !createWritePipe())
	{
		closeHandles();
		qvInfoLog::log(6, "qvExec::run() - error creating pipes");
		return false;
	}
	return startExec(inProgram, inArguments);
}

bool qvExec::start(const std::string& inProgram, const std::vector<std::string>& inArguments)
{
	if (!createReadPipe() || !createWritePipe())
	{
		closeHandles();
		qvInfoLog::log(6, "qvExec::run() - error creating pipes");
		return false;
	}
	return startExec(inProgram, inArguments);
}

// ---- running

bool qvExec::run(const std::string& inProgram, const std::string& inArguments, un32 inTimeout,
                 qvEvent* inAbortEvent)
{
	if (!startExec(inProgram, inArguments))
		return false;
	return waitForProcess(inTimeout, inAbortEvent);
}

bool qvExec::run(const std::string& inProgram, const std::vector<std::string>& inArguments, un32 inTimeout,
                 qvEvent* inAbortEvent)
{
	if (!startExec(inProgram, inArguments))
		return false;
	return waitForProcess(inTimeout, inAbortEvent);
}

bool qvExec::run(const std::string& inProgram, const std::string& inArguments, const std::string& inOutputFile,
                 un32 inTimeout, qvEvent* inAbortEvent)
{
	errno = 0;
	itsChildOutput = ::open(inOutputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0744);
	if (itsChildOutput < 0)
	{
		itsExitCode = errno;
		return false;
	}
	bool theResult = startExec(inProgram, inArguments);
	if (theResult)
		theResult = waitForProcess(inTimeout, inAbortEvent);
	closeHandles();
	return theResult;
}

namespace
{
// The time left of a limit that began at inStart.
un32 timeLeft(un32 inTimeout, Clock::time_point inStart)
{
	if (inTimeout == qvExec::kNoTimeLimit)
		return inTimeout;
	const un32 theElapsed = msecSince(inStart);
	return theElapsed >= inTimeout ? 0 : inTimeout - theElapsed;
}
}

bool qvExec::finishOutputRun(std::ostream& outOutput, un32 inTimeout, qvEvent* inAbortEvent, Clock::time_point inStart)
{
	const PumpResult theResult = pump(nullptr, &outOutput, 0, inTimeout, inAbortEvent, false);
	closeHandles();
	if (theResult.itsTimedOut)
		return false;
	return waitForProcess(timeLeft(inTimeout, inStart), inAbortEvent);
}

bool qvExec::finishInputRun(const std::string& inInput, std::ostream* outOutput, un32 inTimeout,
                            qvEvent* inAbortEvent, Clock::time_point inStart)
{
	const PumpResult theResult = pump(&inInput, outOutput, 0, inTimeout, inAbortEvent, false);
	closeHandles();
	const bool theCopied = !theResult.itsTimedOut && !theResult.itsAborted && !theResult.itsInputFailed &&
	                       !theResult.itsReadFailed;
	if (theResult.itsTimedOut)
		return false;
	return waitForProcess(timeLeft(inTimeout, inStart), inAbortEvent) && theCopied;
}

bool qvExec::run(const std::string& inProgram, const std::string& inArguments, std::ostream& outOutput,
                 un32 inTimeout, qvEvent* inAbortEvent)
{
	const auto theStart = Clock::now();
	if (!createReadPipe() || !startExec(inProgram, inArguments))
	{
		closeHandles();
		return false;
	}
	return finishOutputRun(outOutput, inTimeout, inAbortEvent, theStart);
}

bool qvExec::run(const std::string& inProgram, const std::vector<std::string>& inArguments, std::ostream& outOutput,
                 un32 inTimeout, qvEvent* inAbortEvent)
{
	const auto theStart = Clock::now();
	if (!createReadPipe() || !startExec(inProgram, inArguments))
	{
		closeHandles();
		return false;
	}
	return finishOutputRun(outOutput, inTimeout, inAbortEvent, theStart);
}

bool qvExec::run(const std::string& inProgram, const std::string& inArguments, const std::string& inInput,
                 std::ostream* outOutput, un32 inTimeout, qvEvent* inAbortEvent)
{
	const auto theStart = Clock::now();
	if (!start(inProgram, inArguments))
		return false;
	return finishInputRun(inInput, outOutput, inTimeout, inAbortEvent, theStart);
}

bool qvExec::run(const std::string& inProgram, const std::vector<std::string>& inArguments,
                 const std::string& inInput, std::ostream* outOutput, un32 inTimeout, qvEvent* inAbortEvent)
{
	const auto theStart = Clock::now();
	if (!start(inProgram, inArguments))
		return false;
	return finishInputRun(inInput, outOutput, inTimeout, inAbortEvent, theStart);
}

qvExec::PumpResult qvExec::pump(const std::string* inInput, std::ostream* outStream, char inSeparator,
                                un32 inTimeout, qvEvent* inAbortEvent, bool inIdleTimeout)
{
	PumpResult theResult;
	qvThread* const theThread = qvThread::getCurrentThread();
	size_t theWritten = 0;
	bool theInputOpen = inInput && itsInput >= 0;
	if (theInputOpen && inInput->empty())
	{
		closeWriteHandles();
		theInputOpen = false;
	}
	if (theInputOpen)
		::fcntl(itsInput, F_SETFL, ::fcntl(itsInput, F_GETFL) | O_NONBLOCK);
	bool theOutputOpen = itsOutput >= 0;
	auto theMark = Clock::now();
	char theBuffer[kReadChunk];
	while (theInputOpen || theOutputOpen)
	{
		if (inAbortEvent && inAbortEvent->isRaised())
		{
			theResult.itsAborted = true;
			break;
		}
		const un32 theLeft = timeLeft(inTimeout, theMark);
		if (theLeft == 0)
		{
			theResult.itsTimedOut = true;
			break;
		}
		bool theReadable = !itsLeftover.empty();
		bool theWritable = false;
		if (!theReadable)
		{
			if (theThread->beginBlocking(inAbortEvent))
			{
				theResult.itsAborted = true;
				break;
			}
			std::vector<qvThread::selectInfo> theInfo{{theThread->getControlPipeReadFD(), qvThread::kSelectRead}};
			if (theOutputOpen)
				theInfo.emplace_back(itsOutput, qvThread::kSelectRead);
			if (theInputOpen)
				theInfo.emplace_back(itsInput, qvThread::kSelectWrite);
			un16 theFound;
			try
			{
				theFound = qvThread::select(theInfo, theLeft);
			}
			catch (...)
			{
				theThread->endBlocking(inAbortEvent);
				throw;
			}
			theThread->endBlocking(inAbortEvent);
			if (theFound == qvThread::kSelectFailed)
			{
				theResult.itsReadFailed = true;
				break;
			}
			size_t theIndex = 1;
			if (theOutputOpen)
				theReadable = theInfo[theIndex++].itsFound != 0;
			if (theInputOpen)
				theWritable = theInfo[theIndex].itsFound != 0;
		}
		if (theReadable)
		{
			un32 theCount = sizeof theBuffer;
			if (!readFromProcess(theBuffer, theCount, inSeparator, false))
				theOutputOpen = false;
			else if (theCount > 0)
			{
				if (outStream)
					outStream->write(theBuffer, theCount);
				if (inIdleTimeout)
					theMark = Clock::now();
			}
		}
		if (theWritable)
		{
			const size_t theChunk = std::min<size_t>(inInput->size() - theWritten, 65536);
			const ssize_t theBytes = ::write(itsInput, inInput->data() + theWritten, theChunk);
			if (theBytes > 0)
				theWritten += static_cast<size_t>(theBytes);
			else if (theBytes < 0 && errno != EAGAIN && errno != EINTR)
			{
				// The child closed its input before reading all of it.
				theResult.itsInputFailed = true;
				theWritten = inInput->size();
			}
			if (theWritten >= inInput->size())
			{
				closeWriteHandles();
				theInputOpen = false;
			}
		}
	}
	if (theInputOpen)
		closeWriteHandles();
	return theResult;
}

// ---- options

void qvExec::setEnvironment(const std::vector<std::string>& inEnvironment)
{
	itsEnvironment = inEnvironment;
	itsHasEnvironment = true;
}

// ---- waiting

namespace
{
// Whether a process of the group still runs. A member that has ended but waits to be reaped (by an
// init that reaps late, say, once its parent has gone) runs no more and does not count. Without
// /proc, any member counts.
bool groupRuns(pid_t inGroup)
{
	if (::kill(-inGroup, 0) != 0 && errno == ESRCH)
		return false;
	DIR* const theProc = ::opendir("/proc");
	if (!theProc)
		return true;
	bool theRuns = false;
	while (const dirent* const theEntry = ::readdir(theProc))
	{
		if (theEntry->d_name[0] < '1' || theEntry->d_name[0] > '9')
			continue;
		char thePath[sizeof(theEntry->d_name) + 16];
		std::snprintf(thePath, sizeof(thePath), "/proc/%s/stat", theEntry->d_name);
		const int theFile = ::open(thePath, O_RDONLY | O_CLOEXEC);
		if (theFile < 0)
			continue;
		char theStat[512];
		const ssize_t theCount = ::read(theFile, theStat, sizeof(theStat) - 1);
		::close(theFile);
		if (theCount <= 0)
			continue;
		theStat[theCount] = '\0';
		// "pid (name) state ppid pgrp ...": the name may hold anything, so the fields are read after
		// its last ')'.
		const char* const theNameEnd = std::strrchr(theStat, ')');
		char theState = 0;
		int theParent = 0;
		int theGroup = 0;
		if (theNameEnd && std::sscanf(theNameEnd + 1, " %c %d %d", &theState, &theParent, &theGroup) == 3 &&
		    theGroup == inGroup && theState != 'Z' && theState != 'X')
		{
			theRuns = true;
			break;
		}
	}
	::closedir(theProc);
	return theRuns;
}
}

void qvExec::endProcessGroup(un32 inGraceMs)
{
	if (itsGroup <= 0)
		return;
	const pid_t theGroup = itsGroup;
	// Nothing left of the group: its number may belong to another group by now.
	if (::kill(-theGroup, SIGTERM) != 0 && errno == ESRCH)
		return;
	const auto theEnd = Clock::now() + std::chrono::milliseconds(inGraceMs);
	// The scan only ends the grace early: a member whose main thread has ended reads as ended
	// while its other threads run on.
	while ((isProcessActive() || groupRuns(theGroup)) && Clock::now() < theEnd)
	{
		// Not the thread's own sleep: the thread may be told to stop, which must not cut the grace.
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}
	// Whatever is left of the group, ended or not (a signal to a member that waits to be reaped
	// does nothing).
	if (::kill(-theGroup, 0) == 0)
		::kill(-theGroup, SIGKILL);
	waitForProcess(1000, nullptr);
}

void qvExec::recordStatus(int inStatus)
{
	itsWaitStatus = inStatus;
	if (WIFEXITED(inStatus))
		itsExitCode = WEXITSTATUS(inStatus);
	else
		itsExitCode = inStatus; // ended by a signal: never reads as success
}

bool qvExec::wasKilledBySignal() const
{
	return hasEnded() && WIFSIGNALED(itsWaitStatus.load());
}

int qvExec::getTermSignal() const
{
	return wasKilledBySignal() ? WTERMSIG(itsWaitStatus.load()) : 0;
}

void qvExec::signalCHLD(int inSignal)
{
	if (inSignal)
		qvInfoLog::slog(6, "Got signal %i for process %i", inSignal, static_cast<int>(::getpid()));
	qvStMutex theLock(mutex());
	// Only this class's children are reaped: another part of the program may wait for its own.
	for (auto& [thePid, theExec] : execLookupMap())
	{
		if (theExec->itsDoneEvent.isRaised())
			continue;
		int theStatus = 0;
		if (::waitpid(thePid, &theStatus, WNOHANG) == thePid)
		{
			theExec->recordStatus(theStatus);
			qvInfoLog::slog(6, "signalCHLD(%i) - DONE exit code %i", thePid, theExec->itsExitCode.load());
			theExec->itsDoneEvent.raise();
		}
	}
	auto& theOrphans = orphans();
	for (auto theIt = theOrphans.begin(); theIt != theOrphans.end();)
	{
		int theStatus = 0;
		const pid_t theResult = ::waitpid(*theIt, &theStatus, WNOHANG);
		if (theResult == *theIt || (theResult < 0 && errno == ECHILD))
			theIt = theOrphans.erase(theIt);
		else
			++theIt;
	}
}

bool qvExec::isProcessActive()
{
	if (itsPid == -1 || itsDoneEvent.isRaised())
		return false;
	qvStMutex theLock(mutex());
	if (itsDoneEvent.isRaised())
		return false;
	int theStatus = 0;
	const pid_t theResult = ::waitpid(itsPid, &theStatus, WNOHANG);
	if (theResult == itsPid)
	{
		recordStatus(theStatus);
		qvInfoLog::slog(6, "isProcessActive(%i) result(%i) status(%i) - DONE exit code %i", itsPid,
		                static_cast<int>(theResult), theStatus, itsExitCode.load());
		itsDoneEvent.raise();
		return false;
	}
	qvInfoLog::slog(6, "isProcessActive(%i) result(%i) status(%i)", itsPid, static_cast<int>(theResult), theStatus);
	return theResult == 0;
}

bool qvExec::waitForProcess(un32 inTimeout, qvEvent* inAbortEvent)
{
	if (!isProcessActive())
		return true;
	qvMultiEvent theEvents(&itsDoneEvent, inAbortEvent);
	if (itsSignalHandlerActive.load())
		return !qvThread::sleep(inTimeout, &theEvents);
	// Without the SIGCHLD handler (no signal thread) the child is polled.
	const auto theStart = Clock::now();
	for (;;)
	{
		const un32 theLeft = timeLeft(inTimeout, theStart);
		if (theLeft == 0)
			return false;
		if (!qvThread::sleep(std::min<un32>(theLeft, 20), &theEvents) || !isProcessActive())
			return true;
	}
}

bool qvExec::endProcess(un32 inTimeout, qvEvent* inAbortEvent)
{
	closeHandles();
	return waitForProcess(inTimeout, inAbortEvent);
}

bool qvExec::writeToProcess(const void* inBytes, un32 inCount)
{
	if (itsInput < 0)
		return false;
	const ssize_t theBytes = ::write(itsInput, inBytes, inCount);
	return theBytes == static_cast<ssize_t>(inCount);
}

// ---- reading

un32 qvExec::convertLineEnds(char* ioBuffer, un32 inCount)
{
	un32 theOut = 0;
	for (un32 i = 0; i < inCount; ++i)
	{
		const char theChar = ioBuffer[i];
		if (theChar == '\r' || theChar == '\n')
		{
			if (itsPendingLineEnd && itsPendingLineEnd != theChar)
			{
				// The second half of CR LF or LF CR.
				itsPendingLineEnd = 0;
				continue;
			}
			ioBuffer[theOut++] = '\n';
			itsPendingLineEnd = theChar;
		}
		else
		{
			ioBuffer[theOut++] = theChar;
			itsPendingLineEnd = 0;
		}
	}
	return theOut;
}

bool qvExec::readFromProcess(char* outBuffer, un32& ioCount, char inSeparator, bool inPoll)
{
	if (!itsLeftover.empty())
	{
		const un32 theCount = std::min<un32>(ioCount, static_cast<un32>(itsLeftover.size()));
		std::memcpy(outBuffer, itsLeftover.data(), theCount);
		itsLeftover.erase(0, theCount);
		ioCount = theCount;
		return true;
	}
	if (inPoll)
	{
		std::vector<qvThread::selectInfo> theInfo{{itsOutput, qvThread::kSelectRead | qvThread::kSelectExcept}};
		const un16 theResult = qvThread::select(theInfo, 0);
		qvInfoLog::slog(6, "qvThread::select(%i) error(%i) read(%i) write(%i) xcpt(%i)", theResult,
		                theResult & qvThread::kSelectFailed ? 1 : 0, theResult & qvThread::kSelectRead ? 1 : 0,
		                theResult & qvThread::kSelectWrite ? 1 : 0, theResult & qvThread::kSelectExcept ? 1 : 0);
		if (!(theResult & qvThread::kSelectRead))
		{
			ioCount = 0;
			if (!(theResult & (qvThread::kSelectFailed | qvThread::kSelectExcept)))
				return true;
			qvInfoLog::log(6, "error: while checking for data");
			return false;
		}
	}
	ssize_t theRead;
	do
		theRead = ::read(itsOutput, outBuffer, ioCount);
	while (theRead < 0 && errno == EINTR);
	if (theRead <= 0)
	{
		if (theRead < 0 && errno != 0)
			qvInfoLog::slog(6, "error: reading data - Error code: %i", errno);
		ioCount = 0;
		return false;
	}
	un32 theCount = convertLineEnds(outBuffer, static_cast<un32>(theRead));
	if (inSeparator)
	{
		const void* theFound = std::memchr(outBuffer, inSeparator, theCount);
		if (theFound)
		{
			const un32 theEnd = static_cast<un32>(static_cast<const char*>(theFound) - outBuffer) + 1;
			itsLeftover.assign(outBuffer + theEnd, theCount - theEnd);
			theCount = theEnd;
		}
	}
	ioCount = theCount;
	return true;
}

bool qvExec::readFromProcess(std::ostream& outStream, char inSeparator, un32 inTimeout, qvEvent* inAbortEvent)
{
	const PumpResult theResult = pump(nullptr, &outStream, inSeparator, inTimeout, inAbortEvent, true);
	return !theResult.itsTimedOut && !theResult.itsAborted;
}
