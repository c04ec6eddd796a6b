#include "skins/xwApplicationSkin.h"

#include <pwd.h>
#include <unistd.h>

#include <mutex>
#include <shared_mutex>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>

#include "controllers/qvProgressThread.h"
#include "controllers/xwApplication.h"
#include "controllers/xwManagerWindow.h"
#include "debug/qvInfoLog.h"
#include "engine/xwConfiguration.h"
#include "messages/qvMessage.h"
#include "net/qvServerKeyStore.h"
#include "threads/qvEvent.h"
#include "threads/qvThread.h"
#include "users/xwUserInfo.h"
#include "util/qvMessageReporter.h"
#include "util/qvStream.h"
#include "skins/xwIPAMWindowSkinFactory.h"
#include "skins/xwManagerWindowSkin.h"
#include "skins/xwZoneWindowSkin.h"
#include "util/qvStringUtils.h"
#include "xwConsoleDialogManager.h"

namespace
{
bool isBlankChar(char inChar)
{
	return inChar == ' ' || inChar == '\t';
}

// Option errors go to the log at the error level, when it takes error lines.
void logOptionError(const qvMessage& inMessage)
{
	if (qvInfoLog::wants(0))
		qvInfoLog::slog(0, inMessage);
}
}

xwApplicationSkin::xwApplicationSkin() : itsTimer(qvTimer::init_start)
{
	itsFullVersion += "[16.32]";
	// The controllers' questions and errors go to the console.
	xwConsoleDialogManager::install();
	// The IPAM windows the controllers open.
	xwIPAMWindowSkinFactory::install();
	xwApplication* const theApplication = new xwApplication(this);
	setGuts(theApplication);
	// The command line keeps no console window.
	theApplication->setConsoleDisplay(false);
}

// The application controller goes with the skin (qvControllerSkin).
xwApplicationSkin::~xwApplicationSkin() = default;

xwApplication* xwApplicationSkin::guts(xwApplicationSkin* inSkin)
{
	return inSkin ? dynamic_cast<xwApplication*>(inSkin->getGuts()) : nullptr;
}

// ---- options

bool xwApplicationSkin::parseMainArgs(std::vector<argument>& ioArguments)
{
	// A wrong option of the program's own ends it before any command, with exit code 1.
	auto theRefuse = [this](const qvMessage& inMessage) {
		logOptionError(inMessage);
		itsExitCode = kExitFailure;
		return false;
	};
	size_t theCommandsStart = ioArguments.size();
	for (size_t i = 0; i < ioArguments.size(); ++i)
	{
		argument& theArgument = ioArguments[i];
		const std::string& theText = theArgument.itsText;
		if (!theArgument.itsUsed && !theText.empty() && theText[0] == '-')
		{
			std::string theValue;
			switch (qvStringUtils::toUpper(theText.size() > 1 ? theText[1] : '\0'))
			{
			case 'F':
				if (!getArgumentData(2, ioArguments, i, theValue))
					return theRefuse(qvMessage("Option \"$a\" requires an argument.", 'a', "f"));
				if (!qvStream::fileReadable(theValue))
					return theRefuse(qvMessage("Error opening file \"$f\".", 'f', theValue));
				queueScriptFile(theValue);
				break;
			case 'P':
				if (!getArgumentData(2, ioArguments, i, theValue))
					return theRefuse(qvMessage("Option \"$a\" requires an argument.", 'a', "p"));
				itsPassword = theValue;
				break;
			case 'Q':
				theArgument.itsUsed = true;
				itsQuietMode = true;
				break;
			case 'S':
				if (!getArgumentData(2, ioArguments, i, theValue))
					return theRefuse(qvMessage("Option \"$a\" requires an argument.", 'a', "s"));
				itsServerName = theValue;
				break;
			case 'U':
				// Without a value: single sign-on.
				itsUserName = getArgumentData(2, ioArguments, i, theValue) ? qvStringUtils::unQuoteString(theValue) : "-";
				break;
			default:
				// A shared option, parsed below.
				break;
			}
			continue;
		}
		if (theArgument.itsUsed)
			continue;
		// A word that is not an option: the commands, unless it is the value of a shared option
		// given in a word of its own.
		const argument* const thePrevious = i > 0 ? &ioArguments[i - 1] : nullptr;
		if (!thePrevious || thePrevious->itsUsed || thePrevious->itsText.empty() || thePrevious->itsText[0] != '-')
		{
			theCommandsStart = i;
			break;
		}
	}
	for (size_t i = theCommandsStart; i < ioArguments.size(); ++i)
		ioArguments[i].itsUsed = true;
	if (!qvProcess::parseMainArgs(ioArguments))
		return false;
	itsCommandsString.clear();
	for (size_t i = theCommandsStart; i < ioArguments.size(); ++i)
	{
		if (i > theCommandsStart)
			itsCommandsString += ' ';
		itsCommandsString += ioArguments[i].itsText;
	}
	return true;
}

