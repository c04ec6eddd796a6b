/*
 * Tests the process framework from the outside: a helper program runs as a child, environment
 * variables choose its behaviour, and its exit code, output and trace file are judged. The fixture
 * gives each test its own temporary directory and removes it afterwards. runHelper covers the
 * usual case of running to the end, while the SIGTERM test starts the child itself because it must
 * act while the child runs. The last test needs no helper; it calls the service script functions
 * in this process against a generated shell script.
 */
#include <gtest/gtest.h>

#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "messages/qvException.h"
#include "support/qvTestPaths.h"
#include "support/qvTestThread.h"
#include "threads/qvProcess.h"
#include "util/qvExec.h"

namespace
{
const std::string kProcessHelper = std::string(QV_TEST_HELPER_DIR) + "/qvProcessHelper";

class qvProcessTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		qvTestInitThreads();
		// mkdtemp writes the final name over the X characters, so this has to be a writable array
		// and not a pointer to a literal.
		char theTemplate[] = "/tmp/qvprocess-test-XXXXXX";
		ASSERT_NE(mkdtemp(theTemplate), nullptr);
		itsDir = theTemplate;
		itsTrace = itsDir + "/trace";
		// The child inherits the environment, so the variables must be set before it is started.
		setenv("QV_HELPER_TRACE", itsTrace.c_str(), 1);
	}
	void TearDown() override
	{
		unsetenv("QV_HELPER_TRACE");
		unsetenv("QV_HELPER_MODE");
		const std::string theCommand = "rm -rf '" + itsDir + "'";
		EXPECT_EQ(std::system(theCommand.c_str()), 0);
	}

	// Runs the helper in a mode with the arguments; the exit code, and the output in outOutput.
	int runHelper(const std::string& inMode, const std::vector<std::string>& inArguments, std::string& outOutput)
	{
		setenv("QV_HELPER_MODE", inMode.c_str(), 1);
		// Starting from an empty trace keeps lines of an earlier run in the same test from
		// satisfying a later check.
		std::remove(itsTrace.c_str());
		// Writable for every account the helper may switch to.
		std::ofstream(itsTrace).close();
		// The umask may strip write permission when the file is created, so the mode is set
		// explicitly afterwards.
		chmod(itsTrace.c_str(), 0666);
		qvExec theExec;
		std::ostringstream theOutput;
		EXPECT_TRUE(theExec.run(kProcessHelper, inArguments, theOutput, 30000, nullptr)) << inMode;
		outOutput = theOutput.str();
		return theExec.itsExitCode.load();
	}

	std::string trace() const
	{
		// The file is opened anew on each call, so a caller that polls sees what the child has
		// added since.
		std::ifstream theFile(itsTrace);
		std::stringstream theText;
		theText << theFile.rdbuf();
		return theText.str();
	}

	std::string itsDir;
	std::string itsTrace;
};
}

TEST_F(qvProcessTest, PhasesAndExitCodes)
{
	struct Case
	{
		const char* itsMode;
		int itsExitCode;
		const char* itsTrace;
		const char* itsOutput;
	};
	// A failure in preRun skips run but still reaches postRun, while a failed initialize ends
	// before preRun with exit code 0. In postRun the kind of failure decides: post-std leaves 0,
	// post-int gives 102.
	const Case kCases[] = {
	    {"run-ok", 0, "initialize\npreRun\nrun*\npostRun\n", ""},
	    {"run-qv", 100, "initialize\npreRun\nrun*\npostRun\n", "Invalid input in run."},
	    {"pre-throw", 100, "initialize\npreRun\npostRun\n", "Invalid input in preRun."},
	    {"run-int", 101, "initialize\npreRun\nrun*\npostRun\n", "An internal error occurred in \"qvProcess.cpp\""},
	    {"post-std", 0, "initialize\npreRun\nrun*\npostRun\n", ""},
	    {"post-int", 102, "initialize\npreRun\nrun*\npostRun\n", ""},
	    {"init-false", 0, "initialize\n", ""},
	    {"init-throw", 0, "initialize\n", "An unexpected exception \"initialize failed\" occurred."},
	};
	for (const Case& theCase : kCases)
	{
		std::string theOutput;
		EXPECT_EQ(runHelper(theCase.itsMode, {}, theOutput), theCase.itsExitCode) << theCase.itsMode << theOutput;
		// "run*" stands for the run line with its details.
		std::string theTrace = trace();
		const size_t theRun = theTrace.find("run pid");
		// The process id changes from run to run, so the text up to the line end is replaced and
		// the newline kept. The init and pre-throw cases have no such line, and replacing at npos
		// would throw.
		if (theRun != std::string::npos)
			theTrace.replace(theRun, theTrace.find('\n', theRun) - theRun, "run*");
		EXPECT_EQ(theTrace, theCase.itsTrace) << theCase.itsMode;
		EXPECT_NE(theOutput.find(theCase.itsOutput), std::string::npos) << theCase.itsMode << ": " << theOutput;
	}
}

