#include "common/yqPackageManager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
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

// Reads the whole file when it is a regular file of the daemon's user that no one else may write.
bool readTrustedFile(const std::string& inPath, std::string& outText)
{
	const int theDescriptor = ::open(inPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
	if (theDescriptor < 0)
		return false;
	struct stat theStat;
	bool theTrusted = ::fstat(theDescriptor, &theStat) == 0 && S_ISREG(theStat.st_mode) &&
	                  theStat.st_uid == ::geteuid() && (theStat.st_mode & (S_IWGRP | S_IWOTH)) == 0;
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
		persistUpdateInfoMap();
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
			if (!theOld.tmpFileName.empty())
				removePackageFile(theOld.tmpFileName);
			if (!theOld.tmpDirName.empty())
				removeUnpackedDirectory(theOld.tmpDirName);
		}
		if (!theOld.signature.empty())
			itsUpdateInfoMap.erase(theOld.signature);
		break;
	}
	itsUpdateInfoMap[inInfo.signature] = inInfo;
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
	if (theIt != itsUpdateInfoMap.end())
		theIt->second.updateStatus = inStatus;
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

void yqPackageManager::persistUpdateInfoMap()
{
	try
	{
		qvStMutex theLock(itsUpdateInfoMutex);
		if (itsUpdateInfoMap.empty())
			return;
		TiXmlDocument theDocument;
		{
			qvXMLTinyWriter theWriter(theDocument);
			theWriter.doWriteStartDocument("1.0", "utf-8", "");
			theWriter.doWriteStartElement("updates");
			for (const auto& [theKey, theInfo] : itsUpdateInfoMap)
			{
				// A package under way when the daemon ended: an installation counts as done, a
				// reception as failed.
				un32 theStatus = theInfo.updateStatus;
				if (theStatus == status_installing)
					theStatus = status_installed;
				else if (theStatus == status_receiving)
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

		const std::string thePath = getUpdateInfoFilePath();
		::unlink(thePath.c_str());
		const int theDescriptor = createNewFile(thePath);
		if (theDescriptor < 0)
		{
			qvInfoLog::slog(1, "Unable to create the package map file %s: %s", thePath.c_str(), std::strerror(errno));
			return;
		}
		const bool theWritten = writeAll(theDescriptor, thePrinter.CStr(), thePrinter.Size());
		if (::close(theDescriptor) != 0 || !theWritten)
			qvInfoLog::slog(1, "Unable to write the package map file %s", thePath.c_str());
	}
	catch (const std::exception& inException)
	{
		qvInfoLog::slog(1, "Unable to write the package map file: %s", inException.what());
	}
}

void yqPackageManager::getPersistedUpdateInfoMap()
{
	std::string theText;
	if (!readTrustedFile(getUpdateInfoFilePath(), theText))
		return;
	// Byte for byte, as TinyXML wrote it: read as UTF-8, a byte from 0x80 up that does not start a
	// valid sequence would take the markup after it along, and entries after it would be lost. With
	// its white space kept, so that a value with spaces at its ends or two in a row reads back whole.
	TiXmlDocument theDocument;
	{
		const keptWhiteSpace theKept;
		qvXMLUtil::parse(theDocument, theText, TIXML_ENCODING_LEGACY);
	}
	if (theDocument.Error())
		return;
	const TiXmlElement* const theUpdates = theDocument.FirstChildElement("updates");
	if (!theUpdates)
		return;
	qvStMutex theLock(itsUpdateInfoMutex);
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
		itsUpdateInfoMap[theInfo.signature] = theInfo;
	}
}

void yqPackageManager::deletePersistedUpdateInfoMap()
{
	const std::string thePath = getUpdateInfoFilePath();
	if (::unlink(thePath.c_str()) != 0 && errno != ENOENT && qvInfoLog::wants(3))
		qvInfoLog::slog(3, "Unable to delete the package map file %s: %s", thePath.c_str(), std::strerror(errno));
}

void yqPackageManager::removePackageFile(const std::string& inPath)
{
	struct stat theStat;
	if (::lstat(inPath.c_str(), &theStat) == 0 && !S_ISDIR(theStat.st_mode))
		::unlink(inPath.c_str());
}

void yqPackageManager::removeUnpackedDirectory(const std::string& inPath)
{
	if (qvStream::dirExist(inPath))
		qvStream::removeDir(inPath);
	// The private directory the package was unpacked in goes with it.
	std::string theParent;
	std::string theName;
	qvStream::splitDirectory(inPath, theParent, theName);
	theParent = qvStream::removeTrailingDirectorySeparator(theParent);
	if (qvStringUtils::startsWith(qvStream::getFileName(theParent), kInstallDirectoryPrefix, true) &&
	    qvStream::dirExist(theParent))
		qvStream::removeDir(theParent);
}

// ---- reception

void yqPackageManager::recieveUpload(qvNetReader& inReader, std::string& outSignature, qvErrorMessage& outError,
                                     yqUploadCheck* inCheck)
{
	qvStMutex theLock(itsUpdateMutex);

	// 1. The header; the file name is used by its last component only.
	const un8 theUpdateType = inReader.getUn8();
	const std::string theFileName = baseName(inReader.getConstStrPtr());
	const std::string theArguments = inReader.getConstStrPtr();
	const std::string theSignature = inReader.getConstStrPtr();
	const un32 theFileSize = inReader.getUn32();
	outError = qvErrorMessage(0);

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
		qvInfoLog::slog(5, "yqUpdateThread: Updating <%s:%u> to <%s>", theFileName.c_str(), theFileSize,
		                theStoredFile.c_str());

	// 8. The signature over the stored file: over the bytes written to it, or over a local package.
	if (!theStoredBytes)
		theVerified = qvVerifyFile256(theStoredFile, theSignature);
	if (!theVerified)
	{
		outError = qvErrorMessage(1541, kVerificationFailed, 'f', theStoredFile);
		removePackageFile(theStoredFile);
		setUpdateStatus(theSignature, status_none);
		return;
	}

	// 9.
	outSignature = theSignature;
	theInfo.tmpFileName = theStoredFile;
	setUploadPackageInfo(theInfo);
	setUpdateStatus(theSignature, status_verified);
}

// ---- installation

void yqPackageManager::executeUpdate(const std::string& inSignature, qvErrorMessage& outError)
{
	qvStMutex theLock(itsUpdateMutex);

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
	if (outError.itsErrorCode == 0)
		theGuard.dismiss();
}

void yqPackageManager::installPackage(qvUploadPackageInfo& ioInfo, qvErrorMessage& outError)
{
	// 4. and 5.
	const std::string& thePackageName = ioInfo.originalFileName;
	const bool theIsTar = qvStringUtils::endsWith(thePackageName, ".tar", false);
	if (!theIsTar && !qvStringUtils::endsWith(thePackageName, ".tgz", false))
	{
		outError = qvErrorMessage(772, "Error updating. Unknown file \"$f\".", 'f', thePackageName);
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
	bool theVerified = false;
	{
		const int theSource = ::open(ioInfo.tmpFileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
		struct stat theStat;
		if (theSource >= 0 && ::fstat(theSource, &theStat) == 0 && S_ISREG(theStat.st_mode))
		{
			const int theCopy = createNewFile(theArchive);
			if (theCopy >= 0)
			{
				theVerified = qvVerifyDescriptor256(theSource, ioInfo.signature, theCopy);
				if (::close(theCopy) != 0)
					theVerified = false;
			}
		}
		if (theSource >= 0)
			::close(theSource);
	}
	if (!theVerified)
	{
		qvStream::removeDir(theInstallDirectory);
		outError = qvErrorMessage(1541, kVerificationFailed, 'f', ioInfo.tmpFileName);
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

	// 8. The directory the archive holds, named after the package.
	const std::string theUnpackedDirectory =
	    qvStream::addPath(theInstallDirectory, thePackageName.substr(0, thePackageName.size() - 4));
	const std::string theScript = qvStream::addPath(theUnpackedDirectory, "run.sh");
	ioInfo.tmpDirName = theUnpackedDirectory;
	// Recorded now, so that the directory is known if the script fails.
	setUploadPackageInfo(ioInfo);

	// 9. to 11.
	if (qvInfoLog::wants(5))
		qvInfoLog::slog(5, "Doing the command \"%s\" with arguments \"%s\".", theScript.c_str(),
		                ioInfo.additionalArgs.c_str());
	const yqCommand::result theRun = yqCommand::run(theScript, yqCommand::splitWords(ioInfo.additionalArgs), nullptr,
	                                                nullptr, kInstallTimeout, theStopEvent);
	if (!theRun.succeeded())
	{
		const qvException theError(262, "Got error ($i) while running '$s' '$a' command.", 'i',
		                           yqCommand::codeText(theRun.itsCode), 's', theScript, 'a', ioInfo.additionalArgs);
		qvInfoLog::log(0, theError.what());
		throw theError;
	}

	// 12. Clean up; the package is installed.
	if (!ioInfo.tmpFileName.empty() && qvStream::fileExist(ioInfo.tmpFileName))
	{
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
