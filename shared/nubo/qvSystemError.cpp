/*
 * Turns system error numbers into text and throws when a device runs short of space. The disk
 * check reads the statistics once and tests the byte limit before the share limit, so a device
 * that fails both is reported in megabytes.
 */
#include "qvSystemError.h"

#include <cerrno>
#include <cstring>

#include "messages/qvException.h"
#include "util/qvStream.h"

un32 qvGetLastError()
{
	return static_cast<un32>(errno);
}

std::string qvStrError(un32 inError)
{
	char theBuffer[256];
	// Gives the fallback below an empty text should strerror_r return null.
	theBuffer[0] = '\0';
	// The GNU form returns the text, which may or may not live in the buffer.
	const char* theText = strerror_r(static_cast<int>(inError), theBuffer, sizeof theBuffer);
	return theText ? theText : theBuffer;
}

void qvThrowIfDiskFull(const std::string& inPath, un64 inMinimumFreeBytes, bool inIgnoreMissingInfo,
                       double inMinimumFreeFraction)
{
	qvDeviceStatistics theStatistics;
	if (!qvStream::deviceStatistics(inPath, theStatistics))
	{
		if (!inIgnoreMissingInfo)
			throw qvException(1549,
			                  "Error: Information on the device hosting the file \"$f\" could not be retrieved.", 'f',
			                  inPath);
		return;
	}
	if (theStatistics.itsAvailableBytes < inMinimumFreeBytes)
	{
		// Limits under one megabyte are shown as 1 rather than 0; larger ones are rounded down, so
		// 1572864 bytes also shows 1.
		const un64 theMegabytes = inMinimumFreeBytes < 1024 * 1024 ? 1 : inMinimumFreeBytes / (1024 * 1024);
		throw qvException(1548,
		                  "Error: The free space on the device \"$f\" is below the required limit of $n megabytes.", 'f',
		                  theStatistics.itsDirectory, 'n', std::to_string(theMegabytes));
	}
	// A file system that reports no size (a pseudo file system) has no share to compare.
	if (inMinimumFreeFraction > 0.0001 && theStatistics.itsTotalBytes > 0 &&
	    static_cast<double>(theStatistics.itsAvailableBytes) / static_cast<double>(theStatistics.itsTotalBytes) <
	        inMinimumFreeFraction)
	{
		// The cast drops the fraction: a limit of 0.125 is shown as 12%.
		const un64 thePercent = static_cast<un64>(inMinimumFreeFraction * 100.0);
		throw qvException(1548, "Error: The device \"$f\" is below the required limit of $n% free space.", 'f',
		                  theStatistics.itsDirectory, 'n', std::to_string(thePercent));
	}
}
