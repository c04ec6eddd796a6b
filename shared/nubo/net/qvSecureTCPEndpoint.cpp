/*
 * Runs a TCP connection that starts with a clear-text handshake and then passes its bytes through
 * AES in CFB mode. The connecting side enters through connect, the serving side through accept or
 * connectAsDaemon; these all go through runHandshake, which picks the client or server half. Both
 * halves end in setUpConnection, which builds the ciphers from the exchanged block and turns on
 * buffering. From then on netWrite and netRead encrypt and decrypt between the buffers and the
 * socket. The two cipher streams advance with each byte, so data must pass through them once and
 * in order.
 */
#include "net/qvSecureTCPEndpoint.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

#include <cryptopp/aes.h>
#include <cryptopp/modes.h>
#include <cryptopp/osrng.h>

#include "debug/qvInfoLog.h"
#include "net/qvServerKeyStore.h"

namespace
{
constexpr char kMagic[4] = {'Q', 'V', 'S', 'L'};
constexpr size_t kAESKeyLength = 16;
// Magic 4, version 2, encrypt 1, compress 1 and length 2 bytes make 10.
constexpr size_t kHeaderLength = 10;
}

// The cipher library runs the block cipher over many blocks in one call only when the output lies on
// an aligned address; otherwise it goes one block at a time, which is several times slower. Each
// stream's position within its block is kept here, so that the bulk of every piece starts on an
// aligned address: the encrypted bytes are placed accordingly in the scratch buffer, and bytes
// decrypted in place where they cannot be aligned pass through a small aligned buffer.
struct qvSecureTCPEndpoint::Ciphers
{
	static constexpr size_t kBlock = CryptoPP::AES::BLOCKSIZE;
	// A multiple of the block size, so that a full piece ends on a block boundary and the next one
	// again starts at an aligned address.
	static constexpr size_t kBouncePiece = 16 * 1024;

	// One block cipher serves both directions, because CFB uses the forward transformation for
	// decrypting too. The two mode objects refer to it, and since it is declared first it is
	// destroyed last.
	std::unique_ptr<CryptoPP::AES::Encryption> itsCipher;
	std::unique_ptr<CryptoPP::CFB_Mode_ExternalCipher::Encryption> itsEncryptor;
	std::unique_ptr<CryptoPP::CFB_Mode_ExternalCipher::Decryption> itsDecryptor;
	// Bytes processed so far in each direction. What matters is their remainder by the block size,
	// which tells where in a block the next byte falls.
	un64 itsEncrypted = 0;
	un64 itsDecrypted = 0;
	std::vector<un8> itsBounce;

	// The key stream bytes left in the current block of a stream that has processed inDone bytes.
	static size_t leftInBlock(un64 inDone) { return static_cast<size_t>((kBlock - inDone % kBlock) % kBlock); }

	static bool isAligned(const un8* inAddress) { return reinterpret_cast<uintptr_t>(inAddress) % kBlock == 0; }

	// inCount bytes of room at an aligned address inside ioBuffer.
	static un8* alignedRoom(std::vector<un8>& ioBuffer, size_t inCount)
	{
		// Finding the aligned address skips at most 15 bytes, so one extra block is enough.
		// Growing may move the buffer, which ends the validity of addresses returned earlier for
		// it.
		if (ioBuffer.size() < inCount + kBlock)
			ioBuffer.resize(inCount + kBlock);
		un8* const theStart = ioBuffer.data();
		return theStart + leftInBlock(reinterpret_cast<uintptr_t>(theStart));
	}

	// Encrypts the bytes into ioScratch; where the encrypted bytes begin.
	const un8* encrypt(std::vector<un8>& ioScratch, const un8* inData, size_t inCount)
	{
		// With 20 bytes already encrypted, 12 are left in the block, so the output starts 4 bytes
		// past an aligned address. After those 12 bytes the next whole block lands on an aligned
		// address. The offset is at most 15, which is why another block of room is requested. The
		// result points into ioScratch and holds until the next call with that buffer.
		const size_t theLeft = leftInBlock(itsEncrypted);
		un8* const theOut = alignedRoom(ioScratch, inCount + kBlock) + (theLeft ? kBlock - theLeft : 0);
		itsEncryptor->ProcessData(theOut, inData, inCount);
		itsEncrypted += inCount;
		return theOut;
	}

