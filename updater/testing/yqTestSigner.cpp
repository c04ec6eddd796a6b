/*
 * Signs bytes or a whole file with the test private key, using the same scheme that the daemon's
 * check uses, and returns the signature as hexadecimal text. The private key is decoded on the
 * first signing and then reused. The public half is the constant that the test build is given, so
 * what is signed here verifies there.
 */
#include "yqTestSigner.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include <cryptopp/hex.h>
#include <cryptopp/osrng.h>
#include <cryptopp/queue.h>
#include <cryptopp/rsa.h>
#include <cryptopp/sha.h>

#include "yqTestKeys.h"

namespace
{
CryptoPP::RSA::PrivateKey loadPrivateKey()
{
	std::string theDer;
	// With true, the source pumps everything within its constructor, so theDer is complete on the
	// next line. Each filter owns and deletes the one attached to it.
	CryptoPP::StringSource theSource(kTestUpdatePrivateKey, true,
	                                 new CryptoPP::HexDecoder(new CryptoPP::StringSink(theDer)));
	CryptoPP::ByteQueue theQueue;
	theQueue.Put(reinterpret_cast<const CryptoPP::byte*>(theDer.data()), theDer.size());
	theQueue.MessageEnd();
	CryptoPP::RSA::PrivateKey theKey;
	theKey.BERDecode(theQueue);
	return theKey;
}
}

std::string yqTestSigner::sign(const std::string& inBytes)
{
	static const CryptoPP::RSA::PrivateKey sKey = loadPrivateKey();
	CryptoPP::AutoSeededRandomPool theRandom;
	CryptoPP::RSASS<CryptoPP::PKCS1v15, CryptoPP::SHA256>::Signer theSigner(sKey);
	// Sized for the longest signature, then cut to the length really written.
	std::string theSignature(theSigner.MaxSignatureLength(), '\0');
	const size_t theLength =
	    theSigner.SignMessage(theRandom, reinterpret_cast<const CryptoPP::byte*>(inBytes.data()), inBytes.size(),
	                          reinterpret_cast<CryptoPP::byte*>(theSignature.data()));
	theSignature.resize(theLength);
	std::string theHex;
	// Two digits per byte: a 2048-bit key gives 256 bytes and so 512 digits.
	CryptoPP::StringSource theSource(theSignature, true, new CryptoPP::HexEncoder(new CryptoPP::StringSink(theHex)));
	return theHex;
}

std::string yqTestSigner::signFile(const std::string& inPath)
{
	std::ifstream theFile(inPath, std::ios::in | std::ios::binary);
	// An empty result means the file could not be opened; an empty file still gets a signature.
	if (!theFile)
		return std::string();
	const std::string theBytes((std::istreambuf_iterator<char>(theFile)), std::istreambuf_iterator<char>());
	return sign(theBytes);
}

const char* yqTestSigner::publicKey()
{
	return kTestUpdatePublicKey;
}

const char* yqTestSigner::privateKey()
{
	return kTestUpdatePrivateKey;
}
