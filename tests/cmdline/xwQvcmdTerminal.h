// qvcmd on a pseudo-terminal for the command line's tests: started with its arguments, typed
// to, and read from the master side within bounds.
#pragma once

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/qvChildProcess.h"
#include "support/qvTempDirectory.h"
#include "xwQvcmdRun.h"

namespace xwcmdtest
{
// qvcmd on a pseudo-terminal: what it writes, read from the master side within bounds.
class TerminalSession
{
public:
	explicit TerminalSession(const std::vector<std::string>& inArguments = {})
	{
		int theSlave = -1;
		if (::openpty(&itsMaster, &theSlave, nullptr, nullptr, nullptr) != 0)
			return;
		qvtest::ChildStreams theStreams;
		theStreams.itsTerminal = theSlave;
		theStreams.itsDirectory = itsDirectory.path();
		itsPid = qvtest::spawnProcess(qvcmdBinary(), inArguments, qvcmdEnvironment(itsDirectory.path()), theStreams);
		::close(theSlave);
	}
	~TerminalSession()
	{
		if (itsPid > 0 && qvtest::reapProcess(itsPid, 0) < 0)
		{
			::kill(itsPid, SIGKILL);
			qvtest::reapProcess(itsPid, 5000);
		}
		if (itsMaster >= 0)
			::close(itsMaster);
	}
	bool started() const { return itsMaster >= 0 && itsPid > 0; }
	void type(const std::string& inText) { EXPECT_EQ(::write(itsMaster, inText.data(), inText.size()), ssize_t(inText.size())); }
	// Reads until the text has appeared inCount times in all that was read, or the time is up.
	bool waitFor(const std::string& inText, int inCount, int inTimeoutMs)
	{
		const auto theEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(inTimeoutMs);
		while (count(inText) < inCount)
		{
			const int theLeft = int(std::chrono::duration_cast<std::chrono::milliseconds>(theEnd - std::chrono::steady_clock::now()).count());
			if (theLeft <= 0)
				return false;
			pollfd thePoll{itsMaster, POLLIN, 0};
			if (::poll(&thePoll, 1, theLeft) <= 0)
				continue;
			char theBuffer[512];
			const ssize_t theRead = ::read(itsMaster, theBuffer, sizeof theBuffer);
			if (theRead <= 0)
				return false;
			itsText.append(theBuffer, size_t(theRead));
		}
		return true;
	}
	int count(const std::string& inText) const
	{
		int theCount = 0;
		for (size_t thePos = itsText.find(inText); thePos != std::string::npos; thePos = itsText.find(inText, thePos + 1))
			++theCount;
		return theCount;
	}
	int finish()
	{
		const int theCode = qvtest::reapProcess(itsPid, 20000);
		if (theCode >= 0)
			itsPid = -1;
		return theCode;
	}
	const std::string& text() const { return itsText; }

private:
	qvTempDirectory itsDirectory;
	int itsMaster = -1;
	pid_t itsPid = -1;
	std::string itsText;
};
}
