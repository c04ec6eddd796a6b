// Configuration backup and restore through the appliance's backup scripts.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "common/yqPackageManager.h"
#include "messages/qvException.h"
#include "support/qvTestThread.h"
#include "util/qvStream.h"
#include "yqUpdaterFixture.h"

namespace
{
// Drives the package manager's backup and restore calls against small shell scripts that the tests
// write below a temporary root, so exit codes and printed names are under their control. SetUp
// names a storage directory in the data file; the manager takes it from there and works in
// appliance-backup and appliance-restore below it. The scripts leave what they were given in files
// of the work directory, which the tests read back after the call. Failures are told apart by the
// code and text of the exception.
class yqBackupTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		qvTestInitThreads();
		itsStorage = itsEnvironment.inWork("storage");
		ASSERT_EQ(::mkdir(itsStorage.c_str(), 0700), 0);
		ASSERT_EQ(::mkdir((itsEnvironment.root() + "/opt").c_str(), 0700), 0);
		// Only the first line is the storage path; the second shows that further lines have no
		// effect.
		qvTempDirectory::write(itsEnvironment.root() + "/opt/.qv_data", itsStorage + "\nignored\n");
	}
	// A backup script that records its words, exits with the code for a delta backup and otherwise
	// writes a file into the directory it is given and prints its name.
	void backupScript(int inDeltaCode, int inFullCode)
	{
		// The words are recorded before any exit, so a failed delta attempt shows too, and
		// appending keeps the attempts in order. The blanks around the printed name must be
		// stripped by the manager, as the tests expect the bare name.
		yqUpdaterEnvironment::writeExecutable(
		    itsEnvironment.root() + "/opt/qv/backup/qvDeltaBackup.sh",
		    "#!/bin/sh\necho \"$@\" >> '" + itsEnvironment.inWork("backup.calls") +
		        "'\nif [ \"$1\" = delta ]; then exit " + std::to_string(inDeltaCode) +
		        "; fi\nmkdir -p \"$2\" && printf 'backup\\000bytes' > \"$2/b-$1.tgz\" || exit 9\n"
		        "echo \"  b-$1.tgz  \"\nexit " +
		        std::to_string(inFullCode) + "\n");
	}
	yqUpdaterEnvironment itsEnvironment;
	yqPackageManager itsManager;
	std::string itsStorage;
};
}

TEST_F(yqBackupTest, FullBackupReturnsTheNewFile)
{
	backupScript(0, 0);
	voskAdvancedValue theValue;
	itsManager.getServerBackup(true, theValue);
	EXPECT_EQ(theValue.itsFileName, "b-full.tgz");
	// The length is given because the text holds a NUL: 6 + 1 + 5 = 12 bytes. Without it the
	// expected value would end after "backup".
	EXPECT_EQ(theValue.itsData, std::string("backup\0bytes", 12));
	EXPECT_FALSE(theValue.itsFlag);
	const auto theStamp = qvStream::getFileDateAndTime(itsStorage + "/appliance-backup/b-full.tgz");
	ASSERT_TRUE(theStamp.has_value());
	EXPECT_EQ(theValue.itsDate, theStamp->first);
	EXPECT_EQ(yqReadFile(itsEnvironment.inWork("backup.calls")), "full " + itsStorage + "/appliance-backup\n");
}

TEST_F(yqBackupTest, DeltaWithoutFullBackupRunsAgainAsFull)
{
	// Code 3 from the delta call makes the manager call the script again with "full"; the two
	// recorded lines prove both calls and their order.
	backupScript(3, 0);
	voskAdvancedValue theValue;
	itsManager.getServerBackup(false, theValue);
	EXPECT_EQ(theValue.itsFileName, "b-full.tgz");
	const std::string theDirectory = itsStorage + "/appliance-backup";
	EXPECT_EQ(yqReadFile(itsEnvironment.inWork("backup.calls")), "delta " + theDirectory + "\nfull " + theDirectory + "\n");
}

