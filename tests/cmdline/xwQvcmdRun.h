// Runs the real qvcmd as a child process for the command line's tests: its standard input from a
// text, its standard output and error apart, in a folder of the test's, with TZ=UTC so that
// times print the same everywhere, and with a home and state folder of its own (HOME and
// XDG_STATE_HOME), so that the server keys qvcmd records stay with the run; every run is bounded
// in time.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

#include "support/qvTempDirectory.h"

namespace xwcmdtest
{
struct QvcmdResult
{
	// -1 when it did not end in time (it was killed then).
	int itsExitCode = -1;
	std::string itsOutput;
	std::string itsError;
};

// A folder for one test's files, and qvcmd run in it.
class QvcmdRunner
{
public:
	static constexpr int kRunTimeout = 60000;

	QvcmdRunner();

	// Writes a file into the folder; its path.
	std::string writeFile(const std::string& inName, const std::string& inText) const;
	const qvTempDirectory& directory() const { return itsDirectory; }
	// Each run has a fresh home folder of its own; after this call all later runs share one, so
	// that what one run recorded there (the server keys) is found by the next.
	void shareHomeAcrossRuns() { itsSharedHome = true; }
	// The home folder of the last run (or of the next, before the first).
	std::string home() const;

	// Runs qvcmd to its end with the arguments and the text on standard input.
	QvcmdResult run(const std::vector<std::string>& inArguments, const std::string& inInput = std::string(),
	                int inTimeoutMs = kRunTimeout) const;

	// Starts qvcmd and leaves it running: output and error go to files of the folder.
	pid_t start(const std::vector<std::string>& inArguments, const std::string& inInput = std::string()) const;
	std::string output() const;
	std::string error() const;
	// Waits up to the time for the text in the output.
	bool waitForOutput(const std::string& inText, int inTimeoutMs) const;

private:
	// The home folder for the next run, made.
	std::string nextHome() const;

	qvTempDirectory itsDirectory;
	bool itsSharedHome = false;
	mutable unsigned itsRuns = 0;
};

// The path of the qvcmd under test.
const char* qvcmdBinary();
// The environment every run gets, with the folder as its home (HOME) and state folder
// (XDG_STATE_HOME: its "state").
std::map<std::string, std::string> qvcmdEnvironment(const std::string& inHome);
// The same with a fresh home folder of its own, removed when the test program ends.
std::map<std::string, std::string> qvcmdEnvironment();
// The text's lines, without their line ends.
std::vector<std::string> linesOf(const std::string& inText);
}
