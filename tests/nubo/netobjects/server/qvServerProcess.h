// The test server (tests/helpers/qvTestServer) as a child process in the foreground on a free
// loopback port with a temporary data directory, and a client request for its response types.
#pragma once

#include <sys/types.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "netobjects/qvConnectionInfo.h"
#include "netobjects/qvNetObjectHandler.h"
#include "support/qvChildProcess.h"
#include "support/qvRawRequest.h"
#include "support/qvTempDirectory.h"

namespace qvservertest
{
class ServerProcess
{
public:
	explicit ServerProcess(std::map<std::string, std::string> inEnvironment = {});
	~ServerProcess();

	// Writes preferences.cfg (before start, or to change it while the server runs; the file's
	// time is moved forward so that the server sees the change at once).
	void writePreferences(const std::string& inText);
	std::string readPreferences() const;
	// Starts the server with "-f -d <dir> -p <port> -a 127.0.0.1" and the extra arguments; true
	// once it listens.
	bool start(const std::vector<std::string>& inExtraArguments = {});
	// Sends SIGTERM and returns the exit code (-1 when it did not end within 10 s).
	int stop();
	// Sends the signal; for SIGSTOP, returns once the whole server has stopped.
	void signal(int inSignal);
	bool isRunning();
	// The server's console output.
	std::string log() const;
	// Waits up to 10 s for the text to appear in the output.
	bool waitForLog(const std::string& inText) const;

	// A client connection made with connectToServer (compression wished by default).
	qvNetObjectHandler* connect(qvConnectionInfo& outInfo, bool inCompress = true, un16 inRequiredVersion = 0);

	un16 port() const { return itsPort; }
	const qvTempDirectory& directory() const { return itsDirectory; }
	pid_t pid() const { return itsPid; }

private:
	qvTempDirectory itsDirectory;
	std::map<std::string, std::string> itsEnvironment;
	un16 itsPort = 0;
	pid_t itsPid = -1;
	int itsExitCode = -1;
};

using qvtest::HandlerDeleter;
using qvtest::HandlerPtr;
using qvtest::RawRequest;
using qvtest::runProgram;
using qvtest::runRequest;

// The test server's path.
std::string testServerPath();
}
