// What the stand-in's tests share: payload bytes built by hand, the golden-file matcher, a
// log-on with the library's classes, and a raw-socket client of the secure handshake that uses
// no client code.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <cryptopp/aes.h>
#include <cryptopp/modes.h>

#include "net/qvServerKeyStore.h"
#include "qvTypes.h"
#include "support/qvLoopback.h"
#include "support/qvRawRequest.h"
#include "support/qvStandinProcess.h"

namespace sxtest
{
std::string fixturePath(const std::string& inName);
std::string demoFixturePath();

// Payload bytes, field by field, big-endian.
class Bytes
{
public:
	Bytes& u8(un8 inValue);
	Bytes& u16(un16 inValue);
	Bytes& u32(un32 inValue);
	// The text and its terminating 00.
	Bytes& text(const std::string& inText);
	operator const std::string&() const { return itsBytes; }
	const std::string& str() const { return itsBytes; }

private:
	std::string itsBytes;
};

// The compact tokens of an XML command element with children (name, text), ended: the payload of
// an XML command.
std::string xmlCommand(const std::string& inName, const std::vector<std::pair<std::string, std::string>>& inChildren);

// The log-on payload: user, password, client type, keep-alive, time-out, single sign-on 0.
std::string loginPayload(const std::string& inUser, const std::string& inPassword, un32 inClientType = 2,
                         un32 inHello = 0, un32 inTimeout = 0);

// Compares reply bytes with a golden file (format: tests/standin/golden/README); empty when
// they match, else where and how they differ.
std::string matchGolden(const std::string& inGoldenFile, const std::string& inActual);
std::string hex(const std::string& inBytes);

// A plain connection (the stand-in started with -n) that has logged on, or null.
qvtest::HandlerPtr logOn(const qvtest::StandinProcess& inStandin, const std::string& inUser,
                         const std::string& inPassword, un32 inClientType = 2);
// Runs a raw request: its result code; the reply's bytes in outReply, the failure's text in outText.
un16 request(qvNetObjectHandler& inHandler, un16 inType, const std::string& inPayload, std::string* outReply = nullptr,
             std::string* outText = nullptr);

// The client side of the secure handshake over a raw socket, with Crypto++ only: reads the
// server's header and public key, checks the key with a key store, sends the key-exchange block
// under RSAES-OAEP (SHA-1) and then speaks AES-128-CFB frames.
class RawSecureClient
{
public:
	explicit RawSecureClient(un16 inPort);
	~RawSecureClient();

	// The handshake (no compression); the key store's verdict on the key in outTrust. Status 0,
	// else 515 as the library's client gives it.
	int handshake(qvServerKeyStore& ioStore, qvServerKeyStore::Result& outTrust);
	// The public-key text the server sent (upper-case hexadecimal DER).
	const std::string& keyText() const { return itsKeyText; }
	// Whether the server closed the connection within the time.
	bool closedWithin(int inTimeoutMs) { return itsSocket.waitForClose(inTimeoutMs); }
	// Sends one request frame (reference 1, first and last packet) and reads the answer frame's
	// object header and data; false on a broken frame or time-out.
	bool exchange(un16 inType, const std::string& inPayload, std::string& outHeader, std::string& outData);

private:
	std::string encrypt(const std::string& inPlain);
	std::string receive(size_t inCount);

	un16 itsPort;
	qvtest::RawSocket itsSocket;
	std::string itsKeyText;
	un8 itsBlock[64] = {};
	std::unique_ptr<CryptoPP::AES::Encryption> itsCipher;
	std::unique_ptr<CryptoPP::CFB_Mode_ExternalCipher::Encryption> itsEncryptor;
	std::unique_ptr<CryptoPP::CFB_Mode_ExternalCipher::Decryption> itsDecryptor;
};
}
