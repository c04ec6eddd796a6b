// Runs a piece of the command line in a forked child whose standard input is a given text (a pipe
// that ends after it) or a pseudo-terminal, so that what reads std::cin and file descriptor 0 meets
// the real thing. The child hands back a text through a pipe of its own; every wait is bounded.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>

#include "support/qvChildProcess.h"
#include "support/qvTempDirectory.h"

namespace xwinputtest
{
constexpr int kChildTimeoutMs = 10000;

struct ChildRun
{
	// -1 when the child did not end in time (it was killed).
	int exitCode = -1;
	// What the body returned.
	std::string result;
	// What the child wrote on standard output (for a terminal: everything the terminal showed).
	std::string output;
};

inline void writeAll(int inFD, const std::string& inText)
{
	size_t theDone = 0;
	while (theDone < inText.size())
	{
		const ssize_t theWritten = ::write(inFD, inText.data() + theDone, inText.size() - theDone);
		if (theWritten <= 0)
			return;
		theDone += static_cast<size_t>(theWritten);
	}
}

inline std::string readToEnd(int inFD)
{
	std::string theText;
	char theBuffer[4096];
	for (;;)
	{
		const ssize_t theRead = ::read(inFD, theBuffer, sizeof theBuffer);
		if (theRead <= 0)
			return theText;
		theText.append(theBuffer, static_cast<size_t>(theRead));
	}
}

// In the child: runs the body with fd 0 and fd 1 as given, sends its result and ends without
// running the parent's clean-up. An exception that leaves the body is the result "exception: ...".
[[noreturn]] inline void runChildBody(int inInput, int inOutput, int inResult, const std::function<std::string()>& inBody)
{
	::dup2(inInput, STDIN_FILENO);
	::dup2(inOutput, STDOUT_FILENO);
	std::cin.clear();
	std::clearerr(stdin);
	std::string theResult;
	try
	{
		theResult = inBody();
	}
	catch (const std::exception& inError)
	{
		theResult = std::string("exception: ") + inError.what();
	}
	std::cout.flush();
	std::fflush(stdout);
	writeAll(inResult, theResult);
	::_exit(0);
}

// Waits for the child within the bound; kills it when it is still running then.
inline int finishChild(pid_t inPid, int inTimeoutMs)
{
	const int theCode = qvtest::reapProcess(inPid, inTimeoutMs);
	if (theCode == -1)
	{
		::kill(inPid, SIGKILL);
		qvtest::reapProcess(inPid, 5000);
	}
	return theCode;
}

// The body in a child whose standard input holds the text and then ends.
inline ChildRun runWithInput(const std::string& inInput, const std::function<std::string()>& inBody,
                             int inTimeoutMs = kChildTimeoutMs)
{
	ChildRun theRun;
	qvTempDirectory theDirectory;
	const std::string theOutputPath = theDirectory.path() + "/stdout.txt";
	// Standard input is a pipe: no terminal and no regular file.
	int theInput[2];
	int theResult[2];
	if (::pipe(theInput) != 0 || ::pipe(theResult) != 0)
		return theRun;
	const int theOutput = ::open(theOutputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
	std::cout.flush();
	const pid_t thePid = ::fork();
	if (thePid == 0)
	{
		::close(theInput[1]);
		::close(theResult[0]);
		runChildBody(theInput[0], theOutput, theResult[1], inBody);
	}
	::close(theInput[0]);
	::close(theResult[1]);
	::close(theOutput);
	// The child may stop reading before the end; the parent must not die of that.
	::signal(SIGPIPE, SIG_IGN);
	writeAll(theInput[1], inInput);
	::close(theInput[1]);
	theRun.exitCode = finishChild(thePid, inTimeoutMs);
	theRun.result = readToEnd(theResult[0]);
	::close(theResult[0]);
	std::ifstream theOutputFile(theOutputPath, std::ios::binary);
	std::ostringstream theText;
	theText << theOutputFile.rdbuf();
	theRun.output = theText.str();
	return theRun;
}

// The body in a child whose standard input and output are a pseudo-terminal. inTyping gets the
// terminal's master side and types; what the terminal shows is read until the child ends.
inline ChildRun runOnTerminal(const std::function<std::string()>& inBody, const std::function<void(int)>& inTyping,
                              int inTimeoutMs = kChildTimeoutMs)
{
	ChildRun theRun;
	int theMaster = -1;
	int theSlave = -1;
	int theResult[2];
	if (::openpty(&theMaster, &theSlave, nullptr, nullptr, nullptr) != 0 || ::pipe(theResult) != 0)
		return theRun;
	std::cout.flush();
	const pid_t thePid = ::fork();
	if (thePid == 0)
	{
		::close(theMaster);
		::close(theResult[0]);
		::setsid();
		runChildBody(theSlave, theSlave, theResult[1], inBody);
	}
	::close(theSlave);
	::close(theResult[1]);
	inTyping(theMaster);
	// What the terminal shows, until the child has ended and the terminal is closed.
	const auto theDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(inTimeoutMs);
	while (std::chrono::steady_clock::now() < theDeadline)
	{
		pollfd thePoll{theMaster, POLLIN, 0};
		if (::poll(&thePoll, 1, 100) <= 0)
		{
			int theStatus = 0;
			if (::waitpid(thePid, &theStatus, WNOHANG) == thePid)
			{
				theRun.exitCode = WIFEXITED(theStatus) ? WEXITSTATUS(theStatus) : 128 + WTERMSIG(theStatus);
				break;
			}
			continue;
		}
		char theBuffer[1024];
		const ssize_t theRead = ::read(theMaster, theBuffer, sizeof theBuffer);
		if (theRead <= 0)
			break;
		theRun.output.append(theBuffer, static_cast<size_t>(theRead));
	}
	if (theRun.exitCode == -1)
		theRun.exitCode = finishChild(thePid, 2000);
	theRun.result = readToEnd(theResult[0]);
	::close(theResult[0]);
	::close(theMaster);
	return theRun;
}

// Reads what the terminal shows until the text appears, within the bound; what was read.
inline std::string waitForTerminalText(int inMaster, const std::string& inText, int inTimeoutMs = kChildTimeoutMs)
{
	std::string theShown;
	const auto theDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(inTimeoutMs);
	while (theShown.find(inText) == std::string::npos && std::chrono::steady_clock::now() < theDeadline)
	{
		pollfd thePoll{inMaster, POLLIN, 0};
		if (::poll(&thePoll, 1, 100) <= 0)
			continue;
		char theBuffer[256];
		const ssize_t theRead = ::read(inMaster, theBuffer, sizeof theBuffer);
		if (theRead <= 0)
			break;
		theShown.append(theBuffer, static_cast<size_t>(theRead));
	}
	return theShown;
}

// Waits within the bound until the terminal's echo has the wanted state.
inline bool waitForEcho(int inMaster, bool inOn, int inTimeoutMs = kChildTimeoutMs)
{
	const auto theDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(inTimeoutMs);
	while (std::chrono::steady_clock::now() < theDeadline)
	{
		termios theSettings{};
		if (::tcgetattr(inMaster, &theSettings) == 0 && ((theSettings.c_lflag & ECHO) != 0) == inOn)
			return true;
		::usleep(5000);
	}
	return false;
}

// In the child: whether standard input's terminal echoes.
inline bool terminalEchoes()
{
	termios theSettings{};
	return ::tcgetattr(STDIN_FILENO, &theSettings) == 0 && (theSettings.c_lflag & ECHO) != 0;
}
}
