// Test helper: one key pair in the forms its texts may take, made with the crypto library itself.
#pragma once

#include <string>

#include <cryptopp/filters.h>
#include <cryptopp/hex.h>
#include <cryptopp/osrng.h>
#include <cryptopp/rsa.h>

namespace qvrsatest
{
struct KeyTexts
{
	std::string itsPKCS8;          // private, PKCS#8 PrivateKeyInfo
	std::string itsPKCS1Private;   // private, bare RSAPrivateKey
	std::string itsSubjectKeyInfo; // public, X.509 SubjectPublicKeyInfo
	std::string itsPKCS1Public;    // public, bare RSAPublicKey
};

inline std::string upperHex(const std::string& inDer)
{
	std::string theText;
	CryptoPP::StringSource theSource(inDer, true, new CryptoPP::HexEncoder(new CryptoPP::StringSink(theText), true));
	return theText;
}

inline KeyTexts makeKeyTexts(unsigned inBits)
{
	CryptoPP::AutoSeededRandomPool thePool;
	CryptoPP::RSA::PrivateKey thePrivate;
	thePrivate.Initialize(thePool, inBits, CryptoPP::Integer(17));
	const CryptoPP::RSA::PublicKey thePublic(thePrivate);
	KeyTexts theTexts;
	std::string theDer;
	{
		CryptoPP::StringSink theSink(theDer);
		thePrivate.DEREncode(theSink);
	}
	theTexts.itsPKCS8 = upperHex(theDer);
	theDer.clear();
	{
		CryptoPP::StringSink theSink(theDer);
		thePrivate.DEREncodePrivateKey(theSink);
	}
	theTexts.itsPKCS1Private = upperHex(theDer);
	theDer.clear();
	{
		CryptoPP::StringSink theSink(theDer);
		thePublic.DEREncode(theSink);
	}
	theTexts.itsSubjectKeyInfo = upperHex(theDer);
	theDer.clear();
	{
		CryptoPP::StringSink theSink(theDer);
		thePublic.DEREncodePublicKey(theSink);
	}
	theTexts.itsPKCS1Public = upperHex(theDer);
	return theTexts;
}
}
