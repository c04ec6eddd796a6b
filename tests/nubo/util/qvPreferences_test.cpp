#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cstring>

#include "support/qvTempDirectory.h"
#include "threads/qvStMutex.h"
#include "util/qvPreferences.h"

namespace
{
void setMtime(const std::string& inPath, time_t inTime)
{
	const struct utimbuf theTimes = {inTime, inTime};
	ASSERT_EQ(::utime(inPath.c_str(), &theTimes), 0);
}

time_t mtimeOf(const std::string& inPath)
{
	struct stat theStat;
	return ::stat(inPath.c_str(), &theStat) == 0 ? theStat.st_mtime : 0;
}

// Rewrites the file and gives it a chosen modification time, as another program's edit would.
void editFile(const std::string& inPath, const std::string& inContent, time_t inTime)
{
	qvTempDirectory::write(inPath, inContent);
	setMtime(inPath, inTime);
}

std::vector<std::string> namesIn(const std::string& inDirectory)
{
	std::vector<std::string> theNames;
	if (DIR* theDir = ::opendir(inDirectory.c_str()))
	{
		while (const dirent* theEntry = ::readdir(theDir))
			if (std::strcmp(theEntry->d_name, ".") != 0 && std::strcmp(theEntry->d_name, "..") != 0)
				theNames.emplace_back(theEntry->d_name);
		::closedir(theDir);
	}
	std::sort(theNames.begin(), theNames.end());
	return theNames;
}

std::string valueOf(qvPreferences& ioStore, const std::string& inKey)
{
	qvStMutex theLock(ioStore.itsMutex);
	ioStore.readPreferences();
	return ioStore.itsProperties.getStringDef(inKey, "<absent>");
}

constexpr time_t kThen = 1700000000;
}

TEST(qvPreferences, RereadsWhenTheModificationTimeChanges)
{
	qvTempDirectory theDir;
	const std::string theFile = theDir / "preferences.cfg";
	editFile(theFile, "<LogLevel value=\"3\" />\n", kThen);
	qvPreferences theStore(false, true);
	theStore.setFileName(theFile);
	EXPECT_EQ(theStore.getFileName(), theFile);
	EXPECT_TRUE(theStore.fileExist());
	ASSERT_TRUE(theStore.read());
	EXPECT_EQ(valueOf(theStore, "LogLevel"), "3");

	// New content with the same time stamp is not seen: the set counts as current.
	editFile(theFile, "<LogLevel value=\"4\" />\n", kThen);
	ASSERT_TRUE(theStore.read());
	EXPECT_EQ(valueOf(theStore, "LogLevel"), "3");

	// A later time stamp makes the next read take the file again.
	setMtime(theFile, kThen + 1);
	ASSERT_TRUE(theStore.read());
	EXPECT_EQ(valueOf(theStore, "LogLevel"), "4");
	// An earlier one as well: the time only has to differ.
	editFile(theFile, "<LogLevel value=\"5\" />\n", kThen - 100);
	EXPECT_EQ(valueOf(theStore, "LogLevel"), "5");

	qvProperties theCopy;
	theCopy.putString("junk", "x");
	ASSERT_TRUE(theStore.getProperties(theCopy));
	EXPECT_EQ(theCopy.count(), 1u);
	EXPECT_EQ(theCopy.getString("loglevel"), "5");
}

