// The command runner of the daemon: argument words without a shell, working directories, the
// gunzip-into-tar pipeline, time limits and the stop event.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "common/yqCommand.h"
#include "support/qvTestPaths.h"
#include "support/qvTestThread.h"
#include "threads/qvEvent.h"
#include "util/qvStream.h"
#include "util/qvStringUtils.h"
#include "yqUpdaterFixture.h"

namespace
{
// Starts real programs and small scripts through yqCommand and checks the result, the collected
// output and the traces left in the work directory. A result has three forms: completed with the
// program's own code, not started with an error number, or cut short by the time limit or stop
// event with code 0. The later tests look beyond the result, at the processes a command leaves
// behind and at the search path it is given.
class yqCommandTest : public ::testing::Test
{
protected:
	void SetUp() override { qvTestInitThreads(); }
	yqUpdaterEnvironment itsEnvironment;
};
}

TEST_F(yqCommandTest, WordsReachTheProgramUnchanged)
{
	const std::string theRecord = itsEnvironment.inWork("words");
	const std::string theScript = itsEnvironment.inWork("record.sh");
	yqUpdaterEnvironment::writeExecutable(theScript, itsEnvironment.recordingScript(theRecord, 0));
	// A shell would change each of these words: it would run the substitutions, split at the
	// blank, expand the star and drop the empty word.
	const std::vector<std::string> theWords{"$(touch x)", "a b", "*", "`id`;", "'\"", ""};
	EXPECT_TRUE(yqCommand::run(theScript, theWords, nullptr, nullptr, 10000, nullptr).succeeded());
	// The script writes one word per line, so the empty last word appears as a line break of its
	// own.
	EXPECT_EQ(yqReadFile(theRecord), "$(touch x)\na b\n*\n`id`;\n'\"\n\n");
	EXPECT_FALSE(yqExists(itsEnvironment.inWork("x")));
	EXPECT_FALSE(yqExists("x"));
}

TEST_F(yqCommandTest, SplitWordsAtRunsOfBlanksAndTabs)
{
	EXPECT_EQ(yqCommand::splitWords(""), std::vector<std::string>{});
	EXPECT_EQ(yqCommand::splitWords(" \t "), std::vector<std::string>{});
	EXPECT_EQ(yqCommand::splitWords("a  b\t\tc"), (std::vector<std::string>{"a", "b", "c"}));
	// Quotes have no meaning here: the blank between them still splits, and the marks stay in the
	// words.
	EXPECT_EQ(yqCommand::splitWords("  'x y'  "), (std::vector<std::string>{"'x", "y'"}));
	EXPECT_EQ(yqCommand::codeText(26), "1A");
	EXPECT_EQ(yqCommand::codeText(0), "0");
}

TEST_F(yqCommandTest, ResultCodesOutputAndInput)
{
	std::ostringstream theOutput;
	const std::string theInput = "fed text";
	// cat returns only when its input is closed, so the runner must close it after the text. The
	// first echo adds the line break that the input lacks.
	yqCommand::result theResult =
	    yqCommand::run("sh", {"-c", "cat; echo; echo out; exit 4"}, &theInput, &theOutput, 10000, nullptr);
	EXPECT_TRUE(theResult.itsCompleted);
	EXPECT_EQ(theResult.itsCode, 4);
	EXPECT_FALSE(theResult.succeeded());
	EXPECT_EQ(theOutput.str(), "fed text\nout\n");

	// A program that is not there: its error number.
	theResult = yqCommand::run(itsEnvironment.inWork("missing"), {}, nullptr, nullptr, 10000, nullptr);
	EXPECT_FALSE(theResult.itsCompleted);
	// When a program did not start, the code is an errno value and not an exit code, so
	// itsCompleted has to be read first.
	EXPECT_EQ(theResult.itsCode, ENOENT);

	// Without output the program's standard input ends at once.
	theResult = yqCommand::run("sh", {"-c", "read x; exit 0"}, nullptr, nullptr, 10000, nullptr);
	EXPECT_TRUE(theResult.succeeded());
}

