#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>

#include <future>
#include <string>
#include <thread>
#include <vector>

#include "common/yqPackageManager.h"
#include "common/yqUploadCheck.h"
#include "common/yqVerify.h"
#include "netobjects/qvCollectedBytes.h"
#include "netobjects/qvDynamicNetWriter.h"
#include "netobjects/qvNetReader.h"
#include "support/qvTempDirectory.h"
#include "support/qvTestThread.h"
#include "yqTestSigner.h"
#include "yqUpdaterFixture.h"

namespace
{
std::string packageBytes(size_t inCount)
{
	std::string theBytes(inCount, '\0');
	for (size_t i = 0; i < inCount; ++i)
		theBytes[i] = static_cast<char>((i * 7919 + (i >> 11)) & 0xFF);
	return theBytes;
}

// The upload request: update type, file name, arguments, signature, size, then the bytes.
std::string uploadRequest(const std::string& inSignature, un32 inDeclared, const std::string& inBytes)
{
	qvDynamicNetWriter theWriter(1024);
	theWriter.putUn8(1);
	theWriter.putString("p.tgz");
	theWriter.putString("-x");
	theWriter.putString(inSignature);
	theWriter.putUn32(inDeclared);
	return std::string(reinterpret_cast<const char*>(theWriter.getBuffer()), theWriter.count()) + inBytes;
}

size_t headerLength(const std::string& inSignature)
{
	return 1 + 6 + 3 + inSignature.size() + 1 + 4;
}

// A signed package of three blocks and a bit, and the same bytes with one of them changed, made and
// signed once for the tests that feed it in pieces.
struct samplePackage
{
	std::string itsBytes;
	std::string itsSignature;
	std::string itsChanged;
};

const samplePackage& sample()
{
	static const samplePackage sSample = [] {
		samplePackage thePackage;
		thePackage.itsBytes = packageBytes(3 * 1024 * 1024 + 17);
		thePackage.itsSignature = yqTestSigner::sign(thePackage.itsBytes);
		thePackage.itsChanged = thePackage.itsBytes;
		thePackage.itsChanged[2 * 1024 * 1024] ^= 1;
		return thePackage;
	}();
	return sSample;
}

// Feeds the request in pieces of the given lengths (the last one repeated), as packets arrive.
void feed(yqUploadCheck& ioCheck, qvCollectedBytes& ioRequest, const std::string& inRequest,
          const std::vector<size_t>& inPieces)
{
	size_t thePosition = 0;
	for (size_t i = 0; thePosition < inRequest.size(); ++i)
	{
		const size_t theLength = std::min(inPieces[std::min(i, inPieces.size() - 1)], inRequest.size() - thePosition);
		ioCheck.append(ioRequest, reinterpret_cast<const un8*>(inRequest.data()) + thePosition, theLength);
		thePosition += theLength;
	}
}
}

