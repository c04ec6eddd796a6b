/*
 * Carries a program from its command line to its exit code. execute collects the arguments, parses
 * the shared options, installs the signal handlers and initializes; then it either reports the
 * status or changes root, group and user and runs the phases. Options mark the arguments they take
 * as used, and whatever is still unmarked after initialization is refused. Signals reach the
 * process through the current instance and only raise its stop event. Apart from that cycle, two
 * functions query or change a service by running its control script.
 */
#include "threads/qvProcess.h"

#include <cxxabi.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <sstream>

#include "debug/qvInfoLog.h"
#include "messages/qvException.h"
#include "messages/qvStandardTexts.h"
#include "net/qvIPEndpoint.h"
#include "parser/qvStreamLexer.h"
#include "qvBuildInfo.h"
#include "qvFlavour.h"
#include "qvPlatform.h"
#include "threads/qvThread.h"
#include "util/qvExec.h"
#include "util/qvStream.h"
#include "util/qvStringUtils.h"

// Lets the static signalHandler find an object. The latest constructed process is registered here,
// and the pointer is null once that one is destroyed.
std::atomic<qvProcess*> qvProcess::itsCurrentInstance{nullptr};

namespace
{
const char* const kConsoleName = "Corvane Management Console";
const char* const kIncorrectArgument = "Incorrect argument for option \"$a\".";
const char* const kRequiresArgument = "Option \"$a\" requires an argument.";

bool equalsNoCase(const std::string& inA, const char* inB)
{
	return qvStringUtils::stringCompare(inA.c_str(), inB, false) == 0;
}

char upper(char inChar)
{
	return static_cast<char>(qvStringUtils::toUpper(static_cast<unsigned char>(inChar)));
}

bool allDigits(const std::string& inText)
{
	// Nine digits at most keep the later std::stoul result within un32 (999999999 is below
	// 4294967295). A longer number is treated as a name.
	if (inText.empty() || inText.size() > 9)
		return false;
	for (char theChar : inText)
		if (theChar < '0' || theChar > '9')
			return false;
	return true;
}

void logMessage(int inLevel, const qvMessage& inMessage)
{
	if (qvInfoLog::wants(inLevel))
		qvInfoLog::slog(inLevel, inMessage);
}

const char* baseName(const char* inPath)
{
	const char* theSlash = std::strrchr(inPath, '/');
	return theSlash ? theSlash + 1 : inPath;
}

// The account database entries, through the re-entrant calls.
bool lookUpUser(const std::string& inName, bool inByNumber, un32 inNumber, un32& outUID, un32& outGID,
                std::string& outName)
{
	struct passwd theEntry;
	struct passwd* theResult = nullptr;
	std::vector<char> theBuffer(16384);
	const int theError = inByNumber ? getpwuid_r(inNumber, &theEntry, theBuffer.data(), theBuffer.size(), &theResult)
	                                : getpwnam_r(inName.c_str(), &theEntry, theBuffer.data(), theBuffer.size(), &theResult);
	// An entry that does not exist is reported as error 0 with a null result, so both are tested.
	// The outputs stay untouched on failure, and parseMainArgs relies on that for its defaults.
	if (theError != 0 || !theResult)
		return false;
	outUID = theResult->pw_uid;
	outGID = theResult->pw_gid;
	// The entry's strings live in theBuffer, so the name must be copied before the buffer goes.
	outName = theResult->pw_name;
	return true;
}

bool lookUpGroup(const std::string& inName, un32& outGID)
{
	struct group theEntry;
	struct group* theResult = nullptr;
	std::vector<char> theBuffer(65536);
	if (getgrnam_r(inName.c_str(), &theEntry, theBuffer.data(), theBuffer.size(), &theResult) != 0 || !theResult)
		return false;
	outGID = theResult->gr_gid;
	return true;
}

// The script path as one word for the shell.
std::string shellWord(const std::string& inText)
{
	std::string theWord = "'";
	for (char theChar : inText)
	{
		// Nothing can be escaped inside single quotes, so the word is closed, an escaped quote
		// added and the word reopened: it's becomes 'it'\''s'.
		if (theChar == '\'')
			theWord += "'\\''";
		else
			theWord += theChar;
	}
	return theWord + "'";
}
}

