/*
 * Maps server names to the SHA-256 fingerprints of their keys and decides whether a key sent by a
 * server is accepted. check is the centre: it hashes the key, looks up the server, and then
 * accepts, refuses or records it. setKeyFile loads earlier records and names the file to which
 * recordInFile adds new ones. itsMutex guards the map, the path and the recording switch, and
 * recordInFile relies on check holding it.
 */
#include "net/qvServerKeyStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include <cryptopp/filters.h>
#include <cryptopp/hex.h>
#include <cryptopp/sha.h>

#include "debug/qvInfoLog.h"
#include "threads/qvStMutex.h"

namespace
{
bool isHexText(const std::string& inText)
{
	// Two digits make one byte, so an odd count is refused; so is an empty text, which would
	// otherwise pass as a key of no bytes.
	if (inText.empty() || inText.size() % 2 != 0)
		return false;
	for (const char theChar : inText)
		if (!std::isxdigit(static_cast<unsigned char>(theChar)))
			return false;
	return true;
}

// Fingerprints are compared as plain text, so those given from outside are brought to the upper
// case that fingerprint produces.
std::string upper(std::string inText)
{
	for (char& theChar : inText)
		theChar = static_cast<char>(std::toupper(static_cast<unsigned char>(theChar)));
	return inText;
}

// mismatchMessage fills in $s (server), $n (fingerprint sent), $r (fingerprint known) and $f (key
// file). Without a key file there is no line to remove, hence the second text. isMismatchMessage
// recognizes messages by these two texts.
constexpr const char* kKeyChanged =
    "The server \"$s\" sent a key with the fingerprint $n, but the key recorded for it has the fingerprint $r. "
    "The connection was closed before anything was sent to the server. If the server's key really changed, remove "
    "the line of \"$s\" from \"$f\" and connect again.";
constexpr const char* kKeyNotTrusted =
    "The server \"$s\" sent a key with the fingerprint $n, but the key trusted for it has the fingerprint $r. The "
    "connection was closed before anything was sent to the server.";

// Makes the directory and the missing ones above it, each only for the user (0700).
bool makeDirectories(const std::string& inPath)
{
	if (inPath.empty())
		return false;
	struct stat theStat;
	if (::stat(inPath.c_str(), &theStat) == 0)
		return S_ISDIR(theStat.st_mode);
	// Makes the parents first. For "/a/b/c" with only "/a" present, the calls go up to "/a" and
	// then make "/a/b" and "/a/b/c". A slash at position 0 ends the climb, as the root needs no
	// making.
	const size_t theSlash = inPath.find_last_of('/');
	if (theSlash != std::string::npos && theSlash > 0 && !makeDirectories(inPath.substr(0, theSlash)))
		return false;
	// EEXIST counts as success, because another process may have made the directory since the stat
	// above.
	return ::mkdir(inPath.c_str(), 0700) == 0 || errno == EEXIST;
}

bool writeKeyText(int inFile, const std::string& inText)
{
	size_t theDone = 0;
	while (theDone < inText.size())
	{
		// write may take only part of the text, so it goes on from theDone. An interrupted call is
		// repeated; a result of 0 counts as failure, which keeps the loop from running forever.
		const ssize_t theWritten = ::write(inFile, inText.data() + theDone, inText.size() - theDone);
		if (theWritten < 0 && errno == EINTR)
			continue;
		if (theWritten <= 0)
			return false;
		theDone += static_cast<size_t>(theWritten);
	}
	return true;
}

// Closes a descriptor when it goes out of scope.
struct fileCloser
{
	int itsFile;
	~fileCloser()
	{
		if (itsFile >= 0)
			::close(itsFile);
	}
};
}

qvServerKeyStore::qvServerKeyStore() : itsMutex("qvServerKeyStore") {}

qvServerKeyStore& qvServerKeyStore::defaultStore()
{
	// Made at the first call; the language lets only one thread construct it.
	static qvServerKeyStore sStore;
	return sStore;
}

std::string qvServerKeyStore::serverName(const std::string& inHost, un16 inPort)
{
	std::string theHost = inHost;
	for (char& theChar : theHost)
		theChar = static_cast<char>(std::tolower(static_cast<unsigned char>(theChar)));
	// "Host.Example." with port 4000 gives "host.example:4000", so different spellings of a host
	// share one entry. An address with colons is bracketed, as in "[::1]:4000", to keep the port
	// apart.
	while (!theHost.empty() && theHost.back() == '.')
		theHost.pop_back();
	if (theHost.find(':') != std::string::npos)
		theHost = "[" + theHost + "]";
	return theHost + ":" + std::to_string(inPort);
}