TEST(yqUploadCheck, HashesTheBytesBehindTheHeaderAsTheyArrive)
{
	const std::string& theBytes = sample().itsBytes;
	const std::string& theSignature = sample().itsSignature;
	const std::string& theChanged = sample().itsChanged;
	struct Case
	{
		const char* itsName;
		std::string itsRequest;
		std::vector<size_t> itsPieces;
		bool itsCovers;
		bool itsVerdict;
	};
	const un32 theSize = static_cast<un32>(theBytes.size());
	const Case kCases[] = {
	    // The header split over the first pieces; packets of the connection's size after it.
	    {"signed", uploadRequest(theSignature, theSize, theBytes), {3, 200, 30000}, true, true},
	    {"one piece", uploadRequest(theSignature, theSize, theBytes), {size_t(1) << 30}, true, true},
	    {"changed byte", uploadRequest(theSignature, theSize, theChanged), {30000}, true, false},
	    {"cut short", uploadRequest(theSignature, theSize, theBytes.substr(0, theBytes.size() - 1)), {30000}, true,
	     false},
	    {"more than declared", uploadRequest(theSignature, theSize - 1, theBytes), {30000}, false, false},
	    {"above the size limit", uploadRequest(theSignature, yqPackageManager::kMaxPackageSize + 1, theBytes), {30000},
	     false, false},
	    {"unusable signature", uploadRequest("ABCD", theSize, theBytes), {30000}, false, false},
	};
	for (const Case& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsName);
		qvCollectedBytes theRequest;
		yqUploadCheck theCheck;
		feed(theCheck, theRequest, theCase.itsRequest, theCase.itsPieces);
		ASSERT_EQ(std::string(reinterpret_cast<const char*>(theRequest.data()), theRequest.size()), theCase.itsRequest);
		const std::string theText = theCase.itsRequest.substr(10, theCase.itsRequest.find('\0', 10) - 10);
		EXPECT_EQ(theCheck.covers(theRequest.data(), headerLength(theText), theRequest.size(), theText),
		          theCase.itsCovers);
		if (theCase.itsCovers)
		{
			// Another place, header end, size or signature is not what the check hashed.
			EXPECT_FALSE(theCheck.covers(theRequest.data() + 1, headerLength(theText), theRequest.size(), theText));
			EXPECT_FALSE(theCheck.covers(theRequest.data(), headerLength(theText) + 1, theRequest.size(), theText));
			EXPECT_FALSE(theCheck.covers(theRequest.data(), headerLength(theText), theRequest.size() - 1, theText));
			EXPECT_FALSE(theCheck.covers(theRequest.data(), headerLength(theText), theRequest.size(), theText + "0"));
		}
		EXPECT_EQ(theCheck.verify(), theCase.itsVerdict);
		EXPECT_FALSE(theCheck.verify());
	}
}

TEST(yqUploadCheck, EndsCleanlyWhenTheRequestNeverCompletes)
{
	const std::string theBytes = packageBytes(2 * 1024 * 1024);
	const std::string theSignature = yqTestSigner::sign(theBytes);
	const std::string theRequest = uploadRequest(theSignature, static_cast<un32>(theBytes.size()), theBytes);
	{
		// Half the package, then the response goes (a cancelled or broken upload).
		qvCollectedBytes theCollected;
		yqUploadCheck theCheck;
		feed(theCheck, theCollected, theRequest.substr(0, theRequest.size() / 2), {30000});
	}
	{
		// A header that never ends within its first bytes is left to the package code.
		qvCollectedBytes theCollected;
		yqUploadCheck theCheck;
		const std::string theLong(100000, 'x');
		feed(theCheck, theCollected, std::string(1, '\x01') + theLong, {30000});
		EXPECT_FALSE(theCheck.covers(theCollected.data(), 0, theCollected.size(), ""));
		EXPECT_FALSE(theCheck.verify());
	}
}