TEST_F(yqCommandTest, WorkingDirectoryIsTheChildsOnly)
{
	const std::string theBefore = qvStream::currentDirectory();
	EXPECT_TRUE(
	    yqCommand::run("sh", {"-c", "pwd > here"}, nullptr, nullptr, 10000, nullptr, itsEnvironment.work()).succeeded());
	EXPECT_EQ(yqReadFile(itsEnvironment.inWork("here")), itsEnvironment.work() + "\n");
	EXPECT_EQ(qvStream::currentDirectory(), theBefore);

	// The daemon's other threads keep their folder while commands start in another one.
	std::atomic<bool> theStarting{true};
	std::atomic<int> theChanges{0};
	// Comparing the folder before and after would miss a runner that changes it and changes it
	// back, so this thread keeps looking while the commands start.
	std::thread theWatcher([&] {
		while (theStarting.load())
			if (qvStream::currentDirectory() != theBefore)
				++theChanges;
	});
	itsEnvironment.makePackage("w.tgz", "w", "#!/bin/sh\n");
	for (int i = 0; i < 10; ++i)
	{
		const std::string theTarget = itsEnvironment.inWork("into" + std::to_string(i));
		ASSERT_EQ(::mkdir(theTarget.c_str(), 0700), 0);
		EXPECT_TRUE(yqCommand::run("true", {}, nullptr, nullptr, 10000, nullptr, theTarget).succeeded());
		EXPECT_TRUE(yqCommand::runGunzipIntoTar(itsEnvironment.inWork("w.tgz"), 30000, nullptr, theTarget).succeeded());
	}
	// The watcher loops until this flag is cleared, so it must come before the join.
	theStarting = false;
	theWatcher.join();
	EXPECT_EQ(theChanges.load(), 0);
	const yqCommand::result theResult =
	    yqCommand::run("true", {}, nullptr, nullptr, 10000, nullptr, itsEnvironment.inWork("missing"));
	// A folder that cannot be entered counts as a failed start; which error number is given is
	// left open.
	EXPECT_FALSE(theResult.itsCompleted);
	EXPECT_NE(theResult.itsCode, 0);
}

TEST_F(yqCommandTest, GunzipIntoTar)
{
	itsEnvironment.makePackage("p.tgz", "p", "#!/bin/sh\n");
	const std::string theTarget = itsEnvironment.inWork("out");
	ASSERT_EQ(::mkdir(theTarget.c_str(), 0700), 0);
	EXPECT_TRUE(yqCommand::runGunzipIntoTar(itsEnvironment.inWork("p.tgz"), 30000, nullptr, theTarget).succeeded());
	EXPECT_TRUE(yqExists(theTarget + "/p/run.sh"));

	// Not compressed data, and no file: both fail.
	qvTempDirectory::write(itsEnvironment.inWork("plain.tgz"), "plain text");
	// gunzip fails on both inputs, and the result of the whole pipeline must show it.
	EXPECT_FALSE(yqCommand::runGunzipIntoTar(itsEnvironment.inWork("plain.tgz"), 30000, nullptr, theTarget).succeeded());
	EXPECT_FALSE(yqCommand::runGunzipIntoTar(itsEnvironment.inWork("none.tgz"), 30000, nullptr, theTarget).succeeded());
}

TEST_F(yqCommandTest, TimeLimitAndStopEventEndTheWait)
{
	using Clock = std::chrono::steady_clock;
	auto theStart = Clock::now();
	yqCommand::result theResult = yqCommand::run("sleep", {"5"}, nullptr, nullptr, 200, nullptr);
	EXPECT_FALSE(theResult.itsCompleted);
	// The code is 0 although the program was cut short, so the code alone does not mean success.
	EXPECT_EQ(theResult.itsCode, 0);
	EXPECT_LT(Clock::now() - theStart, std::chrono::seconds(4));

	qvSingleEvent theStop;
	// Raised before the run begins: an event that is already set must end the wait as well. The
	// limit of 60 s leaves the event as the only cause of an early return.
	theStop.raise();
	theStart = Clock::now();
	theResult = yqCommand::run("sleep", {"5"}, nullptr, nullptr, 60000, &theStop);
	EXPECT_FALSE(theResult.itsCompleted);
	EXPECT_EQ(theResult.itsCode, 0);
	std::ostringstream theOutput;
	// Long enough for the shell to print on a loaded machine, well short of its sleep.
	theResult = yqCommand::run("sh", {"-c", "echo partial; sleep 5"}, nullptr, &theOutput, 2000, nullptr);
	EXPECT_FALSE(theResult.itsCompleted);
	EXPECT_EQ(theOutput.str(), "partial\n");
	// The clock was last set before the run with the event, so this covers both runs: hardly any
	// time for the first and about 2 s for the second.
	EXPECT_LT(Clock::now() - theStart, std::chrono::seconds(4));
}