	// Decrypts the bytes in place.
	void decrypt(un8* ioData, size_t inCount)
	{
		// Finishes the block begun by the previous call first. With 20 bytes done and 5 arriving,
		// all 5 are taken here and 7 stay open for the next call; with 100 arriving, 12 are taken
		// here and 88 go on below.
		const size_t theLeft = std::min(leftInBlock(itsDecrypted), inCount);
		if (theLeft > 0)
		{
			itsDecryptor->ProcessData(ioData, ioData, theLeft);
			ioData += theLeft;
			inCount -= theLeft;
			itsDecrypted += theLeft;
		}
		if (inCount == 0)
			return;
		// Counted before the loop below, which runs inCount down to zero.
		itsDecrypted += inCount;
		if (isAligned(ioData))
		{
			itsDecryptor->ProcessData(ioData, ioData, inCount);
			return;
		}
		// The stream stands at a block start here but the address is not aligned. 40000 bytes go
		// through as pieces of 16384, 16384 and 7232, each decrypted into the aligned buffer and
		// copied back over its source.
		un8* const theBounce = alignedRoom(itsBounce, kBouncePiece);
		while (inCount > 0)
		{
			const size_t thePiece = std::min(inCount, kBouncePiece);
			itsDecryptor->ProcessData(theBounce, ioData, thePiece);
			std::memcpy(ioData, theBounce, thePiece);
			ioData += thePiece;
			inCount -= thePiece;
		}
	}
};

qvSecureTCPEndpoint::qvSecureTCPEndpoint(qvEvent* inUnblockEvent, un32 inTimeout, bool inCompress)
    : qvTCPEndpoint(inUnblockEvent, inTimeout), itsCompress(inCompress ? 1 : 0), itsCiphers(std::make_unique<Ciphers>())
{
	// Nothing may be read ahead of the handshake.
	setBufferSize(0);
}

qvSecureTCPEndpoint::~qvSecureTCPEndpoint()
{
	// Buffered output leaves through the encryptor while this object is still whole.
	close();
}

qvNetEndpoint* qvSecureTCPEndpoint::createEndpoint(qvEvent* inUnblockEvent, un32 inTimeout)
{
	// Compression starts as wished whatever this endpoint has. The encryption wish is passed on
	// here, while the keys and the demand for encryption are copied in accept.
	auto* const theEndpoint = new qvSecureTCPEndpoint(inUnblockEvent, inTimeout, true);
	theEndpoint->itsEncrypt = itsEncrypt;
	return theEndpoint;
}

std::string qvSecureTCPEndpoint::getServerName() const
{
	// The host name is set only while connectByName runs, so a handshake within that call looks up
	// the key by name. At other times the numeric address is used.
	return qvServerKeyStore::serverName(itsServerHost.empty() ? itsRemoteHost.dottedFormat(true) : itsServerHost,
	                                    itsRemotePort);
}

un16 qvSecureTCPEndpoint::connectByName(const char* inHost, un16 inPort)
{
	// A null host becomes an empty name, because a std::string must not be built from a null
	// pointer.
	itsServerHost = inHost != nullptr ? inHost : "";
	const un16 theStatus = qvIPEndpoint::connectByName(inHost, inPort);
	itsServerHost.clear();
	return theStatus;
}

un16 qvSecureTCPEndpoint::connect(const qvIPv6& inAddress, un16 inPort)
{
	const un16 theStatus = qvTCPEndpoint::connect(inAddress, inPort);
	if (theStatus != qvNetStatus::kOK)
		return theStatus;
	// The TCP connection stands, but the caller gets kOK only after the handshake as well. A
	// failed handshake closes the socket, so no half-agreed connection remains.
	const un16 theHandshake = runHandshake(false);
	if (theHandshake != qvNetStatus::kOK)
		close();
	return theHandshake;
}

