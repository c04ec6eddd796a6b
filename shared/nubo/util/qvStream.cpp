/*
 * Joins and splits path texts and wraps the POSIX calls for files, directories, links and
 * temporary names. Most operations report failure by their result, while autoDirectory's
 * constructor and the readFile that returns a string throw qvException. Descriptors and directory
 * streams sit in small holders, so early returns and exceptions still close them. The tree walks
 * recurse through helpers that carry the chain of directories being visited, and the copying
 * functions build on the same open, read and write helpers. The working directory is shared by the
 * whole process, so changing it here affects relative paths in other threads as well.
 */
#include "util/qvStream.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>

#include "debug/qvInfoLog.h"
#include "messages/qvException.h"
#include "util/qvDateTime.h"
#include "util/qvStringUtils.h"

// setStartupFileAndDirectory sets these three together from one path.
std::string qvStream::itsStartupFileAndDirectory;
std::string qvStream::itsStartupDirectory;
std::string qvStream::itsStartupFileName;

namespace
{
constexpr size_t kCopyBufferSize = 64 * 1024;

std::string errorText(int inError)
{
	char theBuffer[256];
	// The GNU form returns the text, which need not be in the buffer.
	return std::string(strerror_r(inError, theBuffer, sizeof theBuffer));
}

// The path as the system calls take it: without one trailing '/', but "/" stays the root.
std::string systemPath(const std::string& inPath)
{
	// The slash matters to calls that look at a link itself: with "link/" the system would follow
	// the link. A single slash is taken off, so "a//" becomes "a/".
	if (inPath.size() > 1 && inPath.back() == '/')
		return inPath.substr(0, inPath.size() - 1);
	return inPath;
}

// Closes a descriptor on scope exit.
struct FdHolder
{
	// Takes ownership of the descriptor; a negative one, from a failed open, is allowed and is not
	// closed.
	explicit FdHolder(int inFd) : itsFd(inFd) {}
	FdHolder(const FdHolder&) = delete;
	FdHolder& operator=(const FdHolder&) = delete;
	~FdHolder()
	{
		if (itsFd >= 0)
			::close(itsFd);
	}
	// Closes now; false when the close reported an error.
	bool close()
	{
		const int theFd = itsFd;
		// Forgotten before the close, so that the destructor cannot close the number a second
		// time, when another thread may already have been given it for a different file.
		itsFd = -1;
		return theFd < 0 || ::close(theFd) == 0;
	}
	int itsFd;
};

// Owns a directory stream, or null when opening failed. Closing the stream also closes the
// descriptor beneath it, which matters for streams made by fdopendir.
struct DirHolder
{
	explicit DirHolder(DIR* inDir) : itsDir(inDir) {}
	DirHolder(const DirHolder&) = delete;
	DirHolder& operator=(const DirHolder&) = delete;
	~DirHolder()
	{
		if (itsDir)
			::closedir(itsDir);
	}
	DIR* itsDir;
};

int openForReading(const std::string& inPath)
{
	int theFd;
	do
		theFd = ::open(inPath.c_str(), O_RDONLY | O_CLOEXEC);
	while (theFd < 0 && errno == EINTR);
	return theFd;
}

// Opening already empties an existing file, so checks on the target have to come before this call.
// The mode 0666 applies to a newly created file and is narrowed by the process's umask.
int openForWriting(const std::string& inPath)
{
	int theFd;
	do
		theFd = ::open(inPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
	while (theFd < 0 && errno == EINTR);
	return theFd;
}

// Reads up to inSize bytes; the count, 0 at the end, -1 on an error.
ssize_t readSome(int inFd, char* outBuffer, size_t inSize)
{
	ssize_t theCount;
	do
		theCount = ::read(inFd, outBuffer, inSize);
	while (theCount < 0 && errno == EINTR);
	return theCount;
}

// Reads exactly inSize bytes unless the file ends first; the count read, -1 on an error.
ssize_t readFull(int inFd, char* outBuffer, size_t inSize)
{
	size_t theDone = 0;
	while (theDone < inSize)
	{
		const ssize_t theCount = readSome(inFd, outBuffer + theDone, inSize - theDone);
		if (theCount < 0)
			return -1;
		if (theCount == 0)
			break;
		theDone += static_cast<size_t>(theCount);
	}
	return static_cast<ssize_t>(theDone);
}

// The system may take fewer bytes than offered, so the rest is offered again until nothing is
// left. On failure part of the data may already be in the file.
bool writeAll(int inFd, const char* inData, size_t inSize)
{
	while (inSize > 0)
	{
		const ssize_t theCount = ::write(inFd, inData, inSize);
		if (theCount < 0)
		{
			if (errno == EINTR)
				continue;
			return false;
		}
		inData += theCount;
		inSize -= static_cast<size_t>(theCount);
	}
	return true;
}

bool readWholeFile(const std::string& inPath, std::string& outText)
{
	FdHolder theFile(openForReading(inPath));
	if (theFile.itsFd < 0)
		return false;
	std::string theText;
	char theBuffer[kCopyBufferSize];
	for (;;)
	{
		const ssize_t theCount = readSome(theFile.itsFd, theBuffer, sizeof theBuffer);
		if (theCount < 0)
			return false;
		if (theCount == 0)
			break;
		theText.append(theBuffer, static_cast<size_t>(theCount));
	}
	// Swapped in only after the end was reached, so a read error leaves the caller's text as it
	// was.
	outText.swap(theText);
	return true;
}

// Compares two files to their ends; false also when one cannot be read.
bool sameContent(const std::string& inA, const std::string& inB)
{
	FdHolder theA(openForReading(inA));
	FdHolder theB(openForReading(inB));
	if (theA.itsFd < 0 || theB.itsFd < 0)
		return false;
	std::unique_ptr<char[]> theBufferA(new char[kCopyBufferSize]);
	std::unique_ptr<char[]> theBufferB(new char[kCopyBufferSize]);
	for (;;)
	{
		// Full blocks are needed here: a plain read may return fewer bytes before the end, and the
		// two files would then seem to differ in length. For two files of 70000 bytes the rounds
		// give 65536, 4464 and 0.
		const ssize_t theCountA = readFull(theA.itsFd, theBufferA.get(), kCopyBufferSize);
		const ssize_t theCountB = readFull(theB.itsFd, theBufferB.get(), kCopyBufferSize);
		if (theCountA < 0 || theCountB < 0 || theCountA != theCountB)
			return false;
		if (theCountA == 0)
			return true;
		if (std::memcmp(theBufferA.get(), theBufferB.get(), static_cast<size_t>(theCountA)) != 0)
			return false;
	}
}

// Removes the entry inName of the directory inParent (AT_FDCWD for a path) and, for a directory,
// everything below it. Symbolic links are removed as links. Entries that cannot be removed are
// skipped; the result is false when anything stayed.
bool removeEntry(int inParent, const char* inName)
{
	struct stat theStat;
	// An entry that is already gone counts as removed, so a concurrent removal does not make the
	// result false.
	if (::fstatat(inParent, inName, &theStat, AT_SYMLINK_NOFOLLOW) != 0)
		return errno == ENOENT;
	if (!S_ISDIR(theStat.st_mode))
		return ::unlinkat(inParent, inName, 0) == 0 || errno == ENOENT;

	bool theResult = true;
	// O_NOFOLLOW: a directory that was replaced by a link in the meantime is not entered.
	const int theFd = ::openat(inParent, inName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
	if (theFd < 0)
		theResult = false;
	else
	{
		// From here the stream owns theFd, and closedir closes it. Only when fdopendir fails does
		// the descriptor still have to be closed by hand.
		DirHolder theDir(::fdopendir(theFd));
		if (!theDir.itsDir)
		{
			::close(theFd);
			theResult = false;
		}
		else
		{
			// The names are taken first, so that removing does not disturb the reading.
			std::vector<std::string> theNames;
			// readdir returns null both at the end and on an error; errno tells them apart, so it
			// has to be zero before each call.
			errno = 0;
			while (const dirent* theEntry = ::readdir(theDir.itsDir))
			{
				if (std::strcmp(theEntry->d_name, ".") != 0 && std::strcmp(theEntry->d_name, "..") != 0)
					theNames.emplace_back(theEntry->d_name);
				errno = 0;
			}
			if (errno != 0)
				theResult = false;
			// Names are resolved against the open directory rather than a path text, so renaming a
			// parent directory meanwhile does not redirect the removal. One descriptor stays open
			// per level of depth.
			for (const auto& theName : theNames)
				if (!removeEntry(::dirfd(theDir.itsDir), theName.c_str()))
					theResult = false;
		}
	}
	// Tried even after a failure below; a directory that still has entries is refused by the
	// system.
	if (::unlinkat(inParent, inName, AT_REMOVEDIR) != 0 && errno != ENOENT)
		theResult = false;
	return theResult;
}

// Device and inode number together identify a directory, whatever path or link led to it.
typedef std::vector<std::pair<dev_t, ino_t>> directoryChain;

bool isInChain(const directoryChain& inChain, const struct stat& inStat)
{
	for (const auto& [theDev, theIno] : inChain)
		if (theDev == inStat.st_dev && theIno == inStat.st_ino)
			return true;
	return false;
}

// The directories on the way down are remembered, so that a symbolic link to one of them (a
// cycle) is not entered again.
bool walkTreeBelow(const std::string& inRoot, qvStream::treeVisitor inVisitor, bool inPreOrder,
                   directoryChain& ioChain)
{
	// Pre-order reports a directory before its entries, post-order after them. A false from the
	// visitor ends the whole walk, because each level passes it upwards.
	if (inPreOrder && !inVisitor(inRoot, true))
		return false;
	const std::string theDirectory = inRoot.empty() ? std::string("./") : inRoot;
	struct stat theRootStat;
	// Remembered so that the pop below matches a push; a root whose stat failed adds nothing to
	// the chain.
	const bool theRootKnown = ::stat(theDirectory.c_str(), &theRootStat) == 0;
	if (theRootKnown)
		ioChain.emplace_back(theRootStat.st_dev, theRootStat.st_ino);
	bool theResult = true;
	{
		// The inner block closes the directory before the post-order visit, so the visitor does
		// not meet it still open, and parents do not keep the child's stream. A directory that
		// cannot be opened is treated as having no entries.
		DirHolder theDir(::opendir(theDirectory.c_str()));
		while (theDir.itsDir)
		{
			const dirent* theEntry = ::readdir(theDir.itsDir);
			if (!theEntry)
				break;
			if (std::strcmp(theEntry->d_name, ".") == 0 || std::strcmp(theEntry->d_name, "..") == 0)
				continue;
			const std::string thePath = qvStream::addPath(theDirectory, theEntry->d_name);
			struct stat theStat;
			// stat follows links, so a link to a file is visited as a file and a dangling link is
			// skipped. Entries that are neither regular files nor directories are passed over.
			if (::stat(thePath.c_str(), &theStat) != 0)
				continue;
			if (S_ISREG(theStat.st_mode))
				theResult = inVisitor(thePath, false);
			else if (S_ISDIR(theStat.st_mode) && !isInChain(ioChain, theStat))
				theResult = walkTreeBelow(thePath, inVisitor, inPreOrder, ioChain);
			if (!theResult)
				break;
		}
	}
	// The chain holds just the directories on the present way down, so a directory reachable by
	// two separate links is visited twice, but not from inside itself.
	if (theRootKnown)
		ioChain.pop_back();
	if (!theResult)
		return false;
	return inPreOrder ? true : inVisitor(inRoot, true);
}

// Appends to ioPaths without clearing it. A directory that cannot be opened adds nothing and is
// not reported.
void findFilesBelow(const std::string& inDirectory, const std::string& inPattern, std::vector<std::string>& ioPaths,
                    bool inRecursive, directoryChain& ioChain)
{
	const std::string theDirectory = inDirectory.empty() ? std::string("./") : inDirectory;
	DirHolder theDir(::opendir(theDirectory.c_str()));
	if (!theDir.itsDir)
		return;
	struct stat theDirStat;
	const bool theDirKnown = ::stat(theDirectory.c_str(), &theDirStat) == 0;
	if (theDirKnown)
		ioChain.emplace_back(theDirStat.st_dev, theDirStat.st_ino);
	while (const dirent* theEntry = ::readdir(theDir.itsDir))
	{
		if (std::strcmp(theEntry->d_name, ".") == 0 || std::strcmp(theEntry->d_name, "..") == 0)
			continue;
		const std::string thePath = qvStream::addPath(theDirectory, theEntry->d_name);
		struct stat theStat;
		if (::stat(thePath.c_str(), &theStat) != 0)
			continue;
		if (S_ISREG(theStat.st_mode))
		{
			// The pattern is held against the bare name, not the path. With flags 0 a leading dot
			// is not special, so "*" also finds ".profile".
			if (::fnmatch(inPattern.c_str(), theEntry->d_name, 0) == 0)
				ioPaths.push_back(thePath);
		}
		else if (inRecursive && S_ISDIR(theStat.st_mode) && !isInChain(ioChain, theStat))
			findFilesBelow(thePath, inPattern, ioPaths, inRecursive, ioChain);
	}
	if (theDirKnown)
		ioChain.pop_back();
}

// Keeps a thread from being cancelled inside a scope guard's destructor.
struct NoCancel
{
	NoCancel() { ::pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &itsOldState); }
	// Puts back the earlier state instead of simply enabling cancellation, so guards can be
	// nested.
	~NoCancel() { ::pthread_setcancelstate(itsOldState, nullptr); }
	int itsOldState = PTHREAD_CANCEL_ENABLE;
};
}

// ---- Path text ----

bool qvStream::isLegalFileNameChar(un8 inChar)
{
	if (qvStringUtils::isAlphaNum(inChar))
		return true;
	// strchr also finds the terminating zero of the list, hence the separate test for 0. The '/'
	// is not in the list, so this judges single names and not whole paths.
	return inChar != 0 && std::strchr(" -.$()_", inChar) != nullptr;
}

bool qvStream::isLegalFileName(const std::string& inName)
{
	if (inName.empty())
		return false;
	for (const char theChar : inName)
		if (!isLegalFileNameChar(static_cast<un8>(theChar)))
			return false;
	return true;
}

// Replaces byte for byte, so the length stays the same: "a/b:c" becomes "a$b$c". An empty name
// stays empty and therefore still fails isLegalFileName.
void qvStream::makeFileNameLegal(std::string& ioName)
{
	for (char& theChar : ioName)
		if (!isLegalFileNameChar(static_cast<un8>(theChar)))
			theChar = '$';
}

// Makes sure of one '/' at the joint: "a" and "b", "a/" and "b", "a" and "/b", and "a/" and "/b"
// all give "a/b". A name with a leading '/' is appended like any other and does not replace the
// directory.
std::string qvStream::addPath(const std::string& inDirectory, const std::string& inName)
{
	if (inDirectory.empty())
		return inName;
	if (inName.empty())
		return inDirectory;
	const bool theDirSlash = inDirectory.back() == '/';
	const bool theNameSlash = inName.front() == '/';
	if (theDirSlash && theNameSlash)
		return inDirectory + inName.substr(1);
	if (!theDirSlash && !theNameSlash)
		return inDirectory + '/' + inName;
	return inDirectory + inName;
}

std::string qvStream::addRootDirectory(const std::string& inRoot, const std::string& inPath)
{
	if (inRoot.empty())
		return inPath;
	if (inPath.empty())
		return std::string();
	// The root goes in front of paths that fileNameQualified accepts; other paths come back
	// unchanged.
	if (fileNameQualified(inPath))
		return addPath(inRoot, inPath);
	return inPath;
}

std::string qvStream::removeRootDirectory(const std::string& inRoot, const std::string& inPath)
{
	if (inRoot.empty() || !qvStringUtils::startsWith(inPath, inRoot, false))
		return inPath;
	// The '/' after the root is kept in the result: from "/srv/a", both the root "/srv" and the
	// root "/srv/" leave "/a".
	return inPath.substr(inRoot.back() == '/' ? inRoot.size() - 1 : inRoot.size());
}

void qvStream::splitFileName(const std::string& inPath, std::string& outDirectory, std::string& outName)
{
	// Copied: the path may be one of the outputs.
	const std::string thePath(inPath);
	size_t theSplit = std::string::npos;
	if (thePath.size() >= 3)
	{
		// The search starts at the last but one character, so a trailing '/' stays with the name:
		// "/usr/lib/" gives "/usr/" and "lib/". A slash at position 0 does not split: "/ab" gives
		// an empty directory and the name "/ab". makeDirs relies on the directory part becoming
		// empty in the end.
		const size_t theSlash = thePath.rfind('/', thePath.size() - 2);
		if (theSlash != std::string::npos && theSlash > 0)
			theSplit = theSlash + 1;
	}
	if (theSplit == std::string::npos)
	{
		outDirectory.clear();
		outName = thePath;
	}
	else
	{
		outDirectory = thePath.substr(0, theSplit);
		outName = thePath.substr(theSplit);
	}
}

std::string qvStream::getFileName(const std::string& inPath)
{
	std::string theDirectory, theName;
	splitFileName(inPath, theDirectory, theName);
	return theName;
}

std::string qvStream::getPathName(const std::string& inPath)
{
	std::string theDirectory, theName;
	splitFileName(inPath, theDirectory, theName);
	return theDirectory;
}

void qvStream::splitDirectory(const std::string& inPath, std::string& outParent, std::string& outLast)
{
	// Without its trailing slash "/usr/lib/" splits into "/usr/" and "lib", where splitFileName
	// would leave "lib/".
	splitFileName(removeTrailingDirectorySeparator(inPath), outParent, outLast);
}

void qvStream::splitFileExtension(const std::string& inPath, std::string& outBase, std::string& outExtension)
{
	// Copied because the path may be one of the outputs. The last dot decides: "x.tar.gz" gives
	// "x.tar" and "gz". The dot itself is in neither part, so "x" and "x." give the same result.
	const std::string thePath(inPath);
	const size_t theDot = thePath.rfind('.');
	if (theDot == std::string::npos)
	{
		outBase = thePath;
		outExtension.clear();
	}
	else
	{
		outBase = thePath.substr(0, theDot);
		outExtension = thePath.substr(theDot + 1);
	}
}

// Unlike systemPath this also shortens "/", to an empty string.
std::string qvStream::removeTrailingDirectorySeparator(const std::string& inPath)
{
	if (!inPath.empty() && inPath.back() == '/')
		return inPath.substr(0, inPath.size() - 1);
	return inPath;
}

// ---- Working directory ----

std::string qvStream::currentDirectory()
{
	char theBuffer[4096];
	if (::getcwd(theBuffer, sizeof theBuffer))
		return theBuffer;
	// Saved at once, since the logging calls may change errno.
	const int theError = errno;
	if (qvInfoLog::checksEnabled())
	{
		qvInfoLog::assertionFailed(__FILE__, __LINE__, "false");
		qvInfoLog::log(5, "Failed to get current directory: " + errorText(theError));
	}
	return std::string();
}

bool qvStream::setCurrentDirectory(const std::string& inDirName)
{
	// An empty name is reported as a failed check when checks are on, but counts as success and
	// leaves the directory unchanged.
	if (inDirName.empty())
	{
		if (qvInfoLog::checksEnabled())
			qvInfoLog::assertionFailed(__FILE__, __LINE__, "!inDirName.empty()");
		return true;
	}
	return ::chdir(inDirName.c_str()) == 0;
}

std::string qvStream::absPath(const std::string& inPath)
{
	if (fileNameQualified(inPath))
		return inPath;
	// Joins the texts only: "..", "." and links are not resolved, and the path need not exist.
	return addPath(currentDirectory(), inPath);
}

// The previous directory is taken before the change. When the constructor throws, the destructor
// does not run, and the working directory is still the old one.
qvStream::autoDirectory::autoDirectory(const std::string& inDirectory) : itsPrevious(currentDirectory())
{
	if (inDirectory.empty() || ::chdir(inDirectory.c_str()) != 0)
		throw qvException(263, "Unable to change directory to \"$d\".", 'd', inDirectory);
}

qvStream::autoDirectory::~autoDirectory()
{
	NoCancel theNoCancel;
	// A destructor must not throw, so a failed return is logged. With no known previous directory
	// the process stays where it is.
	if (!itsPrevious.empty() && ::chdir(itsPrevious.c_str()) != 0 && qvInfoLog::wants(5))
		qvInfoLog::slog(5, "Unable to change back to directory \"%s\".", itsPrevious.c_str());
}

qvStream::autoDeleter::~autoDeleter()
{
	NoCancel theNoCancel;
	// Building the path strings can throw, and an exception leaving a destructor would end the
	// program.
	try
	{
		// lstat looks at the entry itself, so a dangling link is still found and removed. For a
		// link to a directory dirExist is true, but removeDir then removes the link and leaves its
		// target alone.
		struct stat theStat;
		if (itsPath.empty() || ::lstat(systemPath(itsPath).c_str(), &theStat) != 0)
			return;
		if (dirExist(itsPath))
			removeDir(itsPath, 0);
		else
			::unlink(systemPath(itsPath).c_str());
	}
	catch (const std::exception& theError)
	{
		if (qvInfoLog::wants(5))
			qvInfoLog::slog(5, "Unable to remove \"%s\": %s", itsPath.c_str(), theError.what());
	}
}

// ---- Directories ----

bool qvStream::makeDir(const std::string& inPath, un32 inMode)
{
	// Creates the last level only and is false when the path already exists; the umask narrows the
	// mode.
	return ::mkdir(systemPath(inPath).c_str(), static_cast<mode_t>(inMode)) == 0;
}

bool qvStream::makeDirs(const std::string& inPath, un32)
{
	if (inPath.empty() || dirExist(inPath))
		return true;
	// Parents come first. For "a/b/c" the calls go to "a/b/", then "a/", then the empty path,
	// which ends the recursion with true; the directories are made on the way back as a, a/b and
	// a/b/c.
	if (!makeDirs(getPathName(inPath), 0755))
		return false;
	return ::mkdir(systemPath(inPath).c_str(), 0755) == 0;
}

bool qvStream::dirExist(const std::string& inPath)
{
	if (inPath.empty())
		return false;
	// Tests by opening, so links are followed, and a directory the process may not read counts as
	// absent.
	DirHolder theDir(::opendir(systemPath(inPath).c_str()));
	return theDir.itsDir != nullptr;
}

bool qvStream::removeDir(const std::string& inPath, un32)
{
	const std::string thePath = systemPath(inPath);
	if (thePath.empty())
		return true;
	// As a forced recursive removal does, the root of the file system is never removed.
	if (thePath == "/")
		return false;
	bool theResult = removeEntry(AT_FDCWD, thePath.c_str());
	// Looks at the path once more: whatever is there now, even if created during the removal,
	// makes the result false. A path that was missing from the start gives true.
	struct stat theStat;
	if (::lstat(thePath.c_str(), &theStat) == 0)
		theResult = false;
	return theResult;
}

void qvStream::findAllFiles(const std::string& inDirectory, const std::string& inPattern,
                            std::vector<std::string>& ioPaths, bool inRecursive)
{
	directoryChain theChain;
	findFilesBelow(inDirectory, inPattern, ioPaths, inRecursive, theChain);
}

bool qvStream::walkTree(const std::string& inRoot, treeVisitor inVisitor, bool inPreOrder)
{
	directoryChain theChain;
	return walkTreeBelow(inRoot, std::move(inVisitor), inPreOrder, theChain);
}

// ---- Files ----

namespace
{
// Opens the path for reading, non-blocking, so that a FIFO does not wait for a writer; true when it
// opened and, with inNoDirectory, is no directory.
bool probeFile(const std::string& inPath, bool inNoDirectory)
{
	const int theFd = ::open(inPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
	if (theFd < 0)
		return false;
	struct stat theStat;
	// Asks the open descriptor rather than the path, so the answer concerns the very file that was
	// opened.
	const bool theFits = !inNoDirectory || (::fstat(theFd, &theStat) == 0 && !S_ISDIR(theStat.st_mode));
	::close(theFd);
	return theFits;
}
}

// Means "can be opened for reading": true for a readable directory, false for an existing file
// without read permission.
bool qvStream::fileExist(const std::string& inPath)
{
	return probeFile(inPath, false);
}

bool qvStream::fileReadable(const std::string& inPath)
{
	return probeFile(inPath, true);
}

bool qvStream::openInputFile(const std::string& inPath, std::ifstream& outFile, std::ios_base::openmode inMode)
{
	// Opening a stream that is already open fails, and error flags of an earlier use would spoil
	// later reads, so both are reset first.
	if (outFile.is_open())
		outFile.close();
	outFile.clear();
	outFile.open(inPath, inMode | std::ios::in);
	if (!outFile.is_open())
		return false;
	// A directory opens on this system but fails every read.
	struct stat theStat;
	if (::stat(inPath.c_str(), &theStat) != 0 || S_ISDIR(theStat.st_mode))
	{
		outFile.close();
		return false;
	}
	return true;
}

bool qvStream::removeFile(const std::string& inPath)
{
	// Removes a link rather than its target, and does not remove directories.
	return ::unlink(inPath.c_str()) == 0;
}

bool qvStream::renameFile(const std::string& inFrom, const std::string& inTo)
{
	// An existing target file is replaced in one step. Renaming across file systems fails; nothing
	// is copied instead.
	return ::rename(inFrom.c_str(), inTo.c_str()) == 0;
}

bool qvStream::getFileDateAndTime(const std::string& inPath, qvDate& outDate, qvTime& outTime)
{
	struct stat theStat;
	if (::stat(inPath.c_str(), &theStat) != 0)
		return false;
	std::tm theTime;
	if (!::gmtime_r(&theStat.st_mtime, &theTime))
		return false;
	// The time is UTC in whole seconds. tm_mon counts from 0 and tm_year from 1900, so a
	// modification time of 0 gives day 1, month 1, year 1970. Both outputs stay untouched on
	// failure.
	outDate = qvDate(static_cast<un16>(theTime.tm_mday), static_cast<un16>(theTime.tm_mon + 1),
	                 static_cast<un16>(theTime.tm_year + 1900));
	outTime = qvTime(static_cast<un16>(theTime.tm_hour), static_cast<un16>(theTime.tm_min),
	                 static_cast<un16>(theTime.tm_sec), 0);
	return true;
}

std::optional<std::pair<qvDate, qvTime>> qvStream::getFileDateAndTime(const std::string& inPath)
{
	qvDate theDate;
	qvTime theTime;
	if (!getFileDateAndTime(inPath, theDate, theTime))
		return std::nullopt;
	return std::make_pair(theDate, theTime);
}

bool qvStream::setFileDateAndTime(const std::string& inPath, const qvDate& inDate, const qvTime& inTime)
{
	const time_t theSeconds = static_cast<time_t>(qvDateTime(inDate, inTime).getTimeAsSecSince1970());
	// The first entry is the access time, the second the modification time; both get the same
	// value.
	const struct timespec theTimes[2] = {{theSeconds, 0}, {theSeconds, 0}};
	return ::utimensat(AT_FDCWD, inPath.c_str(), theTimes, 0) == 0;
}

bool qvStream::replaceFile(const std::string& inNewFile, const std::string& inTarget, const std::string& inBackup)
{
	qvDate theDate;
	qvTime theTime;
	// An empty date marks that there is no time to carry over, for example because the target does
	// not exist yet.
	if (!getFileDateAndTime(inTarget, theDate, theTime))
		theDate.clear();
	const bool theBackup = !inBackup.empty();
	// When a backup name is given the target has to exist, or this rename fails and nothing is
	// changed. Without one, the second rename overwrites the target directly.
	if (theBackup && !renameFile(inTarget, inBackup))
		return false;
	if (!renameFile(inNewFile, inTarget))
	{
		// Puts the old file back, so that a failed replacement does not leave the target missing.
		if (theBackup)
			renameFile(inBackup, inTarget);
		return false;
	}
	// The new file takes over the old one's time. Whether that worked does not affect the result,
	// as the content is already in place.
	if (!theDate.empty())
		setFileDateAndTime(inTarget, theDate, theTime);
	return true;
}

bool qvStream::readFile(const std::string& inPath, std::string& outText, bool)
{
	// Text and binary mode read the same bytes on this platform.
	return readWholeFile(inPath, outText);
}

std::string qvStream::readFile(const std::string& inPath, bool inBinary)
{
	std::string theText;
	if (!readFile(inPath, theText, inBinary))
		throw qvException(1538, "Error opening file \"$f\".", 'f', inPath);
	return theText;
}

bool qvStream::writeFile(const std::string& inPath, const std::string& inText)
{
	FdHolder theFile(openForWriting(inPath));
	if (theFile.itsFd < 0)
		return false;
	const bool theWritten = writeAll(theFile.itsFd, inText.data(), inText.size());
	// The close comes first in the condition so that it runs even after a failed write; some write
	// errors show up only there. On failure the file may be left empty or incomplete.
	return theFile.close() && theWritten;
}

bool qvStream::readFirstLine(const std::string& inPath, std::string& outLine)
{
	std::ifstream theFile(inPath, std::ios::in | std::ios::binary);
	if (!theFile.is_open())
		return false;
	std::string theLine;
	// An empty first line gives false, just like an empty file, and outLine keeps its value. A
	// final line without a newline is accepted, and a '\r' before the newline stays in the text.
	if (!std::getline(theFile, theLine) || theLine.empty())
		return false;
	outLine.swap(theLine);
	return true;
}

bool qvStream::equal(const std::string& inA, const std::string& inB)
{
	struct stat theStatA, theStatB;
	if (::stat(inA.c_str(), &theStatA) != 0 || ::stat(inB.c_str(), &theStatB) != 0)
		return false;
	// Different sizes settle the matter without reading either file.
	if (theStatA.st_size != theStatB.st_size)
		return false;
	return sameContent(inA, inB);
}

bool qvStream::equalTextFiles(const std::string& inA, const std::string& inB)
{
	// Compares byte for byte, so "a\r\n" and "a\n" differ.
	return sameContent(inA, inB);
}

bool qvStream::equalContent(const std::string& inPath, const std::string& inText, bool inBinary)
{
	// Throws when the file cannot be read, so false always means a difference. In text mode both
	// sides are converted to the same line endings before the comparison.
	std::string theContent = readFile(inPath, true);
	if (inBinary)
		return theContent == inText;
	std::string theText(inText);
	qvStringUtils::convertLineEndings(theContent, 1, false);
	qvStringUtils::convertLineEndings(theText, 1, false);
	return theContent == theText;
}

bool qvStream::copyFile(const std::string& inFrom, const std::string& inTo, bool inKeepTime)
{
	FdHolder theSource(openForReading(inFrom));
	if (theSource.itsFd < 0)
		return false;
	// Copying a file onto itself would truncate it before it is read.
	struct stat theSourceStat, theTargetStat;
	if (::fstat(theSource.itsFd, &theSourceStat) != 0)
		return false;
	// Device and inode are compared rather than paths, which also catches hard links and symbolic
	// links to the source. This must come before openForWriting, which empties the target.
	if (::stat(inTo.c_str(), &theTargetStat) == 0 && theTargetStat.st_dev == theSourceStat.st_dev &&
	    theTargetStat.st_ino == theSourceStat.st_ino)
		return false;
	FdHolder theTarget(openForWriting(inTo));
	if (theTarget.itsFd < 0)
		return false;
	std::unique_ptr<char[]> theBuffer(new char[kCopyBufferSize]);
	for (;;)
	{
		const ssize_t theCount = readSome(theSource.itsFd, theBuffer.get(), kCopyBufferSize);
		if (theCount < 0)
			return false;
		if (theCount == 0)
			break;
		if (!writeAll(theTarget.itsFd, theBuffer.get(), static_cast<size_t>(theCount)))
			return false;
	}
	// Closed before the time is set, because writing would renew the modification time. An earlier
	// failure leaves a partly written target behind.
	if (!theTarget.close())
		return false;
	if (!inKeepTime)
		return true;
	qvDate theDate;
	qvTime theTime;
	return getFileDateAndTime(inFrom, theDate, theTime) && setFileDateAndTime(inTo, theDate, theTime);
}

std::string qvStream::CopyTreeHelper::destinationOf(const std::string& inPath) const
{
	// The '/' on both sides keeps the match to whole names: with "/src" and "/dst", "/src/x" maps
	// to "/dst/x", while "/srcs/x" does not begin with "/src/".
	return qvStringUtils::replaceMatchedString(inPath, itsFrom + '/', itsTo + '/', qvStringUtils::match_startsWith,
	                                           false);
}

bool qvStream::CopyTreeHelper::operator()(const std::string& inPath, bool inIsDirectory) const
{
	if (inIsDirectory)
	{
		// The added '/' lets the source root itself match the prefix: "/src/" becomes "/dst/".
		const std::string theDirectory = destinationOf(inPath + '/');
		return dirExist(theDirectory) || makeDirs(theDirectory, 0755);
	}
	return copyFile(inPath, destinationOf(inPath), false);
}

namespace
{
// The walk of copyTree: like walkTree in pre-order, but entries are classified without following
// symbolic links, and a link is recreated in the destination instead of being entered.
bool copyTreeBelow(const std::string& inDirectory, const qvStream::CopyTreeHelper& inHelper)
{
	// The destination directory has to exist before files and links can be put into it.
	if (!inHelper(inDirectory, true))
		return false;
	DirHolder theDir(::opendir(inDirectory.c_str()));
	while (theDir.itsDir)
	{
		const dirent* theEntry = ::readdir(theDir.itsDir);
		if (!theEntry)
			break;
		if (std::strcmp(theEntry->d_name, ".") == 0 || std::strcmp(theEntry->d_name, "..") == 0)
			continue;
		const std::string thePath = qvStream::addPath(inDirectory, theEntry->d_name);
		struct stat theStat;
		// An entry that vanished since it was listed is skipped. Other kinds, such as FIFOs and
		// sockets, are passed over with theResult still true.
		if (::lstat(thePath.c_str(), &theStat) != 0)
			continue;
		bool theResult = true;
		if (S_ISREG(theStat.st_mode))
			theResult = inHelper(thePath, false);
		else if (S_ISDIR(theStat.st_mode))
			theResult = copyTreeBelow(thePath, inHelper);
		else if (S_ISLNK(theStat.st_mode))
		{
			std::string theTarget;
			const std::string theLink = inHelper.destinationOf(thePath);
			struct stat theExisting;
			// A link or file already at the place is replaced, as copying a file replaces its content.
			if (::lstat(theLink.c_str(), &theExisting) == 0 && !S_ISDIR(theExisting.st_mode))
				::unlink(theLink.c_str());
			// The link's text is taken over unchanged, so a relative link in the copy is resolved
			// from its new place.
			theResult = qvStream::readSymbolicLink(thePath, theTarget) &&
			            qvStream::createSymbolicLink(theLink, theTarget);
		}
		// The first failure ends the copy; what was copied before it stays.
		if (!theResult)
			return false;
	}
	return true;
}
}

bool qvStream::copyTree(const std::string& inFrom, const std::string& inTo)
{
	// The roots are taken without a trailing '/', so that the paths of the walk start with them.
	const std::string theFrom = systemPath(inFrom);
	return copyTreeBelow(theFrom.empty() ? std::string("./") : theFrom, CopyTreeHelper{theFrom, systemPath(inTo)});
}

// ---- Symbolic links ----

bool qvStream::readSymbolicLink(const std::string& inPath, std::string& outTarget)
{
	char theBuffer[4096];
	const ssize_t theLength = ::readlink(inPath.c_str(), theBuffer, sizeof theBuffer);
	if (theLength < 0)
	{
		const int theError = errno;
		if (qvInfoLog::wants(6))
			qvInfoLog::slog(6, "Unable to read a symbolic link \"%s\": (%d) \"%s\".", inPath.c_str(), theError,
			                errorText(theError).c_str());
		return false;
	}
	// readlink writes no terminating zero, so the length has to come from its result.
	outTarget.assign(theBuffer, static_cast<size_t>(theLength));
	return true;
}

bool qvStream::isSymbolicLink(const std::string& inPath)
{
	std::string theTarget;
	// False for a missing path as well as for an ordinary file; both cases also write the log line
	// of readSymbolicLink when level 6 is wanted.
	return readSymbolicLink(inPath, theTarget);
}

bool qvStream::createSymbolicLink(const std::string& inLinkPath, const std::string& inTarget)
{
	// The target need not exist, but the link path must still be free.
	if (::symlink(inTarget.c_str(), inLinkPath.c_str()) == 0)
		return true;
	const int theError = errno;
	if (qvInfoLog::wants(6))
		qvInfoLog::slog(6, "Unable to create a symbolic link \"%s\" to \"%s\". (%u) %s", inLinkPath.c_str(),
		                inTarget.c_str(), static_cast<unsigned>(theError), errorText(theError).c_str());
	return false;
}

// ---- Space ----

bool qvStream::deviceStatistics(const std::string& inPath, qvDeviceStatistics& outStatistics)
{
	// Asks about the containing directory, so the file itself need not exist yet. An empty path or
	// a missing directory falls back to the working directory, and itsDirectory shows which one
	// was used, even when the result is false.
	const std::string theDirectory = getPathName(absPath(inPath));
	outStatistics.itsDirectory = !inPath.empty() && dirExist(theDirectory) ? theDirectory : currentDirectory();
	struct statvfs theStat;
	if (::statvfs(outStatistics.itsDirectory.c_str(), &theStat) != 0)
		return false;
	// Widened before multiplying: 2000000 blocks of 4096 bytes are 8192000000 bytes, more than 32
	// bits hold. f_bfree includes blocks reserved for privileged processes, f_bavail does not.
	outStatistics.itsTotalBytes = static_cast<un64>(theStat.f_blocks) * theStat.f_frsize;
	outStatistics.itsFreeBytes = static_cast<un64>(theStat.f_bfree) * theStat.f_frsize;
	outStatistics.itsAvailableBytes = static_cast<un64>(theStat.f_bavail) * theStat.f_frsize;
	return true;
}

// ---- Temporary files ----

std::string qvStream::getTempPath()
{
	const char* theValue = std::getenv("TMPDIR");
	return theValue ? std::string(theValue) : std::string("/tmp");
}

std::string qvStream::getTempFilename(const std::string& inDirectory, const std::string& inTemplate)
{
	std::string thePath = addPath(inDirectory, inTemplate.empty() ? std::string("qvtmpXXXXXX") : inTemplate);
	if (thePath.size() > 4095)
		thePath.resize(4095);
	// mkostemp writes the chosen name over the X characters, so it needs a changeable,
	// zero-terminated buffer. The template has to end in "XXXXXX", otherwise the call fails and
	// the result is empty.
	std::vector<char> theBuffer(thePath.begin(), thePath.end());
	theBuffer.push_back('\0');
	const int theFd = ::mkostemp(theBuffer.data(), O_CLOEXEC);
	if (theFd < 0)
		return std::string();
	::close(theFd);
	// The empty file stays on disk to keep the name reserved, and removing it is up to the caller.
	return std::string(theBuffer.data());
}

// ---- Start-up information ----

void qvStream::setStartupFileAndDirectory(const std::string& inPath)
{
	itsStartupFileAndDirectory = inPath;
	// "/opt/app/tool" gives the directory "/opt/app/" and the name "tool"; a bare "tool" gives an
	// empty directory.
	splitFileName(inPath, itsStartupDirectory, itsStartupFileName);
}