TEST_F(yqBackupTest, FailedScriptIsReported)
{
	struct Case
	{
		int itsDeltaCode;
		int itsFullCode;
		bool itsFull;
		// The code as the message prints it, in hexadecimal: 26 gives 1A.
		const char* itsCode;
	};
	// A script that ran to its end with a code other than 0 failed.
	for (const Case& theCase : {Case{0, 5, true, "5"}, Case{4, 0, false, "4"}, Case{3, 26, false, "1A"}})
	{
		// With 3 and 26 the delta call leads to a full run, whose code is reported. With 4 and 0
		// the delta code is final: no full run hides it.
		backupScript(theCase.itsDeltaCode, theCase.itsFullCode);
		voskAdvancedValue theValue;
		try
		{
			itsManager.getServerBackup(theCase.itsFull, theValue);
			ADD_FAILURE() << "no failure for " << theCase.itsCode;
		}
		catch (const qvException& inException)
		{
			EXPECT_EQ(inException.code(), 262);
			EXPECT_EQ(std::string(inException.what()),
			          std::string("Error while creating backup file. Got error: ") + theCase.itsCode + ".");
		}
	}
	// No script at all.
	::unlink((itsEnvironment.root() + "/opt/qv/backup/qvDeltaBackup.sh").c_str());
	voskAdvancedValue theValue;
	EXPECT_THROW(itsManager.getServerBackup(true, theValue), qvException);
}

TEST_F(yqBackupTest, NamedFileMissingGives1544)
{
	// The script succeeds but names a file it never made, so the failure comes from reading the
	// file, with 1544 instead of the script's 262.
	yqUpdaterEnvironment::writeExecutable(itsEnvironment.root() + "/opt/qv/backup/qvDeltaBackup.sh",
	                                      "#!/bin/sh\necho nothing-here.tgz\n");
	voskAdvancedValue theValue;
	try
	{
		itsManager.getServerBackup(true, theValue);
		ADD_FAILURE();
	}
	catch (const qvException& inException)
	{
		EXPECT_EQ(inException.code(), 1544);
		EXPECT_EQ(std::string(inException.what()), "Error getting file information for \"" + itsStorage +
		                                                "/appliance-backup/nothing-here.tgz\".");
	}
}

TEST_F(yqBackupTest, RestoreWritesTheFilesByLastComponentAndRunsTheScript)
{
	const std::string theRestore = itsStorage + "/appliance-restore";
	// The listing is taken while the script runs, so the files must be in place before it starts.
	// The last line is the number of words it got.
	yqUpdaterEnvironment::writeExecutable(itsEnvironment.root() + "/opt/qv/backup/qvDeltaRestore.sh",
	                                      "#!/bin/sh\nls \"$1\" > '" + itsEnvironment.inWork("restore.list") +
	                                          "'\necho \"$#\" >> '" + itsEnvironment.inWork("restore.list") + "'\n");
	// Left from an earlier restore: removed first.
	ASSERT_EQ(::mkdir(theRestore.c_str(), 0700), 0);
	qvTempDirectory::write(theRestore + "/old", "old");

	std::vector<voskAdvancedValue> theValues(2);
	// Only "one.tgz" may be used, so the file lands in the restore directory.
	theValues[0].itsFileName = "../../escape/one.tgz";
	theValues[0].itsData = std::string("one\0", 4);
	theValues[1].itsFileName = "two.tgz";
	theValues[1].itsData = "two";
	itsManager.restoreServerBackup(theValues);
	EXPECT_EQ(yqReadFile(itsEnvironment.inWork("restore.list")), "one.tgz\ntwo.tgz\n1\n");
	EXPECT_EQ(yqReadFile(theRestore + "/one.tgz"), std::string("one\0", 4));
	EXPECT_FALSE(yqExists(itsStorage + "/escape"));

	// A failing restore script.
	yqUpdaterEnvironment::writeExecutable(itsEnvironment.root() + "/opt/qv/backup/qvDeltaRestore.sh",
	                                      "#!/bin/sh\nexit 2\n");
	try
	{
		itsManager.restoreServerBackup(theValues);
		ADD_FAILURE();
	}
	catch (const qvException& inException)
	{
		EXPECT_EQ(inException.code(), 262);
		EXPECT_EQ(std::string(inException.what()), "Error while restoring appliance. Got error: 2.");
	}
}

TEST_F(yqBackupTest, StorageBaseDefaultsWhenTheDataFileIsMissing)
{
	EXPECT_EQ(yqPackageManager::getBackupStorageBase(), itsStorage);
	::unlink((itsEnvironment.root() + "/opt/.qv_data").c_str());
	// The same call now gives the default, so the path must be read anew each time and not kept
	// from the first call.
	EXPECT_EQ(yqPackageManager::getBackupStorageBase(), itsEnvironment.root() + "/mnt/sda1");
}
