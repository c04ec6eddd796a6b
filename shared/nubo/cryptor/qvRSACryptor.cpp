/*
 * Generates RSA key pairs and encrypts or decrypts single OAEP blocks with them. Keys live as
 * hexadecimal DER texts and are parsed again on every encode or decode, so a changed key text or
 * key form takes effect at the next call. Each operation checks the hexadecimal, picks the decoder
 * that fits the DER structure, checks the data length and then runs the cipher. Crypto++ reports
 * errors by throwing; the public operations turn these into false or 0.
 */
#include "cryptor/qvRSACryptor.h"

#include <cctype>
#include <cstring>
#include <type_traits>

#include <cryptopp/filters.h>
#include <cryptopp/hex.h>
#include <cryptopp/osrng.h>
#include <cryptopp/rsa.h>

#include "qvFlavour.h"

namespace
{
constexpr unsigned kPublicExponent = 17;
constexpr unsigned kReseedBytes = 32;

// Every call makes its own pool, so no two objects share random state.
void reseed(CryptoPP::AutoSeededRandomPool& ioPool)
{
	// The pool has already seeded itself when constructed; this adds 32 bytes from the system's
	// non-blocking source.
	ioPool.Reseed(false, kReseedBytes);
}

std::string toHex(const std::string& inDer)
{
	std::string theText;
	// The source pumps the whole input while it is constructed, so theText is complete on the next
	// line. It owns the encoder, which owns the sink, so neither is deleted here.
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
	// StringSink appends, so earlier content must go first.
	outDer.clear();
	CryptoPP::StringSource theSource(inText, true, new CryptoPP::HexDecoder(new CryptoPP::StringSink(outDer)));
	return !outDer.empty();
}

// The element after the outer SEQUENCE's header (and, for a private key, after its version
// INTEGER) is an INTEGER only in the bare PKCS#1 forms.
bool isPKCS1(const std::string& inDer, bool inPrivate)
{
	// Does no bounds check; callers establish that inPos lies inside the text.
	const auto theByte = [&](size_t inPos) { return static_cast<un8>(inDer[inPos]); };
	// Moves past the header of the element at ioPos; false when it runs out of the text.
	const auto skipHeader = [&](size_t& ioPos) {
		if (ioPos + 2 > inDer.size())
			return false;
		const un8 theLength = theByte(ioPos + 1);
		ioPos += 2;
		// In the long form the low seven bits count the length bytes that follow: 0x82 adds 2, for
		// a header of 4 bytes.
		if (theLength & 0x80)
			ioPos += theLength & 0x7F;
		return ioPos <= inDer.size();
	};
	const auto elementLength = [&](size_t inPos, size_t& outLength) {
		size_t theHeaderEnd = inPos;
		if (!skipHeader(theHeaderEnd))
			return false;
		const un8 theFirst = theByte(inPos + 1);
		size_t theLength = theFirst;
		if (theFirst & 0x80)
		{
			theLength = 0;
			// The length bytes are big-endian: 0x04 0xBD gives 4 * 256 + 189 = 1213.
			for (size_t i = inPos + 2; i < theHeaderEnd; ++i)
				theLength = (theLength << 8) | theByte(i);
		}
		// Header and content together, so adding it to a position reaches the next element: the
		// version 02 01 00 gives 2 + 1 = 3.
		outLength = theHeaderEnd - inPos + theLength;
		return true;
	};
	constexpr un8 kSequence = 0x30;
	constexpr un8 kInteger = 0x02;
	size_t thePos = 0;
	if (inDer.empty() || theByte(0) != kSequence || !skipHeader(thePos) || thePos >= inDer.size())
		return false;
	if (inPrivate)
	{
		// Both private forms begin with a version, so the element after it decides: the modulus
		// INTEGER in PKCS#1, the algorithm SEQUENCE in PKCS#8.
		size_t theVersion = 0;
		if (theByte(thePos) != kInteger || !elementLength(thePos, theVersion))
			return false;
		thePos += theVersion;
		if (thePos >= inDer.size())
			return false;
	}
	return theByte(thePos) == kInteger;
}

template <class Key>
void readKey(const std::string& inDer, bool inPKCS1Too, bool inPrivate, Key& outKey)
{
	CryptoPP::StringSource theSource(inDer, true);
	if (inPKCS1Too && isPKCS1(inDer, inPrivate))
	{
		// Must be decided at compile time, because the public key type has no BERDecodePrivateKey.
		// The argument false says that no optional parameters follow the key.
		if constexpr (std::is_same_v<Key, CryptoPP::RSA::PrivateKey>)
			outKey.BERDecodePrivateKey(theSource, false, inDer.size());
		else
			outKey.BERDecodePublicKey(theSource, false, inDer.size());
	}
	else
		outKey.BERDecode(theSource);
}
}

qvRSACryptor::qvRSACryptor() : itsKeyForms(qvIsClientFlavour() ? keys_withPKCS1 : keys_standard) {}

bool qvRSACryptor::generateKeys(un16 inBits)
{
	itsKeyBits = inBits;
	std::string thePrivate;
	std::string thePublic;
	// The static form appends, so it gets fresh strings; on failure the previous key texts stay in
	// place.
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

		// Both keys are encoded before either output string is touched.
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
		CryptoPP::RSA::PublicKey theKey;
		readKey(theDer, itsKeyForms == keys_withPKCS1, false, theKey);
		CryptoPP::RSAES_OAEP_SHA_Encryptor theEncryptor(theKey);
		// OAEP with SHA-1 costs 42 bytes of the block: a 2048-bit key takes at most 256 - 42 = 214
		// bytes.
		if (inCount > theEncryptor.FixedMaxPlaintextLength())
			return 0;
		theEncryptor.Encrypt(thePool, inData, inCount, outBuffer);
		// The ciphertext is as long as the modulus, whatever inCount is: 256 bytes for a 2048-bit
		// key.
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
		CryptoPP::RSA::PrivateKey theKey;
		readKey(theDer, itsKeyForms == keys_withPKCS1, true, theKey);
		CryptoPP::RSAES_OAEP_SHA_Decryptor theDecryptor(theKey);
		// The input must be exactly one block; longer data is not split.
		if (inCount != theDecryptor.FixedCiphertextLength())
			return 0;
		// Decrypting into a separate block lets outBuffer be inData, and leaves outBuffer
		// untouched when the padding check fails. SecByteBlock wipes its memory when destroyed.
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
