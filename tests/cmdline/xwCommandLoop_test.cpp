// The command loop of the real qvcmd: its input sources and their order, the gates, the message
// lines and their prefix, the exit codes, long lines, the options, the prompt on a terminal, and
// a stop by SIGINT.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "debug/qvInfoLog.h"
#include "skins/xwApplicationSkin.h"
#include "support/qvChildProcess.h"
#include "xwQvcmdRun.h"
#include "xwStandinRun.h"
#include "xwQvcmdTerminal.h"

using xwcmdtest::linesOf;
using xwcmdtest::QvcmdResult;
using xwcmdtest::QvcmdRunner;

namespace
{
typedef std::vector<std::string> Lines;

// A port of the loopback address where nothing listens: a log-on there fails at once.
constexpr const char* kClosedServer = "127.0.0.1:1";
}

TEST(xwCommandLoop, GatesAndUnknownCommandsPrintMessageLinesAndFailTheRun)
{
	QvcmdRunner theRunner;
	const QvcmdResult theResult = theRunner.run({"-q"}, "servers\nbogus\n");
	EXPECT_EQ(theResult.itsOutput,
	          "65535 You must be logged in to execute this command.\n65535 Unknown command \"bogus\".\n");
	EXPECT_EQ(theResult.itsExitCode, 255);
	// Command words are compared in lower case; the unknown word is reported as typed. The log-on
	// gate comes before the module gate.
	const QvcmdResult theCases = theRunner.run({"-q"}, "SERVERS\nZonES x\nBoGuS\naddServer ns1\n");
	EXPECT_EQ(linesOf(theCases.itsOutput),
	          (Lines{"65535 You must be logged in to execute this command.",
	                 "65535 You must be logged in to execute this command.", "65535 Unknown command \"BoGuS\".",
	                 "65535 You do not have access to this command."}));
}

TEST(xwCommandLoop, BlankLinesAndRemarksDoNothingAndSucceed)
{
	QvcmdRunner theRunner;
	const std::string theScript = theRunner.writeFile("quiet.scr", "\n   \n\t\n# a remark\n#nospace\nrem the rest\nREM x\necho end\n");
	const QvcmdResult theResult = theRunner.run({"-q", "-f", theScript});
	EXPECT_EQ(theResult.itsOutput, "end\n");
	EXPECT_EQ(theResult.itsExitCode, 0);
}

TEST(xwCommandLoop, AMessageOfAScriptLineCarriesTheFileAndLine)
{
	QvcmdRunner theRunner;
	const std::string theScript = theRunner.writeFile("three.scr", "echo one\n# two\nprompt maybe\necho four\n");
	const QvcmdResult theResult = theRunner.run({"-q", "-f", theScript}, "prompt maybe\n");
	EXPECT_EQ(linesOf(theResult.itsOutput),
	          (Lines{"one", "Error in file \"" + theScript + "\", line 3. 65535 Command missing an argument.", "four",
	                 "65535 Command missing an argument."}));
	EXPECT_EQ(theResult.itsExitCode, 255);
}

TEST(xwCommandLoop, InputComesFromTheLogonLineTheFilesTheCommandsThenStandardInput)
{
	QvcmdRunner theRunner;
	const std::string theFirst = theRunner.writeFile("first.scr", "echo first file\n");
	const std::string theSecond = theRunner.writeFile("second.scr", "echo second file\nexecute later.scr\n");
	theRunner.writeFile("later.scr", "echo executed file\n");
	const QvcmdResult theResult =
	    theRunner.run({"-q", "-f", theFirst, "-f" + theSecond, "echo command one;echo command two"}, "echo from stdin\n");
	EXPECT_EQ(linesOf(theResult.itsOutput), (Lines{"first file", "second file", "command one", "command two",
	                                               "executed file", "from stdin"}));
	EXPECT_EQ(theResult.itsExitCode, 0);

	// The log-on line runs first: its failure is reported before the first file's line.
	const QvcmdResult theLogon = theRunner.run({"-q", "-s", kClosedServer, "-u", "someone", "-p", "x", "-f", theFirst});
	const Lines theLines = linesOf(theLogon.itsOutput);
	ASSERT_GE(theLines.size(), 2u) << theLogon.itsOutput;
	EXPECT_NE(theLines.front().find("Error"), std::string::npos) << theLogon.itsOutput;
	EXPECT_EQ(theLines.back(), "first file");
}

