// The names of packages: a name that is not one plain file name is refused when it arrives, and
// what a record names (from the package map file, which another daemon may have written) is
// unpacked, run or removed only in the daemon's own forms. Installer scripts that others planted
// in the temporary directory and beside it never run, and nothing of theirs is removed.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <set>

#include "common/yqPackageManager.h"
#include "messages/qvException.h"
#include "netobjects/qvNetReader.h"
#include "support/qvTestThread.h"
#include "yqTestSigner.h"
#include "yqUpdaterFixture.h"

namespace
{
class yqPackageNamesTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		qvTestInitThreads();
		// The folder that holds the temporary directory.
		itsAbove = itsEnvironment.temp().substr(0, itsEnvironment.temp().rfind('/'));
		itsMarker = itsEnvironment.inWork("planted-ran");
		plantScript(itsEnvironment.inTemp("run.sh"));
	}

	// An installer script of someone else's that records that it ran.
	void plantScript(const std::string& inPath)
	{
		yqUpdaterEnvironment::writeExecutable(inPath, "#!/bin/sh\necho '" + inPath + "' >> '" + itsMarker + "'\n");
	}
	// What lies in the temporary directory (and in its folders) and in the folder above it, with
	// the content of its files.
	std::map<std::string, std::string> foreignEntries() const
	{
		std::map<std::string, std::string> theEntries;
		for (const std::string& theFolder : {itsEnvironment.temp(), itsAbove})
			for (const std::string& theName : yqListDirectory(theFolder))
			{
				const std::string thePath = theFolder + "/" + theName;
				struct stat theStat;
				const bool theDirectory = ::lstat(thePath.c_str(), &theStat) == 0 && S_ISDIR(theStat.st_mode);
				if (theDirectory && theFolder == itsEnvironment.temp())
					for (const std::string& theInner : yqListDirectory(thePath))
						theEntries[thePath + "/" + theInner] = yqReadFile(thePath + "/" + theInner);
				theEntries[thePath] = theDirectory ? "<directory>" : yqReadFile(thePath);
			}
		return theEntries;
	}

	// Uploads the bytes under the name; the error.
	qvErrorMessage upload(const std::string& inName, const std::string& inBytes, const std::string& inSignature)
	{
		const std::vector<un8> thePayload =
		    yqUploadPayload(3, inName, "", inSignature, static_cast<un32>(inBytes.size()), inBytes);
		qvNetReader theReader(thePayload.data(), static_cast<un32>(thePayload.size()));
		std::string theReturned;
		qvErrorMessage theError;
		itsManager.recieveUpload(theReader, theReturned, theError);
		return theError;
	}
	qvErrorMessage install(const std::string& inSignature) { return yqInstall(itsManager, inSignature); }

	yqUpdaterEnvironment itsEnvironment;
	std::string itsAbove;
	std::string itsMarker;
	yqPackageManager itsManager;
};
}

TEST_F(yqPackageNamesTest, ANameThatIsNotOnePlainFileNameIsRefusedBeforeAnythingIsRecorded)
{
	struct Case
	{
		std::string itsName;   // as sent
		std::string itsRefused; // the name the refusal shows
	};
	const Case kCases[] = {
	    {"...tgz", "...tgz"},          // stem "..": the temporary directory, above the private one
	    {"..tgz", "..tgz"},            // stem ".": the private directory itself
	    {".tar", ".tar"},              // an empty stem
	    {".hidden.tar", ".hidden.tar"},
	    {"dir/...tgz", "...tgz"},      // the last component is what counts
	    {"dir/", ""},
	    {"", ""},
	    {"a b.tar", "a b.tar"},
	    {"a;b.tgz", "a;b.tgz"},
	    {"$(id).tar", "$(id).tar"},
	    {"*.tar", "*.tar"},
	    {"a\\b.tar", "a\\b.tar"},
	    {"a\tb.tgz", "a\tb.tgz"},
	    {"a\nb.tgz", "a\nb.tgz"},
	    {"~user.tar", "~user.tar"},
	    {"a:b.tar", "a:b.tar"},
	    {"\xc3\xa4.tar", "\xc3\xa4.tar"},
	    {std::string(252, 'a') + ".tar", std::string(252, 'a') + ".tar"}, // one byte over NAME_MAX
	};
	const std::string theArchive = yqReadFile(itsEnvironment.makePackage("x.tgz", "x", "#!/bin/sh\nexit 0\n"));
	const std::string theOther = yqReadFile(itsEnvironment.makePackage("y.tgz", "y", "#!/bin/sh\nexit 0\n"));
	for (const Case& theCase : kCases)
	{
		SCOPED_TRACE("name \"" + theCase.itsName + "\"");
		// A folder of the stem's name with a script of someone else's, where one can be made.
		const std::string theBase = theCase.itsName.substr(theCase.itsName.rfind('/') + 1);
		const std::string theStem = theBase.size() > 4 ? theBase.substr(0, theBase.size() - 4) : "";
		if (!theStem.empty() && theStem != "." && theStem != ".." &&
		    ::mkdir(itsEnvironment.inTemp(theStem).c_str(), 0777) == 0)
			plantScript(itsEnvironment.inTemp(theStem + "/run.sh"));
		const std::map<std::string, std::string> theBefore = foreignEntries();

		// Sent twice: the second time under another package, as a later upload of the same name.
		for (const std::string* theBytes : {&theArchive, &theOther})
		{
			const std::string theSignature = yqTestSigner::sign(*theBytes);
			const qvErrorMessage theError = upload(theCase.itsName, *theBytes, theSignature);
			EXPECT_EQ(theError.itsErrorCode, 772);
			EXPECT_EQ(theError.buildMessage(), "Error updating. Unknown file \"" + theCase.itsRefused + "\".");
			EXPECT_TRUE(itsManager.getUpdateInfoMap().empty());
			EXPECT_EQ(install(theSignature).itsErrorCode, 772);
		}
		EXPECT_FALSE(yqExists(itsMarker)) << yqReadFile(itsMarker);
		EXPECT_EQ(foreignEntries(), theBefore);
	}
}

