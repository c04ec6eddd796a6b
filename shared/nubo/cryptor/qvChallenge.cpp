/*
 * Makes random hexadecimal challenges and computes responses by encoding them under a secret.
 * Verification repeats the calculation, so both sides need the same secret and the same challenge
 * text.
 */
#include "cryptor/qvChallenge.h"

#include <cryptopp/misc.h>
#include <cryptopp/osrng.h>

#include "cryptor/qvCryptor.h"
#include "util/qvStringUtils.h"

namespace
{
constexpr unsigned kChallengeReseedBytes = 16;
}

bool qvChallenge::createChallenge(std::string& outChallenge, un32 inLength)
{
	outChallenge.clear();
	try
	{
		CryptoPP::AutoSeededRandomPool thePool;
		thePool.Reseed(false, kChallengeReseedBytes);
		// Each byte gives two digits, so an odd length is rounded up and the surplus digit cut off
		// below: 5 needs 3 bytes, whose 6 digits are resized to 5. Length 0 gives an empty
		// challenge and success.
		CryptoPP::SecByteBlock theBytes((static_cast<size_t>(inLength) + 1) / 2);
		thePool.GenerateBlock(theBytes.data(), theBytes.size());
		qvStringUtils::bufToHexStr(outChallenge, theBytes.data(), static_cast<un32>(theBytes.size()), kEmptyString,
		                           true);
		outChallenge.resize(inLength);
		return true;
	}
	catch (const CryptoPP::Exception&)
	{
		outChallenge.clear();
		return false;
	}
	catch (const std::bad_alloc&)
	{
		outChallenge.clear();
		return false;
	}
}

std::string qvChallenge::calculateResponse(const std::string& inSecret, const std::string& inChallenge)
{
	std::string theResponse;
	qvCryptor(inSecret).encode(inChallenge, theResponse);
	return theResponse;
}

bool qvChallenge::verifyResponse(const std::string& inSecret, const std::string& inChallenge,
                                 const std::string& inResponse)
{
	const std::string theExpected = calculateResponse(inSecret, inChallenge);
	// The length of a response follows from the challenge's, which is no secret.
	if (theExpected.size() != inResponse.size())
		return false;
	// The comparison reads the same number of bytes from both buffers, which is why unequal sizes
	// must be turned away first.
	return CryptoPP::VerifyBufsEqual(reinterpret_cast<const CryptoPP::byte*>(theExpected.data()),
	                                 reinterpret_cast<const CryptoPP::byte*>(inResponse.data()), theExpected.size());
}