void xwApplicationSkin::print_help()
{
	qvProcess::print_help();
	const std::string& theProgram = qvStream::getStartupFileName();
	std::cout << "usage: " << theProgram << " [-q][-f <file>][-s <server>][-u <user>][-p <password>][-v][-h][<commands>]\n"
	          << "where:  q            quiet mode, no prompting of any kind.\n"
	          << "        f <file>     Specifies a script file to read commands from.\n"
	          << "        s <server>   Specifies the server to log into.\n"
	          << "        u <user>     Specifies the user logging in.\n"
	          << "        p <password> Specifies the password of the user.\n"
	          << "        v            Prints out version information.\n"
	          << "        h            Prints this help screen.\n"
	          << "        <commands>   One or more command to be executed by the program.\n"
	          << "                     Note that the command must be the last argument. You\n"
	          << "                     can execute more than one command by putting quotes\n"
	          << "                     around them and separating them with a semicolon.\n"
	          << "\n"
	          << "example: " << theProgram
	          << " -q -s central.example.com -u admin -f login.scr \"servers;zones;quit\"\n"
	          << "\n"
	          << kDeprecationNote << "\n"
	          << "\n";
	std::cout.flush();
}

bool xwApplicationSkin::initialize()
{
	if (!qvProcess::initialize())
		return false;
	guts(this)->initialize();
	buildCommandMaps();
	// The central servers' keys are kept across runs, so that a server that answers with another
	// key is refused before the password goes to it.
	const std::string theKeyFile = knownServersFile();
	if (!theKeyFile.empty() && !qvServerKeyStore::defaultStore().setKeyFile(theKeyFile) && qvInfoLog::wants(0))
		qvInfoLog::slog(0, "The recorded keys of the central servers in \"%s\" cannot be read; the keys of this "
		                   "run are not recorded.",
		                theKeyFile.c_str());
	return true;
}

std::string xwApplicationSkin::knownServersFile()
{
	std::string theState;
	const char* const theStateHome = std::getenv("XDG_STATE_HOME");
	if (theStateHome && theStateHome[0] == '/')
		theState = theStateHome;
	else
	{
		std::string theHome;
		const char* const theHomeVariable = std::getenv("HOME");
		if (theHomeVariable && theHomeVariable[0] == '/')
			theHome = theHomeVariable;
		else
		{
			struct passwd theEntry;
			struct passwd* theResult = nullptr;
			std::vector<char> theBuffer(16384);
			if (::getpwuid_r(::getuid(), &theEntry, theBuffer.data(), theBuffer.size(), &theResult) == 0 && theResult &&
			    theResult->pw_dir && theResult->pw_dir[0] == '/')
				theHome = theResult->pw_dir;
		}
		if (theHome.empty())
			return std::string();
		theState = theHome + "/.local/state";
	}
	while (theState.size() > 1 && theState.back() == '/')
		theState.pop_back();
	return theState + "/qvcmd/known_servers";
}