un16 qvSecureTCPEndpoint::startListen(un16 inPort, const qvIPv6& inAddress)
{
	// Generates a key pair only when none was set, and before listening, so that a client accepted
	// later finds one ready. Accepted endpoints get copies, which saves generating a pair for each
	// connection.
	if (itsCryptor.itsPrivateKey.empty() && !itsCryptor.generateKeys(kKeyBits))
		return qvNetStatus::kCryptoFailed;
	return qvTCPEndpoint::startListen(inPort, inAddress);
}

qvNetEndpoint* qvSecureTCPEndpoint::accept()
{
	// A client whose handshake fails is closed and deleted, and the loop waits for the next one,
	// so a bad client does not end the listening. A returned endpoint has completed its handshake
	// and belongs to the caller.
	for (;;)
	{
		qvNetEndpoint* const theAccepted = qvTCPEndpoint::accept();
		if (theAccepted == nullptr)
			return nullptr;
		// The handshake exists only in this class, so an endpoint of another type is deleted
		// rather than handed out without one.
		qvSecureTCPEndpoint* const theEndpoint = dynamic_cast<qvSecureTCPEndpoint*>(theAccepted);
		if (theEndpoint == nullptr)
		{
			delete theAccepted;
			return nullptr;
		}
		// These must be set before runHandshake: the server half sends the public key, decodes
		// with the private key and consults the demand for encryption.
		theEndpoint->itsCryptor.itsPrivateKey = itsCryptor.itsPrivateKey;
		theEndpoint->itsCryptor.itsPublicKey = itsCryptor.itsPublicKey;
		theEndpoint->itsRequireEncryption = itsRequireEncryption;
		if (theEndpoint->runHandshake(true) == qvNetStatus::kOK)
			return theEndpoint;
		if (theEndpoint->refusedPlainClient())
			qvInfoLog::log(1, theEndpoint->plainRefusalText());
		theEndpoint->close();
		delete theEndpoint;
	}
}

un16 qvSecureTCPEndpoint::connectAsDaemon()
{
	// The server role on an endpoint that did not come from accept, so it has to provide its own
	// key pair.
	if (itsCryptor.itsPrivateKey.empty() && !itsCryptor.generateKeys(kKeyBits))
		return qvNetStatus::kCryptoFailed;
	const un16 theStatus = runHandshake(true);
	if (theStatus != qvNetStatus::kOK)
		close();
	return theStatus;
}

un16 qvSecureTCPEndpoint::runHandshake(bool inServer)
{
	// The handshake has its own timeout. The caller's value is put back on the normal path, after
	// a cipher library exception, which becomes a status, and before bad_alloc is passed on.
	const un32 theTimeout = itsTimeout;
	itsTimeout = kHandshakeTimeout;
	un16 theStatus = qvNetStatus::kCryptoFailed;
	try
	{
		theStatus = inServer ? serverHandshake() : clientHandshake();
	}
	catch (const std::bad_alloc&)
	{
		itsTimeout = theTimeout;
		throw;
	}
	catch (const CryptoPP::Exception& theException)
	{
		qvInfoLog::slog(6, "qvSecureTCPEndpoint: handshake failed: %s", theException.what());
		theStatus = qvNetStatus::kCryptoFailed;
	}
	itsTimeout = theTimeout;
	return theStatus;
}

un16 qvSecureTCPEndpoint::writeQVSLPacket(const qvSLPacketHeader& inHeader)
{
	// The bytes are placed one by one, so the result does not depend on the machine's byte order.
	// Version 1 goes out as 01 00, low byte first, but a length of 550 (0x0226) as 02 26, high
	// byte first.
	un8 theBytes[kHeaderLength];
	std::memcpy(theBytes, inHeader.itsMagic, 4);
	theBytes[4] = static_cast<un8>(inHeader.itsVersion & 0xFF);
	theBytes[5] = static_cast<un8>(inHeader.itsVersion >> 8);
	theBytes[6] = inHeader.itsEncrypt;
	theBytes[7] = inHeader.itsCompress;
	theBytes[8] = static_cast<un8>(inHeader.itsLength >> 8);
	theBytes[9] = static_cast<un8>(inHeader.itsLength & 0xFF);
	return putData(theBytes, kHeaderLength);
}

