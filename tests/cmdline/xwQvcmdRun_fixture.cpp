/*
 * Starts the qvcmd binary as a child in a temporary folder and collects what it leaves there. A
 * run passes through start, which writes the input file, empties both output files and makes a
 * home folder before it spawns the child; run then reaps the child and reads the files back. The
 * run counter ties nextHome to home, so home names the folder of the latest start. Successive
 * starts write to the same output files, so read them before starting again.
 */
#include "xwQvcmdRun.h"

#include <signal.h>

#include <sys/stat.h>

#include <chrono>
#include <list>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include "support/qvChildProcess.h"
#include "support/qvClientFlavour.h"

namespace xwcmdtest
{
const char* qvcmdBinary()
{
	return QV_QVCMD_BINARY;
}

std::map<std::string, std::string> qvcmdEnvironment(const std::string& inHome)
{
	return {{"TZ", "UTC"}, {"HOME", inHome}, {"XDG_STATE_HOME", inHome + "/state"}};
}

std::map<std::string, std::string> qvcmdEnvironment()
{
	static std::mutex sMutex;
	// The list owns the folders, so a returned path stays valid after the call.
	static std::list<std::unique_ptr<qvTempDirectory>> sHomes;
	std::lock_guard<std::mutex> theLock(sMutex);
	sHomes.push_back(std::make_unique<qvTempDirectory>());
	return qvcmdEnvironment(sHomes.back()->path());
}

std::vector<std::string> linesOf(const std::string& inText)
{
	std::vector<std::string> theLines;
	std::istringstream theStream(inText);
	for (std::string theLine; std::getline(theStream, theLine);)
		theLines.push_back(theLine);
	return theLines;
}

QvcmdRunner::QvcmdRunner() = default;

std::string QvcmdRunner::writeFile(const std::string& inName, const std::string& inText) const
{
	const std::string thePath = itsDirectory / inName;
	qvTempDirectory::write(thePath, inText);
	return thePath;
}

std::string QvcmdRunner::home() const
{
	// Before a first run the counter is 0 and gives home-0; after three runs it is 3 and gives
	// home-2.
	return itsDirectory / (itsSharedHome ? std::string("home") : "home-" + std::to_string(itsRuns > 0 ? itsRuns - 1 : 0));
}

std::string QvcmdRunner::nextHome() const
{
	const std::string theHome =
	    itsDirectory / (itsSharedHome ? std::string("home") : "home-" + std::to_string(itsRuns));
	++itsRuns;
	::mkdir(theHome.c_str(), 0700);
	return theHome;
}

pid_t QvcmdRunner::start(const std::vector<std::string>& inArguments, const std::string& inInput) const
{
	qvtest::ChildStreams theStreams;
	theStreams.itsInput = writeFile("stdin.txt", inInput);
	theStreams.itsOutput = itsDirectory / "stdout.txt";
	theStreams.itsError = itsDirectory / "stderr.txt";
	theStreams.itsDirectory = itsDirectory.path();
	writeFile("stdout.txt", "");
	writeFile("stderr.txt", "");
	return qvtest::spawnProcess(qvcmdBinary(), inArguments, qvcmdEnvironment(nextHome()), theStreams);
}

std::string QvcmdRunner::output() const
{
	return qvTempDirectory::read(itsDirectory / "stdout.txt");
}

std::string QvcmdRunner::error() const
{
	return qvTempDirectory::read(itsDirectory / "stderr.txt");
}

bool QvcmdRunner::waitForOutput(const std::string& inText, int inTimeoutMs) const
{
	// The output is looked at once even for a time of 0; 100 ms gives six looks, 20 ms apart.
	for (int i = 0; i <= inTimeoutMs / 20; ++i)
	{
		if (output().find(inText) != std::string::npos)
			return true;
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}
	return false;
}

QvcmdResult QvcmdRunner::run(const std::vector<std::string>& inArguments, const std::string& inInput,
                             int inTimeoutMs) const
{
	QvcmdResult theResult;
	const pid_t thePid = start(inArguments, inInput);
	if (thePid <= 0)
		return theResult;
	theResult.itsExitCode = qvtest::reapProcess(thePid, inTimeoutMs);
	// A negative code is kept as the result; the second reap collects the killed child, and its
	// partial output is still read below.
	if (theResult.itsExitCode < 0)
	{
		::kill(thePid, SIGKILL);
		qvtest::reapProcess(thePid, 5000);
	}
	theResult.itsOutput = output();
	theResult.itsError = error();
	return theResult;
}
}
