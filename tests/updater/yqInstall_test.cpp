// Installation of verified packages: unpacking with tar (and gunzip) and the installer script.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/yqPackageManager.h"
#include "messages/qvException.h"
#include "netobjects/qvNetReader.h"
#include "support/qvTestThread.h"
#include "yqTestSigner.h"
#include "yqUpdaterFixture.h"

namespace
{
// While it lives, files of the process cannot grow beyond the size: a write past it fails as on a
// full disk (EFBIG, the signal that would end the process ignored).
class fileSizeLimit
{
public:
	explicit fileSizeLimit(rlim_t inSize)
	{
		::getrlimit(RLIMIT_FSIZE, &itsOld);
		struct rlimit theLimit = itsOld;
		theLimit.rlim_cur = inSize;
		itsOldHandler = ::signal(SIGXFSZ, SIG_IGN);
		itsSet = ::setrlimit(RLIMIT_FSIZE, &theLimit) == 0;
	}
	~fileSizeLimit()
	{
		::setrlimit(RLIMIT_FSIZE, &itsOld);
		::signal(SIGXFSZ, itsOldHandler);
	}
	fileSizeLimit(const fileSizeLimit&) = delete;
	fileSizeLimit& operator=(const fileSizeLimit&) = delete;
	bool isSet() const { return itsSet; }

private:
	struct rlimit itsOld;
	sighandler_t itsOldHandler;
	bool itsSet = false;
};

class yqInstallTest : public ::testing::Test
{
protected:
	void SetUp() override { qvTestInitThreads(); }

	// Uploads the package file; returns its signature.
	std::string upload(const std::string& inArchive, const std::string& inArguments)
	{
		const std::string theBytes = yqReadFile(inArchive);
		const std::string theSignature = yqTestSigner::sign(theBytes);
		const std::vector<un8> thePayload =
		    yqUploadPayload(3, inArchive.substr(inArchive.rfind('/') + 1), inArguments, theSignature,
		                    static_cast<un32>(theBytes.size()), theBytes);
		qvNetReader theReader(thePayload.data(), static_cast<un32>(thePayload.size()));
		std::string theReturned;
		qvErrorMessage theError;
		itsManager.recieveUpload(theReader, theReturned, theError);
		EXPECT_EQ(theError.itsErrorCode, 0) << theError.buildMessage();
		return theSignature;
	}
	qvErrorMessage install(const std::string& inSignature) { return yqInstall(itsManager, inSignature); }
	qvUploadPackageInfo recordOf(const std::string& inSignature) { return yqRecordOf(itsManager, inSignature); }

	yqUpdaterEnvironment itsEnvironment;
	yqPackageManager itsManager;
};
}

TEST_F(yqInstallTest, TarAndCompressedPackagesRunTheirScriptWithTheArgumentWords)
{
	for (const char* theName : {"pkg.tar", "pkg.tgz", "PKG.TGZ"})
	{
		SCOPED_TRACE(theName);
		const std::string theBase = std::string(theName).substr(0, std::string(theName).size() - 4);
		const std::string theRecord = itsEnvironment.inWork(theBase + ".args");
		const std::string theArchive =
		    itsEnvironment.makePackage(theName, theBase, itsEnvironment.recordingScript(theRecord));
		const std::string theSignature = upload(theArchive, "one  two\t\tthree  ");
		const qvErrorMessage theError = install(theSignature);
		EXPECT_EQ(theError.itsErrorCode, 0) << theError.buildMessage();
		EXPECT_EQ(yqReadFile(theRecord), "one\ntwo\nthree\n");
		const qvUploadPackageInfo theInfo = recordOf(theSignature);
		EXPECT_EQ(theInfo.updateStatus, status_installed);
		EXPECT_EQ(theInfo.tmpFileName, "");
		EXPECT_EQ(theInfo.tmpDirName, "");
		// The stored file and the directory it was unpacked in are gone.
		EXPECT_TRUE(yqListDirectory(itsEnvironment.temp()).empty());
	}
}

