// Challenge and response over qvCryptor: a random challenge of hexadecimal digits, and the response
// to it, which is the challenge encoded under a secret.
//
// Not fit for authentication. The response is the challenge XORed with a keystream that depends only
// on the secret and the challenge's length (qvCryptor has a fixed IV), so whoever sees one challenge
// and its response can answer every later challenge of that length. Nothing in the suite uses it to
// grant access; it is kept for peers that compute the same responses.
#pragma once

#include <string>

#include "qvTypes.h"

class qvChallenge
{
public:
	// Replaces outChallenge with inLength random upper-case hexadecimal digits; false when the random
	// source fails.
	static bool createChallenge(std::string& outChallenge, un32 inLength);
	static std::string calculateResponse(const std::string& inSecret, const std::string& inChallenge);
	// True when the response equals the calculated one byte for byte (upper case); the comparison
	// takes the same time wherever the two differ.
	static bool verifyResponse(const std::string& inSecret, const std::string& inChallenge,
	                           const std::string& inResponse);
};
