// Reception of uploaded packages and their signature check.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "common/yqPackageManager.h"
#include "netobjects/qvNetReader.h"
#include "support/qvTestThread.h"
#include "yqTestSigner.h"
#include "yqUpdaterFixture.h"

namespace
{
// Each test gets a fresh manager and a fresh environment, while the uploads within one test share
// both. That sharing lets a test send a second package and see how the first one's record and file
// affect it.
class yqUploadTest : public ::testing::Test
{
protected:
	void SetUp() override { qvTestInitThreads(); }

	// Runs one reception of the payload; returns the error code.
	un16 upload(const std::vector<un8>& inPayload)
	{
		qvNetReader theReader(inPayload.data(), static_cast<un32>(inPayload.size()));
		// The preset text tells a refusal from a success: a refused upload must leave it alone, an
		// accepted one replaces it with the package's signature. itsError is not reset here, so a
		// 0 returned after an earlier failure also shows that reception cleared the old code.
		itsSignature = "unchanged";
		itsManager.recieveUpload(theReader, itsSignature, itsError);
		return itsError.itsErrorCode;
	}
	// Shorthand for a package of type 1 without additional arguments whose declared size is the
	// true one. Tests that need a wrong size, a path or arguments build the payload themselves.
	un16 upload(const std::string& inName, const std::string& inBytes, const std::string& inSignature)
	{
		return upload(yqUploadPayload(1, inName, "", inSignature, static_cast<un32>(inBytes.size()), inBytes));
	}
	// The lookup's result is dropped on purpose of brevity: for a signature without a record the
	// tests expect theInfo to read status_none.
	qvUpdaterStatus stateOf(const std::string& inSignature)
	{
		qvUploadPackageInfo theInfo;
		itsManager.getUploadPackageInfo(inSignature, theInfo);
		return theInfo.updateStatus;
	}
	std::string storedFile(const std::string& inSignature)
	{
		qvUploadPackageInfo theInfo;
		itsManager.getUploadPackageInfo(inSignature, theInfo);
		return theInfo.tmpFileName;
	}

	// Declared before itsManager, so it is constructed first and destroyed last. The tests expect
	// received packages to land in its temp() directory.
	yqUpdaterEnvironment itsEnvironment;
	yqPackageManager itsManager;
	std::string itsSignature;
	qvErrorMessage itsError;
};
}

TEST_F(yqUploadTest, SignedPackageIsStoredVerifiedAndRecorded)
{
	const std::string theBytes = "the package bytes\n";
	const std::string theSignature = yqTestSigner::sign(theBytes);
	// The directories in the name and the two blanks in the arguments matter: only the last part
	// of the name may be kept, while the arguments must come through character for character.
	ASSERT_EQ(upload(yqUploadPayload(9, "some/dir/pkg.tar", "-a  b", theSignature,
	                                 static_cast<un32>(theBytes.size()), theBytes)),
	          0)
	    << itsError.buildMessage();
	EXPECT_EQ(itsSignature, theSignature);
	const std::string theStored = itsEnvironment.inTemp("pkg.tar");
	EXPECT_EQ(yqReadFile(theStored), theBytes);
	struct stat theStat;
	ASSERT_EQ(::stat(theStored.c_str(), &theStat), 0);
	// The mask drops the file type bits of st_mode, leaving the permissions: only the owner may
	// read and write the stored package.
	EXPECT_EQ(theStat.st_mode & 0777, 0600u);

	qvUploadPackageInfo theInfo;
	ASSERT_TRUE(itsManager.getUploadPackageInfo(theSignature, theInfo));
	EXPECT_EQ(theInfo.updateType, 9u);
	EXPECT_EQ(theInfo.originalFileName, "pkg.tar");
	EXPECT_EQ(theInfo.additionalArgs, "-a  b");
	EXPECT_EQ(theInfo.fileSize, theBytes.size());
	EXPECT_EQ(theInfo.updateStatus, status_verified);
	EXPECT_EQ(theInfo.tmpFileName, theStored);
	EXPECT_EQ(theInfo.tmpDirName, "");
}

TEST_F(yqUploadTest, BadSignaturesAreRefusedAndTheFileDeleted)
{
	const std::string theBytes = "package";
	const std::string theGood = yqTestSigner::sign(theBytes);
	// A valid signature over other bytes, the right one without its first byte, the right one with
	// a zero byte added, and none at all.
	const std::string kCases[] = {yqTestSigner::sign("another package"), theGood.substr(2), theGood + "00", ""};
	for (const std::string& theSignature : kCases)
	{
		ASSERT_EQ(upload("bad.tar", theBytes, theSignature), 1541);
		EXPECT_EQ(itsError.buildMessage(),
		          "Error updating file \"" + itsEnvironment.inTemp("bad.tar") + "\". Verification failed.");
		// The signature is handed back only for an accepted package, so the preset text must
		// survive.
		EXPECT_EQ(itsSignature, "unchanged");
		EXPECT_FALSE(yqExists(itsEnvironment.inTemp("bad.tar")));
		EXPECT_EQ(stateOf(theSignature), status_none);
	}
	// Checks the whole directory rather than the one name, so a leftover under a generated name
	// would show too.
	EXPECT_TRUE(yqListDirectory(itsEnvironment.temp()).empty());
}

