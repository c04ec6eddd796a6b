// The commands of qvcmd that belong to no object family: ending the program, pausing, echo, the
// stopwatch, the version, the connection state, the prompting mode, script files, and the
// session commands login, sendMessage, who and users.
#include <iostream>
#include <limits>
#include <map>
#include <vector>

#include "controllers/qvProgressThread.h"
#include "controllers/xwApplication.h"
#include "controllers/xwManagerWindow.h"
#include "controllers/xwWexholdLoginWindow.h"
#include "engine/xwThreadLauncher.h"
#include "messages/qvErrorMessage.h"
#include "messages/qvMessage.h"
#include "netrequests/vuzNReqGetUsersAndGroups.h"
#include "netrequests/vuzNReqSendMessage.h"
#include "netrequests/vuzNReqWho.h"
#include "skins/xwApplicationSkin.h"
#include "threads/qvThread.h"
#include "threads/xwCommandThread.h"
#include "threads/xwWexholdLoginThread.h"
#include "users/xwUserInfo.h"
#include "util/qvMessageReporter.h"
#include "util/qvStream.h"
#include "util/qvStringUtils.h"
#include "xwCmdlineParser.h"

namespace
{
// The longest texts of echo and sendMessage.
constexpr size_t kEchoLimit = 1023;
constexpr size_t kMessageLimit = 2047;
// The count of execute's "cont".
constexpr un32 kContinuousCount = 65535;
// The longest sleep in milliseconds: 0xFFFFFFFF would be no limit at all to the wait underneath.
constexpr un64 kLongestSleep = 0xFFFFFFFEu;

void skipBlanks(std::istream& ioStream)
{
	while (ioStream.peek() == ' ' || ioStream.peek() == '\t')
		ioStream.get();
}

// The rest of the line after the blanks, at most inLimit characters.
std::string restOfLine(std::istream& ioStream, size_t inLimit)
{
	skipBlanks(ioStream);
	std::string theText;
	for (int theChar = ioStream.get(); theChar != std::char_traits<char>::eof() && theText.size() < inLimit;
	     theChar = ioStream.get())
		theText += static_cast<char>(theChar);
	return theText;
}

// One plain word: ends at a blank, no quote handling.
std::string plainWord(std::istream& ioStream)
{
	std::string theWord;
	ioStream >> theWord;
	return theWord;
}

void reportText(const char* inText)
{
	qvMessageReporter::reportMessage(qvMessage(inText));
}

std::string dateTimeText(const qvDateTime& inTime)
{
	return inTime.asString(static_cast<qvDate::dateFormat>(0), true, false, true);
}
}

bool xwApplicationSkin::doCmdQuit(std::istream& inArguments)
{
	// The run ends in any case. Without a word the exit code stays; a word that is no exit code
	// (no number, or one beyond 0-255, which the shell would see wrapped round) is refused, and the
	// failed command ends the run with 255 instead of a code the script did not ask for.
	itsEndOfInput = true;
	const std::string theWord = plainWord(inArguments);
	if (theWord.empty())
		return true;
	un8 theCode = 0;
	if (!qvStringUtils::strToUn8(theWord.c_str(), theCode))
	{
		reportText(xwCmdlineParser::kIncorrectArgumentText);
		return false;
	}
	itsExitCode = theCode;
	return true;
}

bool xwApplicationSkin::doCmdSleep(std::istream& inArguments)
{
	// Read signed and wide, so that a negative number or one beyond the longest sleep is refused
	// instead of wrapping round; nothing or a word that is no number sleeps 0.
	long long theSeconds = 0;
	inArguments >> theSeconds;
	const bool theOutOfRange = inArguments.fail() && (theSeconds == std::numeric_limits<long long>::max() ||
	                                                  theSeconds == std::numeric_limits<long long>::min());
	if (inArguments.fail() && !theOutOfRange)
		theSeconds = 0;
	if (theOutOfRange || theSeconds < 0 || static_cast<un64>(theSeconds) > kLongestSleep / 1000u)
	{
		reportText(xwCmdlineParser::kIncorrectArgumentText);
		return false;
	}
	if (theSeconds == 0)
		return true;
	const un32 theMilliseconds = static_cast<un32>(static_cast<un64>(theSeconds) * 1000u);
	// Until the time is up or SIGINT or SIGTERM raise the stop event.
	qvEvent* const theStop = getStopEvent();
	const qvTimer theStart(qvTimer::init_start);
	for (un32 theElapsed = 0; theElapsed < theMilliseconds && !theStop->isRaised(); theElapsed = theStart.msecElapsed())
		qvThread::sleep(theMilliseconds - theElapsed, theStop);
	return true;
}

