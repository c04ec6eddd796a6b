// What is fixed when the daemon is built: the key that update packages are signed with, and where
// the daemon finds the appliance's own programs and files. The released program's settings come
// from the build (QV_UPDATE_PUBLIC_KEY_FILE); the test build links settings of its own.
#pragma once

#include <string>

#include "qvTypes.h"
#include "util/qvIPv6.h"

namespace yqBuildSettings
{
// The public key that verifies update packages: hexadecimal DER of an X.509
// SubjectPublicKeyInfo holding a 2048-bit RSA key.
const char* updatePublicKey();

// The path of an appliance program or file given by its fixed absolute path. The released
// program returns the path unchanged.
std::string systemPath(const std::string& inFixedPath);

// The time within which a connection must log on (ms): the released program's is inDefault.
un32 logOnTimeLimit(un32 inDefault);

// The interval over which a storing upload must make its minimum progress (ms): the released
// program's is inDefault.
un32 storingProgressInterval(un32 inDefault);

// The directory in which a storing upload makes its file without a name (on the file system of the
// temporary directory, where the file is named once it is verified): the released program's is
// inDefault, the temporary directory.
std::string storingDirectory(const std::string& inDefault);

// The address under which the daemon counts a peer's connections before they log on: the released
// program's is the peer's own.
qvIPv6 countedAddress(const qvIPv6& inPeer);
}