TEST_F(yqPackageNamesTest, PlainNamesAtTheirEdgesInstallTheirOwnScriptOnly)
{
	const std::string theRan = itsEnvironment.inWork("package-ran");
	const std::string kNames[] = {"-rf.tar", "a.b_c+d-e.TGZ", "0.tgz", std::string(251, 'n') + ".tar"};
	const std::map<std::string, std::string> theBefore = foreignEntries();
	for (const std::string& theName : kNames)
	{
		SCOPED_TRACE(theName);
		const std::string theStem = theName.substr(0, theName.size() - 4);
		const std::string theExtension = theName.substr(theName.size() - 4);
		// Built under a short name: the package's own name is what it is sent under.
		const std::string theArchive = yqReadFile(itsEnvironment.makePackage(
		    "built" + theExtension, "./" + theStem, "#!/bin/sh\necho \"$0\" >> '" + theRan + "'\n"));
		const std::string theSignature = yqTestSigner::sign(theArchive);
		ASSERT_EQ(upload(theName, theArchive, theSignature).itsErrorCode, 0);
		EXPECT_EQ(install(theSignature).itsErrorCode, 0);
		::unlink(itsEnvironment.inWork("built" + theExtension).c_str());
	}
	const std::string theRuns = yqReadFile(theRan);
	for (const std::string& theName : kNames)
		EXPECT_NE(theRuns.find("/" + theName.substr(0, theName.size() - 4) + "/run.sh\n"), std::string::npos) << theRuns;
	EXPECT_FALSE(yqExists(itsMarker)) << yqReadFile(itsMarker);
	EXPECT_EQ(foreignEntries(), theBefore);
}

