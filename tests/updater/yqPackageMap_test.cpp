// The map of known packages and its file between runs.
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <mutex>
#include <vector>

#include <tinyxml.h>

#include "common/yqPackageManager.h"
#include "debug/qvInfoLog.h"
#include "netobjects/qvNetReader.h"
#include "support/qvTestThread.h"
#include "yqTestSigner.h"
#include "yqUpdaterFixture.h"

namespace
{
qvUploadPackageInfo record(const std::string& inName, const std::string& inSignature, qvUpdaterStatus inStatus)
{
	qvUploadPackageInfo theInfo;
	theInfo.updateType = 7;
	theInfo.originalFileName = inName;
	theInfo.additionalArgs = "-x <&> \"y\"";
	theInfo.signature = inSignature;
	theInfo.fileSize = 1234;
	theInfo.updateStatus = inStatus;
	return theInfo;
}

// The text of the record of a signature in a package map file ("" when there is none).
std::string recordText(const std::string& inMap, const std::string& inSignature)
{
	const size_t theSignature = inMap.find("<signature>" + inSignature + "</signature>");
	if (theSignature == std::string::npos)
		return std::string();
	const size_t theStart = inMap.rfind("<update>", theSignature);
	return inMap.substr(theStart, inMap.find("</update>", theSignature) - theStart);
}

std::string updateElement(const std::string& inType, const std::string& inName, const std::string& inSignature,
                          const std::string& inSize, const std::string& inStatus)
{
	return "<update><updateType>" + inType + "</updateType><originalFileName>" + inName +
	       "</originalFileName><additionalArgs>a b</additionalArgs><signature>" + inSignature +
	       "</signature><fileSize>" + inSize + "</fileSize><updateStatus>" + inStatus +
	       "</updateStatus><tmpFileName></tmpFileName><tmpDirName/></update>";
}

// The log lines written while it lives.
class logCapture
{
public:
	logCapture()
	{
		lines().clear();
		qvInfoLog::registerHandler(&logCapture::handle, 5);
	}
	~logCapture() { qvInfoLog::unRegisterHandler(&logCapture::handle); }
	logCapture(const logCapture&) = delete;
	logCapture& operator=(const logCapture&) = delete;
	std::string text() const
	{
		std::lock_guard<std::mutex> theLock(mutex());
		std::string theText;
		for (const std::string& theLine : lines())
			theText += theLine + "\n";
		return theText;
	}

private:
	static bool handle(qvInfoLogLevel, const std::string& inText)
	{
		std::lock_guard<std::mutex> theLock(mutex());
		lines().push_back(inText);
		return false;
	}
	static std::vector<std::string>& lines()
	{
		static std::vector<std::string> sLines;
		return sLines;
	}
	static std::mutex& mutex()
	{
		static std::mutex sMutex;
		return sMutex;
	}
};

class yqPackageMapTest : public ::testing::Test
{
protected:
	void SetUp() override { qvTestInitThreads(); }
	std::string mapFile() const { return itsEnvironment.inTemp("qvUpdateInfo.xml"); }
	void writeMapFile(const std::string& inUpdates)
	{
		qvTempDirectory::write(mapFile(), "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<updates>" + inUpdates +
		                                      "</updates>\n");
		::chmod(mapFile().c_str(), 0600);
	}
	yqUpdaterEnvironment itsEnvironment;
};
}

