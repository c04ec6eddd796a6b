/*
 * Translates platforms to names and letters through two tables indexed by the platform's number,
 * and describes the running system from uname.
 */
#include "qvPlatform.h"

#include <sys/utsname.h>

namespace
{
constexpr un8 kLastPlatform = 12;
const char* const kPlatformNames[kLastPlatform + 1] = {
    "Unknown", "Windows", "MacOS",     "Linux",       "SunOS",          "MacOS-X", "FreeBSD",
    "HP-UX",   "Windows64", "SunOS.x86", "qvAppliance", "qvApplianceArm", "Linux64"};
// Must keep the order and length of kPlatformNames. 'W' stands at both 1 and 8.
const char kPlatformLetters[] = "UWMLSXFHWIARN";
}

std::string qvPlatformAsString(qvPlatform inPlatform)
{
	if (inPlatform > kLastPlatform)
		return "NONE";
	return kPlatformNames[inPlatform];
}

un8 qvPlatformAsUn8(qvPlatform inPlatform)
{
	if (inPlatform > kLastPlatform)
		return 'X';
	return static_cast<un8>(kPlatformLetters[inPlatform]);
}

// The first hit wins, so 'W' gives 1 and never 8. 'X' gives 5, though qvPlatformAsUn8 also returns
// it for numbers above 12.
qvPlatform qvUn8AsPlatform(un8 inLetter)
{
	for (un8 i = 0; i <= kLastPlatform; ++i)
		if (static_cast<un8>(kPlatformLetters[i]) == inLetter)
			return static_cast<qvPlatform>(i);
	return platform_none;
}

bool qvPlatformIsAppliance(qvPlatform inPlatform)
{
	return inPlatform == platform_appliance || inPlatform == platform_applianceArm;
}

std::string qvGetCurrentPlatformDescription()
{
	utsname theName{};
	if (uname(&theName) != 0)
		return "Unix";
	return std::string(theName.sysname) + " " + theName.release + " (" + theName.machine + ")";
}
