// The files of packages that the daemon did not make: a local package (an upload of the header
// only, whose file is already in the temporary directory) is taken only when it is a regular file of
// the daemon's user with one link and the declared size, only that size is read, and the daemon
// never deletes it; an installation copies a stored file only up to the size recorded.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>

#include "common/yqPackageManager.h"
#include "messages/qvException.h"
#include "netobjects/qvNetReader.h"
#include "support/qvTestThread.h"
#include "yqTestSigner.h"
#include "yqUpdaterFixture.h"

namespace
{
class yqPackageFilesTest : public ::testing::Test
{
protected:
	void SetUp() override { qvTestInitThreads(); }

	// A local package: the header only. The error code.
	un16 uploadLocal(const std::string& inName, const std::string& inSignature, un32 inDeclaredSize)
	{
		const std::vector<un8> thePayload = yqUploadPayload(1, inName, "", inSignature, inDeclaredSize, "");
		qvNetReader theReader(thePayload.data(), static_cast<un32>(thePayload.size()));
		std::string theReturned;
		itsManager.recieveUpload(theReader, theReturned, itsError);
		return itsError.itsErrorCode;
	}
	un16 upload(const std::string& inName, const std::string& inBytes, const std::string& inSignature)
	{
		const std::vector<un8> thePayload =
		    yqUploadPayload(1, inName, "", inSignature, static_cast<un32>(inBytes.size()), inBytes);
		qvNetReader theReader(thePayload.data(), static_cast<un32>(thePayload.size()));
		std::string theReturned;
		itsManager.recieveUpload(theReader, theReturned, itsError);
		return itsError.itsErrorCode;
	}
	qvErrorMessage install(const std::string& inSignature) { return yqInstall(itsManager, inSignature); }
	qvUploadPackageInfo recordOf(const std::string& inSignature) { return yqRecordOf(itsManager, inSignature); }

	yqUpdaterEnvironment itsEnvironment;
	yqPackageManager itsManager;
	qvErrorMessage itsError;
};
}

TEST_F(yqPackageFilesTest, ALocalPackageIsTakenOnlyAsAFileOfTheDaemonsOwnAndNeverDeleted)
{
	const std::string thePath = itsEnvironment.inTemp("local.tar");
	const std::string theBytes = "the local package";
	const std::string theGood = yqTestSigner::sign(theBytes);
	const std::string theBad = yqTestSigner::sign("another package");
	const un32 theSize = static_cast<un32>(theBytes.size());
	const std::string theTarget = itsEnvironment.inWork("target");
	const bool theRoot = ::geteuid() == 0;
	struct Case
	{
		const char* itsWhat;
		std::function<void()> itsPrepare;
		std::string itsSignature;
		un32 itsDeclared;
		bool itsNeedsRoot;
	};
	const auto theFile = [&] { qvTempDirectory::write(thePath, theBytes); };
	const Case kCases[] = {
	    {"another user's file, wrong signature",
	     [&] {
		     theFile();
		     ASSERT_EQ(::chown(thePath.c_str(), 65534, 65534), 0);
	     },
	     theBad, theSize, true},
	    {"another user's file, right signature",
	     [&] {
		     theFile();
		     ASSERT_EQ(::chown(thePath.c_str(), 65534, 65534), 0);
	     },
	     theGood, theSize, true},
	    {"the daemon user's file, wrong signature", theFile, theBad, theSize},
	    {"a second name elsewhere",
	     [&] {
		     theFile();
		     ASSERT_EQ(::link(thePath.c_str(), theTarget.c_str()), 0);
	     },
	     theGood, theSize},
	    {"a declared size below the file's", theFile, theGood, theSize - 1},
	    {"a declared size above the file's", theFile, theGood, theSize + 1},
	    {"a symbolic link to a package",
	     [&] {
		     qvTempDirectory::write(theTarget, theBytes);
		     ASSERT_EQ(::symlink(theTarget.c_str(), thePath.c_str()), 0);
	     },
	     theGood, theSize},
	    {"a FIFO", [&] { ASSERT_EQ(::mkfifo(thePath.c_str(), 0666), 0); }, theGood, theSize},
	    {"a directory", [&] { ASSERT_EQ(::mkdir(thePath.c_str(), 0777), 0); }, theGood, theSize},
	};
	for (const Case& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsWhat);
		if (theCase.itsNeedsRoot && !theRoot)
			continue;
		theCase.itsPrepare();
		struct stat theBefore;
		ASSERT_EQ(::lstat(thePath.c_str(), &theBefore), 0);
		const auto theStart = std::chrono::steady_clock::now();
		EXPECT_EQ(uploadLocal("local.tar", theCase.itsSignature, theCase.itsDeclared), 1541);
		EXPECT_LT(std::chrono::steady_clock::now() - theStart, std::chrono::seconds(5));
		EXPECT_EQ(itsError.buildMessage(), "Error updating file \"" + thePath + "\". Verification failed.");
		EXPECT_EQ(recordOf(theCase.itsSignature).updateStatus, status_none);
		// Still there, the same entry.
		struct stat theAfter;
		ASSERT_EQ(::lstat(thePath.c_str(), &theAfter), 0);
		EXPECT_EQ(theAfter.st_ino, theBefore.st_ino);
		if (S_ISREG(theAfter.st_mode))
		{
			EXPECT_EQ(yqReadFile(thePath), theBytes);
		}
		EXPECT_EQ(yqExists(theTarget), std::string(theCase.itsWhat).find("second name") != std::string::npos ||
		                                   std::string(theCase.itsWhat).find("link") != std::string::npos);
		::rmdir(thePath.c_str());
		::unlink(thePath.c_str());
		::unlink(theTarget.c_str());
	}

	// Taken when it is the daemon user's own; installed, it still stays where it was put.
	const std::string theRecord = itsEnvironment.inWork("local.args");
	const std::string theArchive =
	    yqReadFile(itsEnvironment.makePackage("local.tar", "local", itsEnvironment.recordingScript(theRecord)));
	const std::string theSignature = yqTestSigner::sign(theArchive);
	qvTempDirectory::write(thePath, theArchive);
	ASSERT_EQ(uploadLocal("local.tar", theSignature, static_cast<un32>(theArchive.size())), 0)
	    << itsError.buildMessage();
	EXPECT_EQ(recordOf(theSignature).tmpFileName, thePath);
	EXPECT_EQ(install(theSignature).itsErrorCode, 0);
	EXPECT_TRUE(yqExists(theRecord));
	EXPECT_EQ(recordOf(theSignature).updateStatus, status_installed);
	EXPECT_EQ(recordOf(theSignature).tmpFileName, "");
	EXPECT_EQ(yqReadFile(thePath), theArchive);

	// Taken again, then replaced by a package of the same name sent whole: it stays too.
	const std::string theAgain = theArchive + std::string(512, '\0');
	qvTempDirectory::write(thePath, theAgain);
	const std::string theAgainSignature = yqTestSigner::sign(theAgain);
	ASSERT_EQ(uploadLocal("local.tar", theAgainSignature, static_cast<un32>(theAgain.size())), 0);
	ASSERT_EQ(upload("local.tar", "sent whole", yqTestSigner::sign("sent whole")), 0) << itsError.buildMessage();
	EXPECT_EQ(yqReadFile(thePath), theAgain);
}