TEST_F(yqPackageMapTest, RecordsAreKeyedBySignatureWithoutRegardToCase)
{
	yqPackageManager theManager;
	theManager.setUploadPackageInfo(record("a.tar", "ABCDEF", status_verified));
	qvUploadPackageInfo theInfo;
	ASSERT_TRUE(theManager.getUploadPackageInfo("abcdef", theInfo));
	EXPECT_EQ(theInfo.originalFileName, "a.tar");
	EXPECT_EQ(theInfo.updateStatus, status_verified);

	theManager.setUpdateStatus("AbCdEf", status_installed);
	ASSERT_TRUE(theManager.getUploadPackageInfo("ABCDEF", theInfo));
	EXPECT_EQ(theInfo.updateStatus, status_installed);

	// Unknown signatures: no record, state 0, and setting a state changes nothing.
	theInfo.updateStatus = status_verified;
	EXPECT_FALSE(theManager.getUploadPackageInfo("123456", theInfo));
	EXPECT_EQ(theInfo.updateStatus, status_none);
	theManager.setUpdateStatus("123456", status_verified);
	EXPECT_EQ(theManager.getUpdateInfoMap().size(), 1u);

	// A record without a signature is not stored.
	theManager.setUploadPackageInfo(record("b.tar", "  \t", status_verified));
	theManager.setUploadPackageInfo(record("c.tar", "", status_verified));
	EXPECT_EQ(theManager.getUpdateInfoMap().size(), 1u);
}

TEST_F(yqPackageMapTest, SameFileNameReplacesTheEarlierPackageAndItsFiles)
{
	yqPackageManager theManager;
	const std::string theOldFile = qvTempDirectory::write(itsEnvironment.inTemp("a.tar"), "old");
	const std::string theOldDirectory = itsEnvironment.inTemp("qvinstallAbCdEf");
	ASSERT_EQ(::mkdir(theOldDirectory.c_str(), 0700), 0);
	ASSERT_EQ(::mkdir((theOldDirectory + "/a").c_str(), 0700), 0);
	qvTempDirectory::write(theOldDirectory + "/a/run.sh", "x");
	qvUploadPackageInfo theOld = record("a.tar", "S1", status_verified);
	theOld.tmpFileName = theOldFile;
	theOld.tmpDirName = theOldDirectory + "/a";
	theManager.setUploadPackageInfo(theOld);
	theManager.setUploadPackageInfo(record("b.tar", "S3", status_verified));

	// The same signature again keeps the files.
	theManager.setUploadPackageInfo(theOld);
	EXPECT_TRUE(yqExists(theOldFile));

	theManager.setUploadPackageInfo(record("a.tar", "S2", status_receiving));
	EXPECT_FALSE(yqExists(theOldFile));
	EXPECT_FALSE(yqExists(theOldDirectory));
	const qvUploadPackageInfoMap theMap = theManager.getUpdateInfoMap();
	ASSERT_EQ(theMap.size(), 2u);
	EXPECT_EQ(theMap.count("S1"), 0u);
	EXPECT_EQ(theMap.at("S2").updateStatus, status_receiving);
	EXPECT_EQ(theMap.count("S3"), 1u);

	// File names are compared byte for byte.
	theManager.setUploadPackageInfo(record("A.TAR", "S4", status_verified));
	EXPECT_EQ(theManager.getUpdateInfoMap().size(), 3u);
}

