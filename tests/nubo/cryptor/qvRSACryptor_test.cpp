/*
 * Exercises RSA key generation, encryption and decryption through the texts and byte blocks the
 * cryptor exchanges with its callers. The fixture tests share one generated pair and leave it
 * unchanged, so they can run in any order. Key texts are read back with Crypto++ itself as an
 * independent check of their format. Failures show up as a length of 0 or as false, not as
 * exceptions.
 */
#include <gtest/gtest.h>

#include <cryptopp/filters.h>
#include <cryptopp/hex.h>
#include <cryptopp/rsa.h>

#include <array>
#include <cstring>
#include <cctype>

#include "cryptor/qvRSACryptor.h"

namespace
{
// One 2048-bit pair for the whole suite: key generation is the slow part.
class qvRSACryptorTest : public ::testing::Test
{
protected:
	// Runs once before the first test of the fixture. The cryptor has to be held in a static
	// pointer, because gtest builds a new fixture object for each test.
	static void SetUpTestSuite()
	{
		sCryptor = new qvRSACryptor;
		ASSERT_TRUE(sCryptor->generateKeys(2048));
	}
	static void TearDownTestSuite()
	{
		delete sCryptor;
		sCryptor = nullptr;
	}
	static qvRSACryptor* sCryptor;
};
qvRSACryptor* qvRSACryptorTest::sCryptor = nullptr;

std::string decodeHex(const std::string& inText)
{
	std::string theBytes;
	// The source pumps everything through in its constructor (true), so theBytes is complete on
	// return. Each filter owns the one attached to it, hence the bare new.
	CryptoPP::StringSource theSource(inText, true, new CryptoPP::HexDecoder(new CryptoPP::StringSink(theBytes)));
	return theBytes;
}

bool isUpperHex(const std::string& inText)
{
	for (const char theChar : inText)
		if (!std::isxdigit(static_cast<unsigned char>(theChar)) || std::islower(static_cast<unsigned char>(theChar)))
			return false;
	return true;
}
}

TEST_F(qvRSACryptorTest, KeyTextsAreUpperHexDerWithExponent17)
{
	EXPECT_EQ(sCryptor->itsKeyBits, 2048);
	// The DER takes 292 bytes: a 261-byte modulus field, a 3-byte exponent field and 28 bytes of
	// wrapping. In hexadecimal that is 584 digits.
	EXPECT_EQ(sCryptor->itsPublicKey.size(), 584u);
	EXPECT_TRUE(isUpperHex(sCryptor->itsPublicKey));
	EXPECT_TRUE(isUpperHex(sCryptor->itsPrivateKey));

	// The public text is an X.509 SubjectPublicKeyInfo, the private one a PKCS#8 PrivateKeyInfo.
	CryptoPP::StringSource thePublicSource(decodeHex(sCryptor->itsPublicKey), true);
	CryptoPP::RSA::PublicKey thePublic;
	ASSERT_NO_THROW(thePublic.BERDecode(thePublicSource));
	EXPECT_EQ(thePublic.GetPublicExponent(), CryptoPP::Integer(17));
	EXPECT_EQ(thePublic.GetModulus().BitCount(), 2048u);

	CryptoPP::StringSource thePrivateSource(decodeHex(sCryptor->itsPrivateKey), true);
	CryptoPP::RSA::PrivateKey thePrivate;
	ASSERT_NO_THROW(thePrivate.BERDecode(thePrivateSource));
	EXPECT_EQ(thePrivate.GetModulus(), thePublic.GetModulus());
}

