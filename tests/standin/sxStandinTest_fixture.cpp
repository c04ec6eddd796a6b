#include "sxStandinTest.h"

#include <cryptopp/filters.h>
#include <cryptopp/hex.h>
#include <cryptopp/osrng.h>
#include <cryptopp/rsa.h>

#include <cctype>
#include <cstring>
#include <sstream>

#include "netobjects/qvConnectionInfo.h"
#include "support/qvTempDirectory.h"

namespace sxtest
{
std::string fixturePath(const std::string& inName)
{
	return std::string(QV_STANDIN_TEST_DIR) + "/fixtures/" + inName;
}

std::string demoFixturePath()
{
	return std::string(QV_STANDIN_FIXTURE_DIR) + "/demo.json";
}

Bytes& Bytes::u8(un8 inValue)
{
	itsBytes += static_cast<char>(inValue);
	return *this;
}

// High byte first: 0x20DA becomes 20 DA. u32 is built on this in the same order, so u32(2) gives
// 00 00 00 02.
Bytes& Bytes::u16(un16 inValue)
{
	return u8(static_cast<un8>(inValue >> 8)).u8(static_cast<un8>(inValue));
}

Bytes& Bytes::u32(un32 inValue)
{
	return u16(static_cast<un16>(inValue >> 16)).u16(static_cast<un16>(inValue));
}

Bytes& Bytes::text(const std::string& inText)
{
	itsBytes += inText;
	// Appended as a character; the literal "\0" would add nothing, as it counts as an empty C
	// string.
	itsBytes += '\0';
	return *this;
}

// A command "N" with the child ("a", "b") becomes 04 "N" 00, 04 "a" 00 07 00 "b" 00 05, and then
// 05 00. Without children only the first and last parts remain.
std::string xmlCommand(const std::string& inName, const std::vector<std::pair<std::string, std::string>>& inChildren)
{
	Bytes theBytes;
	theBytes.u8(4).text(inName);
	for (const auto& [theChild, theText] : inChildren)
		theBytes.u8(4).text(theChild).u8(7).u8(0).text(theText).u8(5);
	theBytes.u8(5).u8(0);
	return theBytes;
}

// User "u" and password "p" with the default numbers give 17 bytes: 4 for the two ended texts, 12
// for the three numbers and 1 for the closing 00.
std::string loginPayload(const std::string& inUser, const std::string& inPassword, un32 inClientType, un32 inHello,
                         un32 inTimeout)
{
	return Bytes().text(inUser).text(inPassword).u32(inClientType).u32(inHello).u32(inTimeout).u8(0);
}

std::string hex(const std::string& inBytes)
{
	static const char kDigits[] = "0123456789ABCDEF";
	std::string theText;
	for (const char theChar : inBytes)
	{
		// A char may be signed, and a byte from 0x80 on would then give a negative index into
		// kDigits. As un8, 0xDA gives the digits 13 and 10, "DA".
		const un8 theByte = static_cast<un8>(theChar);
		if (!theText.empty())
			theText += ' ';
		theText += kDigits[theByte >> 4];
		theText += kDigits[theByte & 0x0F];
	}
	return theText;
}

// i moves through the golden text and thePos through the reply. Each branch checks its token
// against the reply before moving thePos, so thePos never passes the reply's end and a mismatch is
// reported at the start of its token.
std::string matchGolden(const std::string& inGoldenFile, const std::string& inActual)
{
	const std::string theGolden = qvTempDirectory::read(std::string(QV_STANDIN_TEST_DIR) + "/golden/" + inGoldenFile);
	// An empty file counts as missing. A golden file for an empty reply therefore needs at least a
	// comment or white space.
	if (theGolden.empty())
		return "no golden file " + inGoldenFile;
	size_t thePos = 0;
	auto theMismatch = [&](const std::string& inWhat) {
		std::ostringstream theText;
		theText << inGoldenFile << ": at byte " << thePos << ": " << inWhat << "\n  reply: " << hex(inActual);
		return theText.str();
	};
	size_t i = 0;
	while (i < theGolden.size())
	{
		const char theChar = theGolden[i];
		if (std::isspace(static_cast<unsigned char>(theChar)))
			++i;
		else if (theChar == '#')
		{
			while (i < theGolden.size() && theGolden[i] != '\n')
				++i;
		}
		else if (theChar == '"')
		{
			const size_t theEnd = theGolden.find('"', i + 1);
			if (theEnd == std::string::npos)
				return inGoldenFile + ": unterminated text";
			const std::string theText = theGolden.substr(i + 1, theEnd - i - 1);
			// compare() cuts the range at the reply's end, so a reply that is too short differs
			// too. The quotes imply no terminating 00; the golden file has to give it as its own
			// token.
			if (inActual.compare(thePos, theText.size(), theText) != 0)
				return theMismatch("expected the text \"" + theText + "\"");
			thePos += theText.size();
			i = theEnd + 1;
		}
		else if (theChar == '?')
		{
			// One digit follows the question mark: ?4 passes over four reply bytes whatever they
			// hold.
			const size_t theCount = static_cast<size_t>(theGolden[i + 1] - '0');
			if (thePos + theCount > inActual.size())
				return theMismatch("expected " + std::to_string(theCount) + " more bytes");
			thePos += theCount;
			i += 2;
		}
		else if (theChar == '*')
		{
			// Passes over a text of any length together with its 00.
			const size_t theEnd = inActual.find('\0', thePos);
			if (theEnd == std::string::npos)
				return theMismatch("expected a text");
			thePos = theEnd + 1;
			++i;
		}
		else
		{
			if (i + 1 >= theGolden.size() || !std::isxdigit(static_cast<unsigned char>(theGolden[i + 1])))
				return inGoldenFile + ": bad token at offset " + std::to_string(i);
			// Two hexadecimal digits make one byte, and no space is needed between bytes: 20DA is
			// read as 20 and then DA.
			const un8 theByte = static_cast<un8>(std::stoi(theGolden.substr(i, 2), nullptr, 16));
			if (thePos >= inActual.size())
				return theMismatch("the reply ends; expected " + theGolden.substr(i, 2));
			if (static_cast<un8>(inActual[thePos]) != theByte)
				return theMismatch("expected " + theGolden.substr(i, 2));
			++thePos;
			i += 2;
		}
	}
	// Bytes left over in the reply are a mismatch as well, so a golden file has to account for the
	// whole reply.
	if (thePos != inActual.size())
		return theMismatch(std::to_string(inActual.size() - thePos) + " bytes more than the golden file");
	return std::string();
}

qvtest::HandlerPtr logOn(const qvtest::StandinProcess& inStandin, const std::string& inUser,
                         const std::string& inPassword, un32 inClientType)
{
	qvConnectionInfo theInfo;
	qvtest::HandlerPtr theHandler(inStandin.connect(theInfo));
	if (!theHandler)
		return theHandler;
	// Request type 1 is the log-on. When it is refused the connected handler is dropped and the
	// caller gets null, as it does when connecting fails.
	if (request(*theHandler, 1, loginPayload(inUser, inPassword, inClientType)) != 0)
		return qvtest::HandlerPtr();
	return theHandler;
}

un16 request(qvNetObjectHandler& inHandler, un16 inType, const std::string& inPayload, std::string* outReply,
             std::string* outText)
{
	qvtest::RawRequest theRequest(inType, inPayload);
	const un16 theResult = qvtest::runRequest(inHandler, theRequest, outText);
	// Copied whatever the result, so a failed request also overwrites the caller's string.
	if (outReply)
		*outReply = theRequest.itsReply;
	return theResult;
}

// ---- the raw secure client

RawSecureClient::RawSecureClient(un16 inPort) : itsPort(inPort), itsSocket(qvtest::RawSocket::connectLoopback(AF_INET, inPort)) {}

RawSecureClient::~RawSecureClient() = default;

std::string RawSecureClient::receive(size_t inCount)
{
	return itsSocket.recvExact(inCount, 10000);
}

int RawSecureClient::handshake(qvServerKeyStore& ioStore, qvServerKeyStore::Result& outTrust)
{
	// Set first, so that the caller has a defined verdict when the handshake ends before the key
	// is checked.
	outTrust = qvServerKeyStore::key_unknown;
	if (!itsSocket.isValid())
		return 515;
	// Magic, version 1 (little-endian), encrypt, no compression, length 0.
	const std::string theHello("QVSL\x01\x00\x01\x00\x00\x00", 10);
	if (!itsSocket.sendAll(theHello))
		return 515;
	const std::string theHeader = receive(10);
	// Byte 6 is the encrypt flag; a server that does not answer it with 1 is turned down.
	if (theHeader.size() != 10 || theHeader.compare(0, 4, "QVSL") != 0 || theHeader[6] != 1)
		return 515;
	// The length is big-endian, unlike the version: 01 26 means 294. The casts keep bytes from
	// 0x80 on from being sign-extended.
	const size_t theLength = (static_cast<un8>(theHeader[8]) << 8) | static_cast<un8>(theHeader[9]);
	itsKeyText = receive(theLength);
	if (itsKeyText.size() != theLength || theLength == 0)
		return 515;
	// The verdict comes before the key is used: unless the store trusts or has recorded it, no
	// key-exchange block is sent.
	outTrust = ioStore.check(qvServerKeyStore::serverName("127.0.0.1", itsPort), itsKeyText);
	if (outTrust != qvServerKeyStore::key_trusted && outTrust != qvServerKeyStore::key_recorded)
		return 515;

	std::string theDer;
	// The source pumps all its input in the constructor, so theDer is filled after this line. The
	// filters belong to the source and are deleted with it.
	CryptoPP::StringSource theHex(itsKeyText, true, new CryptoPP::HexDecoder(new CryptoPP::StringSink(theDer)));
	CryptoPP::RSA::PublicKey theKey;
	CryptoPP::StringSource theSource(theDer, true);
	theKey.BERDecodePublicKey(theSource, false, theDer.size());
	CryptoPP::AutoSeededRandomPool thePool;
	thePool.GenerateBlock(itsBlock, sizeof(itsBlock));
	CryptoPP::RSAES_OAEP_SHA_Encryptor theEncryptor(theKey);
	std::string theCipher(theEncryptor.CiphertextLength(sizeof(itsBlock)), '\0');
	theEncryptor.Encrypt(thePool, itsBlock, sizeof(itsBlock), reinterpret_cast<un8*>(theCipher.data()));
	std::string theReply = theHeader;
	// The answer reuses the server's header with a new length. A 2048-bit key gives 256 bytes of
	// ciphertext, so 01 00 is written here.
	theReply[8] = static_cast<char>(theCipher.size() >> 8);
	theReply[9] = static_cast<char>(theCipher.size() & 0xFF);
	if (!itsSocket.sendAll(theReply + theCipher))
		return 515;
	// The AES key is bytes 32 to 47 of the block and the start vector bytes 0 to 15, for both
	// directions. The two modes refer to *itsCipher and do not own it, so it must outlive them.
	// Decryption takes the encrypting cipher too, as CFB runs AES forwards both ways.
	itsCipher = std::make_unique<CryptoPP::AES::Encryption>(itsBlock + 32, 16);
	itsEncryptor = std::make_unique<CryptoPP::CFB_Mode_ExternalCipher::Encryption>(*itsCipher, itsBlock, 16);
	itsDecryptor = std::make_unique<CryptoPP::CFB_Mode_ExternalCipher::Decryption>(*itsCipher, itsBlock, 16);
	return 0;
}

std::string RawSecureClient::encrypt(const std::string& inPlain)
{
	// CFB needs no padding, so the output is as long as the input.
	std::string theOut(inPlain.size(), '\0');
	itsEncryptor->ProcessData(reinterpret_cast<un8*>(theOut.data()), reinterpret_cast<const un8*>(inPlain.data()),
	                          inPlain.size());
	return theOut;
}

bool RawSecureClient::exchange(un16 inType, const std::string& inPayload, std::string& outHeader, std::string& outData)
{
	// No decryptor means that no handshake has succeeded.
	if (!itsDecryptor)
		return false;
	// Object header: reference 1, the type (escaped from 255 on), from the requester with the
	// first and the last packet, no error.
	Bytes theHeader;
	theHeader.u16(1);
	// Type 1 gives the 6 bytes 00 01 01 0B 00 00; type 0x2084 the 10 bytes 00 01 FF 0B 00 00 20 84
	// 00 00.
	if (inType < 255)
		theHeader.u8(static_cast<un8>(inType)).u8(0x0B).u16(0);
	else
		theHeader.u8(0xFF).u8(0x0B).u16(0).u16(inType).u16(0);
	const std::string thePayload = theHeader.str() + inPayload;
	// The length counts header and data but not the brackets: a bare 6-byte header travels as 12
	// bytes.
	const std::string theFrame = "<" + Bytes().u32(static_cast<un32>(thePayload.size())).str() + thePayload + ">";
	if (!itsSocket.sendAll(encrypt(theFrame)))
		return false;
	auto theDecrypt = [this](std::string inCipher) {
		itsDecryptor->ProcessData(reinterpret_cast<un8*>(inCipher.data()), reinterpret_cast<const un8*>(inCipher.data()),
		                          inCipher.size());
		return inCipher;
	};
	// Keep-alive frames of the server would come first; answers have the reference 1.
	for (int i = 0; i < 10; ++i)
	{
		const std::string theStart = theDecrypt(receive(5));
		if (theStart.size() != 5 || theStart[0] != '<')
			return false;
		const size_t theLength = (static_cast<un8>(theStart[1]) << 24) | (static_cast<un8>(theStart[2]) << 16) |
		                         (static_cast<un8>(theStart[3]) << 8) | static_cast<un8>(theStart[4]);
		// 6 is the shortest object header. The upper limit keeps a garbled length from making
		// receive() wait for a huge frame.
		if (theLength < 6 || theLength > 65536)
			return false;
		// One byte more than the length, for the closing bracket.
		const std::string theBody = theDecrypt(receive(theLength + 1));
		if (theBody.size() != theLength + 1 || theBody.back() != '>')
			return false;
		// A frame with another reference is skipped only after it has been decrypted whole, so the
		// decryptor stays in step for the next one.
		if (theBody[0] != 0 || theBody[1] != 1)
			continue;
		const size_t theHeaderLength = static_cast<un8>(theBody[2]) == 0xFF ? 10 : 6;
		outHeader = theBody.substr(0, theHeaderLength);
		// Leaves out the closing bracket: a length of 10 with a 6-byte header gives 4 data bytes.
		outData = theBody.substr(theHeaderLength, theLength - theHeaderLength);
		return true;
	}
	return false;
}
}