TEST_F(yqPackageMapTest, FileRoundTripMapsStatesUnderWay)
{
	{
		yqPackageManager theManager;
		theManager.setUploadPackageInfo(record("none.tar", "S0", status_none));
		theManager.setUploadPackageInfo(record("receiving.tar", "S1", status_receiving));
		qvUploadPackageInfo theVerified = record("verified.tgz", "S2", status_verified);
		theVerified.tmpFileName = itsEnvironment.inTemp("verified.tgz");
		theManager.setUploadPackageInfo(theVerified);
		theManager.setUploadPackageInfo(record("installing.tar", "S3", status_installing));
		theManager.setUploadPackageInfo(record("installed.tar", "S4", status_installed));
	}
	ASSERT_TRUE(yqExists(mapFile()));
	struct stat theStat;
	ASSERT_EQ(::stat(mapFile().c_str(), &theStat), 0);
	EXPECT_EQ(theStat.st_mode & 0777, 0600u);
	const std::string theText = yqReadFile(mapFile());
	EXPECT_EQ(theText.rfind("<?xml version=\"1.0\" encoding=\"utf-8\" ?>", 0), 0u) << theText;
	EXPECT_NE(theText.find("<additionalArgs>-x &lt;&amp;&gt; &quot;y&quot;</additionalArgs>"), std::string::npos)
	    << theText;

	// Packages under way are written as failed: the reception, and the installation too.
	EXPECT_NE(recordText(theText, "S1").find("<updateStatus>0</updateStatus>"), std::string::npos) << theText;
	EXPECT_NE(recordText(theText, "S3").find("<updateStatus>0</updateStatus>"), std::string::npos) << theText;

	yqPackageManager theRestarted;
	EXPECT_FALSE(yqExists(mapFile()));
	// Failed packages without files are not kept: their state reads 0 all the same.
	const qvUploadPackageInfoMap theMap = theRestarted.getUpdateInfoMap();
	ASSERT_EQ(theMap.size(), 2u);
	EXPECT_EQ(yqRecordOf(theRestarted, "S0").updateStatus, status_none);
	EXPECT_EQ(yqRecordOf(theRestarted, "S1").updateStatus, status_none);
	EXPECT_EQ(theMap.at("S2").updateStatus, status_verified);
	EXPECT_EQ(yqRecordOf(theRestarted, "S3").updateStatus, status_none);
	EXPECT_EQ(theMap.at("S4").updateStatus, status_installed);
	const qvUploadPackageInfo& theVerified = theMap.at("S2");
	EXPECT_EQ(theVerified.updateType, 7u);
	EXPECT_EQ(theVerified.originalFileName, "verified.tgz");
	EXPECT_EQ(theVerified.additionalArgs, "-x <&> \"y\"");
	EXPECT_EQ(theVerified.fileSize, 1234u);
	EXPECT_EQ(theVerified.tmpFileName, itsEnvironment.inTemp("verified.tgz"));
	EXPECT_EQ(theVerified.tmpDirName, "");
}

// The printer writes a value's spaces as they are; the reader must not condense them.
TEST_F(yqPackageMapTest, TextValuesReadBackAsTheyWereStored)
{
	const char* const kValues[] = {
	    "two  spaces.tgz", " leading.tgz", "trailing.tgz ", "a \t\n\r b", "&#x41;", "x &amp; y", "\xdf\xdf( \xdf",
	};
	for (const char* theValue : kValues)
	{
		SCOPED_TRACE(theValue);
		{
			yqPackageManager theManager;
			qvUploadPackageInfo theInfo = record(theValue, "S1", status_verified);
			theInfo.additionalArgs = theValue;
			theInfo.tmpFileName = theValue;
			theInfo.tmpDirName = theValue;
			theManager.setUploadPackageInfo(theInfo);
		}
		yqPackageManager theRestarted;
		const qvUploadPackageInfoMap theMap = theRestarted.getUpdateInfoMap();
		ASSERT_EQ(theMap.size(), 1u);
		const qvUploadPackageInfo& theRead = theMap.at("S1");
		EXPECT_EQ(theRead.originalFileName, theValue);
		EXPECT_EQ(theRead.additionalArgs, theValue);
		EXPECT_EQ(theRead.tmpFileName, theValue);
		EXPECT_EQ(theRead.tmpDirName, theValue);
	}
	// The switch is TinyXML's own and global: every other reader still condenses.
	EXPECT_TRUE(TiXmlBase::IsWhiteSpaceCondensed());
}