// Null project texts become empty. The stop event is the main thread's abort event, so a stop
// request also counts as an abort of that thread. The ids start as the real ids of the running
// process and change only through the options or setUserAndGroup.
qvProcess::qvProcess(const qv::project& inProject)
    : itsName(inProject.name ? inProject.name : ""), itsSecondName(inProject.second_name ? inProject.second_name : ""),
      itsShortName(inProject.short_name ? inProject.short_name : ""),
      itsVersion(qv::build_info::getVersion()),
      itsFullVersion(itsVersion + " x64 [" + qv::build_info::getShortGitHash() + "]"),
      itsStopEvent(qvThread::getMainThread()->getAbortEvent()), itsUserID(::getuid()), itsGroupID(::getgid()),
      itsUserGroupID(::getgid())
{
	itsCurrentInstance.store(this);
}

qvProcess::qvProcess() : qvProcess(qv::project{kConsoleName, kConsoleName, ""})
{
}

qvProcess::~qvProcess()
{
	// The exchange overwrites its expected value when it fails, hence the local copy. It clears
	// the pointer only if this object is still registered; a process constructed later stays in
	// place.
	qvProcess* theThis = this;
	itsCurrentInstance.compare_exchange_strong(theThis, nullptr);
}

bool qvProcess::needsToStop() const
{
	return itsStopEvent->isRaised();
}

void qvProcess::stop()
{
	itsStopEvent->raise();
}

void qvProcess::signalHandler(int inSignal)
{
	qvInfoLog::slog(6, "Got signal %i for process %i", inSignal, static_cast<int>(::getpid()));
	// Without a registered process the signal is logged and otherwise has no effect.
	if (qvProcess* theProcess = itsCurrentInstance.load())
		theProcess->stop();
}

void qvProcess::handleException(const std::exception& inException)
{
	logMessage(0, qvThread::exceptionToErrorMessage(inException));
}

// ---- the life cycle

void qvProcess::collectArguments(int inArgc, char* inArgv[])
{
	const bool theClient = qvIsClientFlavour();
	for (int i = 1; i < inArgc; ++i)
	{
		const std::string theWord = inArgv[i] ? inArgv[i] : "";
		// These switches are dropped here because no later step marks them as used, and they would
		// be refused as unknown. In a client "-f" is kept as an ordinary argument.
		if (theWord.empty() || equalsNoCase(theWord, "-debug") || (!theClient && equalsNoCase(theWord, "-f")))
			continue;
		if (equalsNoCase(theWord, "-status"))
		{
			itsStatusMode = true;
			continue;
		}
		itsArguments.emplace_back(theWord);
	}
}

int qvProcess::execute(int inArgc, char* inArgv[])
{
	itsExitCode = 0;
	// Lowered here, before the signal handlers exist, so that a stop request that comes before the
	// phases begin is not forgotten.
	itsStopEvent->lower();
	collectArguments(inArgc, inArgv);
	// A false result is not acted on yet: initialization and the network start still run, and the
	// exit code is returned further down. It is 0 after help or version and kExitFailure after a
	// refused option.
	const bool theOK = parseMainArgs(itsArguments);
	try
	{
		qvThread::Init();
	}
	catch (const std::exception& theException)
	{
		qvInfoLog::slog(0, "Unable to start the signal thread: %s", theException.what());
		return kExitFailure;
	}
	if (theOK)
		qvInfoLog::log(5, "Preparing to start.");
	if (!qvThread::setSignalHandler(SIGINT, &qvProcess::signalHandler))
	{
		qvInfoLog::log(0, "error: setting SIGINT handler");
		return kExitFailure;
	}
	if (!qvThread::setSignalHandler(SIGTERM, &qvProcess::signalHandler))
	{
		qvInfoLog::log(0, "error: setting SIGTERM handler");
		return kExitFailure;
	}
	if (inArgc > 0 && inArgv[0])
		qvStream::setStartupFileAndDirectory(inArgv[0]);
	if (!guardedInitialize())
		return itsExitCode;
	if (!qvIPEndpoint::Init())
	{
		qvInfoLog::log(0, "Unable to start network library.");
		return kExitFailure;
	}
	if (!theOK)
	{
		qvIPEndpoint::Cleanup();
		return itsExitCode;
	}
	// Runs after parsing and initialization, so an argument marked by either counts as known. A
	// plain word without a dash is refused too unless something marked it.
	for (const argument& theArgument : itsArguments)
		if (!theArgument.itsUsed)
		{
			logMessage(0, qvMessage("Unknown option \"$a\".", 'a', theArgument.itsText));
			qvIPEndpoint::Cleanup();
			return kExitFailure;
		}
	// The status report runs under the root and account the program was started with; only the
	// phases need the change. When doChroot or setUserAndGroup fails, the phases are skipped and
	// itsExitCode already holds the errno.
	if (itsStatusMode)
		itsExitCode = statusHealth();
	else if (doChroot() && setUserAndGroup())
		runPhases();
	qvIPEndpoint::Cleanup();
	return itsExitCode;
}

