#include "util/qvPreferences.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>

#include "debug/qvInfoLog.h"
#include "threads/qvStMutex.h"
#include "util/qvStream.h"

namespace
{
// The file-creation mask of the process, read without changing it.
mode_t currentUmask()
{
	std::ifstream theStatus("/proc/self/status");
	std::string theLine;
	while (std::getline(theStatus, theLine))
		if (theLine.compare(0, 6, "Umask:") == 0)
			return static_cast<mode_t>(std::strtoul(theLine.c_str() + 6, nullptr, 8));
	return 022;
}

// The path that a write replaces: the target of a symbolic link, so that the link stays.
std::string writeTarget(const std::string& inFileName)
{
	struct stat theStat;
	if (::lstat(inFileName.c_str(), &theStat) != 0 || !S_ISLNK(theStat.st_mode))
		return inFileName;
	char theBuffer[PATH_MAX];
	if (!::realpath(inFileName.c_str(), theBuffer))
		return inFileName;
	return theBuffer;
}

bool writeAll(int inFd, const std::string& inText)
{
	const char* theData = inText.data();
	size_t theSize = inText.size();
	while (theSize > 0)
	{
		const ssize_t theCount = ::write(inFd, theData, theSize);
		if (theCount < 0)
		{
			if (errno == EINTR)
				continue;
			return false;
		}
		theData += theCount;
		theSize -= static_cast<size_t>(theCount);
	}
	return true;
}

// The mode of a file only its owner may read and write.
constexpr mode_t kPrivateMode = 0600;

void logWiderMode(const std::string& inFileName, mode_t inMode)
{
	qvInfoLog::slog(1, "The preference file \"%s\" could be read or written by others (mode %04o); it is now %04o.",
	                inFileName.c_str(), static_cast<unsigned>(inMode & 07777), static_cast<unsigned>(kPrivateMode));
}

void logReadResult(const char* inFormat, const std::string& inFileName)
{
	if (qvInfoLog::wants(6))
		qvInfoLog::slog(6, inFormat, inFileName.c_str(), qvStream::currentDirectory().c_str());
}
}

qvPreferences::qvPreferences(bool inReadOnce, bool inWriteThrough)
    : itsMutex(qvGetFileLine(__FILE__, __LINE__).c_str()), itsReadOnce(inReadOnce), itsWriteThrough(inWriteThrough)
{
}

void qvPreferences::setFileName(const std::string& inFileName)
{
	qvStMutex theLock(itsMutex);
	itsFileName = inFileName;
}

std::string qvPreferences::getFileName()
{
	qvStMutex theLock(itsMutex);
	return itsFileName;
}

bool qvPreferences::fileExist()
{
	qvStMutex theLock(itsMutex);
	return qvStream::fileExist(itsFileName);
}

bool qvPreferences::read()
{
	qvStMutex theLock(itsMutex);
	return readPreferences();
}

bool qvPreferences::readPreferences()
{
	if (itsFileName.empty())
		return false;
	if (itsReadOnce && itsReadCount > 0)
		return true;

	qvDate theDate;
	qvTime theTime;
	const bool theStamped = qvStream::getFileDateAndTime(itsFileName, theDate, theTime);
	if (theStamped && theDate.daysSince1900() == itsFileDate.daysSince1900() &&
	    theTime.mSecSinceMidnight() == itsFileTime.mSecSinceMidnight())
		return true;

	// The file is read into a set of its own: only a complete reading replaces the set, and the
	// new time stamp is kept only then, so that a failed reading is tried again.
	// The whole file is read first, so that an error while reading counts as a failed reading.
	std::string theText;
	qvProperties theProperties;
	if (!qvStream::readFile(itsFileName, theText, false) || !theProperties.read(theText))
	{
		itsUnreadFile = theStamped;
		logReadResult("qvPreferences:readPreferences unable to read file \"%s\". Current dir \"%s\".", itsFileName);
		return false;
	}
	theProperties.setName(itsProperties.getName());
	itsProperties.swap(theProperties);
	itsUnreadFile = false;
	if (theStamped)
	{
		itsFileDate = theDate;
		itsFileTime = theTime;
	}
	++itsReadCount;
	logReadResult("qvPreferences:readPreferences read file \"%s\". Current dir \"%s\".", itsFileName);
	return true;
}

