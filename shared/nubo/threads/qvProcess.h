// The object that is a program: main constructs the program's subclass on its stack and returns
// the result of execute. execute parses the command line (the options shared by every program are
// parsed here), starts the signal thread, installs the SIGINT and SIGTERM handlers, changes root,
// group and user when asked, and runs preRun, run and postRun, turning every failure into a log
// line and an exit code.
#pragma once

#include <atomic>
#include <exception>
#include <string>
#include <vector>

#include "qvTypes.h"
#include "threads/qvEvent.h"

namespace qv
{
// The identity of a program.
struct project
{
	const char* name;
	const char* second_name;
	const char* short_name;
};
}

class qvProcess
{
public:
	// One command-line word and whether a parser has used it.
	struct argument
	{
		argument() = default;
		explicit argument(const std::string& inText) : itsText(inText) {}
		std::string itsText;
		bool itsUsed = false;
	};

	enum serviceStatus
	{
		status_unknown = 0,
		status_running = 1,
		status_stopped = 2,
		status_exited = 3,
		status_fatal = 4
	};

	// Exit codes of execute besides 0, the parser's and the errno of a failed account change.
	static constexpr int kExitFailure = 1;
	static constexpr int kExitException = 100;
	static constexpr int kExitInternalError = 101;
	static constexpr int kExitPostRunFailure = 102;

	explicit qvProcess(const qv::project& inProject);
	// The client's form, without a project: both names are the console's.
	qvProcess();
	qvProcess(const qvProcess&) = delete;
	qvProcess& operator=(const qvProcess&) = delete;
	virtual ~qvProcess();

	virtual int execute(int inArgc, char* inArgv[]);
	virtual bool needsToStop() const;
	// The shared options; false when the program is not to run. Subclasses parse their own before
	// or after calling it.
	virtual bool parseMainArgs(std::vector<argument>& ioArguments);
	virtual void print_help();
	// The exit code in status mode ("-status").
	virtual int statusHealth() { return 0; }
	virtual bool initialize() { return true; }
	virtual void preRun() {}
	virtual void run() = 0;
	virtual void postRun() {}
	// Logs the exception's message at the error level.
	virtual void handleException(const std::exception& inException);
	// Raises the stop event.
	virtual void stop();

	// SIGINT and SIGTERM: stops the current process object (runs on the signal thread).
	static void signalHandler(int inSignal);
	// The value of the option at ioPosition: the rest of the word after the prefix, or the next word
	// when that is not empty and does not begin with '-' (then used and the new position). Marks the
	// option used; false when there is no value.
	static bool getArgumentData(size_t inPrefixLength, std::vector<argument>& ioArguments, size_t& ioPosition,
	                            std::string& outValue);
	// chroot to the root directory given with -t, then change into it.
	bool doChroot();
	bool setUserAndGroup();

	// Query or change a service through its control script.
	static serviceStatus getServiceScriptStatus(const std::string& inScript, const std::string& inArguments);
	static void setServiceScriptStatus(const std::string& inScript, const std::string& inArguments,
	                                   serviceStatus inStatus);

	const std::string& getName() const { return itsName; }
	const std::string& getSecondName() const { return itsSecondName; }
	const std::string& getShortName() const { return itsShortName; }
	const std::string& getVersion() const { return itsVersion; }
	const std::string& getFullVersion() const { return itsFullVersion; }
	int getExitCode() const { return itsExitCode; }
	void setExitCode(int inCode) { itsExitCode = inCode; }
	bool isForeground() const { return itsForeground; }
	void setForeground(bool inForeground) { itsForeground = inForeground; }
	bool isStatusMode() const { return itsStatusMode; }
	un32 getUserID() const { return itsUserID; }
	un32 getGroupID() const { return itsGroupID; }
	const std::string& getRootDirectory() const { return itsRootDirectory; }
	qvEvent* getStopEvent() const { return itsStopEvent; }
	std::vector<argument>& getArguments() { return itsArguments; }

	static qvProcess* getCurrentInstance() { return itsCurrentInstance.load(); }

protected:
	// Collects the words after the program name (dropping those that belong to the daemon).
	void collectArguments(int inArgc, char* inArgv[]);
	void printVersion();
	bool guardedInitialize();
	void runPhases();

	std::string itsName;
	std::string itsSecondName;
	std::string itsShortName;
	std::string itsVersion;
	std::string itsFullVersion;
	qvEvent* itsStopEvent;
	int itsExitCode = 0;
	std::string itsUserName;
	std::string itsGroupName;
	std::string itsRootDirectory;
	bool itsForeground = false;
	bool itsStatusMode = false;
	un32 itsUserID;
	un32 itsGroupID;
	un32 itsUserGroupID;
	std::vector<argument> itsArguments;

	static std::atomic<qvProcess*> itsCurrentInstance;
};
