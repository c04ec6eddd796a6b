// The README's main job: scripts/demo.sh starts the stand-in with the demo data set, runs qvcmd on
// the demo script and returns its exit code. Its output is compared with a golden file, so that
// the demo never rots.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>

#include "qvBuildInfo.h"
#include "support/qvChildProcess.h"
#include "support/qvTempDirectory.h"
#include "util/qvStringUtils.h"
#include "xwQvcmdRun.h"

TEST(xwDemo, TheDemoScriptRunsAgainstTheStandinAsTheGoldenFileSays)
{
	const std::filesystem::path theTests(QV_CMDLINE_TEST_DIR);
	const std::string theScript = (theTests.parent_path().parent_path() / "scripts" / "demo.sh").string();
	// The build directory that holds the qvcmd under test.
	const std::string theBuild = std::filesystem::path(xwcmdtest::qvcmdBinary()).parent_path().parent_path().string();
	qvTempDirectory theDirectory;
	qvtest::ChildStreams theStreams;
	theStreams.itsInput = "/dev/null";
	theStreams.itsOutput = theDirectory / "output";
	theStreams.itsError = theDirectory / "error";
	std::map<std::string, std::string> theEnvironment = xwcmdtest::qvcmdEnvironment();
	theEnvironment["QV_BUILD_DIR"] = theBuild;
	const pid_t thePid = qvtest::spawnProcess("/bin/bash", {theScript}, theEnvironment, theStreams);
	ASSERT_GT(thePid, 0);
	const int theExitCode = qvtest::reapProcess(thePid, 60000);
	if (theExitCode < 0)
	{
		::kill(thePid, SIGKILL);
		qvtest::reapProcess(thePid, 5000);
	}
	EXPECT_EQ(theExitCode, 0) << qvTempDirectory::read(theDirectory / "error");
	const std::string theVersion =
	    qv::build_info::getVersion() + " x64 [" + qv::build_info::getShortGitHash() + "][16.32]";
	const std::string theGolden = qvStringUtils::replaceString(
	    qvTempDirectory::read((theTests / "golden" / "demo.txt").string()), "@VERSION@", theVersion, true);
	EXPECT_EQ(qvTempDirectory::read(theDirectory / "output"), theGolden);
}
