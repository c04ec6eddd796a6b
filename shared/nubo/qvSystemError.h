// Small helpers around the system's error numbers.
#pragma once

#include <string>

#include "qvTypes.h"

// The calling thread's last system error number (errno).
un32 qvGetLastError();
// The system's text for an error number (also for a number the system does not know).
std::string qvStrError(un32 inError);