TEST_F(qvProcessTest, SharedOptionErrorsStopTheProgramWithExitCode1)
{
	struct Case
	{
		std::vector<std::string> itsArguments;
		const char* itsOutput;
	};
	// The rows cover missing, out of range and unknown values. With "-u -g" the second switch is
	// not taken as the user name, "-ld" is reported under "dl", and "-uqv-no-such-user" shows that
	// a value may be attached to its switch.
	const Case kCases[] = {
	    {{"-ll", "9"}, "Incorrect argument for option \"ll\"."},
	    {{"-ll"}, "Incorrect argument for option \"ll\"."},
	    {{"-dl", "8"}, "Incorrect argument for option \"dl\"."},
	    {{"-ld", "x"}, "Incorrect argument for option \"dl\"."},
	    {{"-u", "-g"}, "Option \"u\" requires an argument."},
	    {{"-g"}, "Option \"g\" requires an argument."},
	    {{"-t"}, "Option \"t\" requires an argument."},
	    {{"-u", "qv-no-such-user"}, "error: user \"qv-no-such-user\" unknown."},
	    {{"-uqv-no-such-user"}, "error: user \"qv-no-such-user\" unknown."},
	    {{"-g", "qv-no-such-group"}, "error: group \"qv-no-such-group\" unknown."},
	    {{"-x"}, "Unknown option \"-x\"."},
	    {{"-ll", "3", "stray"}, "Unknown option \"stray\"."},
	};
	for (const Case& theCase : kCases)
	{
		std::string theOutput;
		EXPECT_EQ(runHelper("run-ok", theCase.itsArguments, theOutput), 1) << theCase.itsArguments[0];
		EXPECT_NE(theOutput.find(theCase.itsOutput), std::string::npos) << theCase.itsArguments[0] << ": " << theOutput;
		// The error must stop the program before run, not just change its exit code.
		EXPECT_EQ(trace().find("run pid"), std::string::npos) << theCase.itsArguments[0];
	}
}

TEST_F(qvProcessTest, HelpVersionAndStatusDoNotRun)
{
	std::string theOutput;
	EXPECT_EQ(runHelper("run-ok", {"-h"}, theOutput), 0);
	EXPECT_NE(theOutput.find("\nqvProcessHelper, version "), std::string::npos) << theOutput;
	EXPECT_NE(theOutput.find(" -- Process test helper.\nBuild date: "), std::string::npos) << theOutput;
	EXPECT_NE(theOutput.find("\nPlatform: Linux "), std::string::npos) << theOutput;
	EXPECT_EQ(trace().find("run pid"), std::string::npos);

	EXPECT_EQ(runHelper("run-ok", {"-v"}, theOutput), 0);
	// rfind from position 0 is a prefix test: with -v the version line comes first, whereas the -h
	// output has a newline before it.
	EXPECT_EQ(theOutput.rfind("qvProcessHelper, version ", 0), 0u) << theOutput;
	EXPECT_NE(theOutput.find(" x64 ["), std::string::npos) << theOutput;
	EXPECT_NE(theOutput.find("\nBuild date: "), std::string::npos) << theOutput;
	EXPECT_EQ(trace().find("run pid"), std::string::npos);

	EXPECT_EQ(runHelper("run-ok", {"-status"}, theOutput), 7);
	// The status request goes through initialize and then statusHealth alone, with neither preRun
	// nor postRun, and ends with exit code 7.
	EXPECT_EQ(trace(), "initialize\nstatusHealth\n");
}

