// The paths of this source tree and build directory, given by the build (tests/CMakeLists.txt).
#include "support/qvTestPaths.h"

namespace qvtest
{
const char* testDataDir()
{
	return QV_TEST_SOURCE_DATA_DIR;
}

const char* testHelperDir()
{
	return QV_TEST_BUILD_HELPER_DIR;
}
} // namespace qvtest
