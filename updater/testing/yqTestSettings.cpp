// The settings of the test build of the daemon: the test key pair's public key, the appliance's
// fixed paths looked up below the directory that QV_TEST_SYSTEM_ROOT names, and the log-on time
// limit that QV_TEST_LOGON_TIME_LIMIT_MS sets (in milliseconds).
#include <cstdlib>

#include "common/yqBuildSettings.h"
#include "yqTestKeys.h"

const char* yqBuildSettings::updatePublicKey()
{
	return kTestUpdatePublicKey;
}

std::string yqBuildSettings::systemPath(const std::string& inFixedPath)
{
	const char* const theRoot = std::getenv("QV_TEST_SYSTEM_ROOT");
	if (!theRoot || !*theRoot)
		return inFixedPath;
	return std::string(theRoot) + inFixedPath;
}

un32 yqBuildSettings::logOnTimeLimit(un32 inDefault)
{
	const char* const theLimit = std::getenv("QV_TEST_LOGON_TIME_LIMIT_MS");
	if (!theLimit || !*theLimit)
		return inDefault;
	return static_cast<un32>(std::strtoul(theLimit, nullptr, 10));
}
