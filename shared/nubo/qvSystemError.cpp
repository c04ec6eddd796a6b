#include "qvSystemError.h"

#include <cerrno>
#include <cstring>

un32 qvGetLastError()
{
	return static_cast<un32>(errno);
}

std::string qvStrError(un32 inError)
{
	char theBuffer[256];
	theBuffer[0] = '\0';
	// The GNU form returns the text, which may or may not live in the buffer.
	const char* theText = strerror_r(static_cast<int>(inError), theBuffer, sizeof theBuffer);
	return theText ? theText : theBuffer;
}
