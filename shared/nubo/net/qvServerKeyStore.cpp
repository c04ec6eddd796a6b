#include "net/qvServerKeyStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include <cryptopp/filters.h>
#include <cryptopp/hex.h>
#include <cryptopp/sha.h>

#include "debug/qvInfoLog.h"
#include "threads/qvStMutex.h"

namespace
{
bool isHexText(const std::string& inText)
{
	if (inText.empty() || inText.size() % 2 != 0)
		return false;
	for (const char theChar : inText)
		if (!std::isxdigit(static_cast<unsigned char>(theChar)))
			return false;
	return true;
}

std::string upper(std::string inText)
{
	for (char& theChar : inText)
		theChar = static_cast<char>(std::toupper(static_cast<unsigned char>(theChar)));
	return inText;
}
}

qvServerKeyStore::qvServerKeyStore() : itsMutex("qvServerKeyStore") {}

qvServerKeyStore& qvServerKeyStore::defaultStore()
{
	static qvServerKeyStore sStore;
	return sStore;
}

std::string qvServerKeyStore::serverName(const std::string& inHost, un16 inPort)
{
	std::string theHost = inHost;
	for (char& theChar : theHost)
		theChar = static_cast<char>(std::tolower(static_cast<unsigned char>(theChar)));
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
	std::map<std::string, std::string> theKeys;
	if (theFile.is_open())
	{
		std::string theLine;
		while (std::getline(theFile, theLine))
		{
			std::istringstream theWords(theLine);
			std::string theServer;
			std::string theFingerprint;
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
		if (theFile.bad())
			return false;
	}
	else if (::access(inPath.c_str(), F_OK) == 0)
		return false;
	qvStMutex theLock(itsMutex);
	for (const auto& [theServer, theFingerprint] : theKeys)
		itsKeys[theServer] = theFingerprint;
	itsKeyFile = inPath;
	return true;
}

bool qvServerKeyStore::appendToFile(const std::string& inServer, const std::string& inFingerprint)
{
	if (itsKeyFile.empty())
		return true;
	const int theFile = ::open(itsKeyFile.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
	if (theFile < 0)
		return false;
	const std::string theLine = inServer + " " + inFingerprint + "\n";
	const bool theWritten = ::write(theFile, theLine.data(), theLine.size()) == static_cast<ssize_t>(theLine.size());
	::close(theFile);
	return theWritten;
}

qvServerKeyStore::Result qvServerKeyStore::check(const std::string& inServer, const std::string& inKeyText)
{
	const std::string theFingerprint = fingerprint(inKeyText);
	if (theFingerprint.empty())
		return key_mismatch;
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
	itsKeys[inServer] = theFingerprint;
	if (!appendToFile(inServer, theFingerprint))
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