// A file that an earlier daemon wrote, with its printer's indentation, reads as it always did, and a
// stray ampersand, which the reader drops, leaves the two spaces around it to the value.
TEST_F(yqPackageMapTest, IndentedFileReadsAsBefore)
{
	qvTempDirectory::write(mapFile(), "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<updates>\n    <update>\n"
	                                  "        <updateType>1</updateType>\n"
	                                  "        <originalFileName>a &amp; b.tgz</originalFileName>\n"
	                                  "        <additionalArgs>-v -x</additionalArgs>\n"
	                                  "        <signature>AB</signature>\n"
	                                  "        <fileSize>3</fileSize>\n"
	                                  "        <updateStatus>2</updateStatus>\n"
	                                  "        <tmpFileName>/tmp/p.tgz</tmpFileName>\n"
	                                  "        <tmpDirName />\n    </update>\n    <update>\n"
	                                  "        <updateType>1</updateType>\n"
	                                  "        <originalFileName>c & d.tgz</originalFileName>\n"
	                                  "        <signature>CD</signature>\n"
	                                  "        <fileSize>3</fileSize>\n"
	                                  "        <updateStatus>4</updateStatus>\n    </update>\n</updates>\n");
	::chmod(mapFile().c_str(), 0600);
	yqPackageManager theManager;
	const qvUploadPackageInfoMap theMap = theManager.getUpdateInfoMap();
	ASSERT_EQ(theMap.size(), 2u);
	const qvUploadPackageInfo& theFirst = theMap.at("AB");
	EXPECT_EQ(theFirst.originalFileName, "a & b.tgz");
	EXPECT_EQ(theFirst.additionalArgs, "-v -x");
	EXPECT_EQ(theFirst.fileSize, 3u);
	EXPECT_EQ(theFirst.updateStatus, status_verified);
	EXPECT_EQ(theFirst.tmpFileName, "/tmp/p.tgz");
	EXPECT_EQ(theFirst.tmpDirName, "");
	EXPECT_EQ(theMap.at("CD").originalFileName, "c  d.tgz");
	EXPECT_EQ(theMap.at("CD").additionalArgs, "");
}

TEST_F(yqPackageMapTest, EmptyMapLeavesNoFile)
{
	{
		yqPackageManager theManager;
	}
	EXPECT_FALSE(yqExists(mapFile()));
}

TEST_F(yqPackageMapTest, BrokenRecordsAreSkippedAndTheRestRead)
{
	writeMapFile(updateElement("1", "good.tar", "AA", "10", "2") +       // read
	             updateElement("1", "nosig.tar", "", "10", "2") +        // empty signature
	             updateElement("1", "letter.tar", "BB", "10", "2a") +    // digit and letter
	             updateElement("1", "", "CC", "10", "2") +               // empty file name
	             updateElement("x", "type.tar", "DD", "10", "2") +       // type not a number
	             updateElement("1", "size.tar", "EE", "-1", "2") +       // size not unsigned
	             updateElement("1", "state.tar", "FF", "10", "9") +      // no such state
	             updateElement("1", "third.tar", "GG", "10", "3") +      // under way: failed, without files
	             "<other><updateType>5</updateType><originalFileName>named.tar</originalFileName>"
	             "<signature>HH</signature><fileSize>0</fileSize><updateStatus>4</updateStatus></other>" +
	             updateElement("1", "first.tar", "ii", "10", "0") +
	             updateElement("2", "second.tar", "II", "20", "2")); // same signature in another case: wins
	yqPackageManager theManager;
	const qvUploadPackageInfoMap theMap = theManager.getUpdateInfoMap();
	ASSERT_EQ(theMap.size(), 3u);
	EXPECT_EQ(theMap.at("AA").originalFileName, "good.tar");
	EXPECT_EQ(theMap.at("AA").additionalArgs, "a b");
	EXPECT_EQ(theMap.count("GG"), 0u);
	// Any element name, and the optional elements may be missing.
	EXPECT_EQ(theMap.at("HH").originalFileName, "named.tar");
	EXPECT_EQ(theMap.at("HH").updateStatus, status_installed);
	EXPECT_EQ(theMap.at("HH").additionalArgs, "");
	const qvUploadPackageInfo& theLast = theMap.at("ii");
	EXPECT_EQ(theLast.originalFileName, "second.tar");
	EXPECT_EQ(theLast.signature, "II");
	EXPECT_EQ(theLast.fileSize, 20u);
	EXPECT_FALSE(yqExists(mapFile()));
}

