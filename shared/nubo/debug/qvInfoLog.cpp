/*
 * Takes log texts and writes them to the console, a file or syslog. slog builds the text and
 * passes it to log, which drops unwanted levels and repeated log-once texts, offers the rest to
 * the registered handlers and, if none swallows it, has write send it out. Settings, handlers and
 * the log-once cache share one state behind one mutex. log can take that mutex again while holding
 * it, so it has to be re-entrant.
 */
#include "debug/qvInfoLog.h"

#include <cxxabi.h>
#include <syslog.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>

#include "messages/qvMessage.h"
#include "threads/qvStMutex.h"
#include "threads/qvThread.h"

// Both are atomic so that wants can reject a message without the mutex. Despite its name, the
// second holds the highest level that a handler asks for.
std::atomic<int> qvInfoLog::itsCurrentLogLevel{3};
std::atomic<int> qvInfoLog::itsMinHandlerLogLevel{0};

namespace
{
constexpr size_t kLogOnceLimit = 5000;
constexpr size_t kFormatBufferSize = 2047;

// Read and changed only under qvInfoLog::mutex().
struct LogState
{
	qvInfoLog::destination itsDestination = qvInfoLog::console;
	std::string itsAppName;
	std::string itsFilename;
	// write does not look at this flag: lines logged before open or after close still go to the
	// current destination.
	bool itsLogIsOpen = false;
	bool itsSyslogOpened = false;
	bool itsCloseRegistered = false;
	std::list<qvInfoLog::logHandlerItem> itsHandlers;
	std::set<std::string> itsAlreadyLoggedMessages;
};

// Never freed: threads may log while static objects are destroyed at exit.
LogState& state()
{
	static LogState* const theState = new LogState();
	return *theState;
}

// Fixes the path early, so that a later change of directory does not move the log: in /tmp,
// "a.log" becomes "/tmp/a.log". An empty name stays empty, and a failing getcwd leaves the name
// relative.
std::string makeAbsolute(const std::string& inName)
{
	if (inName.empty() || inName[0] == '/')
		return inName;
	char theBuffer[4096];
	if (!getcwd(theBuffer, sizeof theBuffer))
		return inName;
	std::string theDir(theBuffer);
	if (theDir.empty() || theDir.back() != '/')
		theDir += '/';
	return theDir + inName;
}

void atExitClose()
{
	qvInfoLog::close();
}

// inLevel must be 0 to 7; write checks the upper bound, and the mask in log rules out negative
// values.
int syslogPriority(int inLevel)
{
	static const int kPriorities[] = {LOG_ERR,  LOG_NOTICE, LOG_WARNING, LOG_INFO,
	                                  LOG_INFO, LOG_DEBUG,  LOG_DEBUG,   LOG_DEBUG};
	return kPriorities[inLevel];
}

void appendTimeOfDay(std::string& ioLine, const std::tm& inTime)
{
	char theBuffer[16];
	std::snprintf(theBuffer, sizeof theBuffer, "%02d:%02d:%02d", inTime.tm_hour, inTime.tm_min, inTime.tm_sec);
	ioLine += theBuffer;
}

// Adds nothing below level 5. Without a current qvThread object, the id is followed by an empty
// name.
void appendThreadPart(std::string& ioLine)
{
	if (qvInfoLog::itsCurrentLogLevel.load(std::memory_order_relaxed) < 5)
		return;
	const qvThread* theThread = qvThread::getCurrentThread();
	ioLine += " [";
	ioLine += qvThread::to_string(qvThread::getCurrentThreadID());
	ioLine += ' ';
	ioLine += theThread ? theThread->getName() : std::string();
	ioLine += "] ";
}
}

qvMemMutex& qvInfoLog::mutex()
{
	static qvMemMutex* const theMutex = new qvMemMutex("qvInfoLog");
	return *theMutex;
}

