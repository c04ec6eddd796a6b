// The settings of the test build of the daemon: the test key pair's public key, the appliance's
// fixed paths looked up below the directory that QV_TEST_SYSTEM_ROOT names, the log-on time limit
// that QV_TEST_LOGON_TIME_LIMIT_MS sets, the storing uploads' progress interval that
// QV_TEST_STORING_PROGRESS_MS sets (both in milliseconds), the directory of their files without
// a name that QV_TEST_STORING_DIRECTORY sets (one where none can be made: the uploads collect their
// bytes in the request instead), and the address that QV_TEST_LOOPBACK_PEER_COUNTED_AS names, under
// which the connections of the peer 127.0.0.1 are counted before they log on (so that a test can
// place that peer in another network than the rest of 127/8).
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

namespace
{
// The milliseconds that the variable sets, or inDefault.
un32 milliseconds(const char* inVariable, un32 inDefault)
{
	const char* const theValue = std::getenv(inVariable);
	if (!theValue || !*theValue)
		return inDefault;
	return static_cast<un32>(std::strtoul(theValue, nullptr, 10));
}
}

un32 yqBuildSettings::logOnTimeLimit(un32 inDefault)
{
	return milliseconds("QV_TEST_LOGON_TIME_LIMIT_MS", inDefault);
}

un32 yqBuildSettings::storingProgressInterval(un32 inDefault)
{
	return milliseconds("QV_TEST_STORING_PROGRESS_MS", inDefault);
}

std::string yqBuildSettings::storingDirectory(const std::string& inDefault)
{
	const char* const theDirectory = std::getenv("QV_TEST_STORING_DIRECTORY");
	if (!theDirectory || !*theDirectory)
		return inDefault;
	return theDirectory;
}

qvIPv6 yqBuildSettings::countedAddress(const qvIPv6& inPeer)
{
	static const qvIPv6 sCountedAs = [] {
		const char* const theText = std::getenv("QV_TEST_LOOPBACK_PEER_COUNTED_AS");
		return theText && *theText ? qvIPv6::from_string(theText) : qvIPv6();
	}();
	return !sCountedAs.isZero() && inPeer == qvIPv6(127, 0, 0, 1) ? sCountedAs : inPeer;
}