namespace
{
// The number of lines of a file.
size_t lineCount(const std::string& inPath)
{
	// Counting line breaks leaves out a last line that is still being written.
	const std::string theText = yqReadFile(inPath);
	return static_cast<size_t>(std::count(theText.begin(), theText.end(), '\n'));
}
}

// Each script starts a child in the background, notes both process numbers and then outlasts its
// limit or the event. The run must return as cut short, and neither process may live on.
TEST_F(yqCommandTest, ACommandPastItsTimeIsEndedWithWhatItStarted)
{
	struct Case
	{
		const char* itsWhat;
		// After this prologue the script has written its own number and its child's to the file.
		const char* itsBody;
		bool itsWithOutput;
		bool itsByStopEvent;
		// The child it starts in the background (default: a long sleep), and the file that the
		// child makes once it is ready (none: ready at once).
		std::string itsChild = "sleep 300";
		std::string itsReady;
	};
	const std::string theHelper = std::string(QV_TEST_HELPER_DIR) + "/qvProcessHelper";
	const std::string theReady = itsEnvironment.inWork("ready");
	const Case kCases[] = {
	    {"waits for its child", "wait\n", false, false},
	    {"waits for its child, output collected", "wait\n", true, false},
	    {"ignores SIGTERM, as its child does", "while :; do sleep 1; done\n", false, false},
	    {"stopped by the event", "wait\n", false, true},
	    // It looks ended from its main thread's state, and lives on without SIGKILL.
	    {"its child ignores SIGTERM and ended its main thread", "wait\n", false, true,
	     "QV_HELPER_MODE=main-thread-ends QV_HELPER_TRACE='" + theReady + "' '" + theHelper + "'", theReady},
	};
	int theNumber = 0;
	for (const Case& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsWhat);
		// The scripts append their numbers, so each case needs a file of its own; older lines
		// would spoil the count of two.
		const std::string thePids = itsEnvironment.inWork("pids" + std::to_string(++theNumber));
		const std::string theScript = itsEnvironment.inWork("outlives" + std::to_string(theNumber) + ".sh");
		// Only the body of the SIGTERM case holds "sleep 1"; the child's "sleep 300" is in
		// itsChild and is not searched.
		const bool theIgnoring = std::string(theCase.itsBody).find("sleep 1") != std::string::npos;
		// The trap stands before the child is started, because an ignored signal stays ignored in
		// the programs a shell starts. The child's number ($!) is written first, then the script's
		// own ($$).
		yqUpdaterEnvironment::writeExecutable(
		    theScript, std::string("#!/bin/sh\n") + (theIgnoring ? "trap '' TERM\n" : "") + theCase.itsChild +
		                   " &\necho $! >> '" + thePids + "'\necho $$ >> '" + thePids + "'\n" + theCase.itsBody);
		qvSingleEvent theStop;
		std::thread theStopper;
		if (theCase.itsByStopEvent)
			theStopper = std::thread([&] {
				// Waits for both numbers and, where one is named, the ready file, so the event
				// does not come before the case is set up. After 1000 rounds of 20 ms, about 20 s,
				// it is raised anyway.
				for (int i = 0; i < 1000 && (lineCount(thePids) < 2 || (!theCase.itsReady.empty() &&
				                                                         !yqExists(theCase.itsReady)));
				     ++i)
					std::this_thread::sleep_for(std::chrono::milliseconds(20));
				theStop.raise();
			});
		const std::string theNoInput;
		std::ostringstream theOutput;
		// A case with the event gets a limit of ten minutes, so only the event can end it in time;
		// the others get 2 s and no event.
		const yqCommand::result theResult =
		    yqCommand::run(theScript, {}, theCase.itsWithOutput ? &theNoInput : nullptr,
		                   theCase.itsWithOutput ? &theOutput : nullptr, theCase.itsByStopEvent ? 600000 : 2000,
		                   theCase.itsByStopEvent ? &theStop : nullptr);
		// The thread exists only in the event cases. It is joined before the assertion below,
		// which may leave the test: destroying a joinable std::thread ends the program.
		if (theStopper.joinable())
			theStopper.join();
		EXPECT_FALSE(theResult.itsCompleted);
		EXPECT_EQ(theResult.itsCode, 0);
		// With fewer than two numbers, the check that follows would not cover both processes.
		ASSERT_EQ(lineCount(thePids), 2u) << "the script did not start in time";
		EXPECT_TRUE(yqProcessesEnd(thePids, 2000)) << yqReadFile(thePids);
	}
}