TEST(xwCommandLoop, AnExecuteInsideAScriptRunsAfterEverythingQueuedBeforeIt)
{
	QvcmdRunner theRunner;
	theRunner.writeFile("inner.scr", "echo inner\n");
	const std::string theOuter = theRunner.writeFile("outer.scr", "execute inner.scr 2\necho outer end\n");
	const std::string theNext = theRunner.writeFile("next.scr", "echo next file\n");
	const QvcmdResult theResult = theRunner.run({"-q", "-f", theOuter, "-f", theNext, "echo command"});
	EXPECT_EQ(linesOf(theResult.itsOutput), (Lines{"outer end", "next file", "command", "inner", "inner"}));
	EXPECT_EQ(theResult.itsExitCode, 0);

	const QvcmdResult theErrors = theRunner.run({"-q"}, "execute\nexecute missing.scr\nexecute inner.scr x\n");
	EXPECT_EQ(linesOf(theErrors.itsOutput),
	          (Lines{"65535 Command missing an argument.", "65535 Error opening file \"missing.scr\".",
	                 "65535 Incorrect argument for a command."}));
	EXPECT_EQ(theErrors.itsExitCode, 255);
}

// A refused execute queues nothing: the file does not run, and the run fails. A word after the
// count is refused, not ignored.
TEST(xwCommandLoop, ExecuteRunsItsFileOnlyWhenTheWholeLineIsAccepted)
{
	struct Case
	{
		const char* itsCommands;
		Lines itsOutput;
		int itsExitCode;
	};
	const std::string theIncorrect = "65535 Incorrect argument for a command.";
	const Case theCases[] = {
	    {"execute one.q -1", {theIncorrect}, 255},
	    {"execute one.q abc", {theIncorrect}, 255},
	    {"execute one.q 4294967296", {theIncorrect}, 255},
	    {"execute one.q 2 extra", {"65535 Unknown argument \"extra\"."}, 255},
	    {"execute one.q cont more", {"65535 Unknown argument \"more\"."}, 255},
	    {"execute one.q 2", {"one", "one"}, 0},
	    {"execute one.q", {"one"}, 0},
	    {"execute \"one.q\" 1   ", {"one"}, 0},
	    {"execute one.q 0", {}, 0},
	    // The file runs after everything queued before it: a quit that comes first ends the run.
	    {"execute one.q 2;quit", {}, 0},
	};
	QvcmdRunner theRunner;
	theRunner.writeFile("one.q", "echo one\n");
	for (const Case& theCase : theCases)
	{
		const QvcmdResult theResult = theRunner.run({"-q", theCase.itsCommands});
		EXPECT_EQ(linesOf(theResult.itsOutput), theCase.itsOutput) << theCase.itsCommands;
		EXPECT_EQ(theResult.itsExitCode, theCase.itsExitCode) << theCase.itsCommands;
	}
}