void qvInfoLog::open(const char* inAppName, destination inDestination, const std::string& inFilename)
{
	qvStMutex theLock(mutex());
	LogState& theState = state();
	theState.itsDestination = inDestination;
	theState.itsAppName = inAppName ? inAppName : "";
	if (inDestination == syslog)
	{
		if (!theState.itsSyslogOpened && !theState.itsLogIsOpen)
		{
			// openlog keeps the pointer: the name lives as long as the process.
			static std::string* const theIdent = new std::string();
			*theIdent = theState.itsAppName;
			::openlog(theIdent->c_str(), LOG_PID | LOG_NOWAIT, LOG_USER);
			theState.itsSyslogOpened = true;
		}
	}
	else if (inDestination == file)
		theState.itsFilename = makeAbsolute(inFilename);
	if (!theState.itsLogIsOpen)
	{
		theState.itsLogIsOpen = true;
		if (!theState.itsCloseRegistered)
		{
			theState.itsCloseRegistered = true;
			std::atexit(atExitClose);
		}
	}
}

void qvInfoLog::open(const char* inAppName, destination inDestination)
{
	std::string theName = getLogFileName();
	open(inAppName, inDestination, theName);
}

void qvInfoLog::open(const char* inAppName, const std::string& inFilename)
{
	open(inAppName, file, inFilename);
}

void qvInfoLog::setDestination(destination inDestination)
{
	std::string theApp;
	std::string theFile;
	{
		qvStMutex theLock(mutex());
		theApp = state().itsAppName;
		theFile = state().itsFilename;
	}
	open(theApp.c_str(), inDestination, theFile);
}

qvInfoLog::destination qvInfoLog::getDestination()
{
	qvStMutex theLock(mutex());
	return state().itsDestination;
}

void qvInfoLog::close()
{
	qvStMutex theLock(mutex());
	LogState& theState = state();
	if (theState.itsLogIsOpen && theState.itsDestination == syslog)
		::closelog();
	theState.itsLogIsOpen = false;
}

bool qvInfoLog::isOpen()
{
	qvStMutex theLock(mutex());
	return state().itsLogIsOpen;
}

std::string qvInfoLog::getLogFileName()
{
	qvStMutex theLock(mutex());
	if (state().itsFilename.empty())
		state().itsFilename = makeAbsolute(kDefaultLogFilename);
	return state().itsFilename;
}

void qvInfoLog::setLogFileName(const std::string& inFilename)
{
	qvStMutex theLock(mutex());
	state().itsFilename = makeAbsolute(inFilename);
}

void qvInfoLog::registerHandler(logHandler inHandler, qvInfoLogLevel inMaxLevel)
{
	qvStMutex theLock(mutex());
	state().itsHandlers.push_back({inHandler, inMaxLevel});
	if (inMaxLevel > itsMinHandlerLogLevel.load(std::memory_order_relaxed))
		itsMinHandlerLogLevel.store(inMaxLevel, std::memory_order_relaxed);
}

// Removes every entry of the handler and works out the threshold anew: with handlers at 6 and 3,
// removing the first lowers it from 6 to 3, and removing the last gives 0.
void qvInfoLog::unRegisterHandler(logHandler inHandler)
{
	qvStMutex theLock(mutex());
	auto& theHandlers = state().itsHandlers;
	theHandlers.remove_if([inHandler](const logHandlerItem& inItem) { return inItem.itsHandler == inHandler; });
	int theMax = 0;
	for (const auto& theItem : theHandlers)
		theMax = std::max(theMax, theItem.itsMaxLevel);
	itsMinHandlerLogLevel.store(theMax, std::memory_order_relaxed);
}

std::string qvInfoLog::peerText(const std::string& inText)
{
	static constexpr char kHex[] = "0123456789ABCDEF";
	std::string theText;
	theText.reserve(std::min(inText.size(), kMaxPeerText) + 3);
	size_t theUsed = 0;
	// The size is tested before each byte, so a four-character escape begun at 511 can bring the
	// text to 515; the 3 spare bytes reserved above cover that.
	for (; theUsed < inText.size() && theText.size() < kMaxPeerText; ++theUsed)
	{
		const unsigned char theChar = static_cast<unsigned char>(inText[theUsed]);
		if (theChar == '\n')
			theText += "\\n";
		else if (theChar == '\\')
			theText += "\\\\";
		else if (theChar < 0x20 || theChar == 0x7F)
		{
			theText += "\\x";
			theText += kHex[theChar >> 4];
			theText += kHex[theChar & 0x0F];
		}
		else
			theText += static_cast<char>(theChar);
	}
	if (theUsed < inText.size())
	{
		// A UTF-8 sequence that the cut leaves incomplete goes whole.
		size_t theStart = theText.size();
		// Continuation bytes have the top bits 10, so stepping back over them finds the lead byte.
		// If the cut falls after E2 82, the text holds 2 of the 3 bytes that E2 announces, and
		// both are removed.
		while (theStart > 0 && (static_cast<unsigned char>(theText[theStart - 1]) & 0xC0) == 0x80)
			--theStart;
		if (theStart > 0 && static_cast<unsigned char>(theText[theStart - 1]) >= 0xC0)
		{
			const unsigned char theLead = static_cast<unsigned char>(theText[theStart - 1]);
			const size_t theLength = theLead >= 0xF0 ? 4 : theLead >= 0xE0 ? 3 : 2;
			if (theText.size() - (theStart - 1) < theLength)
				theText.resize(theStart - 1);
		}
		theText += "...";
	}
	return theText;
}