TEST(yqUploadCheck, WriteAndVerifyChecksTheBytesWritten)
{
	qvTempDirectory theDirectory;
	const std::string theBytes = packageBytes(1024 * 1024 + 3);
	const std::string theSignature = yqTestSigner::sign(theBytes);
	const std::string thePath = theDirectory / "p.tgz";
	for (const bool theGood : {true, false})
	{
		const int theFile = ::open(thePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
		ASSERT_GE(theFile, 0);
		bool theWritten = false;
		EXPECT_EQ(qvWriteAndVerify256(theFile, theBytes.data(), theBytes.size(),
		                              theGood ? theSignature : yqTestSigner::sign("other"), theWritten),
		          theGood);
		EXPECT_TRUE(theWritten);
		::close(theFile);
		EXPECT_TRUE(qvVerifyFile256(thePath, theSignature));
	}
	// A descriptor that cannot be written: nothing is written and the verdict is false.
	const int theReadOnly = ::open(thePath.c_str(), O_RDONLY);
	ASSERT_GE(theReadOnly, 0);
	bool theWritten = true;
	EXPECT_FALSE(qvWriteAndVerify256(theReadOnly, theBytes.data(), theBytes.size(), theSignature, theWritten));
	EXPECT_FALSE(theWritten);
	::close(theReadOnly);
}

// Storing: the package bytes go through the check's few blocks into a file without a name, and the
// request keeps the header only, however large the package is.
TEST(yqUploadCheck, StoresThePackageBytesInAFileWithoutANameAsTheyArrive)
{
	qvTempDirectory theDirectory;
	const std::string& theBytes = sample().itsBytes;
	const std::string& theSignature = sample().itsSignature;
	const std::string& theChanged = sample().itsChanged;
	const un32 theSize = static_cast<un32>(theBytes.size());
	struct Case
	{
		const char* itsName;
		std::string itsRequest;
		std::vector<size_t> itsPieces;
		bool itsComplete;
		bool itsVerified;
	};
	const Case kCases[] = {
	    {"signed", uploadRequest(theSignature, theSize, theBytes), {3, 200, 30000}, true, true},
	    {"header and package in one piece", uploadRequest(theSignature, theSize, theBytes), {size_t(1) << 30}, true,
	     true},
	    {"changed byte", uploadRequest(theSignature, theSize, theChanged), {30000}, true, false},
	    {"cut short", uploadRequest(theSignature, theSize, theBytes.substr(0, theBytes.size() - 1)), {30000}, false,
	     false},
	    {"more than declared", uploadRequest(theSignature, theSize - 1, theBytes), {30000}, false, false},
	};
	for (const Case& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsName);
		qvCollectedBytes theRequest;
		yqUploadCheck theCheck;
		theCheck.storeIn(theDirectory.path());
		feed(theCheck, theRequest, theCase.itsRequest, theCase.itsPieces);
		const std::string theText = theCase.itsRequest.substr(10, theCase.itsRequest.find('\0', 10) - 10);
		const size_t theHeader = headerLength(theText);
		ASSERT_EQ(theRequest.size(), theHeader);
		EXPECT_EQ(std::string(reinterpret_cast<const char*>(theRequest.data()), theHeader),
		          theCase.itsRequest.substr(0, theHeader));
		if (theCase.itsPieces.back() == 30000)
		{
			EXPECT_LE(theRequest.capacity(), size_t(64 * 1024));
		}
		EXPECT_TRUE(theCheck.holdsBytesOf(theHeader, theHeader, theText));
		EXPECT_FALSE(theCheck.holdsBytesOf(theHeader + 1, theHeader, theText));
		EXPECT_FALSE(theCheck.holdsBytesOf(theHeader, theHeader + 1, theText));
		EXPECT_FALSE(theCheck.holdsBytesOf(theHeader, theHeader, theText + "0"));
		EXPECT_EQ(theCheck.arrivedCount(), theCase.itsRequest.size() - theHeader);
		// Nothing has a name while the bytes arrive.
		EXPECT_TRUE(yqListDirectory(theDirectory.path()).empty());

		const yqUploadCheck::outcome theOutcome = theCheck.finishStoring();
		EXPECT_EQ(theOutcome.itsComplete, theCase.itsComplete);
		EXPECT_TRUE(theOutcome.itsWritten);
		EXPECT_EQ(theOutcome.itsVerified, theCase.itsVerified);
		EXPECT_TRUE(yqListDirectory(theDirectory.path()).empty());
		if (theCase.itsComplete)
		{
			// The file holds exactly the bytes hashed, readable by its owner only.
			const std::string thePath = theDirectory / "p.tgz";
			ASSERT_TRUE(theCheck.linkTo(thePath)) << std::strerror(errno);
			EXPECT_TRUE(yqReadFile(thePath) == theCase.itsRequest.substr(theHeader));
			struct stat theStat;
			ASSERT_EQ(::stat(thePath.c_str(), &theStat), 0);
			EXPECT_EQ(theStat.st_mode & 0777, 0600u);
			::unlink(thePath.c_str());
		}
	}
}