TEST(xwCommandLoop, ExecuteContQueuesTheFile65535Times)
{
	QvcmdRunner theRunner;
	const std::string theFile = theRunner.writeFile("again.scr", "echo again\n");
	xwApplicationSkin theSkin;
	ASSERT_TRUE(theSkin.initialize());
	const size_t theBefore = theSkin.getSources().size();
	std::istringstream theCont(theFile + " CONT");
	EXPECT_TRUE(theSkin.doCmdExecute(theCont));
	EXPECT_EQ(theSkin.getSources().size() - theBefore, 65535u);
	std::istringstream theNone(theFile + " 0");
	EXPECT_TRUE(theSkin.doCmdExecute(theNone));
	EXPECT_EQ(theSkin.getSources().size() - theBefore, 65535u);
	for (const xwApplicationSkin::inputSource& theSource : theSkin.getSources())
	{
		EXPECT_EQ(theSource.fileName, theFile);
		EXPECT_EQ(theSource.stream, nullptr);
		EXPECT_EQ(theSource.lineNumber, 0u);
		break;
	}
}

TEST(xwCommandLoop, LongLinesRunWholeUpTo10239CharactersAndALongerOneFailsAlone)
{
	// echo skips the blanks before its text: only the line's last characters are printed.
	auto theLine = [](const std::string& inEnd, size_t inLength) {
		return "echo" + std::string(inLength - 4 - inEnd.size(), ' ') + inEnd;
	};
	const std::string theFits = theLine("whole", 10239);
	const std::string theLong = theLine("cut", 10239) + "tail";
	// More than two buffers: none of its rest is read as a line of its own.
	const std::string theHuge = "echo " + std::string(25000, 'C');
	const std::string theTooLong = "65535 The line is longer than 10239 characters.";
	QvcmdRunner theRunner;
	// Standard input: the whole line runs; a longer one runs not at all, fails, and the next line
	// is read.
	const QvcmdResult theWhole = theRunner.run({"-q"}, theFits + "\necho after\n");
	EXPECT_EQ(theWhole.itsOutput, "whole\nafter\n");
	EXPECT_EQ(theWhole.itsExitCode, 0);
	const QvcmdResult theCut = theRunner.run({"-q"}, theLong + "\necho after\n" + theHuge + "\necho end\n");
	EXPECT_EQ(linesOf(theCut.itsOutput), (Lines{theTooLong, "after", theTooLong, "end"}));
	EXPECT_EQ(theCut.itsExitCode, 255);
	// A script file: the message names the file and the line, and the file goes on.
	const std::string theScript =
	    theRunner.writeFile("long.scr", theFits + "\n" + theLong + "\necho kept\n" + theHuge);
	const QvcmdResult theFile = theRunner.run({"-q", "-f", theScript, "echo next source"});
	EXPECT_EQ(linesOf(theFile.itsOutput),
	          (Lines{"whole", "Error in file \"" + theScript + "\", line 2. " + theTooLong, "kept",
	                 "Error in file \"" + theScript + "\", line 4. " + theTooLong, "next source"}));
	EXPECT_EQ(theFile.itsExitCode, 255);
}

TEST(xwCommandLoop, ExitCodes)
{
	struct Case
	{
		const char* itsCommands;
		int itsExitCode;
	};
	const Case theCases[] = {
	    {"quit 3", 3},
	    {"echo x", 0},
	    {"bogus", 255},
	    // A failed command fails the run for good, whoever printed its message...
	    {"bogus;echo later", 255},
	    {"prompt maybe;quit", 255},
	    // ...unless a later quit gives the code.
	    {"bogus;quit 0", 0},
	    {"bogus;quit 7", 7},
	    {"quit word", 255},
	    {"quit -1", 255},
	    {"exit 4;echo not run", 4},
	    {"quit 99999999999", 255},
	    {"sleep -1", 255},
	    {"execute once.scr x", 255},
	};
	QvcmdRunner theRunner;
	theRunner.writeFile("once.scr", "echo once\n");
	for (const Case& theCase : theCases)
	{
		const QvcmdResult theResult = theRunner.run({"-q", theCase.itsCommands});
		EXPECT_EQ(theResult.itsExitCode, theCase.itsExitCode) << theCase.itsCommands;
		EXPECT_EQ(theResult.itsOutput.find("not run"), std::string::npos);
	}
}