TEST_F(yqUploadTest, SizeLimitAndDeclaredSize)
{
	// Exactly the limit is accepted.
	const yqLargestPackages& theLargest = yqLargestPackage();
	// Guards the test data: if the limit changed and the prepared package did not, the acceptance
	// below would prove nothing about the boundary.
	ASSERT_EQ(theLargest.itsLargest.size(), yqPackageManager::kMaxPackageSize);
	const std::string& theSignature = theLargest.itsLargestSignature;
	ASSERT_EQ(upload("largest.tar", theLargest.itsLargest, theSignature), 0) << itsError.buildMessage();
	EXPECT_EQ(stateOf(theSignature), status_verified);

	// One byte more is refused before anything is written.
	const std::string& theSignature2 = theLargest.itsTooLargeSignature;
	ASSERT_EQ(upload("toolarge.tar", theLargest.itsTooLarge, theSignature2), 772);
	// The message holds the bare name, not a path in the temporary directory as a failed
	// verification does, because no file exists yet at this point.
	EXPECT_EQ(itsError.buildMessage(), "Error updating file \"toolarge.tar\". File is too large.");
	EXPECT_EQ(stateOf(theSignature2), status_none);
	EXPECT_FALSE(yqExists(itsEnvironment.inTemp("toolarge.tar")));

	// Declared 1000, sent 999 (and the other way round).
	const std::string theBytes(999, 'b');
	// The signature fits the 999 bytes, so the declared size is the only thing wrong with either
	// payload.
	const std::string theSignature3 = yqTestSigner::sign(theBytes);
	for (const un32 theDeclared : {1000u, 998u})
	{
		// A declared 1000 leaves the data one byte short, a declared 998 leaves one byte over. The
		// code 772 is the same as for a package that is too large, so only the message tells the
		// two refusals apart.
		ASSERT_EQ(upload(yqUploadPayload(1, "short.tar", "", theSignature3, theDeclared, theBytes)), 772);
		EXPECT_EQ(itsError.buildMessage(), "Got unexpected data while handling the request. The server and the client "
		                                   "might be incompatible.");
		EXPECT_EQ(stateOf(theSignature3), status_none);
		EXPECT_FALSE(yqExists(itsEnvironment.inTemp("short.tar")));
	}
}

TEST_F(yqUploadTest, SameSignatureTwiceWhileTheFirstIsWaiting)
{
	const std::string theBytes = "twice";
	const std::string theSignature = yqTestSigner::sign(theBytes);
	ASSERT_EQ(upload("twice.tar", theBytes, theSignature), 0);
	ASSERT_EQ(upload("twice.tar", theBytes, theSignature), 1545);
	EXPECT_EQ(itsError.buildMessage(),
	          "Error uploading the update package. A package with this signature already exists.");
	// The refused repeat must not disturb the record of the package that is already waiting.
	EXPECT_EQ(stateOf(theSignature), status_verified);
	// Letter case does not make another package.
	std::string theLower = theSignature;
	for (char& theChar : theLower)
		theChar = static_cast<char>(std::tolower(static_cast<unsigned char>(theChar)));
	EXPECT_EQ(upload("twice.tar", theBytes, theLower), 1545);

	// Once its file is gone, the same package is accepted again.
	::unlink(storedFile(theSignature).c_str());
	// Only the missing file differs from the refused attempt above, so it is the file's presence
	// that blocks a repeat.
	EXPECT_EQ(upload("twice.tar", theBytes, theSignature), 0) << itsError.buildMessage();
	EXPECT_EQ(stateOf(theSignature), status_verified);
}