// A stored file whose writes start failing part-way (here at a file size limit of two blocks) still
// has every block hashed and the storing ends: the bytes count as not written and not verified,
// also with more blocks behind the failure than the check holds.
TEST(yqUploadCheck, StoringEndsWithAWriteThatFailsPartWay)
{
	qvTempDirectory theDirectory;
	const std::string theBytes = packageBytes(3 * yqUploadCheck::kBlocks * yqUploadCheck::kBlockSize + 5);
	const std::string theSignature = yqTestSigner::sign(theBytes);
	const std::string theRequest = uploadRequest(theSignature, static_cast<un32>(theBytes.size()), theBytes);
	// Writes past the limit fail with EFBIG instead of raising SIGXFSZ.
	struct sigaction theIgnore = {}, theOld = {};
	theIgnore.sa_handler = SIG_IGN;
	ASSERT_EQ(::sigaction(SIGXFSZ, &theIgnore, &theOld), 0);
	struct rlimit theLimit, theOldLimit;
	ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &theOldLimit), 0);
	theLimit = theOldLimit;
	theLimit.rlim_cur = 2 * yqUploadCheck::kBlockSize;
	ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &theLimit), 0);
	yqUploadCheck::outcome theOutcome;
	{
		qvCollectedBytes theCollected;
		yqUploadCheck theCheck;
		theCheck.storeIn(theDirectory.path());
		feed(theCheck, theCollected, theRequest, {30000});
		EXPECT_EQ(theCheck.arrivedCount(), theBytes.size());
		theOutcome = theCheck.finishStoring();
	}
	::setrlimit(RLIMIT_FSIZE, &theOldLimit);
	::sigaction(SIGXFSZ, &theOld, nullptr);
	EXPECT_TRUE(theOutcome.itsComplete);
	EXPECT_FALSE(theOutcome.itsWritten);
	EXPECT_FALSE(theOutcome.itsVerified);
	EXPECT_TRUE(yqListDirectory(theDirectory.path()).empty());
}

TEST(yqUploadCheck, StoringDropsAPackageAboveTheLimitAndLeavesALocalPackageAlone)
{
	qvTempDirectory theDirectory;
	const std::string theBytes = packageBytes(2 * 1024 * 1024);
	const std::string theSignature = yqTestSigner::sign(theBytes);
	const size_t theHeader = headerLength(theSignature);
	{
		// Above the limit: counted, never kept.
		qvCollectedBytes theRequest;
		yqUploadCheck theCheck;
		theCheck.storeIn(theDirectory.path());
		feed(theCheck, theRequest, uploadRequest(theSignature, yqPackageManager::kMaxPackageSize + 1, theBytes),
		     {30000});
		EXPECT_EQ(theRequest.size(), theHeader);
		EXPECT_LE(theRequest.capacity(), size_t(64 * 1024));
		EXPECT_TRUE(theCheck.holdsBytesOf(theHeader, theHeader, theSignature));
		EXPECT_EQ(theCheck.arrivedCount(), theBytes.size());
		EXPECT_FALSE(theCheck.finishStoring().itsComplete);
		EXPECT_FALSE(theCheck.linkTo(theDirectory / "p.tgz"));
	}
	{
		// The header alone (a package on the appliance already): nothing is stored or held.
		qvCollectedBytes theRequest;
		yqUploadCheck theCheck;
		theCheck.storeIn(theDirectory.path());
		feed(theCheck, theRequest, uploadRequest(theSignature, 1234, ""), {7});
		EXPECT_EQ(theRequest.size(), theHeader);
		EXPECT_FALSE(theCheck.holdsBytesOf(theHeader, theHeader, theSignature));
		EXPECT_EQ(theCheck.arrivedCount(), 0u);
	}
	{
		// A directory where no file can be made: the request collects the bytes as without storing.
		qvCollectedBytes theRequest;
		yqUploadCheck theCheck;
		theCheck.storeIn(theDirectory / "missing");
		const std::string theWhole = uploadRequest(theSignature, static_cast<un32>(theBytes.size()), theBytes);
		feed(theCheck, theRequest, theWhole, {30000});
		EXPECT_TRUE(std::string(reinterpret_cast<const char*>(theRequest.data()), theRequest.size()) == theWhole);
		EXPECT_FALSE(theCheck.holdsBytesOf(theHeader, theHeader, theSignature));
	}
	EXPECT_TRUE(yqListDirectory(theDirectory.path()).empty());
}