// quit takes an exit code from 0 to 255 or none; anything else is refused and the run still ends,
// with 255, so that a script that asked to fail does not end as a success.
TEST(xwCommandLoop, QuitRefusesWhatIsNoExitCodeAndEndsTheRunWith255)
{
	struct Case
	{
		const char* itsCommands;
		int itsExitCode;
		bool itsRefused;
	};
	const Case theCases[] = {
	    {"quit 0", 0, false},
	    {"quit 255", 255, false},
	    {"quit   7  ", 7, false},
	    {"bogus;quit 0", 0, false},
	    {"quit", 0, false},
	    {"quit 256", 255, true},
	    {"quit 65536", 255, true},
	    {"quit 4294967296", 255, true},
	    {"quit abc", 255, true},
	    {"quit -1", 255, true},
	    {"quit 3x", 255, true},
	    {"exit 1000", 255, true},
	};
	QvcmdRunner theRunner;
	for (const Case& theCase : theCases)
	{
		const QvcmdResult theResult = theRunner.run({"-q", std::string(theCase.itsCommands) + ";echo not run"});
		EXPECT_EQ(theResult.itsExitCode, theCase.itsExitCode) << theCase.itsCommands;
		const Lines theLines = linesOf(theResult.itsOutput);
		const bool theRefused =
		    !theLines.empty() && theLines.back() == "65535 Incorrect argument for a command.";
		EXPECT_EQ(theRefused, theCase.itsRefused) << theCase.itsCommands << "\n" << theResult.itsOutput;
		EXPECT_EQ(theResult.itsOutput.find("not run"), std::string::npos) << theCase.itsCommands;
	}
}

TEST(xwCommandLoop, ASemicolonInsideDoubleQuotesDoesNotSplitTheCommand)
{
	QvcmdRunner theRunner;
	const QvcmdResult theResult = theRunner.run({"-q", "echo \"a;b\" c;echo d", "\";\""});
	EXPECT_EQ(linesOf(theResult.itsOutput), (Lines{"\"a;b\" c", "d \";\""}));
	EXPECT_EQ(xwApplicationSkin::splitCommands("a;b\"c;d\";e"), "a\nb\"c;d\"\ne");
}

TEST(xwCommandLoop, WrongOptionsOfTheProgramEndItWithExitCode1)
{
	QvcmdRunner theRunner;
	const Lines theCases[] = {
	    {"-f"}, {"-f", "missing.scr", "echo never"}, {"-p"}, {"-s"}, {"-s", "-q"}, {"-q", "-zz", "echo never"},
	};
	for (const Lines& theArguments : theCases)
	{
		const QvcmdResult theResult = theRunner.run(theArguments);
		EXPECT_EQ(theResult.itsExitCode, 1) << theArguments.front();
		EXPECT_EQ(theResult.itsOutput, "") << theArguments.front();
	}
	const QvcmdResult theMissing = theRunner.run({"-f", "missing.scr"});
	EXPECT_NE(theMissing.itsError.find("Error opening file \"missing.scr\"."), std::string::npos) << theMissing.itsError;
	const QvcmdResult theNoValue = theRunner.run({"-p"});
	EXPECT_NE(theNoValue.itsError.find("Option \"p\" requires an argument."), std::string::npos) << theNoValue.itsError;
}

