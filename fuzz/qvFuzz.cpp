/*
 * Drops log lines through a handler registered once per process, on the first input, and stops the
 * run with a flushed report when a check fails.
 */
#include "qvFuzz.h"

#include "debug/qvInfoLog.h"

namespace
{
bool dropLogLine(qvInfoLogLevel, const std::string&)
{
	return true;
}
}

void qvFuzzSetUp()
{
	static const bool sDone = []
	{
		qvInfoLog::itsCurrentLogLevel.store(-1);
		qvInfoLog::registerHandler(dropLogLine, 7);
		return true;
	}();
	(void)sDone;
}

void qvFuzzFailed(const char* inFile, int inLine, const char* inExpression, const std::string& inDetail)
{
	std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n  %s\n", inFile, inLine, inExpression, inDetail.c_str());
	std::fflush(stderr);
	std::abort();
}
