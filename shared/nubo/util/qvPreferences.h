// A set of properties kept in step with one preference file: the file is read again whenever its
// modification time changed, and with write-through every change is written back at once.
#pragma once

#include <string>

#include "qvTypes.h"
#include "threads/qvMemMutex.h"
#include "util/qvDate.h"
#include "util/qvProperties.h"
#include "util/qvTime.h"

class qvPreferences
{
public:
	qvPreferences(bool inReadOnce, bool inWriteThrough);
	qvPreferences(const qvPreferences&) = delete;
	qvPreferences& operator=(const qvPreferences&) = delete;

	void setFileName(const std::string& inFileName);
	std::string getFileName();
	bool fileExist();

	// Under the mutex: readPreferences.
	bool read();
	// Reads the file again when its modification time changed. A file that cannot be read, or
	// holds a malformed entry, leaves the last set read in place and gives false. The caller
	// holds itsMutex.
	bool readPreferences();
	// Under the mutex: writes when inForce is set or the set was modified.
	bool write(bool inForce);
	// Writes the set to a temporary file in the file's directory and renames it into place.
	// Refused while the file on disk exists but could not be read, so that entries this store
	// never saw are not overwritten. The caller holds itsMutex.
	bool writePreferences();

	bool setString(const std::string& inKey, const std::string& inValue);
	bool setPreference(const std::string& inKey, const std::string& inValue) { return setString(inKey, inValue); }
	bool setPreference(const std::string& inKey, const char* inValue) { return setString(inKey, inValue); }
	// "1" for true, "0" for false.
	bool setPreference(const std::string& inKey, bool inValue);
	void erase(const std::string& inKey);
	// A copy of the set after readPreferences; out is untouched when that fails.
	bool getProperties(qvProperties& outProperties);
	// A file of secrets, for its owner only: every write leaves it with mode 0600 whatever the
	// umask, and an existing file that others may read or write gets that mode at once (call it
	// after setFileName) and at the next write, with a line in the log.
	void setPrivate(bool inPrivate);

	// The owner locks itsMutex around readPreferences and its reads of itsProperties.
	qvProperties itsProperties;
	qvMemMutex itsMutex;

private:
	std::string itsFileName;
	qvDate itsFileDate;
	qvTime itsFileTime;
	bool itsReadOnce;
	un32 itsReadCount = 0;
	bool itsWriteThrough;
	// The file exists but its last reading failed: its content is not in itsProperties.
	bool itsUnreadFile = false;
	bool itsPrivate = false;
};