const char* qvInfoLog::levelName(qvInfoLogLevel inLevel)
{
	static const char* const kNames[] = {"error", "notice", "warning", "info", "info", "debug", "debug", "debug"};
	return (inLevel >= 0 && inLevel < 8) ? kNames[inLevel] : "";
}

std::string qvInfoLog::consoleLine(const std::string& inText, std::time_t inNow)
{
	std::tm theTime{};
	localtime_r(&inNow, &theTime);
	std::string theLine;
	theLine.reserve(inText.size() + 48);
	appendTimeOfDay(theLine, theTime);
	appendThreadPart(theLine);
	theLine += ' ';
	theLine += inText;
	return theLine;
}

// On 7 March, level 0 and application "app" give "Mar 7 09:05:07 error app:  text" when the thread
// part is empty. Month names do not follow the locale.
std::string qvInfoLog::fileLine(qvInfoLogLevel inLevel, const std::string& inText, std::time_t inNow)
{
	static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
	                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
	std::tm theTime{};
	localtime_r(&inNow, &theTime);
	std::string theLine;
	theLine.reserve(inText.size() + 64);
	theLine += kMonths[theTime.tm_mon];
	theLine += ' ';
	theLine += std::to_string(theTime.tm_mday);
	theLine += ' ';
	appendTimeOfDay(theLine, theTime);
	theLine += ' ';
	theLine += levelName(inLevel & 0x7F);
	theLine += ' ';
	std::string theApp;
	{
		qvStMutex theLock(mutex());
		theApp = state().itsAppName;
	}
	if (!theApp.empty())
	{
		theLine += theApp;
		theLine += ": ";
	}
	appendThreadPart(theLine);
	theLine += ' ';
	theLine += inText;
	return theLine;
}

size_t qvInfoLog::loggedOnceCount()
{
	qvStMutex theLock(mutex());
	return state().itsAlreadyLoggedMessages.size();
}

void qvInfoLog::log(qvInfoLogLevel inLevel, const char* inText)
{
	log(inLevel, std::string(inText ? inText : ""));
}

void qvInfoLog::log(qvInfoLogLevel inLevel, const std::string& inText)
{
	if (!wants(inLevel))
		return;
	const int theLevel = inLevel & 0x7F;
	try
	{
		if (inLevel & kLogOnce)
		{
			qvStMutex theLock(mutex());
			auto& theCache = state().itsAlreadyLoggedMessages;
			// The text alone is the key: repeated at another level, it is still dropped.
			if (!theCache.insert(inText).second)
				return;
			// Reached by the 5001st different text, which is itself still written. The emptied
			// cache then lets it and all earlier texts be logged once more.
			if (theCache.size() > kLogOnceLimit)
			{
				log(2, "Clearing all messages from the log_once cache as the maximum size of cache has been reached.");
				theCache.clear();
			}
		}
		{
			// Handlers run with the mutex held, so they must not register or unregister handlers,
			// which would change the list being walked.
			qvStMutex theLock(mutex());
			const auto& theHandlers = state().itsHandlers;
			if (!theHandlers.empty())
			{
				bool theSwallowed = false;
				for (const auto& theItem : theHandlers)
				{
					if (theItem.itsMaxLevel < theLevel)
						continue;
					try
					{
						// One true result keeps the line from the destination, yet the remaining
						// handlers still see it.
						if (theItem.itsHandler(theLevel, inText))
							theSwallowed = true;
					}
					catch (abi::__forced_unwind&)
					{
						if (checksEnabled())
							log(6, "This thread is being canceled.");
						// glibc cancels a thread by unwinding it with this exception and aborts
						// the process if a catch block swallows it. This clause must therefore
						// stand before catch (...) and rethrow.
						throw;
					}
					catch (...)
					{
						// A failing handler must not keep the others, or the line, from being written.
					}
				}
				if (theSwallowed)
					return;
			}
		}
		write(theLevel, inText);
	}
	catch (abi::__forced_unwind&)
	{
		throw;
	}
	catch (const std::exception&)
	{
		// Logging never throws to its caller.
	}
}

