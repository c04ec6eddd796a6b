// A small program for the process and daemon tests. QV_HELPER_MODE chooses what it does; each phase
// appends a line to the file named by QV_HELPER_TRACE (when set).
#include <dirent.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "debug/qvInfoLog.h"
#include "messages/qvException.h"
#include "qvFlavour.h"
#include "threads/qvDaemon.h"
#include "threads/qvProcess.h"
#include "threads/qvThread.h"

namespace
{
std::string mode()
{
	const char* theMode = std::getenv("QV_HELPER_MODE");
	return theMode ? theMode : "";
}

void trace(const std::string& inLine)
{
	const char* thePath = std::getenv("QV_HELPER_TRACE");
	if (!thePath)
		return;
	std::ofstream theFile(thePath, std::ios::app);
	theFile << inLine << std::endl;
}

// The body shared by the program and the daemon: the phases and what the mode asks of them.
template <class Base>
class Helper : public Base
{
public:
	explicit Helper(const qv::project& inProject) : Base(inProject) {}

	bool initialize() override
	{
		trace("initialize");
		if (mode() == "init-false")
			return false;
		if (mode() == "init-throw")
			throw std::runtime_error("initialize failed");
		return true;
	}
	void preRun() override
	{
		trace("preRun");
		if (mode() == "pre-throw")
			throw qvException(2049, "Invalid input in preRun.");
	}
	void run() override
	{
		trace("run pid " + std::to_string(getpid()) + " uid " + std::to_string(getuid()) + " gid " +
		      std::to_string(getgid()) + " level " + std::to_string(qvInfoLog::itsCurrentLogLevel.load()) +
		      " log " + std::to_string(static_cast<int>(qvInfoLog::getDestination())));
		if (const char* theCwdFile = std::getenv("QV_HELPER_CWD_FILE"))
		{
			char theCwd[4096] = {};
			if (getcwd(theCwd, sizeof theCwd))
				std::ofstream(theCwdFile) << theCwd << std::endl;
		}
		const std::string theMode = mode();
		if (theMode == "run-qv")
			throw qvException(2049, "Invalid input in run.");
		if (theMode == "run-int")
			throw 42;
		if (theMode == "run-wait" || theMode.rfind("daemon", 0) == 0)
		{
			if (qvThread::FindThread("SignalThread"))
				trace("signal thread running");
			qvThread::sleep(60000, this->getStopEvent());
			trace(this->needsToStop() ? "stopped" : "timed out");
		}
	}
	void postRun() override
	{
		trace("postRun");
		if (mode() == "post-std")
			throw std::runtime_error("postRun failed");
		if (mode() == "post-int")
			throw 7;
	}
	int statusHealth() override
	{
		trace("statusHealth");
		return 7;
	}
};

int taskCount()
{
	int theCount = 0;
	if (DIR* theDir = opendir("/proc/self/task"))
	{
		while (dirent* theEntry = readdir(theDir))
			if (theEntry->d_name[0] != '.')
				++theCount;
		closedir(theDir);
	}
	return theCount;
}
}

int main(int argc, char* argv[])
{
	if (mode() == "main-thread-ends")
	{
		// Ignores SIGTERM, and its main thread ends while another thread runs on (for 300 s at most).
		::signal(SIGTERM, SIG_IGN);
		std::thread([] {
			std::this_thread::sleep_for(std::chrono::seconds(300));
			_exit(0);
		}).detach();
		trace("ready");
		pthread_exit(nullptr);
	}
	if (std::getenv("QV_HELPER_CLIENT"))
		qvSetLibraryFlavour(qvLibraryFlavour::client);
	const qv::project theProject{"qvProcessHelper", "Process test helper", "helper"};
	if (mode().rfind("daemon", 0) == 0)
	{
		const pid_t theParent = getpid();
		Helper<qvDaemon> theDaemon(theProject);
		const int theExitCode = theDaemon.execute(argc, argv);
		// The parent of a forked daemon must not have started any thread (unknown inside a new root
		// without /proc).
		if (getpid() == theParent && theExitCode == 0 && mode() == "daemon" && taskCount() > 1)
			return 42;
		return theExitCode;
	}
	Helper<qvProcess> theProcess(theProject);
	return theProcess.execute(argc, argv);
}