// Deleted at start only when it is the daemon's own: a regular file of its user with one link.
TEST_F(yqPackageMapTest, UnparsableOrUntrustedFilesAreIgnoredAndOnlyTheDaemonsOwnDeleted)
{
	const std::string theGood = updateElement("1", "good.tar", "AA", "10", "2");
	const std::string theOtherName = itsEnvironment.inWork("other-name.xml");
	struct Case
	{
		const char* itsWhat;
		std::function<void()> itsPrepare;
		bool itsDeleted;
	};
	const Case kCases[] = {
	    {"not XML", [&] { qvTempDirectory::write(mapFile(), "<updates><update>"); }, true},
	    {"no updates element", [&] { qvTempDirectory::write(mapFile(), "<other>" + theGood + "</other>"); }, true},
	    {"writable by others",
	     [&] {
		     writeMapFile(theGood);
		     ::chmod(mapFile().c_str(), 0666);
	     },
	     true},
	    {"writable by the group",
	     [&] {
		     writeMapFile(theGood);
		     ::chmod(mapFile().c_str(), 0620);
	     },
	     true},
	    {"owned by another user",
	     [&] {
		     writeMapFile(theGood);
		     ASSERT_EQ(::chown(mapFile().c_str(), ::geteuid() == 0 ? 65534 : 0, static_cast<gid_t>(-1)), 0);
	     },
	     false},
	    {"a second name of a file that others may write",
	     [&] {
		     qvTempDirectory::write(theOtherName, "<updates>" + theGood + "</updates>");
		     ::chmod(theOtherName.c_str(), 0666);
		     ASSERT_EQ(::link(theOtherName.c_str(), mapFile().c_str()), 0);
	     },
	     false},
	    {"a symbolic link to a good file",
	     [&] {
		     const std::string theTarget = itsEnvironment.inWork("elsewhere.xml");
		     qvTempDirectory::write(theTarget, "<updates>" + theGood + "</updates>");
		     ::chmod(theTarget.c_str(), 0600);
		     ASSERT_EQ(::symlink(theTarget.c_str(), mapFile().c_str()), 0);
	     },
	     false},
	    {"a directory", [&] { ASSERT_EQ(::mkdir(mapFile().c_str(), 0700), 0); }, false},
	};
	if (::geteuid() != 0)
		GTEST_SKIP() << "changing a file's owner needs root";
	for (const Case& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsWhat);
		theCase.itsPrepare();
		{
			logCapture theLog;
			yqPackageManager theManager;
			EXPECT_TRUE(theManager.getUpdateInfoMap().empty());
			EXPECT_EQ(yqExists(mapFile()), !theCase.itsDeleted);
			EXPECT_EQ(theLog.text().find("Leaving " + mapFile() + ": not a package map file that the daemon wrote") !=
			              std::string::npos,
			          !theCase.itsDeleted)
			    << theLog.text();
		}
		::rmdir(mapFile().c_str());
		::unlink(mapFile().c_str());
	}
	// The target of the link and the file of the other name are left alone.
	EXPECT_TRUE(yqExists(itsEnvironment.inWork("elsewhere.xml")));
	EXPECT_EQ(yqReadFile(theOtherName), "<updates>" + theGood + "</updates>");
}

TEST_F(yqPackageMapTest, WritingNeverFollowsALinkPlantedAtTheFileName)
{
	const std::string theTarget = itsEnvironment.inWork("victim");
	qvTempDirectory::write(theTarget, "keep me");
	{
		yqPackageManager theManager;
		theManager.setUploadPackageInfo(record("a.tar", "S1", status_verified));
		ASSERT_EQ(::symlink(theTarget.c_str(), mapFile().c_str()), 0);
	}
	EXPECT_EQ(yqReadFile(theTarget), "keep me");
	struct stat theStat;
	ASSERT_EQ(::lstat(mapFile().c_str(), &theStat), 0);
	EXPECT_TRUE(S_ISREG(theStat.st_mode));
	EXPECT_NE(yqReadFile(mapFile()).find("<signature>S1</signature>"), std::string::npos);
}


