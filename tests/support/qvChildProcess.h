// Child processes for tests that run a real program: started from an argument vector (no
// shell) with its output in a file, and waited for within a bound.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace qvtest
{
// Starts the program with the arguments and the environment plus inEnvironment, its standard
// output and error appended to inOutput; the child's id, or -1.
pid_t spawnProcess(const std::string& inProgram, const std::vector<std::string>& inArguments,
                   const std::map<std::string, std::string>& inEnvironment, const std::string& inOutput);

// Where a child's standard streams go, and where it runs.
struct ChildStreams
{
	// Standard input read from this file; empty: inherited.
	std::string itsInput;
	// Standard output appended to this file; empty: inherited.
	std::string itsOutput;
	// Standard error appended to this file; empty: to the standard output.
	std::string itsError;
	// The working directory; empty: the test's.
	std::string itsDirectory;
	// A terminal (the slave side of a pseudo-terminal): the child's controlling terminal and all
	// three of its streams, in place of the files above; -1: none.
	int itsTerminal = -1;
};
pid_t spawnProcess(const std::string& inProgram, const std::vector<std::string>& inArguments,
                   const std::map<std::string, std::string>& inEnvironment, const ChildStreams& inStreams);
// Waits up to inTimeoutMs for the child to end: its exit code (128 + the signal when a signal
// ended it), or -1 when it is still running (or is no child).
int reapProcess(pid_t inPid, int inTimeoutMs);
// Whether the child ioPid still runs; once it has ended, its exit code goes to outExitCode (as
// reapProcess gives it) and ioPid becomes -1.
bool childIsRunning(pid_t& ioPid, int& outExitCode);
// Runs a program to its end (at most 30 s); its exit code (-1 when it did not end) and output.
int runProgram(const std::string& inProgram, const std::vector<std::string>& inArguments, std::string& outOutput);
}