TEST(yqUploadCheck, AStoredFileIsNamedOnlyWhereNothingIs)
{
	qvTempDirectory theDirectory;
	const std::string theBytes = packageBytes(100000);
	const std::string theSignature = yqTestSigner::sign(theBytes);
	qvCollectedBytes theRequest;
	yqUploadCheck theCheck;
	theCheck.storeIn(theDirectory.path());
	feed(theCheck, theRequest, uploadRequest(theSignature, static_cast<un32>(theBytes.size()), theBytes), {30000});
	ASSERT_TRUE(theCheck.finishStoring().itsVerified);

	const std::string theTaken = theDirectory / "taken.tgz";
	qvTempDirectory::write(theTaken, "other");
	errno = 0;
	EXPECT_FALSE(theCheck.linkTo(theTaken));
	EXPECT_EQ(errno, EEXIST);
	EXPECT_EQ(yqReadFile(theTaken), "other");
	// A link there is not followed.
	const std::string theLink = theDirectory / "link.tgz";
	ASSERT_EQ(::symlink((theDirectory / "target").c_str(), theLink.c_str()), 0);
	errno = 0;
	EXPECT_FALSE(theCheck.linkTo(theLink));
	EXPECT_EQ(errno, EEXIST);
	EXPECT_FALSE(yqExists(theDirectory / "target"));
	EXPECT_TRUE(theCheck.linkTo(theDirectory / "free.tgz"));
	EXPECT_TRUE(yqReadFile(theDirectory / "free.tgz") == theBytes);
}

// The package code over a check that stored the bytes: the same outcomes, codes and files as for
// bytes in the request, and no file at all for bytes that are not right.
TEST(yqUploadCheck, ThePackageCodeNamesAStoredFileOnlyWhenItIsVerified)
{
	qvTestInitThreads();
	yqUpdaterEnvironment theEnvironment;
	yqPackageManager theManager;
	const std::string theBytes = packageBytes(1024 * 1024 + 5);
	const std::string theSignature = yqTestSigner::sign(theBytes);
	std::string theChanged = theBytes;
	theChanged[7] ^= 1;
	const un32 theSize = static_cast<un32>(theBytes.size());
	qvTempDirectory::write(theEnvironment.inTemp("taken.tgz"), "other");
	struct Case
	{
		const char* itsName;
		std::string itsFileName;
		std::string itsRequestBytes;
		un32 itsDeclared;
		un16 itsCode;
		const char* itsMessageStart;
	};
	const Case kCases[] = {
	    {"signed", "p.tgz", theBytes, theSize, 0, ""},
	    {"name taken", "taken.tgz", theBytes, theSize, 0, ""},
	    {"changed byte", "c.tgz", theChanged, theSize, 1541, "Error updating file \""},
	    {"cut short", "s.tgz", theBytes.substr(1), theSize, 772, "Got unexpected data"},
	    {"more than declared", "m.tgz", theBytes, theSize - 1, 772, "Got unexpected data"},
	};
	for (const Case& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsName);
		const std::vector<un8> thePayload =
		    yqUploadPayload(1, theCase.itsFileName, "", theSignature, theCase.itsDeclared, theCase.itsRequestBytes);
		qvCollectedBytes theRequest;
		yqUploadCheck theCheck;
		theCheck.storeIn(yqPackageManager::getTempDirectory());
		feed(theCheck, theRequest, std::string(thePayload.begin(), thePayload.end()), {30000});
		qvNetReader theReader(theRequest.data(), static_cast<un32>(theRequest.size()));
		std::string theReturned = "unchanged";
		qvErrorMessage theError;
		theManager.recieveUpload(theReader, theReturned, theError, &theCheck);
		EXPECT_EQ(theError.itsErrorCode, theCase.itsCode) << theError.buildMessage();
		EXPECT_EQ(theError.buildMessage().rfind(theCase.itsMessageStart, 0), 0u) << theError.buildMessage();
		qvUploadPackageInfo theInfo;
		theManager.getUploadPackageInfo(theSignature, theInfo);
		std::vector<std::string> theFiles = yqListDirectory(theEnvironment.temp());
		if (theCase.itsCode == 0)
		{
			EXPECT_EQ(theReturned, theSignature);
			EXPECT_EQ(theInfo.updateStatus, status_verified);
			EXPECT_TRUE(yqReadFile(theInfo.tmpFileName) == theBytes);
			if (theCase.itsFileName == "taken.tgz")
			{
				// A unique name before the file name; the file that had the name stays.
				EXPECT_NE(theInfo.tmpFileName, theEnvironment.inTemp("taken.tgz"));
				EXPECT_EQ(theInfo.tmpFileName.substr(theInfo.tmpFileName.size() - 9), "taken.tgz");
				EXPECT_EQ(yqReadFile(theEnvironment.inTemp("taken.tgz")), "other");
			}
			else
			{
				EXPECT_EQ(theInfo.tmpFileName, theEnvironment.inTemp(theCase.itsFileName));
			}
			::unlink(theInfo.tmpFileName.c_str());
		}
		else
		{
			EXPECT_EQ(theReturned, "unchanged");
			EXPECT_EQ(theInfo.updateStatus, status_none);
			EXPECT_FALSE(yqExists(theEnvironment.inTemp(theCase.itsFileName)));
		}
		// Only the file that had a name before is left: nothing of this upload, nor a reserved name.
		theFiles = yqListDirectory(theEnvironment.temp());
		theFiles.erase(std::remove(theFiles.begin(), theFiles.end(), std::string(yqPackageManager::kUpdateInfoFileName)),
		               theFiles.end());
		EXPECT_EQ(theFiles, std::vector<std::string>{"taken.tgz"});
	}
}

