// The settings of the test build of the daemon: the test key pair's public key, and the
// appliance's fixed paths looked up below the directory that QV_TEST_SYSTEM_ROOT names.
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
