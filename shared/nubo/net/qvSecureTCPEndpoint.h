// The TCP endpoint of every connection to and from the central server. Right after the TCP
// connection is made the two sides exchange the "QVSL" handshake: they agree on encryption and
// compression, the server sends its RSA public key and the client returns a random 64-byte block
// encrypted with it (RSAES-OAEP). From then on each direction is one continuous AES-128-CFB
// stream keyed from that block.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cryptor/qvRSACryptor.h"
#include "messages/qvErrorMessage.h"
#include "net/qvIPEndpoint.h"

class qvServerKeyStore;

// The 10-byte handshake header: magic "QVSL", version (little-endian), encrypt, compress,
// length of what follows (big-endian).
struct qvSLPacketHeader
{
	char itsMagic[4] = {'Q', 'V', 'S', 'L'};
	un16 itsVersion = 1;
	un8 itsEncrypt = 0;
	un8 itsCompress = 0;
	un16 itsLength = 0;
};

class qvSecureTCPEndpoint : public qvTCPEndpoint
{
public:
	static constexpr un32 kHandshakeTimeout = 15000;
	static constexpr un16 kKeyBits = 2048;
	static constexpr un16 kMaxBlockLength = 2048;
	static constexpr size_t kExchangeBlockLength = 64;

	qvSecureTCPEndpoint(qvEvent* inUnblockEvent, un32 inTimeout, bool inCompress);
	~qvSecureTCPEndpoint() override;

	un16 connect(const qvIPv6& inAddress, un16 inPort) override;
	un16 connectByName(const char* inHost, un16 inPort) override;
	un16 startListen(un16 inPort, const qvIPv6& inAddress) override;
	qvNetEndpoint* accept() override;
	un16 connectAsDaemon() override;
	qvNetEndpoint* createEndpoint(qvEvent* inUnblockEvent, un32 inTimeout) override;
	un16 netWrite(const void* inData, un32 inCount) override;
	un16 netRead(void* outData, un32& ioCount) override;

	un16 writeQVSLPacket(const qvSLPacketHeader& inHeader);
	un16 readQVSLPacket(qvSLPacketHeader& outHeader);

	// The agreed values after a handshake (the wishes before it).
	bool getCompress() const { return itsCompress != 0; }
	bool getEncrypt() const { return itsEncrypt != 0; }
	bool isCrypting() const { return itsCrypting; }
	// The wish to encrypt (on by default); a listener passes it to the endpoints it accepts, and a
	// server handshake without it answers in plain text whatever the client wishes.
	void setEncrypt(bool inEncrypt) { itsEncrypt = inEncrypt ? 1 : 0; }
	un16 getVersion() const { return itsVersion; }

	// A server side that requires encryption refuses a client that asks for a plain connection:
	// its handshake ends with 515 after the client's header, and nothing more is read or sent.
	// Off by default; an accepted endpoint takes the listening endpoint's choice.
	void setRequireEncryption(bool inRequire) { itsRequireEncryption = inRequire; }
	bool requiresEncryption() const { return itsRequireEncryption; }
	// Whether the last server handshake refused its client so; the caller of connectAsDaemon
	// writes the line that says so (plainRefusalText), accept writes it itself.
	bool refusedPlainClient() const { return itsRefusedPlain; }
	std::string plainRefusalText() const;

	// The store of trusted server keys that the client handshake checks (the default store when
	// none is given; not owned).
	void setKeyStore(qvServerKeyStore* inStore) { itsKeyStore = inStore; }
	// The name under which the server's key is trusted; by default the host given to
	// connectByName, or the numeric address, with the port.
	std::string getServerName() const;
	// Why the last client handshake refused the server's key (its status was 515); empty when it
	// did not.
	const qvErrorMessage& getKeyError() const { return itsKeyError; }

	qvRSACryptor itsCryptor;

private:
	struct Ciphers;

	un16 clientHandshake();
	un16 serverHandshake();
	un16 runHandshake(bool inServer);
	void setUpConnection();

	un8 itsIVBlock[32] = {};
	un8 itsKeyBlock[32] = {};
	un16 itsVersion = 1;
	un8 itsEncrypt = 1;
	un8 itsCompress;
	bool itsCrypting = false;
	bool itsRequireEncryption = false;
	bool itsRefusedPlain = false;
	std::vector<un8> itsScratch;
	std::unique_ptr<Ciphers> itsCiphers;
	qvServerKeyStore* itsKeyStore = nullptr;
	std::string itsServerHost;
	qvErrorMessage itsKeyError;
};
