/*
 * Checks that a package file passes only with the signature made over exactly its bytes. The tests
 * write files into a temporary directory, sign the same bytes with yqTestSigner and pass path and
 * signature to qvVerifyFile256. They then vary one side at a time: the file's content, the
 * signature text or the kind of file. The last test uses open descriptors instead and expects the
 * verified bytes to be copied to a second one.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/yqVerify.h"
#include "support/qvTempDirectory.h"
#include "yqTestSigner.h"

namespace
{
class yqVerifyTest : public ::testing::Test
{
protected:
	std::string writePackage(const std::string& inName, const std::string& inBytes)
	{
		return qvTempDirectory::write(itsDirectory / inName, inBytes);
	}
	qvTempDirectory itsDirectory;
};
}

TEST_F(yqVerifyTest, SignedFileVerifiesAndAnyChangeFails)
{
	std::string theBytes(300000, '\0');
	// The pattern makes neighbouring bytes differ. The byte at 1000 is 179 (7919000 / 8 = 989875,
	// low byte 179), so the "X" (88) put there below really is a change.
	for (size_t i = 0; i < theBytes.size(); ++i)
		theBytes[i] = static_cast<char>((i * 7919) >> 3);
	const std::string thePath = writePackage("p.tar", theBytes);
	const std::string theSignature = yqTestSigner::sign(theBytes);
	// Two digits for each byte: 256 bytes, the length of a 2048-bit RSA signature.
	ASSERT_EQ(theSignature.size(), 512u);
	EXPECT_TRUE(qvVerifyFile256(thePath, theSignature));
	// Hexadecimal digits in lower case name the same bytes.
	std::string theLower = theSignature;
	for (char& theChar : theLower)
		theChar = static_cast<char>(std::tolower(static_cast<unsigned char>(theChar)));
	EXPECT_TRUE(qvVerifyFile256(thePath, theLower));

	// One byte of the file changed, one byte appended, the file cut short.
	for (const std::string& theChanged :
	     {theBytes.substr(0, 1000) + "X" + theBytes.substr(1001), theBytes + "\n", theBytes.substr(0, 299999)})
		EXPECT_FALSE(qvVerifyFile256(writePackage("changed.tar", theChanged), theSignature));

	// Another file's signature.
	EXPECT_FALSE(qvVerifyFile256(thePath, yqTestSigner::sign("other")));
}

TEST_F(yqVerifyTest, SignatureTextMustBeExactHexOfTheKeyLength)
{
	const std::string thePath = writePackage("p.tgz", "package bytes");
	const std::string theSignature = yqTestSigner::sign("package bytes");
	ASSERT_TRUE(qvVerifyFile256(thePath, theSignature));
	// Each text is derived from the signature that has just passed, so its form alone causes the
	// refusal. The "G0" case keeps the length of 512, which leaves the bad digit as its only
	// fault.
	const std::string kCases[] = {
	    "",                                        // empty
	    theSignature.substr(2),                    // one byte short
	    theSignature + "00",                       // one byte long
	    theSignature.substr(1),                    // odd number of digits
	    "00" + theSignature,                       // leading zero byte
	    theSignature.substr(0, 510) + "G0",        // not hexadecimal
	    theSignature.substr(0, 256) + " " + theSignature.substr(256), // blank inside
	};
	for (const std::string& theCase : kCases)
		EXPECT_FALSE(qvVerifyFile256(thePath, theCase)) << theCase;
}

TEST_F(yqVerifyTest, OnlyReadableRegularFilesVerify)
{
	// A signature over no bytes, valid for the empty file, so a path that was wrongly read as
	// empty would pass and be noticed.
	const std::string theSignature = yqTestSigner::sign("");
	EXPECT_TRUE(qvVerifyFile256(writePackage("empty.tar", ""), theSignature));
	EXPECT_FALSE(qvVerifyFile256(itsDirectory / "missing.tar", theSignature));
	EXPECT_FALSE(qvVerifyFile256(itsDirectory.path(), theSignature));
	const std::string theFifo = itsDirectory / "fifo.tar";
	// Nobody opens the FIFO for writing, so a plain blocking open for reading would wait forever.
	ASSERT_EQ(::mkfifo(theFifo.c_str(), 0600), 0);
	// A FIFO does not hold the check up: it is refused at once.
	EXPECT_FALSE(qvVerifyFile256(theFifo, theSignature));
}

TEST_F(yqVerifyTest, DescriptorCheckCopiesWhatItVerifies)
{
	// The odd 17 bytes beyond 3 MiB make the last block a partial one for block sizes that are
	// larger powers of two.
	const std::string theBytes(3 * 1024 * 1024 + 17, 'q');
	const std::string thePath = writePackage("big.tar", theBytes);
	const std::string theCopyPath = itsDirectory / "copy.tar";
	const int theSource = ::open(thePath.c_str(), O_RDONLY);
	const int theCopy = ::open(theCopyPath.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
	ASSERT_GE(theSource, 0);
	ASSERT_GE(theCopy, 0);
	EXPECT_TRUE(qvVerifyDescriptor256(theSource, yqTestSigner::sign(theBytes), theCopy));
	::close(theSource);
	::close(theCopy);
	EXPECT_EQ(qvTempDirectory::read(theCopyPath), theBytes);

	// A copy that cannot be written fails the check.
	const int theAgain = ::open(thePath.c_str(), O_RDONLY);
	// Writing to a descriptor opened for reading fails. File and signature are right, so the
	// failed copy alone must turn the result to false.
	const int theReadOnly = ::open(thePath.c_str(), O_RDONLY);
	EXPECT_FALSE(qvVerifyDescriptor256(theAgain, yqTestSigner::sign(theBytes), theReadOnly));
	::close(theAgain);
	::close(theReadOnly);
}