TEST_F(qvRSACryptorTest, SixtyFourBytesRoundTripInPlace)
{
	std::array<un8, 256> theBlock{};
	// Gives varied bytes: 1, 8, 15 and so on, wrapping past 255, so the last one is 442 - 256 =
	// 186.
	for (size_t i = 0; i < 64; ++i)
		theBlock[i] = static_cast<un8>(i * 7 + 1);
	const std::array<un8, 256> thePlain = theBlock;

	std::array<un8, 256> theCipher{};
	ASSERT_EQ(sCryptor->encode(theBlock.data(), 64, theCipher.data()), 256u);
	// OAEP is randomised: two encryptions of the same block differ.
	std::array<un8, 256> theSecond{};
	ASSERT_EQ(sCryptor->encode(theBlock.data(), 64, theSecond.data()), 256u);
	EXPECT_NE(theCipher, theSecond);

	// Input and output are the same buffer here. The plain text replaces the first 64 bytes, and
	// nothing is checked about the rest.
	ASSERT_EQ(sCryptor->decode(theCipher.data(), 256, theCipher.data()), 64u);
	EXPECT_EQ(0, std::memcmp(theCipher.data(), thePlain.data(), 64));
}

TEST_F(qvRSACryptorTest, OaepLimitIs214Bytes)
{
	std::array<un8, 300> theInput{};
	std::array<un8, 256> theCipher{};
	// OAEP with a 20-byte hash leaves 256 - 2 * 20 - 2 = 214 bytes for the message, so 215 no
	// longer fit.
	EXPECT_EQ(sCryptor->encode(theInput.data(), 214, theCipher.data()), 256u);
	EXPECT_EQ(sCryptor->encode(theInput.data(), 215, theCipher.data()), 0u);
}

TEST_F(qvRSACryptorTest, ForeignOrDamagedBlocksDecodeToNothing)
{
	std::array<un8, 64> thePlain{};
	thePlain.fill(0x5A);

	// A block made for another key of the same size.
	qvRSACryptor theStranger;
	// The equal key size matters: the block has the right length, so the refusal has to come from
	// decrypting it.
	ASSERT_TRUE(theStranger.generateKeys(2048));
	std::array<un8, 256> theCipher{};
	ASSERT_EQ(theStranger.encode(thePlain.data(), 64, theCipher.data()), 256u);
	std::array<un8, 256> theOut{};
	EXPECT_EQ(sCryptor->decode(theCipher.data(), 256, theOut.data()), 0u);

	// One flipped bit of a good block fails the OAEP check.
	ASSERT_EQ(sCryptor->encode(thePlain.data(), 64, theCipher.data()), 256u);
	theCipher[100] ^= 0x01;
	EXPECT_EQ(sCryptor->decode(theCipher.data(), 256, theOut.data()), 0u);

	// A block of the wrong length.
	EXPECT_EQ(sCryptor->decode(theCipher.data(), 128, theOut.data()), 0u);
	EXPECT_EQ(sCryptor->decode(theCipher.data(), 0, theOut.data()), 0u);
}

TEST(qvRSACryptor, BadKeyTextsGiveNothing)
{
	std::array<un8, 64> thePlain{};
	std::array<un8, 512> theOut{};
	// Empty text, DER cut off after its tag or inside its length, and text that is not
	// hexadecimal.
	const char* const kBadKeys[] = {"", "30", "ZZ", "3082", "not a key at all"};
	for (const char* theKey : kBadKeys)
	{
		qvRSACryptor theCryptor;
		theCryptor.itsPublicKey = theKey;
		theCryptor.itsPrivateKey = theKey;
		EXPECT_EQ(theCryptor.encode(thePlain.data(), 64, theOut.data()), 0u) << theKey;
		EXPECT_EQ(theCryptor.decode(theOut.data(), 256, theOut.data()), 0u) << theKey;
	}
}

TEST(qvRSACryptor, StaticFormAppendsTexts)
{
	std::string thePrivate = "P:";
	std::string thePublic = "K:";
	ASSERT_TRUE(qvRSACryptor::generateKeys(1024, thePrivate, thePublic));
	// Searching backwards from position 0 can match only at the start, so this tests that the
	// prefix is still in front.
	EXPECT_EQ(thePrivate.rfind("P:", 0), 0u);
	EXPECT_EQ(thePublic.rfind("K:", 0), 0u);
	EXPECT_GT(thePublic.size(), 200u);
	// An impossible size fails without throwing.
	std::string theNone;
	std::string theNothing;
	EXPECT_FALSE(qvRSACryptor::generateKeys(8, theNone, theNothing));
}