bool qvProcess::guardedInitialize()
{
	try
	{
		return initialize();
	}
	catch (abi::__forced_unwind&)
	{
		qvInfoLog::log(6, "This thread is being canceled.");
		// glibc cancels a thread by unwinding it with this exception and ends the whole process if
		// a handler swallows it. It therefore has its own clause ahead of the catch-all and is
		// thrown on.
		throw;
	}
	catch (const std::exception& theException)
	{
		handleException(theException);
	}
	catch (...)
	{
		qvAssert(false);
		handleException(qvException(qvStandardTexts::makeInternalErrorAt(baseName(__FILE__), __LINE__)));
	}
	return false;
}

// postRun is called even when preRun or run threw, so it must cope with work that was never begun
// or only half done. Only a thread cancellation skips it. An exception from the first two phases
// sets the exit code, and that code survives postRun unless postRun throws something that is not a
// std::exception.
void qvProcess::runPhases()
{
	try
	{
		preRun();
		run();
	}
	catch (abi::__forced_unwind&)
	{
		qvInfoLog::log(6, "This thread is being canceled.");
		throw;
	}
	catch (const std::exception& theException)
	{
		handleException(theException);
		itsExitCode = kExitException;
	}
	catch (...)
	{
		qvAssert(false);
		handleException(qvException(qvStandardTexts::makeInternalErrorAt(baseName(__FILE__), __LINE__)));
		itsExitCode = kExitInternalError;
	}
	try
	{
		postRun();
	}
	catch (abi::__forced_unwind&)
	{
		qvInfoLog::log(6, "This thread is being canceled.");
		throw;
	}
	catch (const std::exception& theException)
	{
		// A failure while tidying up is only logged and leaves the exit code of the run as it was.
		qvInfoLog::log(6, theException.what());
	}
	catch (...)
	{
		qvAssert(false);
		itsExitCode = kExitPostRunFailure;
	}
}

// ---- the shared options

bool qvProcess::getArgumentData(size_t inPrefixLength, std::vector<argument>& ioArguments, size_t& ioPosition,
                                std::string& outValue)
{
	// The prefix length counts the dash and the option letters. With length 2, "-uweb" yields
	// "web" at once, while "-u" followed by "web" takes the next word, marks it as used and moves
	// ioPosition onto it so that the caller's loop passes over it. An empty next word, or one that
	// starts with a dash, is no value and gives false. A value that is returned is never empty.
	argument& theArgument = ioArguments[ioPosition];
	theArgument.itsUsed = true;
	if (theArgument.itsText.size() > inPrefixLength)
	{
		outValue = theArgument.itsText.substr(inPrefixLength);
		return true;
	}
	const size_t theNext = ioPosition + 1;
	if (theNext >= ioArguments.size() || ioArguments[theNext].itsText.empty() ||
	    ioArguments[theNext].itsText[0] == '-')
		return false;
	ioArguments[theNext].itsUsed = true;
	outValue = ioArguments[theNext].itsText;
	ioPosition = theNext;
	return true;
}

