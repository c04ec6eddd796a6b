// The base of the tests that run the daemon's test build: a daemon, not yet started, with a data
// directory of its own in the test's environment. The daemon runs as root only, so without root the
// tests skip.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "support/qvTestThread.h"
#include "yqTestDaemon.h"
#include "yqTestDaemonPath.h"
#include "yqUpdaterFixture.h"

class yqDaemonFixture : public ::testing::Test
{
protected:
	void SetUp() override
	{
		qvTestInitThreads();
		if (::geteuid() != 0)
			GTEST_SKIP() << "the daemon runs as root only";
		itsData = itsEnvironment.inWork("data");
		ASSERT_EQ(::mkdir(itsData.c_str(), 0700), 0);
		itsDaemon = std::make_unique<yqTestDaemon>(QV_TEST_UPDATER_DAEMON, itsData, itsEnvironment.inWork("log"));
	}
	void TearDown() override { itsDaemon.reset(); }

	yqUpdaterEnvironment itsEnvironment;
	std::string itsData;
	std::unique_ptr<yqTestDaemon> itsDaemon;
};
