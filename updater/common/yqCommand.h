// Runs the programs that the daemon starts: each by its path (or a name looked up on the fixed
// search path below) with a list of argument words, never through a command interpreter, with a
// time limit and an event that ends the wait early. Each program leads a process group of its own,
// and what is left of the group when the time is up or the event is raised (the daemon's stop) is
// ended: SIGTERM, and SIGKILL after a short grace. The programs get the daemon's environment with
// the fixed search path in place of the daemon's PATH.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "qvTypes.h"
#include "threads/qvEvent.h"

class yqCommand
{
public:
	yqCommand() = delete;

	// The buffer sizes of every runner the daemon uses.
	static constexpr un32 kBufferSize = 10240;
	// The search path of the programs started: system directories only, none of them relative.
	static constexpr const char* kSearchPath = "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin";
	// How long a process group that was sent SIGTERM has before SIGKILL.
	static constexpr un32 kGraceMs = 2000;

	// The outcome of one run.
	struct result
	{
		bool itsCompleted = false; // started, its output read, and it ended within the time
		// Its exit status when it ended normally, its raw wait status when a signal ended it, the
		// system error number when it could not be started, 0 while it has not ended.
		int itsCode = 0;

		// Completed with result code 0.
		bool succeeded() const { return itsCompleted && itsCode == 0; }
	};

	// Runs the program with the words. Its standard input is the given text (none: at its end
	// at once); with an output stream its standard output and standard error are collected there,
	// else they go nowhere. With a working directory the program starts there; the daemon's own
	// stays as it is, and one that cannot be entered fails the start with the system's error. A
	// program still running when the time is up or the event is raised is not waited for any
	// further: its process group is ended, and the result is that of a run that did not complete
	// (code 0).
	static result run(const std::string& inProgram, const std::vector<std::string>& inWords,
	                  const std::string* inInput, std::ostream* outOutput, un32 inTimeout, qvEvent* inAbortEvent,
	                  const std::string& inWorkingDirectory = std::string());

	// Runs "gunzip -c <file>" with its standard output joined to the standard input of
	// "tar -xf -", both started in the working directory. The result is tar's; when tar succeeded
	// but gunzip failed, gunzip's.
	static result runGunzipIntoTar(const std::string& inArchive, un32 inTimeout, qvEvent* inAbortEvent,
	                               const std::string& inWorkingDirectory);

	// The argument words of a text: split at runs of blanks and tabs; an empty text has none.
	static std::vector<std::string> splitWords(const std::string& inText);

	// A result code in upper-case hexadecimal, as the error texts show it.
	static std::string codeText(int inCode);
};
