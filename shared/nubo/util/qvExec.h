// Runs one child process: a shell command line handed to "/bin/sh -c", or a program with an
// argument vector and no command interpreter. Its input can be fed through a pipe and its output
// (standard output and standard error together) goes to a pipe that the parent reads, to a file,
// or to /dev/null. The parent waits with a time-out in milliseconds and an abort event; a SIGCHLD
// handler on the signal thread reaps ended children and wakes their waiters.
//
// The shell forms interpret their text: anything a caller did not write itself must be quoted for
// the shell first. The argument-vector forms pass every word unchanged.
#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "qvTypes.h"
#include "threads/qvEvent.h"
#include "threads/qvMemMutex.h"

class qvExec
{
public:
	static constexpr un32 kNoTimeLimit = 0xFFFFFFFFu;

	qvExec(un32 inReadPipeSize = 10240, un32 inWritePipeSize = 10240);
	qvExec(const qvExec&) = delete;
	qvExec& operator=(const qvExec&) = delete;
	// Closes the descriptors; neither waits for nor kills a running child (it is reaped later).
	virtual ~qvExec();

	// Shell forms: the command line is the program, and a blank and the arguments when not empty.
	bool startExec(const std::string& inProgram, const std::string& inArguments);
	bool start(const std::string& inProgram, const std::string& inArguments);
	bool run(const std::string& inProgram, const std::string& inArguments, un32 inTimeout, qvEvent* inAbortEvent);
	bool run(const std::string& inProgram, const std::string& inArguments, const std::string& inOutputFile,
	         un32 inTimeout, qvEvent* inAbortEvent);
	bool run(const std::string& inProgram, const std::string& inArguments, std::ostream& outOutput,
	         un32 inTimeout, qvEvent* inAbortEvent);
	bool run(const std::string& inProgram, const std::string& inArguments, const std::string& inInput,
	         std::ostream* outOutput, un32 inTimeout, qvEvent* inAbortEvent);

	// Argument-vector forms: the program (a path, or a name looked up on PATH) gets exactly these
	// argument words; nothing is interpreted.
	bool startExec(const std::string& inProgram, const std::vector<std::string>& inArguments);
	bool start(const std::string& inProgram, const std::vector<std::string>& inArguments);
	bool run(const std::string& inProgram, const std::vector<std::string>& inArguments, un32 inTimeout,
	         qvEvent* inAbortEvent);
	bool run(const std::string& inProgram, const std::vector<std::string>& inArguments, std::ostream& outOutput,
	         un32 inTimeout, qvEvent* inAbortEvent);
	bool run(const std::string& inProgram, const std::vector<std::string>& inArguments, const std::string& inInput,
	         std::ostream* outOutput, un32 inTimeout, qvEvent* inAbortEvent);

	// ---- Options of the next start (argument-vector forms)
	// The child leads a process group of its own, so that endProcessGroup reaches it with everything
	// it started that stayed in the group.
	void setOwnProcessGroup(bool inOwn) { itsOwnGroup = inOwn; }
	// The child's environment: these "NAME=value" entries in place of the parent's. A program named
	// without '/' is then looked up on the PATH of these entries (an empty element being the working
	// directory), not on the parent's.
	void setEnvironment(const std::vector<std::string>& inEnvironment);
	// The child's working folder, entered by the child itself before its program runs (the
	// parent's stays as it is); a folder it cannot enter fails the start with the system's error.
	// Empty: the parent's.
	void setWorkingDirectory(const std::string& inDirectory) { itsWorkingDirectory = inDirectory; }
	// Ends the process group of a child started in a group of its own: SIGTERM to the group, then,
	// once nothing of the group seems to run any more or the grace is over, SIGKILL to whatever is
	// left of it (a member may look ended and still run); then waits a moment for the child's end
	// to be known. Nothing for a child not started so.
	void endProcessGroup(un32 inGraceMs);

