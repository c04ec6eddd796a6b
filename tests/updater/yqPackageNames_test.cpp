// The names of packages: a name that is not one plain file name is refused when it arrives, and
// what a record names (from the package map file, which another daemon may have written) is
// unpacked, run or removed only in the daemon's own forms. Installer scripts that others planted
// in the temporary directory and beside it never run, and nothing of theirs is removed.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <functional>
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

// At its start the daemon removes the private directories that no record names: an installation
// that did not end (the daemon killed while it copied or unpacked) left them, and nothing would
// remove them later. Only its own go: a directory of its user by such a name, not a link.
TEST_F(yqPackageNamesTest, AtStartOnlyTheDaemonsOwnPrivateDirectoriesThatNoRecordNamesAreRemoved)
{
	const std::string theTemp = itsEnvironment.temp();
	enum kind
	{
		kind_directory,
		kind_named,      // a directory that a record names
		kind_link,       // to a directory elsewhere
		kind_file,
		kind_foreign,    // a directory of another user
	};
	struct Case
	{
		const char* itsName;
		kind itsKind;
		bool itsRemoved;
	};
	std::vector<Case> theCases = {
	    {"qvinstallAb12Cd", kind_directory, true},
	    {"qvinstall0z9Y8x", kind_directory, true},
	    {"qvinstallNaMeD1", kind_named, false},
	    {"qvinstallLiNk01", kind_link, false},
	    {"qvinstallFiLe01", kind_file, false},
	    {"qvinstallABCDE", kind_directory, false},   // five characters after the prefix
	    {"qvinstallABCDEFG", kind_directory, false}, // seven
	    {"qvinstallAB.CDE", kind_directory, false},
	    {"QVINSTALLABCDEF", kind_directory, false},
	    {"xqvinstallABCDE", kind_directory, false},
	};
	if (::geteuid() == 0)
		theCases.push_back({"qvinstallOtHeR1", kind_foreign, false});
	const std::string theTarget = itsEnvironment.inWork("target");
	ASSERT_EQ(::mkdir(theTarget.c_str(), 0700), 0);
	qvTempDirectory::write(theTarget + "/pkg.tar", "the link's target");
	for (const Case& theCase : theCases)
	{
		const std::string thePath = theTemp + "/" + theCase.itsName;
		switch (theCase.itsKind)
		{
		case kind_link:
			ASSERT_EQ(::symlink(theTarget.c_str(), thePath.c_str()), 0);
			break;
		case kind_file:
			qvTempDirectory::write(thePath, "a file");
			break;
		case kind_named:
			ASSERT_EQ(::mkdir(thePath.c_str(), 0700), 0);
			ASSERT_EQ(::mkdir((thePath + "/named").c_str(), 0700), 0);
			qvTempDirectory::write(thePath + "/named/run.sh", "#!/bin/sh\nexit 3\n");
			break;
		default:
			// A partial copy of a package in it.
			ASSERT_EQ(::mkdir(thePath.c_str(), 0700), 0);
			qvTempDirectory::write(thePath + "/pkg.tar", std::string("part of ") + theCase.itsName);
			if (theCase.itsKind == kind_foreign)
			{
				for (const std::string& theOwned : {thePath, thePath + "/pkg.tar"})
					ASSERT_EQ(::chown(theOwned.c_str(), 65534, 65534), 0);
			}
		}
	}
	// The map that a daemon killed during an installation left in its data directory: a package
	// whose script failed, with its unpacked directory, and the verified one under way.
	const std::string theData = itsEnvironment.inWork("data");
	ASSERT_EQ(::mkdir(theData.c_str(), 0700), 0);
	qvTempDirectory::write(itsEnvironment.inTemp("pkg.tar"), "verified");
	const std::string theKept = theData + "/" + yqPackageManager::kUpdateInfoFileName;
	qvTempDirectory::write(
	    theKept, "<updates><update><updateType>1</updateType><originalFileName>named.tar</originalFileName>"
	             "<signature>NAMED</signature><fileSize>3</fileSize><updateStatus>0</updateStatus><tmpDirName>" +
	                 theTemp + "/qvinstallNaMeD1/named</tmpDirName></update>"
	                 "<update><updateType>1</updateType><originalFileName>pkg.tar</originalFileName>"
	                 "<signature>PKG</signature><fileSize>8</fileSize><updateStatus>2</updateStatus><tmpFileName>" +
	                 theTemp + "/pkg.tar</tmpFileName></update></updates>");
	::chmod(theKept.c_str(), 0600);
	// What lies at a path: a link's target, a file's owner and bytes, a directory's owner and entries.
	const std::function<std::string(const std::string&)> theDescription = [&](const std::string& inPath) {
		struct stat theStat;
		if (::lstat(inPath.c_str(), &theStat) != 0)
			return std::string("missing");
		if (S_ISLNK(theStat.st_mode))
		{
			char theTarget[PATH_MAX];
			const ssize_t theLength = ::readlink(inPath.c_str(), theTarget, sizeof theTarget);
			return "link to " + std::string(theTarget, static_cast<size_t>(std::max<ssize_t>(theLength, 0)));
		}
		const std::string theOwner = " of " + std::to_string(theStat.st_uid);
		if (!S_ISDIR(theStat.st_mode))
			return "file" + theOwner + ": " + yqReadFile(inPath);
		std::vector<std::string> theNames = yqListDirectory(inPath);
		std::sort(theNames.begin(), theNames.end());
		std::string theText = "directory" + theOwner + " {";
		for (const std::string& theName : theNames)
			theText += theName + ": " + theDescription(inPath + "/" + theName) + "; ";
		return theText + "}";
	};
	const auto theTempEntries = [&] {
		std::map<std::string, std::string> theEntries;
		for (const std::string& theName : yqListDirectory(theTemp))
			theEntries[theName] = theDescription(theTemp + "/" + theName);
		return theEntries;
	};
	std::map<std::string, std::string> theExpected = theTempEntries();
	for (const Case& theCase : theCases)
		if (theCase.itsRemoved)
			theExpected.erase(theCase.itsName);
	const std::string theTargetBefore = theDescription(theTarget);

	// The start: the map is read, then what no record names goes.
	yqPackageManager theStarted;
	theStarted.keepMapIn(theData);
	ASSERT_EQ(theStarted.getUpdateInfoMap().size(), 2u);
	theStarted.removeLeftInstallDirectories();
	for (const Case& theCase : theCases)
		EXPECT_EQ(yqExists(theTemp + "/" + theCase.itsName), !theCase.itsRemoved) << theCase.itsName;
	EXPECT_EQ(theTempEntries(), theExpected);
	EXPECT_EQ(theDescription(theTarget), theTargetBefore);
	EXPECT_EQ(yqRecordOf(theStarted, "PKG").updateStatus, status_verified);
	EXPECT_EQ(yqRecordOf(theStarted, "NAMED").tmpDirName, theTemp + "/qvinstallNaMeD1/named");
}