TEST_F(qvProcessTest, DaemonSwitchesAreDroppedBeforeParsing)
{
	std::string theOutput;
	// Exit code 0 shows that -debug and -F never reached the option parser, which refuses unknown
	// options with 1.
	EXPECT_EQ(runHelper("run-ok", {"-debug", "-F", "-ll", "4"}, theOutput), 0) << theOutput;
	EXPECT_NE(trace().find("run pid"), std::string::npos);
	// The client's build keeps -f for its own parser (here there is none).
	setenv("QV_HELPER_CLIENT", "1", 1);
	const int theClient = runHelper("run-ok", {"-debug", "-f"}, theOutput);
	// TearDown does not clear this variable, so it is unset right after the run, ahead of the
	// checks.
	unsetenv("QV_HELPER_CLIENT");
	EXPECT_EQ(theClient, 1);
	EXPECT_NE(theOutput.find("Unknown option \"-f\"."), std::string::npos) << theOutput;
}

TEST_F(qvProcessTest, LogLevelFormsAndDestination)
{
	// Attached, separate and upper case forms must all lead to the same level.
	for (const std::vector<std::string>& theArguments :
	     {std::vector<std::string>{"-ll5"}, {"-ll", "5"}, {"-LL", "5"}})
	{
		std::string theOutput;
		EXPECT_EQ(runHelper("run-ok", theArguments, theOutput), 0) << theOutput;
		// The spaces around the number keep a level such as 50 from matching.
		EXPECT_NE(trace().find(" level 5 "), std::string::npos) << theArguments[0] << trace();
	}
	std::string theOutput;
	const std::string theLog = itsDir + "/helper.log";
	EXPECT_EQ(runHelper("run-ok", {"-lf", theLog, "-ll", "6"}, theOutput), 0) << theOutput;
	EXPECT_NE(trace().find(" log 3"), std::string::npos) << trace(); // file destination
	std::ifstream theFile(theLog);
	std::stringstream theText;
	theText << theFile.rdbuf();
	EXPECT_NE(theText.str().find("Preparing to start."), std::string::npos) << theText.str();

	// The word Console, given where a file name is expected, selects another destination: the
	// trace shows log 2 instead of 3.
	EXPECT_EQ(runHelper("run-ok", {"-lf", "Console"}, theOutput), 0) << theOutput;
	EXPECT_NE(trace().find(" log 2"), std::string::npos) << trace();
}

TEST_F(qvProcessTest, SigtermDuringRunStopsItInAnOrderlyWay)
{
	// runHelper returns only when the child has ended, so the mode is set and the child started by
	// hand here.
	setenv("QV_HELPER_MODE", "run-wait", 1);
	qvExec theExec;
	ASSERT_TRUE(theExec.startExec(kProcessHelper, std::vector<std::string>{}));
	// Polls up to 2000 times at 5 ms, about ten seconds. A signal sent before this trace line
	// appears could arrive before the signal thread is there to take it.
	for (int i = 0; i < 2000 && trace().find("signal thread running") == std::string::npos; ++i)
		usleep(5000);
	ASSERT_NE(trace().find("signal thread running"), std::string::npos);
	ASSERT_EQ(kill(theExec.getProcessID(), SIGTERM), 0);
	ASSERT_TRUE(theExec.waitForProcess(30000, nullptr));
	EXPECT_EQ(theExec.itsExitCode.load(), 0);
	// The two lines in direct succession show that run came to its end and postRun still followed.
	EXPECT_NE(trace().find("stopped\npostRun\n"), std::string::npos) << trace();
}