void xwApplicationSkin::buildCommandMaps()
{
	itsCommands.clear();
	itsCommandStrings.clear();
	for (const commandEntry& theEntry : gCommands)
	{
		const commandEntry* const theCommand = &theEntry;
		if (qvInfoLog::itsCurrentLogLevel.load() > 5)
			qvAssert(itsCommands.find(theCommand->commandID) == itsCommands.end());
		itsCommands[theCommand->commandID] = theCommand;
		const std::string theNames = theCommand->names ? theCommand->names : "";
		size_t theStart = 0;
		for (;;)
		{
			const size_t theBar = theNames.find('|', theStart);
			const std::string cmdName = qvStringUtils::lowercase(theNames.substr(theStart, theBar - theStart));
			if (qvInfoLog::itsCurrentLogLevel.load() > 5)
				qvAssert(itsCommandStrings.find(cmdName) == itsCommandStrings.end());
			itsCommandStrings[cmdName] = theCommand->commandID;
			if (theBar == std::string::npos)
				break;
			theStart = theBar + 1;
		}
	}
}

void xwApplicationSkin::queueScriptFile(const std::string& inFileName)
{
	inputSource theSource;
	theSource.fileName = inFileName;
	itsSources.push_back(std::move(theSource));
}

// ---- the skins the framework asks for

qvControllerSkin* xwApplicationSkin::createManagerWindowSkin()
{
	return xwManagerWindowSkin::create();
}

xwZoneWindow* xwApplicationSkin::createZoneWindow(qvController* inOwner, bool inFlag)
{
	return xwZoneWindowSkin::create(inOwner, inFlag);
}

// ---- services of the loop

const xwApplicationSkin::commandEntry* xwApplicationSkin::findCommand(const std::string& inWord) const
{
	un32 theID = 0;
	if (inWord.empty())
		theID = kEmptyCommandID;
	else if (inWord[0] == '#')
		theID = kRemarkCommandID;
	else
	{
		const auto theAlias = itsCommandStrings.find(qvStringUtils::lowercase(inWord));
		if (theAlias == itsCommandStrings.end())
			return nullptr;
		theID = theAlias->second;
	}
	const auto theRow = itsCommands.find(theID);
	return theRow == itsCommands.end() ? nullptr : theRow->second;
}

void xwApplicationSkin::waitOnRunningThreads()
{
	if (!gApp || gApp->countRegisteredThreads() == 0)
		return;
	gApp->doIdle();
	qvEvent* const theAbort = qvThread::getMainThread()->getAbortEvent();
	while (gApp->countRegisteredThreads() != 0)
	{
		// The next idle step comes after the interval, or as soon as a registered thread ends.
		// A thread that has ended and is not finished yet (its pipe still holds data) is left
		// out: its done event stays raised and would end every wait at once.
		qvMultiEvent theWake(theAbort);
		for (qvProgressThread* theThread : gApp->getAllThreads())
			if (!theThread->getDoneEvent()->isRaised())
				theWake.addEvent(theThread->getDoneEvent());
		qvThread::sleep(qvApplicationSkin::kIdleInterval, &theWake, theWake.getRaiseCount(), true);
		gApp->doIdle();
	}
}

bool xwApplicationSkin::showMessages()
{
	std::string thePrefix;
	if (!itsSources.empty() && itsSources.front().stream && !itsSources.front().fileName.empty())
		thePrefix = "Error in file \"" + itsSources.front().fileName + "\", line " +
		            std::to_string(itsSources.front().lineNumber) + ". ";
	bool theShown = false;
	qvMessageReporter::messageLevel theLevel = 0;
	qvMessage theMessage;
	while (qvMessageReporter::getFirstMessage(theLevel, theMessage))
	{
		std::cout << thePrefix << kMessageLineNumber << ' ' << theMessage.buildMessage() << '\n';
		theShown = true;
	}
	std::cout.flush();
	return theShown;
}

void xwApplicationSkin::printConsoleToStdout()
{
	xwApplication* const theApplication = guts(this);
	if (!theApplication)
		return;
	for (const std::string& theLine : theApplication->getConsoleLines())
		std::cout << theLine << '\n';
	std::cout.flush();
	theApplication->clearConsole();
}

bool xwApplicationSkin::shouldPromptUser() const
{
	if (itsPromptingOff || itsQuietMode)
		return false;
	return !itsReadingFile;
}