TEST_F(yqPackageFilesTest, AnInstallationCopiesTheStoredFileOnlyUpToItsRecordedSize)
{
	const std::string theRecord = itsEnvironment.inWork("bounded.args");
	const std::string theArchive =
	    yqReadFile(itsEnvironment.makePackage("bounded.tar", "bounded", itsEnvironment.recordingScript(theRecord)));
	const std::string theSignature = yqTestSigner::sign(theArchive);
	ASSERT_EQ(upload("bounded.tar", theArchive, theSignature), 0) << itsError.buildMessage();
	// Bytes after the package, which its signature does not cover.
	const std::string theStored = recordOf(theSignature).tmpFileName;
	qvTempDirectory::write(theStored, theArchive + "trailing bytes");
	const qvErrorMessage theError = install(theSignature);
	EXPECT_EQ(theError.itsErrorCode, 0) << theError.buildMessage();
	EXPECT_TRUE(yqExists(theRecord));
	EXPECT_EQ(recordOf(theSignature).updateStatus, status_installed);
}

TEST_F(yqPackageFilesTest, WhatTheDaemonMadeGoesAlsoWhenTheTemporaryDirectoryIsGivenWithASlash)
{
	::setenv("TMPDIR", (itsEnvironment.temp() + "/").c_str(), 1);
	yqPackageManager theManager;
	const auto theUpload = [&](const std::string& inBytes) {
		const std::string theSignature = yqTestSigner::sign(inBytes);
		const std::vector<un8> thePayload =
		    yqUploadPayload(1, "same.tar", "", theSignature, static_cast<un32>(inBytes.size()), inBytes);
		qvNetReader theReader(thePayload.data(), static_cast<un32>(thePayload.size()));
		std::string theReturned;
		theManager.recieveUpload(theReader, theReturned, itsError);
		EXPECT_EQ(itsError.itsErrorCode, 0) << itsError.buildMessage();
		return theSignature;
	};
	// A failing installation leaves its files, which the next package of the name takes along.
	const std::string theFailing =
	    theUpload(yqReadFile(itsEnvironment.makePackage("same.tar", "same", "#!/bin/sh\nexit 3\n")));
	qvErrorMessage theError;
	EXPECT_THROW(theManager.executeUpdate(theFailing, theError), qvException);
	EXPECT_EQ(yqListDirectory(itsEnvironment.temp()).size(), 2u);
	theUpload("the next package");
	EXPECT_EQ(yqListDirectory(itsEnvironment.temp()), std::vector<std::string>{"same.tar"});
}
