/*
 * Converts text to hexadecimal AES-256-CFB ciphertext and back. The constructor mixes the build's
 * two key tables with the passphrase into one key and keeps the expanded cipher, which both
 * directions then share. Each call builds its own CFB mode over that cipher and starts again from
 * the fixed IV, so calls do not depend on one another or on their order. The static forms build a
 * temporary object per call.
 */
#include "cryptor/qvCryptor.h"

#include <cstring>
#include <vector>

#include <cryptopp/aes.h>
#include <cryptopp/misc.h>
#include <cryptopp/modes.h>

#include "debug/qvInfoLog.h"
#include "qvBuildConfig.h"
#include "util/qvStringUtils.h"

namespace
{
constexpr size_t kKeyLength = 32;
constexpr size_t kIVLength = 16;

// The key material of the build: two key tables of 32 bytes and a 32-byte initialisation vector
// (of which the first 16 bytes are used), as 192 hexadecimal digits (build setting
// QV_CRYPTOR_KEY_MATERIAL).
struct KeyMaterial
{
	un8 itsTableA[kKeyLength];
	un8 itsTableB[kKeyLength];
	un8 itsIV[2 * kIVLength];
};

int hexDigit(char inChar)
{
	if (inChar >= '0' && inChar <= '9')
		return inChar - '0';
	if (inChar >= 'a' && inChar <= 'f')
		return inChar - 'a' + 10;
	if (inChar >= 'A' && inChar <= 'F')
		return inChar - 'A' + 10;
	return -1;
}

// The plain text does not stay behind in freed memory.
void wipe(std::vector<un8>& ioBuffer)
{
	CryptoPP::SecureWipeBuffer(ioBuffer.data(), ioBuffer.size());
}

const KeyMaterial& keyMaterial()
{
	static const KeyMaterial sMaterial = [] {
		KeyMaterial theMaterial{};
		// Without padding, the byte pointer fills the members in order: digits 0-63 go to
		// itsTableA, 64-127 to itsTableB and 128-191 to itsIV.
		static_assert(sizeof(KeyMaterial) == 3 * kKeyLength);
		const char* const theText = QV_CRYPTOR_KEY_MATERIAL;
		un8* const theBytes = reinterpret_cast<un8*>(&theMaterial);
		const size_t theLength = std::strlen(theText);
		for (size_t i = 0; i < sizeof(KeyMaterial) && 2 * i + 1 < theLength; ++i)
		{
			const int theHigh = hexDigit(theText[2 * i]);
			const int theLow = hexDigit(theText[2 * i + 1]);
			if (theHigh < 0 || theLow < 0)
				break;
			theBytes[i] = static_cast<un8>(theHigh * 16 + theLow);
		}
		return theMaterial;
	}();
	return sMaterial;
}
}

struct qvCryptor::Info
{
	std::unique_ptr<CryptoPP::AES::Encryption> itsEncryptor;
};

qvCryptor::qvCryptor(const std::string& inPassphrase) : itsInfo(std::make_unique<Info>())
{
	const KeyMaterial& theMaterial = keyMaterial();
	CryptoPP::SecByteBlock theKey(kKeyLength);
	for (size_t i = 0; i < kKeyLength; ++i)
	{
		// A passphrase shorter than 32 characters leaves the remaining key bytes as the XOR of the
		// tables; characters after the 32nd have no effect.
		un8 theByte = theMaterial.itsTableA[i] ^ theMaterial.itsTableB[i];
		if (inPassphrase.size() > i)
			theByte ^= static_cast<un8>(inPassphrase[i]);
		theKey[i] = theByte;
	}
	itsInfo->itsEncryptor = std::make_unique<CryptoPP::AES::Encryption>(theKey.data(), theKey.size());
}

// Defined here because unique_ptr needs the complete Info to delete it.
qvCryptor::~qvCryptor() = default;

void qvCryptor::encode(const std::string& inText, std::string& outText) const
{
	qvAssert(itsInfo);
	qvAssert(itsInfo->itsEncryptor);
	// At least 9 bytes, otherwise rounded up to a multiple of 3: 9 stays 9, and 10 gives 12 / 3 *
	// 3 = 12. The added bytes are zeros.
	const size_t theLength = inText.size() <= 8 ? 9 : (inText.size() + 2) / 3 * 3;
	std::vector<un8> theBuffer(theLength, 0);
	std::memcpy(theBuffer.data(), inText.data(), inText.size());
	CryptoPP::CFB_Mode_ExternalCipher::Encryption theMode(*itsInfo->itsEncryptor, keyMaterial().itsIV, kIVLength);
	theMode.ProcessData(theBuffer.data(), theBuffer.data(), theBuffer.size());
	// Cleared after inText has been copied, so both arguments may be the same string.
	outText.clear();
	qvStringUtils::bufToHexStr(outText, theBuffer.data(), static_cast<un32>(theBuffer.size()), kEmptyString, true);
	wipe(theBuffer);
}

void qvCryptor::decode(const std::string& inHex, std::string& outText) const
{
	qvAssert(itsInfo);
	qvAssert(itsInfo->itsEncryptor);
	// One byte more than the digits need, for the terminator below: 18 digits give 9 + 1 = 10.
	std::vector<un8> theBuffer((inHex.size() + 1) / 2 + 1, 0);
	un32 theCount = 0;
	if (!qvStringUtils::hexStrToBuf(theBuffer.data(), theCount, inHex, false) || theCount == 0)
	{
		outText.clear();
		return;
	}
	// CFB runs the block cipher forwards in both directions, so the AES encryptor serves here too.
	CryptoPP::CFB_Mode_ExternalCipher::Decryption theMode(*itsInfo->itsEncryptor, keyMaterial().itsIV, kIVLength);
	theMode.ProcessData(theBuffer.data(), theBuffer.data(), theCount);
	theBuffer[theCount] = 0;
	// Reads up to the first zero byte, which drops encode's padding; a text containing a zero byte
	// comes back cut there.
	outText.assign(reinterpret_cast<const char*>(theBuffer.data()));
	wipe(theBuffer);
}

std::string qvCryptor::encode(const std::string& inText)
{
	std::string theResult;
	qvCryptor(kEmptyString).encode(inText, theResult);
	return theResult;
}

std::string qvCryptor::decode(const std::string& inHex)
{
	std::string theResult;
	qvCryptor(kEmptyString).decode(inHex, theResult);
	return theResult;
}