un16 qvSecureTCPEndpoint::readQVSLPacket(qvSLPacketHeader& outHeader)
{
	un8 theBytes[kHeaderLength];
	const un16 theStatus = getData(theBytes, kHeaderLength);
	if (theStatus != qvNetStatus::kOK)
		return theStatus;
	// A peer that does not speak this protocol is recognized here, and outHeader stays untouched.
	// The length is not checked here; the handshakes check it before they read that many bytes.
	if (std::memcmp(theBytes, kMagic, 4) != 0)
		return qvNetStatus::kNotOpen;
	std::memcpy(outHeader.itsMagic, theBytes, 4);
	outHeader.itsVersion = static_cast<un16>(theBytes[4] | (theBytes[5] << 8));
	outHeader.itsEncrypt = theBytes[6];
	outHeader.itsCompress = theBytes[7];
	outHeader.itsLength = static_cast<un16>((theBytes[8] << 8) | theBytes[9]);
	return qvNetStatus::kOK;
}

un16 qvSecureTCPEndpoint::clientHandshake()
{
	itsKeyError.clear();
	qvSLPacketHeader theHeader;
	// The first header carries the client's wishes. It has to be flushed, since the server sends
	// nothing before it has read it.
	theHeader.itsVersion = itsVersion;
	theHeader.itsEncrypt = itsEncrypt;
	theHeader.itsCompress = itsCompress;
	theHeader.itsLength = 0;
	un16 theStatus = writeQVSLPacket(theHeader);
	if (theStatus == qvNetStatus::kOK)
		theStatus = flush();
	if (theStatus != qvNetStatus::kOK)
		return theStatus;

	qvSLPacketHeader theServer;
	theStatus = readQVSLPacket(theServer);
	if (theStatus != qvNetStatus::kOK)
		return theStatus;
	qvServerKeyStore& theStore = itsKeyStore != nullptr ? *itsKeyStore : qvServerKeyStore::defaultStore();
	if (theServer.itsEncrypt == 0)
	{
		// A server whose key is known has encrypted before: a plain reply now would let anybody
		// on the way pass the key check by refusing encryption.
		if (!theStore.getFingerprint(getServerName()).empty())
		{
			qvInfoLog::slog(1, "The server %s refused encryption although its key is known.", getServerName().c_str());
			return qvNetStatus::kNotOpen;
		}
		// Takes over the server's plain answer. With itsEncrypt at 0, setUpConnection makes no
		// ciphers and the data passes unchanged.
		itsVersion = theServer.itsVersion;
		itsEncrypt = 0;
		itsCompress = theServer.itsCompress;
		setUpConnection();
		return qvNetStatus::kOK;
	}
	// The length comes from the peer, so it is limited to 1 to 2048 before memory is reserved and
	// read for it.
	if (theServer.itsLength == 0 || theServer.itsLength > kMaxBlockLength)
		return qvNetStatus::kNotOpen;
	std::string theKey(theServer.itsLength, '\0');
	theStatus = getData(theKey.data(), theServer.itsLength);
	if (theStatus != qvNetStatus::kOK)
		return theStatus;
	itsCryptor.itsPublicKey = theKey;

	// The key is checked before the secret block is made and encrypted with it. A server with a
	// wrong key therefore receives nothing but the first header. A key recorded just now counts
	// like a trusted one.
	const qvServerKeyStore::Result theTrust = theStore.check(getServerName(), theKey);
	if (theTrust == qvServerKeyStore::key_mismatch)
		itsKeyError = theStore.mismatchMessage(getServerName(), theKey);
	if (theTrust != qvServerKeyStore::key_trusted && theTrust != qvServerKeyStore::key_recorded)
		return qvNetStatus::kNotOpen;

	try
	{
		CryptoPP::AutoSeededRandomPool thePool;
		thePool.Reseed(false, 32);
		thePool.GenerateBlock(itsIVBlock, sizeof(itsIVBlock));
		thePool.GenerateBlock(itsKeyBlock, sizeof(itsKeyBlock));
	}
	catch (const CryptoPP::Exception&)
	{
		return qvNetStatus::kCryptoFailed;
	}
	// The first 32 bytes are the IV block and the last 32 the key block; serverHandshake splits
	// them in the same way.
	un8 thePlain[kExchangeBlockLength];
	std::memcpy(thePlain, itsIVBlock, 32);
	std::memcpy(thePlain + 32, itsKeyBlock, 32);
	std::vector<un8> theCipher(kMaxBlockLength);
	const un32 theLength = itsCryptor.encode(thePlain, kExchangeBlockLength, theCipher.data());
	std::memset(thePlain, 0, sizeof(thePlain));
	if (theLength == 0 || theLength > kMaxBlockLength)
		return qvNetStatus::kNotOpen;

	// Repeats the server's choices with a new length. The server uses only the length from this
	// header.
	qvSLPacketHeader theReply = theServer;
	theReply.itsLength = static_cast<un16>(theLength);
	theStatus = writeQVSLPacket(theReply);
	if (theStatus == qvNetStatus::kOK)
		theStatus = putData(theCipher.data(), theLength);
	if (theStatus == qvNetStatus::kOK)
		theStatus = flush();
	if (theStatus != qvNetStatus::kOK)
		return theStatus;

	// The agreed values are taken and the ciphers switched on only after the flush: this last
	// packet must leave in clear, as the server has no key until it has read it.
	itsVersion = theServer.itsVersion;
	itsEncrypt = theServer.itsEncrypt;
	itsCompress = theServer.itsCompress;
	setUpConnection();
	return qvNetStatus::kOK;
}