TEST(qvPreferences, TheStoresOwnWriteDoesNotCauseARereadButALaterEditDoes)
{
	qvTempDirectory theDir;
	const std::string theFile = theDir / "preferences.cfg";
	qvPreferences theStore(false, true);
	theStore.setFileName(theFile);
	EXPECT_FALSE(theStore.fileExist());
	EXPECT_FALSE(theStore.read());

	// Write-through on a missing file creates it with that one entry.
	ASSERT_TRUE(theStore.setPreference("GUID", "{0001}"));
	ASSERT_TRUE(theStore.setPreference("Updatable", true));
	EXPECT_EQ(qvTempDirectory::read(theFile), "<GUID value=\"{0001}\" />\n<Updatable value=\"1\" />\n");
	EXPECT_TRUE(theStore.itsProperties.getBoolDef("Updatable", false));

	// Content changed behind the store's back but with the time stamp of its own write: had the
	// store read the file again, it would see the other value.
	const time_t theWritten = mtimeOf(theFile);
	editFile(theFile, "<GUID value=\"{other}\" />\n", theWritten);
	ASSERT_TRUE(theStore.read());
	EXPECT_EQ(valueOf(theStore, "GUID"), "{0001}");

	editFile(theFile, "<GUID value=\"{edited}\" />\n", theWritten + 10);
	EXPECT_EQ(valueOf(theStore, "GUID"), "{edited}");
	EXPECT_EQ(valueOf(theStore, "Updatable"), "<absent>");

	// Erasing a key that is not there still writes the file.
	editFile(theFile, "<GUID value=\"{edited}\" />\n<Extra value=\"1\" />\n", theWritten + 20);
	ASSERT_TRUE(theStore.read());
	qvTempDirectory::write(theFile, "<GUID value=\"{edited}\" />\n");
	setMtime(theFile, theWritten + 20);
	theStore.erase("NotThere");
	EXPECT_EQ(qvTempDirectory::read(theFile), "<GUID value=\"{edited}\" />\n<Extra value=\"1\" />\n");
}

TEST(qvPreferences, WithoutWriteThroughChangesWaitForWrite)
{
	qvTempDirectory theDir;
	const std::string theFile = theDir / "p.cfg";
	editFile(theFile, "<A value=\"1\" />\n", kThen);
	qvPreferences theStore(false, false);
	theStore.setFileName(theFile);
	ASSERT_TRUE(theStore.setString("B", "2"));
	EXPECT_EQ(qvTempDirectory::read(theFile), "<A value=\"1\" />\n");
	ASSERT_TRUE(theStore.write(false));
	EXPECT_EQ(qvTempDirectory::read(theFile), "<A value=\"1\" />\n<B value=\"2\" />\n");
	// Nothing changed since: no write.
	editFile(theFile, "<A value=\"1\" />\n", mtimeOf(theFile));
	ASSERT_TRUE(theStore.write(false));
	EXPECT_EQ(qvTempDirectory::read(theFile), "<A value=\"1\" />\n");
	ASSERT_TRUE(theStore.write(true));
	EXPECT_EQ(qvTempDirectory::read(theFile), "<A value=\"1\" />\n<B value=\"2\" />\n");
}

TEST(qvPreferences, ReadOnceReadsTheFileOneTime)
{
	qvTempDirectory theDir;
	const std::string theFile = theDir / "p.cfg";
	qvPreferences theStore(true, false);
	theStore.setFileName(theFile);
	// A failed first read is tried again.
	EXPECT_FALSE(theStore.read());
	editFile(theFile, "<A value=\"1\" />\n", kThen);
	ASSERT_TRUE(theStore.read());
	editFile(theFile, "<A value=\"2\" />\n", kThen + 50);
	ASSERT_TRUE(theStore.read());
	EXPECT_EQ(valueOf(theStore, "A"), "1");
}

TEST(qvPreferences, WithoutAFileNameNothingIsReadOrWritten)
{
	qvPreferences theStore(false, true);
	qvProperties theOut;
	theOut.putString("untouched", "1");
	EXPECT_FALSE(theStore.getProperties(theOut));
	EXPECT_EQ(theOut.getString("untouched"), "1");
	EXPECT_FALSE(theStore.read());
	EXPECT_FALSE(theStore.write(true));
	EXPECT_FALSE(theStore.setString("A", "1"));
	EXPECT_EQ(theStore.itsProperties.getString("A"), "1");
}

