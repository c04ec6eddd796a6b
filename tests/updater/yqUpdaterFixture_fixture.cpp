/*
 * Gives each updater test its own directories and environment variables, and builds what the test
 * feeds to the daemon's code: scripts, archives and upload bodies. The constructor of the
 * environment object must run before code that reads TMPDIR or QV_TEST_SYSTEM_ROOT, as both are
 * process-wide. makePackage goes through writeExecutable and the system's tar and gzip, and failed
 * set-up steps there throw std::runtime_error. The process checks read /proc through
 * yqListDirectory, so they rely on its empty result for a directory that cannot be opened.
 */
#include "yqUpdaterFixture.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "common/yqCommand.h"
#include "common/yqPackageManager.h"
#include "messages/qvException.h"
#include "netobjects/qvDynamicNetWriter.h"
#include "yqTestSigner.h"

yqUpdaterEnvironment::yqUpdaterEnvironment()
{
	itsTemp = itsBase / "tmp";
	itsWork = itsBase / "work";
	itsRoot = itsBase / "root";
	for (const std::string& theDirectory : {itsTemp, itsWork, itsRoot})
		if (::mkdir(theDirectory.c_str(), 0700) != 0)
			throw std::runtime_error("cannot create " + theDirectory);
	// The value is copied before setenv runs, since setenv may invalidate the pointer getenv
	// returned. Whether it was set is kept apart, so that an empty TMPDIR and an unset one are
	// each restored as they were.
	const char* const theOld = std::getenv("TMPDIR");
	itsHadTemp = theOld != nullptr;
	if (theOld)
		itsOldTemp = theOld;
	::setenv("TMPDIR", itsTemp.c_str(), 1);
	::setenv("QV_TEST_SYSTEM_ROOT", itsRoot.c_str(), 1);
}

// QV_TEST_SYSTEM_ROOT is removed, not put back to an earlier value, so two of these objects must
// not overlap in time.
yqUpdaterEnvironment::~yqUpdaterEnvironment()
{
	if (itsHadTemp)
		::setenv("TMPDIR", itsOldTemp.c_str(), 1);
	else
		::unsetenv("TMPDIR");
	::unsetenv("QV_TEST_SYSTEM_ROOT");
}

void yqUpdaterEnvironment::writeExecutable(const std::string& inPath, const std::string& inContent)
{
	const size_t theSlash = inPath.rfind('/');
	// A bare name, or a file directly under "/", has no directory to make.
	if (theSlash != std::string::npos && theSlash > 0)
	{
		const std::string theCommand = inPath.substr(0, theSlash);
		std::vector<std::string> theWords{"-p", theCommand};
		if (!yqCommand::run("mkdir", theWords, nullptr, nullptr, 10000, nullptr).succeeded())
			throw std::runtime_error("cannot create " + theCommand);
	}
	::unlink(inPath.c_str());
	// With the old name unlinked first, this makes a new file instead of writing through a link
	// that stood there.
	qvTempDirectory::write(inPath, inContent);
	::chmod(inPath.c_str(), 0755);
}

std::string yqUpdaterEnvironment::recordingScript(const std::string& inRecordFile, int inExitCode) const
{
	// The record is emptied before the loop, so a run without arguments leaves an empty file
	// rather than none. Quoting "$@" keeps a word with spaces whole: the arguments -x and "a b"
	// give two lines. The path itself stands in single quotes and must contain none.
	return "#!/bin/sh\n: > '" + inRecordFile + "'\nfor w in \"$@\"; do printf '%s\\n' \"$w\" >> '" + inRecordFile +
	       "'; done\nexit " + std::to_string(inExitCode) + "\n";
}

std::string yqUpdaterEnvironment::makePackage(const std::string& inFileName, const std::string& inDirectory,
                                              const std::string& inScriptBody)
{
	const std::string theSource = inWork("src-" + inFileName);
	const std::string theDirectory = theSource + "/" + inDirectory;
	if (!yqCommand::run("mkdir", {"-p", theDirectory}, nullptr, nullptr, 10000, nullptr).succeeded())
		throw std::runtime_error("cannot create " + theDirectory);
	writeExecutable(theDirectory + "/run.sh", inScriptBody);
	const std::string theArchive = inWork(inFileName);
	const std::string theTar = theArchive + ".plain";
	// -C makes the names in the archive start at inDirectory, without the path of the work
	// directory.
	if (!yqCommand::run("tar", {"-cf", theTar, "-C", theSource, inDirectory}, nullptr, nullptr, 30000, nullptr)
	         .succeeded())
		throw std::runtime_error("tar failed for " + theArchive);
	const std::string theExtension = inFileName.size() >= 4 ? inFileName.substr(inFileName.size() - 4) : "";
	if (theExtension == ".tgz" || theExtension == ".TGZ")
	{
		// gzip replaces p.tgz.plain by p.tgz.plain.gz, which is then renamed to p.tgz. -n keeps
		// the name and time out of the gzip header, and -f overwrites a leftover.
		if (!yqCommand::run("gzip", {"-n", "-f", theTar}, nullptr, nullptr, 30000, nullptr).succeeded() ||
		    std::rename((theTar + ".gz").c_str(), theArchive.c_str()) != 0)
			throw std::runtime_error("gzip failed for " + theArchive);
	}
	else if (std::rename(theTar.c_str(), theArchive.c_str()) != 0)
		throw std::runtime_error("cannot rename " + theTar);
	return theArchive;
}