bool xwApplicationSkin::shouldDoOutput() const
{
	if (itsQuietMode)
		return false;
	return itsSources.empty();
}

bool xwApplicationSkin::passesAccessCheck(un32 inMask, bool inDNS, bool inDHCP, bool inIPAM)
{
	const bool theDNS = (inMask & 1) == 0 || inDNS;
	const bool theDHCP = (inMask & 2) == 0 || inDHCP;
	const bool theAddressData = (inMask & 8) != 0;
	if (inMask & 4)
	{
		if (inIPAM)
			return theAddressData || (theDNS && theDHCP);
		return theAddressData && (theDNS || theDHCP);
	}
	return theAddressData || (theDNS && theDHCP);
}

std::string xwApplicationSkin::splitCommands(const std::string& inCommands)
{
	// A ';' inside double quotes is data (a TXT text, a comment), not the end of a command.
	std::string theLines = inCommands;
	bool theQuoted = false;
	for (char& theChar : theLines)
	{
		if (theChar == '"')
			theQuoted = !theQuoted;
		else if (theChar == ';' && !theQuoted)
			theChar = '\n';
	}
	return theLines;
}

// ---- the loop

void xwApplicationSkin::queueLogonLine()
{
	if (!itsServerName.empty() && (!itsUserName.empty() || itsPassword.empty()))
	{
		inputSource theSource;
		theSource.stream = std::make_unique<std::istringstream>("login " + itsServerName + " \"" + itsUserName + "\" " +
		                                                        itsPassword + "\n");
		itsSources.push_front(std::move(theSource));
	}
	else if (!itsServerName.empty() || !itsUserName.empty() || !itsPassword.empty())
	{
		qvMessageReporter::reportMessage(qvMessage(itsServerName.empty() ? "Login failed. Server name is missing."
		                                                                 : "Login failed. User name is missing."));
		// A log-on asked for and not made fails the run as a failed login does.
		itsExitCode = -1;
	}
}

void xwApplicationSkin::run()
{
	xwApplication* const theApplication = guts(this);
	// Its final set-up makes the progress window and the manager window.
	theApplication->setOwner(nullptr);
	xwManagerWindow* const theManagerWindow = theApplication->getManagerWindow();
	itsManagerWinSkin =
	    theManagerWindow ? dynamic_cast<xwManagerWindowSkin*>(theManagerWindow->getSkin()) : nullptr;
	qvAssert(itsManagerWinSkin);

	itsEndOfInput = false;
	itsCurrentCommand = nullptr;
	itsCurrentZoneWindow = nullptr;
	itsCurrentZoneName.clear();
	if (!itsCommandsString.empty())
	{
		inputSource theSource;
		theSource.stream = std::make_unique<std::istringstream>(splitCommands(itsCommandsString));
		itsSources.push_back(std::move(theSource));
	}
	queueLogonLine();

	while (!itsClosed)
	{
		if (!itsSources.empty() && itsSources.front().stream && !itsSources.front().stream->good())
		{
			itsSources.pop_front();
			itsReadingFile = false;
		}
		if (itsSources.empty() && !itsQuietMode)
		{
			static bool isFirstPrompt = true;
			if (isFirstPrompt)
			{
				isFirstPrompt = false;
				std::cerr << kDeprecationNote << std::endl;
			}
			std::cout << kPrompt << std::flush;
		}
		std::string theLine;
		bool theSuccess = false;
		try
		{
			if (readNextLine(theLine))
				theSuccess = runLine(theLine);
		}
		catch (const std::exception& theException)
		{
			qvMessageReporter::reportMessage(qvThread::exceptionToErrorMessage(theException));
		}
		itsCurrentCommand = nullptr;
		if (itsEndOfInput || needsToStop())
			tryToClose();
		waitOnRunningThreads();
		// The console lines the command's threads left (a DHCP server's log lines, say) come after
		// it, once.
		printConsoleToStdout();
		showMessages();
		// A worker thread of the command that the loop waited for and that failed fails it too.
		if (!loopThreadsSucceeded())
			theSuccess = false;
		// A failed command fails the run, whoever printed its message; quit may set another code.
		if (!theSuccess)
			itsExitCode = -1;
	}
	// Nobody logged the user off (the manager window does when it closes): the connection is
	// closed here, so that the server sees the session end, and the cache is emptied as the
	// disconnect thread empties it.
	if (gUser.isLoggedIn())
	{
		std::unique_lock<std::shared_mutex> theExclusive(gUser.getConnectionGuard());
		gUser.closeWexholdConnection(nullptr);
	}
	gConfig.clear();
	theApplication->cleanup();
}