TEST(qvPreferences, AFailedOrPartialReadKeepsTheLastGoodSet)
{
	qvTempDirectory theDir;
	const std::string theFile = theDir / "preferences.cfg";
	const std::string kGood = "<FingerPrint value=\"AB:CD\" />\n<GUID value=\"{1}\" />\n<LogLevel value=\"3\" />\n";
	editFile(theFile, kGood, kThen);
	qvPreferences theStore(false, true);
	theStore.setFileName(theFile);
	ASSERT_TRUE(theStore.read());

	// A file cut off in the middle of its second entry, as an unfinished write by another program
	// would leave it.
	const std::string kPartial = "<FingerPrint value=\"AB:CD\" />\n<GUID val";
	editFile(theFile, kPartial, kThen + 1);
	EXPECT_FALSE(theStore.read());
	EXPECT_EQ(valueOf(theStore, "FingerPrint"), "AB:CD");
	EXPECT_EQ(valueOf(theStore, "GUID"), "{1}");
	EXPECT_EQ(valueOf(theStore, "LogLevel"), "3");
	qvProperties theOut;
	theOut.putString("untouched", "1");
	EXPECT_FALSE(theStore.getProperties(theOut));
	EXPECT_EQ(theOut.getString("untouched"), "1");

	// A change now must not write a partial set over a file the store could not read.
	EXPECT_FALSE(theStore.setString("LogLevel", "5"));
	EXPECT_EQ(qvTempDirectory::read(theFile), kPartial);

	// Once the file reads again, its content counts; the failed attempt is retried although
	// the time stamp did not change since.
	qvTempDirectory::write(theFile, "<FingerPrint value=\"AB:CD\" />\n<GUID value=\"{2}\" />\n");
	setMtime(theFile, kThen + 1);
	ASSERT_TRUE(theStore.read());
	EXPECT_EQ(valueOf(theStore, "GUID"), "{2}");
	EXPECT_EQ(valueOf(theStore, "LogLevel"), "<absent>");
	ASSERT_TRUE(theStore.setString("LogLevel", "6"));
	EXPECT_EQ(qvTempDirectory::read(theFile),
	          "<FingerPrint value=\"AB:CD\" />\n<GUID value=\"{2}\" />\n<LogLevel value=\"6\" />\n");
}

TEST(qvPreferences, AMalformedFileReadForTheFirstTimeIsNeverOverwritten)
{
	qvTempDirectory theDir;
	const std::string theFile = theDir / "preferences.cfg";
	const std::string kBroken = "<FingerPrint value=\"AB:CD\" />\n<Broken value=1 />\n<GUID value=\"{1}\" />\n";
	editFile(theFile, kBroken, kThen);
	qvPreferences theStore(false, true);
	theStore.setFileName(theFile);
	EXPECT_FALSE(theStore.read());
	EXPECT_EQ(theStore.itsProperties.count(), 0u);
	EXPECT_FALSE(theStore.setString("GUID", "{new}"));
	EXPECT_FALSE(theStore.write(true));
	EXPECT_EQ(qvTempDirectory::read(theFile), kBroken);
}

TEST(qvPreferences, AMissingFileIsWrittenAgainWithTheWholeSet)
{
	qvTempDirectory theDir;
	const std::string theFile = theDir / "preferences.cfg";
	editFile(theFile, "<FingerPrint value=\"AB:CD\" />\n", kThen);
	qvPreferences theStore(false, true);
	theStore.setFileName(theFile);
	ASSERT_TRUE(theStore.read());
	ASSERT_EQ(::unlink(theFile.c_str()), 0);
	EXPECT_FALSE(theStore.read());
	EXPECT_EQ(valueOf(theStore, "FingerPrint"), "AB:CD");
	ASSERT_TRUE(theStore.setString("GUID", "{1}"));
	EXPECT_EQ(qvTempDirectory::read(theFile), "<FingerPrint value=\"AB:CD\" />\n<GUID value=\"{1}\" />\n");
}

