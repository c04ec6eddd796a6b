// Turns a text into an upper-case hexadecimal string with AES-256 in CFB mode, and back. The key is
// derived from the build's key material (build setting QV_CRYPTOR_KEY_MATERIAL) and a passphrase.
//
// Obfuscation, not secrecy: the key material is in every copy of the program, the IV is fixed (the
// same text always gives the same output, and texts of one length share their keystream), and
// there is no integrity check. It keeps a value from being read at a glance; it does not protect it
// from anyone who holds the program or one known text and its encoding. Use it where a peer must
// read the same texts, never to keep a secret.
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
