#include "threads/qvDaemon.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "debug/qvInfoLog.h"
#include "threads/qvSignalThread.h"
#include "util/qvStream.h"
#include "util/qvStringUtils.h"

namespace
{
bool isForegroundSwitch(const char* inWord)
{
	return inWord && (qvStringUtils::stringCompare(inWord, "-debug", false) == 0 ||
	                  qvStringUtils::stringCompare(inWord, "-status", false) == 0 ||
	                  qvStringUtils::stringCompare(inWord, "-f", false) == 0);
}

// Writes the process id and a line end; false when the file cannot be opened.
bool writePidFile(const std::string& inPath)
{
	const int theFD = ::open(inPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
	if (theFD < 0)
		return false;
	const std::string theText = std::to_string(static_cast<long>(::getpid())) + "\n";
	const bool theWritten = ::write(theFD, theText.data(), theText.size()) == static_cast<ssize_t>(theText.size());
	::close(theFD);
	return theWritten;
}
}

std::string qvDaemon::runDirectory()
{
	return "/var/run/" + qvStream::getStartupFileName();
}

std::string qvDaemon::pidFilePath()
{
	return runDirectory() + "/" + qvStream::getStartupFileName() + ".pid";
}

std::string qvDaemon::fallbackPidFilePath()
{
	return "/var/run/" + qvStream::getStartupFileName() + ".pid";
}

int qvDaemon::execute(int inArgc, char* inArgv[])
{
	if (inArgc > 0 && inArgv[0])
		qvStream::setStartupFileAndDirectory(inArgv[0]);
	for (int i = 1; i < inArgc; ++i)
		if (isForegroundSwitch(inArgv[i]))
		{
			setForeground(true);
			return qvProcess::execute(inArgc, inArgv);
		}

	for (int i = 1; i < inArgc; ++i)
		if (inArgv[i] && *inArgv[i])
			itsArguments.emplace_back(inArgv[i]);
	const bool theOK = parseMainArgs(itsArguments);
	for (const argument& theArgument : itsArguments)
		if (!theArgument.itsUsed)
		{
			if (qvInfoLog::wants(0))
				qvInfoLog::slog(0, qvMessage("Unknown option \"$a\".", 'a', theArgument.itsText));
			return kExitFailure;
		}
	if (!theOK)
		return itsExitCode;

	if (qvInfoLog::getDestination() == qvInfoLog::console)
		qvInfoLog::open(itsName.c_str(), qvInfoLog::syslog);
	if (!doChroot())
		return itsExitCode;

	const std::string theRunDirectory = runDirectory();
	::mkdir(theRunDirectory.c_str(), 0755);
	const bool theUser = !itsUserName.empty();
	const bool theGroup = !itsGroupName.empty();
	if (theUser || theGroup)
	{
		const int theOwner = theUser ? static_cast<int>(itsUserID) : -1;
		const int theGroupID = theGroup ? static_cast<int>(itsGroupID) : -1;
		if (::chown(theRunDirectory.c_str(), static_cast<uid_t>(theOwner), static_cast<gid_t>(theGroupID)) != 0)
			qvInfoLog::slog(0, "error: chown(%s, %d, %d) : %s.", theRunDirectory.c_str(), theOwner, theGroupID,
			                std::strerror(errno));
	}
	if (!setUserAndGroup())
		return itsExitCode;
	// The child's life cycle must not change root, group or user a second time.
	itsUserName.clear();
	itsGroupName.clear();
	itsRootDirectory.clear();

	// Only the main thread exists here: the signal thread and every other thread start in the child.
	const pid_t thePid = ::fork();
	if (thePid < 0)
	{
		qvInfoLog::slog(0, "error: forking \"%s\"", std::strerror(errno));
		return 2;
	}
	if (thePid > 0)
		return 0;

	// Signals wait (blocked, as the signal thread would have them) until their handlers are in
	// place: a SIGTERM that comes right after the pid file was written then still ends the child in
	// an orderly way and removes the file.
	sigset_t theSet;
	sigfillset(&theSet);
	for (int theSignal : qvSignalThread::kUnblockedSignals)
		sigdelset(&theSet, theSignal);
	pthread_sigmask(SIG_SETMASK, &theSet, nullptr);

	if (!qvSignal::setSignalHandler(SIGHUP, SIG_IGN))
		qvInfoLog::log(0, "error: setting SIGHUP handler");
	std::string thePidFile = pidFilePath();
	bool theHasPidFile = writePidFile(thePidFile);
	if (!theHasPidFile)
	{
		thePidFile = fallbackPidFilePath();
		theHasPidFile = writePidFile(thePidFile);
	}
	char* theProgramOnly[] = {inArgc > 0 ? inArgv[0] : nullptr, nullptr};
	const int theExitCode = qvProcess::execute(inArgc > 0 ? 1 : 0, theProgramOnly);
	if (theHasPidFile)
		::unlink(thePidFile.c_str());
	return theExitCode;
}