TEST_F(qvProcessTest, RootUserAndGroup)
{
	std::string theOutput;
	// The error number of the failed chroot becomes the exit code. This check can precede the root
	// test because Linux resolves the path before it looks at privileges.
	EXPECT_EQ(runHelper("run-ok", {"-t", itsDir + "/missing"}, theOutput), ENOENT) << theOutput;
	EXPECT_NE(theOutput.find("error: chroot("), std::string::npos) << theOutput;
	if (geteuid() != 0)
		GTEST_SKIP() << "changing root and account needs root";

	// -t changes root and then into the new root.
	setenv("QV_HELPER_CWD_FILE", "/cwd.txt", 1);
	// The name /cwd.txt is resolved inside the new root, so the file appears outside as cwd.txt in
	// itsDir. Its content "/" proves that the working directory moved along with the root.
	const int theCode = runHelper("run-ok", {"-t", itsDir}, theOutput);
	unsetenv("QV_HELPER_CWD_FILE");
	EXPECT_EQ(theCode, 0) << theOutput;
	std::ifstream theCwd(itsDir + "/cwd.txt");
	std::string theLine;
	std::getline(theCwd, theLine);
	EXPECT_EQ(theLine, "/");

	const passwd* theNobody = getpwnam("nobody");
	if (!theNobody)
		GTEST_SKIP() << "no account nobody";
	// mkdtemp creates the directory for its owner alone, so the account nobody could not reach the
	// trace file in it.
	ASSERT_EQ(chmod(itsDir.c_str(), 0777), 0);
	EXPECT_EQ(runHelper("run-ok", {"-u", "nobody"}, theOutput), 0) << theOutput;
	EXPECT_NE(trace().find(" uid " + std::to_string(theNobody->pw_uid) + " gid " + std::to_string(theNobody->pw_gid)),
	          std::string::npos)
	    << trace();
	// The user may also be given by number, and -g replaces the group that -u alone takes from the
	// account: gid 0 instead of pw_gid.
	EXPECT_EQ(runHelper("run-ok", {"-u", std::to_string(theNobody->pw_uid), "-g", "0"}, theOutput), 0) << theOutput;
	EXPECT_NE(trace().find(" uid " + std::to_string(theNobody->pw_uid) + " gid 0 "), std::string::npos) << trace();
}

TEST_F(qvProcessTest, ServiceScriptStatus)
{
	// The blank in the file name makes the test fail if the path is passed to the shell unquoted.
	const std::string theScript = itsDir + "/service script";
	// For status the script prints its second argument and exits with the third, or 0. For start
	// and stop it records the verb in the file "last" beside itself and exits with the second
	// argument, or 0. This lets the callers below choose output and exit code through the argument
	// string.
	std::ofstream(theScript) << "#!/bin/sh\n"
	                            "case \"$1\" in\n"
	                            "status) echo \"$2\"; exit \"${3:-0}\" ;;\n"
	                            "start|stop) echo \"$1\" > \"$(dirname \"$0\")/last\"; exit \"${2:-0}\" ;;\n"
	                            "esac\n";
	// A file made by ofstream has no execute permission.
	ASSERT_EQ(chmod(theScript.c_str(), 0755), 0);
	struct Case
	{
		const char* itsArguments;
		qvProcess::serviceStatus itsStatus;
	};
	// The inner quotes keep each phrase one shell word, so the script prints it whole. A negation
	// outweighs the word it negates: "daemon not running" counts as stopped although it contains
	// "running".
	const Case kCases[] = {
	    {"'service is running...'", qvProcess::status_running}, {"'it has stopped'", qvProcess::status_stopped},
	    {"'daemon not running'", qvProcess::status_stopped},      {"'not access'", qvProcess::status_stopped},
	    {"'process exited'", qvProcess::status_exited},           {"'fatal error'", qvProcess::status_fatal},
	    {"'all is well'", qvProcess::status_unknown},
	};
	for (const Case& theCase : kCases)
		EXPECT_EQ(qvProcess::getServiceScriptStatus(theScript, theCase.itsArguments), theCase.itsStatus)
		    << theCase.itsArguments;
	EXPECT_EQ(qvProcess::getServiceScriptStatus("", "x"), qvProcess::status_unknown);
	try
	{
		// Unquoted, this is two words: the script prints "running" and exits with 10. The exit
		// code wins over the output, and the message shows it in hexadecimal as "a".
		qvProcess::getServiceScriptStatus(theScript, "running 10");
		ADD_FAILURE() << "a non-zero exit code must throw";
	}
	catch (const qvException& theException)
	{
		EXPECT_EQ(theException.code(), 262);
		EXPECT_NE(std::string(theException.what()).find("Got Error: a."), std::string::npos) << theException.what();
	}

	// Asking for the running status makes the script receive "start", which it writes to "last".
	qvProcess::setServiceScriptStatus(theScript, "", qvProcess::status_running);
	std::ifstream theLast(itsDir + "/last");
	std::string theLine;
	std::getline(theLast, theLine);
	EXPECT_EQ(theLine, "start");
	// The argument 3 becomes the script's exit code, and a failed stop must be reported by an
	// exception.
	EXPECT_THROW(qvProcess::setServiceScriptStatus(theScript, "3", qvProcess::status_stopped), qvException);
	EXPECT_THROW(qvProcess::setServiceScriptStatus("", "", qvProcess::status_stopped), qvException);
}
