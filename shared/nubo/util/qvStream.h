// The file-system functions of the system: paths, the working directory, directories, files and
// whole trees, symbolic links, file times, free space, temporary files and the start-up path.
// Paths are POSIX paths with '/' as the only separator.
#pragma once

#include <functional>
#include <ios>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "qvTypes.h"
#include "util/qvDate.h"
#include "util/qvTime.h"

// The space of the file system that holds a directory.
struct qvDeviceStatistics
{
	std::string itsDirectory;   // the absolute directory examined
	un64 itsTotalBytes = 0;
	un64 itsFreeBytes = 0;
	un64 itsAvailableBytes = 0;   // free to unprivileged users
};

class qvStream
{
public:
	qvStream() = delete;

	// Called for every directory and regular file of a walked tree; false ends the walk.
	typedef std::function<bool(const std::string& inPath, bool inIsDirectory)> treeVisitor;

	// ---- Path text ----
	static bool isDirectorySeparator(char inChar) { return inChar == '/'; }
	static bool fileNameQualified(const std::string& inPath) { return !inPath.empty() && inPath[0] == '/'; }
	static bool isLegalFileNameChar(un8 inChar);
	static bool isLegalFileName(const std::string& inName);
	// Replaces every illegal character by '$'.
	static void makeFileNameLegal(std::string& ioName);
	// The two joined with exactly one '/' between them.
	static std::string addPath(const std::string& inDirectory, const std::string& inName);
	// An absolute path re-rooted below inRoot; a relative path unchanged.
	static std::string addRootDirectory(const std::string& inRoot, const std::string& inPath);
	static std::string removeRootDirectory(const std::string& inRoot, const std::string& inPath);
	// Splits after the last '/' that is neither the first nor the last character; the directory
	// keeps its trailing '/'.
	static void splitFileName(const std::string& inPath, std::string& outDirectory, std::string& outName);
	static std::string getFileName(const std::string& inPath);
	static std::string getPathName(const std::string& inPath);
	// splitFileName of the path without its trailing '/'.
	static void splitDirectory(const std::string& inPath, std::string& outParent, std::string& outLast);
	// Splits at the last '.' of the path.
	static void splitFileExtension(const std::string& inPath, std::string& outBase, std::string& outExtension);
	static std::string removeTrailingDirectorySeparator(const std::string& inPath);

	// ---- Working directory ----
	static std::string currentDirectory();
	static bool setCurrentDirectory(const std::string& inDirName);
	static std::string absPath(const std::string& inPath);

	// Changes the working directory and changes back on destruction; throws 263 when the
	// change fails.
	class autoDirectory
	{
	public:
		explicit autoDirectory(const std::string& inDirectory);
		autoDirectory(const autoDirectory&) = delete;
		autoDirectory& operator=(const autoDirectory&) = delete;
		virtual ~autoDirectory();

	private:
		std::string itsPrevious;
	};

	// Removes a path on destruction: a directory with everything below it, anything else unlinked.
	class autoDeleter
	{
	public:
		explicit autoDeleter(const std::string& inPath) : itsPath(inPath) {}
		autoDeleter(const autoDeleter&) = delete;
		autoDeleter& operator=(const autoDeleter&) = delete;
		virtual ~autoDeleter();

		const std::string& getPath() const { return itsPath; }

	private:
		std::string itsPath;
	};

	// ---- Directories ----
	static bool makeDir(const std::string& inPath, un32 inMode);
	// Makes the missing directories of the path, each with mode 0755.
	static bool makeDirs(const std::string& inPath, un32 inMode);
	static bool dirExist(const std::string& inPath);
	// Removes the path and everything below it without following symbolic links; true when the
	// path is gone afterwards (a missing path included).
	static bool removeDir(const std::string& inPath, un32 inMode = 0);
	// Appends the regular files whose names match the shell wildcard pattern.
	static void findAllFiles(const std::string& inDirectory, const std::string& inPattern,
	                         std::vector<std::string>& ioPaths, bool inRecursive);
	static bool walkTree(const std::string& inRoot, treeVisitor inVisitor, bool inPreOrder);