// Where no file can be made for storing, the bytes stay in the request and are hashed there as they
// arrive, as without storing.
TEST(yqUploadCheck, WithoutAFileForStoringTheBytesAreHashedInTheRequest)
{
	qvTempDirectory theDirectory;
	const std::string& theSignature = sample().itsSignature;
	const un32 theSize = static_cast<un32>(sample().itsBytes.size());
	for (const bool theChanged : {false, true})
	{
		SCOPED_TRACE(theChanged ? "changed byte" : "signed");
		const std::string theWhole =
		    uploadRequest(theSignature, theSize, theChanged ? sample().itsChanged : sample().itsBytes);
		qvCollectedBytes theRequest;
		yqUploadCheck theCheck;
		theCheck.storeIn(theDirectory / "missing");
		feed(theCheck, theRequest, theWhole, {30000});
		ASSERT_TRUE(std::string(reinterpret_cast<const char*>(theRequest.data()), theRequest.size()) == theWhole);
		EXPECT_EQ(theCheck.storingCount(), 0u);
		EXPECT_TRUE(theCheck.covers(theRequest.data(), headerLength(theSignature), theRequest.size(), theSignature));
		EXPECT_EQ(theCheck.verify(), !theChanged);
	}
}

// The admission sees the header and the declared bytes before the first package byte is taken; an
// upload it refuses keeps the header only and takes none of its bytes, one it admits stores them.
TEST(yqUploadCheck, AnUploadItsAdmissionRefusesTakesNoneOfItsBytes)
{
	qvTempDirectory theDirectory;
	const std::string& theBytes = sample().itsBytes;
	const std::string& theSignature = sample().itsSignature;
	const size_t theHeader = headerLength(theSignature);
	for (const bool theAdmitted : {false, true})
	{
		SCOPED_TRACE(theAdmitted ? "admitted" : "refused");
		qvCollectedBytes theRequest;
		yqUploadCheck theCheck;
		size_t theAsked = 0;
		theCheck.storeIn(theDirectory.path(), [&](size_t inHeld) {
			theAsked = inHeld;
			return theAdmitted;
		});
		feed(theCheck, theRequest, uploadRequest(theSignature, static_cast<un32>(theBytes.size()), theBytes), {30000});
		EXPECT_EQ(theAsked, theHeader + theBytes.size());
		EXPECT_EQ(theRequest.size(), theHeader);
		EXPECT_EQ(theCheck.isRefused(), !theAdmitted);
		EXPECT_EQ(theCheck.storingCount(), theAdmitted ? theHeader + theBytes.size() : 0u);
		EXPECT_EQ(theCheck.finishStoring().itsVerified, theAdmitted);
	}
	EXPECT_TRUE(yqListDirectory(theDirectory.path()).empty());
}

