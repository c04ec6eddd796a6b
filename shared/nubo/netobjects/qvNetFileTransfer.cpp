/*
 * Serves and requests whole files over streams. A request writes a header of file name and text
 * flag (plus one number for WriteFile); the serving side parses it, maps the name to a path
 * through confinePath and attaches the opened file as the stream. Reading answers with the file
 * size ahead of the content. Writing fills a part file that finishStream renames over the target,
 * and the destructor removes it if that never happened. The two transfer directories are
 * process-wide and share one mutex.
 */
#include "netobjects/qvNetFileTransfer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <stdexcept>

#include "debug/qvInfoLog.h"
#include "messages/qvException.h"
#include "messages/qvStandardTexts.h"
#include "netobjects/qvNetReader.h"
#include "threads/qvMemMutex.h"
#include "threads/qvStMutex.h"
#include "util/qvStream.h"
#include "util/qvStringUtils.h"

namespace
{

qvMemMutex& directoryMutex()
{
	// Allocated once and never destroyed, so it remains usable while other static objects are
	// being torn down.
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

// realpath follows every symbolic link and needs the path to exist; an empty result stands for
// failure.
std::string resolved(const std::string& inPath)
{
	char theBuffer[PATH_MAX];
	return ::realpath(inPath.c_str(), theBuffer) ? std::string(theBuffer) : std::string();
}

bool isInside(const std::string& inBase, const std::string& inPath)
{
	if (inPath == inBase)
		return true;
	// The trailing slash makes the comparison stop at a whole path component: with base "/srv/a",
	// "/srv/ab/x" does not match but "/srv/a/x" does. The root already ends in a slash.
	const std::string thePrefix = inBase == "/" ? inBase : inBase + "/";
	return inPath.compare(0, thePrefix.size(), thePrefix) == 0;
}
}

// With directory "/srv/a", the name "sub/f.txt" becomes "/srv/a/sub/f.txt" if "sub" exists and
// resolves to a place inside "/srv/a". An empty result means refusal.
std::string qvNetFileTransfer::confinePath(const std::string& inDirectory, const std::string& inFileName,
                                           bool inMustExist)
{
	// An embedded NUL would end the path early in the C calls, so the name checked would differ
	// from the name opened.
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
	// Only the parent is resolved, because the file itself may not exist yet. Links in the parent
	// are followed before the containment test, so the test sees the real location.
	const std::string theParent = resolved(theSlash == 0 ? "/" : thePath.substr(0, theSlash));
	if (theParent.empty() || !isInside(theBase, theParent))
		return std::string();
	const std::string theCandidate = (theParent == "/" ? theParent : theParent + "/") + theLeaf;
	struct stat theStat;
	// lstat looks at the entry itself, where stat would follow a link and report its target.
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
	itsFileName = inFileName;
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
	// The file size precedes the content; the returned count tells the caller how many bytes this
	// header took.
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

// Logs the error and hands the code back so that a caller can return it directly. The template
// used with 772 takes no file name.
un16 qvNetResReadFile::fail(un16 inCode, const char* inTemplate, const std::string& inFileName)
{
	if (inCode == 772)
		setErrorMessage(inCode, inTemplate);
	else
		setErrorMessage(inCode, inTemplate, 'f', inFileName);
	qvInfoLog::slog(0, "%s: %s", getName().c_str(), qvInfoLog::peerText(itsErrorMessage.buildMessage()).c_str());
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
		return fail(772, qvStandardTexts::kUnexpectedData, std::string());
	}
	if (theReader.remaining() != 0 || !eot)
		return fail(772, qvStandardTexts::kUnexpectedData, std::string());
	// A missing file passes this check and is then reported by the failed open, with the same code
	// 1538.
	const std::string thePath = qvNetFileTransfer::confinePath(getFileDirectory(), itsFileName, false);
	if (thePath.empty())
	{
		qvInfoLog::slog(0, "%s: the file \"%s\" is not in the transfer directory.", getName().c_str(),
		                qvInfoLog::peerText(itsFileName).c_str());
		return fail(1538, "Error opening file \"$f\".", itsFileName);
	}
	itsFile.open(thePath, itsText ? std::ios::in : std::ios::in | std::ios::binary);
	if (!itsFile.is_open())
		return fail(1538, "Error opening file \"$f\".", itsFileName);
	setInputStream(&itsFile);
	// The size is found by seeking to the end; the position must go back to the start or no
	// content would follow.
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
	itsFileName = inFileName;
	itsWriter.clear();
	itsWriter.putString(inFileName);
	itsWriter.putUn8(inText ? 1 : 0);
	// The responder reads three header values, so leaving this one out would shift everything
	// behind it.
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

qvNetResWriteFile::~qvNetResWriteFile()
{
	// A part path still set means the rename did not take place, so the unfinished file is
	// removed.
	if (itsPartPath.empty())
		return;
	itsFile.close();
	::unlink(itsPartPath.c_str());
}

// Never returns: the logged message is thrown as an exception. Stream operations may fail without
// setting errno, and a zero is then reported as EIO.
void qvNetResWriteFile::failFile(int inError)
{
	setErrorMessage(1538, "Error opening file \"$f\" error: $e.", 'f', itsFileName, 'e',
	                "0x" + qvStringUtils::un32ToHexStr(static_cast<un32>(inError != 0 ? inError : EIO)));
	qvInfoLog::slog(0, "%s: %s", getName().c_str(), qvInfoLog::peerText(itsErrorMessage.buildMessage()).c_str());
	throw qvException(itsErrorMessage);
}

un32 qvNetResWriteFile::readFirstPacketFromNet(const un8* inData, un32 inLength, bool inLast)
{
	qvNetReader theReader(inData, inLength);
	itsFileName = theReader.getConstStrPtr();
	itsText = theReader.getUn8() != 0;
	itsUnused = theReader.getUn32();
	const std::string thePath = qvNetFileTransfer::confinePath(getFileDirectory(), itsFileName, false);
	if (thePath.empty())
	{
		qvInfoLog::slog(0, "%s: the file \"%s\" is not in the transfer directory.", getName().c_str(),
		                qvInfoLog::peerText(itsFileName).c_str());
		failFile(EACCES);
	}
	// A new file of a unique name in the target's directory, made with the modes a new file gets
	// (or those of the file it replaces).
	const size_t theSlash = thePath.find_last_of('/');
	const std::string theDirectory = theSlash == 0 ? std::string("/") : thePath.substr(0, theSlash);
	const std::string theTemplate = "." + thePath.substr(theSlash + 1) + ".partXXXXXX";
	int theDescriptor = -1;
	int theError = EEXIST;
	// The reserved name is freed and created again with O_EXCL, so a file that appears in between
	// gives EEXIST and a new name is tried, up to eight times. Any other error ends the loop.
	// Starting theError at EEXIST lets the first pass run.
	for (int theTry = 0; theTry < 8 && theDescriptor < 0 && theError == EEXIST; ++theTry)
	{
		const std::string theReserved = qvStream::getTempFilename(theDirectory, theTemplate);
		if (theReserved.empty())
		{
			theError = errno;
			break;
		}
		::unlink(theReserved.c_str());
		theDescriptor = ::open(theReserved.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
		theError = errno;
		// Recorded only once this object has created the file, so the destructor never unlinks a
		// file it does not own.
		if (theDescriptor >= 0)
			itsPartPath = theReserved;
	}
	if (theDescriptor < 0)
		failFile(theError);
	struct stat theTarget;
	// An existing target passes on its permission bits: a mode of 0100640 is masked to 0640.
	if (::stat(thePath.c_str(), &theTarget) == 0)
		(void)::fchmod(theDescriptor, theTarget.st_mode & 07777);
	::close(theDescriptor);
	// Cleared so that a failed open does not report an error left by an earlier call.
	errno = 0;
	itsFile.open(itsPartPath, itsText ? std::ios::out | std::ios::trunc : std::ios::out | std::ios::trunc | std::ios::binary);
	if (!itsFile.is_open())
		failFile(errno);
	itsTargetPath = thePath;
	setOutputStream(&itsFile);
	return theReader.count();
}

// The order matters: closing flushes the last buffered bytes, and only after that has succeeded
// may the file replace the target. On failure the part path stays set, so the destructor cleans
// up.
void qvNetResWriteFile::finishStream()
{
	if (itsPartPath.empty())
		return;
	qvNetResNetToStream::finishStream();
	errno = 0;
	itsFile.close();
	setOutputStream(nullptr);
	if (itsFile.fail())
		failFile(errno);
	// Both names are in the same directory, so the rename replaces the target in one step and
	// readers see either the old file or the complete new one.
	if (::rename(itsPartPath.c_str(), itsTargetPath.c_str()) != 0)
		failFile(errno);
	// Disarms the destructor and makes a further call return at once.
	itsPartPath.clear();
}
