// The test build of the daemon that the end-to-end tests start. Its path is written by the build
// into a source of its own (tests.cmake), so that the tests' sources are the same in every clone.
#pragma once

const char* yqTestDaemonProgram();

#define QV_TEST_UPDATER_DAEMON (yqTestDaemonProgram())