TEST_F(yqCommandTest, ACommandThatEndsInTimeLeavesWhatItStartedAlone)
{
	// An installer may start a service that outlives it.
	const std::string thePids = itsEnvironment.inWork("service.pid");
	const std::string theScript = itsEnvironment.inWork("service.sh");
	// The script ends at once while its sleep runs on, as a service would.
	yqUpdaterEnvironment::writeExecutable(theScript, "#!/bin/sh\nsleep 300 &\necho $! > '" + thePids + "'\n");
	EXPECT_TRUE(yqCommand::run(theScript, {}, nullptr, nullptr, 10000, nullptr).succeeded());
	int theService = 0;
	std::istringstream(yqReadFile(thePids)) >> theService;
	// A number of 0 must not reach the kill below, since kill would then signal the test's own
	// process group.
	ASSERT_GT(theService, 0);
	// Here false is the wanted answer: the service is still running after 300 ms. It is then
	// killed, so that it does not stay for its 300 s.
	EXPECT_FALSE(yqProcessesEnd(thePids, 300));
	::kill(theService, SIGKILL);
}

TEST_F(yqCommandTest, ProgramsSeeTheSystemSearchPathNotTheDaemons)
{
	// The daemon's own PATH names a folder of programs in the place of the system's, and has an
	// empty element (the working folder), where a program of the same name waits too.
	const std::string theOldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
	const std::string theFakes = itsEnvironment.inWork("fakes");
	const std::string theMarker = itsEnvironment.inWork("a-fake-ran");
	for (const std::string& theFolder : {theFakes, itsEnvironment.work()})
		for (const char* theName : {"sh", "tar", "gunzip"})
			yqUpdaterEnvironment::writeExecutable(theFolder + "/" + theName,
			                                      "#!/bin/sh\necho " + std::string(theName) + " >> '" + theMarker +
			                                          "'\necho fake\n");
	::setenv("PATH", (theFakes + "::" + theOldPath).c_str(), 1);
	// The destructor puts the old PATH back even when an assertion leaves the test early. It holds
	// a reference, so theOldPath must be declared before it.
	struct RestorePath
	{
		const std::string& itsPath;
		~RestorePath() { ::setenv("PATH", itsPath.c_str(), 1); }
	} theRestore{theOldPath};

	const std::string theNoInput;
	std::ostringstream theOutput;
	EXPECT_TRUE(yqCommand::run("sh", {"-c", "printf %s \"$PATH\""}, &theNoInput, &theOutput, 10000, nullptr).succeeded());
	// The shell prints the PATH it was given, so this checks the child's environment. A fake sh
	// would print "fake" instead.
	EXPECT_EQ(theOutput.str(), yqCommand::kSearchPath);
	// Each element must begin with a slash: an empty or relative one would make the search depend
	// on the working folder.
	for (const std::string& theElement : qvStringUtils::split(yqCommand::kSearchPath, ':'))
		EXPECT_EQ(theElement.rfind("/", 0), 0u) << theElement;

	// Runs in the folder that holds a fake tar, which a search through an empty PATH element would
	// find.
	EXPECT_TRUE(yqCommand::run("tar", {"--version"}, nullptr, nullptr, 10000, nullptr, itsEnvironment.work()).succeeded());
	itsEnvironment.makePackage("p.tgz", "p", "#!/bin/sh\n");
	const std::string theTarget = itsEnvironment.inWork("out");
	ASSERT_EQ(::mkdir(theTarget.c_str(), 0700), 0);
	EXPECT_TRUE(yqCommand::runGunzipIntoTar(itsEnvironment.inWork("p.tgz"), 30000, nullptr, theTarget).succeeded());
	EXPECT_TRUE(yqExists(theTarget + "/p/run.sh"));
	// Each fake adds its name to this file, so a failure shows which one ran.
	EXPECT_FALSE(yqExists(theMarker)) << yqReadFile(theMarker);
}