	// True while the child runs.
	bool isProcessActive();
	// Waits up to the time-out (kNoTimeLimit: without limit) for the child, ending early when the
	// abort event is raised; false only when the time ran out.
	bool waitForProcess(un32 inTimeout, qvEvent* inAbortEvent);
	bool endProcess(un32 inTimeout, qvEvent* inAbortEvent);
	bool writeToProcess(const void* inBytes, un32 inCount);
	// Buffer form: ioCount is the room on entry and the bytes delivered on return (line ends made
	// uniform as LF; with a separator the data ends after its first occurrence and the rest is kept
	// for the next call). True while output may still come.
	bool readFromProcess(char* outBuffer, un32& ioCount, char inSeparator, bool inPoll);
	// Stream form: copies the output until its end; false when no output came for the time-out or
	// the abort event was raised.
	bool readFromProcess(std::ostream& outStream, char inSeparator, un32 inTimeout, qvEvent* inAbortEvent);

	static void closeHandle(int& ioDescriptor);
	void closeWriteHandles();
	void closeHandles();
	bool createReadPipe();
	bool createWritePipe();

	int getProcessID() const { return itsPid; }
	std::string getProgramAndArgs() const { return itsCommand; }
	// Whether the child is known to have ended, and how.
	bool hasEnded() const { return itsDoneEvent.isRaised(); }
	bool wasKilledBySignal() const;
	int getTermSignal() const;
	int getWaitStatus() const { return itsWaitStatus.load(); }
	qvSingleEvent* getDoneEvent() { return &itsDoneEvent; }

	// The SIGCHLD handler (runs on the signal thread).
	static void signalCHLD(int inSignal);

	// 0 when a child is started; its exit status once it exited normally; its raw wait status when a
	// signal ended it (never 0); the system error number when it could not be started.
	std::atomic<int> itsExitCode{0};

protected:
	bool launch(const std::string& inPath, const std::vector<std::string>& inArgv);
	// Copies output and feeds input until both are done, the time runs out or the event is raised.
	struct PumpResult
	{
		bool itsTimedOut = false;
		bool itsAborted = false;
		bool itsInputFailed = false;
		bool itsReadFailed = false;
	};
	PumpResult pump(const std::string* inInput, std::ostream* outStream, char inSeparator, un32 inTimeout,
	                qvEvent* inAbortEvent, bool inIdleTimeout);
	// The part of run after the child started: collect its output (and feed its input), then wait
	// for it within what is left of the time-out counted from inStart.
	bool finishOutputRun(std::ostream& outOutput, un32 inTimeout, qvEvent* inAbortEvent,
	                     std::chrono::steady_clock::time_point inStart);
	bool finishInputRun(const std::string& inInput, std::ostream* outOutput, un32 inTimeout, qvEvent* inAbortEvent,
	                    std::chrono::steady_clock::time_point inStart);
	void recordStatus(int inStatus);
	un32 convertLineEnds(char* ioBuffer, un32 inCount);

	std::string itsCommand;
	int itsChildOutput = -1;
	int itsChildInput = -1;
	int itsInput = -1;
	int itsOutput = -1;
	un32 itsReadPipeSize;
	un32 itsWritePipeSize;
	int itsPid = -1;
	std::atomic<int> itsWaitStatus{0};
	qvSingleEvent itsDoneEvent;
	std::string itsLeftover;
	// The last line-end character of the previous read when it may pair with the next one.
	char itsPendingLineEnd = 0;
	bool itsOwnGroup = false;
	// The process group of the child started in a group of its own; 0 otherwise.
	int itsGroup = 0;
	bool itsHasEnvironment = false;
	std::vector<std::string> itsEnvironment;
	std::string itsWorkingDirectory;

	static std::map<int, qvExec*>& execLookupMap();
	// Children whose object went away before they ended; reaped by the handler.
	static std::set<int>& orphans();
	static qvMemMutex& mutex();
	static std::atomic<bool> itsSignalHandlerActive;
};
