// An RSA key pair held as hexadecimal texts, and one-block RSAES-OAEP encryption with it.
#pragma once

#include <string>

#include "qvTypes.h"

class qvRSACryptor
{
public:
	// The key texts the readers take. Either way the cryptor writes only SubjectPublicKeyInfo and
	// PKCS#8; the client also reads the bare PKCS#1 forms (RSAPublicKey, RSAPrivateKey) that some
	// servers send.
	enum KeyForms
	{
		keys_standard, // SubjectPublicKeyInfo and PKCS#8 only: the daemon
		keys_withPKCS1 // these and PKCS#1: the client
	};

	// The key forms follow the library flavour (the client's with PKCS#1) unless set otherwise.
	qvRSACryptor();
	virtual ~qvRSACryptor() = default;

	void setKeyForms(KeyForms inForms) { itsKeyForms = inForms; }
	KeyForms getKeyForms() const { return itsKeyForms; }

	// Makes a new key pair of inBits bits (public exponent 17) into itsPrivateKey and itsPublicKey.
	bool generateKeys(un16 inBits);
	// Makes a new key pair and appends its private-key and public-key texts to the two strings.
	static bool generateKeys(un16 inBits, std::string& outPrivateKey, std::string& outPublicKey);

	// Encrypts inCount bytes under itsPublicKey into outBuffer (room for the modulus length);
	// returns the ciphertext length, 0 on any failure.
	un32 encode(const un8* inData, un16 inCount, un8* outBuffer) const;
	// Decrypts inCount bytes with itsPrivateKey into outBuffer (which may be inData); returns the
	// plaintext length, 0 on any failure (the OAEP check included).
	un32 decode(const un8* inData, un16 inCount, un8* outBuffer) const;

	// Upper-case hexadecimal DER texts: the private key as PKCS#8 PrivateKeyInfo, the public key
	// as X.509 SubjectPublicKeyInfo.
	std::string itsPrivateKey;
	std::string itsPublicKey;
	un16 itsKeyBits = 0;

private:
	KeyForms itsKeyForms;
};