bool qvPreferences::write(bool inForce)
{
	qvStMutex theLock(itsMutex);
	if (inForce || itsProperties.isModified())
		return writePreferences();
	return true;
}

bool qvPreferences::writePreferences()
{
	if (itsFileName.empty())
		return false;
	if (itsUnreadFile)
	{
		if (qvInfoLog::wants(2))
			qvInfoLog::slog(2, "Not writing the preference file \"%s\": it could not be read.", itsFileName.c_str());
		return false;
	}
	std::string theText;
	if (!itsProperties.write(theText, true))
		return false;

	const std::string theTarget = writeTarget(itsFileName);
	const std::string theDirectory = qvStream::getPathName(theTarget);
	const std::string theTempName =
	    qvStream::getTempFilename(theDirectory, qvStream::getFileName(theTarget) + ".XXXXXX");
	if (theTempName.empty())
		return false;

	// The new file gets the mode and owner of the one it replaces, or the usual mode of a new file.
	struct stat theOld;
	const bool theExisted = ::stat(theTarget.c_str(), &theOld) == 0;
	bool theWritten = false;
	const int theFd = ::open(theTempName.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
	if (theFd >= 0)
	{
		theWritten = writeAll(theFd, theText) && ::fsync(theFd) == 0;
		if (theWritten)
		{
			if (theExisted)
			{
				if (::fchown(theFd, theOld.st_uid, theOld.st_gid) != 0 && qvInfoLog::wants(6))
					qvInfoLog::slog(6, "Unable to keep the owner of \"%s\".", theTarget.c_str());
				if (itsPrivate && (theOld.st_mode & 077) != 0)
					logWiderMode(theTarget, theOld.st_mode);
				theWritten = ::fchmod(theFd, itsPrivate ? kPrivateMode : theOld.st_mode & 07777) == 0;
			}
			else
				theWritten = ::fchmod(theFd, itsPrivate ? kPrivateMode : 0666 & ~currentUmask()) == 0;
		}
		if (::close(theFd) != 0)
			theWritten = false;
	}
	if (!theWritten || ::rename(theTempName.c_str(), theTarget.c_str()) != 0)
	{
		::unlink(theTempName.c_str());
		return false;
	}
	// The rename itself is made durable with the directory.
	const int theDirFd = ::open(theDirectory.empty() ? "." : theDirectory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (theDirFd >= 0)
	{
		::fsync(theDirFd);
		::close(theDirFd);
	}

	itsProperties.setModified(false);
	// The store's own write must not cause a re-read.
	qvDate theDate;
	qvTime theTime;
	if (qvStream::getFileDateAndTime(itsFileName, theDate, theTime))
	{
		itsFileDate = theDate;
		itsFileTime = theTime;
	}
	return true;
}

bool qvPreferences::setString(const std::string& inKey, const std::string& inValue)
{
	qvStMutex theLock(itsMutex);
	readPreferences();
	itsProperties.putString(inKey, inValue);
	return itsWriteThrough ? writePreferences() : true;
}

bool qvPreferences::setPreference(const std::string& inKey, bool inValue)
{
	return setString(inKey, inValue ? "1" : "0");
}

void qvPreferences::erase(const std::string& inKey)
{
	qvStMutex theLock(itsMutex);
	readPreferences();
	itsProperties.erase(inKey);
	if (itsWriteThrough)
		writePreferences();
}

void qvPreferences::setPrivate(bool inPrivate)
{
	qvStMutex theLock(itsMutex);
	itsPrivate = inPrivate;
	if (!itsPrivate || itsFileName.empty())
		return;
	// The file itself (through a link kept there), opened without blocking on anything that is no
	// regular file.
	const int theFd = ::open(writeTarget(itsFileName).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
	if (theFd < 0)
		return;
	struct stat theStat;
	if (::fstat(theFd, &theStat) == 0 && S_ISREG(theStat.st_mode) && (theStat.st_mode & 077) != 0)
	{
		logWiderMode(itsFileName, theStat.st_mode);
		if (::fchmod(theFd, kPrivateMode) != 0)
			qvInfoLog::slog(0, "Unable to change the mode of the preference file \"%s\".", itsFileName.c_str());
	}
	::close(theFd);
}

bool qvPreferences::getProperties(qvProperties& outProperties)
{
	qvStMutex theLock(itsMutex);
	if (!readPreferences())
		return false;
	outProperties.assign(itsProperties);
	return true;
}
