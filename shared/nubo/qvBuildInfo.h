// What this build is: version, build date, build number, time stamp and source revision, fixed when
// the library is built. A build that is not given these values carries placeholders.
#pragma once

#include <string>

#include "qvTypes.h"

namespace qv
{
struct build_info
{
	// Dotted decimal numbers, such as 10.2.0.
	static const char* const version;
	// The compiler's date form: "Nov 29 2022".
	static const char* const date;
	// Decimal digits.
	static const char* const build_id;
	// Seconds since 1970-01-01 UTC in decimal.
	static const char* const timestamp;
	// 40 lower-case hexadecimal digits of the source revision.
	static const char* const git_hash;

	static std::string getVersion();
	static std::string getDate();
	static std::string getGitHash();
	// The build number; 0 when the build carries no number.
	static int32 getId();
	// The time stamp; 0 when the build carries none.
	static un32 getTimestamp();
	// The first 8 characters of the revision.
	static std::string getShortGitHash();
};
}
