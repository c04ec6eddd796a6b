// Signs update packages with the private key of the test build.
#pragma once

#include <string>

namespace yqTestSigner
{
// The hexadecimal signature (RSASSA-PKCS1-v1_5, SHA-256) of the bytes.
std::string sign(const std::string& inBytes);
// The signature of the file's bytes; empty when it cannot be read.
std::string signFile(const std::string& inPath);
// The public and private key texts of the test build.
const char* publicKey();
const char* privateKey();
}