TEST_F(yqPackageMapTest, TheKeptMapIsWrittenAtEveryChangeAndOutlivesADaemonThatDidNotEnd)
{
	const std::string theData = itsEnvironment.inWork("data");
	ASSERT_EQ(::mkdir(theData.c_str(), 0700), 0);
	const std::string theKept = theData + "/" + yqPackageManager::kUpdateInfoFileName;
	std::string theLeft;
	{
		yqPackageManager theManager;
		theManager.keepMapIn(theData);
		EXPECT_FALSE(yqExists(theKept));
		theManager.setUploadPackageInfo(record("a.tar", "S1", status_receiving));
		// A reception under way counts as failed.
		EXPECT_NE(recordText(yqReadFile(theKept), "S1").find("<updateStatus>0</updateStatus>"), std::string::npos)
		    << yqReadFile(theKept);
		theManager.setUpdateStatus("S1", status_verified);
		EXPECT_NE(recordText(yqReadFile(theKept), "S1").find("<updateStatus>2</updateStatus>"), std::string::npos);
		theManager.setUploadPackageInfo(record("b.tar", "S2", status_installed));
		struct stat theStat;
		ASSERT_EQ(::lstat(theKept.c_str(), &theStat), 0);
		EXPECT_TRUE(S_ISREG(theStat.st_mode));
		EXPECT_EQ(theStat.st_mode & 0777, 0600u);
		// Nothing else beside it: no new file is left over.
		EXPECT_EQ(yqListDirectory(theData), std::vector<std::string>{yqPackageManager::kUpdateInfoFileName});
		EXPECT_FALSE(yqExists(mapFile()));
		theLeft = yqReadFile(theKept);
	}
	// Ended normally: the map is in the temporary directory, and the kept file is gone.
	EXPECT_TRUE(yqExists(mapFile()));
	EXPECT_FALSE(yqExists(theKept));

	// A daemon that was killed left only its kept file (its map file in the temporary directory,
	// read and deleted at its start, was never written again): the next start takes it from there.
	::unlink(mapFile().c_str());
	qvTempDirectory::write(theKept, theLeft);
	::chmod(theKept.c_str(), 0600);
	yqPackageManager theNext;
	EXPECT_TRUE(theNext.getUpdateInfoMap().empty());
	theNext.keepMapIn(theData);
	const qvUploadPackageInfoMap theMap = theNext.getUpdateInfoMap();
	ASSERT_EQ(theMap.size(), 2u);
	EXPECT_EQ(theMap.at("S1").updateStatus, status_verified);
	EXPECT_EQ(theMap.at("S2").updateStatus, status_installed);
	EXPECT_EQ(theMap.at("S1").additionalArgs, "-x <&> \"y\"");
	EXPECT_TRUE(yqExists(theKept));
}

TEST_F(yqPackageMapTest, AMapFileThatCannotBeWrittenIsLoggedAndNoLinkIsFollowed)
{
	const std::string theData = itsEnvironment.inWork("data");
	ASSERT_EQ(::mkdir(theData.c_str(), 0700), 0);
	const std::string theKept = theData + "/" + yqPackageManager::kUpdateInfoFileName;
	const std::string theVictim = itsEnvironment.inWork("victim");
	qvTempDirectory::write(theVictim, "keep me");
	{
		logCapture theLog;
		// A directory at both names.
		ASSERT_EQ(::mkdir(theKept.c_str(), 0700), 0);
		ASSERT_EQ(::mkdir(mapFile().c_str(), 0700), 0);
		{
			yqPackageManager theManager;
			theManager.keepMapIn(theData);
			theManager.setUploadPackageInfo(record("a.tar", "S1", status_verified));
			EXPECT_NE(theLog.text().find("Unable to write the package map file " + theKept), std::string::npos)
			    << theLog.text();
		}
		EXPECT_NE(theLog.text().find("Unable to write the package map file " + mapFile()), std::string::npos)
		    << theLog.text();
		EXPECT_EQ(yqListDirectory(theData), std::vector<std::string>{yqPackageManager::kUpdateInfoFileName});
		EXPECT_EQ(yqListDirectory(itsEnvironment.temp()), std::vector<std::string>{yqPackageManager::kUpdateInfoFileName});
		ASSERT_EQ(::rmdir(theKept.c_str()), 0);
		ASSERT_EQ(::rmdir(mapFile().c_str()), 0);
	}
	// A link at the kept file's name is replaced, its target left alone.
	ASSERT_EQ(::symlink(theVictim.c_str(), theKept.c_str()), 0);
	yqPackageManager theManager;
	theManager.keepMapIn(theData);
	theManager.setUploadPackageInfo(record("a.tar", "S1", status_verified));
	EXPECT_EQ(yqReadFile(theVictim), "keep me");
	struct stat theStat;
	ASSERT_EQ(::lstat(theKept.c_str(), &theStat), 0);
	EXPECT_TRUE(S_ISREG(theStat.st_mode));
	EXPECT_NE(yqReadFile(theKept).find("<signature>S1</signature>"), std::string::npos);
}