TEST(qvPreferences, WritesGoThroughATemporaryFileThatIsRenamedIntoPlace)
{
	qvTempDirectory theDir;
	const std::string theFile = theDir / "preferences.cfg";
	editFile(theFile, "<A value=\"1\" />\n", kThen);
	ASSERT_EQ(::chmod(theFile.c_str(), 0640), 0);
	struct stat theBefore;
	ASSERT_EQ(::stat(theFile.c_str(), &theBefore), 0);

	qvPreferences theStore(false, true);
	theStore.setFileName(theFile);
	ASSERT_TRUE(theStore.setString("B", "2"));
	struct stat theAfter;
	ASSERT_EQ(::stat(theFile.c_str(), &theAfter), 0);
	// A new file took the place of the old one, with the old one's mode, and nothing else stays.
	EXPECT_NE(theAfter.st_ino, theBefore.st_ino);
	EXPECT_EQ(theAfter.st_mode & 07777, 0640u);
	EXPECT_EQ(namesIn(theDir.path()), std::vector<std::string>{"preferences.cfg"});
	EXPECT_EQ(qvTempDirectory::read(theFile), "<A value=\"1\" />\n<B value=\"2\" />\n");

	// A preference file that is a symbolic link stays one; its target is replaced.
	const std::string theReal = theDir / "real.cfg";
	editFile(theReal, "<C value=\"3\" />\n", kThen);
	const std::string theLink = theDir / "link.cfg";
	ASSERT_EQ(::symlink("real.cfg", theLink.c_str()), 0);
	qvPreferences theLinked(false, true);
	theLinked.setFileName(theLink);
	ASSERT_TRUE(theLinked.setString("D", "4"));
	struct stat theLinkStat;
	ASSERT_EQ(::lstat(theLink.c_str(), &theLinkStat), 0);
	EXPECT_TRUE(S_ISLNK(theLinkStat.st_mode));
	EXPECT_EQ(qvTempDirectory::read(theReal), "<C value=\"3\" />\n<D value=\"4\" />\n");

	// A directory that cannot take the temporary file: the write fails and the file is untouched.
	qvPreferences theNowhere(false, true);
	theNowhere.setFileName(theDir / "missing/preferences.cfg");
	EXPECT_FALSE(theNowhere.setString("A", "1"));
}

// A private store: its file is its owner's only whatever the umask, an existing one that others may
// read becomes so when the store is made private, and one widened later becomes so at the next write;
// an ordinary store keeps the mode a file has.
TEST(qvPreferences, APrivateStoresFileIsItsOwnersOnly)
{
	qvTempDirectory theDir;
	const std::string theFile = theDir / "preferences.cfg";
	auto theMode = [&] {
		struct stat theStat;
		return ::stat(theFile.c_str(), &theStat) == 0 ? theStat.st_mode & 07777 : 0u;
	};
	const mode_t theUmask = ::umask(0);
	{
		qvPreferences theStore(false, true);
		theStore.setFileName(theFile);
		theStore.setPrivate(true);
		EXPECT_TRUE(theStore.setString("FingerPrint", "AB:CD"));
	}
	EXPECT_EQ(theMode(), 0600u);
	ASSERT_EQ(::chmod(theFile.c_str(), 0644), 0);
	{
		qvPreferences theStore(false, true);
		theStore.setFileName(theFile);
		EXPECT_TRUE(theStore.setString("Colour", "blue"));
		EXPECT_EQ(theMode(), 0644u);
		theStore.setPrivate(true);
		EXPECT_EQ(theMode(), 0600u);
		ASSERT_EQ(::chmod(theFile.c_str(), 0666), 0);
		EXPECT_TRUE(theStore.setString("Colour", "green"));
		EXPECT_EQ(theMode(), 0600u);
		EXPECT_EQ(valueOf(theStore, "FingerPrint"), "AB:CD");
	}
	::umask(theUmask);
}
