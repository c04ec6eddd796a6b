// Makes the key pair of a test build: writes a header with the public key (hexadecimal DER
// SubjectPublicKeyInfo) and the private key (hexadecimal DER PKCS#8) as text constants.
#include <cstdio>
#include <fstream>
#include <string>

#include "cryptor/qvRSACryptor.h"

int main(int argc, char** argv)
{
	if (argc != 2)
	{
		std::fprintf(stderr, "usage: %s <header to write>\n", argv[0]);
		return 2;
	}
	std::string thePrivateKey;
	std::string thePublicKey;
	if (!qvRSACryptor::generateKeys(2048, thePrivateKey, thePublicKey))
	{
		std::fprintf(stderr, "%s: no key pair could be made\n", argv[0]);
		return 1;
	}
	const std::string theTarget = argv[1];
	const std::string theTemporary = theTarget + ".new";
	{
		std::ofstream theFile(theTemporary, std::ios::out | std::ios::trunc);
		theFile << "// Made by the build: the key pair of the updater's tests. Never used by a release.\n"
		        << "#pragma once\n\n"
		        << "inline constexpr const char kTestUpdatePublicKey[] = \"" << thePublicKey << "\";\n"
		        << "inline constexpr const char kTestUpdatePrivateKey[] = \"" << thePrivateKey << "\";\n";
		if (!theFile.good())
		{
			std::fprintf(stderr, "%s: cannot write %s\n", argv[0], theTemporary.c_str());
			return 1;
		}
	}
	if (std::rename(theTemporary.c_str(), theTarget.c_str()) != 0)
	{
		std::perror(argv[0]);
		return 1;
	}
	return 0;
}