TEST_F(yqInstallTest, ScriptWithoutArgumentsGetsNoWords)
{
	const std::string theRecord = itsEnvironment.inWork("none.args");
	const std::string theArchive =
	    itsEnvironment.makePackage("none.tar", "none", "#!/bin/sh\necho $# > '" + theRecord + "'\n");
	const std::string theSignature = upload(theArchive, "");
	EXPECT_EQ(install(theSignature).itsErrorCode, 0);
	EXPECT_EQ(yqReadFile(theRecord), "0\n");
}

TEST_F(yqInstallTest, FailingScriptReportsItsCodeAndLeavesTheFiles)
{
	const std::string theRecord = itsEnvironment.inWork("fail.args");
	const std::string theArchive =
	    itsEnvironment.makePackage("fail.tar", "fail", itsEnvironment.recordingScript(theRecord, 3));
	const std::string theSignature = upload(theArchive, "x");
	const qvErrorMessage theError = install(theSignature);
	ASSERT_EQ(theError.itsErrorCode, 262);
	const qvUploadPackageInfo theInfo = recordOf(theSignature);
	const std::string theScript = theInfo.tmpDirName + "/run.sh";
	EXPECT_EQ(theError.buildMessage(), "Got error (3) while running '" + theScript + "' 'x' command.");
	EXPECT_EQ(theInfo.updateStatus, status_none);
	EXPECT_TRUE(yqExists(theInfo.tmpFileName));
	EXPECT_TRUE(yqExists(theScript));
	// The script ran in a private directory of the daemon.
	const std::string theInstallDirectory = theInfo.tmpDirName.substr(0, theInfo.tmpDirName.rfind('/'));
	struct stat theStat;
	ASSERT_EQ(::stat(theInstallDirectory.c_str(), &theStat), 0);
	EXPECT_EQ(theStat.st_mode & 0777, 0700u);
	EXPECT_EQ(theInstallDirectory.substr(0, itsEnvironment.temp().size() + 10), itsEnvironment.temp() + "/qvinstall");

	// A failed package is not installed again, and keeps state 0.
	EXPECT_EQ(install(theSignature).itsErrorCode, 288);
	EXPECT_EQ(recordOf(theSignature).updateStatus, status_none);

	// A new package of that name takes the old one's files away.
	const std::string theArchive2 = itsEnvironment.makePackage("fail.tar", "fail", itsEnvironment.recordingScript(theRecord));
	const std::string theSignature2 = upload(theArchive2, "");
	EXPECT_FALSE(yqExists(theInstallDirectory));
	EXPECT_EQ(install(theSignature2).itsErrorCode, 0);
	EXPECT_TRUE(yqListDirectory(itsEnvironment.temp()).empty());
}

TEST_F(yqInstallTest, RequestsThatCannotInstall)
{
	const std::string theRecord = itsEnvironment.inWork("ok.args");
	const std::string theSignature =
	    upload(itsEnvironment.makePackage("ok.tar", "ok", itsEnvironment.recordingScript(theRecord)), "");

	// No such package.
	for (const std::string theUnknown : {"", " \t ", "ABCDEF"})
	{
		const qvErrorMessage theError = install(theUnknown);
		EXPECT_EQ(theError.itsErrorCode, 772);
		EXPECT_EQ(theError.buildMessage(), "Error updating. An update for the given signature does not exist.");
	}
	// Installed once; a second request is refused and the package stays installed.
	ASSERT_EQ(install(theSignature).itsErrorCode, 0);
	const qvErrorMessage theAgain = install(theSignature);
	EXPECT_EQ(theAgain.itsErrorCode, 288);
	EXPECT_EQ(theAgain.buildMessage(),
	          "Unable to execute installer. Upload of \"ok.tar\" was not completed or already installed.");
	EXPECT_EQ(recordOf(theSignature).updateStatus, status_installed);

	// Not a tar archive by its name.
	const std::string theZip = itsEnvironment.inWork("pkg.zip");
	qvTempDirectory::write(theZip, "zip bytes");
	const std::string theZipSignature = upload(theZip, "");
	const qvErrorMessage theUnknownFile = install(theZipSignature);
	EXPECT_EQ(theUnknownFile.itsErrorCode, 772);
	EXPECT_EQ(theUnknownFile.buildMessage(), "Error updating. Unknown file \"pkg.zip\".");
	EXPECT_EQ(recordOf(theZipSignature).updateStatus, status_none);
}

