/*
 * Runs qvSecureTCPEndpoint over loopback, first against a peer that speaks the protocol byte by
 * byte on a raw socket, then against itself. The client sends a 10-byte header with its wishes; an
 * encrypting server answers with a header and its public key, which the client checks in its
 * qvServerKeyStore before it returns a 64-byte exchange block encoded with that key. From then on
 * both directions are AES streams keyed from that block. As both ends block, one runs in a thread,
 * and its results are checked after the join. The last tests cover the key store alone, its file
 * included.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <unistd.h>

#include <cryptopp/aes.h>
#include <cryptopp/filters.h>
#include <cryptopp/hex.h>
#include <cryptopp/modes.h>
#include <cryptopp/rsa.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cryptor/qvRSACryptor.h"
#include "net/qvSecureTCPEndpoint.h"
#include "net/qvServerKeyStore.h"
#include "support/qvLoopback.h"
#include "support/qvTestThread.h"

using qvtest::RawSocket;

namespace
{
const qvIPv6 kLoopback(127, 0, 0, 1);

// Builds a handshake header: 4 bytes of magic, the bytes 1 and 0, the encrypt and compress wishes,
// and the length of what follows with the high byte first. A length of 584 is 0x0248 and is sent
// as 02 48.
std::string header(un8 inEncrypt, un8 inCompress, un16 inLength, const char* inMagic = "QVSL")
{
	std::string theHeader(inMagic, 4);
	theHeader += '\x01';
	theHeader += '\x00';
	theHeader += static_cast<char>(inEncrypt);
	theHeader += static_cast<char>(inCompress);
	theHeader += static_cast<char>(inLength >> 8);
	theHeader += static_cast<char>(inLength & 0xFF);
	return theHeader;
}

// Expects all 10 bytes of a header. The casts to un8 keep a byte of 0x80 or more from being
// extended with its sign, which would spoil the sum.
un16 headerLength(const std::string& inHeader)
{
	return static_cast<un16>((static_cast<un8>(inHeader[8]) << 8) | static_cast<un8>(inHeader[9]));
}

// The peer's view of one direction of an encrypted connection.
class RawStream
{
public:
	// Takes the initial vector from bytes 0 to 15 of the block and the AES key from bytes 32 to
	// 47. The last 16 is the feedback size, one full AES block.
	RawStream(const un8* inExchangeBlock)
	    : itsCipher(inExchangeBlock + 32, 16),
	      itsEncryptor(itsCipher, inExchangeBlock, 16),
	      itsDecryptor(itsCipher, inExchangeBlock, 16)
	{
	}
	// The output is as long as the input, without padding, and the cipher state carries on from
	// call to call. Bytes must therefore pass through in the order of the stream, but may be cut
	// anywhere.
	std::string encrypt(const std::string& inPlain)
	{
		std::string theOut(inPlain.size(), '\0');
		itsEncryptor.ProcessData(reinterpret_cast<un8*>(theOut.data()), reinterpret_cast<const un8*>(inPlain.data()),
		                         inPlain.size());
		return theOut;
	}
	std::string decrypt(const std::string& inCipher)
	{
		std::string theOut(inCipher.size(), '\0');
		itsDecryptor.ProcessData(reinterpret_cast<un8*>(theOut.data()), reinterpret_cast<const un8*>(inCipher.data()),
		                         inCipher.size());
		return theOut;
	}

private:
	// Declared first because both modes below refer to it and members are built in this order. An
	// encryption object serves both, since CFB runs the block cipher forwards for decrypting too.
	CryptoPP::AES::Encryption itsCipher;
	CryptoPP::CFB_Mode_ExternalCipher::Encryption itsEncryptor;
	CryptoPP::CFB_Mode_ExternalCipher::Decryption itsDecryptor;
};

// The bytes run 7, 138, 13 and so on and repeat only after 256, so a lost, doubled or shifted
// piece shows up in a comparison.
std::string patternBytes(size_t inCount)
{
	std::string theBytes(inCount, '\0');
	for (size_t i = 0; i < inCount; ++i)
		theBytes[i] = static_cast<char>((i * 131 + 7) & 0xFF);
	return theBytes;
}

class qvSecureTCPEndpointTest : public ::testing::Test
{
protected:
	// Generating 2048-bit keys is slow, so the two pairs are made once and shared by all tests of
	// the suite, which only read them.
	static void SetUpTestSuite()
	{
		sServerKeys = new qvRSACryptor;
		ASSERT_TRUE(sServerKeys->generateKeys(2048));
		sOtherKeys = new qvRSACryptor;
		ASSERT_TRUE(sOtherKeys->generateKeys(2048));
	}
	static void TearDownTestSuite()
	{
		delete sServerKeys;
		delete sOtherKeys;
	}
	void SetUp() override { qvTestInitThreads(); }

	// A secure listener on the loopback address with the suite's key (or another one).
	std::unique_ptr<qvSecureTCPEndpoint> makeListener(un32 inTimeout, const qvRSACryptor& inKeys, un16 inPort = 0)
	{
		auto theListener = std::make_unique<qvSecureTCPEndpoint>(nullptr, inTimeout, true);
		// Both halves of the pair are needed: the public key is sent to the client, the private
		// key decodes the exchange block. With port 0 the system picks a free port, which portOf
		// reads back.
		theListener->itsCryptor.itsPrivateKey = inKeys.itsPrivateKey;
		theListener->itsCryptor.itsPublicKey = inKeys.itsPublicKey;
		EXPECT_EQ(theListener->startListen(inPort, kLoopback), 0);
		return theListener;
	}
	static un16 portOf(const qvSecureTCPEndpoint& inListener)
	{
		// RawSocket is given a duplicate, so the listener keeps its own descriptor whatever
		// happens to the copy. at() throws if the listener has no socket.
		return RawSocket(::dup(inListener.getListenSockets().at(0))).port();
	}

	static qvRSACryptor* sServerKeys;
	static qvRSACryptor* sOtherKeys;
};
qvRSACryptor* qvSecureTCPEndpointTest::sServerKeys = nullptr;
qvRSACryptor* qvSecureTCPEndpointTest::sOtherKeys = nullptr;
}

TEST_F(qvSecureTCPEndpointTest, ClientHandshakeByteForByte)
{
	RawSocket theListener = RawSocket::listenLoopback(AF_INET);
	const std::string& theKeyText = sServerKeys->itsPublicKey;
	// 584 hexadecimal digits, that is 292 bytes of key; the length field of the header carries the
	// number of digits.
	ASSERT_EQ(theKeyText.size(), 584u);

	std::string theClientHeader;
	std::string theBlockHeader;
	std::string theBlock;
	un8 theExchange[64] = {};
	un32 theExchangeLength = 0;
	std::string theFromClient;
	const std::string thePlain = patternBytes(1 + 7 + 100);
	// Plays the server: it takes the client's hello, sends the key, decodes the exchange block
	// with the private key and then speaks the encrypted stream.
	std::thread thePeer([&] {
		RawSocket theSocket = theListener.accept();
		theClientHeader = theSocket.recvExact(10);
		theSocket.sendAll(header(1, 1, static_cast<un16>(theKeyText.size())) + theKeyText);
		theBlockHeader = theSocket.recvExact(10);
		theBlock = theSocket.recvExact(headerLength(theBlockHeader));
		theExchangeLength = sServerKeys->decode(reinterpret_cast<const un8*>(theBlock.data()),
		                                        static_cast<un16>(theBlock.size()), theExchange);
		// Without the full 64 bytes there is no key to go on with. The length check after the join
		// reports it.
		if (theExchangeLength != 64)
			return;
		RawStream theStream(theExchange);
		// The client wrote in pieces of 1, 7 and 100 bytes; one decryption gives the same bytes.
		theFromClient = theStream.decrypt(theSocket.recvExact(thePlain.size()));
		// Sent in one piece but read by the client as 1, 7 and 100 bytes, so the last read starts
		// at byte 8 of a cipher block.
		theSocket.sendAll(theStream.encrypt(thePlain));
		theSocket.waitForClose();
	});

	qvServerKeyStore theStore;
	qvSecureTCPEndpoint theClient(nullptr, 5000, true);
	theClient.setKeyStore(&theStore);
	// With a buffer of 0 a read takes no more than it was asked for, so the handshake cannot
	// swallow bytes of the stream behind it. The buffer gets its 10240 bytes once the handshake is
	// done.
	EXPECT_EQ(theClient.getBufferSize(), 0u);
	ASSERT_EQ(theClient.connect(kLoopback, theListener.port()), 0);
	EXPECT_TRUE(theClient.isCrypting());
	EXPECT_TRUE(theClient.getCompress());
	EXPECT_EQ(theClient.getBufferSize(), 10240u);
	EXPECT_EQ(theClient.getTimeout(), 5000u);
	EXPECT_EQ(theClient.itsCryptor.itsPublicKey, theKeyText);

	size_t theOffset = 0;
	for (const un32 thePiece : {1u, 7u, 100u})
	{
		// Calls netWrite itself: putData would gather the three pieces and encrypt them in one go.
		ASSERT_EQ(theClient.netWrite(thePlain.data() + theOffset, thePiece), 0);
		theOffset += thePiece;
	}
	std::string theFromPeer;
	for (const un32 thePiece : {1u, 7u, 100u})
	{
		std::string thePart(thePiece, '\0');
		ASSERT_EQ(theClient.getData(thePart.data(), thePiece), 0);
		theFromPeer += thePart;
	}
	// Must come before the join, because the peer is waiting for the connection to close.
	theClient.close();
	thePeer.join();

	EXPECT_EQ(theClientHeader, header(1, 1, 0));
	// A 2048-bit key gives a block of 256 bytes, whose length is sent as 01 00.
	EXPECT_EQ(theBlockHeader, header(1, 1, 256));
	EXPECT_EQ(theBlockHeader.substr(8, 2), std::string("\x01\x00", 2));
	EXPECT_EQ(theBlock.size(), 256u);
	EXPECT_EQ(theExchangeLength, 64u);
	EXPECT_EQ(theFromClient, thePlain);
	EXPECT_EQ(theFromPeer, thePlain);
	// The server's key was recorded for the server at the first connection.
	EXPECT_EQ(theStore.getFingerprint("127.0.0.1:" + std::to_string(theListener.port())),
	          qvServerKeyStore::fingerprint(theKeyText));
}

TEST_F(qvSecureTCPEndpointTest, ClientRefusesBadServerReplies)
{
	struct Case
	{
		const char* itsName;
		std::string itsReply;
	};
	// The row with 2049 sends all the bytes it announces, so it is the length that is refused and
	// not a short read. The last row has a proper header and proper hexadecimal digits, which
	// leaves the key itself as the reason.
	const Case kCases[] = {
	    {"wrong magic", header(1, 1, 584, "QVSX")},
	    {"length 0", header(1, 1, 0)},
	    {"length 2049", header(1, 1, 2049) + std::string(2049, 'A')},
	    {"key that is no key", header(1, 1, 4) + "ABCD"},
	};
	for (const Case& theCase : kCases)
	{
		RawSocket theListener = RawSocket::listenLoopback(AF_INET);
		std::thread thePeer([&] {
			RawSocket theSocket = theListener.accept();
			// Takes the hello first, so the reply reaches a client that is waiting for it.
			theSocket.recvExact(10);
			theSocket.sendAll(theCase.itsReply);
			theSocket.waitForClose();
		});
		qvServerKeyStore theStore;
		qvSecureTCPEndpoint theClient(nullptr, 5000, true);
		theClient.setKeyStore(&theStore);
		// The client must also close the connection; the peer waits for that, and the join below
		// would not return without it.
		EXPECT_EQ(theClient.connect(kLoopback, theListener.port()), qvNetStatus::kNotOpen) << theCase.itsName;
		EXPECT_FALSE(theClient.isOpen()) << theCase.itsName;
		thePeer.join();
	}
}

TEST_F(qvSecureTCPEndpointTest, PlainConnectionWhenTheServerDoesNotEncrypt)
{
	RawSocket theListener = RawSocket::listenLoopback(AF_INET);
	std::string theReceived;
	std::thread thePeer([&] {
		RawSocket theSocket = theListener.accept();
		theSocket.recvExact(10);
		// The server declines both wishes, so the client has to give up compression as well and
		// expects no key.
		theSocket.sendAll(header(0, 0, 0));
		theReceived = theSocket.recvExact(5);
		theSocket.waitForClose();
	});
	qvServerKeyStore theStore;
	qvSecureTCPEndpoint theClient(nullptr, 5000, true);
	theClient.setKeyStore(&theStore);
	ASSERT_EQ(theClient.connect(kLoopback, theListener.port()), 0);
	EXPECT_FALSE(theClient.isCrypting());
	EXPECT_FALSE(theClient.getEncrypt());
	EXPECT_FALSE(theClient.getCompress());
	EXPECT_EQ(theClient.getBufferSize(), 10240u);
	ASSERT_EQ(theClient.putData("plain", 5), 0);
	// Five bytes stay in the buffer until a flush, so they have to be sent before the close.
	ASSERT_EQ(theClient.flush(), 0);
	theClient.close();
	thePeer.join();
	EXPECT_EQ(theReceived, "plain");

	// Once the server's key is known, a server that suddenly refuses encryption is refused.
	RawSocket theDowngrade = RawSocket::listenLoopback(AF_INET);
	std::thread theSecond([&] {
		RawSocket theSocket = theDowngrade.accept();
		theSocket.recvExact(10);
		theSocket.sendAll(header(0, 0, 0));
		theSocket.waitForClose();
	});
	// This listener has another port and thus another name in the store, so its key is entered by
	// hand before the connection.
	ASSERT_TRUE(theStore.trustKey("127.0.0.1:" + std::to_string(theDowngrade.port()), sServerKeys->itsPublicKey));
	qvSecureTCPEndpoint theWary(nullptr, 5000, true);
	theWary.setKeyStore(&theStore);
	EXPECT_EQ(theWary.connect(kLoopback, theDowngrade.port()), qvNetStatus::kNotOpen);
	theSecond.join();
}

TEST_F(qvSecureTCPEndpointTest, ServerHandshakeByteForByte)
{
	// The compression wish is tried both ways and must come back in the answer without affecting
	// the encryption.
	for (const un8 theWish : {un8(1), un8(0)})
	{
		auto theListener = makeListener(5000, *sServerKeys);
		std::string theServerHeader;
		std::string theKeyText;
		std::string theFromServer;
		const std::string thePlain = patternBytes(300);
		std::thread thePeer([&] {
			RawSocket theSocket = RawSocket::connectLoopback(AF_INET, portOf(*theListener));
			theSocket.sendAll(header(1, theWish, 0));
			theServerHeader = theSocket.recvExact(10);
			theKeyText = theSocket.recvExact(headerLength(theServerHeader));
			// The public key is enough for encoding; the private one stays with the listener.
			qvRSACryptor theServerKey;
			theServerKey.itsPublicKey = theKeyText;
			un8 theExchange[64];
			for (int i = 0; i < 64; ++i)
				theExchange[i] = static_cast<un8>(i * 3 + 1);
			std::string theBlock(256, '\0');
			if (theServerKey.encode(theExchange, 64, reinterpret_cast<un8*>(theBlock.data())) != 256)
				return;
			// The encrypted data follows the block at once and may arrive together with it, so the
			// server must stop reading exactly at the end of the block.
			theSocket.sendAll(header(1, theWish, 256) + theBlock);
			RawStream theStream(theExchange);
			theSocket.sendAll(theStream.encrypt(thePlain));
			theFromServer = theStream.decrypt(theSocket.recvExact(thePlain.size()));
		});
		std::unique_ptr<qvNetEndpoint> theAccepted(theListener->accept());
		ASSERT_TRUE(theAccepted);
		// accept returns the base type; the cast also proves that a secure endpoint was made.
		qvSecureTCPEndpoint* const theServer = dynamic_cast<qvSecureTCPEndpoint*>(theAccepted.get());
		ASSERT_NE(theServer, nullptr);
		EXPECT_TRUE(theServer->isCrypting());
		EXPECT_EQ(theServer->getCompress(), theWish == 1);
		std::string theReceived(thePlain.size(), '\0');
		ASSERT_EQ(theServer->getData(theReceived.data(), static_cast<un32>(theReceived.size())), 0);
		EXPECT_EQ(theReceived, thePlain);
		ASSERT_EQ(theServer->putData(thePlain.data(), static_cast<un32>(thePlain.size())), 0);
		// 300 bytes are far below half the buffer and would otherwise stay there while the peer
		// waits for them.
		ASSERT_EQ(theServer->flush(), 0);
		thePeer.join();

		EXPECT_EQ(theServerHeader, header(1, theWish, 584));
		EXPECT_EQ(theKeyText, sServerKeys->itsPublicKey);
		// The key travels as hexadecimal digits in upper case.
		for (const char theChar : theKeyText)
			EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(theChar)) &&
			            !std::islower(static_cast<unsigned char>(theChar)));
		EXPECT_EQ(theFromServer, thePlain);
	}
}

TEST_F(qvSecureTCPEndpointTest, ServerRefusesBadClientSteps)
{
	// itsReadsKey tells whether the server gets as far as sending its key; if not, the peer sends
	// its hello and waits for the close.
	struct Case
	{
		const char* itsName;
		std::string itsHello;
		std::string itsBlockStep;  // sent after the server's key; empty: nothing
		bool itsReadsKey;
		bool itsRequireEncryption = false;
	};
	// The rows go wrong at one step each: in the hello, in the header of the block or in the block
	// itself. 256 times 'x' has the right length, so only decoding can refuse it.
	const Case kCases[] = {
	    {"wrong magic", header(1, 1, 0, "XVSL"), "", false},
	    {"block length 0", header(1, 1, 0), header(1, 1, 0), true},
	    {"block length 2049", header(1, 1, 0), header(1, 1, 2049) + std::string(2049, 'x'), true},
	    {"block that is no block", header(1, 1, 0), header(1, 1, 256) + std::string(256, 'x'), true},
	    {"block wrong magic", header(1, 1, 0), header(1, 1, 256, "QVSM") + std::string(256, 'x'), true},
	    // A server that requires encryption answers a plain client with nothing but the close.
	    {"plain client, encryption required", header(0, 1, 0), "", false, true},
	    {"plain client without compression, encryption required", header(0, 0, 0), "", false, true},
	};
	for (const Case& theCase : kCases)
	{
		auto theListener = makeListener(5000, *sServerKeys);
		bool theClosed = false;
		std::thread thePeer([&] {
			RawSocket theSocket = RawSocket::connectLoopback(AF_INET, portOf(*theListener));
			theSocket.sendAll(theCase.itsHello);
			if (theCase.itsReadsKey)
			{
				// The whole key is read before the block step is sent, in the order a client
				// follows.
				const std::string theHeader = theSocket.recvExact(10);
				theSocket.recvExact(headerLength(theHeader));
				theSocket.sendAll(theCase.itsBlockStep);
			}
			theClosed = theSocket.waitForClose();
		});
		// The plain accept hands over the open connection; the server handshake reports the status.
		std::unique_ptr<qvNetEndpoint> theAccepted(theListener->qvTCPEndpoint::accept());
		ASSERT_TRUE(theAccepted) << theCase.itsName;
		qvSecureTCPEndpoint* const theServer = dynamic_cast<qvSecureTCPEndpoint*>(theAccepted.get());
		ASSERT_NE(theServer, nullptr);
		// The plain accept runs no handshake, so the keys and the encryption rule are handed over
		// here, before connectAsDaemon needs them.
		theServer->itsCryptor = theListener->itsCryptor;
		theServer->setRequireEncryption(theCase.itsRequireEncryption);
		EXPECT_EQ(theServer->connectAsDaemon(), qvNetStatus::kNotOpen) << theCase.itsName;
		EXPECT_FALSE(theServer->isOpen());
		// Joined first, because the peer sets theClosed in its thread.
		thePeer.join();
		EXPECT_TRUE(theClosed) << theCase.itsName;
	}
}

TEST_F(qvSecureTCPEndpointTest, AcceptSkipsFailedHandshakesAndPlainClients)
{
	auto theListener = makeListener(3000, *sServerKeys);
	std::string theReply;
	std::string theData;
	std::thread thePeer([&] {
		{
			// The first client has a scope of its own and waits to be closed, so the second
			// connects after that refusal. Both are handled within one call of accept.
			RawSocket theBad = RawSocket::connectLoopback(AF_INET, portOf(*theListener));
			theBad.sendAll(header(1, 1, 0, "NOPE"));
			theBad.waitForClose();
		}
		RawSocket theSocket = RawSocket::connectLoopback(AF_INET, portOf(*theListener));
		// Wishes for compression without encryption; the two are independent, and the reply grants
		// just that with a length of 0 and no key.
		theSocket.sendAll(header(0, 1, 0));
		theReply = theSocket.recvExact(10);
		theSocket.sendAll("clear");
		theData = theSocket.recvExact(2);
	});
	std::unique_ptr<qvNetEndpoint> theAccepted(theListener->accept());
	ASSERT_TRUE(theAccepted);
	qvSecureTCPEndpoint* const theServer = dynamic_cast<qvSecureTCPEndpoint*>(theAccepted.get());
	EXPECT_FALSE(theServer->isCrypting());
	EXPECT_TRUE(theServer->getCompress());
	char theBytes[5];
	ASSERT_EQ(theServer->getData(theBytes, 5), 0);
	EXPECT_EQ(std::string(theBytes, 5), "clear");
	ASSERT_EQ(theServer->putData("ok", 2), 0);
	ASSERT_EQ(theServer->flush(), 0);
	thePeer.join();
	EXPECT_EQ(theReply, header(0, 1, 0));
	EXPECT_EQ(theData, "ok");
}

TEST_F(qvSecureTCPEndpointTest, AListenerWithoutTheWishToEncryptServesInPlainText)
{
	auto theListener = makeListener(3000, *sServerKeys);
	// The accepted endpoint takes this setting over from the listener, as getEncrypt shows below.
	theListener->setEncrypt(false);
	std::string theReply;
	std::string theData;
	std::thread thePeer([&] {
		RawSocket theSocket = RawSocket::connectLoopback(AF_INET, portOf(*theListener));
		// The client wishes to encrypt; the answer has encrypt 0 and no key.
		theSocket.sendAll(header(1, 0, 0));
		theReply = theSocket.recvExact(10);
		theSocket.sendAll("plain");
		theData = theSocket.recvExact(2);
	});
	std::unique_ptr<qvNetEndpoint> theAccepted(theListener->accept());
	ASSERT_TRUE(theAccepted);
	qvSecureTCPEndpoint* const theServer = dynamic_cast<qvSecureTCPEndpoint*>(theAccepted.get());
	EXPECT_FALSE(theServer->isCrypting());
	EXPECT_FALSE(theServer->getEncrypt());
	char theBytes[5];
	ASSERT_EQ(theServer->getData(theBytes, 5), 0);
	EXPECT_EQ(std::string(theBytes, 5), "plain");
	ASSERT_EQ(theServer->putData("ok", 2), 0);
	ASSERT_EQ(theServer->flush(), 0);
	thePeer.join();
	// Encrypt 0 and length 0: the data follows right behind the header, in clear text.
	EXPECT_EQ(theReply, header(0, 0, 0));
	EXPECT_EQ(theData, "ok");
}

TEST_F(qvSecureTCPEndpointTest, EndToEndWithTrustedKeys)
{
	// An array and not a pointer to a literal, since mkdtemp writes the chosen name over the X's.
	char theDir[] = "/tmp/qvkeysXXXXXX";
	ASSERT_NE(::mkdtemp(theDir), nullptr);
	const std::string theKeyFile = std::string(theDir) + "/known_servers";

	un16 thePort = 0;
	// Makes one connection from accept to close and sends a byte there and back if the handshake
	// succeeds. The result is the client's status; inWish is the compression wish.
	const auto connectOnce = [&](qvSecureTCPEndpoint& inListener, qvServerKeyStore& inStore, bool inWish) -> un16 {
		std::unique_ptr<qvNetEndpoint> theAccepted;
		qvFunctionThread theServer([&](qvFunctionThread&) {
			// Declared outside the thread, so the connection stays open until the client has read
			// the echo. It is null if no handshake succeeded before the listener's time-out.
			theAccepted.reset(inListener.accept());
			if (theAccepted)
			{
				char theByte = 0;
				if (theAccepted->getData(&theByte, 1) == 0)
				{
					theAccepted->putData(&theByte, 1);
					theAccepted->flush();
				}
			}
		});
		theServer.start();
		qvSecureTCPEndpoint theClient(nullptr, 5000, inWish);
		theClient.setKeyStore(&inStore);
		un16 theStatus = theClient.connectByName("127.0.0.1", thePort);
		if (theStatus == 0)
		{
			EXPECT_EQ(theClient.getCompress(), inWish);
			char theByte = 'k';
			EXPECT_EQ(theClient.putData(&theByte, 1), 0);
			EXPECT_EQ(theClient.flush(), 0);
			theByte = 0;
			EXPECT_EQ(theClient.getData(&theByte, 1), 0);
			EXPECT_EQ(theByte, 'k');
		}
		// Closed before the join, so that a server still waiting for a byte comes to an end.
		theClient.close();
		theServer.join();
		return theStatus;
	};

	{
		// A failed handshake makes accept wait for the next connection until its time-out.
		auto theListener = makeListener(800, *sServerKeys);
		thePort = portOf(*theListener);
		qvServerKeyStore theStore;
		// The file does not exist yet, which is no failure.
		ASSERT_TRUE(theStore.setKeyFile(theKeyFile));
		// First connection: the key is recorded (and written to the file); later ones check it.
		EXPECT_EQ(connectOnce(*theListener, theStore, true), 0);
		EXPECT_EQ(connectOnce(*theListener, theStore, false), 0);
		const std::string theName = "127.0.0.1:" + std::to_string(thePort);
		EXPECT_EQ(theStore.getFingerprint(theName), qvServerKeyStore::fingerprint(sServerKeys->itsPublicKey));

		// A configured key that differs from the server's fails the connection.
		qvServerKeyStore theConfigured;
		// trustKey accepts a fingerprint in place of the key text. The name must include the port,
		// as in the entry checked above.
		ASSERT_TRUE(theConfigured.trustKey(theName, qvServerKeyStore::fingerprint(sOtherKeys->itsPublicKey)));
		// accept gives null after its time-out, and deleting null does nothing.
		qvFunctionThread theServer([&](qvFunctionThread&) { delete theListener->accept(); });
		theServer.start();
		qvSecureTCPEndpoint theClient(nullptr, 5000, true);
		theClient.setKeyStore(&theConfigured);
		EXPECT_EQ(theClient.connect(kLoopback, thePort), qvNetStatus::kNotOpen);
		EXPECT_FALSE(theClient.isOpen());
		theServer.join();

		// Without recording, an unknown server is not trusted.
		qvServerKeyStore theStrict;
		theStrict.setRecordFirstKey(false);
		// The store is empty and may not record, so the server's valid key is still refused.
		EXPECT_EQ(connectOnce(*theListener, theStrict, true), qvNetStatus::kNotOpen);
	}
	{
		// Another server with another key on the same address and port: the recorded key from the
		// file no longer matches.
		auto theImpostor = makeListener(800, *sOtherKeys, thePort);
		// The first listener went with its block, which freed the port. Without this check a
		// failed listen would look like the refusal expected below.
		ASSERT_FALSE(theImpostor->getListenSockets().empty());
		// A new store, so what it knows about the server can come only from the file.
		qvServerKeyStore theStore;
		ASSERT_TRUE(theStore.setKeyFile(theKeyFile));
		EXPECT_EQ(connectOnce(*theImpostor, theStore, true), qvNetStatus::kNotOpen);
	}
	std::ifstream theFile(theKeyFile);
	std::string theServerName;
	std::string theFingerprint;
	// A line holds the server name and then the fingerprint, parted by white space. The refused
	// connection has not replaced the first line's name.
	theFile >> theServerName >> theFingerprint;
	EXPECT_EQ(theServerName, "127.0.0.1:" + std::to_string(thePort));
	EXPECT_EQ(theFingerprint.size(), 64u);
	::unlink(theKeyFile.c_str());
	::rmdir(theDir);
}

TEST_F(qvSecureTCPEndpointTest, PiecesOfAnyLengthAndPlaceFormOneStreamEachWay)
{
	// Lengths that leave the cipher in the middle of a block, and places off the aligned addresses,
	// on both sides; the bytes cross the buffered and the direct paths of the endpoint.
	const size_t kPieces[] = {1, 5, 16, 17, 4999, 5121, 30011, 100000, 3, 65536, 7};
	size_t theTotal = 0;
	for (size_t thePiece : kPieces)
		theTotal += thePiece;
	// The pieces add up to 205716 bytes. The 64 extra ones leave room for starting at an odd
	// place.
	const std::string theSent = patternBytes(theTotal + 64);
	auto theListener = makeListener(5000, *sServerKeys);
	const un16 thePort = portOf(*theListener);
	std::string theEchoed;
	std::unique_ptr<qvNetEndpoint> theAccepted;
	qvFunctionThread theServer([&](qvFunctionThread&) {
		theAccepted.reset(theListener->accept());
		if (!theAccepted)
			return;
		// Read in pieces of other lengths at odd places of a buffer, then send the bytes back so.
		std::vector<char> theBuffer(theTotal + 64);
		// Everything is read before anything is sent back. The client writes all its data before
		// it reads, so an early echo could fill the socket buffers both ways and leave both sides
		// stuck in a write.
		for (const bool theReading : {true, false})
		{
			size_t theDone = 0;
			for (size_t i = 0; theDone < theTotal; ++i)
			{
				// Starts at the fourth length and wraps around: 17, 4999, 5121 and so on up to 1,
				// 5, 16. The cuts therefore differ from the client's while the total is the same.
				const size_t theLength = std::min(kPieces[(i + 3) % std::size(kPieces)], theTotal - theDone);
				char* const thePlace = theBuffer.data() + 3 + theDone;
				const un16 theStatus = theReading ? theAccepted->getData(thePlace, static_cast<un32>(theLength))
				                                  : theAccepted->putData(thePlace, static_cast<un32>(theLength));
				if (theStatus != 0)
					return;
				theDone += theLength;
			}
		}
		// The last pieces of 1, 5 and 16 bytes are still in the buffer.
		theAccepted->flush();
		theEchoed.assign(theBuffer.data() + 3, theTotal);
	});
	theServer.start();
	qvSecureTCPEndpoint theClient(nullptr, 5000, false);
	qvServerKeyStore theStore;
	theClient.setKeyStore(&theStore);
	ASSERT_EQ(theClient.connect(kLoopback, thePort), 0);
	// Starting at 1 puts the source off an aligned address; the 3 in the server's buffer and the 5
	// in theBack do the same for the other copies.
	size_t theOffset = 1;
	for (size_t thePiece : kPieces)
	{
		ASSERT_EQ(theClient.putData(theSent.data() + theOffset, static_cast<un32>(thePiece)), 0);
		theOffset += thePiece;
	}
	ASSERT_EQ(theClient.flush(), 0);
	std::string theBack(theTotal + 16, '\0');
	ASSERT_EQ(theClient.getData(&theBack[5], static_cast<un32>(theTotal)), 0);
	theServer.join();
	const std::string theExpected = theSent.substr(1, theTotal);
	// Compared inside EXPECT_TRUE, so that a failure does not print two strings of 205716 bytes.
	EXPECT_TRUE(theEchoed == theExpected);
	EXPECT_TRUE(theBack.substr(5, theTotal) == theExpected);
	theClient.close();
}

// Each side hands every frame over whole, so neither holds back a short last piece of a write.
TEST_F(qvSecureTCPEndpointTest, BothSidesSendWithoutDelay)
{
	// True only if the option can be read and is on. TCP_NODELAY switches off the Nagle algorithm,
	// which may hold a small segment until earlier data is acknowledged.
	const auto noDelay = [](int inSocket) {
		int theValue = 0;
		socklen_t theLength = sizeof(theValue);
		return ::getsockopt(inSocket, IPPROTO_TCP, TCP_NODELAY, &theValue, &theLength) == 0 && theValue != 0;
	};
	auto theListener = makeListener(5000, *sServerKeys);
	const un16 thePort = portOf(*theListener);
	bool theAcceptedNoDelay = false;
	qvFunctionThread theServer([&](qvFunctionThread&) {
		std::unique_ptr<qvNetEndpoint> theAccepted(theListener->accept());
		auto* const theTCP = dynamic_cast<qvIPEndpoint*>(theAccepted.get());
		// Asked inside the thread, because the accepted endpoint is closed when this function
		// ends.
		theAcceptedNoDelay = theTCP != nullptr && noDelay(theTCP->getSocket());
	});
	theServer.start();
	qvSecureTCPEndpoint theClient(nullptr, 5000, false);
	qvServerKeyStore theStore;
	theClient.setKeyStore(&theStore);
	ASSERT_EQ(theClient.connect(kLoopback, thePort), 0);
	EXPECT_TRUE(noDelay(theClient.getSocket()));
	theServer.join();
	EXPECT_TRUE(theAcceptedNoDelay);
	theClient.close();
}

TEST(qvServerKeyStore, NamesFingerprintsAndConfiguration)
{
	// Spellings of one server must lead to one entry: letters become lower case and the closing
	// dot goes. An IPv6 address gets brackets to keep its colons apart from the port.
	EXPECT_EQ(qvServerKeyStore::serverName("Central.Example.", 1231), "central.example:1231");
	EXPECT_EQ(qvServerKeyStore::serverName("::1", 4603), "[::1]:4603");
	// Text that is not hexadecimal has no fingerprint, and the empty string says so.
	EXPECT_EQ(qvServerKeyStore::fingerprint("not hex"), "");
	const std::string theFingerprint = qvServerKeyStore::fingerprint("3082");
	EXPECT_EQ(theFingerprint.size(), 64u);

	qvServerKeyStore theStore;
	EXPECT_FALSE(theStore.trustKey("a:1", "xyz"));
	// Given as key text, so the store must reduce it to its fingerprint; the later check with the
	// same text then matches.
	EXPECT_TRUE(theStore.trustKey("a:1", "3082"));
	EXPECT_EQ(theStore.check("a:1", "3082"), qvServerKeyStore::key_trusted);
	EXPECT_EQ(theStore.check("a:1", "3083"), qvServerKeyStore::key_mismatch);
	// The first key seen for an unknown name is recorded, and from the second time on it is
	// compared. Text that is no key counts as a mismatch once the name is known.
	EXPECT_EQ(theStore.check("b:1", "3083"), qvServerKeyStore::key_recorded);
	EXPECT_EQ(theStore.check("b:1", "3083"), qvServerKeyStore::key_trusted);
	EXPECT_EQ(theStore.check("b:1", "zz"), qvServerKeyStore::key_mismatch);
	// Without this the key recorded above would still be trusted, and the case of an unknown
	// server would not be reached.
	theStore.forget("b:1");
	theStore.setRecordFirstKey(false);
	EXPECT_EQ(theStore.check("b:1", "3083"), qvServerKeyStore::key_unknown);
	// A fingerprint in lower case is the same fingerprint.
	std::string theLower = theFingerprint;
	// The cast to unsigned char is needed because tolower is undefined for negative values other
	// than EOF.
	for (char& theChar : theLower)
		theChar = static_cast<char>(std::tolower(static_cast<unsigned char>(theChar)));
	EXPECT_TRUE(theStore.trustKey("c:1", theLower));
	EXPECT_EQ(theStore.check("c:1", "3082"), qvServerKeyStore::key_trusted);
}

// The key file is the user's own and is replaced whole: its missing directories are made 0700,
// the file 0600, every line recorded before stays, and no temporary file is left beside it.
TEST_F(qvSecureTCPEndpointTest, TheKeyFileIsTheUsersOwnAndKeepsEveryLine)
{
	char theDir[] = "/tmp/qvkeysXXXXXX";
	ASSERT_NE(::mkdtemp(theDir), nullptr);
	const std::string theState = std::string(theDir) + "/state";
	// Two directories are missing on the way to the file, so the store has to make both.
	const std::string theKeyFile = theState + "/qvcmd/known_servers";
	const std::string theKey = sServerKeys->itsPublicKey;
	const std::string theOtherKey = sOtherKeys->itsPublicKey;
	{
		qvServerKeyStore theStore;
		ASSERT_TRUE(theStore.setKeyFile(theKeyFile));
		EXPECT_EQ(theStore.getKeyFile(), theKeyFile);
		// Nothing is made before a key is recorded.
		EXPECT_NE(::access(theState.c_str(), F_OK), 0);
		// The second record writes the file anew, which must keep the line of the first.
		EXPECT_EQ(theStore.check("a.example:1231", theKey), qvServerKeyStore::key_recorded);
		EXPECT_EQ(theStore.check("b.example:1231", theOtherKey), qvServerKeyStore::key_recorded);
		EXPECT_EQ(theStore.check("a.example:1231", theKey), qvServerKeyStore::key_trusted);
	}
	struct stat theStat;
	for (const std::string& thePath : {theState, theState + "/qvcmd"})
	{
		ASSERT_EQ(::stat(thePath.c_str(), &theStat), 0) << thePath;
		// The mask leaves the permission bits and drops the file type that st_mode also holds.
		EXPECT_EQ(theStat.st_mode & 0777, 0700u) << thePath;
	}
	ASSERT_EQ(::stat(theKeyFile.c_str(), &theStat), 0);
	EXPECT_EQ(theStat.st_mode & 0777, 0600u);
	size_t theEntries = 0;
	for (const auto& theEntry : std::filesystem::directory_iterator(theState + "/qvcmd"))
	{
		++theEntries;
		// A temporary file left from replacing the key file would appear here under another name.
		EXPECT_EQ(theEntry.path().filename(), "known_servers");
	}
	EXPECT_EQ(theEntries, 1u);

	// A later run reads both and tells a changed key with the file to mend.
	qvServerKeyStore theStore;
	// This store has recorded nothing itself, so both fingerprints below must come from the file.
	ASSERT_TRUE(theStore.setKeyFile(theKeyFile));
	EXPECT_EQ(theStore.getFingerprint("a.example:1231"), qvServerKeyStore::fingerprint(theKey));
	EXPECT_EQ(theStore.getFingerprint("b.example:1231"), qvServerKeyStore::fingerprint(theOtherKey));
	EXPECT_EQ(theStore.check("a.example:1231", theOtherKey), qvServerKeyStore::key_mismatch);
	// Built after the mismatch and still naming the old fingerprint as the recorded one, so the
	// check did not overwrite the entry.
	const qvErrorMessage theMessage = theStore.mismatchMessage("a.example:1231", theOtherKey);
	EXPECT_EQ(theMessage.itsErrorCode, 515);
	EXPECT_TRUE(qvServerKeyStore::isMismatchMessage(theMessage));
	// Compared as a whole, because the user needs each part to act on it: the server, both
	// fingerprints and the file with the line to remove.
	EXPECT_EQ(theMessage.buildMessage(),
	          "The server \"a.example:1231\" sent a key with the fingerprint " + qvServerKeyStore::fingerprint(theOtherKey) +
	              ", but the key recorded for it has the fingerprint " + qvServerKeyStore::fingerprint(theKey) +
	              ". The connection was closed before anything was sent to the server. If the server's key really "
	              "changed, remove the line of \"a.example:1231\" from \"" + theKeyFile + "\" and connect again.");
	std::filesystem::remove_all(theDir);
}
