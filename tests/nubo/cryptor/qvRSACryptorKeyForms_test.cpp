/*
 * Feeds one key pair to a cryptor in its standard and PKCS#1 forms and checks which are accepted
 * before and after setKeyForms. A length of 0 from encode or decode means that the key text was
 * refused.
 */
#include <gtest/gtest.h>

#include <array>

#include "cryptor/qvRSACryptor.h"
#include "qvFlavour.h"
#include "qvRSAKeyForms.h"

// The daemon's flavour: its cryptors read the standard forms only, unless told otherwise.
TEST(qvRSACryptorKeyForms, TheDaemonReadsOnlyTheStandardFormsUnlessToldOtherwise)
{
	ASSERT_EQ(qvGetLibraryFlavour(), qvLibraryFlavour::daemon);
	const qvrsatest::KeyTexts theKeys = qvrsatest::makeKeyTexts(1024);
	// A 1024-bit key gives blocks of 1024 / 8 = 128 bytes.
	std::array<un8, 128> theBlock{};
	const std::array<un8, 64> thePlain{1, 2, 3};

	qvRSACryptor theCryptor;
	EXPECT_EQ(theCryptor.getKeyForms(), qvRSACryptor::keys_standard);
	theCryptor.itsPublicKey = theKeys.itsPKCS1Public;
	EXPECT_EQ(theCryptor.encode(thePlain.data(), 64, theBlock.data()), 0u);
	theCryptor.itsPublicKey = theKeys.itsSubjectKeyInfo;
	ASSERT_EQ(theCryptor.encode(thePlain.data(), 64, theBlock.data()), 128u);
	theCryptor.itsPrivateKey = theKeys.itsPKCS1Private;
	std::array<un8, 128> theOut{};
	EXPECT_EQ(theCryptor.decode(theBlock.data(), 128, theOut.data()), 0u);

	theCryptor.setKeyForms(qvRSACryptor::keys_withPKCS1);
	// Same block and same private text as in the refused call, so the change comes from
	// setKeyForms alone.
	EXPECT_EQ(theCryptor.decode(theBlock.data(), 128, theOut.data()), 64u);
	theCryptor.itsPublicKey = theKeys.itsPKCS1Public;
	EXPECT_EQ(theCryptor.encode(thePlain.data(), 64, theBlock.data()), 128u);
}