TEST_F(yqInstallTest, BrokenArchiveFailsInTar)
{
	const std::string theBroken = itsEnvironment.inWork("broken.tgz");
	qvTempDirectory::write(theBroken, "this is not gzip data");
	const std::string theSignature = upload(theBroken, "");
	const qvErrorMessage theError = install(theSignature);
	EXPECT_EQ(theError.itsErrorCode, 262);
	EXPECT_EQ(theError.buildMessage().rfind("Got error (", 0), 0u) << theError.buildMessage();
	EXPECT_NE(theError.buildMessage().find(") while running 'tar' command."), std::string::npos);
	EXPECT_EQ(recordOf(theSignature).updateStatus, status_none);
	// Only the stored file is left; the private directory went.
	EXPECT_EQ(yqListDirectory(itsEnvironment.temp()).size(), 1u);
}

TEST_F(yqInstallTest, WhatIsInstalledIsWhatWasVerified)
{
	const std::string theRecord = itsEnvironment.inWork("swap.args");
	const std::string theSignature =
	    upload(itsEnvironment.makePackage("swap.tar", "swap", itsEnvironment.recordingScript(theRecord)), "");
	// The stored file is changed after its upload: the check right before unpacking refuses it.
	const std::string theEvil = itsEnvironment.makePackage("evil.tar", "swap", "#!/bin/sh\ntouch '" +
	                                                                              itsEnvironment.inWork("evil") + "'\n");
	const std::string theStored = recordOf(theSignature).tmpFileName;
	::unlink(theStored.c_str());
	qvTempDirectory::write(theStored, yqReadFile(theEvil));
	const qvErrorMessage theError = install(theSignature);
	EXPECT_EQ(theError.itsErrorCode, 1541);
	EXPECT_EQ(theError.buildMessage(), "Error updating file \"" + theStored + "\". Verification failed.");
	EXPECT_EQ(recordOf(theSignature).updateStatus, status_none);
	EXPECT_FALSE(yqExists(itsEnvironment.inWork("evil")));
	EXPECT_FALSE(yqExists(theRecord));
}

TEST_F(yqInstallTest, PlantedScriptsAreNeverRun)
{
	// The archive unpacks under another name than the package's; a directory of the package's name
	// with a script in it waits in the shared temporary directory.
	const std::string theMarker = itsEnvironment.inWork("planted-ran");
	ASSERT_EQ(::mkdir(itsEnvironment.inTemp("plant").c_str(), 0777), 0);
	yqUpdaterEnvironment::writeExecutable(itsEnvironment.inTemp("plant/run.sh"),
	                                      "#!/bin/sh\ntouch '" + theMarker + "'\n");
	const std::string theArchive = itsEnvironment.makePackage("plant.tar", "other", "#!/bin/sh\nexit 0\n");
	const std::string theSignature = upload(theArchive, "");
	const qvErrorMessage theError = install(theSignature);
	EXPECT_EQ(theError.itsErrorCode, 262);
	EXPECT_NE(theError.buildMessage().find("/plant/run.sh' '' command."), std::string::npos) << theError.buildMessage();
	EXPECT_FALSE(yqExists(theMarker));
	EXPECT_EQ(recordOf(theSignature).updateStatus, status_none);
}

