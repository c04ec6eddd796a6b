/*
 * Runs the qvStream functions on real files and compares the results with what the system calls
 * report. Tests that touch files each work in their own qvTempDirectory, so they share no paths.
 * The environment, the file mask and the working directory belong to the whole process, so guard
 * objects change them and put them back at the end of their scope. The small helpers look at the
 * file system without going through qvStream, so that a fault there cannot hide itself. Several
 * tests plant links, FIFOs or /dev/full to reach cases that ordinary files do not show.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "messages/qvException.h"
#include "support/qvTempDirectory.h"
#include "util/qvStream.h"

namespace
{
// Sets an environment variable for the life of the object and restores the old state after it.
class EnvironmentSetting
{
public:
	// A null inValue removes the variable, while "" sets it to an empty text. The TMPDIR test
	// depends on that difference.
	EnvironmentSetting(const char* inName, const char* inValue) : itsName(inName)
	{
		// The old text is copied before setenv runs, because the pointer from getenv may not stay
		// valid after the environment changes.
		if (const char* theOld = std::getenv(inName))
			itsOld = theOld;
		if (inValue)
			::setenv(inName, inValue, 1);
		else
			::unsetenv(inName);
	}
	~EnvironmentSetting()
	{
		if (itsOld)
			::setenv(itsName.c_str(), itsOld->c_str(), 1);
		else
			::unsetenv(itsName.c_str());
	}

private:
	std::string itsName;
	// Empty optional means the variable was not set. An empty string means it was set to nothing,
	// and the destructor restores each state as it was.
	std::optional<std::string> itsOld;
};

// A known file-creation mask for the tests that check modes.
class UmaskSetting
{
public:
	// umask returns the previous mask, so one call both sets the new one and saves the old. A mask
	// of 022 turns a requested 0777 into 0755.
	explicit UmaskSetting(mode_t inMask) : itsOld(::umask(inMask)) {}
	~UmaskSetting() { ::umask(itsOld); }

private:
	mode_t itsOld;
};

// Gives the permission bits together with setuid, setgid and sticky, for a link those of the link
// itself. A path that cannot be examined gives 0, which matches none of the modes expected here.
mode_t modeOf(const std::string& inPath)
{
	struct stat theStat;
	return ::lstat(inPath.c_str(), &theStat) == 0 ? (theStat.st_mode & 07777) : 0;
}

// Uses lstat, so a dangling link still counts as existing. With stat, a link left behind after its
// target is gone would look removed.
bool exists(const std::string& inPath)
{
	struct stat theStat;
	return ::lstat(inPath.c_str(), &theStat) == 0;
}

// Follows links, unlike the two helpers above. The result 0 stands for failure, so it looks the
// same as a file stamped at the epoch.
time_t modificationTime(const std::string& inPath)
{
	struct stat theStat;
	return ::stat(inPath.c_str(), &theStat) == 0 ? theStat.st_mtime : 0;
}

// Sets the access and the modification time to the same whole second. A failing ASSERT leaves only
// this function; the calling test runs on.
void setModificationTime(const std::string& inPath, time_t inTime)
{
	const struct utimbuf theTimes = {inTime, inTime};
	ASSERT_EQ(::utime(inPath.c_str(), &theTimes), 0);
}
}

TEST(qvStream, PathTextEdgeCases)
{
	struct JoinCase
	{
		const char* itsDirectory;
		const char* itsName;
		const char* itsExpected;
	};
	// Exactly one '/' stands between two non-empty parts, however many of them bring their own:
	// "/a/" and "/b" give "/a/b". An empty part adds no separator, so "/a" and "" stay "/a".
	const JoinCase kJoins[] = {{"/a", "b", "/a/b"}, {"/a/", "/b", "/a/b"}, {"/a", "/b", "/a/b"}, {"/a/", "b", "/a/b"},
	                           {"", "b", "b"},      {"/a", "", "/a"},      {"", "", ""}};
	for (const auto& theCase : kJoins)
		EXPECT_EQ(qvStream::addPath(theCase.itsDirectory, theCase.itsName), theCase.itsExpected)
		    << theCase.itsDirectory << " + " << theCase.itsName;

	struct SplitCase
	{
		const char* itsPath;
		const char* itsDirectory;
		const char* itsName;
	};
	// The split comes after the last '/', which stays with the directory. A '/' at the very start
	// or the very end does not count: "/etc" has no directory part, and "a/b/" splits into "a/"
	// and "b/". Repeated separators are kept, as in "/a//".
	const SplitCase kSplits[] = {{"/etc/passwd", "/etc/", "passwd"},
	                             {"/etc", "", "/etc"},
	                             {"a/b/", "a/", "b/"},
	                             {"x", "", "x"},
	                             {"/", "", "/"},
	                             {"", "", ""},
	                             {"a/b", "a/", "b"},
	                             {"/a//b", "/a//", "b"}};
	for (const auto& theCase : kSplits)
	{
		// The junk shows that both outputs are overwritten even when a part is empty.
		std::string theDirectory = "junk", theName = "junk";
		qvStream::splitFileName(theCase.itsPath, theDirectory, theName);
		EXPECT_EQ(theDirectory, theCase.itsDirectory) << theCase.itsPath;
		EXPECT_EQ(theName, theCase.itsName) << theCase.itsPath;
		EXPECT_EQ(qvStream::getPathName(theCase.itsPath), theCase.itsDirectory);
		EXPECT_EQ(qvStream::getFileName(theCase.itsPath), theCase.itsName);
	}
	// The input may be one of the outputs.
	std::string thePath = "/var/log/x.log", theName;
	qvStream::splitFileName(thePath, thePath, theName);
	EXPECT_EQ(thePath, "/var/log/");
	EXPECT_EQ(theName, "x.log");

	std::string theParent, theLast;
	// The trailing '/' is dropped before the split, so the last part is "log". By the table above,
	// splitFileName would keep it as "log/".
	qvStream::splitDirectory("/var/log/", theParent, theLast);
	EXPECT_EQ(theParent, "/var/");
	EXPECT_EQ(theLast, "log");

	std::string theBase, theExtension;
	// The dot is looked for in the whole text and not just in the last part, so a dot in a
	// directory name splits there. The dot itself ends up in neither output.
	qvStream::splitFileExtension("dir.d/file", theBase, theExtension);
	EXPECT_EQ(theBase, "dir");
	EXPECT_EQ(theExtension, "d/file");
	qvStream::splitFileExtension("noext", theBase, theExtension);
	EXPECT_EQ(theBase, "noext");
	EXPECT_EQ(theExtension, "");

	// Only a path that starts with '/' gets the root in front; relative and empty paths come back
	// unchanged.
	EXPECT_EQ(qvStream::addRootDirectory("/jail", "/etc/x"), "/jail/etc/x");
	EXPECT_EQ(qvStream::addRootDirectory("/jail", "etc/x"), "etc/x");
	EXPECT_EQ(qvStream::addRootDirectory("/jail", ""), "");
	EXPECT_EQ(qvStream::addRootDirectory("", "/etc/x"), "/etc/x");
	// The prefix is compared without regard to case, and a '/' at the end of the root does not
	// swallow the one that begins the result. A path outside the root comes back whole.
	EXPECT_EQ(qvStream::removeRootDirectory("/Jail/", "/jail/etc"), "/etc");
	EXPECT_EQ(qvStream::removeRootDirectory("/jail", "/jail/etc"), "/etc");
	EXPECT_EQ(qvStream::removeRootDirectory("/other", "/jail/etc"), "/jail/etc");
	EXPECT_EQ(qvStream::removeRootDirectory("", "/jail/etc"), "/jail/etc");
	EXPECT_EQ(qvStream::removeTrailingDirectorySeparator("/a/b/"), "/a/b");
	EXPECT_EQ(qvStream::removeTrailingDirectorySeparator("/a/b"), "/a/b");

	std::string theLegal = "a:b/c";
	qvStream::makeFileNameLegal(theLegal);
	EXPECT_EQ(theLegal, "a$b$c");
	EXPECT_TRUE(qvStream::isLegalFileName("My file (1)_$.-x"));
	EXPECT_FALSE(qvStream::isLegalFileName(""));
	EXPECT_FALSE(qvStream::isLegalFileName("a*b"));
	// The length is given because construction from the bare literal would stop at the null byte
	// and test only "a", which is legal.
	EXPECT_FALSE(qvStream::isLegalFileName(std::string("a\0b", 3)));
	EXPECT_TRUE(qvStream::fileNameQualified("/x"));
	EXPECT_FALSE(qvStream::fileNameQualified("x"));
	EXPECT_FALSE(qvStream::fileNameQualified(""));
}

TEST(qvStream, StartupInformationIsSplit)
{
	qvStream::setStartupFileAndDirectory("/usr/sbin/qvupdaterd");
	EXPECT_EQ(qvStream::getStartupFileAndDirectory(), "/usr/sbin/qvupdaterd");
	EXPECT_EQ(qvStream::getStartupDirectory(), "/usr/sbin/");
	EXPECT_EQ(qvStream::getStartupFileName(), "qvupdaterd");
	// A name without '/' has to clear the directory kept from the first call, not leave
	// "/usr/sbin/" in place. The values are shared by the process and stay set after this test.
	qvStream::setStartupFileAndDirectory("qvcmd");
	EXPECT_EQ(qvStream::getStartupDirectory(), "");
	EXPECT_EQ(qvStream::getStartupFileName(), "qvcmd");
}

TEST(qvStream, TemporaryFilesAreCreatedUnderTmpdirWithMode0600)
{
	qvTempDirectory theDir;
	{
		EnvironmentSetting theUnset("TMPDIR", nullptr);
		EXPECT_EQ(qvStream::getTempPath(), "/tmp");
	}
	{
		// A variable that is set but empty is returned as it is; "/tmp" stands in only when the
		// variable is missing.
		EnvironmentSetting theEmpty("TMPDIR", "");
		EXPECT_EQ(qvStream::getTempPath(), "");
	}
	EnvironmentSetting theTmpdir("TMPDIR", theDir.path().c_str());
	ASSERT_EQ(qvStream::getTempPath(), theDir.path());

	const std::string theFirst = qvStream::getTempFilename(qvStream::getTempPath());
	// An empty template means the same as none: both calls use the "qvtmp" prefix.
	const std::string theSecond = qvStream::getTempFilename(qvStream::getTempPath(), "");
	for (const auto& thePath : {theFirst, theSecond})
	{
		ASSERT_EQ(qvStream::getPathName(thePath), theDir.path() + "/");
		const std::string theName = qvStream::getFileName(thePath);
		// Five letters of "qvtmp" and six characters in place of the X's make 11.
		ASSERT_EQ(theName.size(), 11u) << theName;
		EXPECT_EQ(theName.substr(0, 5), "qvtmp");
		EXPECT_NE(theName, "qvtmpXXXXXX");
		struct stat theStat;
		// The file itself must exist already, since a mere name could be taken by another process
		// before its first use.
		ASSERT_EQ(::lstat(thePath.c_str(), &theStat), 0);
		EXPECT_TRUE(S_ISREG(theStat.st_mode));
		EXPECT_EQ(theStat.st_mode & 07777, 0600u);
		EXPECT_EQ(theStat.st_size, 0);
	}
	EXPECT_NE(theFirst, theSecond);

	// A template of its own, and templates that cannot work.
	const std::string theOwn = qvStream::getTempFilename(theDir.path(), "pkgXXXXXX");
	EXPECT_EQ(qvStream::getFileName(theOwn).substr(0, 3), "pkg");
	EXPECT_TRUE(exists(theOwn));
	// The empty string is the failure result, here for a template without X's to replace and then
	// for a directory that does not exist.
	EXPECT_EQ(qvStream::getTempFilename(theDir.path(), "noXs"), "");
	EXPECT_EQ(qvStream::getTempFilename(theDir / "missing", ""), "");
}

TEST(qvStream, ReadingAndWritingFiles)
{
	qvTempDirectory theDir;
	const std::string thePath = theDir / "data.bin";
	// The length of 7 keeps the bytes after the null. The CR LF pair and the 0xff would show up
	// any translation of line ends or characters.
	const std::string theBinary("a\0b\r\nc\xff", 7);
	ASSERT_TRUE(qvStream::writeFile(thePath, theBinary));
	std::string theText = "old";
	ASSERT_TRUE(qvStream::readFile(thePath, theText, true));
	EXPECT_EQ(theText, theBinary);
	// This overload returns the text itself. The bytes are the same with false as with true above,
	// so neither value translates line ends.
	EXPECT_EQ(qvStream::readFile(thePath, false), theBinary);
	// Writing truncates.
	ASSERT_TRUE(qvStream::writeFile(thePath, "x"));
	EXPECT_EQ(qvTempDirectory::read(thePath), "x");

	const std::string theEmpty = qvTempDirectory::write(theDir / "empty", "");
	// Reading an empty file succeeds and clears the old text, whereas the failed open below leaves
	// the text alone.
	theText = "old";
	EXPECT_TRUE(qvStream::readFile(theEmpty, theText));
	EXPECT_EQ(theText, "");

	const std::string theMissing = theDir / "missing";
	theText = "kept";
	EXPECT_FALSE(qvStream::readFile(theMissing, theText, true));
	EXPECT_EQ(theText, "kept");
	try
	{
		// With the text as its return value, this overload has no room for a false result, so it
		// throws.
		qvStream::readFile(theMissing, true);
		ADD_FAILURE() << "no exception";
	}
	catch (const qvException& theError)
	{
		EXPECT_EQ(theError.code(), 1538);
		EXPECT_STREQ(theError.what(), ("Error opening file \"" + theMissing + "\".").c_str());
	}
	// Writing does not create missing parent directories.
	EXPECT_FALSE(qvStream::writeFile(theDir / "no/such/dir", "x"));
	// A directory opens but cannot be read.
	EXPECT_FALSE(qvStream::readFile(theDir.path(), theText, true));
	// Write errors are reported.
	EXPECT_FALSE(qvStream::writeFile("/dev/full", "x"));

	std::string theLine = "kept";
	EXPECT_TRUE(qvStream::readFirstLine(qvTempDirectory::write(theDir / "lines", "first\nsecond\n"), theLine));
	EXPECT_EQ(theLine, "first");
	EXPECT_TRUE(qvStream::readFirstLine(qvTempDirectory::write(theDir / "one", "only"), theLine));
	EXPECT_EQ(theLine, "only");
	// False covers an empty first line as well as an empty or missing file, so a caller cannot
	// tell these apart by the result.
	EXPECT_FALSE(qvStream::readFirstLine(qvTempDirectory::write(theDir / "blank", "\nsecond\n"), theLine));
	EXPECT_FALSE(qvStream::readFirstLine(theEmpty, theLine));
	EXPECT_FALSE(qvStream::readFirstLine(theMissing, theLine));

	EXPECT_TRUE(qvStream::fileExist(thePath));
	EXPECT_TRUE(qvStream::fileExist(theDir.path()));
	EXPECT_FALSE(qvStream::fileExist(theMissing));
	// A FIFO does not block the test.
	ASSERT_EQ(::mkfifo((theDir / "fifo").c_str(), 0600), 0);
	// Opening a FIFO for reading normally waits for a writer, so the existence check must not
	// depend on such an open.
	EXPECT_TRUE(qvStream::fileExist(theDir / "fifo"));

	EXPECT_TRUE(qvStream::renameFile(thePath, theDir / "renamed"));
	EXPECT_FALSE(qvStream::fileExist(thePath));
	EXPECT_TRUE(qvStream::removeFile(theDir / "renamed"));
	// Removing a missing file is a failure here, unlike removeDir, which accepts a missing path.
	EXPECT_FALSE(qvStream::removeFile(theDir / "renamed"));
}

TEST(qvStream, ComparingFiles)
{
	qvTempDirectory theDir;
	const std::string theA = qvTempDirectory::write(theDir / "a", "line1\r\nline2\r\n");
	const std::string theSame = qvTempDirectory::write(theDir / "same", "line1\r\nline2\r\n");
	// The first 14 bytes equal all of theA, so a comparison that stopped at the end of the shorter
	// file would call them equal. The text comparison is tried in both orders for the same reason.
	const std::string theLonger = qvTempDirectory::write(theDir / "longer", "line1\r\nline2\r\nmore");
	// Same length as theA with one digit changed, so comparing sizes is not enough.
	const std::string theOther = qvTempDirectory::write(theDir / "other", "line1\r\nline3\r\n");
	EXPECT_TRUE(qvStream::equal(theA, theSame));
	EXPECT_FALSE(qvStream::equal(theA, theLonger));
	EXPECT_FALSE(qvStream::equal(theA, theOther));
	EXPECT_FALSE(qvStream::equal(theA, theDir / "missing"));
	EXPECT_TRUE(qvStream::equalTextFiles(theA, theSame));
	EXPECT_FALSE(qvStream::equalTextFiles(theA, theLonger));
	EXPECT_FALSE(qvStream::equalTextFiles(theLonger, theA));
	EXPECT_FALSE(qvStream::equalTextFiles(theA, theDir / "missing"));

	// With true the bytes must match exactly. With false CR LF, LF and CR count as the same line
	// end, but a missing last line end is still a difference.
	EXPECT_TRUE(qvStream::equalContent(theA, "line1\r\nline2\r\n", true));
	EXPECT_FALSE(qvStream::equalContent(theA, "line1\nline2\n", true));
	EXPECT_TRUE(qvStream::equalContent(theA, "line1\nline2\n", false));
	EXPECT_TRUE(qvStream::equalContent(theA, "line1\rline2\r", false));
	EXPECT_FALSE(qvStream::equalContent(theA, "line1\nline2", false));
	// A file that cannot be opened throws here, while equal and equalTextFiles return false for
	// it.
	EXPECT_THROW(qvStream::equalContent(theDir / "missing", "", true), qvException);
}

TEST(qvStream, FileTimes)
{
	qvTempDirectory theDir;
	const std::string thePath = qvTempDirectory::write(theDir / "f", "x");
	ASSERT_TRUE(qvStream::setFileDateAndTime(thePath, qvDate(5, 3, 2024), qvTime(10, 30, 5, 0)));
	// This is 5 March 2024, 10:30:05 UTC, which shows that the date takes the day before the month
	// and that the time is not read as local time.
	EXPECT_EQ(modificationTime(thePath), 1709634605);
	qvDate theDate;
	// The starting values differ from the expected ones in each field, so a field left unset would
	// be noticed, the fourth included.
	qvTime theTime(1, 2, 3, 4);
	ASSERT_TRUE(qvStream::getFileDateAndTime(thePath, theDate, theTime));
	EXPECT_EQ(theDate, qvDate(5, 3, 2024));
	EXPECT_EQ(theTime, qvTime(10, 30, 5, 0));
	const auto theStamp = qvStream::getFileDateAndTime(thePath);
	ASSERT_TRUE(theStamp.has_value());
	EXPECT_EQ(theStamp->first, qvDate(5, 3, 2024));
	// The overload without outputs reports failure by an empty optional instead of false.
	EXPECT_FALSE(qvStream::getFileDateAndTime(theDir / "missing").has_value());
	EXPECT_FALSE(qvStream::getFileDateAndTime(theDir / "missing", theDate, theTime));
	EXPECT_FALSE(qvStream::setFileDateAndTime(theDir / "missing", theDate, theTime));
}

TEST(qvStream, ReplaceFileKeepsTheTargetsTimeAndRestoresTheBackup)
{
	qvTempDirectory theDir;
	const std::string theTarget = qvTempDirectory::write(theDir / "target", "old");
	const std::string theNew = qvTempDirectory::write(theDir / "new", "new");
	// A fixed time in the past cannot be mistaken for the moment at which the new file was
	// written.
	setModificationTime(theTarget, 1700000000);
	ASSERT_TRUE(qvStream::replaceFile(theNew, theTarget, theDir / "backup"));
	EXPECT_EQ(qvTempDirectory::read(theTarget), "new");
	EXPECT_EQ(qvTempDirectory::read(theDir / "backup"), "old");
	EXPECT_EQ(modificationTime(theTarget), 1700000000);
	// The new file is moved into place and not copied, so its old name is gone.
	EXPECT_FALSE(exists(theNew));

	// The new file is missing: nothing changes, and the backup goes back into place.
	EXPECT_FALSE(qvStream::replaceFile(theDir / "absent", theTarget, ""));
	EXPECT_EQ(qvTempDirectory::read(theTarget), "new");
	// With a backup path, a failure must leave neither a missing target nor a stray backup2.
	EXPECT_FALSE(qvStream::replaceFile(theDir / "absent", theTarget, theDir / "backup2"));
	EXPECT_EQ(qvTempDirectory::read(theTarget), "new");
	EXPECT_FALSE(exists(theDir / "backup2"));

	// A target that did not exist yet.
	const std::string theFresh = qvTempDirectory::write(theDir / "fresh", "f");
	// An empty backup path means that no backup is wanted, so the missing target is no obstacle
	// here.
	EXPECT_TRUE(qvStream::replaceFile(theFresh, theDir / "created", ""));
	EXPECT_EQ(qvTempDirectory::read(theDir / "created"), "f");
	// Without a target the backup cannot be made.
	EXPECT_FALSE(qvStream::replaceFile(theDir / "created", theDir / "nothing", theDir / "backup3"));
	// The replacement file must survive the failure, as it may be the only copy of its content.
	EXPECT_TRUE(exists(theDir / "created"));
}

TEST(qvStream, WorkingDirectoryAndItsGuard)
{
	qvTempDirectory theDir;
	const std::string theStart = qvStream::currentDirectory();
	ASSERT_FALSE(theStart.empty());
	EXPECT_EQ(qvStream::absPath("/x/y"), "/x/y");
	EXPECT_EQ(qvStream::absPath("rel"), qvStream::addPath(theStart, "rel"));
	// An empty path is accepted and leaves the working directory alone.
	EXPECT_TRUE(qvStream::setCurrentDirectory(""));
	EXPECT_EQ(qvStream::currentDirectory(), theStart);
	{
		qvStream::autoDirectory theGuard(theDir.path());
		// The system reports the working directory with links resolved. The temporary directory
		// may itself lie behind a link, so its real path is compared.
		char theReal[4096];
		ASSERT_TRUE(::realpath(theDir.path().c_str(), theReal));
		EXPECT_EQ(qvStream::currentDirectory(), theReal);
	}
	EXPECT_EQ(qvStream::currentDirectory(), theStart);
	try
	{
		// A constructor that throws never gets its destructor run, so nothing would restore the
		// directory afterwards. The failed change must therefore leave it untouched, which is
		// checked after the catch.
		qvStream::autoDirectory theGuard(theDir / "missing");
		ADD_FAILURE() << "no exception";
	}
	catch (const qvException& theError)
	{
		EXPECT_EQ(theError.code(), 263);
		EXPECT_STREQ(theError.what(), ("Unable to change directory to \"" + (theDir / "missing") + "\".").c_str());
	}
	EXPECT_EQ(qvStream::currentDirectory(), theStart);
	EXPECT_FALSE(qvStream::setCurrentDirectory(theDir / "missing"));
}

TEST(qvStream, MakingDirectories)
{
	UmaskSetting theMask(022);
	qvTempDirectory theDir;
	const std::string theDeep = theDir / "a/b/c/";
	EXPECT_TRUE(qvStream::makeDirs(theDeep, 0700));
	EXPECT_TRUE(qvStream::dirExist(theDeep));
	EXPECT_TRUE(qvStream::dirExist(theDir / "a/b/c"));
	// All three levels have mode 0755 under the mask 022 although 0700 was passed. makeDir below
	// does apply its mode and gives 0700.
	for (const char* theName : {"a", "a/b", "a/b/c"})
		EXPECT_EQ(modeOf(theDir / theName), 0755u) << theName;
	// An existing tree counts as success here, while makeDir fails when its directory is already
	// there.
	EXPECT_TRUE(qvStream::makeDirs(theDeep, 0700));
	EXPECT_TRUE(qvStream::makeDirs("", 0700));
	EXPECT_TRUE(qvStream::dirExist("/"));
	// A file in the way.
	qvTempDirectory::write(theDir / "file", "x");
	EXPECT_FALSE(qvStream::makeDirs(theDir / "file/sub", 0755));
	EXPECT_FALSE(qvStream::dirExist(theDir / "file"));

	EXPECT_TRUE(qvStream::makeDir(theDir / "single/", 0700));
	EXPECT_EQ(modeOf(theDir / "single"), 0700u);
	EXPECT_FALSE(qvStream::makeDir(theDir / "single", 0700));
	// makeDir creates only the last level, so the missing parent x makes it fail.
	EXPECT_FALSE(qvStream::makeDir(theDir / "x/y", 0700));
}

TEST(qvStream, RemoveDirRemovesExactlyThePathAndNeverFollowsLinks)
{
	qvTempDirectory theDir;
	// A path with blanks and shell characters next to the names a shell would make of it.
	const std::string theOdd = theDir / "odd dir; rm -rf $HOME `x` *";
	ASSERT_TRUE(qvStream::makeDirs(theOdd + "/sub", 0755));
	qvTempDirectory::write(theOdd + "/sub/f", "x");
	for (const char* theName : {"odd", "dir;", "x", "sub"})
		ASSERT_TRUE(qvStream::makeDirs(theDir / theName, 0755));

	// Outside the tree: a directory and a file that links inside the tree point to.
	const std::string theOutside = theDir / "outside";
	ASSERT_TRUE(qvStream::makeDirs(theOutside, 0755));
	qvTempDirectory::write(theOutside + "/keep", "keep");
	// Following this link would delete the kept file outside. The next two links cover a file
	// outside the tree and a target that does not exist; a removal that followed the last would
	// find nothing to remove.
	ASSERT_TRUE(qvStream::createSymbolicLink(theOdd + "/dirlink", theOutside));
	ASSERT_TRUE(qvStream::createSymbolicLink(theOdd + "/sub/filelink", theOutside + "/keep"));
	ASSERT_TRUE(qvStream::createSymbolicLink(theOdd + "/dangling", theDir / "nowhere"));

	EXPECT_TRUE(qvStream::removeDir(theOdd + "/", 0));
	EXPECT_FALSE(exists(theOdd));
	for (const char* theName : {"odd", "dir;", "x", "sub"})
		EXPECT_TRUE(qvStream::dirExist(theDir / theName)) << theName;
	EXPECT_EQ(qvTempDirectory::read(theOutside + "/keep"), "keep");

	// A link given as the path is removed as a link.
	ASSERT_TRUE(qvStream::createSymbolicLink(theDir / "toOutside", theOutside));
	// With the '/' at the end the system would resolve the link and reach the outside directory,
	// so the separator has to be dropped before the path is examined.
	EXPECT_TRUE(qvStream::removeDir(theDir / "toOutside/", 0));
	EXPECT_FALSE(exists(theDir / "toOutside"));
	EXPECT_EQ(qvTempDirectory::read(theOutside + "/keep"), "keep");

	// A missing path is no error; a plain file is removed.
	EXPECT_TRUE(qvStream::removeDir(theDir / "missing", 0));
	qvTempDirectory::write(theDir / "plain", "x");
	EXPECT_TRUE(qvStream::removeDir(theDir / "plain", 0));
	EXPECT_FALSE(exists(theDir / "plain"));
	// The root directory is refused outright.
	EXPECT_FALSE(qvStream::removeDir("/", 0));
}

TEST(qvStream, RemoveDirReportsWhatItCouldNotRemove)
{
	qvTempDirectory theDir;
	const std::string theTree = theDir / "tree";
	ASSERT_TRUE(qvStream::makeDirs(theTree + "/locked", 0755));
	qvTempDirectory::write(theTree + "/locked/stays", "x");
	qvTempDirectory::write(theTree + "/goes", "x");
	ASSERT_TRUE(qvStream::makeDirs(theTree + "/alsogoes/sub", 0755));

	// The entry in the locked directory cannot be removed by the process that runs removeDir.
	// Under root permissions do not stop it, so a child process without privileges runs it.
	ASSERT_EQ(::chmod(theDir.path().c_str(), 0755), 0);
	const bool theRoot = ::geteuid() == 0;
	if (theRoot)
	{
		// This user owns everything but "locked" and its file, so it can remove the rest yet only
		// read that directory. The mode 0755 set on the temporary directory lets it reach the tree
		// at all.
		const uid_t kNobody = 65534;
		ASSERT_EQ(::chown(theTree.c_str(), kNobody, kNobody), 0);
		ASSERT_EQ(::chown((theTree + "/goes").c_str(), kNobody, kNobody), 0);
		ASSERT_EQ(::chown((theTree + "/alsogoes").c_str(), kNobody, kNobody), 0);
		ASSERT_EQ(::chown((theTree + "/alsogoes/sub").c_str(), kNobody, kNobody), 0);
		ASSERT_EQ(::chmod((theTree + "/locked").c_str(), 0755), 0);
	}
	else
		ASSERT_EQ(::chmod((theTree + "/locked").c_str(), 0555), 0);

	// Holds 0 when removeDir reported failure and 1 when it reported success; -1 means it has not
	// run.
	int theResult = -1;
	if (theRoot)
	{
		// Giving up root cannot be undone, so it happens in a child and the test process keeps its
		// rights.
		const pid_t theChild = ::fork();
		ASSERT_GE(theChild, 0);
		if (theChild == 0)
		{
			// The group goes first, because after setuid the process no longer has the right to
			// change it. Exit code 3 stays apart from the results 0 and 1. _exit skips the exit
			// handlers and buffered output inherited from the test program.
			if (::setgid(65534) != 0 || ::setuid(65534) != 0)
				::_exit(3);
			::_exit(qvStream::removeDir(theTree, 0) ? 1 : 0);
		}
		int theStatus = 0;
		ASSERT_EQ(::waitpid(theChild, &theStatus, 0), theChild);
		ASSERT_TRUE(WIFEXITED(theStatus));
		ASSERT_NE(WEXITSTATUS(theStatus), 3) << "cannot drop privileges";
		theResult = WEXITSTATUS(theStatus);
	}
	else
		theResult = qvStream::removeDir(theTree, 0) ? 1 : 0;

	EXPECT_EQ(theResult, 0) << "a failed removal reported as success";
	// What could be removed is gone; the rest is still there.
	EXPECT_TRUE(exists(theTree + "/locked/stays"));
	// Removal must go on past the first failure: the order in which a directory lists its entries
	// is not fixed, so "locked" may come before these two.
	EXPECT_FALSE(exists(theTree + "/goes"));
	EXPECT_FALSE(exists(theTree + "/alsogoes"));
}

TEST(qvStream, CopyTreeCopiesFilesAndMakesDirectories)
{
	UmaskSetting theMask(022);
	qvTempDirectory theDir;
	const std::string theFrom = theDir / "a";
	ASSERT_TRUE(qvStream::makeDirs(theFrom + "/x/deeper", 0755));
	ASSERT_TRUE(qvStream::makeDirs(theFrom + "/empty", 0755));
	qvTempDirectory::write(theFrom + "/x/y", "content of y");
	// The length of 7 keeps the part after the null byte, so the copy is checked on binary
	// content.
	qvTempDirectory::write(theFrom + "/top", std::string("bin\0ary", 7));
	qvTempDirectory::write(theFrom + "/x/deeper/z", "");
	const std::string theTo = theDir / "b";

	ASSERT_TRUE(qvStream::copyTree(theFrom, theTo));
	// The empty name stands for the root of the copy, which did not exist before. "/empty" shows
	// that directories without files are created too.
	for (const char* theName : {"", "/x", "/x/deeper", "/empty"})
	{
		EXPECT_TRUE(qvStream::dirExist(theTo + theName)) << theName;
		EXPECT_EQ(modeOf(theTo + theName), 0755u) << theName;
	}
	for (const char* theName : {"/x/y", "/top", "/x/deeper/z"})
		EXPECT_TRUE(qvStream::equal(theFrom + theName, theTo + theName)) << theName;

	// Into an existing tree, with a trailing '/' on both roots.
	qvTempDirectory::write(theFrom + "/x/y", "changed");
	ASSERT_TRUE(qvStream::copyTree(theFrom + "/", theTo + "/"));
	// The new content is shorter than the "content of y" it replaces, so leftover bytes of the old
	// file would show.
	EXPECT_EQ(qvTempDirectory::read(theTo + "/x/y"), "changed");
	EXPECT_EQ(qvTempDirectory::read(theFrom + "/x/y"), "changed");

}

TEST(qvStream, CopyTreeCopiesLinksAsLinksWithoutFollowingThem)
{
	qvTempDirectory theDir;
	const std::string theFrom = theDir / "a";
	ASSERT_TRUE(qvStream::makeDirs(theFrom + "/x", 0755));
	qvTempDirectory::write(theFrom + "/x/y", "y");
	const std::string theOutside = theDir / "outside";
	ASSERT_TRUE(qvStream::makeDirs(theOutside, 0755));
	qvTempDirectory::write(theOutside + "/secret", "outside content");
	// This link leads back to the root of the tree, so a copy that followed it would never come to
	// an end.
	ASSERT_TRUE(qvStream::createSymbolicLink(theFrom + "/x/loop", theFrom));
	ASSERT_TRUE(qvStream::createSymbolicLink(theFrom + "/toDir", theOutside));
	ASSERT_TRUE(qvStream::createSymbolicLink(theFrom + "/toFile", theOutside + "/secret"));
	ASSERT_TRUE(qvStream::createSymbolicLink(theFrom + "/relative", "x/y"));
	ASSERT_TRUE(qvStream::createSymbolicLink(theFrom + "/dangling", "nowhere"));

	const std::string theTo = theDir / "b";
	ASSERT_TRUE(qvStream::copyTree(theFrom, theTo));
	EXPECT_TRUE(qvStream::equal(theFrom + "/x/y", theTo + "/x/y"));
	struct LinkCase
	{
		const char* itsName;
		std::string itsTarget;
	};
	// The text of each link is copied unchanged. "/x/loop" in the copy thus still points to the
	// source tree, while the relative "x/y" now leads to the file inside the copy.
	const LinkCase kLinks[] = {{"/x/loop", theFrom},
	                           {"/toDir", theOutside},
	                           {"/toFile", theOutside + "/secret"},
	                           {"/relative", "x/y"},
	                           {"/dangling", "nowhere"}};
	for (const auto& theLink : kLinks)
	{
		struct stat theStat;
		// With lstat the link itself is examined; stat would fail on the dangling one and see a
		// directory or file for the others.
		ASSERT_EQ(::lstat((theTo + theLink.itsName).c_str(), &theStat), 0) << theLink.itsName;
		EXPECT_TRUE(S_ISLNK(theStat.st_mode)) << theLink.itsName;
		std::string theTarget;
		EXPECT_TRUE(qvStream::readSymbolicLink(theTo + theLink.itsName, theTarget));
		EXPECT_EQ(theTarget, theLink.itsTarget);
	}
	// Nothing was copied from behind the links: the one regular file of the copy is x/y.
	std::vector<std::string> theFiles;
	// The iterator does not enter linked directories by default, and symlink_status does not
	// follow "/toFile", so only real files are collected.
	for (const auto& theEntry : std::filesystem::recursive_directory_iterator(theTo))
		if (std::filesystem::is_regular_file(theEntry.symlink_status()))
			theFiles.push_back(theEntry.path().string());
	EXPECT_EQ(theFiles, std::vector<std::string>{theTo + "/x/y"});
	EXPECT_EQ(qvTempDirectory::read(theOutside + "/secret"), "outside content");

	// Copying again replaces the links that are there.
	ASSERT_TRUE(qvStream::copyTree(theFrom, theTo));
	std::string theTarget;
	// The system refuses to create a link over an existing name, so the second copy has to clear
	// the old links first.
	EXPECT_TRUE(qvStream::readSymbolicLink(theTo + "/relative", theTarget));
	EXPECT_EQ(theTarget, "x/y");
}

TEST(qvStream, CopyFileReportsFailures)
{
	qvTempDirectory theDir;
	const std::string theSource = qvTempDirectory::write(theDir / "source", "payload");
	// An old time lets the copy with true below prove that it carries the time over.
	setModificationTime(theSource, 1600000000);

	ASSERT_TRUE(qvStream::copyFile(theSource, theDir / "plain", false));
	EXPECT_EQ(qvTempDirectory::read(theDir / "plain"), "payload");
	ASSERT_TRUE(qvStream::copyFile(theSource, theDir / "timed", true));
	EXPECT_EQ(modificationTime(theDir / "timed"), 1600000000);

	EXPECT_FALSE(qvStream::copyFile(theDir / "missing", theDir / "copy", false));
	// A missing source must not leave an empty destination behind.
	EXPECT_FALSE(exists(theDir / "copy"));
	EXPECT_FALSE(qvStream::copyFile(theSource, theDir / "no/dir/copy", false));
	// A directory opens for reading, but its bytes cannot be read.
	EXPECT_FALSE(qvStream::copyFile(theDir.path(), theDir / "copy", false));
	// Writing fails on a full device.
	EXPECT_FALSE(qvStream::copyFile(theSource, "/dev/full", false));
	// A file copied onto itself is left as it is.
	EXPECT_FALSE(qvStream::copyFile(theSource, theSource, false));
	// The alias has another name but is the same file. Opening it for writing would empty the
	// source before it was read, so comparing the path texts would not be enough.
	ASSERT_TRUE(qvStream::createSymbolicLink(theDir / "alias", theSource));
	EXPECT_FALSE(qvStream::copyFile(theSource, theDir / "alias", false));
	EXPECT_EQ(qvTempDirectory::read(theSource), "payload");

	// copyTree stops at a file that cannot be written and reports it.
	const std::string theFrom = theDir / "from";
	ASSERT_TRUE(qvStream::makeDirs(theFrom, 0755));
	qvTempDirectory::write(theFrom + "/f", "data");
	ASSERT_TRUE(qvStream::makeDirs(theDir / "to", 0755));
	// The name f in the target already leads to /dev/full, so writing the four bytes of data fails
	// there.
	ASSERT_TRUE(qvStream::createSymbolicLink(theDir / "to/f", "/dev/full"));
	EXPECT_FALSE(qvStream::copyTree(theFrom, theDir / "to"));
	// A missing source tree copies nothing but its root.
	EXPECT_TRUE(qvStream::copyTree(theDir / "nothing", theDir / "empty"));
}

TEST(qvStream, WalkTreeAndFindAllFiles)
{
	qvTempDirectory theDir;
	const std::string theRoot = theDir / "r";
	ASSERT_TRUE(qvStream::makeDirs(theRoot + "/sub", 0755));
	qvTempDirectory::write(theRoot + "/a.txt", "");
	qvTempDirectory::write(theRoot + "/b.log", "");
	qvTempDirectory::write(theRoot + "/sub/c.txt", "");
	ASSERT_TRUE(qvStream::createSymbolicLink(theRoot + "/sub/up", theRoot));
	// The FIFO fits "*.txt" but is not a regular file, and the link "up" leads back to the root.
	// Neither may show up in the walks or the searches below.
	ASSERT_EQ(::mkfifo((theRoot + "/pipe.txt").c_str(), 0600), 0);

	std::vector<std::pair<std::string, bool>> theVisits;
	auto theRecorder = [&](const std::string& inPath, bool inIsDirectory) {
		theVisits.emplace_back(inPath, inIsDirectory);
		return true;
	};
	ASSERT_TRUE(qvStream::walkTree(theRoot, theRecorder, true));
	ASSERT_FALSE(theVisits.empty());
	EXPECT_EQ(theVisits.front(), std::make_pair(theRoot, true));
	// The order of entries within a directory is not fixed, so the visits are sorted before the
	// comparison. Only the place of the root is checked directly.
	std::vector<std::pair<std::string, bool>> theSorted(theVisits.begin(), theVisits.end());
	std::sort(theSorted.begin(), theSorted.end());
	const std::vector<std::pair<std::string, bool>> kExpected = {{theRoot, true},
	                                                             {theRoot + "/a.txt", false},
	                                                             {theRoot + "/b.log", false},
	                                                             {theRoot + "/sub", true},
	                                                             {theRoot + "/sub/c.txt", false}};
	EXPECT_EQ(theSorted, kExpected);

	// Without pre-order a directory comes after its entries.
	theVisits.clear();
	ASSERT_TRUE(qvStream::walkTree(theRoot, theRecorder, false));
	EXPECT_EQ(theVisits.back(), std::make_pair(theRoot, true));
	const auto theSub = std::find(theVisits.begin(), theVisits.end(), std::make_pair(theRoot + "/sub", true));
	const auto theC = std::find(theVisits.begin(), theVisits.end(), std::make_pair(theRoot + "/sub/c.txt", false));
	// theC needs no such check: if it were missing it would be the end iterator, which is not less
	// than theSub, and the comparison would fail.
	ASSERT_NE(theSub, theVisits.end());
	EXPECT_LT(theC, theSub);

	// A false result ends the walk.
	size_t theCount = 0;
	// The callback stops at the first file. At worst the root and "sub" come before it, which
	// makes 3 visits, within the bound of 4.
	EXPECT_FALSE(qvStream::walkTree(theRoot, [&](const std::string&, bool inIsDirectory) {
		++theCount;
		return inIsDirectory;
	}, true));
	EXPECT_LE(theCount, 4u);
	EXPECT_FALSE(qvStream::walkTree(theRoot, [](const std::string&, bool) { return false; }, true));

	// The earlier entry shows that findAllFiles appends to the list and does not clear it.
	std::vector<std::string> theFiles = {"kept"};
	qvStream::findAllFiles(theRoot, "*.txt", theFiles, false);
	EXPECT_EQ(theFiles, (std::vector<std::string>{"kept", theRoot + "/a.txt"}));
	theFiles.clear();
	qvStream::findAllFiles(theRoot, "*.txt", theFiles, true);
	std::sort(theFiles.begin(), theFiles.end());
	EXPECT_EQ(theFiles, (std::vector<std::string>{theRoot + "/a.txt", theRoot + "/sub/c.txt"}));
	theFiles.clear();
	// A missing directory adds nothing and raises no error.
	qvStream::findAllFiles(theDir / "missing", "*", theFiles, true);
	EXPECT_TRUE(theFiles.empty());
	{
		qvStream::autoDirectory theHere(theRoot);
		// An empty directory stands for the working directory, and the results then begin with
		// "./".
		qvStream::findAllFiles("", "b.*", theFiles, false);
		EXPECT_EQ(theFiles, (std::vector<std::string>{"./b.log"}));
	}
}

TEST(qvStream, SymbolicLinks)
{
	qvTempDirectory theDir;
	const std::string theFile = qvTempDirectory::write(theDir / "f", "x");
	ASSERT_TRUE(qvStream::createSymbolicLink(theDir / "l", "f"));
	std::string theTarget;
	ASSERT_TRUE(qvStream::readSymbolicLink(theDir / "l", theTarget));
	// The target is returned as it was stored, not turned into a full path. The system resolves
	// "f" from the directory that holds the link.
	EXPECT_EQ(theTarget, "f");
	EXPECT_TRUE(qvStream::isSymbolicLink(theDir / "l"));
	EXPECT_FALSE(qvStream::isSymbolicLink(theFile));
	EXPECT_FALSE(qvStream::isSymbolicLink(theDir / "missing"));
	// An existing link is not replaced, even by one with a different target.
	EXPECT_FALSE(qvStream::createSymbolicLink(theDir / "l", "other"));
}

TEST(qvStream, ScopeGuardsRemoveWhatTheyHold)
{
	qvTempDirectory theDir;
	const std::string theTree = theDir / "tree";
	ASSERT_TRUE(qvStream::makeDirs(theTree + "/sub", 0755));
	qvTempDirectory::write(theTree + "/sub/f", "x");
	const std::string theFile = qvTempDirectory::write(theDir / "file", "x");
	{
		// The same guard serves for a whole tree and for a single file. The guards run in reverse
		// order, so the missing path comes first and must not keep the others from their work.
		qvStream::autoDeleter theTreeGuard(theTree);
		qvStream::autoDeleter theFileGuard(theFile);
		qvStream::autoDeleter theMissingGuard(theDir / "missing");
	}
	EXPECT_FALSE(exists(theTree));
	EXPECT_FALSE(exists(theFile));
}

TEST(qvStream, DeviceStatisticsOfTheDirectoryHoldingAPath)
{
	qvTempDirectory theDir;
	const std::string theFile = qvTempDirectory::write(theDir / "f", "x");
	qvDeviceStatistics theStatistics;
	ASSERT_TRUE(qvStream::deviceStatistics(theFile, theStatistics));
	// The directory keeps its '/' at the end, just as getPathName returns it.
	EXPECT_EQ(theStatistics.itsDirectory, theDir.path() + "/");
	EXPECT_GT(theStatistics.itsTotalBytes, 0u);
	EXPECT_LE(theStatistics.itsFreeBytes, theStatistics.itsTotalBytes);
	// Available space can be less than free space, because a file system may hold back blocks for
	// root.
	EXPECT_LE(theStatistics.itsAvailableBytes, theStatistics.itsFreeBytes);
	// A path whose directory does not exist measures the working directory.
	ASSERT_TRUE(qvStream::deviceStatistics(theDir / "no/such/file", theStatistics));
	// The directory reported is the one really measured, so a caller can see that the fallback was
	// taken.
	EXPECT_EQ(theStatistics.itsDirectory, qvStream::currentDirectory());
	ASSERT_TRUE(qvStream::deviceStatistics("", theStatistics));
	EXPECT_EQ(theStatistics.itsDirectory, qvStream::currentDirectory());
}
