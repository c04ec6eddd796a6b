#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "common/yqPackageManager.h"
#include "common/yqUploadCheck.h"
#include "common/yqVerify.h"
#include "netobjects/qvCollectedBytes.h"
#include "netobjects/qvDynamicNetWriter.h"
#include "support/qvTempDirectory.h"
#include "yqTestSigner.h"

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
	const std::string theBytes = packageBytes(3 * 1024 * 1024 + 17);
	const std::string theSignature = yqTestSigner::sign(theBytes);
	std::string theChanged = theBytes;
	theChanged[2 * 1024 * 1024] ^= 1;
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
