// The stand-in's secure handshake, seen from a raw socket with no client code: its public key
// as PKCS#1 RSAPublicKey with exponent 17, the exchange under RSAES-OAEP, the connect reply over
// the encrypted stream; the key pair kept in the data directory across restarts.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cryptopp/asn.h>
#include <cryptopp/filters.h>
#include <cryptopp/hex.h>
#include <cryptopp/integer.h>

#include <cctype>

#include "cryptor/qvRSACryptor.h"
#include "messages/qvException.h"
#include "netobjects/server/qvServer.h"
#include "sxStandinTest.h"

namespace
{
// The modulus and exponent of a PKCS#1 RSAPublicKey text; false when the text is anything else.
bool readPkcs1(const std::string& inKeyText, CryptoPP::Integer& outModulus, CryptoPP::Integer& outExponent)
{
	for (const char theChar : inKeyText)
		if (!std::isxdigit(static_cast<unsigned char>(theChar)) || std::islower(static_cast<unsigned char>(theChar)))
			return false;
	std::string theDer;
	CryptoPP::StringSource theHex(inKeyText, true, new CryptoPP::HexDecoder(new CryptoPP::StringSink(theDer)));
	try
	{
		CryptoPP::StringSource theSource(theDer, true);
		CryptoPP::BERSequenceDecoder theSequence(theSource);
		outModulus.BERDecode(theSequence);
		outExponent.BERDecode(theSequence);
		theSequence.MessageEnd();
		return theSource.MaxRetrievable() == 0;
	}
	catch (const CryptoPP::Exception&)
	{
		return false;
	}
}

// A full handshake and a connect over the encrypted stream; the key's size in bits.
unsigned handshakeAndConnect(un16 inPort, qvServerKeyStore& ioStore, qvServerKeyStore::Result& outTrust)
{
	sxtest::RawSecureClient theClient(inPort);
	EXPECT_EQ(theClient.handshake(ioStore, outTrust), 0);
	CryptoPP::Integer theModulus;
	CryptoPP::Integer theExponent;
	EXPECT_TRUE(readPkcs1(theClient.keyText(), theModulus, theExponent)) << theClient.keyText();
	EXPECT_EQ(theExponent, CryptoPP::Integer(17));
	std::string theHeader;
	std::string theData;
	EXPECT_TRUE(theClient.exchange(2, std::string(1, '\0'), theHeader, theData));
	// Reference 1, type 2, the last packet, no error; protocol version 4128 first.
	EXPECT_EQ(sxtest::hex(theHeader.substr(0, 3)), "00 01 02");
	EXPECT_EQ(sxtest::hex(theHeader.substr(4, 2)), "00 00");
	EXPECT_EQ(sxtest::hex(theData.substr(0, 2)), "10 20");
	return theModulus.BitCount();
}
}

TEST(sxHandshake, KeySizesEachHandshake)
{
	for (const un16 theBits : {1024, 2048, 4096})
	{
		qvtest::StandinProcess theStandin(QV_STANDIN_BINARY,
		    qvtest::StandinOptions(sxtest::fixturePath("minimal.json")).keyBits(theBits));
		ASSERT_TRUE(theStandin.start()) << theBits;
		qvServerKeyStore theStore;
		qvServerKeyStore::Result theTrust;
		EXPECT_EQ(handshakeAndConnect(theStandin.port(), theStore, theTrust), theBits);
		EXPECT_EQ(theTrust, qvServerKeyStore::key_recorded);
	}
}

TEST(sxHandshake, ABadExchangeBlockEndsTheConnection)
{
	qvtest::StandinProcess theStandin(QV_STANDIN_BINARY,
	    qvtest::StandinOptions(sxtest::fixturePath("minimal.json")));
	ASSERT_TRUE(theStandin.start());
	qvtest::RawSocket theSocket = qvtest::RawSocket::connectLoopback(AF_INET, theStandin.port());
	ASSERT_TRUE(theSocket.sendAll(std::string("QVSL\x01\x00\x01\x00\x00\x00", 10)));
	const std::string theHeader = theSocket.recvExact(10);
	ASSERT_EQ(theHeader.size(), 10u);
	EXPECT_EQ(theHeader[6], 1) << "the stand-in encrypts";
	const size_t theLength = (static_cast<un8>(theHeader[8]) << 8) | static_cast<un8>(theHeader[9]);
	EXPECT_EQ(theSocket.recvExact(theLength).size(), theLength);
	std::string theReply = theHeader;
	theReply[8] = 1;
	theReply[9] = 0;
	ASSERT_TRUE(theSocket.sendAll(theReply + std::string(256, '\x5A')));
	EXPECT_TRUE(theSocket.waitForClose(10000));
}

