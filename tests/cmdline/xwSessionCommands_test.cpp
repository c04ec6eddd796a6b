// The session commands of the real qvcmd against the real stand-in central server, which serves
// the demo data set: the automatic log-on, who and users, a second login, a refused password,
// sendMessage, a user without the admin privilege, and quit closing the connection.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>

#include "client/support/qvStandinSession.h"
#include "messages/qvMessage.h"
#include "netrequests/vuzNReqWho.h"
#include "netrequests/xwNResMessage.h"
#include "support/qvChildProcess.h"
#include "support/qvStandinProcess.h"
#include "threads/qvThread.h"
#include "util/qvMessageReporter.h"
#include "xwQvcmdRun.h"
#include "xwStandinRun.h"

using xwcmdtest::QvcmdResult;
using xwcmdtest::QvcmdRunner;

namespace
{
constexpr const char* kAdminPassword = "demo-admin-password";
constexpr const char* kViewerPassword = "demo-viewer-password";

class xwSessionCommands : public ::testing::Test
{
protected:
	void SetUp() override
	{
		itsStandin = std::make_unique<qvtest::StandinProcess>(
		    QV_STANDIN_BINARY, qvtest::StandinOptions(std::string(QV_STANDIN_FIXTURE_DIR) + "/demo.json"));
		ASSERT_TRUE(itsStandin->start());
		itsServer = "127.0.0.1:" + std::to_string(itsStandin->port());
	}

	// qvcmd logged on by its options, running the commands.
	QvcmdResult runAs(const std::string& inUser, const std::string& inPassword, const std::string& inCommands,
	                  const std::string& inInput = std::string()) const
	{
		std::vector<std::string> theArguments{"-q", "-s", itsServer, "-u", inUser, "-p", inPassword};
		if (!inCommands.empty())
			theArguments.push_back(inCommands);
		return itsRunner.run(theArguments, inInput);
	}

	// The users of the sessions the stand-in lists, asked on a connection of the test's own.
	std::vector<std::string> sessionUsers(qvNetObjectHandler& inConnection) const
	{
		std::vector<vuzSessionInfo> theSessions;
		vuzNReqWho theWho(theSessions);
		EXPECT_EQ(qvtest::runRequest(inConnection, theWho), 0);
		std::vector<std::string> theUsers;
		for (const vuzSessionInfo& theSession : theSessions)
			theUsers.push_back(theSession.userName + "@" + theSession.clientAddress.dottedFormat());
		return theUsers;
	}

	std::unique_ptr<qvtest::StandinProcess> itsStandin;
	std::string itsServer;
	QvcmdRunner itsRunner;
};
}

TEST_F(xwSessionCommands, TheAutomaticLogonThenWhoUsersAndQuit3)
{
	const QvcmdResult theResult = runAs("admin", kAdminPassword, "who;users -d;quit 3");
	// Fixed log-on times: the demo data set's (printed in UTC).
	EXPECT_EQ(theResult.itsOutput,
	          "viewer              192.0.2.20       Nov 14, 2023 23:13:20\n"
	          "admin               127.0.0.1        Nov 15, 2023 00:13:20\n"
	          "*admin               Nov 14, 2023 22:13:20 from 127.0.0.1\n"
	          "      Full name: Demo Administrator\n"
	          "    Description: Has every privilege\n"
	          "\n"
	          " dnsadmin            never logged in\n"
	          "      Full name: DNS Administrator\n"
	          "    Description: DNS access and DNS admin\n"
	          "\n"
	          "*viewer              Nov 14, 2023 23:13:20 from 192.0.2.20\n"
	          "      Full name: Read-only User\n"
	          "    Description: DNS, IPAM and DHCP access, no admin\n"
	          "\n");
	EXPECT_EQ(theResult.itsExitCode, 3);
	// users: blanks after the last word are no word; any word but -d is refused.
	const QvcmdResult theWords = runAs("admin", kAdminPassword, "users -D -d   ;users -x;users -d x");
	const std::vector<std::string> theLines = xwcmdtest::linesOf(theWords.itsOutput);
	ASSERT_EQ(theLines.size(), 14u) << theWords.itsOutput;
	EXPECT_EQ(theLines[12], "65535 Incorrect argument for a command.");
	EXPECT_EQ(theLines[13], "65535 Incorrect argument for a command.");
	EXPECT_EQ(theWords.itsExitCode, 255);
}

