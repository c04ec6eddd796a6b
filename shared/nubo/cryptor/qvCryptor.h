// Turns a text into an upper-case hexadecimal string with AES-256 in CFB mode, and back. The key is
// derived from the build's key material and a passphrase; the result is an obscured form of the
// text, not a protection against anyone who holds the program.
#pragma once

#include <memory>
#include <string>

#include "qvTypes.h"

class qvCryptor
{
public:
	explicit qvCryptor(const std::string& inPassphrase);
	virtual ~qvCryptor();
	qvCryptor(const qvCryptor&) = delete;
	qvCryptor& operator=(const qvCryptor&) = delete;

	// Replaces outText with the hexadecimal ciphertext of inText.
	void encode(const std::string& inText, std::string& outText) const;
	// Replaces outText with the plain text of inHex; empty when inHex is not valid hexadecimal or
	// holds no byte.
	void decode(const std::string& inHex, std::string& outText) const;

	// The same with an empty passphrase.
	static std::string encode(const std::string& inText);
	static std::string decode(const std::string& inHex);

private:
	struct Info;
	std::unique_ptr<Info> itsInfo;
};
