/*
 * Holds the build's values as C strings and converts them on request; numbers are parsed anew at
 * each call, with 0 as the default.
 */
#include "qvBuildInfo.h"

#include "qvBuildConfig.h"
#include "util/qvStringUtils.h"

namespace qv
{
const char* const build_info::version = QV_VERSION_TEXT;
// Expanded when this file is compiled, so recompiling other files alone leaves the date unchanged.
const char* const build_info::date = __DATE__;
const char* const build_info::build_id = QV_BUILD_ID;
const char* const build_info::timestamp = QV_BUILD_TIMESTAMP;
const char* const build_info::git_hash = QV_GIT_HASH;

std::string build_info::getVersion()
{
	return version;
}

std::string build_info::getDate()
{
	return date;
}

std::string build_info::getGitHash()
{
	return git_hash;
}

int32 build_info::getId()
{
	return qvStringUtils::strToInt32Def(build_id, 0);
}

un32 build_info::getTimestamp()
{
	return qvStringUtils::strToUn32Def(timestamp, 0);
}

std::string build_info::getShortGitHash()
{
	// A shorter text comes back whole, and an empty one does not throw.
	return std::string(git_hash).substr(0, 8);
}
}