// The map keeps no failed package without files, and at most kMaxRecords records: a full map
// evicts failed ones first, then installed ones, then verified ones, the oldest first and with
// their files; a package under way is never evicted.
TEST_F(yqPackageMapTest, FailedRecordsWithoutFilesGoAndAFullMapEvictsTheOldestFailedFirst)
{
	yqPackageManager theManager;
	theManager.setUploadPackageInfo(record("refused.tar", "G1", status_receiving));
	theManager.setUpdateStatus("G1", status_none);
	theManager.setUploadPackageInfo(record("failed.tar", "G2", status_none));
	EXPECT_TRUE(theManager.getUpdateInfoMap().empty());
	EXPECT_EQ(yqRecordOf(theManager, "G1").updateStatus, status_none);

	size_t theCount = 0;
	const auto theStore = [&](const std::string& inName, const std::string& inSignature, qvUpdaterStatus inStatus,
	                          bool inFile) {
		qvUploadPackageInfo theInfo = record(inName, inSignature, inStatus);
		if (inFile)
			theInfo.tmpFileName = qvTempDirectory::write(itsEnvironment.inTemp(inName), "bytes");
		theManager.setUploadPackageInfo(theInfo);
	};
	const auto theMore = [&] {
		const std::string theNumber = std::to_string(theCount++);
		theStore("more" + theNumber + ".tar", "MORE" + theNumber, status_verified, false);
	};
	// Stored from the oldest: the order of eviction is not that of age alone.
	theStore("receiving.tar", "R", status_receiving, false);
	theStore("installing.tar", "N", status_installing, true);
	theStore("verified.tar", "V", status_verified, true);
	theStore("installed1.tar", "I1", status_installed, false);
	theStore("installed2.tar", "I2", status_installed, false);
	theStore("failed1.tar", "F1", status_none, true);
	const std::string thePrivate = itsEnvironment.inTemp("qvinstallAbCdEf");
	ASSERT_EQ(::mkdir(thePrivate.c_str(), 0700), 0);
	ASSERT_EQ(::mkdir((thePrivate + "/failed2").c_str(), 0700), 0);
	qvUploadPackageInfo theUnpacked = record("failed2.tar", "F2", status_none);
	theUnpacked.tmpDirName = thePrivate + "/failed2";
	theManager.setUploadPackageInfo(theUnpacked);
	// Full: the packages under way do not count.
	const size_t theFull = yqPackageManager::kMaxRecords + 2;
	while (theManager.getUpdateInfoMap().size() < theFull && theCount < 1000)
		theMore();
	ASSERT_EQ(theManager.getUpdateInfoMap().size(), theFull);
	// A reception that fails evicts nothing.
	theManager.setUploadPackageInfo(record("refused.tar", "G3", status_receiving));
	theManager.setUpdateStatus("G3", status_none);
	EXPECT_EQ(theManager.getUpdateInfoMap().size(), theFull);
	EXPECT_EQ(theManager.getUpdateInfoMap().count("F1"), 1u);

	for (const char* theEvicted : {"F1", "F2", "I1", "I2", "V", "MORE0", "MORE1"})
	{
		SCOPED_TRACE(theEvicted);
		ASSERT_EQ(theManager.getUpdateInfoMap().count(theEvicted), 1u);
		theMore();
		const qvUploadPackageInfoMap theMap = theManager.getUpdateInfoMap();
		EXPECT_EQ(theMap.size(), theFull);
		EXPECT_EQ(theMap.count(theEvicted), 0u);
		EXPECT_EQ(theMap.count("R") + theMap.count("N"), 2u);
	}
	// The evicted records' files went with them; the file of the package under way stays.
	EXPECT_FALSE(yqExists(itsEnvironment.inTemp("failed1.tar")));
	EXPECT_FALSE(yqExists(thePrivate));
	EXPECT_FALSE(yqExists(itsEnvironment.inTemp("verified.tar")));
	EXPECT_TRUE(yqExists(itsEnvironment.inTemp("installing.tar")));
}

