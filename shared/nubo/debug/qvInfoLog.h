// The process-wide log, and the debug-level assertion lines that report failed checks.
#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <set>
#include <string>

#include "threads/qvMemMutex.h"

class qvMessage;

typedef int qvInfoLogLevel;

// Bit added to a level: write the text only the first time it is logged.
constexpr int kLogOnce = 0x80;
inline const std::string kDefaultLogFilename = "infoLog.log";

class qvInfoLog
{
public:
	enum destination
	{
		syslog = 1,
		console = 2,
		file = 3
	};

	typedef bool (*logHandler)(qvInfoLogLevel inLevel, const std::string& inText);
	struct logHandlerItem
	{
		logHandler itsHandler;
		qvInfoLogLevel itsMaxLevel;
	};

	static void open(const char* inAppName, destination inDestination, const std::string& inFilename);
	static void open(const char* inAppName, destination inDestination);
	static void open(const char* inAppName, const std::string& inFilename);
	static void setDestination(destination inDestination);
	static destination getDestination();
	static void close();
	static bool isOpen();

	static std::string getLogFileName();
	static void setLogFileName(const std::string& inFilename);

	static void registerHandler(logHandler inHandler, qvInfoLogLevel inMaxLevel);
	static void unRegisterHandler(logHandler inHandler);

	static void log(qvInfoLogLevel inLevel, const char* inText);
	static void log(qvInfoLogLevel inLevel, const std::string& inText);
	static void slog(qvInfoLogLevel inLevel, const char* inFormat, ...) __attribute__((format(printf, 2, 3)));
	static void slog(qvInfoLogLevel inLevel, const qvMessage& inMessage);

	// True when a message of this level would be written.
	static bool wants(qvInfoLogLevel inLevel)
	{
		const int theLevel = inLevel & 0x7F;
		return theLevel <= itsCurrentLogLevel.load(std::memory_order_relaxed) ||
		       theLevel <= itsMinHandlerLogLevel.load(std::memory_order_relaxed);
	}
	// True when failed checks are reported (a level above 5 is enabled).
	static bool checksEnabled()
	{
		return itsCurrentLogLevel.load(std::memory_order_relaxed) > 5 ||
		       itsMinHandlerLogLevel.load(std::memory_order_relaxed) > 5;
	}
	static void assertionFailed(const char* inFile, int inLine, const char* inExpression);

	// The level name written in file lines ("error" ... "debug"; empty from 8 up).
	static const char* levelName(qvInfoLogLevel inLevel);
	// Console and file lines as written (without the line end), for the given clock.
	static std::string consoleLine(const std::string& inText, std::time_t inNow);
	static std::string fileLine(qvInfoLogLevel inLevel, const std::string& inText, std::time_t inNow);

	// A text that came from a peer (an error text, a user name, a package name), as a log line may
	// carry it: control characters escaped ('\n' as "\\n", the other C0 characters and DEL as
	// "\\xNN", '\\' as "\\\\"), so that it can neither end the line nor pass for lines of its own,
	// and at most kMaxPeerText bytes of it, followed by "..." when it was longer.
	static std::string peerText(const std::string& inText);
	static constexpr size_t kMaxPeerText = 512;

	// Number of texts held by the log-once cache.
	static size_t loggedOnceCount();

	static std::atomic<int> itsCurrentLogLevel;
	static std::atomic<int> itsMinHandlerLogLevel;

private:
	static void write(int inLevel, const std::string& inText);
	static qvMemMutex& mutex();
};

// Reports a failed check as a debug-level line; the program goes on.
#define qvAssert(expr)                                                   \
	do                                                                     \
	{                                                                      \
		if (qvInfoLog::checksEnabled() && !(expr))                         \
			qvInfoLog::assertionFailed(__FILE__, __LINE__, #expr);         \
	} while (0)

// As qvAssert, reporting the check under the given condition text.
#define qvAssertAs(expr, text)                                           \
	do                                                                     \
	{                                                                      \
		if (qvInfoLog::checksEnabled() && !(expr))                         \
			qvInfoLog::assertionFailed(__FILE__, __LINE__, text);          \
	} while (0)

// The crash-dump hook; it does nothing on this platform.
class qvDumper
{
public:
	virtual ~qvDumper() = default;
	virtual void initialize() { itsInitialized = true; }
	virtual bool doCrashDump() { return false; }
	virtual bool doCrashDumpIfEnabled();
	virtual bool getPreviousCrashDumpFilename(std::string& outName)
	{
		outName = itsPreviousDump;
		return !outName.empty();
	}

protected:
	std::string itsPreviousDump;
	std::string itsOther;
	bool itsInitialized = false;
};

extern qvDumper* const gDumper;
