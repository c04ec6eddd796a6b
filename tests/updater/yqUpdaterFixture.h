// Shared set-up of the updater's tests: a private temporary directory that the daemon's code uses
// as $TMPDIR, a directory standing in for the appliance's root (QV_TEST_SYSTEM_ROOT), packages
// built with the system's tar and gzip, signed with the test build's key, and upload payloads.
#pragma once

#include <sys/stat.h>

#include <string>
#include <vector>

#include "common/yqPackageInfo.h"
#include "messages/qvErrorMessage.h"
#include "qvTypes.h"
#include "support/qvTempDirectory.h"

class yqPackageManager;

class yqUpdaterEnvironment
{
public:
	// Sets TMPDIR and QV_TEST_SYSTEM_ROOT for the life of the object.
	yqUpdaterEnvironment();
	~yqUpdaterEnvironment();
	yqUpdaterEnvironment(const yqUpdaterEnvironment&) = delete;
	yqUpdaterEnvironment& operator=(const yqUpdaterEnvironment&) = delete;

	// The daemon's temporary directory (mode 0700).
	const std::string& temp() const { return itsTemp; }
	// Where packages are built and scripts record what they saw.
	const std::string& work() const { return itsWork; }
	// The stand-in root of the appliance's fixed paths.
	const std::string& root() const { return itsRoot; }
	std::string inTemp(const std::string& inName) const { return itsTemp + "/" + inName; }
	std::string inWork(const std::string& inName) const { return itsWork + "/" + inName; }

	// Builds a package in the work directory: an archive (".tar", or gzip-compressed for ".tgz"
	// in any case) of the directory <inDirectory> holding run.sh with the given body. Returns the
	// archive's path.
	std::string makePackage(const std::string& inFileName, const std::string& inDirectory,
	                        const std::string& inScriptBody);
	// An installer script that writes its argument words, one a line, to the file and exits with
	// the code.
	std::string recordingScript(const std::string& inRecordFile, int inExitCode = 0) const;
	// Writes an executable file, making its directory first.
	static void writeExecutable(const std::string& inPath, const std::string& inContent);

private:
	qvTempDirectory itsBase;
	std::string itsTemp;
	std::string itsWork;
	std::string itsRoot;
	std::string itsOldTemp;
	bool itsHadTemp = false;
};

// An upload request body: update type, file name, arguments, signature, declared size, bytes.
std::vector<un8> yqUploadPayload(un8 inType, const std::string& inFileName, const std::string& inArguments,
                                 const std::string& inSignature, un32 inDeclaredSize, const std::string& inBytes);

// A package of exactly the largest size an upload may have, and one of a byte more, with their
// signatures: made once by the test program, on first use, and only read by the tests (75 MiB made
// and signed in each test that needs it are much of that test's time under the sanitizers).
struct yqLargestPackages
{
	std::string itsLargest;
	std::string itsLargestSignature;
	std::string itsTooLarge;
	std::string itsTooLargeSignature;
};
const yqLargestPackages& yqLargestPackage();

// Runs the installation of the package with the signature; a thrown exception comes back as its message.
qvErrorMessage yqInstall(yqPackageManager& ioManager, const std::string& inSignature);
// The record of the package with the signature (empty when there is none).
qvUploadPackageInfo yqRecordOf(yqPackageManager& ioManager, const std::string& inSignature);

// Whether the process has ended: no such process, or one all of whose threads have ended and that
// waits to be reaped by the process it was handed to (a child of a command that ended).
bool yqProcessEnded(int inPid);
// Whether the processes listed in the file (one number a line) have all ended within the time.
bool yqProcessesEnd(const std::string& inPidFile, unsigned inTimeoutMs);

std::string yqReadFile(const std::string& inPath);
bool yqExists(const std::string& inPath);
// The names in a directory (not "." and "..").
std::vector<std::string> yqListDirectory(const std::string& inPath);
