/*
 * Keeps an RSA private key in one file of a directory. loadOrMake returns the text of an existing
 * file; without one it makes a pair, stores the private half and returns it, and the public half
 * is dropped. A file that exists but yields no text is an error, so a key is not silently
 * replaced.
 */
#include "sxKeyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <fstream>

#include "cryptor/qvRSACryptor.h"
#include "debug/qvInfoLog.h"
#include "messages/qvException.h"
#include "util/qvStream.h"

namespace
{
// A key text is far below this.
constexpr std::streamsize kMaxKeyFile = 16384;

std::string readKey(const std::string& inPath)
{
	std::ifstream theFile(inPath, std::ios::binary);
	std::string theText(static_cast<size_t>(kMaxKeyFile), '\0');
	theFile.read(theText.data(), kMaxKeyFile);
	theText.resize(static_cast<size_t>(theFile.gcount()));
	while (!theText.empty() && std::isspace(static_cast<unsigned char>(theText.back())))
		theText.pop_back();
	return theText;
}

bool writeKey(const std::string& inPath, const std::string& inKey)
{
	// O_EXCL makes this fail if the file has appeared since the caller looked, so a key another
	// process just wrote is not overwritten.
	const int theFD = ::open(inPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
	if (theFD < 0)
		return false;
	const std::string theText = inKey + "\n";
	// The umask may have taken bits from the mode at creation; this sets exactly 0600.
	bool theOK = ::fchmod(theFD, 0600) == 0;
	size_t theDone = 0;
	while (theOK && theDone < theText.size())
	{
		const ssize_t theWritten = ::write(theFD, theText.data() + theDone, theText.size() - theDone);
		if (theWritten < 0 && errno == EINTR)
			continue;
		theOK = theWritten > 0;
		if (theOK)
			theDone += static_cast<size_t>(theWritten);
	}
	theOK = ::fsync(theFD) == 0 && theOK;
	theOK = ::close(theFD) == 0 && theOK;
	// A half-written file must go, or the next start would read it as the key.
	if (!theOK)
		::unlink(inPath.c_str());
	return theOK;
}
}

namespace sxKeyFile
{
std::string loadOrMake(const std::string& inDirectory, un16 inBits)
{
	const std::string thePath = qvStream::addPath(inDirectory, kFileName);
	std::string theText;
	if (::access(thePath.c_str(), F_OK) == 0)
	{
		theText = readKey(thePath);
		if (theText.empty())
			throw qvException(272, "The key file \"$f\" cannot be read.", 'f', thePath);
		return theText;
	}
	std::string thePublic;
	if (!qvRSACryptor::generateKeys(inBits, theText, thePublic))
		throw qvException(272, "Unable to make a key pair of $b bits.", 'b', std::to_string(inBits));
	if (!writeKey(thePath, theText))
		throw qvException(272, "Unable to write the key file \"$f\".", 'f', thePath);
	if (qvInfoLog::wants(3))
		qvInfoLog::slog(3, "Made a key pair of %u bits in \"%s\".", static_cast<unsigned>(inBits), thePath.c_str());
	return theText;
}
}
