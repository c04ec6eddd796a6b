// The stand-in's RSA key pair in its data directory: the file "standin.key" (mode 0600) holds
// the private key as hexadecimal DER; it is made on the first start and read at every later one,
// so that a client that recorded the key still trusts it after a restart.
#pragma once

#include <string>

#include "qvTypes.h"

namespace sxKeyFile
{
constexpr const char* kFileName = "standin.key";
constexpr un16 kMinBits = 1024;
constexpr un16 kMaxBits = 4096;

// The private key of the directory's key file, made with inBits bits (public exponent 17) when
// there is none (the caller checks what it read). Throws qvException 272 when it can be neither
// read nor made.
std::string loadOrMake(const std::string& inDirectory, un16 inBits);
}
