#include "cryptor/qvRSACryptor.h"

#include <cctype>
#include <cstring>

#include <cryptopp/filters.h>
#include <cryptopp/hex.h>
#include <cryptopp/osrng.h>
#include <cryptopp/rsa.h>

namespace
{
constexpr unsigned kPublicExponent = 17;
constexpr unsigned kReseedBytes = 32;

// Every call makes its own pool, so no two objects share random state.
void reseed(CryptoPP::AutoSeededRandomPool& ioPool)
{
	ioPool.Reseed(false, kReseedBytes);
}

std::string toHex(const std::string& inDer)
{
	std::string theText;
	CryptoPP::StringSource theSource(inDer, true,
	                                 new CryptoPP::HexEncoder(new CryptoPP::StringSink(theText), true));
	return theText;
}

// Decodes a key text; a text with anything but hexadecimal digits (or of odd length) is refused
// instead of being decoded around the bad characters.
bool fromHex(const std::string& inText, std::string& outDer)
{
	if (inText.empty() || (inText.size() % 2) != 0)
		return false;
	for (const char theChar : inText)
		if (!std::isxdigit(static_cast<unsigned char>(theChar)))
			return false;
	outDer.clear();
	CryptoPP::StringSource theSource(inText, true, new CryptoPP::HexDecoder(new CryptoPP::StringSink(outDer)));
	return !outDer.empty();
}
}

bool qvRSACryptor::generateKeys(un16 inBits)
{
	itsKeyBits = inBits;
	std::string thePrivate;
	std::string thePublic;
	if (!generateKeys(inBits, thePrivate, thePublic))
		return false;
	itsPrivateKey = std::move(thePrivate);
	itsPublicKey = std::move(thePublic);
	return true;
}

bool qvRSACryptor::generateKeys(un16 inBits, std::string& outPrivateKey, std::string& outPublicKey)
{
	try
	{
		CryptoPP::AutoSeededRandomPool thePool;
		reseed(thePool);
		CryptoPP::RSA::PrivateKey thePrivateKey;
		thePrivateKey.Initialize(thePool, inBits, CryptoPP::Integer(kPublicExponent));
		CryptoPP::RSA::PublicKey thePublicKey(thePrivateKey);

		std::string thePrivateDer;
		CryptoPP::StringSink thePrivateSink(thePrivateDer);
		thePrivateKey.DEREncode(thePrivateSink);
		std::string thePublicDer;
		CryptoPP::StringSink thePublicSink(thePublicDer);
		thePublicKey.DEREncode(thePublicSink);

		outPrivateKey += toHex(thePrivateDer);
		outPublicKey += toHex(thePublicDer);
		return true;
	}
	catch (const CryptoPP::Exception&)
	{
		return false;
	}
	catch (const std::exception&)
	{
		return false;
	}
}

un32 qvRSACryptor::encode(const un8* inData, un16 inCount, un8* outBuffer) const
{
	try
	{
		std::string theDer;
		if (!fromHex(itsPublicKey, theDer))
			return 0;
		CryptoPP::AutoSeededRandomPool thePool;
		reseed(thePool);
		CryptoPP::StringSource theSource(theDer, true);
		CryptoPP::RSA::PublicKey theKey;
		theKey.BERDecode(theSource);
		CryptoPP::RSAES_OAEP_SHA_Encryptor theEncryptor(theKey);
		if (inCount > theEncryptor.FixedMaxPlaintextLength())
			return 0;
		theEncryptor.Encrypt(thePool, inData, inCount, outBuffer);
		return static_cast<un32>(theEncryptor.CiphertextLength(inCount));
	}
	catch (const CryptoPP::Exception&)
	{
		return 0;
	}
	catch (const std::exception&)
	{
		return 0;
	}
}

un32 qvRSACryptor::decode(const un8* inData, un16 inCount, un8* outBuffer) const
{
	try
	{
		std::string theDer;
		if (!fromHex(itsPrivateKey, theDer))
			return 0;
		CryptoPP::AutoSeededRandomPool thePool;
		reseed(thePool);
		CryptoPP::StringSource theSource(theDer, true);
		CryptoPP::RSA::PrivateKey theKey;
		theKey.BERDecode(theSource);
		CryptoPP::RSAES_OAEP_SHA_Decryptor theDecryptor(theKey);
		if (inCount != theDecryptor.FixedCiphertextLength())
			return 0;
		CryptoPP::SecByteBlock thePlain(theDecryptor.FixedMaxPlaintextLength());
		const CryptoPP::DecodingResult theResult =
		    theDecryptor.Decrypt(thePool, inData, inCount, thePlain.data());
		if (!theResult.isValidCoding)
			return 0;
		std::memcpy(outBuffer, thePlain.data(), theResult.messageLength);
		return static_cast<un32>(theResult.messageLength);
	}
	catch (const CryptoPP::Exception&)
	{
		return 0;
	}
	catch (const std::exception&)
	{
		return 0;
	}
}