// A header that is not complete within the limit never reaches the admission: a storing upload
// with one is refused and collects no more than the limit and a packet; one just within it is
// asked for.
TEST(yqUploadCheck, AStoringUploadWhoseHeaderIsPastTheLimitIsRefusedWithoutItsAdmission)
{
	qvTempDirectory theDirectory;
	const std::string& theBytes = sample().itsBytes;
	const std::string& theSignature = sample().itsSignature;
	for (const size_t theArguments : {size_t(60000), size_t(70000)})
	{
		SCOPED_TRACE(theArguments);
		const bool theFits = theArguments < yqUploadCheck::kHeaderLimit;
		const std::vector<un8> theUpload = yqUploadPayload(1, "p.tgz", std::string(theArguments, 'a'), theSignature,
		                                                   static_cast<un32>(theBytes.size()), theBytes);
		qvCollectedBytes theRequest;
		yqUploadCheck theCheck;
		int theAsked = 0;
		theCheck.storeIn(theDirectory.path(), [&](size_t) {
			++theAsked;
			return false;
		});
		feed(theCheck, theRequest, std::string(theUpload.begin(), theUpload.end()), {30000});
		EXPECT_TRUE(theCheck.isRefused());
		EXPECT_EQ(theCheck.isHeaderTooLong(), !theFits);
		EXPECT_EQ(theAsked, theFits ? 1 : 0);
		EXPECT_LT(theRequest.size(), yqUploadCheck::kHeaderLimit + 30000);
		EXPECT_EQ(theCheck.storingCount(), 0u);
		EXPECT_EQ(theCheck.arrivedCount(), theUpload.size() - theRequest.size());
	}
}

// A storing upload whose signature can verify nothing is refused as soon as its header is in, before
// its admission is asked, and takes none of its bytes; a package already on the appliance (the
// header alone) too. A usable signature of any bytes is asked for.
TEST(yqUploadCheck, AStoringUploadWhoseSignatureCanVerifyNothingIsRefusedWithItsHeader)
{
	qvTempDirectory theDirectory;
	const std::string& theBytes = sample().itsBytes;
	const std::string& theSignature = sample().itsSignature;
	struct Case
	{
		const char* itsName;
		std::string itsSignature;
		bool itsUsable;
	};
	const Case kCases[] = {
	    {"usable", yqTestSigner::sign("other bytes"), true},
	    {"not hexadecimal", "ZZ", false},
	    {"hexadecimal, far too short", "ABCD", false},
	    {"one byte short", theSignature.substr(2), false},
	    {"one byte long", theSignature + "00", false},
	    {"an odd digit", theSignature.substr(1), false},
	    {"a letter that is no digit", theSignature.substr(0, theSignature.size() - 1) + "G", false},
	    {"empty", "", false},
	};
	for (const Case& theCase : kCases)
	{
		for (const bool theLocal : {false, true})
		{
			SCOPED_TRACE(std::string(theCase.itsName) + (theLocal ? ", the header alone" : ""));
			const std::string theWhole =
			    uploadRequest(theCase.itsSignature, static_cast<un32>(theBytes.size()), theLocal ? "" : theBytes);
			const size_t theHeader = headerLength(theCase.itsSignature);
			qvCollectedBytes theRequest;
			yqUploadCheck theCheck;
			int theAsked = 0;
			theCheck.storeIn(theDirectory.path(), [&](size_t) {
				++theAsked;
				return true;
			});
			// The header ends within the first piece; the package bytes follow in packets.
			feed(theCheck, theRequest, theWhole, {theHeader + 10, 30000});
			EXPECT_EQ(theCheck.isRefused(), !theCase.itsUsable);
			EXPECT_EQ(theCheck.hasUnusableSignature(), !theCase.itsUsable);
			EXPECT_FALSE(theCheck.isHeaderTooLong());
			EXPECT_EQ(theAsked, theCase.itsUsable && !theLocal ? 1 : 0);
			EXPECT_EQ(theRequest.size(), theHeader);
			EXPECT_EQ(theCheck.storingCount(), theCase.itsUsable && !theLocal ? theWhole.size() : 0u);
			EXPECT_EQ(theCheck.arrivedCount(), theWhole.size() - theHeader);
			EXPECT_FALSE(theCheck.finishStoring().itsVerified);
		}
	}
	{
		// Without storing, such a signature is left to the package code.
		qvCollectedBytes theRequest;
		yqUploadCheck theCheck;
		const std::string theWhole = uploadRequest("ZZ", static_cast<un32>(theBytes.size()), theBytes);
		feed(theCheck, theRequest, theWhole, {30000});
		EXPECT_FALSE(theCheck.isRefused());
		EXPECT_FALSE(theCheck.hasUnusableSignature());
		EXPECT_EQ(theRequest.size(), theWhole.size());
	}
	EXPECT_TRUE(yqListDirectory(theDirectory.path()).empty());
}