std::string qvServerKeyStore::fingerprint(const std::string& inKeyText)
{
	if (!isHexText(inKeyText))
		return std::string();
	std::string theDer;
	// The text is decoded to bytes before hashing, so the case of its digits does not matter. Each
	// chain runs to its end within the constructor, and the source deletes the filters attached to
	// it.
	CryptoPP::StringSource theDecode(inKeyText, true, new CryptoPP::HexDecoder(new CryptoPP::StringSink(theDer)));
	std::string theHash;
	CryptoPP::SHA256 theSha;
	CryptoPP::StringSource theSource(
	    theDer, true,
	    new CryptoPP::HashFilter(theSha, new CryptoPP::HexEncoder(new CryptoPP::StringSink(theHash), true)));
	return theHash;
}

bool qvServerKeyStore::trustKey(const std::string& inServer, const std::string& inKeyOrFingerprint)
{
	std::string theFingerprint;
	// 64 hexadecimal digits are taken as a finished fingerprint; any other text is hashed as a
	// key. The entry is made in memory only, not in the key file.
	if (inKeyOrFingerprint.size() == 2 * CryptoPP::SHA256::DIGESTSIZE && isHexText(inKeyOrFingerprint))
		theFingerprint = upper(inKeyOrFingerprint);
	else
		theFingerprint = fingerprint(inKeyOrFingerprint);
	if (theFingerprint.empty())
		return false;
	qvStMutex theLock(itsMutex);
	itsKeys[inServer] = theFingerprint;
	return true;
}

void qvServerKeyStore::forget(const std::string& inServer)
{
	qvStMutex theLock(itsMutex);
	// Removes the entry from memory only; a line in the key file stays and is loaded again by
	// setKeyFile.
	itsKeys.erase(inServer);
}

void qvServerKeyStore::setRecordFirstKey(bool inRecord)
{
	qvStMutex theLock(itsMutex);
	itsRecordFirstKey = inRecord;
}

bool qvServerKeyStore::setKeyFile(const std::string& inPath)
{
	std::ifstream theFile(inPath);
	// Lines are collected here first, so a failed read leaves the store as it was.
	std::map<std::string, std::string> theKeys;
	if (theFile.is_open())
	{
		std::string theLine;
		while (std::getline(theFile, theLine))
		{
			std::istringstream theWords(theLine);
			std::string theServer;
			std::string theFingerprint;
			// Skips blank lines and those whose first word starts with '#'.
			if (!(theWords >> theServer) || theServer[0] == '#')
				continue;
			if (!(theWords >> theFingerprint) || theFingerprint.size() != 2 * CryptoPP::SHA256::DIGESTSIZE ||
			    !isHexText(theFingerprint))
			{
				qvInfoLog::slog(2, "qvServerKeyStore: ignoring a malformed line for \"%s\" in %s", theServer.c_str(),
				                inPath.c_str());
				continue;
			}
			// A later line for the same server replaces an earlier one.
			theKeys[theServer] = upper(theFingerprint);
		}
		// Reaching the end of the file is the normal way out of the loop; bad() tells of a real
		// read error.
		if (theFile.bad())
			return false;
	}
	else if (::access(inPath.c_str(), F_OK) == 0)
		return false;
	// Entries from the file replace those in memory for the same servers, and the others stay.
	qvStMutex theLock(itsMutex);
	for (const auto& [theServer, theFingerprint] : theKeys)
		itsKeys[theServer] = theFingerprint;
	itsKeyFile = inPath;
	return true;
}

std::string qvServerKeyStore::getKeyFile() const
{
	qvStMutex theLock(itsMutex);
	return itsKeyFile;
}

