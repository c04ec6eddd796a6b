/*
 * Checks a text cryptor that turns strings into upper-case hexadecimal and back. The static calls
 * work without a passphrase, while an object takes one in its constructor and writes into a string
 * given by the caller. Texts are encoded, inspected and decoded again, and damaged input has to
 * come back as an empty string.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "cryptor/qvCryptor.h"

TEST(qvCryptor, PaddedLengthsAndRoundTrip)
{
	struct Case
	{
		std::string itsText;
		// Two digits for each padded byte: 10 characters are padded to 12 bytes and give 24
		// digits.
		size_t itsHexLength;
	};
	// At most 8 bytes are padded to 9, longer texts to the next multiple of 3.
	const Case kCases[] = {
	    {"", 18},           {"a", 18},           {"12345678", 18}, {"123456789", 18},
	    {"1234567890", 24}, {"12345678901", 24}, {std::string(100, 'x'), 204},
	};
	for (const Case& theCase : kCases)
	{
		const std::string theHex = qvCryptor::encode(theCase.itsText);
		EXPECT_EQ(theHex.size(), theCase.itsHexLength) << theCase.itsText;
		for (const char theChar : theHex)
			EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(theChar)) &&
			            !std::islower(static_cast<unsigned char>(theChar)));
		EXPECT_EQ(qvCryptor::decode(theHex), theCase.itsText);
	}
}

TEST(qvCryptor, PassphraseCountsUpTo32Characters)
{
	const std::string the32(32, 'k');
	qvCryptor theShort(the32);
	// The eight characters after the 32nd do not alter the key, so theLong can also decode what
	// theShort encoded.
	qvCryptor theLong(the32 + "ignored!");
	qvCryptor theOther("other");
	std::string theA;
	std::string theB;
	std::string theC;
	theShort.encode("secret value", theA);
	theLong.encode("secret value", theB);
	theOther.encode("secret value", theC);
	EXPECT_EQ(theA, theB);
	EXPECT_NE(theA, theC);
	EXPECT_NE(theA, qvCryptor::encode("secret value"));

	std::string thePlain;
	theLong.decode(theA, thePlain);
	EXPECT_EQ(thePlain, "secret value");
	// The same output is produced every time (fixed key and IV).
	std::string theAgain;
	theShort.encode("secret value", theAgain);
	EXPECT_EQ(theAgain, theA);
}

TEST(qvCryptor, BadInputDecodesToEmpty)
{
	const std::string theGood = qvCryptor::encode("value");
	std::string theBad = theGood;
	// 'G' is the first letter past the hexadecimal digits, and one such character empties the
	// whole result.
	theBad[3] = 'G';
	EXPECT_EQ(qvCryptor::decode(theBad), "");
	EXPECT_EQ(qvCryptor::decode(""), "");
	EXPECT_EQ(qvCryptor::decode("zz"), "");
	// Lower-case digits are hexadecimal too.
	std::string theLower = theGood;
	for (char& theChar : theLower)
		theChar = static_cast<char>(std::tolower(static_cast<unsigned char>(theChar)));
	EXPECT_EQ(qvCryptor::decode(theLower), "value");

	// The output is replaced, not appended to.
	qvCryptor theCryptor("");
	std::string theOut = "old";
	theCryptor.decode("x", theOut);
	EXPECT_EQ(theOut, "");
	theOut = "old";
	theCryptor.encode("", theOut);
	EXPECT_EQ(theOut.size(), 18u);
}