// A copy that cannot be written (no room; here a file size limit below the package's size) is no
// package that fails its check: the stored package stays verified and installs once there is room.
TEST_F(yqInstallTest, ACopyThatCannotBeWrittenKeepsTheVerifiedPackage)
{
	const std::string theRecord = itsEnvironment.inWork("room.args");
	const std::string theArchive =
	    itsEnvironment.makePackage("room.tar", "room", itsEnvironment.recordingScript(theRecord));
	ASSERT_GT(yqReadFile(theArchive).size(), 4096u);
	const std::string theSignature = upload(theArchive, "");
	const std::string theStored = recordOf(theSignature).tmpFileName;
	ASSERT_EQ(theStored, itsEnvironment.inTemp("room.tar"));
	qvErrorMessage theError;
	{
		const fileSizeLimit theLimit(4096);
		ASSERT_TRUE(theLimit.isSet());
		theError = install(theSignature);
	}
	EXPECT_EQ(theError.itsErrorCode, 1541);
	const std::string theText = theError.buildMessage();
	const std::string thePrefix = "Error writing to file \"" + itsEnvironment.inTemp("qvinstall");
	EXPECT_EQ(theText.rfind(thePrefix, 0), 0u) << theText;
	EXPECT_EQ(theText.find("/room.tar\".", thePrefix.size()), thePrefix.size() + 6) << theText;
	const qvUploadPackageInfo theInfo = recordOf(theSignature);
	EXPECT_EQ(theInfo.updateStatus, status_verified);
	EXPECT_EQ(theInfo.tmpFileName, theStored);
	EXPECT_EQ(theInfo.tmpDirName, "");
	EXPECT_TRUE(yqReadFile(theStored) == yqReadFile(theArchive));
	// Only the private directory went.
	EXPECT_EQ(yqListDirectory(itsEnvironment.temp()), std::vector<std::string>{"room.tar"});
	EXPECT_FALSE(yqExists(theRecord));

	// With room again the same package installs.
	const qvErrorMessage theAgain = install(theSignature);
	EXPECT_EQ(theAgain.itsErrorCode, 0) << theAgain.buildMessage();
	EXPECT_TRUE(yqExists(theRecord));
	EXPECT_EQ(recordOf(theSignature).updateStatus, status_installed);
}

// The package, as failed, must be on disk before its installer script runs (a daemon killed during
// the script then starts with it failed). Where that write fails, the script does not run: the
// package stays verified, and the private directory, which nothing on disk names, goes.
TEST_F(yqInstallTest, AMapThatCannotBeWrittenBeforeTheScriptKeepsTheScriptFromRunning)
{
	const std::string theData = itsEnvironment.inWork("data");
	ASSERT_EQ(::mkdir(theData.c_str(), 0700), 0);
	itsManager.keepMapIn(theData);
	const std::string theKept = theData + "/" + yqPackageManager::kUpdateInfoFileName;
	const std::string theRecord = itsEnvironment.inWork("map.args");
	const std::string theSignature =
	    upload(itsEnvironment.makePackage("map.tar", "map", itsEnvironment.recordingScript(theRecord)), "");
	const std::string theStored = recordOf(theSignature).tmpFileName;
	ASSERT_EQ(theStored, itsEnvironment.inTemp("map.tar"));
	// A directory at the kept file's name: no file can take that name.
	ASSERT_TRUE(yqExists(theKept));
	ASSERT_EQ(::unlink(theKept.c_str()), 0);
	ASSERT_EQ(::mkdir(theKept.c_str(), 0700), 0);

	const qvErrorMessage theError = install(theSignature);
	EXPECT_EQ(theError.itsErrorCode, 1541);
	EXPECT_EQ(theError.buildMessage(), "Error writing to file \"" + theKept + "\".");
	EXPECT_FALSE(yqExists(theRecord));
	const qvUploadPackageInfo theInfo = recordOf(theSignature);
	EXPECT_EQ(theInfo.updateStatus, status_verified);
	EXPECT_EQ(theInfo.tmpFileName, theStored);
	EXPECT_EQ(theInfo.tmpDirName, "");
	EXPECT_EQ(yqListDirectory(itsEnvironment.temp()), std::vector<std::string>{"map.tar"});

	// Once the map can be written again the same package installs.
	ASSERT_EQ(::rmdir(theKept.c_str()), 0);
	const qvErrorMessage theAgain = install(theSignature);
	EXPECT_EQ(theAgain.itsErrorCode, 0) << theAgain.buildMessage();
	EXPECT_TRUE(yqExists(theRecord));
	EXPECT_EQ(recordOf(theSignature).updateStatus, status_installed);
}