// A folder opens for reading on this system and fails every read: every command that reads a named
// file, and -f, take it for a file that does not open.
TEST(xwCommandLoop, AFolderIsAFileThatDoesNotOpen)
{
	xwcmdtest::StandinRun theStandin("qvcmd-zones.json");
	ASSERT_TRUE(theStandin.started());
	const std::string theFolder = theStandin.runner().directory().path() + "/folder.scr";
	ASSERT_EQ(::mkdir(theFolder.c_str(), 0700), 0);
	const std::string theCommands[] = {
	    "execute " + theFolder,
	    "importdata subnets " + theFolder,
	    "replaceZone fwd.a.b " + theFolder,
	    "import new.a.b ns1.a.b " + theFolder,
	};
	for (const std::string& theCommand : theCommands)
	{
		const QvcmdResult theResult = theStandin.run(theCommand + ";echo after");
		EXPECT_EQ(linesOf(theResult.itsOutput), (Lines{"65535 Error opening file \"" + theFolder + "\".", "after"}))
		    << theCommand;
		EXPECT_EQ(theResult.itsExitCode, 255) << theCommand;
	}
	const QvcmdResult theScript = theStandin.runner().run({"-q", "-f", theFolder, "echo never"});
	EXPECT_EQ(theScript.itsExitCode, 1);
	EXPECT_EQ(theScript.itsOutput, "");
	EXPECT_NE(theScript.itsError.find("Error opening file \"" + theFolder + "\"."), std::string::npos)
	    << theScript.itsError;
}

TEST(xwCommandLoop, TheUsageText)
{
	QvcmdRunner theRunner;
	const QvcmdResult theResult = theRunner.run({"-h", "echo never"});
	EXPECT_EQ(theResult.itsExitCode, 0);
	const std::string theUsage =
	    "usage: qvcmd [-q][-f <file>][-s <server>][-u <user>][-p <password>][-v][-h][<commands>]\n"
	    "where:  q            quiet mode, no prompting of any kind.\n"
	    "        f <file>     Specifies a script file to read commands from.\n"
	    "        s <server>   Specifies the server to log into.\n"
	    "        u <user>     Specifies the user logging in.\n"
	    "        p <password> Specifies the password of the user.\n"
	    "        v            Prints out version information.\n"
	    "        h            Prints this help screen.\n"
	    "        <commands>   One or more command to be executed by the program.\n"
	    "                     Note that the command must be the last argument. You\n"
	    "                     can execute more than one command by putting quotes\n"
	    "                     around them and separating them with a semicolon.\n"
	    "\n"
	    "example: qvcmd -q -s central.example.com -u admin -f login.scr \"servers;zones;quit\"\n"
	    "\n"
	    "Please note that the Corvane command line is no longer being maintained\n"
	    "and will be deprecated in a future version of the Corvane Suite.\n"
	    "\n";
	const size_t theStart = theResult.itsOutput.find("usage: ");
	ASSERT_NE(theStart, std::string::npos) << theResult.itsOutput;
	EXPECT_EQ(theResult.itsOutput.substr(theStart), theUsage);
	// The shared banner comes first, with the version text.
	EXPECT_NE(theResult.itsOutput.find("[16.32]"), std::string::npos);
	EXPECT_EQ(theResult.itsOutput.find("never"), std::string::npos);
}

TEST(xwCommandLoop, OptionsGiveTheLogonLineTheScriptsAndTheCommands)
{
	struct Case
	{
		Lines itsArguments;
		const char* itsServer;
		const char* itsUser;
		bool itsPassword;
		const char* itsCommands;
		size_t itsFiles;
	};
	QvcmdRunner theRunner;
	const std::string theScript = theRunner.writeFile("a.scr", "echo a\n");
	const Case theCases[] = {
	    {{"-s", "central", "-u", "'admin'", "-p", "pw"}, "central", "admin", true, "", 0},
	    {{"-ucarol", "-scentral:1240"}, "central:1240", "carol", false, "", 0},
	    // Without a value -u stands for single sign-on.
	    {{"-u", "-q", "who"}, "", "-", false, "who", 0},
	    {{"-u"}, "", "-", false, "", 0},
	    {{"-Q", "-F", theScript, "-f", theScript, "echo", "one;", "echo two"}, "", "", false, "echo one; echo two", 2},
	    // The value of a shared option in a word of its own is not a command; the word after it is.
	    {{"-ll", "2", "version", "-x"}, "", "", false, "version -x", 0},
	};
	// -ll changes the process's log level: it is set back afterwards.
	const int theLevel = qvInfoLog::itsCurrentLogLevel.load();
	for (const Case& theCase : theCases)
	{
		std::vector<qvProcess::argument> theArguments;
		for (const std::string& theText : theCase.itsArguments)
			theArguments.emplace_back(theText);
		xwApplicationSkin theSkin;
		ASSERT_TRUE(theSkin.parseMainArgs(theArguments)) << theCase.itsArguments.front();
		EXPECT_EQ(theSkin.getServerName(), theCase.itsServer);
		EXPECT_EQ(theSkin.getLogonUserName(), theCase.itsUser);
		EXPECT_EQ(theSkin.hasPassword(), theCase.itsPassword);
		EXPECT_EQ(theSkin.getCommandsString(), theCase.itsCommands);
		EXPECT_EQ(theSkin.getSources().size(), theCase.itsFiles);
		for (const qvProcess::argument& theArgument : theArguments)
			EXPECT_TRUE(theArgument.itsUsed) << theArgument.itsText;
	}
	qvInfoLog::itsCurrentLogLevel.store(theLevel);
}

