#include "netobjects/qvNetFileTransfer.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <stdexcept>

#include "debug/qvInfoLog.h"
#include "messages/qvException.h"
#include "netobjects/qvNetReader.h"
#include "threads/qvMemMutex.h"
#include "threads/qvStMutex.h"
#include "util/qvStringUtils.h"

namespace
{
constexpr const char* kUnexpectedData =
    "Got unexpected data while handling the request. The server and the client might be incompatible.";

qvMemMutex& directoryMutex()
{
	static qvMemMutex* const theMutex = new qvMemMutex("qvNetFileTransfer");
	return *theMutex;
}

std::string& readDirectory()
{
	static std::string theDirectory;
	return theDirectory;
}

std::string& writeDirectory()
{
	static std::string theDirectory;
	return theDirectory;
}

std::string resolved(const std::string& inPath)
{
	char theBuffer[PATH_MAX];
	return ::realpath(inPath.c_str(), theBuffer) ? std::string(theBuffer) : std::string();
}

bool isInside(const std::string& inBase, const std::string& inPath)
{
	if (inPath == inBase)
		return true;
	const std::string thePrefix = inBase == "/" ? inBase : inBase + "/";
	return inPath.compare(0, thePrefix.size(), thePrefix) == 0;
}
}

std::string qvNetFileTransfer::confinePath(const std::string& inDirectory, const std::string& inFileName,
                                           bool inMustExist)
{
	if (inDirectory.empty() || inFileName.empty() || inFileName.find('\0') != std::string::npos)
		return std::string();
	const std::string theBase = resolved(inDirectory);
	if (theBase.empty())
		return std::string();
	for (const std::string& thePart : qvStringUtils::split(inFileName, '/'))
		if (thePart == "..")
			return std::string();
	const std::string thePath = inFileName[0] == '/' ? inFileName : theBase + "/" + inFileName;
	const size_t theSlash = thePath.find_last_of('/');
	const std::string theLeaf = thePath.substr(theSlash + 1);
	if (theLeaf.empty() || theLeaf == ".")
		return std::string();
	const std::string theParent = resolved(theSlash == 0 ? "/" : thePath.substr(0, theSlash));
	if (theParent.empty() || !isInside(theBase, theParent))
		return std::string();
	const std::string theCandidate = (theParent == "/" ? theParent : theParent + "/") + theLeaf;
	struct stat theStat;
	if (::lstat(theCandidate.c_str(), &theStat) == 0)
	{
		// A link could lead anywhere; only plain files are read or replaced.
		if (!S_ISREG(theStat.st_mode))
			return std::string();
	}
	else if (inMustExist)
		return std::string();
	return theCandidate;
}

// ---- ReadFile

bool qvNetReqReadFile::readFile(const std::string& inFileName, std::ostream* theOStream, bool inText)
{
	qvAssert(theOStream);
	setOutputStream(theOStream);
	itsText = inText;
	itsFileSize = 0;
	itsWriter.clear();
	itsWriter.putString(inFileName);
	itsWriter.putUn8(inText ? 1 : 0);
	return itsWriter.good();
}

un32 qvNetReqReadFile::readFirstPacketFromNet(const un8* inData, un32 inLength, bool inLast)
{
	qvNetReader theReader(inData, inLength);
	itsFileSize = theReader.getUn32();
	return theReader.count();
}

void qvNetResReadFile::setFileDirectory(const std::string& inDirectory)
{
	qvStMutex theLock(directoryMutex());
	readDirectory() = inDirectory;
}

std::string qvNetResReadFile::getFileDirectory()
{
	qvStMutex theLock(directoryMutex());
	return readDirectory();
}

un16 qvNetResReadFile::fail(un16 inCode, const char* inTemplate, const std::string& inFileName)
{
	if (inCode == 772)
		setErrorMessage(inCode, inTemplate);
	else
		setErrorMessage(inCode, inTemplate, 'f', inFileName);
	qvInfoLog::slog(0, "%s: %s", getName().c_str(), itsErrorMessage.buildMessage().c_str());
	return inCode;
}

un16 qvNetResReadFile::copyFromNet(const un8* inData, un32 inLength, bool inLast)
{
	const un32 size = inLength;
	const bool eot = inLast;
	qvAssert((size > 0) && eot);
	qvNetReader theReader(inData, inLength);
	try
	{
		itsFileName = theReader.getConstStrPtr();
		itsText = theReader.getUn8() != 0;
	}
	catch (const std::out_of_range&)
	{
		return fail(772, kUnexpectedData, std::string());
	}
	if (theReader.remaining() != 0 || !eot)
		return fail(772, kUnexpectedData, std::string());
	const std::string thePath = qvNetFileTransfer::confinePath(getFileDirectory(), itsFileName, false);
	if (thePath.empty())
	{
		qvInfoLog::slog(0, "%s: the file \"%s\" is not in the transfer directory.", getName().c_str(),
		                itsFileName.c_str());
		return fail(1538, "Error opening file \"$f\".", itsFileName);
	}
	itsFile.open(thePath, itsText ? std::ios::in : std::ios::in | std::ios::binary);
	if (!itsFile.is_open())
		return fail(1538, "Error opening file \"$f\".", itsFileName);
	setInputStream(&itsFile);
	itsFile.seekg(0, std::ios::end);
	const std::streamoff theEnd = itsFile.tellg();
	itsFile.seekg(0, std::ios::beg);
	itsFileSize = theEnd > 0 ? static_cast<un32>(theEnd) : 0;
	itsWriter.putUn32(itsFileSize);
	prepareForWrite();
	return 0;
}

// ---- WriteFile

bool qvNetReqWriteFile::writeFile(const std::string& inFileName, std::istream* inStream, bool inText)
{
	if (!inStream)
		return false;
	setInputStream(inStream);
	itsWriter.clear();
	itsWriter.putString(inFileName);
	itsWriter.putUn8(inText ? 1 : 0);
	itsWriter.putUn32(0);
	return itsWriter.good();
}

void qvNetResWriteFile::setFileDirectory(const std::string& inDirectory)
{
	qvStMutex theLock(directoryMutex());
	writeDirectory() = inDirectory;
}

std::string qvNetResWriteFile::getFileDirectory()
{
	qvStMutex theLock(directoryMutex());
	return writeDirectory();
}

un32 qvNetResWriteFile::readFirstPacketFromNet(const un8* inData, un32 inLength, bool inLast)
{
	qvNetReader theReader(inData, inLength);
	itsFileName = theReader.getConstStrPtr();
	itsText = theReader.getUn8() != 0;
	itsUnused = theReader.getUn32();
	const std::string thePath = qvNetFileTransfer::confinePath(getFileDirectory(), itsFileName, false);
	int theError = EACCES;
	if (!thePath.empty())
	{
		errno = 0;
		itsFile.open(thePath, itsText ? std::ios::out | std::ios::trunc
		                              : std::ios::out | std::ios::trunc | std::ios::binary);
		theError = errno != 0 ? errno : EIO;
	}
	else
		qvInfoLog::slog(0, "%s: the file \"%s\" is not in the transfer directory.", getName().c_str(),
		                itsFileName.c_str());
	if (thePath.empty() || !itsFile.is_open())
	{
		setErrorMessage(1538, "Error opening file \"$f\" error: $e.", 'f', itsFileName, 'e',
		                "0x" + qvStringUtils::un32ToHexStr(static_cast<un32>(theError)));
		qvInfoLog::slog(0, "%s: %s", getName().c_str(), itsErrorMessage.buildMessage().c_str());
		throw qvException(itsErrorMessage);
	}
	setOutputStream(&itsFile);
	return theReader.count();
}
