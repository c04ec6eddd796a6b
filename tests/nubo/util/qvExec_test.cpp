/*
 * Runs real programs through qvExec and checks exit codes, signals, pipes, time-outs, aborts and
 * what a child inherits. A command given as two strings goes through the shell, while a vector of
 * words reaches the program untouched. The result of run() tells whether the program was started
 * and waited for, not whether it succeeded; that is in itsExitCode. A time-out or abort ends only
 * the wait, so tests that use them must deal with a child that is still running. The programs and
 * /proc paths used assume Linux.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/qvTestThread.h"
#include "util/qvExec.h"

namespace
{
using Clock = std::chrono::steady_clock;

// Uses the steady clock, so setting the system time during a test cannot distort the measured
// spans.
long long msSince(Clock::time_point inStart)
{
	return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - inStart).count();
}

class qvExecTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		qvTestInitThreads();
		// mkdtemp() replaces the X characters in place, so this must be a writable array and not a
		// pointer to a literal.
		char theTemplate[] = "/tmp/qvexec-test-XXXXXX";
		ASSERT_NE(mkdtemp(theTemplate), nullptr);
		itsDir = theTemplate;
	}
	void TearDown() override
	{
		const std::string theCommand = "rm -rf '" + itsDir + "'";
		// system() returns a wait status, which is 0 only if the shell ran and rm succeeded.
		EXPECT_EQ(std::system(theCommand.c_str()), 0);
	}
	std::string itsDir;
};
}

TEST_F(qvExecTest, ShellCommandExitStatus)
{
	struct Case
	{
		const char* itsProgram;
		const char* itsArguments;
		int itsExitCode;
	};
	// exit is a shell builtin with no program file behind it, and "test -d /" carries arguments in
	// the program text; both work only because the two strings form one shell command line.
	const Case kCases[] = {{"true", "", 0}, {"exit", "3", 3}, {"false", "", 1}, {"test -d /", "", 0}};
	for (const Case& theCase : kCases)
	{
		qvExec theExec;
		// True even for exit code 3: the command ran and ended within the 10 seconds.
		EXPECT_TRUE(theExec.run(theCase.itsProgram, theCase.itsArguments, 10000, nullptr)) << theCase.itsProgram;
		EXPECT_EQ(theExec.itsExitCode.load(), theCase.itsExitCode) << theCase.itsProgram;
		EXPECT_TRUE(theExec.hasEnded());
		EXPECT_FALSE(theExec.wasKilledBySignal());
		EXPECT_GT(theExec.getProcessID(), 0);
	}
	qvExec theExec;
	theExec.run("exit", "4", 10000, nullptr);
	EXPECT_EQ(theExec.getProgramAndArgs(), "exit 4");
}

TEST_F(qvExecTest, ArgumentVectorPassesWordsUnchanged)
{
	qvExec theExec;
	std::ostringstream theOutput;
	const std::vector<std::string> theWords{"a b", "$HOME", "`id`;", "*", "'q\""};
	// printf repeats its format for each remaining argument, so every word gets its own brackets.
	// A split, expanded or unquoted word would change the bracketed text.
	ASSERT_TRUE(theExec.run("printf", {"[%s]", "a b", "$HOME", "`id`;", "*", "'q\""}, theOutput, 10000, nullptr));
	EXPECT_EQ(theExec.itsExitCode.load(), 0);
	EXPECT_EQ(theOutput.str(), "[a b][$HOME][`id`;][*]['q\"]");
}

TEST_F(qvExecTest, ProgramThatCannotBeStartedReportsTheSystemError)
{
	qvExec theExec;
	// The explicit vector type selects the form without a shell. A shell would start successfully
	// and report the missing program through its own exit code; here the errno of the failed start
	// arrives instead.
	EXPECT_FALSE(theExec.run("qv-no-such-program", std::vector<std::string>{}, 10000, nullptr));
	EXPECT_EQ(theExec.itsExitCode.load(), ENOENT);

	const std::string theScript = itsDir + "/not-executable";
	// The temporary stream closes at the end of the statement, so the script is complete on disk.
	// It is created without execute permission, which gives EACCES even for root.
	std::ofstream(theScript) << "#!/bin/sh\nexit 0\n";
	qvExec theOther;
	EXPECT_FALSE(theOther.run(theScript, std::vector<std::string>{}, 10000, nullptr));
	EXPECT_EQ(theOther.itsExitCode.load(), EACCES);
}

TEST_F(qvExecTest, ChildKilledBySignalIsAFailureWithItsWaitStatus)
{
	qvExec theExec;
	// $$ is the shell's own process number, so the direct child dies and not some grandchild.
	EXPECT_TRUE(theExec.run("kill -KILL $$", "", 10000, nullptr));
	EXPECT_TRUE(theExec.wasKilledBySignal());
	EXPECT_EQ(theExec.getTermSignal(), SIGKILL);
	EXPECT_NE(theExec.itsExitCode.load(), 0);
	// With no exit code to report, the raw wait status takes its place. It is not 0 after a
	// signal, so callers that only compare with 0 still see a failure.
	EXPECT_EQ(theExec.itsExitCode.load(), theExec.getWaitStatus());

	qvExec theVector;
	std::ostringstream theOutput;
	EXPECT_TRUE(theVector.run("/bin/sh", std::vector<std::string>{"-c", "echo before; kill -TERM $$"}, theOutput, 10000, nullptr));
	EXPECT_EQ(theVector.getTermSignal(), SIGTERM);
	EXPECT_NE(theVector.itsExitCode.load(), 0);
	// What the child wrote before the signal must still be delivered.
	EXPECT_EQ(theOutput.str(), "before\n");
}

TEST_F(qvExecTest, TimeOutLeavesTheChildRunningAndItIsReapedLater)
{
	qvExec theExec;
	const auto theStart = Clock::now();
	EXPECT_FALSE(theExec.run("sleep", "1", 100, nullptr));
	// The child needs a full second, so returning before 900 ms proves that run() stopped waiting
	// for it.
	EXPECT_LT(msSince(theStart), 900);
	EXPECT_TRUE(theExec.isProcessActive());
	// The SIGCHLD handler reaps it when it ends.
	EXPECT_FALSE(qvThread::sleep(20000, theExec.getDoneEvent()));
	// The sleep above returned false because the done event cut it short. The exit code and the
	// active state must be final by the time that event is raised.
	EXPECT_FALSE(theExec.isProcessActive());
	EXPECT_EQ(theExec.itsExitCode.load(), 0);
}

TEST_F(qvExecTest, AbortEventEndsTheWait)
{
	// Declared before the thread that captures it by reference, so it is destroyed after that
	// thread object.
	qvSingleEvent theAbort;
	qvFunctionThread theAborter([&](qvFunctionThread&) {
		qvThread::sleep(100);
		theAbort.raise();
	});
	theAborter.start();
	qvExec theExec;
	const auto theStart = Clock::now();
	EXPECT_TRUE(theExec.run("sleep", "30", 60000, &theAbort)); // an abort does not read as a time-out
	EXPECT_LT(msSince(theStart), 20000);
	EXPECT_TRUE(theAbort.isRaised());
	EXPECT_TRUE(theExec.isProcessActive());
	// The abort left the child running, so it is killed here and then waited for; otherwise it
	// would outlive the test.
	kill(theExec.getProcessID(), SIGKILL);
	EXPECT_TRUE(theExec.waitForProcess(20000, nullptr));
	EXPECT_TRUE(theExec.wasKilledBySignal());
}

TEST_F(qvExecTest, InputAndOutputThroughPipesWithUniformLineEnds)
{
	qvExec theExec;
	std::ostringstream theOutput;
	// "\r\n", "\n\r" and a lone "\r" each come back as one "\n", while "\n\n" remains two line
	// ends. The last line gets no line end added.
	ASSERT_TRUE(theExec.run("cat", "", "one\r\ntwo\n\rthree\rfour\n\nend", &theOutput, 10000, nullptr));
	EXPECT_EQ(theExec.itsExitCode.load(), 0);
	EXPECT_EQ(theOutput.str(), "one\ntwo\nthree\nfour\n\nend");

	// Standard error goes to the same place; no stream: the output is discarded.
	qvExec theErrors;
	std::ostringstream theBoth;
	ASSERT_TRUE(theErrors.run("echo out; echo err >&2", "", "", &theBoth, 10000, nullptr));
	EXPECT_EQ(theBoth.str(), "out\nerr\n");
	qvExec theQuiet;
	EXPECT_TRUE(theQuiet.run("cat", "", "ignored", nullptr, 10000, nullptr));
	EXPECT_EQ(theQuiet.itsExitCode.load(), 0);
}

TEST_F(qvExecTest, LargeInputAndOutputDoNotBlockEachOther)
{
	std::string theInput;
	// Builds about 429 KB, far more than a Linux pipe holds by default. If all input were written
	// before any output was read, cat would block on its full output pipe and stop reading.
	for (int i = 0; i < 40000; ++i)
		theInput += "line " + std::to_string(i) + "\n";
	qvExec theExec;
	std::ostringstream theOutput;
	ASSERT_TRUE(theExec.run("cat", std::vector<std::string>{}, theInput, &theOutput, 30000, nullptr));
	EXPECT_EQ(theOutput.str(), theInput);
}

TEST_F(qvExecTest, StreamFormIsBoundedByTheTimeOutAndTheAbortEvent)
{
	// The shell ends at once, but its background child (whose pid it prints) keeps the output open.
	// The time-out and the abort leave the shell time to print even on a loaded machine.
	qvExec theExec;
	std::ostringstream theOutput;
	const auto theStart = Clock::now();
	// False although the shell has exited: this form waits for the end of the output, which the
	// background child holds open.
	EXPECT_FALSE(theExec.run("sleep 30 & echo $!", "", theOutput, 3000, nullptr));
	EXPECT_LT(msSince(theStart), 20000);
	const int theFirstPid = std::atoi(theOutput.str().c_str());
	// atoi() gives 0 for empty text, and kill() with 0 would signal the test's own process group,
	// so the number is checked first.
	ASSERT_GT(theFirstPid, 1) << theOutput.str();
	kill(theFirstPid, SIGKILL);

	qvSingleEvent theAbort;
	qvFunctionThread theAborter([&](qvFunctionThread&) {
		qvThread::sleep(2000);
		theAbort.raise();
	});
	theAborter.start();
	qvExec theAborted;
	std::ostringstream theOther;
	const auto theSecond = Clock::now();
	theAborted.run("sleep 30 & echo $!", "", theOther, 60000, &theAbort);
	// Far below the 60 second limit, so the abort must have ended the wait.
	EXPECT_LT(msSince(theSecond), 20000);
	EXPECT_TRUE(theAbort.isRaised());
	const int theSecondPid = std::atoi(theOther.str().c_str());
	ASSERT_GT(theSecondPid, 1) << theOther.str();
	kill(theSecondPid, SIGKILL);
}

TEST_F(qvExecTest, BufferFormKeepsWhatFollowsTheSeparator)
{
	qvExec theExec;
	// The single quotes keep the backslashes from the shell, so that printf turns them into line
	// ends.
	ASSERT_TRUE(theExec.start("printf", "'a\\nb\\n'"));
	char theBuffer[64];
	// Carries the buffer size into the call and the number of bytes out, so it must be set again
	// before each read.
	un32 theCount = sizeof theBuffer;
	// Read until the whole output arrived in one piece (the pipe may deliver it in parts).
	std::string theFirst;
	// Returns up to and including the separator. If "b\n" arrived in the same piece, it has to be
	// kept for the next call.
	ASSERT_TRUE(theExec.readFromProcess(theBuffer, theCount, '\n', false));
	theFirst.assign(theBuffer, theCount);
	EXPECT_EQ(theFirst, "a\n");
	theCount = sizeof theBuffer;
	ASSERT_TRUE(theExec.readFromProcess(theBuffer, theCount, '\n', false));
	EXPECT_EQ(std::string(theBuffer, theCount), "b\n");
	theCount = sizeof theBuffer;
	// At the end of the output the result is false and the count 0.
	EXPECT_FALSE(theExec.readFromProcess(theBuffer, theCount, '\n', false));
	EXPECT_EQ(theCount, 0u);
	EXPECT_TRUE(theExec.endProcess(10000, nullptr));
}

TEST_F(qvExecTest, OutputFile)
{
	const std::string theFile = itsDir + "/out.txt";
	qvExec theExec;
	// A string in third place names the file that receives the output, where other tests pass a
	// stream.
	ASSERT_TRUE(theExec.run("echo", "written", theFile, 10000, nullptr));
	std::ifstream theStream(theFile);
	std::string theLine;
	std::getline(theStream, theLine);
	EXPECT_EQ(theLine, "written");

	qvExec theMissing;
	EXPECT_FALSE(theMissing.run("echo", "x", itsDir + "/no/such/dir/out.txt", 10000, nullptr));
	// echo itself exists, so ENOENT comes from opening the output file: that error is reported
	// like a failed start.
	EXPECT_EQ(theMissing.itsExitCode.load(), ENOENT);
}

TEST_F(qvExecTest, ChildStartsWithDefaultSignalsAndNoInheritedDescriptors)
{
	const int theLeak = ::open("/dev/null", O_RDONLY); // not close-on-exec
	ASSERT_GE(theLeak, 3);
	// Ignored as in a program started as a shell's background job: the child still starts with
	// the default.
	struct sigaction theIgnore = {};
	// An ignored signal stays ignored across exec, unlike a handler, so the child gets the default
	// only if it is reset explicitly.
	theIgnore.sa_handler = SIG_IGN;
	sigemptyset(&theIgnore.sa_mask);
	struct sigaction theQuit = {};
	ASSERT_EQ(::sigaction(SIGQUIT, &theIgnore, &theQuit), 0);
	// The programs look at themselves: what they inherited is exactly what the child was given.
	qvExec theExec;
	std::ostringstream theOutput;
	const bool theRan = theExec.run("grep", std::vector<std::string>{"-E", "^Sig(Blk|Ign)", "/proc/self/status"},
	                                theOutput, 10000, nullptr);
	qvExec theList;
	std::ostringstream theFiles;
	const bool theListed = theList.run("ls", std::vector<std::string>{"/proc/self/fd"}, theFiles, 10000, nullptr);
	::sigaction(SIGQUIT, &theQuit, nullptr);
	::close(theLeak);
	// Checked only now because a failing ASSERT leaves the test at once and would skip restoring
	// SIGQUIT and closing the descriptor.
	ASSERT_TRUE(theRan);
	ASSERT_TRUE(theListed);
	std::istringstream theLines(theOutput.str());
	std::string theLine;
	int theSignalLines = 0;
	while (std::getline(theLines, theLine))
	{
		++theSignalLines;
		// The search starts at 7, just behind "SigBlk:" or "SigIgn:", and finds the mask. All
		// zeros means that no signal is blocked or ignored.
		EXPECT_EQ(theLine.substr(theLine.find_first_of("0123456789abcdef", 7)), "0000000000000000") << theLine;
	}
	// Without this count, empty output would pass the loop unchecked.
	EXPECT_EQ(theSignalLines, 2);
	std::istringstream theFileLines(theFiles.str());
	std::vector<std::string> theDescriptors;
	while (std::getline(theFileLines, theLine))
		theDescriptors.push_back(theLine);
	EXPECT_EQ(std::find(theDescriptors.begin(), theDescriptors.end(), std::to_string(theLeak)),
	          theDescriptors.end());
	// Shows that the listing really worked, since an empty one would also lack the leaked
	// descriptor.
	EXPECT_NE(std::find(theDescriptors.begin(), theDescriptors.end(), "2"), theDescriptors.end());
}

TEST_F(qvExecTest, ManyChildrenFromSeveralThreads)
{
	std::atomic<int> theFailures{0};
	auto theBody = [&](qvFunctionThread&) {
		for (int i = 0; i < 10; ++i)
		{
			qvExec theExec;
			std::ostringstream theOutput;
			// With up to three children alive at once, each run must get its own child's output
			// and status, not those of another thread's child.
			if (!theExec.run("echo", std::to_string(i), theOutput, 20000, nullptr) ||
			    theOutput.str() != std::to_string(i) + "\n" || theExec.itsExitCode.load() != 0)
				++theFailures;
		}
	};
	qvFunctionThread theFirst(theBody), theSecond(theBody), theThird(theBody);
	theFirst.start();
	theSecond.start();
	theThird.start();
	theFirst.join();
	theSecond.join();
	theThird.join();
	// Read after the joins, when all 30 runs are counted.
	EXPECT_EQ(theFailures.load(), 0);
}