TEST_F(yqPackageNamesTest, RecordsOfTheMapFileUnpackAndRemoveOnlyInTheDaemonsOwnForms)
{
	const std::string theTemp = itsEnvironment.temp();
	// A verified package stored under a name that is no plain file name, and leftovers of packages
	// whose recorded paths are not of the daemon's forms. The private directory of the first form
	// exists, so that "<it>/.." is the temporary directory itself.
	const std::string theArchive = yqReadFile(itsEnvironment.makePackage("x.tgz", "x", "#!/bin/sh\nexit 0\n"));
	const std::string theSignature = yqTestSigner::sign(theArchive);
	qvTempDirectory::write(theTemp + "/dots.tgz", theArchive);
	ASSERT_EQ(::mkdir((theTemp + "/qvinstallQRSTUV").c_str(), 0700), 0);
	ASSERT_EQ(::mkdir((theTemp + "/someones").c_str(), 0777), 0);
	qvTempDirectory::write(theTemp + "/someones/file", "theirs");
	qvTempDirectory::write(theTemp + "/linked.tar", "two names");
	ASSERT_EQ(::link((theTemp + "/linked.tar").c_str(), itsEnvironment.inWork("second-name").c_str()), 0);
	qvTempDirectory::write(itsAbove + "/outside.tar", "outside");
	std::set<std::string> theForeignOwned;
	if (::geteuid() == 0)
	{
		// Of another user: a private directory by the daemon's name, and a file by a package's name.
		ASSERT_EQ(::mkdir((theTemp + "/qvinstallABCDEF").c_str(), 0700), 0);
		qvTempDirectory::write(theTemp + "/qvinstallABCDEF/d", "theirs");
		qvTempDirectory::write(theTemp + "/theirs.tar", "theirs");
		for (const char* theName : {"/qvinstallABCDEF", "/qvinstallABCDEF/d", "/theirs.tar"})
			ASSERT_EQ(::chown((theTemp + theName).c_str(), 65534, 65534), 0);
	}
	struct Leftover
	{
		const char* itsName;
		std::string itsFile;
		std::string itsDirectory;
	};
	const Leftover kLeftovers[] = {
	    {"a.tar", "", theTemp + "/qvinstallQRSTUV/.."},
	    {"b.tar", theTemp + "/theirs.tar", theTemp},
	    {"c.tar", theTemp + "/linked.tar", theTemp + "/someones"},
	    {"d.tar", itsAbove + "/outside.tar", theTemp + "/qvinstallABCDEF/d"},
	    {"e.tar", theTemp + "/../outside.tar", theTemp + "/qvinstallQRSTUV/../someones"},
	    {"f.tar", theTemp + "/./linked.tar", theTemp + "/qvinstallQRSTUV/./x"},
	    {"g.tar", theTemp + "/someones", itsAbove},
	};
	std::string theUpdates = "<update><updateType>1</updateType><originalFileName>...tgz</originalFileName>"
	                         "<signature>" + theSignature + "</signature><fileSize>" +
	                         std::to_string(theArchive.size()) + "</fileSize><updateStatus>2</updateStatus>"
	                         "<tmpFileName>" + theTemp + "/dots.tgz</tmpFileName></update>";
	for (const Leftover& theLeftover : kLeftovers)
		theUpdates += std::string("<update><updateType>1</updateType><originalFileName>") + theLeftover.itsName +
		              "</originalFileName><signature>OLD-" + theLeftover.itsName +
		              "</signature><fileSize>3</fileSize><updateStatus>0</updateStatus><tmpFileName>" +
		              theLeftover.itsFile + "</tmpFileName><tmpDirName>" + theLeftover.itsDirectory +
		              "</tmpDirName></update>";
	const std::string theMapFile = itsEnvironment.inTemp(yqPackageManager::kUpdateInfoFileName);
	qvTempDirectory::write(theMapFile, "<updates>" + theUpdates + "</updates>");
	::chmod(theMapFile.c_str(), 0600);
	{
		yqPackageManager theRestarted;
		ASSERT_EQ(theRestarted.getUpdateInfoMap().size(), 1u + std::size(kLeftovers));
		const std::map<std::string, std::string> theBefore = foreignEntries();

		// The verified package of the name that is not plain is not unpacked.
		qvErrorMessage theError;
		theRestarted.executeUpdate(theSignature, theError);
		EXPECT_EQ(theError.itsErrorCode, 772);
		EXPECT_EQ(theError.buildMessage(), "Error updating. Unknown file \"...tgz\".");

		// A new package of each leftover's name takes nothing of others along.
		for (const Leftover& theLeftover : kLeftovers)
		{
			SCOPED_TRACE(theLeftover.itsName);
			const std::string theBytes = std::string("new ") + theLeftover.itsName;
			const std::string theNewSignature = yqTestSigner::sign(theBytes);
			const std::vector<un8> thePayload =
			    yqUploadPayload(1, theLeftover.itsName, "", theNewSignature, static_cast<un32>(theBytes.size()), theBytes);
			qvNetReader theReader(thePayload.data(), static_cast<un32>(thePayload.size()));
			std::string theReturned;
			theRestarted.recieveUpload(theReader, theReturned, theError);
			EXPECT_EQ(theError.itsErrorCode, 0) << theError.buildMessage();
			EXPECT_EQ(theRestarted.getUpdateInfoMap().count("OLD-" + std::string(theLeftover.itsName)), 0u);
		}
		std::map<std::string, std::string> theAfter = foreignEntries();
		for (const Leftover& theLeftover : kLeftovers)
			theAfter.erase(theTemp + "/" + theLeftover.itsName);
		EXPECT_EQ(theAfter, theBefore);
		EXPECT_FALSE(yqExists(itsMarker)) << yqReadFile(itsMarker);
	}
}