std::string qvSecureTCPEndpoint::plainRefusalText() const
{
	return "Connection from [" + getRemoteHost().dottedFormat(true) + "] refused: the client asked for no encryption.";
}

un16 qvSecureTCPEndpoint::serverHandshake()
{
	itsRefusedPlain = false;
	qvSLPacketHeader theClient;
	un16 theStatus = readQVSLPacket(theClient);
	if (theStatus != qvNetStatus::kOK)
		return theStatus;
	if (theClient.itsEncrypt == 0 && itsRequireEncryption)
	{
		// A plain connection would carry the log-on and everything after it in clear.
		itsRefusedPlain = true;
		return qvNetStatus::kNotOpen;
	}
	// The client can switch encryption or compression off but not on, so each is used only if both
	// sides wish it. The client's version is not taken over.
	if (theClient.itsEncrypt == 0)
		itsEncrypt = 0;
	if (theClient.itsCompress == 0)
		itsCompress = 0;

	const std::string& theKey = itsCryptor.itsPublicKey;
	// The client refuses a key longer than kMaxBlockLength, and the limit also keeps the size
	// within the 16-bit length field.
	if (itsEncrypt != 0 && (theKey.empty() || theKey.size() > kMaxBlockLength))
		return qvNetStatus::kCryptoFailed;
	qvSLPacketHeader theHeader;
	theHeader.itsVersion = itsVersion;
	theHeader.itsEncrypt = itsEncrypt;
	theHeader.itsCompress = itsCompress;
	// A length of 0 tells that no key follows a plain answer.
	theHeader.itsLength = itsEncrypt != 0 ? static_cast<un16>(theKey.size()) : 0;
	theStatus = writeQVSLPacket(theHeader);
	if (theStatus != qvNetStatus::kOK)
		return theStatus;

	if (itsEncrypt != 0)
	{
		theStatus = putData(theKey.data(), static_cast<un32>(theKey.size()));
		if (theStatus == qvNetStatus::kOK)
			theStatus = flush();
		if (theStatus != qvNetStatus::kOK)
			return theStatus;
		qvSLPacketHeader theBlockHeader;
		theStatus = readQVSLPacket(theBlockHeader);
		if (theStatus != qvNetStatus::kOK)
			return theStatus;
		if (theBlockHeader.itsLength == 0 || theBlockHeader.itsLength > kMaxBlockLength)
			return qvNetStatus::kNotOpen;
		std::vector<un8> theBlock(theBlockHeader.itsLength);
		theStatus = getData(theBlock.data(), theBlockHeader.itsLength);
		if (theStatus != qvNetStatus::kOK)
			return theStatus;
		// Decodes in place. Exactly 64 bytes must come out, which gives the two copies of 32 bytes
		// their full source.
		const un32 thePlain = itsCryptor.decode(theBlock.data(), theBlockHeader.itsLength, theBlock.data());
		if (thePlain != kExchangeBlockLength)
			return qvNetStatus::kNotOpen;
		std::memcpy(itsIVBlock, theBlock.data(), 32);
		std::memcpy(itsKeyBlock, theBlock.data() + 32, 32);
		std::fill(theBlock.begin(), theBlock.end(), 0);
	}
	else
	{
		// The plain answer ends with the header, which must leave now because the client waits for
		// it.
		theStatus = flush();
		if (theStatus != qvNetStatus::kOK)
			return theStatus;
	}
	setUpConnection();
	return qvNetStatus::kOK;
}

