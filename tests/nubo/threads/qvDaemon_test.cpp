/*
 * Runs a helper program as a real daemon and observes it from outside through its pid file, its
 * trace file and its exit status. The fixture gives each test a temporary directory, a link with a
 * unique program name and an environment that tells the helper where to trace. A test then starts
 * the program, waits for the pid file or a trace line, checks what it finds and ends the process
 * with SIGTERM. Since the daemon runs on its own, state is polled with a time limit before it is
 * checked.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/qvTestPaths.h"
#include "support/qvTestThread.h"
#include "util/qvExec.h"

namespace
{
const std::string kHelper = std::string(QV_TEST_HELPER_DIR) + "/qvProcessHelper";

bool fileExists(const std::string& inPath)
{
	struct stat theStat;
	return ::stat(inPath.c_str(), &theStat) == 0;
}

std::string readFile(const std::string& inPath)
{
	std::ifstream theFile(inPath);
	std::stringstream theText;
	theText << theFile.rdbuf();
	return theText.str();
}

// Waits (bounded) until the file exists or not, as asked.
bool waitForFile(const std::string& inPath, bool inExists)
{
	for (int i = 0; i < 4000; ++i)
	{
		// An existing file counts only once it has content. A pid file caught between creation and
		// writing would read as 0, and kill with 0 would signal the test's own process group.
		if (fileExists(inPath) == inExists && (!inExists || !readFile(inPath).empty()))
			return true;
		// 4000 rounds of 5 ms limit the wait to roughly 20 seconds.
		usleep(5000);
	}
	return false;
}

// The daemon's program name is its file name: every test runs the helper under a name of its own
// (a link), so that its run directory under /var/run is its own too.
class qvDaemonTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		qvTestInitThreads();
		// The skip leaves SetUp before itsDir is set, and TearDown relies on that to know there is
		// nothing to undo.
		if (geteuid() != 0)
			GTEST_SKIP() << "the daemon's run directory under /var/run needs root";
		// An array, not a pointer to a literal, because mkdtemp writes the final name into it.
		char theTemplate[] = "/tmp/qvdaemon-test-XXXXXX";
		ASSERT_NE(mkdtemp(theTemplate), nullptr);
		itsDir = theTemplate;
		// Process id plus the six random characters: pid 812 and a directory ending in aB3dE9 give
		// qvdtest812aB3dE9. Parallel runs thus do not share a run directory.
		itsName = "qvdtest" + std::to_string(getpid()) + std::string(theTemplate).substr(std::string(theTemplate).size() - 6);
		itsProgram = itsDir + "/" + itsName;
		ASSERT_EQ(symlink(kHelper.c_str(), itsProgram.c_str()), 0);
		itsTrace = itsDir + "/trace";
		setenv("QV_HELPER_TRACE", itsTrace.c_str(), 1);
		// The daemon's child is our grandchild: become its reaper to learn its exit status.
		ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
	}
	void TearDown() override
	{
		if (itsDir.empty())
			return;
		// The environment belongs to the whole test process and would otherwise reach the programs
		// started by later tests.
		unsetenv("QV_HELPER_TRACE");
		unsetenv("QV_HELPER_MODE");
		// rmdir removes only an empty directory, and its result is ignored because some tests
		// never create one.
		rmdir(("/var/run/" + itsName).c_str());
		const std::string theCommand = "rm -rf '" + itsDir + "'";
		EXPECT_EQ(std::system(theCommand.c_str()), 0);
	}

	// Stops the daemon child with SIGTERM and returns its exit status (-1 when it did not end).
	int stopChild(int inPid, const std::string& inPidFile)
	{
		EXPECT_EQ(kill(inPid, SIGTERM), 0);
		// The pid file has to disappear as part of an orderly end, so this is checked before the
		// exit status is collected.
		EXPECT_TRUE(waitForFile(inPidFile, false)) << inPidFile;
		for (int i = 0; i < 4000; ++i)
		{
			int theStatus = 0;
			// WNOHANG returns 0 while the daemon still runs, which keeps the loop bounded. The
			// call can see this process only because SetUp made the test its reaper.
			const pid_t theResult = waitpid(inPid, &theStatus, WNOHANG);
			if (theResult == inPid)
				return WIFEXITED(theStatus) ? WEXITSTATUS(theStatus) : -1;
			if (theResult < 0)
				return -1;
			usleep(5000);
		}
		// Last resort after the time limit, so that a daemon that ignores SIGTERM does not outlive
		// the test.
		kill(inPid, SIGKILL);
		return -1;
	}

	std::string itsDir;
	std::string itsName;
	std::string itsProgram;
	std::string itsTrace;
};
}

TEST_F(qvDaemonTest, ForksWritesItsPidFileAndRemovesItAfterSigterm)
{
	setenv("QV_HELPER_MODE", "daemon", 1);
	qvExec theExec;
	// run returns when the parent has exited; the daemon goes on in the child, whose id is known
	// only from the pid file.
	ASSERT_TRUE(theExec.run(itsProgram, std::vector<std::string>{"-ll", "5"}, 30000, nullptr));
	// 0 in the parent, which started no thread before the fork (42 otherwise).
	EXPECT_EQ(theExec.itsExitCode.load(), 0);

	const std::string thePidFile = "/var/run/" + itsName + "/" + itsName + ".pid";
	ASSERT_TRUE(waitForFile(thePidFile, true)) << thePidFile;
	const int thePid = std::atoi(readFile(thePidFile).c_str());
	// Compares the whole content: the decimal id and one line feed, nothing more.
	EXPECT_EQ(readFile(thePidFile), std::to_string(thePid) + "\n");
	EXPECT_NE(thePid, theExec.getProcessID());
	// The pid file can appear before the signal thread is up. Waiting for its trace line makes
	// sure that the SIGTERM sent later finds a thread to handle it; if the line never comes, the
	// checks below fail and print the trace.
	for (int i = 0; i < 2000 && readFile(itsTrace).find("signal thread running") == std::string::npos; ++i)
		usleep(5000);
	const std::string theTrace = readFile(itsTrace);
	// The child runs the life cycle, with its signal thread, and logs to syslog now.
	EXPECT_NE(theTrace.find("run pid " + std::to_string(thePid) + " "), std::string::npos) << theTrace;
	EXPECT_NE(theTrace.find(" level 5 log 1"), std::string::npos) << theTrace;
	EXPECT_NE(theTrace.find("signal thread running"), std::string::npos) << theTrace;

	EXPECT_EQ(stopChild(thePid, thePidFile), 0);
	// The two lines must follow each other directly, which fixes the order at shutdown: stopped
	// first, then postRun.
	EXPECT_NE(readFile(itsTrace).find("stopped\npostRun\n"), std::string::npos) << readFile(itsTrace);
}

TEST_F(qvDaemonTest, WithForegroundSwitchItStaysInTheForeground)
{
	setenv("QV_HELPER_MODE", "daemon-fg", 1);
	qvExec theExec;
	// The program does not detach here, so it is started without waiting; waitForProcess collects
	// it after the signal.
	ASSERT_TRUE(theExec.startExec(itsProgram, std::vector<std::string>{"-f"}));
	for (int i = 0; i < 4000 && readFile(itsTrace).find("signal thread running") == std::string::npos; ++i)
		usleep(5000);
	const std::string theTrace = readFile(itsTrace);
	// The traced id equals that of the started process, so no fork took place.
	EXPECT_NE(theTrace.find("run pid " + std::to_string(theExec.getProcessID()) + " "), std::string::npos) << theTrace;
	EXPECT_NE(theTrace.find(" log 2"), std::string::npos) << theTrace; // still the console
	EXPECT_FALSE(fileExists("/var/run/" + itsName + "/" + itsName + ".pid"));
	EXPECT_FALSE(fileExists("/var/run/" + itsName));
	ASSERT_EQ(kill(theExec.getProcessID(), SIGTERM), 0);
	ASSERT_TRUE(theExec.waitForProcess(30000, nullptr));
	EXPECT_EQ(theExec.itsExitCode.load(), 0);
}

TEST_F(qvDaemonTest, StatusModeAndParserResultsDoNotFork)
{
	struct Case
	{
		std::vector<std::string> itsArguments;
		int itsExitCode;
	};
	// An error outweighs help: "-h" alone ends with 0, "-h" with "-x" ends with 1. The 7 for
	// "-status" differs from both parser results, so it cannot be mistaken for one of them.
	const Case kCases[] = {{{"-status"}, 7}, {{"-h"}, 0}, {{"-h", "-x"}, 1}, {{"-x"}, 1}, {{"-ll", "9"}, 1}};
	setenv("QV_HELPER_MODE", "daemon-fg", 1);
	for (const Case& theCase : kCases)
	{
		qvExec theExec;
		std::ostringstream theOutput;
		ASSERT_TRUE(theExec.run(itsProgram, theCase.itsArguments, theOutput, 30000, nullptr));
		EXPECT_EQ(theExec.itsExitCode.load(), theCase.itsExitCode) << theCase.itsArguments[0] << theOutput.str();
		// The missing run directory shows that the program ended before any daemon set-up.
		EXPECT_FALSE(fileExists("/var/run/" + itsName)) << theCase.itsArguments[0];
	}
}

TEST_F(qvDaemonTest, PidFileLiesInsideTheNewRoot)
{
	const std::string theRoot = itsDir + "/root";
	ASSERT_EQ(system(("mkdir -p '" + theRoot + "/var/run'").c_str()), 0);
	setenv("QV_HELPER_MODE", "daemon", 1);
	// The path is absolute, yet the file is looked for under theRoot below. That proves the helper
	// opens it after the change of root.
	setenv("QV_HELPER_CWD_FILE", "/cwd.txt", 1);
	qvExec theExec;
	ASSERT_TRUE(theExec.run(itsProgram, std::vector<std::string>{"-t", theRoot}, 30000, nullptr));
	unsetenv("QV_HELPER_CWD_FILE");
	EXPECT_EQ(theExec.itsExitCode.load(), 0);
	const std::string thePidFile = theRoot + "/var/run/" + itsName + "/" + itsName + ".pid";
	ASSERT_TRUE(waitForFile(thePidFile, true)) << thePidFile;
	// The run directory outside the new root must stay untouched.
	EXPECT_FALSE(fileExists("/var/run/" + itsName));
	ASSERT_TRUE(waitForFile(theRoot + "/cwd.txt", true));
	// The working directory has moved to the new root as well; otherwise the process could still
	// reach files outside it through relative paths.
	EXPECT_EQ(readFile(theRoot + "/cwd.txt"), "/\n");
	const int thePid = std::atoi(readFile(thePidFile).c_str());
	EXPECT_EQ(stopChild(thePid, thePidFile), 0);
}

TEST_F(qvDaemonTest, PidFileFallsBackToVarRunItself)
{
	// A file where the run directory should be: the directory cannot be made.
	const std::string theRoot = itsDir + "/root";
	ASSERT_EQ(system(("mkdir -p '" + theRoot + "/var/run'").c_str()), 0);
	// The temporary stream closes at the end of this statement, so the blocking file is complete
	// before the program starts.
	std::ofstream(theRoot + "/var/run/" + itsName) << "not a directory";
	setenv("QV_HELPER_MODE", "daemon", 1);
	qvExec theExec;
	ASSERT_TRUE(theExec.run(itsProgram, std::vector<std::string>{"-t", theRoot}, 30000, nullptr));
	EXPECT_EQ(theExec.itsExitCode.load(), 0);
	// The pid file keeps its name but moves up one level, directly into /var/run of the new root.
	const std::string thePidFile = theRoot + "/var/run/" + itsName + ".pid";
	ASSERT_TRUE(waitForFile(thePidFile, true)) << thePidFile;
	const int thePid = std::atoi(readFile(thePidFile).c_str());
	// Also checks that the daemon removes the file from this fallback place, since stopChild waits
	// for the given path to vanish.
	EXPECT_EQ(stopChild(thePid, thePidFile), 0);
}