TEST(xwCommandLoop, LogonMessagesWithoutServerOrUserComeAfterTheFirstCommand)
{
	QvcmdRunner theRunner;
	const QvcmdResult theNoUser = theRunner.run({"-q", "-s", kClosedServer, "-p", "secret", "echo first;echo second"});
	EXPECT_EQ(linesOf(theNoUser.itsOutput),
	          (Lines{"first", "65535 Login failed. User name is missing.", "second"}));
	// A log-on asked for and not made fails the run.
	EXPECT_EQ(theNoUser.itsExitCode, 255);
	const QvcmdResult theNoServer = theRunner.run({"-q", "-u", "admin", "echo first"});
	EXPECT_EQ(linesOf(theNoServer.itsOutput), (Lines{"first", "65535 Login failed. Server name is missing."}));
	EXPECT_EQ(theNoServer.itsExitCode, 255);
	// -s alone queues a log-on with an empty user: login asks for it and for the password (read
	// from a standard input that is no terminal as it is), except in quiet mode.
	const QvcmdResult theAsks = theRunner.run({"-s", kClosedServer}, "someone\nsecret\necho after\n");
	EXPECT_EQ(theAsks.itsOutput.rfind("User: Password: ", 0), 0u) << theAsks.itsOutput;
	EXPECT_NE(theAsks.itsOutput.find("qvcmd> after\n"), std::string::npos) << theAsks.itsOutput;
	EXPECT_EQ(theAsks.itsOutput.find("secret"), std::string::npos) << theAsks.itsOutput;
	// A password never reaches the log, also at the debug level.
	const QvcmdResult theLogged = theRunner.run({"-q", "-ll", "7", "-s", kClosedServer, "-u", "someone", "-p",
	                                             "Hidden-Pass-42", "echo done"});
	EXPECT_EQ(theLogged.itsOutput.find("Hidden-Pass-42"), std::string::npos);
	EXPECT_EQ(theLogged.itsError.find("Hidden-Pass-42"), std::string::npos);
	EXPECT_NE(theLogged.itsOutput.find("done"), std::string::npos);
}