bool xwApplicationSkin::doCmdEcho(std::istream& inArguments)
{
	std::cout << restOfLine(inArguments, kEchoLimit) << std::endl;
	return true;
}

bool xwApplicationSkin::doCmdTimer(std::istream& inArguments)
{
	if (qvStringUtils::lowercase(plainWord(inArguments)) == "start")
		itsTimer.markTime();
	else
		std::cout << "Time elapsed: " << itsTimer.msecElapsed() << " ms." << std::endl;
	return true;
}

bool xwApplicationSkin::doCmdVersion(std::istream& inArguments)
{
	std::cout << getFullVersion() << std::endl;
	return true;
}

bool xwApplicationSkin::doCmdIsConnected(std::istream& inArguments)
{
	std::cout << (gUser.isLoggedIn() ? "true" : "false") << std::endl;
	return true;
}

bool xwApplicationSkin::doCmdPrompt(std::istream& inArguments)
{
	const std::string theWord = qvStringUtils::lowercase(plainWord(inArguments));
	if (theWord.empty())
		std::cout << "prompting " << (itsPromptingOff ? "off" : "on") << std::endl;
	else if (theWord == "on")
		itsPromptingOff = false;
	else if (theWord == "off")
		itsPromptingOff = true;
	else
	{
		reportText(xwCmdlineParser::kMissingArgumentText);
		return false;
	}
	return true;
}

bool xwApplicationSkin::doCmdTest(std::istream& inArguments)
{
	return true;
}

bool xwApplicationSkin::doCmdExecute(std::istream& inArguments)
{
	const std::string theFile = getNextWord(inArguments);
	if (theFile.empty())
	{
		reportText(xwCmdlineParser::kMissingArgumentText);
		return false;
	}
	if (!qvStream::fileReadable(theFile))
	{
		qvMessageReporter::reportMessage(qvMessage("Error opening file \"$f\".", 'f', theFile));
		return false;
	}
	un32 theCount = 1;
	const std::string theWord = plainWord(inArguments);
	if (qvStringUtils::lowercase(theWord) == "cont")
		theCount = kContinuousCount;
	else if (!theWord.empty() && !qvStringUtils::strToUn32(theWord.c_str(), theCount))
	{
		// A refused line queues nothing.
		reportText(xwCmdlineParser::kIncorrectArgumentText);
		return false;
	}
	const std::string theExtra = plainWord(inArguments);
	if (!theExtra.empty())
	{
		qvMessageReporter::reportMessage(qvMessage(xwCmdlineParser::kUnknownArgumentText, 'x', theExtra));
		return false;
	}
	// After everything already queued: inside a script the file runs when the script is done.
	for (un32 i = 0; i < theCount; ++i)
		queueScriptFile(theFile);
	return true;
}

bool xwApplicationSkin::doCmdLogin(std::istream& inArguments)
{
	std::string theServer = plainWord(inArguments);
	std::string theUser = getNextWord(inArguments);
	std::string thePassword = plainWord(inArguments);
	bool theSingleSignOn = false;
	if (theUser == "-")
	{
		thePassword = "-";
		theSingleSignOn = true;
	}
	// What is missing is asked for, in quiet mode not: nothing is read then (a script's next line
	// would become the answer, a command's text the password). The end of the input at a prompt,
	// or quiet mode, cancels the log-on, naming what is missing: an empty password is not sent.
	auto theGiven = [this](const char* inPrompt, std::string& ioValue, bool inHidden, const char* inMissing) {
		if (!ioValue.empty() || (!itsQuietMode && promptUser(inPrompt, ioValue, inHidden)))
			return true;
		reportText(inMissing);
		return false;
	};
	if (!theGiven("Server: ", theServer, false, "Login failed. No server was given.") ||
	    !theGiven("User: ", theUser, false, "Login failed. No user name was given.") ||
	    !theGiven("Password: ", thePassword, true, "Login failed. No password was given."))
		return false;
	if (theUser.empty())
	{
		reportText("Login failed. User name is missing.");
		return false;
	}
	if (theServer.empty())
	{
		reportText("Login failed. Server name is missing.");
		return false;
	}
	if (gUser.isLoggedIn())
	{
		qvMessageReporter::reportMessage(qvErrorMessage(1029, "You are already connected to \"$s\".", 's', gUser.getHost()));
		return true;
	}
	xwWexholdLoginThread* const theThread =
	    new xwWexholdLoginThread(theServer, theUser, thePassword, vuzClientType_commandLine,
	                             xwWexholdLoginWindow::sLoginResult, theSingleSignOn, false, true);
	xwThreadLauncher::launchThread(theThread, qvMessage("Connecting to Corvane Central on \"$s\"", 's', theServer), gApp,
	                               xwThreadLauncher::flags_window);
	waitOnRunningThreads();
	if (gUser.isLoggedIn() && gApp->getManagerWindow())
		gApp->getManagerWindow()->userHasLoggedIn();
	showMessages();
	// The log-on thread's message says why a log-on failed.
	return gUser.isLoggedIn();
}