TEST(sxHandshake, WithoutEncryptionTheStandinAnswersInPlainText)
{
	qvtest::StandinProcess theStandin(QV_STANDIN_BINARY,
	    qvtest::StandinOptions(sxtest::fixturePath("minimal.json")).plain());
	ASSERT_TRUE(theStandin.start());
	qvtest::RawSocket theSocket = qvtest::RawSocket::connectLoopback(AF_INET, theStandin.port());
	ASSERT_TRUE(theSocket.sendAll(std::string("QVSL\x01\x00\x01\x01\x00\x00", 10)));
	// Encrypt 0, compress as wished, no key.
	EXPECT_EQ(sxtest::hex(theSocket.recvExact(10)), "51 56 53 4C 01 00 00 01 00 00");
}

TEST(sxHandshake, KeyPairKeptInTheDataDirectory)
{
	qvTempDirectory theData;
	qvtest::StandinProcess theStandin(QV_STANDIN_BINARY,
	    qvtest::StandinOptions(sxtest::fixturePath("minimal.json")).keyBits(1024).makeKey().dataDirectory(theData.path()));
	ASSERT_TRUE(theStandin.start());
	const std::string theKeyFile = theData / "standin.key";
	struct stat theStat{};
	ASSERT_EQ(::stat(theKeyFile.c_str(), &theStat), 0);
	EXPECT_EQ(theStat.st_mode & 0777, 0600u);
	const std::string theKey = qvTempDirectory::read(theKeyFile);
	EXPECT_NE(theKey.find("30"), std::string::npos);

	qvServerKeyStore theStore;
	qvServerKeyStore::Result theTrust;
	EXPECT_EQ(handshakeAndConnect(theStandin.port(), theStore, theTrust), 1024u);
	EXPECT_EQ(theTrust, qvServerKeyStore::key_recorded);

	// Restarted on the same data directory and port: the same key, which the store trusts.
	ASSERT_TRUE(theStandin.restart());
	EXPECT_EQ(qvTempDirectory::read(theKeyFile), theKey);
	EXPECT_EQ(handshakeAndConnect(theStandin.port(), theStore, theTrust), 1024u);
	EXPECT_EQ(theTrust, qvServerKeyStore::key_trusted);
	const un16 thePort = theStandin.port();
	ASSERT_EQ(theStandin.stop(), 0);

	// A fresh data directory on the same port: a new key, which the client that recorded the old
	// one refuses with 515.
	qvtest::StandinProcess theFresh(QV_STANDIN_BINARY,
	    qvtest::StandinOptions(sxtest::fixturePath("minimal.json")).keyBits(1024).makeKey().port(thePort));
	ASSERT_TRUE(theFresh.start());
	EXPECT_NE(qvTempDirectory::read(theFresh.dataDirectory() + "/standin.key"), theKey);
	sxtest::RawSecureClient theClient(thePort);
	EXPECT_EQ(theClient.handshake(theStore, theTrust), 515);
	EXPECT_EQ(theTrust, qvServerKeyStore::key_mismatch);
	// The library's client does the same with its store.
	std::string theOldKey;
	ASSERT_TRUE(qvServer::publicKeyText(theKey.substr(0, theKey.find('\n')), qvServer::key_pkcs1, theOldKey));
	qvServerKeyStore::defaultStore().trustKey(qvServerKeyStore::serverName("127.0.0.1", thePort), theOldKey);
	qvConnectionInfo theInfo;
	try
	{
		qvtest::HandlerPtr theHandler(theFresh.connect(theInfo));
		ADD_FAILURE() << "connected with a key the client does not trust";
	}
	catch (const qvException& theException)
	{
		EXPECT_EQ(theException.code(), 515) << theException.what();
	}
	qvServerKeyStore::defaultStore().forget(qvServerKeyStore::serverName("127.0.0.1", thePort));
}

TEST(sxHandshake, AKeyFileThatHoldsNoKeyIsRefused)
{
	qvTempDirectory theData;
	qvTempDirectory::write(theData / "standin.key", "NOT A KEY");
	qvtest::StandinProcess theStandin(QV_STANDIN_BINARY,
	    qvtest::StandinOptions(sxtest::fixturePath("minimal.json")).dataDirectory(theData.path()));
	EXPECT_FALSE(theStandin.start());
	EXPECT_NE(theStandin.log().find("holds no RSA private key"), std::string::npos) << theStandin.log();
	EXPECT_EQ(qvTempDirectory::read(theData / "standin.key"), "NOT A KEY");
}