void qvSecureTCPEndpoint::setUpConnection()
{
	if (itsEncrypt == 1)
	{
		try
		{
			// The first 16 bytes of each 32-byte block are used, as AES-128 key and as IV. Both
			// sides hold the same blocks, so the encryptor on one side matches the decryptor on
			// the other.
			itsCiphers->itsCipher = std::make_unique<CryptoPP::AES::Encryption>(itsKeyBlock, kAESKeyLength);
			itsCiphers->itsEncryptor = std::make_unique<CryptoPP::CFB_Mode_ExternalCipher::Encryption>(
			    *itsCiphers->itsCipher, itsIVBlock, CryptoPP::AES::BLOCKSIZE);
			itsCiphers->itsDecryptor = std::make_unique<CryptoPP::CFB_Mode_ExternalCipher::Decryption>(
			    *itsCiphers->itsCipher, itsIVBlock, CryptoPP::AES::BLOCKSIZE);
		}
		catch (const std::bad_alloc&)
		{
			qvInfoLog::log(6, "throwing bad_alloc");
			throw;
		}
		itsCrypting = true;
	}
	// The handshake is over, so reading ahead can no longer take in encrypted bytes before the
	// decryptor exists.
	setBufferSize(kDefaultBufferSize);
	// Every frame is handed over whole and flushed, so it goes out at once: otherwise the last piece
	// of a large request can wait for the peer's delayed acknowledgement (some 40 ms) before it leaves.
	const int theOn = 1;
	// A failure is only logged, since the connection works without the option, just with more
	// delay.
	if (::setsockopt(itsSocket, IPPROTO_TCP, TCP_NODELAY, &theOn, sizeof(theOn)) != 0)
		qvInfoLog::slog(6, "qvSecureTCPEndpoint: TCP_NODELAY not set on %i (errno %i)", itsSocket, errno);
}

un16 qvSecureTCPEndpoint::netWrite(const void* inData, un32 inCount)
{
	if (!itsCrypting || inCount == 0)
		return qvTCPEndpoint::netWrite(inData, inCount);
	// The caller's data is const, so the encrypted bytes go to the scratch buffer; CFB keeps the
	// length. The stream has moved on even if the write then fails, so the same bytes cannot
	// simply be sent again on this connection.
	const un8* const theEncrypted = itsCiphers->encrypt(itsScratch, static_cast<const un8*>(inData), inCount);
	return qvTCPEndpoint::netWrite(theEncrypted, inCount);
}

un16 qvSecureTCPEndpoint::netRead(void* outData, un32& ioCount)
{
	const un16 theStatus = qvTCPEndpoint::netRead(outData, ioCount);
	// ioCount now holds the number of bytes that arrived, and just these are decrypted. Any more
	// would put the stream out of step with the peer.
	if (itsCrypting && theStatus == qvNetStatus::kOK && ioCount > 0)
		itsCiphers->decrypt(static_cast<un8*>(outData), ioCount);
	return theStatus;
}
