// The platforms a program of the suite can run on, with their names and one-letter codes, and the
// description of the running system.
#pragma once

#include <string>

#include "qvTypes.h"

enum qvPlatform : un8
{
	platform_unknown = 0,
	platform_windows = 1,
	platform_macOS = 2,
	platform_linux = 3,
	platform_sunOS = 4,
	platform_macOSX = 5,
	platform_freeBSD = 6,
	platform_hpUX = 7,
	platform_windows64 = 8,
	platform_sunOSx86 = 9,
	platform_appliance = 10,
	platform_applianceArm = 11,
	platform_linux64 = 12,
	// Returned for a letter that names no platform.
	platform_none = 13
};

// The platform's name; "NONE" for any value above 12.
std::string qvPlatformAsString(qvPlatform inPlatform);
// The platform's letter; 'X' for any value above 12.
un8 qvPlatformAsUn8(qvPlatform inPlatform);
// The first platform whose letter this is ('W' is Windows, never Windows64); platform_none otherwise.
qvPlatform qvUn8AsPlatform(un8 inLetter);
// True for the suite's appliances.
bool qvPlatformIsAppliance(qvPlatform inPlatform);
// "<system> <release> (<machine>)" from uname, such as "Linux 5.10.0 (x86_64)"; "Unix" when uname fails.
std::string qvGetCurrentPlatformDescription();
