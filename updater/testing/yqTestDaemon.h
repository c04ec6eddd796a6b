// Starts the test build of the daemon as a child process in the foreground on a loopback port,
// with its output in a log file, and stops it with a signal.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "qvTypes.h"

class yqTestDaemon
{
public:
	// The program, its data directory (holding preferences.cfg) and the file its output goes to.
	yqTestDaemon(const std::string& inProgram, const std::string& inDataDirectory, const std::string& inLogFile);
	// Ends a daemon still running (SIGKILL after a SIGTERM that was not obeyed).
	~yqTestDaemon();
	yqTestDaemon(const yqTestDaemon&) = delete;
	yqTestDaemon& operator=(const yqTestDaemon&) = delete;

	// Starts it with "-f -a 127.0.0.1 -p <free port> -d <data directory>" and the extra words, and
	// waits (at most 15 s) until the port accepts connections. False when it ended or never
	// listened; the log file then says why.
	bool start(const std::vector<std::string>& inExtraWords = {});
	// Starts it and waits for it to end without listening; its exit status, or -1.
	int runToEnd(const std::vector<std::string>& inWords, un32 inTimeoutMs);
	// Sends SIGTERM and waits at most the time for the process to end; its exit status, or -1.
	int stop(un32 inTimeoutMs = 20000);

	bool isRunning();
	un16 port() const { return itsPort; }
	pid_t pid() const { return itsPid; }
	std::string log() const;

	// A TCP port on 127.0.0.1 that nothing listens on now. With outReservation, the port stays
	// bound (SO_REUSEADDR, not listening) to the socket returned there until it is closed: no
	// other test process takes it meanwhile, but the daemon can still bind it.
	static un16 freePort(int* outReservation = nullptr);
	// Whether a TCP connection to 127.0.0.1 on the port is accepted.
	static bool accepts(un16 inPort);

private:
	bool spawn(const std::vector<std::string>& inWords);
	int waitForExit(un32 inTimeoutMs);

	std::string itsProgram;
	std::string itsDataDirectory;
	std::string itsLogFile;
	pid_t itsPid = -1;
	un16 itsPort = 0;
	int itsStatus = -1;
};