TEST_F(xwSessionCommands, ASecondLoginReportsTheConnectionAndSucceeds)
{
	const QvcmdResult theResult =
	    runAs("admin", kAdminPassword, "isConnected;login " + itsServer + " admin " + kAdminPassword + ";isConnected");
	EXPECT_EQ(theResult.itsOutput, "true\n65535 You are already connected to \"127.0.0.1\".\ntrue\n");
	EXPECT_EQ(theResult.itsExitCode, 0);
	// The log-on ran once.
	EXPECT_EQ(qvclienttest::journalLines(*itsStandin, "Login").size(), 1u) << itsStandin->journal();
}

TEST_F(xwSessionCommands, ARefusedPasswordPrintsTheLoginMessageAndFailsTheCommand)
{
	const QvcmdResult theResult = runAs("admin", "not-the-password", "isConnected");
	EXPECT_NE(theResult.itsOutput.find("The user name or the password is not valid."), std::string::npos)
	    << theResult.itsOutput;
	EXPECT_EQ(xwcmdtest::linesOf(theResult.itsOutput).back(), "false");
	EXPECT_EQ(theResult.itsExitCode, 255);
	// The same from a script that holds only the login.
	const QvcmdResult theScript = itsRunner.run({"-q"}, "login " + itsServer + " admin not-the-password\n");
	EXPECT_NE(theScript.itsOutput.find("The user name or the password is not valid."), std::string::npos)
	    << theScript.itsOutput;
	EXPECT_EQ(theScript.itsExitCode, 255);
	// Neither the typed password nor the refused one reaches an output or the log.
	EXPECT_EQ(theResult.itsOutput.find("not-the-password"), std::string::npos);
	EXPECT_EQ(theResult.itsError.find("not-the-password"), std::string::npos);
	// Nor does a password that logs on, with the log at the debug level.
	const QvcmdResult theDebug = itsRunner.run(
	    {"-q", "-ll", "7", "-s", itsServer, "-u", "admin", "-p", kAdminPassword, "isConnected;who"});
	EXPECT_EQ(theDebug.itsOutput.rfind("true\n", 0), 0u) << theDebug.itsOutput;
	EXPECT_EQ((theDebug.itsOutput + theDebug.itsError).find(kAdminPassword), std::string::npos);
	// A login typed later with the right password works.
	const QvcmdResult theLater =
	    itsRunner.run({"-q"}, "login " + itsServer + " \"admin\" " + kAdminPassword + "\nisConnected\n");
	EXPECT_EQ(theLater.itsOutput, "true\n");
}

// The end of the input at the server, user or password prompt cancels the log-on and says what
// is missing: no Login is sent (an empty password would count as a failed log-on of that user). A
// standard input that is no terminal gives its lines as the answers, the password too.
TEST_F(xwSessionCommands, TheEndOfInputAtALogonPromptSendsNothing)
{
	struct Case
	{
		std::vector<std::string> itsArguments;
		std::string itsInput;
		std::string itsMessage;
	};
	const std::string theNoPassword = "Login failed. No password was given.";
	const Case theCases[] = {
	    {{"-s", itsServer, "-u", "admin"}, "", theNoPassword},
	    {{"-s", itsServer}, "admin\n", theNoPassword},
	    {{"-s", itsServer}, "", "Login failed. No user name was given."},
	    {{}, "login " + itsServer + " admin\n", theNoPassword},
	    {{}, "login " + itsServer + "\n", "Login failed. No user name was given."},
	    {{}, "login\n", "Login failed. No server was given."},
	};
	for (const Case& theCase : theCases)
	{
		const QvcmdResult theResult = itsRunner.run(theCase.itsArguments, theCase.itsInput);
		EXPECT_NE(theResult.itsOutput.find("65535 " + theCase.itsMessage + "\n"), std::string::npos)
		    << theResult.itsOutput;
		EXPECT_EQ(theResult.itsExitCode, 255) << theResult.itsOutput;
	}
	EXPECT_TRUE(qvclienttest::journalLines(*itsStandin, "Login").empty()) << itsStandin->journal();
	const QvcmdResult thePiped =
	    itsRunner.run({"-s", itsServer, "-u", "admin"}, std::string(kAdminPassword) + "\nisConnected\n");
	EXPECT_EQ(thePiped.itsOutput.rfind("Password: ", 0), 0u) << thePiped.itsOutput;
	EXPECT_NE(thePiped.itsOutput.find("true\n"), std::string::npos) << thePiped.itsOutput;
	EXPECT_EQ(thePiped.itsExitCode, 0);
}