void qvInfoLog::write(int inLevel, const std::string& inText)
{
	destination theDestination;
	std::string theFilename;
	{
		qvStMutex theLock(mutex());
		theDestination = state().itsDestination;
		theFilename = state().itsFilename.empty() ? makeAbsolute(kDefaultLogFilename) : state().itsFilename;
	}
	const std::time_t theNow = std::time(nullptr);
	switch (theDestination)
	{
	case console:
	{
		std::string theLine = consoleLine(inText, theNow);
		theLine += '\n';
		qvStMutex theLock(mutex());
		std::cerr.write(theLine.data(), static_cast<std::streamsize>(theLine.size()));
		std::cerr.flush();
		break;
	}
	case file:
	{
		std::string theLine = fileLine(inLevel, inText, theNow);
		theLine += '\n';
		qvStMutex theLock(mutex());
		// Opened and closed for each line, so a file that was moved away is created anew by the
		// next one. If it cannot be opened, the line is dropped without a report.
		if (std::FILE* theFile = std::fopen(theFilename.c_str(), "a"))
		{
			std::fwrite(theLine.data(), 1, theLine.size(), theFile);
			std::fclose(theFile);
		}
		break;
	}
	case syslog:
	{
		// Levels from 8 up are reported by qvAssert and sent as debug. The "%s" below keeps
		// percent signs in the text from being read as conversions.
		int thePriority = LOG_DEBUG;
		if (inLevel < 8)
			thePriority = syslogPriority(inLevel);
		else
			qvAssert(false);
		::syslog(thePriority, "%s", inText.c_str());
		break;
	}
	default:
		break;
	}
}

// The level is checked first, so unwanted messages cost no formatting. It goes on to log with its
// kLogOnce bit, which then applies to the finished text: the same template with other arguments
// can count as new.
void qvInfoLog::slog(qvInfoLogLevel inLevel, const char* inFormat, ...)
{
	if (!wants(inLevel))
		return;
	try
	{
		errno = 0;
		// No template logs an empty line.
		char theBuffer[kFormatBufferSize];
		theBuffer[0] = '\0';
		int theResult = 0;
		if (inFormat)
		{
			va_list theArgs;
			va_start(theArgs, inFormat);
			theResult = std::vsnprintf(theBuffer, sizeof theBuffer, inFormat, theArgs);
			va_end(theArgs);
		}
		// A negative result means an encoding error; a text that is too long gives a positive one
		// and is merely cut.
		if (theResult < 0)
		{
			log(inLevel, std::string("Failing to log a message because it was malformed. Message template was (") +
			                 (inFormat ? inFormat : "") + ")");
			return;
		}
		// The last byte stays for the terminator: at most 2046 characters.
		log(inLevel, std::string(theBuffer));
	}
	catch (abi::__forced_unwind&)
	{
		if (checksEnabled())
			log(6, "This thread is being canceled.");
		throw;
	}
	catch (const std::exception&)
	{
	}
}

void qvInfoLog::slog(qvInfoLogLevel inLevel, const qvMessage& inMessage)
{
	if (!wants(inLevel))
		return;
	log(inLevel, inMessage.buildMessage());
}

// Level 5 passes whenever checksEnabled is true, as that needs a threshold above 5. qvAssert
// evaluates its expression only then, so the expression must have no side effects that the program
// needs.
void qvInfoLog::assertionFailed(const char* inFile, int inLine, const char* inExpression)
{
	slog(5, "Assertion failed.  File: %s, line: %d.  Offending command: \"%s\".", inFile, inLine, inExpression);
}

// The crash-dump hook.
bool qvDumper::doCrashDumpIfEnabled()
{
	return false;
}

namespace
{
qvDumper theNotSupportedDumper;
}
// Points to a static object, so it is never null and must not be deleted.
qvDumper* const gDumper = &theNotSupportedDumper;