bool qvProcess::parseMainArgs(std::vector<argument>& ioArguments)
{
	// A bad value ends the program with exit code 1, as an unknown option does.
	auto theRefuse = [this](const char* inTemplate, const char* inOption) {
		logMessage(0, qvMessage(inTemplate, 'a', inOption));
		itsExitCode = kExitFailure;
		return false;
	};
	for (size_t i = 0; i < ioArguments.size(); ++i)
	{
		argument& theArgument = ioArguments[i];
		const std::string& theText = theArgument.itsText;
		// Words without a dash and a lone "-" are left unmarked here, so they remain open to other
		// takers.
		if (theArgument.itsUsed || theText.size() < 2 || theText[0] != '-')
			continue;
		// Case does not matter, and only the leading letters choose the option; the rest is its
		// value, so "-user" is read as "-u" with the value "ser".
		const char theLetter = upper(theText[1]);
		const char theSecond = theText.size() > 2 ? upper(theText[2]) : '\0';
		std::string theValue;
		switch (theLetter)
		{
		case 'H':
		case '?':
			theArgument.itsUsed = true;
			print_help();
			return false;
		case 'V':
			theArgument.itsUsed = true;
			printVersion();
			return false;
		case 'L':
			if (theSecond == 'L')
			{
				// Only the first character of the value counts, and it exists whenever
				// getArgumentData succeeds. "-ll5" and "-ll 5" both set level 5.
				if (!getArgumentData(3, ioArguments, i, theValue) || theValue[0] < '0' || theValue[0] > '7')
					return theRefuse(kIncorrectArgument, "ll");
				qvInfoLog::itsCurrentLogLevel.store(theValue[0] - '0');
			}
			else if (theSecond == 'F')
			{
				// A missing value is no error here: "-lf" alone opens the file destination without
				// a path. Any word other than "system" and "console" is taken as the path.
				if (!getArgumentData(3, ioArguments, i, theValue))
					qvInfoLog::open(itsName.c_str(), qvInfoLog::file);
				else if (equalsNoCase(theValue, "system"))
					qvInfoLog::open(itsName.c_str(), qvInfoLog::syslog);
				else if (equalsNoCase(theValue, "console"))
					qvInfoLog::open(itsName.c_str(), qvInfoLog::console);
				else
					qvInfoLog::open(itsName.c_str(), qvInfoLog::file, theValue);
			}
			else if (theSecond == 'D')
			{
				if (!getArgumentData(3, ioArguments, i, theValue) || theValue[0] < '0' || theValue[0] > '5')
					return theRefuse(kIncorrectArgument, "dl");
			}
			break;
		case 'D':
			if (theSecond == 'L')
			{
				if (!getArgumentData(3, ioArguments, i, theValue) || theValue[0] < '0' || theValue[0] > '5')
					return theRefuse(kIncorrectArgument, "dl");
				if (theValue.size() > 4 && upper(theValue[4]) == 'F')
					qvInfoLog::open(itsName.c_str(), qvInfoLog::file);
			}
			break;
		case 'U':
		{
			if (!getArgumentData(2, ioArguments, i, theValue))
				return theRefuse(kRequiresArgument, "u");
			un32 theUID = 0, theGID = 0;
			std::string theName;
			if (allDigits(theValue))
			{
				// A numeric user needs no account entry. Without one the lookup below changes
				// nothing, so the digits serve as the name and the current group of the process as
				// the user's group.
				theUID = static_cast<un32>(std::stoul(theValue));
				theName = theValue;
				theGID = ::getgid();
				std::string theEntryName;
				// The primary group of a user given by number comes from its account entry.
				if (lookUpUser(std::string(), true, theUID, theUID, theGID, theEntryName))
					theName = theEntryName;
			}
			else if (!lookUpUser(theValue, false, 0, theUID, theGID, theName))
			{
				qvInfoLog::slog(0, "error: user \"%s\" unknown.", theValue.c_str());
				itsExitCode = kExitFailure;
				return false;
			}
			// A non-empty name is what tells setUserAndGroup that a user was asked for; the id
			// alone would not.
			itsUserName = theName;
			itsUserID = theUID;
			itsUserGroupID = theGID;
			break;
		}
		case 'G':
		{
			if (!getArgumentData(2, ioArguments, i, theValue))
				return theRefuse(kRequiresArgument, "g");
			un32 theGID = 0;
			if (allDigits(theValue))
				theGID = static_cast<un32>(std::stoul(theValue));
			else if (!lookUpGroup(theValue, theGID))
			{
				qvInfoLog::slog(0, "error: group \"%s\" unknown.", theValue.c_str());
				itsExitCode = kExitFailure;
				return false;
			}
			// Kept as typed, even when it is a number, because setUserAndGroup only tests whether
			// it is empty before it uses the id.
			itsGroupName = theValue;
			itsGroupID = theGID;
			break;
		}
		case 'T':
			if (!getArgumentData(2, ioArguments, i, theValue))
				return theRefuse(kRequiresArgument, "t");
			itsRootDirectory = theValue;
			break;
		default:
			break;
		}
	}
	return true;
}

