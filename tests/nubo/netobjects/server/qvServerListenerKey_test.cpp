// The listener's key choices of the server base: the public-key text of a key pair in the
// SubjectPublicKeyInfo form (the default) and in the PKCS#1 form, and the key pair it is given.
#include <gtest/gtest.h>

#include <cryptopp/asn.h>
#include <cryptopp/filters.h>
#include <cryptopp/hex.h>
#include <cryptopp/integer.h>

#include "cryptor/qvRSACryptor.h"
#include "netobjects/server/qvServer.h"

namespace
{
std::string fromHex(const std::string& inText)
{
	std::string theBytes;
	CryptoPP::StringSource theSource(inText, true, new CryptoPP::HexDecoder(new CryptoPP::StringSink(theBytes)));
	return theBytes;
}
}

TEST(qvServerListenerKey, PublicKeyTextInBothForms)
{
	qvRSACryptor theKeys;
	ASSERT_TRUE(theKeys.generateKeys(1024));
	std::string theText;
	// The default form is the one the endpoint makes itself.
	ASSERT_TRUE(qvServer::publicKeyText(theKeys.itsPrivateKey, qvServer::key_subjectPublicKeyInfo, theText));
	EXPECT_EQ(theText, theKeys.itsPublicKey);

	// PKCS#1: SEQUENCE {modulus, exponent 17} and nothing else, upper-case hexadecimal.
	std::string thePkcs1;
	ASSERT_TRUE(qvServer::publicKeyText(theKeys.itsPrivateKey, qvServer::key_pkcs1, thePkcs1));
	EXPECT_EQ(thePkcs1.find_first_of("abcdef"), std::string::npos);
	const std::string theDer = fromHex(thePkcs1);
	CryptoPP::StringSource theSource(theDer, true);
	CryptoPP::BERSequenceDecoder theSequence(theSource);
	CryptoPP::Integer theModulus;
	CryptoPP::Integer theExponent;
	theModulus.BERDecode(theSequence);
	theExponent.BERDecode(theSequence);
	theSequence.MessageEnd();
	EXPECT_EQ(theSource.MaxRetrievable(), 0u);
	EXPECT_EQ(theModulus.BitCount(), 1024u);
	EXPECT_EQ(theExponent, CryptoPP::Integer(17));
	// The SubjectPublicKeyInfo wraps the same key.
	EXPECT_NE(fromHex(theKeys.itsPublicKey).find(theDer), std::string::npos);

	// From the public key too, and to the same text.
	std::string theFromPublic;
	ASSERT_TRUE(qvServer::publicKeyText(theKeys.itsPublicKey, qvServer::key_pkcs1, theFromPublic));
	EXPECT_EQ(theFromPublic, thePkcs1);

	for (const char* theBad : {"", "ABC", "XY", "3000", "not hex at all"})
		EXPECT_FALSE(qvServer::publicKeyText(theBad, qvServer::key_pkcs1, theText)) << theBad;
}

TEST(qvServerListenerKey, OnlyAPrivateKeyIsTakenAsTheKeyPair)
{
	qvRSACryptor theKeys;
	ASSERT_TRUE(theKeys.generateKeys(1024));
	const qv::project theProject{"Key Test", "Key Test", "keytest"};
	class Server : public qvServer
	{
	public:
		using qvServer::qvServer;
	} theServer(theProject, 4999, 1);
	EXPECT_TRUE(theServer.setListenerKeyPair(theKeys.itsPrivateKey));
	EXPECT_FALSE(theServer.setListenerKeyPair(theKeys.itsPublicKey));
	EXPECT_FALSE(theServer.setListenerKeyPair("0011"));
	EXPECT_FALSE(theServer.setListenerKeyPair(""));
}