// The kept map is written once for each reception or installation, however many changes of a
// record it makes, and before an installer script runs, with the package as failed.
TEST_F(yqPackageMapTest, EachRequestWritesTheKeptMapOnceAndBeforeTheScriptRuns)
{
	const std::string theData = itsEnvironment.inWork("data");
	ASSERT_EQ(::mkdir(theData.c_str(), 0700), 0);
	const std::string theKept = theData + "/" + yqPackageManager::kUpdateInfoFileName;
	yqPackageManager theManager;
	theManager.keepMapIn(theData);
	// Each write makes a new file of a name of its own beside the kept one (events of one name in
	// a row would be taken as one).
	const int theWatch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
	ASSERT_GE(theWatch, 0);
	ASSERT_GE(::inotify_add_watch(theWatch, theData.c_str(), IN_CREATE), 0);
	const auto theWrites = [&] {
		int theCount = 0;
		alignas(inotify_event) char theBuffer[4096];
		for (int i = 0; i < 100; ++i)
		{
			const ssize_t theRead = ::read(theWatch, theBuffer, sizeof theBuffer);
			if (theRead <= 0)
				break;
			for (ssize_t theAt = 0; theAt < theRead;)
			{
				const auto* theEvent = reinterpret_cast<const inotify_event*>(theBuffer + theAt);
				const std::string theName = theEvent->len > 0 ? theEvent->name : "";
				theCount += theName.rfind(std::string(yqPackageManager::kUpdateInfoFileName) + ".", 0) == 0 ? 1 : 0;
				theAt += static_cast<ssize_t>(sizeof(inotify_event) + theEvent->len);
			}
		}
		return theCount;
	};
	const auto theUpload = [&](const std::string& inName, const std::string& inBytes, const std::string& inSignature) {
		const std::vector<un8> thePayload =
		    yqUploadPayload(1, inName, "", inSignature, static_cast<un32>(inBytes.size()), inBytes);
		qvNetReader theReader(thePayload.data(), static_cast<un32>(thePayload.size()));
		std::string theReturned;
		qvErrorMessage theError;
		theManager.recieveUpload(theReader, theReturned, theError);
		return theError.itsErrorCode;
	};
	const std::string theSeen = itsEnvironment.inWork("seen.xml");
	const std::string theBytes = yqReadFile(
	    itsEnvironment.makePackage("good.tar", "good", "#!/bin/sh\ncp '" + theKept + "' '" + theSeen + "'\n"));
	const std::string theSignature = yqTestSigner::sign(theBytes);
	EXPECT_EQ(theWrites(), 0);

	EXPECT_EQ(theUpload("good.tar", theBytes, theSignature), 0);
	EXPECT_EQ(theWrites(), 1);
	EXPECT_EQ(theUpload("bad.tar", theBytes, yqTestSigner::sign("other bytes")), 1541);
	EXPECT_EQ(theWrites(), 1);
	const qvErrorMessage theInstalled = yqInstall(theManager, theSignature);
	EXPECT_EQ(theInstalled.itsErrorCode, 0) << theInstalled.buildMessage();
	EXPECT_EQ(theWrites(), 2);
	// What the script saw on disk: the package failed, with its directory.
	const std::string theRecord = recordText(yqReadFile(theSeen), theSignature);
	EXPECT_NE(theRecord.find("<updateStatus>0</updateStatus>"), std::string::npos) << theRecord;
	EXPECT_NE(theRecord.find("<tmpDirName>" + itsEnvironment.inTemp("qvinstall")), std::string::npos) << theRecord;
	EXPECT_NE(recordText(yqReadFile(theKept), theSignature).find("<updateStatus>4</updateStatus>"), std::string::npos);
	::close(theWatch);
}
