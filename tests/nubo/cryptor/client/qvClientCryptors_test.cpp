/*
 * Checks the RSA cryptor, the passphrase cryptor and the challenge scheme in a program that runs
 * in the client flavour. The RSA tests share one 1024-bit key, made once for the suite because
 * generating keys is slow, and feed it to the cryptor in several text forms. A challenge's
 * response is the passphrase cryptor's encoding of it under the shared secret, so the last test
 * depends on that encoding giving the same text each time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <string>

#include "cryptor/qvChallenge.h"
#include "cryptor/qvCryptor.h"
#include "cryptor/qvRSACryptor.h"
#include "qvFlavour.h"
#include "../qvRSAKeyForms.h"

namespace
{
std::string lower(std::string inText)
{
	// The lambda takes unsigned char because tolower is undefined for negative values other than
	// EOF.
	std::transform(inText.begin(), inText.end(), inText.begin(),
	               [](unsigned char inChar) { return static_cast<char>(std::tolower(inChar)); });
	return inText;
}

bool isUpperHex(const std::string& inText)
{
	return std::all_of(inText.begin(), inText.end(), [](unsigned char inChar) {
		// Digits pass because they are not lower case. An empty text passes too, so callers check
		// the length separately.
		return std::isxdigit(inChar) && !std::islower(inChar);
	});
}

class qvClientRSACryptor : public ::testing::Test
{
protected:
	static void SetUpTestSuite() { sKeys = new qvrsatest::KeyTexts(qvrsatest::makeKeyTexts(1024)); }
	static void TearDownTestSuite() { delete sKeys; }
	static qvrsatest::KeyTexts* sKeys;
};
qvrsatest::KeyTexts* qvClientRSACryptor::sKeys = nullptr;
}

TEST_F(qvClientRSACryptor, EveryFormOfOneKeyWorks)
{
	ASSERT_TRUE(qvIsClientFlavour());
	const struct
	{
		const char* itsWhat;
		std::string itsPublic;
		std::string itsPrivate;
	} kCases[] = {
	    {"SubjectPublicKeyInfo and PKCS#8", sKeys->itsSubjectKeyInfo, sKeys->itsPKCS8},
	    {"PKCS#1 public, PKCS#8 private", sKeys->itsPKCS1Public, sKeys->itsPKCS8},
	    {"SubjectPublicKeyInfo, PKCS#1 private", sKeys->itsSubjectKeyInfo, sKeys->itsPKCS1Private},
	    {"PKCS#1 both", sKeys->itsPKCS1Public, sKeys->itsPKCS1Private},
	    {"lower-case hexadecimal", lower(sKeys->itsPKCS1Public), lower(sKeys->itsPKCS8)},
	};
	std::array<un8, 64> thePlain{};
	// The bytes run 3, 10, 17 and wrap past 255: i = 63 gives 444, stored as 188. All 64 differ,
	// so a shifted result would show.
	for (size_t i = 0; i < thePlain.size(); ++i)
		thePlain[i] = static_cast<un8>(i * 7 + 3);
	for (const auto& theCase : kCases)
	{
		qvRSACryptor theCryptor;
		// This is the state of a fresh cryptor in this flavour, and every case after the first
		// needs it, since each has at least one PKCS#1 text.
		EXPECT_EQ(theCryptor.getKeyForms(), qvRSACryptor::keys_withPKCS1);
		theCryptor.itsPublicKey = theCase.itsPublic;
		theCryptor.itsPrivateKey = theCase.itsPrivate;
		// In place, as the secure endpoint does.
		std::array<un8, 128> theBuffer{};
		std::copy(thePlain.begin(), thePlain.end(), theBuffer.begin());
		// 64 bytes grow to the key's full block of 1024 / 8 = 128, so a buffer used in place must
		// have room for the block and not just for the plain text.
		ASSERT_EQ(theCryptor.encode(theBuffer.data(), 64, theBuffer.data()), 128u) << theCase.itsWhat;
		ASSERT_EQ(theCryptor.decode(theBuffer.data(), 128, theBuffer.data()), 64u) << theCase.itsWhat;
		EXPECT_TRUE(std::equal(thePlain.begin(), thePlain.end(), theBuffer.begin())) << theCase.itsWhat;
	}
}

TEST_F(qvClientRSACryptor, OaepLimitUnder1024Bits)
{
	qvRSACryptor theCryptor;
	theCryptor.itsPublicKey = sKeys->itsPKCS1Public;
	std::array<un8, 128> theBlock{};
	const std::array<un8, 87> thePlain{};
	// OAEP takes two hashes and two bytes from the block: 128 - 2 * 20 - 2 = 86. One byte more
	// returns 0, as does an empty key.
	EXPECT_EQ(theCryptor.encode(thePlain.data(), 86, theBlock.data()), 128u);
	EXPECT_EQ(theCryptor.encode(thePlain.data(), 87, theBlock.data()), 0u);
	theCryptor.itsPublicKey.clear();
	EXPECT_EQ(theCryptor.encode(thePlain.data(), 1, theBlock.data()), 0u);
}

TEST_F(qvClientRSACryptor, DamagedKeyTextsGiveNothing)
{
	const std::array<un8, 64> thePlain{};
	std::array<un8, 128> theBlock{};
	// The first text lacks its last byte, so its outer length promises more than is there. The
	// others are an empty sequence, a tag without a length, a sequence holding only the integer 0,
	// and text that is not hexadecimal.
	for (const std::string& theText :
	     {sKeys->itsPKCS1Public.substr(0, sKeys->itsPKCS1Public.size() - 2), std::string("3000"), std::string("30"),
	      std::string("3003020100"), std::string("ZZ")})
	{
		qvRSACryptor theCryptor;
		theCryptor.itsPublicKey = theText;
		theCryptor.itsPrivateKey = theText;
		EXPECT_EQ(theCryptor.encode(thePlain.data(), 64, theBlock.data()), 0u) << theText;
		EXPECT_EQ(theCryptor.decode(theBlock.data(), 128, theBlock.data()), 0u) << theText;
	}
}

TEST(qvClientCryptor, LengthsCaseAndPassphrases)
{
	const struct
	{
		std::string itsText;
		size_t itsDigits;
	} kCases[] = {{"", 18}, {"12345678", 18}, {"123456789", 18}, {"1234567890", 24}};
	const qvCryptor theCryptor("pass");
	for (const auto& theCase : kCases)
	{
		std::string theHex;
		theCryptor.encode(theCase.itsText, theHex);
		EXPECT_EQ(theHex.size(), theCase.itsDigits) << theCase.itsText;
		EXPECT_TRUE(isUpperHex(theHex));
		std::string theBack;
		theCryptor.decode(lower(theHex), theBack);
		EXPECT_EQ(theBack, theCase.itsText);
		// One string for input and output, as the system settings use it.
		std::string theSame = theCase.itsText;
		theCryptor.encode(theSame, theSame);
		// Besides the shared string, this shows that the same text and passphrase give the same
		// digits again.
		EXPECT_EQ(theSame, theHex);
	}

	const std::string the32(32, 'k');
	std::string theA;
	std::string theB;
	std::string theC;
	qvCryptor(the32).encode("secret value", theA);
	qvCryptor(the32 + "beyond").encode("secret value", theB);
	qvCryptor(the32.substr(0, 31)).encode("secret value", theC);
	// Only the first 32 characters of a passphrase count: adding "beyond" changes nothing, while
	// dropping to 31 does.
	EXPECT_EQ(theA, theB);
	EXPECT_NE(theA, theC);
}

TEST(qvChallenge, ChallengesAndResponses)
{
	std::string theChallenge = "old";
	// The length counts digits, not bytes, so an odd 7 is allowed, and the old content is
	// replaced. A length of 0 succeeds with an empty text.
	ASSERT_TRUE(qvChallenge::createChallenge(theChallenge, 7));
	EXPECT_EQ(theChallenge.size(), 7u);
	EXPECT_TRUE(isUpperHex(theChallenge));
	ASSERT_TRUE(qvChallenge::createChallenge(theChallenge, 0));
	EXPECT_TRUE(theChallenge.empty());

	std::set<std::string> theSeen;
	for (int i = 0; i < 8; ++i)
	{
		ASSERT_TRUE(qvChallenge::createChallenge(theChallenge, 32));
		theSeen.insert(theChallenge);
	}
	EXPECT_EQ(theSeen.size(), 8u);

	const std::string theResponse = qvChallenge::calculateResponse("shared", theChallenge);
	std::string theExpected;
	qvCryptor("shared").encode(theChallenge, theExpected);
	EXPECT_EQ(theResponse, theExpected);
	EXPECT_TRUE(qvChallenge::verifyResponse("shared", theChallenge, theResponse));
	// The response is compared as text, so lower case fails here even though decode accepts it.
	EXPECT_FALSE(qvChallenge::verifyResponse("shared", theChallenge, lower(theResponse)));
	EXPECT_FALSE(qvChallenge::verifyResponse("other", theChallenge, theResponse));
	EXPECT_FALSE(qvChallenge::verifyResponse("shared", theChallenge, theResponse.substr(1)));
	EXPECT_FALSE(qvChallenge::verifyResponse("shared", theChallenge, ""));
}