bool xwApplicationSkin::readNextLine(std::string& outLine)
{
	outLine.clear();
	char theBuffer[kLineBufferSize];
	theBuffer[0] = '\0';
	std::istream* theStream = &std::cin;
	if (!itsSources.empty())
	{
		inputSource& theSource = itsSources.front();
		if (!theSource.stream)
		{
			auto theFile = std::make_unique<std::ifstream>();
			if (!qvStream::openInputFile(theSource.fileName, *theFile, std::ios::in))
			{
				qvMessageReporter::reportMessage(qvMessage("Error opening file \"$f\".", 'f', theSource.fileName));
				itsSources.pop_front();
				return false;
			}
			theSource.stream = std::move(theFile);
			itsReadingFile = true;
		}
		++theSource.lineNumber;
		theStream = theSource.stream.get();
	}
	else
		std::cin.clear();
	theStream->getline(theBuffer, kLineBufferSize);
	// Failed without reaching the end: the line is longer than the buffer. None of it runs; the
	// rest of it up to its line end is skipped, and the next line is read in the next round.
	if (theStream->fail() && !theStream->eof())
	{
		theStream->clear();
		theStream->ignore(std::numeric_limits<std::streamsize>::max(), '\n');
		qvMessageReporter::reportMessage(
		    qvMessage("The line is longer than $n characters.", 'n', std::to_string(kLineBufferSize - 1)));
		return false;
	}
	if (theStream == &std::cin && std::cin.fail())
	{
		itsEndOfInput = true;
		if (!itsQuietMode)
			std::cout << std::endl;
	}
	outLine = theBuffer;
	return true;
}

bool xwApplicationSkin::runLine(const std::string& inLine)
{
	size_t theStart = 0;
	while (theStart < inLine.size() && isBlankChar(inLine[theStart]))
		++theStart;
	size_t theEnd = theStart;
	while (theEnd < inLine.size() && !isBlankChar(inLine[theEnd]))
		++theEnd;
	const std::string theWord = inLine.substr(theStart, theEnd - theStart);
	std::istringstream theArguments(inLine.substr(theEnd));

	const commandEntry* const theCommand = findCommand(theWord);
	itsCurrentCommand = theCommand;
	if (!theCommand)
	{
		qvMessageReporter::reportMessage(qvMessage("Unknown command \"$c\".", 'c', theWord));
		return false;
	}
	if (theCommand->requiresLogin && !gUser.isLoggedIn())
	{
		qvMessageReporter::reportMessage(qvMessage("You must be logged in to execute this command."));
		return false;
	}
	if (theCommand->moduleMask != 0 &&
	    !passesAccessCheck(theCommand->moduleMask, gUser.canAccessDNS(), gUser.canAccessDHCP(), gUser.canAccessIPAM()))
	{
		qvMessageReporter::reportMessage(qvMessage("You do not have access to this command."));
		return false;
	}
	if (!theCommand->handler)
		return true;
	return (this->*(theCommand->handler))(theArguments);
}

void xwApplicationSkin::tryToClose()
{
	xwApplication* const theApplication = guts(this);
	// A standard input that is no terminal and has ended answers no question (its end would
	// answer Cancel for ever): the windows close without saving, as from a script file.
	const bool theInputGone = std::cin.eof() && !::isatty(STDIN_FILENO);
	const unsigned theSaveOption = (itsPromptingOff || itsQuietMode || itsReadingFile || theInputGone) ? 2 : 3;
	if (theApplication->wantsToClose(true, theSaveOption))
	{
		theApplication->attemptClose(true);
		return;
	}
	itsEndOfInput = false;
	if (needsToStop())
		getStopEvent()->lower();
}