// Quiet mode prompts for nothing: a log-on that lacks its server, user name or password reads
// nothing from standard input and sends nothing to the server; it fails naming what is missing,
// and the lines that follow run as commands, as after any failed log-on.
TEST_F(xwSessionCommands, InQuietModeALogonThatLacksAnItemReadsNothingAndSendsNothing)
{
	const QvcmdResult theVersion = itsRunner.run({"-q", "version"});
	const std::vector<std::string> theVersionLines = xwcmdtest::linesOf(theVersion.itsOutput);
	ASSERT_EQ(theVersionLines.size(), 1u) << theVersion.itsOutput;
	struct Case
	{
		std::vector<std::string> itsArguments;
		std::string itsLogin;
		std::string itsMessage;
	};
	const Case theCases[] = {
	    {{"-q", "-s", itsServer, "-u", "admin"}, "", "Login failed. No password was given."},
	    {{"-q", "-s", itsServer}, "", "Login failed. No user name was given."},
	    {{"-q"}, "login " + itsServer + " admin\n", "Login failed. No password was given."},
	    {{"-q"}, "login " + itsServer + "\n", "Login failed. No user name was given."},
	    {{"-q"}, "login\n", "Login failed. No server was given."},
	};
	for (const Case& theCase : theCases)
	{
		const QvcmdResult theResult = itsRunner.run(theCase.itsArguments, theCase.itsLogin + "isConnected\nversion\n");
		EXPECT_EQ(xwcmdtest::linesOf(theResult.itsOutput),
		          (std::vector<std::string>{"65535 " + theCase.itsMessage, "false", theVersionLines[0]}))
		    << theCase.itsLogin;
		EXPECT_EQ(theResult.itsExitCode, 255) << theCase.itsLogin;
	}
	// Not even a connection was made.
	EXPECT_TRUE(itsStandin->journalNames().empty()) << itsStandin->journal();
	// A password given with -p still logs on.
	const QvcmdResult theGiven = runAs("admin", kAdminPassword, "isConnected");
	EXPECT_EQ(theGiven.itsOutput, "true\n");
	EXPECT_EQ(theGiven.itsExitCode, 0);
}

// A connection whose handler ended under a request (here the stand-in closes it instead of
// answering the first Who) leaves the session not connected: isConnected says so, and the next
// command that needs a log-on is refused as after a closed connection, without a silent re-login.
TEST(xwSessionConnection, AConnectionWhoseHandlerEndedIsNotConnected)
{
	xwcmdtest::StandinRun theStandin("qvcmd-zones.json", "\"faults\": [{\"type\": \"Who\", \"call\": 1, \"close\": true}]");
	ASSERT_TRUE(theStandin.started());
	const QvcmdResult theResult = theStandin.run("isConnected;who;isConnected;who");
	const std::vector<std::string> theLines = xwcmdtest::linesOf(theResult.itsOutput);
	ASSERT_EQ(theLines.size(), 4u) << theResult.itsOutput;
	EXPECT_EQ(theLines[0], "true");
	EXPECT_NE(theLines[1].find("Network connection was unexpectedly broken."), std::string::npos) << theLines[1];
	EXPECT_EQ(theLines[2], "false");
	EXPECT_EQ(theLines[3], "65535 You must be logged in to execute this command.");
	EXPECT_EQ(theResult.itsExitCode, 255);
	EXPECT_EQ(theStandin.requests("Login").size(), 1u);
}