bool xwApplicationSkin::doCmdSendMessage(std::istream& inArguments)
{
	if (!gUser.getSessionInfo().isAdmin)
	{
		reportText(xwCmdlineParser::kNoPrivilegesText);
		return false;
	}
	const std::string theText = restOfLine(inArguments, kMessageLimit);
	if (theText.empty())
	{
		reportText(xwCmdlineParser::kMissingArgumentText);
		return false;
	}
	// Waited for here, so that a message that could not be sent fails the command.
	return startAndWaitForThread(new xwCommandThread(new vuzNReqSendMessage(theText), true, false, std::string(), 0),
	                             xwThreadLauncher::flags_commandHandler);
}

bool xwApplicationSkin::doCmdWho(std::istream& inArguments)
{
	std::vector<vuzSessionInfo> theSessions;
	vuzNReqWho theRequest(theSessions);
	if (!startAndWaitForThread(new xwCommandThread(&theRequest, false, false, std::string(), 0),
	                           xwThreadLauncher::flags_commandHandler))
		return false;
	for (const vuzSessionInfo& theSession : theSessions)
	{
		leftAlignString(std::cout, theSession.userName, 20, false);
		leftAlignString(std::cout, theSession.clientAddress.dottedFormat(true), 17, false);
		std::cout << dateTimeText(theSession.loginTime) << '\n';
	}
	std::cout.flush();
	return true;
}

bool xwApplicationSkin::doCmdUsers(std::istream& inArguments)
{
	if (!gUser.getSessionInfo().isAdmin)
	{
		reportText(xwCmdlineParser::kNoPrivilegesText);
		return false;
	}
	bool theDetails = false;
	for (std::string theWord = plainWord(inArguments); !theWord.empty(); theWord = plainWord(inArguments))
	{
		if (qvStringUtils::lowercase(theWord) != "-d")
		{
			reportText(xwCmdlineParser::kIncorrectArgumentText);
			return false;
		}
		theDetails = true;
	}
	std::vector<vuzUserInfo> theUsers;
	std::vector<vuzGroupInfo> theGroups;
	std::vector<vuzSessionInfo> theSessions;
	xwCommandThread* const theThread =
	    new xwCommandThread(new vuzNReqGetUsersAndGroups(&theUsers, &theGroups), true, false, std::string(), 0);
	theThread->addRequest(new vuzNReqWho(theSessions), false, true);
	if (!startAndWaitForThread(theThread, xwThreadLauncher::flags_commandHandler))
		return false;
	for (const vuzUserInfo& theUser : theUsers)
	{
		const vuzSessionInfo* theSession = nullptr;
		for (const vuzSessionInfo& theCandidate : theSessions)
			if (theCandidate.userId == theUser.userId)
			{
				theSession = &theCandidate;
				break;
			}
		std::cout << (theSession ? '*' : ' ');
		leftAlignString(std::cout, theUser.name, 20, false);
		if (theUser.lastLogin.getTimeAsSecSince1970() == 0)
			std::cout << "never logged in";
		else
			std::cout << dateTimeText(theUser.lastLogin);
		if (theSession)
			std::cout << " from " << theSession->clientAddress.dottedFormat(true);
		std::cout << '\n';
		if (theDetails)
			std::cout << "      Full name: " << theUser.fullName << '\n'
			          << "    Description: " << theUser.description << '\n'
			          << '\n';
	}
	std::cout.flush();
	return true;
}
