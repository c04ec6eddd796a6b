#include "common/yqCommand.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "util/qvExec.h"

extern char** environ;

namespace
{
// A runner whose child's standard input or output is a descriptor given by the caller.
class pipeExec : public qvExec
{
public:
	pipeExec() : qvExec(yqCommand::kBufferSize, yqCommand::kBufferSize) {}

	// The child's standard output and standard error go to the descriptor, which is taken over.
	void takeOutput(int inDescriptor) { itsChildOutput = inDescriptor; }
	// The child's standard input is the read end of a pipe; the start handshake goes through the
	// write end, which is taken over too and closed after the start.
	void takeInput(int inReadEnd, int inWriteEnd)
	{
		itsChildInput = inReadEnd;
		itsInput = inWriteEnd;
	}
};

// The daemon's environment with the fixed search path in place of its PATH.
std::vector<std::string> childEnvironment()
{
	std::vector<std::string> theEnvironment;
	for (char** theEntry = environ; theEntry && *theEntry; ++theEntry)
		if (std::strncmp(*theEntry, "PATH=", 5) != 0)
			theEnvironment.emplace_back(*theEntry);
	theEnvironment.push_back(std::string("PATH=") + yqCommand::kSearchPath);
	return theEnvironment;
}

// Every runner starts its program in a process group of its own with the children's environment,
// in the working directory given (none: the daemon's).
void prepare(qvExec& ioExec, const std::vector<std::string>& inEnvironment, const std::string& inWorkingDirectory)
{
	ioExec.setOwnProcessGroup(true);
	ioExec.setEnvironment(inEnvironment);
	ioExec.setWorkingDirectory(inWorkingDirectory);
}

// The result as the wait left it; a program that has not ended then has its group ended, and
// the result stays that of a run that did not complete.
yqCommand::result finish(qvExec& ioExec, bool inWaited)
{
	yqCommand::result theResult;
	theResult.itsCompleted = inWaited && ioExec.hasEnded();
	theResult.itsCode = ioExec.hasEnded() ? ioExec.itsExitCode.load() : 0;
	if (!theResult.itsCompleted)
		ioExec.endProcessGroup(yqCommand::kGraceMs);
	return theResult;
}

using Clock = std::chrono::steady_clock;

un32 timeLeft(un32 inTimeout, Clock::time_point inStart)
{
	const auto theElapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - inStart).count();
	return theElapsed >= static_cast<long long>(inTimeout) ? 0u : inTimeout - static_cast<un32>(theElapsed);
}
}

yqCommand::result yqCommand::run(const std::string& inProgram, const std::vector<std::string>& inWords,
                                 const std::string* inInput, std::ostream* outOutput, un32 inTimeout,
                                 qvEvent* inAbortEvent, const std::string& inWorkingDirectory)
{
	qvExec theExec(kBufferSize, kBufferSize);
	prepare(theExec, childEnvironment(), inWorkingDirectory);
	result theResult;
	if (outOutput)
	{
		// Input and output through pipes: the runner feeds the one and collects the other.
		const std::string theNoInput;
		const bool theRan =
		    theExec.run(inProgram, inWords, inInput ? *inInput : theNoInput, outOutput, inTimeout, inAbortEvent);
		return finish(theExec, theRan);
	}

	// Output to nowhere: the child's standard input is the start pipe, closed right after the
	// start (so that the program sees its end at once), or fed with the given text.
	if (!theExec.startExec(inProgram, inWords))
	{
		theResult.itsCode = theExec.itsExitCode.load();
		return theResult;
	}
	if (inInput && !inInput->empty())
		theExec.writeToProcess(inInput->data(), static_cast<un32>(inInput->size()));
	theExec.closeWriteHandles();
	const bool theWaited = theExec.waitForProcess(inTimeout, inAbortEvent);
	return finish(theExec, theWaited);
}

yqCommand::result yqCommand::runGunzipIntoTar(const std::string& inArchive, un32 inTimeout, qvEvent* inAbortEvent,
                                              const std::string& inWorkingDirectory)
{
	result theResult;
	int thePipe[2];
	if (::pipe2(thePipe, O_CLOEXEC) != 0)
	{
		theResult.itsCode = errno;
		return theResult;
	}
	const int theHandshake = ::fcntl(thePipe[1], F_DUPFD_CLOEXEC, 3);
	if (theHandshake < 0)
	{
		theResult.itsCode = errno;
		::close(thePipe[0]);
		::close(thePipe[1]);
		return theResult;
	}
	pipeExec theTar;
	pipeExec theGunzip;
	const std::vector<std::string> theEnvironment = childEnvironment();
	prepare(theTar, theEnvironment, inWorkingDirectory);
	prepare(theGunzip, theEnvironment, inWorkingDirectory);
	const auto theStart = Clock::now();
	// tar first: its start handshake passes through the pipe before any data does.
	theTar.takeInput(thePipe[0], theHandshake);
	if (!theTar.startExec("tar", std::vector<std::string>{"-xf", "-"}))
	{
		::close(thePipe[1]);
		theResult.itsCode = theTar.itsExitCode.load();
		return theResult;
	}
	theTar.closeWriteHandles();
	theGunzip.takeOutput(thePipe[1]);
	const bool theGunzipStarted = theGunzip.startExec("gunzip", std::vector<std::string>{"-c", inArchive});
	// From here on only the children hold the pipe: tar sees its end when gunzip ends.
	if (!theGunzipStarted)
	{
		finish(theTar, theTar.waitForProcess(inTimeout, inAbortEvent));
		theResult.itsCode = theGunzip.itsExitCode.load();
		return theResult;
	}
	theGunzip.closeWriteHandles();
	const bool theTarWaited = theTar.waitForProcess(inTimeout, inAbortEvent);
	theResult = finish(theTar, theTarWaited);
	const un32 theLeft = theTarWaited ? std::max<un32>(timeLeft(inTimeout, theStart), 1000) : 0;
	const result theGunzipResult = finish(theGunzip, theLeft > 0 && theGunzip.waitForProcess(theLeft, inAbortEvent));
	if (theResult.succeeded() && !theGunzipResult.succeeded())
		theResult = theGunzipResult;
	return theResult;
}

std::vector<std::string> yqCommand::splitWords(const std::string& inText)
{
	std::vector<std::string> theWords;
	size_t thePosition = 0;
	while (thePosition < inText.size())
	{
		const size_t theBegin = inText.find_first_not_of(" \t", thePosition);
		if (theBegin == std::string::npos)
			break;
		size_t theEnd = inText.find_first_of(" \t", theBegin);
		if (theEnd == std::string::npos)
			theEnd = inText.size();
		theWords.push_back(inText.substr(theBegin, theEnd - theBegin));
		thePosition = theEnd;
	}
	return theWords;
}

std::string yqCommand::codeText(int inCode)
{
	char theBuffer[16];
	std::snprintf(theBuffer, sizeof theBuffer, "%X", static_cast<unsigned>(inCode));
	return theBuffer;
}