TEST_F(xwSessionCommands, AUserWithoutTheAdminPrivilegeMayNotListUsersOrSendMessages)
{
	const QvcmdResult theResult = runAs("viewer", kViewerPassword, "users;sendMessage hello;who");
	EXPECT_EQ(theResult.itsOutput,
	          "65535 You do not have the correct access privileges.\n"
	          "65535 You do not have the correct access privileges.\n"
	          "viewer              192.0.2.20       Nov 14, 2023 23:13:20\n"
	          "viewer              127.0.0.1        Nov 15, 2023 00:13:20\n");
	EXPECT_EQ(theResult.itsExitCode, 255);
	EXPECT_TRUE(qvclienttest::journalLines(*itsStandin, "SendMessage").empty());
	EXPECT_TRUE(qvclienttest::journalLines(*itsStandin, "GetUsersAndGroups").empty());
}

TEST_F(xwSessionCommands, SendMessageReachesTheOtherConsoles)
{
	// A console of the test's own receives the pushed message.
	qvtest::HandlerPtr theConsole = qvclienttest::connect(*itsStandin);
	ASSERT_TRUE(theConsole);
	theConsole->setResponseFactory({{xwNResMessage::kType, &xwNResMessage::Make_xwNResMessage}});
	ASSERT_EQ(qvclienttest::logOn(*theConsole, "viewer", kViewerPassword), 0);
	theConsole->setConnectionAuthenticated(true);

	const QvcmdResult theResult = runAs("admin", kAdminPassword, "", "sendMessage   Maintenance at noon; back at one\n");
	// The sender is a logged-on console too: the pushed text may reach it before it ends.
	for (const std::string& theLine : xwcmdtest::linesOf(theResult.itsOutput))
		EXPECT_NE(theLine.find("Maintenance at noon; back at one"), std::string::npos) << theLine;
	EXPECT_EQ(theResult.itsExitCode, 0);
	EXPECT_EQ(qvclienttest::journalLines(*itsStandin, "SendMessage").size(), 1u);
	bool theFound = false;
	for (int i = 0; i < 100 && !theFound; ++i)
	{
		qvMessageReporter::messageLevel theLevel = 0;
		qvMessage theMessage;
		while (qvMessageReporter::getFirstMessage(theLevel, theMessage))
			theFound = theFound || theMessage.buildMessage() == "Maintenance at noon; back at one";
		if (!theFound)
			qvThread::sleep(50);
	}
	EXPECT_TRUE(theFound);

	const QvcmdResult theEmpty = runAs("admin", kAdminPassword, "sendMessage   ");
	EXPECT_EQ(theEmpty.itsOutput, "65535 Command missing an argument.\n");
	EXPECT_EQ(theEmpty.itsExitCode, 255);
}