	// ---- Files ----
	static bool fileExist(const std::string& inPath);
	// Whether the path opens for reading and is no directory (a FIFO is not waited for): what
	// openInputFile opens.
	static bool fileReadable(const std::string& inPath);
	// Opens a named file for reading (inMode gains std::ios::in); false, with the stream closed, when
	// the path does not open or is a directory, which opens on this system but fails every read.
	static bool openInputFile(const std::string& inPath, std::ifstream& outFile, std::ios_base::openmode inMode);
	static bool removeFile(const std::string& inPath);
	static bool renameFile(const std::string& inFrom, const std::string& inTo);
	// The modification time in UTC (whole seconds).
	static bool getFileDateAndTime(const std::string& inPath, qvDate& outDate, qvTime& outTime);
	static std::optional<std::pair<qvDate, qvTime>> getFileDateAndTime(const std::string& inPath);
	// Sets the access and the modification time.
	static bool setFileDateAndTime(const std::string& inPath, const qvDate& inDate, const qvTime& inTime);
	// Puts inNewFile in the place of inTarget, keeping inTarget's time stamp; with a backup name the
	// old target is kept under that name.
	static bool replaceFile(const std::string& inNewFile, const std::string& inTarget, const std::string& inBackup);
	static bool readFile(const std::string& inPath, std::string& outText, bool inBinary);
	static bool readFile(const std::string& inPath, std::string& outText) { return readFile(inPath, outText, true); }
	// Throws 1538 when the file cannot be read.
	static std::string readFile(const std::string& inPath, bool inBinary);
	static bool writeFile(const std::string& inPath, const std::string& inText);
	// The first line without its '\n'; false when it is empty.
	static bool readFirstLine(const std::string& inPath, std::string& outLine);
	static bool equal(const std::string& inA, const std::string& inB);
	static bool equalTextFiles(const std::string& inA, const std::string& inB);
	// Compares the file with the text, byte for byte or after converting both to LF line ends;
	// throws 1538 when the file cannot be read.
	static bool equalContent(const std::string& inPath, const std::string& inText, bool inBinary);
	// Copies all bytes; false when a file cannot be opened, read or written, or, with inKeepTime,
	// when the source's time cannot be read or set on the copy.
	static bool copyFile(const std::string& inFrom, const std::string& inTo, bool inKeepTime);
	// Copies the tree below inFrom to inTo, making the directories with mode 0755. Symbolic links
	// inside the tree are not followed: they are copied as links with the same target text.
	static bool copyTree(const std::string& inFrom, const std::string& inTo);

	// The visitor of copyTree.
	struct CopyTreeHelper
	{
		std::string itsFrom;
		std::string itsTo;
		bool operator()(const std::string& inPath, bool inIsDirectory) const;
		// The place of a source path in the destination tree.
		std::string destinationOf(const std::string& inPath) const;
	};

	// ---- Symbolic links ----
	static bool readSymbolicLink(const std::string& inPath, std::string& outTarget);
	static bool isSymbolicLink(const std::string& inPath);
	static bool createSymbolicLink(const std::string& inLinkPath, const std::string& inTarget);

	// ---- Space ----
	static bool deviceStatistics(const std::string& inPath, qvDeviceStatistics& outStatistics);

	// ---- Temporary files ----
	// $TMPDIR when it is set, else "/tmp".
	static std::string getTempPath();
	// Creates an empty file with a unique name from the template (default "qvtmpXXXXXX", the six
	// X replaced) in the directory, mode 0600, and returns its path; the caller removes it. The
	// result is empty when no file could be created.
	static std::string getTempFilename(const std::string& inDirectory, const std::string& inTemplate = kEmptyString);

	// ---- Start-up information ----
	static void setStartupFileAndDirectory(const std::string& inPath);
	static const std::string& getStartupFileAndDirectory() { return itsStartupFileAndDirectory; }
	static const std::string& getStartupDirectory() { return itsStartupDirectory; }
	static const std::string& getStartupFileName() { return itsStartupFileName; }
	static void initStartupInformation() {}

private:
	static std::string itsStartupFileAndDirectory;
	static std::string itsStartupDirectory;
	static std::string itsStartupFileName;
};