// An admitted upload that takes less than the minimum in an interval stalls: the watch calls back
// once, and the end of the watch tells it. One that keeps sending, however slowly its interval
// passes, does not. More bytes than declared are no progress once the declared ones are in, also
// where they are collected and no longer hashed.
TEST(yqUploadCheck, AnAdmittedUploadThatMakesTooLittleProgressStalls)
{
	qvTempDirectory theDirectory;
	const std::string& theBytes = sample().itsBytes;
	const std::string& theSignature = sample().itsSignature;
	struct Case
	{
		const char* itsName;
		un32 itsIntervalMs;
		// The bytes sent: the header and the first package bytes only (itsPackets of them), or all
		// of them, a packet every few milliseconds.
		bool itsAll;
		// Collected in the request, where no file for storing can be made.
		bool itsCollected;
		// The declared size (0: the package's).
		un32 itsDeclared = 0;
		size_t itsPackets = 1;
	};
	const Case kCases[] = {
	    {"stops after its first packet", 100, false, false},
	    {"keeps sending", 200, true, false},
	    {"collected, stops after its first packet", 100, false, true},
	    {"stored, more than declared", 100, false, false, 1000},
	    {"collected, more than declared in its first packet", 100, false, true, 1000},
	    {"collected, more than declared later", 100, false, true, 40000, 2},
	};
	for (const Case& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsName);
		const std::string theWhole = uploadRequest(
		    theSignature, theCase.itsDeclared ? theCase.itsDeclared : static_cast<un32>(theBytes.size()), theBytes);
		qvCollectedBytes theRequest;
		yqUploadCheck theCheck;
		std::promise<void> theStall;
		std::atomic<int> theCalls{0};
		theCheck.storeIn(theCase.itsCollected ? theDirectory / "missing" : theDirectory.path());
		theCheck.watchProgress(theCase.itsIntervalMs, [&] {
			if (++theCalls == 1)
				theStall.set_value();
		});
		const size_t theEnd =
		    theCase.itsAll ? theWhole.size() : headerLength(theSignature) + 30000 * theCase.itsPackets;
		for (size_t thePosition = 0; thePosition < theEnd; thePosition += 30000)
		{
			theCheck.append(theRequest, reinterpret_cast<const un8*>(theWhole.data()) + thePosition,
			                std::min<size_t>(30000, theEnd - thePosition));
			if (theCase.itsAll)
				std::this_thread::sleep_for(std::chrono::milliseconds(5));
		}
		ASSERT_EQ(theCheck.storingCount() > 0, !theCase.itsCollected);
		if (!theCase.itsAll)
		{
			EXPECT_EQ(theStall.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
		}
		EXPECT_EQ(theCheck.isStalled(), !theCase.itsAll);
		EXPECT_EQ(theCheck.endProgressWatch(), theCase.itsAll);
		if (!theCase.itsCollected)
		{
			EXPECT_EQ(theCheck.finishStoring().itsVerified, theCase.itsAll);
		}
		else
		{
			// Bytes cut short are hashed as they are; more than declared have no hash at all, and the
			// verdict does not wait for one.
			EXPECT_EQ(theCheck.covers(theRequest.data(), headerLength(theSignature), theRequest.size(), theSignature),
			          theCase.itsDeclared == 0);
			EXPECT_FALSE(theCheck.verify());
		}
		EXPECT_EQ(theCalls.load(), theCase.itsAll ? 0 : 1);
	}
}