TEST_F(xwSessionCommands, QuitWhileLoggedOnClosesTheConnection)
{
	qvtest::HandlerPtr theConsole = qvclienttest::loggedOn(*itsStandin, "viewer", kViewerPassword);
	ASSERT_TRUE(theConsole);
	theConsole->setConnectionAuthenticated(true);
	const pid_t thePid =
	    itsRunner.start({"-q", "-s", itsServer, "-u", "admin", "-p", kAdminPassword, "isConnected;sleep 30"});
	ASSERT_GT(thePid, 0);
	ASSERT_TRUE(itsRunner.waitForOutput("true", 30000)) << itsRunner.output();
	const std::vector<std::string> theDuring = sessionUsers(*theConsole);
	EXPECT_NE(std::find(theDuring.begin(), theDuring.end(), "admin@127.0.0.1"), theDuring.end());
	// SIGINT ends the sleep; the program closes as after quit.
	::kill(thePid, SIGINT);
	int theExitCode = qvtest::reapProcess(thePid, 20000);
	if (theExitCode < 0)
	{
		::kill(thePid, SIGKILL);
		qvtest::reapProcess(thePid, 5000);
	}
	EXPECT_EQ(theExitCode, 0);

	const QvcmdResult theQuit = runAs("admin", kAdminPassword, "isConnected;quit;echo never");
	EXPECT_EQ(theQuit.itsOutput, "true\n");
	// The stand-in saw both sessions end: only the viewer's are left.
	std::vector<std::string> theAfter;
	for (int i = 0; i < 100; ++i)
	{
		theAfter = sessionUsers(*theConsole);
		if (std::find(theAfter.begin(), theAfter.end(), "admin@127.0.0.1") == theAfter.end())
			break;
		std::this_thread::sleep_for(std::chrono::milliseconds(50));
	}
	EXPECT_EQ(theAfter, (std::vector<std::string>{"viewer@192.0.2.20", "viewer@127.0.0.1"}));
}

TEST_F(xwSessionCommands, TheModuleGateAnswersBeforeTheCommand)
{
	// dnsadmin has no IPAM access: the module gate answers first; history passes the DNS gate.
	const QvcmdResult theGated = runAs("dnsadmin", "demo-dns-password", "ipRanges;history");
	EXPECT_EQ(theGated.itsOutput,
	          "65535 You do not have access to this command.\n65535 You must specify at least one search argument.\n");
}

// The server's key is recorded at the run's first connection and checked at every re-login: a
// stand-in restarted with its key answers the silent re-login, one with another key is refused.
TEST_F(xwSessionCommands, AReloginChecksTheKeyRecordedAtTheFirstConnection)
{
	for (const bool theSameKey : {true, false})
	{
		SCOPED_TRACE(theSameKey ? "the same key" : "another key");
		QvcmdRunner theRunner;
		const pid_t thePid = theRunner.start(
		    {"-q", "-s", itsServer, "-u", "admin", "-p", kAdminPassword, "isConnected;sleep 6;who;echo end"});
		ASSERT_GT(thePid, 0);
		ASSERT_TRUE(theRunner.waitForOutput("true", 30000)) << theRunner.output();
		const un16 thePort = itsStandin->port();
		std::unique_ptr<qvtest::StandinProcess> theOther;
		if (theSameKey)
			ASSERT_TRUE(itsStandin->restart());
		else
		{
			itsStandin->stop();
			theOther = std::make_unique<qvtest::StandinProcess>(
			    QV_STANDIN_BINARY,
			    qvtest::StandinOptions(std::string(QV_STANDIN_FIXTURE_DIR) + "/demo.json").port(thePort).keyBits(1024));
			ASSERT_TRUE(theOther->start());
		}
		int theExitCode = qvtest::reapProcess(thePid, 40000);
		if (theExitCode < 0)
		{
			::kill(thePid, SIGKILL);
			qvtest::reapProcess(thePid, 5000);
		}
		const std::string theOutput = theRunner.output();
		if (theSameKey)
		{
			EXPECT_EQ(theExitCode, 0) << theOutput;
			EXPECT_NE(theOutput.find("admin               127.0.0.1"), std::string::npos) << theOutput;
		}
		else
		{
			EXPECT_EQ(theExitCode, 255) << theOutput;
			EXPECT_EQ(theOutput.find("admin               127.0.0.1"), std::string::npos) << theOutput;
			EXPECT_EQ(qvclienttest::journalLines(*theOther, "Login").size(), 0u) << theOther->journal();
			theOther->stop();
			ASSERT_TRUE(itsStandin->restart());
		}
		EXPECT_EQ(theOutput.substr(theOutput.size() - 4), "end\n") << theOutput;
	}
}

