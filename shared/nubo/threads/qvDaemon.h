// The process of a background service: parses the options, moves a console log to syslog, changes
// root, prepares the run directory, drops to the configured account, forks once and lets the child
// write its pid file and run the process life cycle. "-debug", "-f" and "-status" keep it in the
// foreground.
#pragma once

#include "threads/qvProcess.h"

class qvDaemon : public qvProcess
{
public:
	explicit qvDaemon(const qv::project& inProject) : qvProcess(inProject) {}
	~qvDaemon() override = default;

	// In the parent 0 after a successful fork; in the child (or in the foreground) the exit code
	// of the life cycle.
	int execute(int inArgc, char* inArgv[]) override;

	// "/var/run/" and the program's file name.
	static std::string runDirectory();
	// The pid file in the run directory, and the one directly under /var/run.
	static std::string pidFilePath();
	static std::string fallbackPidFilePath();
};
