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
// Waits up to inTimeoutMs for the child to end: its exit code (128 + the signal when a signal
// ended it), or -1 when it is still running (or is no child).
int reapProcess(pid_t inPid, int inTimeoutMs);
// Whether the child ioPid still runs; once it has ended, its exit code goes to outExitCode (as
// reapProcess gives it) and ioPid becomes -1.
bool childIsRunning(pid_t& ioPid, int& outExitCode);
// Runs a program to its end (at most 30 s); its exit code (-1 when it did not end) and output.
int runProgram(const std::string& inProgram, const std::vector<std::string>& inArguments, std::string& outOutput);
}