// The server keys are kept across runs in the user's file: the first run records the stand-in's
// key there, a later run against the same stand-in (restarted with its data directory) is served,
// and a stand-in with a fresh data directory, and so a new key, on the same address and port is
// refused with the message that names the server, both fingerprints and the file; nothing after
// the handshake reaches it.
TEST_F(xwSessionCommands, TheKeyRecordedByOneRunIsCheckedByTheNext)
{
	QvcmdRunner theRunner;
	theRunner.shareHomeAcrossRuns();
	const std::vector<std::string> theArguments{"-q", "-s", itsServer, "-u", "admin", "-p", kAdminPassword,
	                                            "isConnected;quit"};
	const QvcmdResult theFirst = theRunner.run(theArguments);
	EXPECT_EQ(theFirst.itsExitCode, 0) << theFirst.itsOutput << theFirst.itsError;
	EXPECT_EQ(theFirst.itsOutput, "true\n");

	const std::string theDirectory = theRunner.home() + "/state/qvcmd";
	const std::string theFile = theDirectory + "/known_servers";
	struct stat theStat;
	ASSERT_EQ(::stat(theDirectory.c_str(), &theStat), 0) << theDirectory;
	EXPECT_EQ(theStat.st_mode & 0777, 0700u);
	ASSERT_EQ(::stat(theFile.c_str(), &theStat), 0) << theFile;
	EXPECT_EQ(theStat.st_mode & 0777, 0600u);
	const std::string theRecorded = qvTempDirectory::read(theFile);
	std::istringstream theLine(theRecorded);
	std::string theName;
	std::string theFingerprint;
	theLine >> theName >> theFingerprint;
	EXPECT_EQ(theName, itsServer);
	ASSERT_EQ(theFingerprint.size(), 64u) << theRecorded;
	EXPECT_EQ(std::count(theRecorded.begin(), theRecorded.end(), '\n'), 1) << theRecorded;

	// The same server again: its key is the recorded one.
	ASSERT_TRUE(itsStandin->restart());
	const QvcmdResult theSecond = theRunner.run(theArguments);
	EXPECT_EQ(theSecond.itsExitCode, 0) << theSecond.itsOutput << theSecond.itsError;
	EXPECT_EQ(theSecond.itsOutput, "true\n");
	EXPECT_EQ(qvTempDirectory::read(theFile), theRecorded);

	// Another server on the same address and port, with a key of its own.
	const un16 thePort = itsStandin->port();
	itsStandin->stop();
	qvtest::StandinProcess theOther(QV_STANDIN_BINARY,
	                                qvtest::StandinOptions(std::string(QV_STANDIN_FIXTURE_DIR) + "/demo.json")
	                                    .port(thePort)
	                                    .keyBits(1024));
	ASSERT_TRUE(theOther.start());
	const QvcmdResult theThird = theRunner.run(theArguments);
	EXPECT_NE(theThird.itsOutput.find("false\n"), std::string::npos) << theThird.itsOutput;
	const std::string theShown = theThird.itsOutput + theThird.itsError;
	const std::string theStart = "The server \"" + itsServer + "\" sent a key with the fingerprint ";
	const size_t theAt = theShown.find(theStart);
	ASSERT_NE(theAt, std::string::npos) << theShown;
	const std::string theSent = theShown.substr(theAt + theStart.size(), 64);
	EXPECT_EQ(theSent.find_first_not_of("0123456789ABCDEF"), std::string::npos) << theSent;
	EXPECT_NE(theSent, theFingerprint);
	EXPECT_NE(theShown.find(theStart + theSent + ", but the key recorded for it has the fingerprint " + theFingerprint +
	                        ". The connection was closed before anything was sent to the server. If the server's key "
	                        "really changed, remove the line of \"" +
	                        itsServer + "\" from \"" + theFile + "\" and connect again."),
	          std::string::npos)
	    << theShown;
	// Nothing after the handshake: not even the connect request.
	EXPECT_EQ(theOther.journal(), "");
	EXPECT_EQ(qvTempDirectory::read(theFile), theRecorded);
	// The fixture's stand-in stays stopped: its port, let go twice, may be another test's by now.
	theOther.stop();
}
