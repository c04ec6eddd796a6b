// Where the tests find their data and the programs they start. The paths belong to one source tree
// and one build directory, so they are compiled into qvTestPaths.cpp alone: every other test source
// then compiles to the same text in any clone and hits the compiler cache filled by another clone.
#pragma once

namespace qvtest
{
// tests/data of the source tree.
const char* testDataDir();
// The folder of the helper programs (tests/helpers/*.cpp).
const char* testHelperDir();
} // namespace qvtest

#define QV_TEST_DATA_DIR (::qvtest::testDataDir())
#define QV_TEST_HELPER_DIR (::qvtest::testHelperDir())
