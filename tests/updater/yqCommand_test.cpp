// The command runner of the daemon: argument words without a shell, working directories, the
// gunzip-into-tar pipeline, time limits and the stop event.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

#include "common/yqCommand.h"
#include "support/qvTestThread.h"
#include "threads/qvEvent.h"
#include "util/qvStream.h"
#include "yqUpdaterFixture.h"

namespace
{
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
	const std::vector<std::string> theWords{"$(touch x)", "a b", "*", "`id`;", "'\"", ""};
	EXPECT_TRUE(yqCommand::run(theScript, theWords, nullptr, nullptr, 10000, nullptr).succeeded());
	EXPECT_EQ(yqReadFile(theRecord), "$(touch x)\na b\n*\n`id`;\n'\"\n\n");
	EXPECT_FALSE(yqExists(itsEnvironment.inWork("x")));
	EXPECT_FALSE(yqExists("x"));
}

TEST_F(yqCommandTest, SplitWordsAtRunsOfBlanksAndTabs)
{
	EXPECT_EQ(yqCommand::splitWords(""), std::vector<std::string>{});
	EXPECT_EQ(yqCommand::splitWords(" \t "), std::vector<std::string>{});
	EXPECT_EQ(yqCommand::splitWords("a  b\t\tc"), (std::vector<std::string>{"a", "b", "c"}));
	EXPECT_EQ(yqCommand::splitWords("  'x y'  "), (std::vector<std::string>{"'x", "y'"}));
	EXPECT_EQ(yqCommand::codeText(26), "1A");
	EXPECT_EQ(yqCommand::codeText(0), "0");
}

TEST_F(yqCommandTest, ResultCodesOutputAndInput)
{
	std::ostringstream theOutput;
	const std::string theInput = "fed text";
	yqCommand::result theResult =
	    yqCommand::run("sh", {"-c", "cat; echo; echo out; exit 4"}, &theInput, &theOutput, 10000, nullptr);
	EXPECT_TRUE(theResult.itsCompleted);
	EXPECT_EQ(theResult.itsCode, 4);
	EXPECT_FALSE(theResult.succeeded());
	EXPECT_EQ(theOutput.str(), "fed text\nout\n");

	// A program that is not there: its error number.
	theResult = yqCommand::run(itsEnvironment.inWork("missing"), {}, nullptr, nullptr, 10000, nullptr);
	EXPECT_FALSE(theResult.itsCompleted);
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
	const yqCommand::result theResult =
	    yqCommand::run("true", {}, nullptr, nullptr, 10000, nullptr, itsEnvironment.inWork("missing"));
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
	EXPECT_FALSE(yqCommand::runGunzipIntoTar(itsEnvironment.inWork("plain.tgz"), 30000, nullptr, theTarget).succeeded());
	EXPECT_FALSE(yqCommand::runGunzipIntoTar(itsEnvironment.inWork("none.tgz"), 30000, nullptr, theTarget).succeeded());
}

TEST_F(yqCommandTest, TimeLimitAndStopEventEndTheWait)
{
	using Clock = std::chrono::steady_clock;
	auto theStart = Clock::now();
	yqCommand::result theResult = yqCommand::run("sleep", {"5"}, nullptr, nullptr, 200, nullptr);
	EXPECT_FALSE(theResult.itsCompleted);
	EXPECT_EQ(theResult.itsCode, 0);
	EXPECT_LT(Clock::now() - theStart, std::chrono::seconds(4));

	qvSingleEvent theStop;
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
	EXPECT_LT(Clock::now() - theStart, std::chrono::seconds(4));
}