void qvProcess::printVersion()
{
	std::cout << itsName << ", version " << itsFullVersion << std::endl;
	std::cout << "Build date: " << qv::build_info::getDate() << std::endl;
	std::cout << "Platform: " << qvGetCurrentPlatformDescription() << std::endl;
}

void qvProcess::print_help()
{
	std::cout << std::endl;
	std::cout << itsName << ", version " << itsFullVersion;
	if (!itsSecondName.empty())
		std::cout << " -- " << itsSecondName;
	std::cout << "." << std::endl;
	std::cout << "Build date: " << __DATE__ << std::endl;
	std::cout << "Platform: " << qvGetCurrentPlatformDescription() << std::endl;
	std::cout << std::endl;
}

// ---- root, group and user

bool qvProcess::doChroot()
{
	if (itsRootDirectory.empty())
		return true;
	// chroot leaves the working directory where it was, possibly outside the new root, so the
	// process must move to the new "/" as well.
	if (::chroot(itsRootDirectory.c_str()) != 0 || ::chdir("/") != 0)
	{
		// Saved first because logging may overwrite errno. The error number also becomes the exit
		// code of the program.
		itsExitCode = errno;
		qvInfoLog::slog(0, "error: chroot(%s) : %s.", itsRootDirectory.c_str(), std::strerror(itsExitCode));
		return false;
	}
	return true;
}

bool qvProcess::setUserAndGroup()
{
	// The group comes before the user: once setuid has given up root, the process may no longer
	// choose its groups.
	if (!itsGroupName.empty())
	{
		if (::setgid(itsGroupID) != 0)
		{
			itsExitCode = errno;
			qvInfoLog::slog(0, "error: setgid(%d) : %s.", static_cast<int>(itsGroupID), std::strerror(itsExitCode));
			return false;
		}
	}
	else
		itsGroupID = ::getgid();
	// Without a user the account stays as it is, and a group given by option has already been
	// applied.
	if (itsUserName.empty())
	{
		itsUserID = ::getuid();
		return true;
	}
	// An explicit group takes precedence; the user's own group is used only when none was given.
	if (itsGroupName.empty() && ::setgid(itsUserGroupID) != 0)
	{
		itsExitCode = errno;
		qvInfoLog::slog(0, "error: setgid(%d) : %s.", static_cast<int>(itsUserGroupID), std::strerror(itsExitCode));
		return false;
	}
	// Replaces the supplementary groups inherited from the starting account with those of the
	// user. The system permits this only to a privileged process, so it is left out when not
	// running as root.
	if (::geteuid() == 0 && ::initgroups(itsUserName.c_str(), itsUserGroupID) != 0)
	{
		itsExitCode = errno;
		qvInfoLog::slog(0, "error: initgroups(%s) : %s.", itsUserName.c_str(), std::strerror(itsExitCode));
		return false;
	}
	::endgrent();
	::endpwent();
	// Must stay last. Called as root it changes the real, effective and saved ids together, so the
	// process cannot return to root and the calls above would fail after it.
	if (::setuid(itsUserID) != 0)
	{
		itsExitCode = errno;
		qvInfoLog::slog(0, "error: setuid(%s) : %s.", itsUserName.c_str(), std::strerror(itsExitCode));
		return false;
	}
	return true;
}