TEST(xwCommandLoop, GeneralCommands)
{
	struct Case
	{
		std::string itsInput;
		Lines itsOutput;
	};
	const Case theCases[] = {
	    {"prompt\nprompt OFF\nprompt\nprompt ON\nprompt\n", {"prompting on", "prompting off", "prompting on"}},
	    {"prompt yes\n", {"65535 Command missing an argument."}},
	    {"echo\necho   two  blanks  \n", {"", "two  blanks  "}},
	    {"echo " + std::string(1100, 'e') + "\n", {std::string(1023, 'e')}},
	    {"test\ntest with words\nisConnected\n", {"false"}},
	    {"sleep\nsleep 0\nsleep x\nsleep -0\necho awake\n", {"awake"}},
	    // A negative time, or one whose milliseconds do not fit in 32 bits, is refused at once.
	    {"sleep -1\nsleep 4294968\nsleep 99999999999999999999\necho awake\n",
	     {"65535 Incorrect argument for a command.", "65535 Incorrect argument for a command.",
	      "65535 Incorrect argument for a command.", "awake"}},
	};
	QvcmdRunner theRunner;
	for (const Case& theCase : theCases)
	{
		const QvcmdResult theResult = theRunner.run({"-q"}, theCase.itsInput);
		EXPECT_EQ(linesOf(theResult.itsOutput), theCase.itsOutput) << theCase.itsInput;
	}
	const QvcmdResult theTimer = theRunner.run({"-q"}, "timer\ntimer START\ntimer x\n");
	const Lines theTimes = linesOf(theTimer.itsOutput);
	ASSERT_EQ(theTimes.size(), 2u) << theTimer.itsOutput;
	for (const std::string& theLine : theTimes)
	{
		EXPECT_EQ(theLine.rfind("Time elapsed: ", 0), 0u) << theLine;
		EXPECT_EQ(theLine.substr(theLine.size() - 4), " ms.") << theLine;
	}
	const QvcmdResult theVersion = theRunner.run({"-q", "version"});
	const Lines theVersionLines = linesOf(theVersion.itsOutput);
	ASSERT_EQ(theVersionLines.size(), 1u);
	const std::string& theText = theVersionLines[0];
	EXPECT_NE(theText.find(" x64 ["), std::string::npos) << theText;
	EXPECT_EQ(theText.substr(theText.size() - 8), "][16.32]") << theText;
}

// SIGINT ends a long sleep, and the program closes without reading further commands.
TEST(xwCommandLoop, SigintEndsTheSleep)
{
	QvcmdRunner theRunner;
	const pid_t thePid = theRunner.start({"-q", "echo ready;sleep 60;echo woke"});
	ASSERT_GT(thePid, 0);
	ASSERT_TRUE(theRunner.waitForOutput("ready", 20000));
	std::this_thread::sleep_for(std::chrono::milliseconds(300));
	const auto theStart = std::chrono::steady_clock::now();
	::kill(thePid, SIGINT);
	const int theExitCode = qvtest::reapProcess(thePid, 20000);
	if (theExitCode < 0)
	{
		::kill(thePid, SIGKILL);
		qvtest::reapProcess(thePid, 5000);
	}
	EXPECT_EQ(theExitCode, 0);
	EXPECT_LT(std::chrono::steady_clock::now() - theStart, std::chrono::seconds(10));
	EXPECT_EQ(theRunner.output(), "ready\n");
}

TEST(xwCommandLoop, OnATerminalTheNoteComesOnceAndThenThePrompt)
{
	xwcmdtest::TerminalSession theTerminal;
	ASSERT_TRUE(theTerminal.started());
	ASSERT_TRUE(theTerminal.waitFor("qvcmd> ", 1, 20000)) << theTerminal.text();
	const std::string& theText = theTerminal.text();
	const size_t theNote = theText.find(
	    "Please note that the Corvane command line is no longer being maintained\r\n"
	    "and will be deprecated in a future version of the Corvane Suite.\r\n");
	ASSERT_NE(theNote, std::string::npos) << theText;
	EXPECT_LT(theNote, theText.find("qvcmd> "));
	theTerminal.type("echo typed\n");
	ASSERT_TRUE(theTerminal.waitFor("qvcmd> ", 2, 20000)) << theTerminal.text();
	// The terminal's echo of the line, then the command's output.
	EXPECT_EQ(theTerminal.count("typed\r\n"), 2) << theTerminal.text();
	// The end of input (Ctrl-D at the start of a line) closes the program.
	theTerminal.type("\x04");
	EXPECT_EQ(theTerminal.finish(), 0) << theTerminal.text();
	EXPECT_EQ(theTerminal.count("Please note that"), 1);
}
