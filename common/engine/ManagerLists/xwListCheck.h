// The debug check line of the lists: written when checks are on (log level above 5); processing
// goes on.
#pragma once

#include "debug/qvInfoLog.h"

inline void xwListCheckFailed(const char* inFile, int inLine, const char* inText)
{
	if (qvInfoLog::checksEnabled())
		qvInfoLog::assertionFailed(inFile, inLine, inText);
}
