// The server keys that the client side of the secure handshake trusts. A key is trusted for one
// server (its host name or address and its port): given by configuration, or recorded at the
// first connection and checked at every later one. Keys are compared by their SHA-256
// fingerprint (upper-case hexadecimal of the hash of the key's DER bytes). With a key file the
// recorded keys survive the process: one line per server, "<server> <fingerprint>". The file and
// the directories made for it are the user's own (0600 and 0700), and a key is recorded by writing
// a new file beside it that replaces the old one, so that a crash never leaves a partial file.
#pragma once

#include <map>
#include <string>

#include "messages/qvErrorMessage.h"
#include "qvTypes.h"
#include "threads/qvMemMutex.h"

class qvServerKeyStore
{
public:
	enum Result
	{
		key_trusted,   // the key matches the one trusted for the server
		key_recorded,  // no key was known for the server; this one is trusted from now on
		key_mismatch,  // the server sent another key than the trusted one
		key_unknown    // no key known and recording is off
	};

	qvServerKeyStore();

	// The store that secure endpoints use unless they are given their own.
	static qvServerKeyStore& defaultStore();

	// The text that names a server in the store: the host name in lower case without a trailing
	// dot (or the numeric address), ':' and the port.
	static std::string serverName(const std::string& inHost, un16 inPort);
	// The fingerprint of a hexadecimal key text; empty when the text is not hexadecimal.
	static std::string fingerprint(const std::string& inKeyText);

	// Trusts a key (its hexadecimal text, or its 64-digit fingerprint) for a server; replaces any
	// key known before. Returns false for a text that is neither.
	bool trustKey(const std::string& inServer, const std::string& inKeyOrFingerprint);
	void forget(const std::string& inServer);
	// Whether an unknown server's key is recorded at the first connection (on by default).
	void setRecordFirstKey(bool inRecord);

	// Reads the key file (a missing file is empty) and records new keys into it from now on; the
	// file and its missing directories are made when the first key is recorded. Returns false when
	// the file exists but cannot be read.
	bool setKeyFile(const std::string& inPath);
	std::string getKeyFile() const;

	// Checks the key that a server sent.
	Result check(const std::string& inServer, const std::string& inKeyText);
	// What the user is told when the server sent another key than the one trusted for it: the
	// server, both fingerprints and, with a key file, the file whose line to remove when the
	// server's key really changed.
	qvErrorMessage mismatchMessage(const std::string& inServer, const std::string& inKeyText) const;
	// Whether the message is one that mismatchMessage gives.
	static bool isMismatchMessage(const qvMessage& inMessage);

	std::string getFingerprint(const std::string& inServer) const;

private:
	// Adds the server's line to the key file; false when the file could not be written.
	bool recordInFile(const std::string& inServer, const std::string& inFingerprint);

	mutable qvMemMutex itsMutex;
	std::map<std::string, std::string> itsKeys;
	std::string itsKeyFile;
	bool itsRecordFirstKey = true;
};