// ---- service scripts

namespace
{
// Runs the script with a command word and the arguments; false when it failed or ended non-zero.
bool runServiceScript(const std::string& inScript, const char* inCommand, const std::string& inArguments,
                      std::string& outOutput, int& outCode)
{
	std::string theArguments = inCommand;
	if (!inArguments.empty())
		theArguments += " " + inArguments;
	qvExec theExec(10240, 10240);
	std::ostringstream theOutput;
	const bool theRan =
	    theExec.run(shellWord(inScript), theArguments, theOutput, 30000, qvThread::getCurrentThread()->getAbortEvent());
	// Output and code are handed out even when the run failed, because the callers put the code
	// into their error message.
	outOutput = theOutput.str();
	outCode = theExec.itsExitCode.load();
	return theRan && outCode == 0;
}

std::string hexCode(int inCode)
{
	// The cast makes negative codes printable: -1 gives "ffffffff" and 127 gives "7f", without a
	// prefix.
	std::ostringstream theText;
	theText << std::hex << static_cast<unsigned>(inCode);
	return theText.str();
}
}

qvProcess::serviceStatus qvProcess::getServiceScriptStatus(const std::string& inScript, const std::string& inArguments)
{
	if (inScript.empty())
		return status_unknown;
	std::string theOutput;
	int theCode = 0;
	if (!runServiceScript(inScript, "status", inArguments, theOutput, theCode))
		throw qvException(262, "Error while retrieving service status for \"$s\". Got Error: $i.", 's', inScript, 'i',
		                  hexCode(theCode));
	// The output is read word by word, and the first word that decides the state wins; the rest is
	// ignored. Output without such a word gives status_unknown.
	qvStreamLexer theLexer(theOutput);
	bool theNot = false;
	for (;;)
	{
		const int theToken = theLexer.nextToken();
		if (theToken == kTokenEOF)
			break;
		if (theToken != kTokenWord)
		{
			// Anything that is not a word separates a "not" from what follows, so the negation no
			// longer applies.
			theNot = false;
			continue;
		}
		const std::string theWord = theLexer.tokenAsString();
		// A negation reaches only the very next word: "not running" means stopped, but in "not yet
		// running" the word "yet" cancels it and the result is running.
		if (theNot && (equalsNoCase(theWord, "running") || equalsNoCase(theWord, "access")))
			return status_stopped;
		theNot = equalsNoCase(theWord, "not");
		if (theNot)
			continue;
		if (equalsNoCase(theWord, "running") || equalsNoCase(theWord, "running..."))
			return status_running;
		if (equalsNoCase(theWord, "stopped") || equalsNoCase(theWord, "unused"))
			return status_stopped;
		if (equalsNoCase(theWord, "exited"))
			return status_exited;
		if (equalsNoCase(theWord, "fatal"))
			return status_fatal;
	}
	return status_unknown;
}

void qvProcess::setServiceScriptStatus(const std::string& inScript, const std::string& inArguments,
                                       serviceStatus inStatus)
{
	// Besides running, the two accepted states both send "stop", since a script knows no separate
	// command for exited.
	qvAssert(inStatus == status_running || inStatus == status_stopped || inStatus == status_exited);
	if (inScript.empty())
		throw qvException(12289, "Could not find a control script");
	std::string theOutput;
	int theCode = 0;
	// Success means only that the script ended with code 0; the state is not queried again
	// afterwards.
	if (!runServiceScript(inScript, inStatus == status_running ? "start" : "stop", inArguments, theOutput, theCode))
		throw qvException(262, "Error while setting service status for \"$s\". Got Error: $i.", 's', inScript, 'i',
		                  hexCode(theCode));
}
