// What the daemon reads from the central server and from its own files: upload request payloads
// (header and package bytes), the signature payloads of the update and package-state requests, and
// the package map file read at start-up. Every run works in a private temporary directory.
// A payload may fail but must never put a file outside that directory, never install a package
// whose signature was not verified, and the package map must read back as it was written.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/yqPackageInfo.h"
#include "common/yqPackageManager.h"
#include "messages/qvException.h"
#include "netobjects/qvNetReader.h"
#include "qvFuzz.h"

namespace
{
namespace fs = std::filesystem;

// Makes the directory on the first call and returns the same path from then on. It also points
// TMPDIR at it, so it has to be called before any code that looks up the temporary directory.
const std::string& workDirectory()
{
	static const std::string sDirectory = [] {
		const char* theBase = std::getenv("TMPDIR");
		std::string theTemplate =
		    std::string(theBase != nullptr && *theBase != '\0' ? theBase : "/tmp") + "/qvfuzz-updater-XXXXXX";
		// mkdtemp replaces the six X characters in place, so afterwards theTemplate holds the real
		// path.
		if (::mkdtemp(theTemplate.data()) == nullptr)
			qvFuzzFailed(__FILE__, __LINE__, "mkdtemp", theTemplate);
		::setenv("TMPDIR", theTemplate.c_str(), 1);
		return theTemplate;
	}();
	// Registered once the path is made, so that it runs before the path is destroyed.
	static const bool sCleanUp = [] {
		std::atexit([] {
			// With an error code remove_all reports a failure instead of throwing, and an
			// exception leaving an exit handler would terminate the process.
			std::error_code theError;
			fs::remove_all(sDirectory, theError);
		});
		return true;
	}();
	(void)sCleanUp;
	return sDirectory;
}

// Removes the entries but keeps the directory itself, as its path is fixed for the whole run.
void emptyWorkDirectory()
{
	for (const auto& theEntry : fs::directory_iterator(workDirectory()))
		fs::remove_all(theEntry.path());
}

void checkStoredInside(const qvUploadPackageInfo& inInfo)
{
	if (inInfo.tmpFileName.empty())
		return;
	// Resolves links and ".." even if the file does not exist. A name such as dir/../x becomes x
	// beside dir, so its parent no longer matches. A file in a subdirectory fails as well, since
	// the parent must be the directory itself.
	const fs::path theStored = fs::weakly_canonical(inInfo.tmpFileName);
	// Resolved too, as the temporary base may itself be reached through a link.
	const fs::path theDirectory = fs::canonical(workDirectory());
	QV_FUZZ_CHECK(theStored.parent_path() == theDirectory, "package stored outside the directory: " + inInfo.tmpFileName);
}

// Runs one upload through a new manager, then tries to install each package it recorded. A payload
// that ends early returns before these checks, and a qvException goes on to the entry point.
void checkUpload(const std::string& inPayload)
{
	yqPackageManager theManager;
	qvNetReader theReader(inPayload.data(), static_cast<un32>(inPayload.size()));
	std::string theSignature;
	qvErrorMessage theError;
	try
	{
		theManager.recieveUpload(theReader, theSignature, theError);
	}
	catch (const std::out_of_range&)
	{
		return;
	}
	for (const auto& [theKey, theInfo] : theManager.getUpdateInfoMap())
	{
		checkStoredInside(theInfo);
		// No key signed this package: it may not be taken as verified.
		QV_FUZZ_CHECK(theInfo.updateStatus != status_verified && theInfo.updateStatus != status_installed,
		              "unsigned package accepted: " + theInfo.originalFileName);
		qvErrorMessage theUpdateError;
		theManager.executeUpdate(theKey, theUpdateError);
		QV_FUZZ_CHECK(theUpdateError.itsErrorCode != 0, "unsigned package installed");
	}
	// Looked at after the update attempts, so a directory left behind by one of them is caught as
	// well.
	for (const auto& theEntry : fs::directory_iterator(workDirectory()))
		QV_FUZZ_CHECK(theEntry.is_regular_file(), "not a plain file: " + theEntry.path().string());
}

void checkSignature(const std::string& inPayload)
{
	yqPackageManager theManager;
	qvNetReader theReader(inPayload.data(), static_cast<un32>(inPayload.size()));
	try
	{
		const std::string theSignature = theReader.getConstStrPtr();
		qvUploadPackageInfo theInfo;
		(void)theManager.getUploadPackageInfo(theSignature, theInfo);
		qvErrorMessage theError;
		// Run whether or not the lookup above found anything: this manager has received no upload,
		// so each signature must end in an error.
		theManager.executeUpdate(theSignature, theError);
		QV_FUZZ_CHECK(theError.itsErrorCode != 0, "update without a package");
	}
	catch (const std::out_of_range&)
	{
	}
}

// Text for failure messages only. Equality is left to sameInfo, because a "|" inside a field can
// make two records look alike: name "a|b" with arguments "c" reads the same as name "a" with
// arguments "b|c".
std::string describe(const qvUploadPackageInfo& inInfo)
{
	return std::to_string(inInfo.updateType) + "|" + inInfo.originalFileName + "|" + inInfo.additionalArgs + "|" +
	       inInfo.signature + "|" + std::to_string(inInfo.fileSize) + "|" + std::to_string(inInfo.updateStatus) + "|" +
	       inInfo.tmpFileName + "|" + inInfo.tmpDirName;
}

// Compares the same eight fields that describe prints; a field added to one belongs in the other,
// or a reported change would not show in its message.
bool sameInfo(const qvUploadPackageInfo& inA, const qvUploadPackageInfo& inB)
{
	return inA.updateType == inB.updateType && inA.originalFileName == inB.originalFileName &&
	       inA.additionalArgs == inB.additionalArgs && inA.signature == inB.signature &&
	       inA.fileSize == inB.fileSize && inA.updateStatus == inB.updateStatus &&
	       inA.tmpFileName == inB.tmpFileName && inA.tmpDirName == inB.tmpDirName;
}

// Loads the text as the map file, has the manager write back what it kept, and loads that with a
// second manager. The input may be altered or dropped on the first load, but the second must give
// the same records.
void checkPackageMap(const std::string& inText)
{
	const std::string thePath = yqPackageManager::getUpdateInfoFilePath();
	{
		// The block closes the file, so the text is on disk before a manager reads it.
		std::ofstream theFile(thePath, std::ios::binary | std::ios::trunc);
		theFile << inText;
	}
	::chmod(thePath.c_str(), 0600);
	qvUploadPackageInfoMap theFirst;
	{
		yqPackageManager theManager;
		theFirst = theManager.getUpdateInfoMap();
		QV_FUZZ_CHECK(theFirst.size() <= yqPackageManager::kMaxRecords,
		              "package map beyond its bound: " + std::to_string(theFirst.size()));
		for (const auto& [theKey, theInfo] : theFirst)
		{
			// A receive or install cannot still be going on after a restart, so neither state may
			// come out of the file.
			QV_FUZZ_CHECK(theInfo.updateStatus != status_receiving && theInfo.updateStatus != status_installing,
			              "a package read back in a passing state: " + theKey);
			QV_FUZZ_CHECK(theInfo.updateStatus != status_none || !theInfo.tmpFileName.empty() ||
			                  !theInfo.tmpDirName.empty(),
			              "a failed package without files kept: " + theKey);
		}
		theManager.persistUpdateInfoMap();
	}
	yqPackageManager theAgain;
	const qvUploadPackageInfoMap theSecond = theAgain.getUpdateInfoMap();
	std::string theEntries;
	for (const auto& [theKey, theInfo] : theFirst)
		theEntries += "\n  " + describe(theInfo) + (theSecond.count(theKey) != 0 ? "" : "  <- lost");
	// Must come before the loop below, which tests only theA for its end: with fewer records in
	// theSecond, theB would run past the last one.
	QV_FUZZ_CHECK(theSecond.size() == theFirst.size(), "package map lost entries:" + theEntries);
	for (auto theA = theFirst.cbegin(), theB = theSecond.cbegin(); theA != theFirst.end(); ++theA, ++theB)
		QV_FUZZ_CHECK(sameInfo(theA->second, theB->second),
		              "package map changed: " + describe(theA->second) + "\n  -> " + describe(theB->second));
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
	qvFuzzSetUp();
	(void)workDirectory();
	qvFuzzData theData(inData, inSize);
	const un8 theWhich = theData.takeUn8();
	const std::string thePayload = theData.takeRest();
	try
	{
		switch (theWhich % 3)
		{
		case 0:
			checkUpload(thePayload);
			break;
		case 1:
			checkSignature(thePayload);
			break;
		default:
			checkPackageMap(thePayload);
			break;
		}
	}
	catch (const qvException&)
	{
	}
	// Reached after a qvException and after the early returns of the checks too, so the next input
	// does not find this one's files.
	emptyWorkDirectory();
	return 0;
}