bool qvServerKeyStore::recordInFile(const std::string& inServer, const std::string& inFingerprint)
{
	// The caller holds itsMutex. Without a key file there is nothing to write, which counts as
	// success.
	if (itsKeyFile.empty())
		return true;
	// "keys" gives ".", "/keys" gives "/" and "/a/b/keys" gives "/a/b".
	const size_t theSlash = itsKeyFile.find_last_of('/');
	const std::string theDirectory =
	    theSlash == std::string::npos ? std::string(".") : (theSlash == 0 ? std::string("/") : itsKeyFile.substr(0, theSlash));
	if (!makeDirectories(theDirectory))
		return false;
	// Another process of the user's may record a key at the same time: the directory's lock
	// orders the two, and each keeps what the other wrote.
	const fileCloser theLock{::open(theDirectory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
	// Waits while another process holds the lock. Closing the descriptor releases it, so each
	// return below does so through fileCloser.
	if (theLock.itsFile < 0 || ::flock(theLock.itsFile, LOCK_EX) != 0)
		return false;
	// The file is read again under the lock, to keep lines added since setKeyFile. One that exists
	// but cannot be opened ends the attempt, since replacing it would lose its lines.
	std::string theText;
	{
		std::ifstream theOld(itsKeyFile, std::ios::binary);
		if (theOld.is_open())
			theText.assign(std::istreambuf_iterator<char>(theOld), std::istreambuf_iterator<char>());
		else if (::access(itsKeyFile.c_str(), F_OK) == 0)
			return false;
	}
	// Without this the new entry would be joined to an unfinished last line.
	if (!theText.empty() && theText.back() != '\n')
		theText += '\n';
	theText += inServer + " " + inFingerprint + "\n";

	// The temporary file lies in the same directory, because rename replaces a file in one step
	// only within a file system. mkstemp writes the final name into its argument, so it needs a
	// writable, terminated buffer.
	std::string theTemplate = itsKeyFile + ".XXXXXX";
	std::vector<char> theName(theTemplate.begin(), theTemplate.end());
	theName.push_back('\0');
	const int theFile = ::mkstemp(theName.data());
	if (theFile < 0)
		return false;
	// The contents are forced to disk before the rename, so that the final name does not come to
	// stand for unwritten data. If any step up to the rename fails, the old file remains.
	const bool theWritten = ::fchmod(theFile, 0600) == 0 && writeKeyText(theFile, theText) && ::fsync(theFile) == 0;
	const bool theClosed = ::close(theFile) == 0;
	if (!theWritten || !theClosed || ::rename(theName.data(), itsKeyFile.c_str()) != 0)
	{
		::unlink(theName.data());
		return false;
	}
	::fsync(theLock.itsFile);
	return true;
}

qvServerKeyStore::Result qvServerKeyStore::check(const std::string& inServer, const std::string& inKeyText)
{
	// A text that is not a hexadecimal key has no fingerprint and is refused even for an unknown
	// server.
	const std::string theFingerprint = fingerprint(inKeyText);
	if (theFingerprint.empty())
		return key_mismatch;
	// Held until the key is recorded, so of two threads meeting a new server at once, the second
	// compares its key with the one the first recorded.
	qvStMutex theLock(itsMutex);
	const auto theKnown = itsKeys.find(inServer);
	if (theKnown != itsKeys.end())
	{
		if (theKnown->second == theFingerprint)
			return key_trusted;
		qvInfoLog::slog(1, "The key of the server %s (fingerprint %s) is not the key trusted for it (fingerprint %s).",
		                inServer.c_str(), theFingerprint.c_str(), theKnown->second.c_str());
		return key_mismatch;
	}
	if (!itsRecordFirstKey)
	{
		qvInfoLog::slog(1, "The key of the server %s (fingerprint %s) is not known.", inServer.c_str(),
		                theFingerprint.c_str());
		return key_unknown;
	}
	// The key is trusted in memory even if the file cannot be written; the failure is logged and
	// the result is still key_recorded.
	itsKeys[inServer] = theFingerprint;
	if (!recordInFile(inServer, theFingerprint))
		qvInfoLog::slog(2, "qvServerKeyStore: could not record the key of %s in %s", inServer.c_str(),
		                itsKeyFile.c_str());
	qvInfoLog::slog(3, "Recorded the key of the server %s (fingerprint %s).", inServer.c_str(), theFingerprint.c_str());
	return key_recorded;
}

std::string qvServerKeyStore::getFingerprint(const std::string& inServer) const
{
	qvStMutex theLock(itsMutex);
	const auto theKnown = itsKeys.find(inServer);
	return theKnown != itsKeys.end() ? theKnown->second : std::string();
}

qvErrorMessage qvServerKeyStore::mismatchMessage(const std::string& inServer, const std::string& inKeyText) const
{
	const std::string theSent = fingerprint(inKeyText);
	qvStMutex theLock(itsMutex);
	// Looked up anew under its own lock, so an entry removed since check leaves the known
	// fingerprint empty.
	const auto theKnown = itsKeys.find(inServer);
	const std::string theTrusted = theKnown != itsKeys.end() ? theKnown->second : std::string();
	qvErrorMessage theMessage(515, itsKeyFile.empty() ? kKeyNotTrusted : kKeyChanged, 's', inServer, 'n',
	                          theSent.empty() ? std::string("(none)") : theSent, 'r', theTrusted);
	// Only kKeyChanged, the text chosen when there is a key file, contains $f.
	if (!itsKeyFile.empty())
		theMessage.addParam('f', itsKeyFile);
	return theMessage;
}

bool qvServerKeyStore::isMismatchMessage(const qvMessage& inMessage)
{
	return inMessage.is(kKeyChanged) || inMessage.is(kKeyNotTrusted);
}