TEST_F(yqUploadTest, TakenNameGetsAUniqueNameAndLinksAreNotFollowed)
{
	// A file and a symbolic link already at the names packages would take.
	qvTempDirectory::write(itsEnvironment.inTemp("taken.tar"), "someone's file");
	// The link's target lies outside the temporary directory. Writing through the link would
	// change it, which the check at the end of the test would show.
	const std::string theVictim = itsEnvironment.inWork("victim");
	qvTempDirectory::write(theVictim, "keep me");
	ASSERT_EQ(::symlink(theVictim.c_str(), itsEnvironment.inTemp("link.tar").c_str()), 0);

	for (const char* theName : {"taken.tar", "link.tar"})
	{
		SCOPED_TRACE(theName);
		const std::string theBytes = std::string("package of ") + theName;
		const std::string theSignature = yqTestSigner::sign(theBytes);
		ASSERT_EQ(upload(theName, theBytes, theSignature), 0) << itsError.buildMessage();
		const std::string theStored = storedFile(theSignature);
		const std::string theStoredName = theStored.substr(theStored.rfind('/') + 1);
		EXPECT_EQ(theStored.substr(0, theStored.rfind('/')), itsEnvironment.temp());
		EXPECT_EQ(theStoredName.rfind("qvtmp", 0), 0u) << theStoredName;
		// The 11 characters are "qvtmp" and six more that make the name unique, with the package's
		// own name behind them: taken.tar has 9 characters, so its stored name has 20.
		EXPECT_EQ(theStoredName.size(), 11 + std::string(theName).size()) << theStoredName;
		EXPECT_EQ(yqReadFile(theStored), theBytes);
		// The reserved empty file is gone again.
		EXPECT_FALSE(yqExists(theStored.substr(0, theStored.size() - std::string(theName).size())));
	}
	EXPECT_EQ(yqReadFile(itsEnvironment.inTemp("taken.tar")), "someone's file");
	EXPECT_EQ(yqReadFile(theVictim), "keep me");
	// The two entries that were there before and the two stored packages; a reserved file left
	// behind would raise the count.
	EXPECT_EQ(yqListDirectory(itsEnvironment.temp()).size(), 4u);
}

TEST_F(yqUploadTest, LocalPackagesAreTakenFromTheTemporaryDirectory)
{
	const std::string theBytes = "local package";
	const std::string theSignature = yqTestSigner::sign(theBytes);
	// Missing: verification fails.
	ASSERT_EQ(upload(yqUploadPayload(1, "/somewhere/local.tar", "", theSignature, 13, "")), 1541);
	EXPECT_EQ(stateOf(theSignature), status_none);

	qvTempDirectory::write(itsEnvironment.inTemp("local.tar"), theBytes);
	// The same payload as before, now with the file in place. It carries no bytes, and the 13 is
	// the length of "local package". The directory in the name is ignored: the file is looked for
	// in the temporary directory.
	ASSERT_EQ(upload(yqUploadPayload(1, "/somewhere/local.tar", "", theSignature, 13, "")), 0)
	    << itsError.buildMessage();
	// The file is used where it lies, under its plain name, without a copy under a generated one.
	EXPECT_EQ(storedFile(theSignature), itsEnvironment.inTemp("local.tar"));
	EXPECT_EQ(stateOf(theSignature), status_verified);
}

TEST_F(yqUploadTest, ANewSignatureForAFileNameReplacesTheOldPackage)
{
	const std::string theFirst = "first";
	const std::string theSecond = "second";
	const std::string theS1 = yqTestSigner::sign(theFirst);
	const std::string theS2 = yqTestSigner::sign(theSecond);
	ASSERT_EQ(upload("same.tar", theFirst, theS1), 0);
	ASSERT_EQ(upload("same.tar", theSecond, theS2), 0) << itsError.buildMessage();
	const qvUploadPackageInfoMap theMap = itsManager.getUpdateInfoMap();
	// Records are keyed by signature, so without the replacement both packages would be listed,
	// one under theS1 and one under theS2.
	ASSERT_EQ(theMap.size(), 1u);
	EXPECT_EQ(theMap.begin()->first, theS2);
	// The first package's file went before the second was stored under the plain name.
	EXPECT_EQ(storedFile(theS2), itsEnvironment.inTemp("same.tar"));
	EXPECT_EQ(yqReadFile(itsEnvironment.inTemp("same.tar")), theSecond);
	EXPECT_EQ(yqListDirectory(itsEnvironment.temp()).size(), 1u);
}

TEST_F(yqUploadTest, ShortHeaderFailsBeforeAnythingIsRecorded)
{
	std::vector<un8> thePayload = yqUploadPayload(1, "x.tar", "", "AB", 0, "");
	// With no package bytes the payload ends with its header, so dropping two bytes cuts into the
	// header itself.
	thePayload.resize(thePayload.size() - 2);
	qvNetReader theReader(thePayload.data(), static_cast<un32>(thePayload.size()));
	// A header that cannot be read leaves as an exception, not as a code in itsError, so callers
	// have to handle both.
	EXPECT_THROW(itsManager.recieveUpload(theReader, itsSignature, itsError), std::exception);
	EXPECT_TRUE(itsManager.getUpdateInfoMap().empty());
}
