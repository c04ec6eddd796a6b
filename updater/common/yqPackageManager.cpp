#include "common/yqPackageManager.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <sstream>

#include <tinyxml.h>

#include "common/yqBuildSettings.h"
#include "common/yqCommand.h"
#include "common/yqUploadCheck.h"
#include "common/yqVerify.h"
#include "debug/qvInfoLog.h"
#include "messages/qvException.h"
#include "threads/qvStMutex.h"
#include "threads/qvThread.h"
#include "util/qvStream.h"
#include "util/qvStringUtils.h"
#include "util/qvXMLTinyWriter.h"
#include "util/qvXMLUtil.h"

namespace
{
// The prefix of the private directories that packages are unpacked in.
constexpr const char* kInstallDirectoryPrefix = "qvinstall";

// The last path component of a name that came from a peer.
std::string baseName(const std::string& inName)
{
	const size_t theSlash = inName.rfind('/');
	return theSlash == std::string::npos ? inName : inName.substr(theSlash + 1);
}

// The user whose files the daemon takes as its own: root in the daemon (see the header).
uid_t daemonUser()
{
	return ::geteuid();
}

bool isPlainCharacter(char inCharacter)
{
	return (inCharacter >= 'a' && inCharacter <= 'z') || (inCharacter >= 'A' && inCharacter <= 'Z') ||
	       (inCharacter >= '0' && inCharacter <= '9') || inCharacter == '.' || inCharacter == '_' ||
	       inCharacter == '+' || inCharacter == '-';
}

// One plain file name: letters, digits and "._+-", at most NAME_MAX of them, not beginning with '.'.
// So never "." or "..", nothing with a '/', and the stem of such a name with a four-character
// extension, when it is not empty, is one too.
bool isPlainFileName(const std::string& inName)
{
	return !inName.empty() && inName.size() <= NAME_MAX && inName[0] != '.' &&
	       std::all_of(inName.begin(), inName.end(), isPlainCharacter);
}

// The name of a private directory that the daemon makes: the prefix and mkdtemp's six characters.
bool isInstallDirectoryName(const std::string& inName)
{
	const size_t thePrefix = std::strlen(kInstallDirectoryPrefix);
	return inName.size() == thePrefix + 6 && inName.compare(0, thePrefix, kInstallDirectoryPrefix) == 0 &&
	       std::all_of(inName.begin() + static_cast<std::ptrdiff_t>(thePrefix), inName.end(), [](char inCharacter) {
		       return isPlainCharacter(inCharacter) && inCharacter != '.';
	       });
}

const char* const kUnknownFile = "Error updating. Unknown file \"$f\".";

// A descriptor that is closed when it goes.
class openDescriptor
{
public:
	explicit openDescriptor(int inDescriptor) : itsDescriptor(inDescriptor) {}
	openDescriptor(const openDescriptor&) = delete;
	openDescriptor& operator=(const openDescriptor&) = delete;
	~openDescriptor()
	{
		if (itsDescriptor >= 0)
			::close(itsDescriptor);
	}
	int get() const { return itsDescriptor; }

private:
	const int itsDescriptor;
};

// Whether an open file is one the daemon may take as a package: a regular file of the daemon's
// user with one link (no other name through which anyone could have placed or still change it).
bool isOwnSingleFile(const struct stat& inStat)
{
	return S_ISREG(inStat.st_mode) && inStat.st_uid == daemonUser() && inStat.st_nlink == 1;
}

// A local package: the file of the name in the directory, taken only when it is a regular file of
// the daemon's user with one link and the declared size; exactly that many bytes are read of it.
bool verifyLocalPackage(const std::string& inDirectory, const std::string& inName, un32 inSize,
                        const std::string& inSignature)
{
	const openDescriptor theDirectory(::open(inDirectory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
	if (theDirectory.get() < 0)
		return false;
	// Not blocking on open, so that a FIFO in the place of the file cannot hold the check.
	const openDescriptor theFile(
	    ::openat(theDirectory.get(), inName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
	if (theFile.get() < 0)
		return false;
	struct stat theStat;
	if (::fstat(theFile.get(), &theStat) != 0 || !isOwnSingleFile(theStat) ||
	    theStat.st_size != static_cast<off_t>(inSize))
	{
		if (qvInfoLog::wants(3))
			qvInfoLog::slog(3, "Not taking the local package %s: not a regular file of this user with one link and the "
			                   "declared size",
			                inName.c_str());
		return false;
	}
	::posix_fadvise(theFile.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
	return qvVerifyDescriptor256(theFile.get(), inSignature, -1, inSize);
}

std::string errnoText(int inError)
{
	return "0x" + qvStringUtils::un32ToHexStr(static_cast<un32>(inError));
}

// Creates a new file for writing; never opens one that exists or follows a symbolic link.
int createNewFile(const std::string& inPath)
{
	return ::open(inPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

// Claims the blocks of a new file for inCount bytes in one step, without changing its size, so that
// the write that follows only copies instead of claiming them block by block. Where the file system
// cannot, the write claims them as before; a write that fails removes the file with its blocks.
void reserveBlocks(int inDescriptor, size_t inCount)
{
	if (inCount > 0)
		static_cast<void>(::fallocate(inDescriptor, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(inCount)));
}

bool writeAll(int inDescriptor, const void* inBytes, size_t inCount)
{
	const char* theBytes = static_cast<const char*>(inBytes);
	while (inCount > 0)
	{
		const ssize_t theWritten = ::write(inDescriptor, theBytes, inCount);
		if (theWritten < 0)
		{
			if (errno == EINTR)
				continue;
			return false;
		}
		theBytes += theWritten;
		inCount -= static_cast<size_t>(theWritten);
	}
	return true;
}

// Writes the text whole into a new file beside the path (mode 0600), which then takes the path's
// name: a reader sees the old file or the new one, never a part, and whatever was at the name (a
// link, another file) is replaced, not followed. False with errno set when it could not be done;
// the new file is gone then.
bool replaceFile(const std::string& inPath, const std::string& inText)
{
	std::string theNew = inPath + ".XXXXXX";
	const int theDescriptor = ::mkostemp(theNew.data(), O_CLOEXEC);
	if (theDescriptor < 0)
		return false;
	bool theDone = writeAll(theDescriptor, inText.data(), inText.size()) && ::fsync(theDescriptor) == 0;
	int theError = errno;
	if (::close(theDescriptor) != 0 && theDone)
	{
		theDone = false;
		theError = errno;
	}
	if (theDone && ::rename(theNew.c_str(), inPath.c_str()) != 0)
	{
		theDone = false;
		theError = errno;
	}
	if (!theDone)
	{
		::unlink(theNew.c_str());
		errno = theError;
		return false;
	}
	// The new name itself on disk too.
	const size_t theSlash = inPath.rfind('/');
	const std::string theDirectory = theSlash == std::string::npos ? "." : inPath.substr(0, std::max<size_t>(theSlash, 1));
	const openDescriptor theParent(::open(theDirectory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
	if (theParent.get() >= 0)
		static_cast<void>(::fsync(theParent.get()));
	return true;
}

// Reads the whole file when it is a regular file of the daemon's user that no one else may write.
bool readTrustedFile(const std::string& inPath, std::string& outText)
{
	const int theDescriptor = ::open(inPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
	if (theDescriptor < 0)
		return false;
	struct stat theStat;
	bool theTrusted = ::fstat(theDescriptor, &theStat) == 0 && S_ISREG(theStat.st_mode) &&
	                  theStat.st_uid == daemonUser() && (theStat.st_mode & (S_IWGRP | S_IWOTH)) == 0;
	if (!theTrusted)
	{
		if (qvInfoLog::wants(3))
			qvInfoLog::slog(3, "Ignoring the package map file %s: not a regular file of this user that only it may write",
			                inPath.c_str());
		::close(theDescriptor);
		return false;
	}
	outText.clear();
	char theBuffer[65536];
	for (;;)
	{
		const ssize_t theRead = ::read(theDescriptor, theBuffer, sizeof theBuffer);
		if (theRead < 0)
		{
			if (errno == EINTR)
				continue;
			theTrusted = false;
			break;
		}
		if (theRead == 0)
			break;
		outText.append(theBuffer, static_cast<size_t>(theRead));
	}
	::close(theDescriptor);
	return theTrusted;
}

// Sets a package's state to 0 when the installation leaves early, unless dismissed.
class failedStateGuard
{
public:
	failedStateGuard(yqPackageManager& inManager, const std::string& inSignature)
	    : itsManager(inManager), itsSignature(inSignature)
	{
	}
	failedStateGuard(const failedStateGuard&) = delete;
	failedStateGuard& operator=(const failedStateGuard&) = delete;
	~failedStateGuard()
	{
		if (itsArmed)
			itsManager.setUpdateStatus(itsSignature, status_none);
	}
	void dismiss() { itsArmed = false; }

private:
	yqPackageManager& itsManager;
	std::string itsSignature;
	bool itsArmed = true;
};

// Reads text as it stands while it lives. TinyXML condenses white space in text by default: it drops
// the spaces at both ends of a value and reads a run of them as one, while its printer writes a
// value's spaces as they are. The switch is global: the package map is read only while the daemon
// starts, before any other thread runs, and the reader puts the switch back as it found it.
class keptWhiteSpace
{
public:
	keptWhiteSpace() : itsCondensed(TiXmlBase::IsWhiteSpaceCondensed()) { TiXmlBase::SetCondenseWhiteSpace(false); }
	keptWhiteSpace(const keptWhiteSpace&) = delete;
	keptWhiteSpace& operator=(const keptWhiteSpace&) = delete;
	~keptWhiteSpace() { TiXmlBase::SetCondenseWhiteSpace(itsCondensed); }

private:
	const bool itsCondensed;
};

const char* const kVerificationFailed = "Error updating file \"$f\". Verification failed.";
}

// ---- construction and destruction

std::atomic<yqPackageManager*> yqPackageManager::sCurrent{nullptr};

yqPackageManager::yqPackageManager()
{
	sCurrent.store(this);
	try
	{
		getPersistedUpdateInfoMap();
		deletePersistedUpdateInfoMap();
	}
	catch (const std::exception& inException)
	{
		qvInfoLog::slog(1, "Reading the package map file failed: %s", inException.what());
	}
}

yqPackageManager::~yqPackageManager()
{
	yqPackageManager* theThis = this;
	sCurrent.compare_exchange_strong(theThis, nullptr);
	try
	{
		// The kept file goes once the map is where the next start looks for it; else it stays, and
		// the next start takes the map from it.
		if (persistUpdateInfoMap() && !itsKeptMapFile.empty() && ::unlink(itsKeptMapFile.c_str()) != 0 &&
		    errno != ENOENT)
			qvInfoLog::slog(1, "Unable to delete the package map file %s: %s", itsKeptMapFile.c_str(),
			                std::strerror(errno));
	}
	catch (const std::exception& inException)
	{
		qvInfoLog::slog(1, "Writing the package map file failed: %s", inException.what());
	}
}

std::string yqPackageManager::getTempDirectory()
{
	return qvStream::absPath(qvStream::getTempPath());
}

qvEvent* yqPackageManager::getStopEvent()
{
	qvThread* const theMain = qvThread::getMainThread();
	return theMain ? theMain->getAbortEvent() : nullptr;
}

// ---- the package map

void yqPackageManager::setUploadPackageInfo(qvUploadPackageInfo inInfo)
{
	qvStMutex theLock(itsUpdateInfoMutex);
	if (qvStringUtils::strip(inInfo.signature).empty())
	{
		qvAssert(false);
		return;
	}
	for (auto theIt = itsUpdateInfoMap.begin(); theIt != itsUpdateInfoMap.end(); ++theIt)
	{
		if (theIt->second.originalFileName != inInfo.originalFileName)
			continue;
		const qvUploadPackageInfo theOld = theIt->second;
		if (theOld.signature != inInfo.signature)
		{
			if (!theOld.tmpFileName.empty() && !theOld.localFile)
				removePackageFile(theOld.tmpFileName);
			if (!theOld.tmpDirName.empty())
				removeUnpackedDirectory(theOld.tmpDirName);
		}
		if (!theOld.signature.empty())
			itsUpdateInfoMap.erase(theOld.signature);
		break;
	}
	inInfo.storedOrder = ++itsStoredCount;
	itsUpdateInfoMap[inInfo.signature] = inInfo;
	mapChanged();
}

bool yqPackageManager::getUploadPackageInfo(const std::string& inSignature, qvUploadPackageInfo& outInfo)
{
	qvStMutex theLock(itsUpdateInfoMutex);
	const auto theIt = itsUpdateInfoMap.find(inSignature);
	if (theIt == itsUpdateInfoMap.end())
	{
		outInfo.updateStatus = status_none;
		return false;
	}
	outInfo = theIt->second;
	return true;
}

void yqPackageManager::setUpdateStatus(const std::string& inSignature, qvUpdaterStatus inStatus)
{
	qvStMutex theLock(itsUpdateInfoMutex);
	const auto theIt = itsUpdateInfoMap.find(inSignature);
	if (theIt != itsUpdateInfoMap.end() && theIt->second.updateStatus != inStatus)
	{
		theIt->second.updateStatus = inStatus;
		mapChanged();
	}
}

qvUploadPackageInfoMap yqPackageManager::getUpdateInfoMap()
{
	qvStMutex theLock(itsUpdateInfoMutex);
	return itsUpdateInfoMap;
}

std::string yqPackageManager::getUpdateInfoFilePath()
{
	return qvStream::addPath(qvStream::getTempPath(), kUpdateInfoFileName);
}

namespace
{
// The text of the package map file for the map.
std::string mapFileText(const qvUploadPackageInfoMap& inMap)
{
	TiXmlDocument theDocument;
	{
		qvXMLTinyWriter theWriter(theDocument);
		theWriter.doWriteStartDocument("1.0", "utf-8", "");
		theWriter.doWriteStartElement("updates");
		for (const auto& [theKey, theInfo] : inMap)
		{
			// A package under way when the file was written counts as failed: a reception, and an
			// installation, whose script may have run in part, so that the package is sent again.
			un32 theStatus = theInfo.updateStatus;
			if (theStatus == status_installing || theStatus == status_receiving)
				theStatus = status_none;
			const std::pair<const char*, std::string> theFields[] = {
			    {"updateType", qvStringUtils::un32ToStr(theInfo.updateType)},
			    {"originalFileName", theInfo.originalFileName},
			    {"additionalArgs", theInfo.additionalArgs},
			    {"signature", theInfo.signature},
			    {"fileSize", qvStringUtils::un32ToStr(theInfo.fileSize)},
			    {"updateStatus", qvStringUtils::un32ToStr(theStatus)},
			    {"tmpFileName", theInfo.tmpFileName},
			    {"tmpDirName", theInfo.tmpDirName}};
			theWriter.doWriteStartElement("update");
			for (const auto& [theName, theValue] : theFields)
			{
				theWriter.doWriteStartElement(theName);
				if (!theValue.empty())
					theWriter.doWriteText(theValue.c_str(), false);
				theWriter.doWriteEndElement();
			}
			theWriter.doWriteEndElement();
		}
		theWriter.doWriteEndElement();
		theWriter.doWriteEndDocument();
	}
	TiXmlPrinter thePrinter;
	theDocument.Accept(&thePrinter);
	return std::string(thePrinter.CStr(), thePrinter.Size());
}

// Writes the map to the file; false, with a log line, when it could not be written.
bool writeMapFile(const std::string& inPath, const qvUploadPackageInfoMap& inMap)
{
	try
	{
		if (replaceFile(inPath, mapFileText(inMap)))
			return true;
		qvInfoLog::slog(0, "Unable to write the package map file %s: %s", inPath.c_str(), std::strerror(errno));
	}
	catch (const std::exception& inException)
	{
		qvInfoLog::slog(0, "Unable to write the package map file %s: %s", inPath.c_str(), inException.what());
	}
	return false;
}

// Reads the records of a package map file into the map (a record of a signature already there
// replaces it), counting them in the file's order; false when the file is not there, not trusted
// or not a package map.
bool readMapFile(const std::string& inPath, qvUploadPackageInfoMap& ioMap, un64& ioStoredCount)
{
	std::string theText;
	if (!readTrustedFile(inPath, theText))
		return false;
	// Byte for byte, as TinyXML wrote it: read as UTF-8, a byte from 0x80 up that does not start a
	// valid sequence would take the markup after it along, and entries after it would be lost. With
	// its white space kept, so that a value with spaces at its ends or two in a row reads back whole.
	TiXmlDocument theDocument;
	{
		const keptWhiteSpace theKept;
		qvXMLUtil::parse(theDocument, theText, TIXML_ENCODING_LEGACY);
	}
	if (theDocument.Error())
		return false;
	const TiXmlElement* const theUpdates = theDocument.FirstChildElement("updates");
	if (!theUpdates)
		return false;
	for (const TiXmlElement* theUpdate = theUpdates->FirstChildElement(); theUpdate;
	     theUpdate = theUpdate->NextSiblingElement())
	{
		qvUploadPackageInfo theInfo;
		un32 theStatus = 0;
		if (!qvXMLUtil::un32Value(theUpdate->FirstChildElement("updateType"), theInfo.updateType) ||
		    !qvXMLUtil::un32Value(theUpdate->FirstChildElement("fileSize"), theInfo.fileSize) ||
		    !qvXMLUtil::un32Value(theUpdate->FirstChildElement("updateStatus"), theStatus) ||
		    !qvXMLUtil::strValue(theUpdate->FirstChildElement("originalFileName"), theInfo.originalFileName) ||
		    theInfo.originalFileName.empty() ||
		    !qvXMLUtil::strValue(theUpdate->FirstChildElement("signature"), theInfo.signature) ||
		    theInfo.signature.empty() || theStatus > status_installed)
			continue;
		theInfo.additionalArgs = qvXMLUtil::strValueDef(theUpdate->FirstChildElement("additionalArgs"), "");
		theInfo.tmpFileName = qvXMLUtil::strValueDef(theUpdate->FirstChildElement("tmpFileName"), "");
		theInfo.tmpDirName = qvXMLUtil::strValueDef(theUpdate->FirstChildElement("tmpDirName"), "");
		theInfo.updateStatus = (theStatus == status_receiving || theStatus == status_installing)
		                           ? status_none
		                           : static_cast<qvUpdaterStatus>(theStatus);
		theInfo.storedOrder = ++ioStoredCount;
		ioMap[theInfo.signature] = theInfo;
	}
	return true;
}
}

bool yqPackageManager::persistUpdateInfoMap()
{
	qvStMutex theLock(itsUpdateInfoMutex);
	if (itsUpdateInfoMap.empty())
		return true;
	return writeMapFile(getUpdateInfoFilePath(), itsUpdateInfoMap);
}

void yqPackageManager::getPersistedUpdateInfoMap()
{
	qvStMutex theLock(itsUpdateInfoMutex);
	readMapFile(getUpdateInfoFilePath(), itsUpdateInfoMap, itsStoredCount);
	pruneMap();
}

void yqPackageManager::keepMapIn(const std::string& inDirectory)
{
	qvStMutex theLock(itsUpdateInfoMutex);
	itsKeptMapFile = qvStream::addPath(inDirectory, kUpdateInfoFileName);
	// Left by a daemon that did not end normally: newer than what the temporary directory held.
	qvUploadPackageInfoMap theLeft;
	if (readMapFile(itsKeptMapFile, theLeft, itsStoredCount))
	{
		if (qvInfoLog::wants(3))
			qvInfoLog::slog(3, "Taking the package map from %s, which the last run left", itsKeptMapFile.c_str());
		itsUpdateInfoMap = std::move(theLeft);
	}
	mapChanged();
}

void yqPackageManager::mapChanged()
{
	pruneMap();
	if (itsKeptMapFile.empty())
		return;
	if (itsHeldWrites > 0)
		itsWriteDue = true;
	else
		writeKeptMap();
}

bool yqPackageManager::writeKeptMap()
{
	itsWriteDue = false;
	if (itsUpdateInfoMap.empty())
	{
		::unlink(itsKeptMapFile.c_str());
		return true;
	}
	return writeMapFile(itsKeptMapFile, itsUpdateInfoMap);
}

namespace
{
// The order in which a full map evicts records: failed ones first, then installed ones, then
// verified ones; 0 for a package under way, which stays.
int evictionRank(qvUpdaterStatus inStatus)
{
	switch (inStatus)
	{
	case status_none:
		return 3;
	case status_installed:
		return 2;
	case status_verified:
		return 1;
	default:
		return 0;
	}
}
}

void yqPackageManager::pruneMap()
{
	for (auto theIt = itsUpdateInfoMap.begin(); theIt != itsUpdateInfoMap.end();)
	{
		const qvUploadPackageInfo& theInfo = theIt->second;
		if (theInfo.updateStatus == status_none && theInfo.tmpFileName.empty() && theInfo.tmpDirName.empty())
			theIt = itsUpdateInfoMap.erase(theIt);
		else
			++theIt;
	}
	// Packages under way do not count: a reception that fails evicts nothing.
	size_t theSettled = 0;
	for (const auto& theEntry : itsUpdateInfoMap)
		theSettled += evictionRank(theEntry.second.updateStatus) != 0 ? 1 : 0;
	for (; theSettled > kMaxRecords; --theSettled)
	{
		auto theOldest = itsUpdateInfoMap.end();
		for (auto theIt = itsUpdateInfoMap.begin(); theIt != itsUpdateInfoMap.end(); ++theIt)
		{
			const int theRank = evictionRank(theIt->second.updateStatus);
			if (theRank == 0)
				continue;
			if (theOldest == itsUpdateInfoMap.end())
			{
				theOldest = theIt;
				continue;
			}
			const int theOldestRank = evictionRank(theOldest->second.updateStatus);
			if (theRank > theOldestRank ||
			    (theRank == theOldestRank && theIt->second.storedOrder < theOldest->second.storedOrder))
				theOldest = theIt;
		}
		if (theOldest == itsUpdateInfoMap.end())
			break;
		const qvUploadPackageInfo& theInfo = theOldest->second;
		if (qvInfoLog::wants(3))
			qvInfoLog::slog(3, "The package map is full: dropping the package %s in state %u",
			                theInfo.originalFileName.c_str(), static_cast<unsigned>(theInfo.updateStatus));
		if (!theInfo.tmpFileName.empty() && !theInfo.localFile)
			removePackageFile(theInfo.tmpFileName);
		if (!theInfo.tmpDirName.empty())
			removeUnpackedDirectory(theInfo.tmpDirName);
		itsUpdateInfoMap.erase(theOldest);
	}
}

bool yqPackageManager::writeHeldMap()
{
	qvStMutex theLock(itsUpdateInfoMutex);
	return !itsWriteDue || writeKeptMap();
}

yqPackageManager::heldMapWrite::heldMapWrite(yqPackageManager& inManager) : itsManager(inManager)
{
	qvStMutex theLock(itsManager.itsUpdateInfoMutex);
	++itsManager.itsHeldWrites;
}

yqPackageManager::heldMapWrite::~heldMapWrite()
{
	qvStMutex theLock(itsManager.itsUpdateInfoMutex);
	if (--itsManager.itsHeldWrites == 0 && itsManager.itsWriteDue)
		itsManager.writeKeptMap();
}

void yqPackageManager::deletePersistedUpdateInfoMap()
{
	// Only a file the daemon wrote: a regular file of its user with one link. Whatever else
	// someone put at the name (another user's file, a link, a directory) stays.
	const std::string thePath = getUpdateInfoFilePath();
	const openDescriptor theParent(::open(qvStream::getTempPath().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
	struct stat theStat;
	if (theParent.get() < 0 || ::fstatat(theParent.get(), kUpdateInfoFileName, &theStat, AT_SYMLINK_NOFOLLOW) != 0)
	{
		if (errno != ENOENT && qvInfoLog::wants(3))
			qvInfoLog::slog(3, "Unable to delete the package map file %s: %s", thePath.c_str(), std::strerror(errno));
		return;
	}
	if (!isOwnSingleFile(theStat))
	{
		qvInfoLog::slog(1, "Leaving %s: not a package map file that the daemon wrote", thePath.c_str());
		return;
	}
	if (::unlinkat(theParent.get(), kUpdateInfoFileName, 0) != 0 && errno != ENOENT && qvInfoLog::wants(3))
		qvInfoLog::slog(3, "Unable to delete the package map file %s: %s", thePath.c_str(), std::strerror(errno));
}

namespace
{
// The temporary directory without a slash at its end ("" for the root), as the paths that the
// daemon makes in it begin, each followed by a slash.
std::string tempDirectoryPrefix()
{
	std::string theDirectory = yqPackageManager::getTempDirectory();
	while (!theDirectory.empty() && theDirectory.back() == '/')
		theDirectory.pop_back();
	return theDirectory;
}
}

void yqPackageManager::removePackageFile(const std::string& inPath)
{
	const size_t theSlash = inPath.rfind('/');
	const std::string theName = theSlash == std::string::npos ? inPath : inPath.substr(theSlash + 1);
	const std::string theDirectory = tempDirectoryPrefix();
	bool theOwn = theSlash != std::string::npos && theSlash == theDirectory.size() &&
	              inPath.compare(0, theSlash, theDirectory) == 0 && isPlainFileName(theName);
	if (theOwn)
	{
		const openDescriptor theParent(
		    ::open(theDirectory.empty() ? "/" : theDirectory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
		struct stat theStat;
		if (theParent.get() < 0 || ::fstatat(theParent.get(), theName.c_str(), &theStat, AT_SYMLINK_NOFOLLOW) != 0)
			return;
		theOwn = isOwnSingleFile(theStat);
		if (theOwn)
		{
			::unlinkat(theParent.get(), theName.c_str(), 0);
			return;
		}
	}
	if (qvInfoLog::wants(3))
		qvInfoLog::slog(3, "Leaving %s: not a package file that the daemon made", qvInfoLog::peerText(inPath).c_str());
}

bool yqPackageManager::removeUnpackedDirectory(const std::string& inPath)
{
	// <temp>/qvinstallXXXXXX, optionally followed by one plain name.
	const std::string theTemp = tempDirectoryPrefix() + "/";
	bool theOwn = inPath.compare(0, theTemp.size(), theTemp) == 0;
	std::string thePrivate;
	if (theOwn)
	{
		const std::string theRest = inPath.substr(theTemp.size());
		const size_t theSlash = theRest.find('/');
		thePrivate = theRest.substr(0, theSlash);
		theOwn = isInstallDirectoryName(thePrivate) &&
		         (theSlash == std::string::npos || isPlainFileName(theRest.substr(theSlash + 1)));
	}
	if (theOwn)
	{
		// Made by the daemon: a directory of its user (one of another user by that name stays).
		const std::string thePath = theTemp + thePrivate;
		struct stat theStat;
		if (::lstat(thePath.c_str(), &theStat) != 0)
			return false;
		theOwn = S_ISDIR(theStat.st_mode) && theStat.st_uid == daemonUser();
		if (theOwn)
			return qvStream::removeDir(thePath);
	}
	if (qvInfoLog::wants(3))
		qvInfoLog::slog(3, "Leaving %s: not a directory that the daemon made", qvInfoLog::peerText(inPath).c_str());
	return false;
}

void yqPackageManager::removeLeftInstallDirectories()
{
	const std::string theTemp = tempDirectoryPrefix() + "/";
	// The private directories that records name (by what follows the temporary directory in a
	// recorded path, up to its next slash).
	std::set<std::string> theNamed;
	{
		qvStMutex theLock(itsUpdateInfoMutex);
		for (const auto& theEntry : itsUpdateInfoMap)
			for (const std::string* thePath : {&theEntry.second.tmpDirName, &theEntry.second.tmpFileName})
				if (thePath->compare(0, theTemp.size(), theTemp) == 0)
					theNamed.insert(thePath->substr(theTemp.size(), thePath->find('/', theTemp.size()) - theTemp.size()));
	}
	// The names first, then the removals, which would disturb the reading.
	std::vector<std::string> theLeft;
	{
		const std::unique_ptr<DIR, int (*)(DIR*)> theDirectory(::opendir(theTemp.c_str()), &::closedir);
		if (!theDirectory)
		{
			if (qvInfoLog::wants(3))
				qvInfoLog::slog(3, "Unable to read the temporary directory %s: %s", theTemp.c_str(),
				                std::strerror(errno));
			return;
		}
		while (const dirent* theEntry = ::readdir(theDirectory.get()))
			if (isInstallDirectoryName(theEntry->d_name) && theNamed.count(theEntry->d_name) == 0)
				theLeft.emplace_back(theEntry->d_name);
	}
	for (const std::string& theName : theLeft)
		if (removeUnpackedDirectory(theTemp + theName) && qvInfoLog::wants(3))
			qvInfoLog::slog(3, "Removed %s%s, which no package names: an installation that did not end left it",
			                theTemp.c_str(), theName.c_str());
}

// ---- reception

void yqPackageManager::recieveUpload(qvNetReader& inReader, std::string& outSignature, qvErrorMessage& outError,
                                     yqUploadCheck* inCheck)
{
	qvStMutex theLock(itsUpdateMutex);
	const heldMapWrite theHeldWrite(*this);

	// 1. The header; the file name is used by its last component only.
	const un8 theUpdateType = inReader.getUn8();
	const std::string theFileName = baseName(inReader.getConstStrPtr());
	const std::string theArguments = inReader.getConstStrPtr();
	const std::string theSignature = inReader.getConstStrPtr();
	const un32 theFileSize = inReader.getUn32();
	outError = qvErrorMessage(0);

	// One plain file name, or nothing is recorded: the name becomes the stored file's and, less its
	// extension, the directory that the installer is taken from.
	if (!isPlainFileName(theFileName))
	{
		outError = qvErrorMessage(772, kUnknownFile, 'f', theFileName);
		return;
	}

	// 2. The same package, verified and still on disk.
	qvUploadPackageInfo theInfo;
	if (getUploadPackageInfo(theSignature, theInfo) && !theInfo.tmpFileName.empty() &&
	    qvStream::fileExist(theInfo.tmpFileName) && theInfo.updateStatus == status_verified)
	{
		outError = qvErrorMessage(
		    1545, "Error uploading the update package. A package with this signature already exists.");
		return;
	}

	// 3. The record, in reception.
	theInfo = qvUploadPackageInfo();
	theInfo.updateType = theUpdateType;
	theInfo.originalFileName = theFileName;
	theInfo.additionalArgs = theArguments;
	theInfo.signature = theSignature;
	theInfo.fileSize = theFileSize;
	theInfo.updateStatus = status_receiving;
	setUploadPackageInfo(theInfo);

	// 4. The size limit.
	if (theFileSize > kMaxPackageSize)
	{
		outError = qvErrorMessage(772, "Error updating file \"$f\". File is too large.", 'f', theFileName);
		setUpdateStatus(theSignature, status_none);
		return;
	}

	// 5. and 6. The stored file. The bytes are in the request, or a check that saw them arrive has
	// stored them already in a file without a name: that file is given the name once all of the
	// declared bytes are in it and verified, so that no partial or unverified package ever has it.
	const bool theHeld = inCheck && inCheck->holdsBytesOf(inReader.count(), inReader.size(), theSignature);
	const std::string theTempDirectory = getTempDirectory();
	std::string theStoredFile = qvStream::addPath(theTempDirectory, theFileName);
	bool theStoredBytes = false;
	bool theVerified = false;
	if (theHeld ? inCheck->arrivedCount() > 0 : inReader.remaining() > 0)
	{
		yqUploadCheck::outcome theStored;
		if (theHeld)
			theStored = inCheck->finishStoring();
		const bool theLinking = theHeld && theStored.itsVerified;
		// Makes the stored file: links the verified file there, or creates a new one (which for
		// held bytes that are not right only takes the name, as a file would that they fail in).
		int theDescriptor = -1;
		const auto theCreate = [&](const std::string& inPath) {
			if (theLinking)
				return inCheck->linkTo(inPath);
			theDescriptor = createNewFile(inPath);
			return theDescriptor >= 0;
		};
		bool theCreated = theCreate(theStoredFile);
		if (!theCreated && errno == EEXIST)
		{
			// The name is taken: a unique name, reserved as an empty file, with the file name after it.
			const std::string theReserved = qvStream::getTempFilename(theTempDirectory);
			if (!theReserved.empty())
			{
				theStoredFile = theReserved + theFileName;
				theCreated = theCreate(theStoredFile);
				const int theError = errno;
				::unlink(theReserved.c_str());
				errno = theError;
			}
		}
		if (!theCreated)
		{
			outError = qvErrorMessage(1538, "Error opening file \"$f\" error: $e.", 'f', theStoredFile, 'e',
			                          errnoText(errno));
			setUpdateStatus(theSignature, status_none);
			return;
		}
		if (theHeld)
		{
			if (theDescriptor >= 0)
				::close(theDescriptor);
			if (!theStored.itsComplete || !theStored.itsWritten)
			{
				::unlink(theStoredFile.c_str());
				if (!theStored.itsComplete)
					outError = qvErrorMessage(772, "Got unexpected data while handling the request. The server and "
					                               "the client might be incompatible.");
				else
					outError = qvErrorMessage(1541, "Error writing to file \"$f\".", 'f', theStoredFile);
				setUpdateStatus(theSignature, status_none);
				return;
			}
			// Bytes that fail their check leave the empty file, which step 8 deletes.
			theVerified = theLinking;
			theStoredBytes = true;
		}
		else
		{
			if (inReader.remaining() != theFileSize)
			{
				::close(theDescriptor);
				::unlink(theStoredFile.c_str());
				outError = qvErrorMessage(772, "Got unexpected data while handling the request. The server and the "
				                               "client might be incompatible.");
				setUpdateStatus(theSignature, status_none);
				return;
			}
			// One write of all the bytes, straight from the request. Their signature is checked over
			// exactly these bytes: by the check that saw them arrive, or on the way into the file.
			bool theWritten = false;
			const un8* const theBytes = static_cast<const un8*>(inReader.getCurrentPosition());
			reserveBlocks(theDescriptor, theFileSize);
			if (inCheck &&
			    inCheck->covers(theBytes - inReader.count(), inReader.count(), inReader.size(), theSignature))
			{
				theWritten = writeAll(theDescriptor, theBytes, theFileSize);
				theVerified = inCheck->verify() && theWritten;
			}
			else
				theVerified = qvWriteAndVerify256(theDescriptor, theBytes, theFileSize, theSignature, theWritten);
			theStoredBytes = true;
			inReader.getData(nullptr, theFileSize);
			if (!theWritten)
			{
				::close(theDescriptor);
				::unlink(theStoredFile.c_str());
				outError = qvErrorMessage(1541, "Error writing to file \"$f\".", 'f', theStoredFile);
				setUpdateStatus(theSignature, status_none);
				return;
			}
			::close(theDescriptor);
		}
	}

	// 7.
	qvAssert(inReader.good());
	if (qvInfoLog::wants(5))
		qvInfoLog::slog(5, "yqUpdateThread: Updating <%s:%u> to <%s>", qvInfoLog::peerText(theFileName).c_str(),
		                theFileSize, qvInfoLog::peerText(theStoredFile).c_str());

	// 8. The signature over the stored file: over the bytes written to it, or over a local package,
	// which someone else put there and which therefore stays when it fails.
	if (!theStoredBytes)
		theVerified = verifyLocalPackage(theTempDirectory, theFileName, theFileSize, theSignature);
	if (!theVerified)
	{
		outError = qvErrorMessage(1541, kVerificationFailed, 'f', theStoredFile);
		if (theStoredBytes)
			removePackageFile(theStoredFile);
		setUpdateStatus(theSignature, status_none);
		return;
	}

	// 9.
	outSignature = theSignature;
	theInfo.tmpFileName = theStoredFile;
	theInfo.localFile = !theStoredBytes;
	setUploadPackageInfo(theInfo);
	setUpdateStatus(theSignature, status_verified);
}

qvErrorMessage yqPackageManager::unusableSignature(qvNetReader& inHeader)
{
	inHeader.getUn8();
	return qvErrorMessage(772, kVerificationFailed, 'f', baseName(inHeader.getConstStrPtr()));
}

// ---- installation

void yqPackageManager::executeUpdate(const std::string& inSignature, qvErrorMessage& outError)
{
	qvStMutex theLock(itsUpdateMutex);
	// Declared before the guard below: the state that the guard sets is in the one write.
	const heldMapWrite theHeldWrite(*this);

	// 1.
	qvUploadPackageInfo theInfo;
	if (qvStringUtils::strip(inSignature).empty() || !getUploadPackageInfo(inSignature, theInfo))
	{
		outError = qvErrorMessage(772, "Error updating. An update for the given signature does not exist.");
		return;
	}
	// 2. Only a verified package; an installed one stays installed.
	if (theInfo.updateStatus != status_verified)
	{
		outError = qvErrorMessage(
		    288, "Unable to execute installer. Upload of \"$s\" was not completed or already installed.", 's',
		    theInfo.originalFileName);
		if (theInfo.updateStatus != status_installed)
			setUpdateStatus(inSignature, status_none);
		return;
	}
	// 3.
	outError = qvErrorMessage(0);
	setUpdateStatus(inSignature, status_installing);
	theInfo.updateStatus = status_installing;

	failedStateGuard theGuard(*this, inSignature);
	installPackage(theInfo, outError);
	// Success, or a package that stays verified (its copy or the map before its script could not be
	// written).
	if (outError.itsErrorCode == 0 || theInfo.updateStatus == status_verified)
		theGuard.dismiss();
}

void yqPackageManager::installPackage(qvUploadPackageInfo& ioInfo, qvErrorMessage& outError)
{
	// 4. and 5.
	// A record read from the map file may hold any name: only a plain one is unpacked.
	const std::string& thePackageName = ioInfo.originalFileName;
	const bool theIsTar = qvStringUtils::endsWith(thePackageName, ".tar", false);
	if ((!theIsTar && !qvStringUtils::endsWith(thePackageName, ".tgz", false)) || !isPlainFileName(thePackageName))
	{
		outError = qvErrorMessage(772, kUnknownFile, 'f', thePackageName);
		return;
	}

	// 6. A fresh directory that only the daemon can write, holding a copy of the stored file whose
	// signature is checked again while it is made: what is unpacked is exactly what was verified.
	const std::string theTempDirectory = getTempDirectory();
	std::string theTemplate = qvStream::addPath(theTempDirectory, std::string(kInstallDirectoryPrefix) + "XXXXXX");
	if (!::mkdtemp(theTemplate.data()))
	{
		outError = qvErrorMessage(263, "Error updating. Unable to change directory to \"$d\".", 'd', theTempDirectory);
		return;
	}
	const std::string theInstallDirectory = theTemplate;
	const std::string theArchive = qvStream::addPath(theInstallDirectory, thePackageName);
	// The copy is of the recorded size, whatever the file holds beyond it.
	bool theVerified = false;
	bool theWritten = true;
	{
		const openDescriptor theSource(
		    ::open(ioInfo.tmpFileName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
		struct stat theStat;
		if (theSource.get() >= 0 && ::fstat(theSource.get(), &theStat) == 0 && isOwnSingleFile(theStat))
		{
			const int theCopy = createNewFile(theArchive);
			theWritten = theCopy >= 0;
			if (theWritten)
			{
				theVerified =
				    qvVerifyDescriptor256(theSource.get(), ioInfo.signature, theCopy, ioInfo.fileSize, &theWritten);
				if (::close(theCopy) != 0)
					theWritten = false;
			}
		}
	}
	if (!theWritten)
	{
		// No room for the copy (a full disk, a file size limit): the stored package is not at
		// fault and stays verified, for an installation once there is room.
		qvStream::removeDir(theInstallDirectory);
		outError = qvErrorMessage(1541, "Error writing to file \"$f\".", 'f', theArchive);
		ioInfo.updateStatus = status_verified;
		setUpdateStatus(ioInfo.signature, status_verified);
		return;
	}
	if (!theVerified)
	{
		qvStream::removeDir(theInstallDirectory);
		outError = qvErrorMessage(1541, kVerificationFailed, 'f', ioInfo.tmpFileName);
		if (!ioInfo.localFile)
			removePackageFile(ioInfo.tmpFileName);
		ioInfo.tmpFileName.clear();
		setUploadPackageInfo(ioInfo);
		return;
	}

	qvEvent* const theStopEvent = getStopEvent();
	const yqCommand::result theUnpack =
	    theIsTar ? yqCommand::run("tar", {"-xf", theArchive}, nullptr, nullptr, kInstallTimeout, theStopEvent,
	                              theInstallDirectory)
	             : yqCommand::runGunzipIntoTar(theArchive, kInstallTimeout, theStopEvent, theInstallDirectory);
	// 7.
	if (!theUnpack.succeeded())
	{
		qvStream::removeDir(theInstallDirectory);
		const qvException theError(262, "Got error ($i) while running 'tar' command.", 'i',
		                           yqCommand::codeText(theUnpack.itsCode));
		qvInfoLog::log(0, theError.what());
		throw theError;
	}
	::unlink(theArchive.c_str());

	// 8. The directory the archive holds, named after the package: a directory directly in the
	// private one, not a link (the name is plain, so it has no other form).
	const std::string theStem = thePackageName.substr(0, thePackageName.size() - 4);
	const std::string theUnpackedDirectory = qvStream::addPath(theInstallDirectory, theStem);
	const std::string theScript = qvStream::addPath(theUnpackedDirectory, "run.sh");
	ioInfo.tmpDirName = theUnpackedDirectory;
	// Recorded now, so that the directory is known if the script fails.
	setUploadPackageInfo(ioInfo);
	const auto theFail = [&](int inCode) {
		const qvException theError(262, "Got error ($i) while running '$s' '$a' command.", 'i',
		                           yqCommand::codeText(inCode), 's', theScript, 'a', ioInfo.additionalArgs);
		qvInfoLog::log(0, qvInfoLog::peerText(theError.what()));
		throw theError;
	};
	{
		const openDescriptor thePrivate(
		    ::open(theInstallDirectory.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
		const openDescriptor theUnpacked(thePrivate.get() < 0 ? -1
		                                                      : ::openat(thePrivate.get(), theStem.c_str(),
		                                                                 O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
		if (theUnpacked.get() < 0)
			theFail(errno);
	}

	// 9. to 11. The record, as failed, is on disk before the script runs: a daemon that does not
	// live to see the script end (killed, a crash, a power loss) starts with the package failed.
	// Without that record on disk the script does not run: the package stays verified, and its
	// private directory goes, as nothing on disk names it.
	if (!writeHeldMap())
	{
		qvStream::removeDir(theInstallDirectory);
		outError = qvErrorMessage(1541, "Error writing to file \"$f\".", 'f', itsKeptMapFile);
		ioInfo.tmpDirName.clear();
		ioInfo.updateStatus = status_verified;
		setUploadPackageInfo(ioInfo);
		return;
	}
	if (qvInfoLog::wants(5))
		qvInfoLog::slog(5, "Doing the command \"%s\" with arguments \"%s\".", qvInfoLog::peerText(theScript).c_str(),
		                qvInfoLog::peerText(ioInfo.additionalArgs).c_str());
	const yqCommand::result theRun = yqCommand::run(theScript, yqCommand::splitWords(ioInfo.additionalArgs), nullptr,
	                                                nullptr, kInstallTimeout, theStopEvent);
	if (!theRun.succeeded())
		theFail(theRun.itsCode);

	// 12. Clean up; the package is installed.
	if (!ioInfo.tmpFileName.empty() && (ioInfo.localFile || qvStream::fileExist(ioInfo.tmpFileName)))
	{
		// A local package is someone else's: the record lets it go, the file stays.
		if (!ioInfo.localFile)
			removePackageFile(ioInfo.tmpFileName);
		ioInfo.tmpFileName.clear();
	}
	if (qvStream::dirExist(theInstallDirectory))
	{
		qvStream::removeDir(theInstallDirectory);
		ioInfo.tmpDirName.clear();
	}
	ioInfo.updateStatus = status_installed;
	setUploadPackageInfo(ioInfo);
	setUpdateStatus(ioInfo.signature, status_installed);
}

// ---- configuration backup and restore

std::string yqPackageManager::getBackupStorageBase()
{
	std::string theBase;
	if (!qvStream::readFirstLine(yqBuildSettings::systemPath("/opt/.qv_data"), theBase))
		theBase = yqBuildSettings::systemPath("/mnt/sda1");
	return theBase;
}

void yqPackageManager::getServerBackup(bool inFull, voskAdvancedValue& outValue)
{
	qvStMutex theLock(itsBackupMutex);
	const std::string theScript = yqBuildSettings::systemPath("/opt/qv/backup/qvDeltaBackup.sh");
	const std::string theDirectory = qvStream::addPath(getBackupStorageBase(), "appliance-backup");
	qvEvent* const theAbort = qvThread::getCurrentThread() ? qvThread::getCurrentThread()->getAbortEvent() : nullptr;
	const std::string theNoInput;
	std::ostringstream theOutput;
	yqCommand::result theRun = yqCommand::run(theScript, {inFull ? "full" : "delta", theDirectory}, &theNoInput,
	                                          &theOutput, kBackupTimeout, theAbort);
	if (!inFull && theRun.itsCode == 3)
	{
		qvInfoLog::log(3, "Unable to create delta file because no full backup exists, executing script again to "
		                  "create full backup...");
		theOutput.str(std::string());
		theRun = yqCommand::run(theScript, {"full", theDirectory}, &theNoInput, &theOutput, kBackupTimeout, theAbort);
	}
	if (!theRun.succeeded())
		throw qvException(262, "Error while creating backup file. Got error: $i.", 'i',
		                  yqCommand::codeText(theRun.itsCode));

	std::string theName = theOutput.str();
	theName = qvStringUtils::strip(theName.substr(0, theName.find('\0')));
	const std::string thePath = qvStream::addPath(theDirectory, theName);
	qvInfoLog::slog(3, "Backup script executed successfully, full path to new file is %s", thePath.c_str());
	if (!qvStream::getFileDateAndTime(thePath, outValue.itsDate, outValue.itsTime))
		throw qvException(1544, "Error getting file information for \"$f\".", 'f', thePath);
	outValue.itsFileName = theName;
	if (!qvStream::readFile(thePath, outValue.itsData, true))
		outValue.itsData.clear();
	qvInfoLog::slog(3, "Finished reading backup file binary data, filesize is %zu", outValue.itsData.size());
}

void yqPackageManager::restoreServerBackup(const std::vector<voskAdvancedValue>& inValues)
{
	qvStMutex theLock(itsBackupMutex);
	const std::string theDirectory = qvStream::addPath(getBackupStorageBase(), "appliance-restore");
	qvInfoLog::slog(3, "Restore folder is %s", theDirectory.c_str());
	if (qvStream::dirExist(theDirectory) && !qvStream::removeDir(theDirectory))
		throw qvException(1550, "Error removing directory \"$f\".", 'f', theDirectory);
	if (!qvStream::makeDir(theDirectory, 0700))
		throw qvException(1546, "Error creating directory \"$f\".", 'f', theDirectory);
	for (const voskAdvancedValue& theValue : inValues)
	{
		const std::string thePath = qvStream::addPath(theDirectory, baseName(theValue.itsFileName));
		if (!qvStream::writeFile(thePath, theValue.itsData))
			throw qvException(1541, "Error writing to file \"$f\".", 'f', thePath);
		qvInfoLog::slog(3, "Wrote restore file %s, filesize is  %zu", thePath.c_str(), theValue.itsData.size());
	}
	const std::string theScript = yqBuildSettings::systemPath("/opt/qv/backup/qvDeltaRestore.sh");
	qvEvent* const theAbort = qvThread::getCurrentThread() ? qvThread::getCurrentThread()->getAbortEvent() : nullptr;
	const std::string theNoInput;
	std::ostringstream theOutput;
	const yqCommand::result theRun =
	    yqCommand::run(theScript, {theDirectory}, &theNoInput, &theOutput, kBackupTimeout, theAbort);
	if (!theRun.succeeded())
		throw qvException(262, "Error while restoring appliance. Got error: $i.", 'i',
		                  yqCommand::codeText(theRun.itsCode));
}
