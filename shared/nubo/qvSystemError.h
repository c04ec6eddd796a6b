// Small helpers around the system's error numbers.
#pragma once

#include <string>

#include "qvTypes.h"

// The calling thread's last system error number (errno).
un32 qvGetLastError();
// The system's text for an error number (also for a number the system does not know).
std::string qvStrError(un32 inError);

// Throws 1548 when the file system that holds the path has fewer than inMinimumFreeBytes available to
// unprivileged users, or (for a fraction above 0.0001) a smaller share of its size free than
// inMinimumFreeFraction; throws 1549 when its statistics cannot be read, unless inIgnoreMissingInfo.
void qvThrowIfDiskFull(const std::string& inPath, un64 inMinimumFreeBytes, bool inIgnoreMissingInfo,
                       double inMinimumFreeFraction);