std::vector<un8> yqUploadPayload(un8 inType, const std::string& inFileName, const std::string& inArguments,
                                 const std::string& inSignature, un32 inDeclaredSize, const std::string& inBytes)
{
	qvDynamicNetWriter theWriter(static_cast<un32>(inFileName.size() + inArguments.size() + inSignature.size() + 1024));
	theWriter.putUn8(inType);
	theWriter.putString(inFileName);
	theWriter.putString(inArguments);
	theWriter.putString(inSignature);
	// The declared size is written as given and not compared with inBytes, so a test can declare
	// more or less than it sends.
	theWriter.putUn32(inDeclaredSize);
	// The bytes are copied once, straight into the payload.
	// (a block copy: an element-wise one of a 75 MiB package takes seconds in a sanitized build)
	std::vector<un8> thePayload(theWriter.count() + inBytes.size());
	std::memcpy(thePayload.data(), theWriter.getBuffer(), theWriter.count());
	if (!inBytes.empty())
		std::memcpy(thePayload.data() + theWriter.count(), inBytes.data(), inBytes.size());
	return thePayload;
}

qvErrorMessage yqInstall(yqPackageManager& ioManager, const std::string& inSignature)
{
	qvErrorMessage theError;
	try
	{
		ioManager.executeUpdate(inSignature, theError);
	}
	catch (const qvException& inException)
	{
		// What executeUpdate had put into theError is dropped here; exceptions of other types pass
		// through to the test.
		return inException.message();
	}
	return theError;
}

qvUploadPackageInfo yqRecordOf(yqPackageManager& ioManager, const std::string& inSignature)
{
	qvUploadPackageInfo theInfo;
	ioManager.getUploadPackageInfo(inSignature, theInfo);
	return theInfo;
}

const yqLargestPackages& yqLargestPackage()
{
	static const yqLargestPackages sPackages = [] {
		yqLargestPackages thePackages;
		// Each 4 KiB page begins with its own number, so that a page lost or repeated shows.
		thePackages.itsLargest.assign(yqPackageManager::kMaxPackageSize, '\0');
		// The number is cut to one byte, so it repeats after 256 pages: offset 8192 gets 2, and
		// offset 1048576 (page 256) gets 0 again.
		for (size_t i = 0; i < thePackages.itsLargest.size(); i += 4096)
			thePackages.itsLargest[i] = static_cast<char>(i / 4096);
		thePackages.itsLargestSignature = yqTestSigner::sign(thePackages.itsLargest);
		thePackages.itsTooLarge.reserve(thePackages.itsLargest.size() + 1);
		thePackages.itsTooLarge = thePackages.itsLargest;
		thePackages.itsTooLarge.push_back('+');
		thePackages.itsTooLargeSignature = yqTestSigner::sign(thePackages.itsTooLarge);
		return thePackages;
	}();
	return sPackages;
}

bool yqProcessEnded(int inPid)
{
	if (inPid <= 0)
		return false;
	// Each of its threads: the main thread may have ended while others run on.
	const std::string theTasks = "/proc/" + std::to_string(inPid) + "/task";
	for (const std::string& theTask : yqListDirectory(theTasks))
	{
		std::ifstream theStat(theTasks + "/" + theTask + "/stat");
		std::string theText;
		// A thread that went away between the listing and this read counts as ended.
		if (!std::getline(theStat, theText))
			continue;
		// "pid (name) state ...": the state follows the last parenthesis.
		const size_t theEnd = theText.rfind(')');
		// Searching from the end copes with a name that itself holds a parenthesis: in "12 (a) b)
		// Z 1" the state is the Z. A line without a state counts as still running.
		if (theEnd == std::string::npos || theEnd + 2 >= theText.size() ||
		    (theText[theEnd + 2] != 'Z' && theText[theEnd + 2] != 'X'))
			return false;
	}
	return true;
}

bool yqProcessesEnd(const std::string& inPidFile, unsigned inTimeoutMs)
{
	std::vector<int> thePids;
	std::ifstream theFile(inPidFile);
	for (int thePid = 0; theFile >> thePid;)
		thePids.push_back(thePid);
	// A missing or empty list is a failure, so that a script that never recorded its processes
	// does not pass as one whose processes ended.
	if (thePids.empty())
		return false;
	const auto theEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(inTimeoutMs);
	for (;;)
	{
		bool theAllEnded = true;
		for (const int thePid : thePids)
			theAllEnded = theAllEnded && yqProcessEnded(thePid);
		if (theAllEnded)
			return true;
		// The time is looked at after the check, so even a timeout of 0 checks the processes once.
		if (std::chrono::steady_clock::now() >= theEnd)
			return false;
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}
}

std::string yqReadFile(const std::string& inPath)
{
	std::ifstream theFile(inPath, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(theFile), std::istreambuf_iterator<char>());
}

bool yqExists(const std::string& inPath)
{
	struct stat theStat;
	// lstat does not follow links, so a link whose target is missing still exists here.
	return ::lstat(inPath.c_str(), &theStat) == 0;
}

std::vector<std::string> yqListDirectory(const std::string& inPath)
{
	std::vector<std::string> theNames;
	DIR* const theDirectory = ::opendir(inPath.c_str());
	if (!theDirectory)
		return theNames;
	while (const dirent* theEntry = ::readdir(theDirectory))
	{
		const std::string theName = theEntry->d_name;
		if (theName != "." && theName != "..")
			theNames.push_back(theName);
	}
	::closedir(theDirectory);
	return theNames;
}
