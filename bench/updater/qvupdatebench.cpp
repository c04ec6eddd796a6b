// Uploads a 75 MiB package to the daemon (its test build, started as a child in the foreground on
// a loopback port) over the encrypted connection; the daemon stores it and verifies its signature.
// The time of that round, until the reply, is printed beside the time sha256sum takes for the same
// file in the same run, for a connection with and without compression, together with the time the
// daemon's own part (storing the bytes of the request and verifying the file) takes in this
// process. Runs as root (the daemon refuses anything else). Argument: the number of rounds
// (default 3).
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "common/netobjects/yqNetResponseUpdate.h"
#include "common/yqCommand.h"
#include "common/yqPackageManager.h"
#include "messages/qvException.h"
#include "netobjects/qvDynamicNetWriter.h"
#include "netobjects/qvNetReader.h"
#include "threads/qvThread.h"
#include "yqTestDaemon.h"
#include "yqTestPeer.h"
#include "yqTestSigner.h"

namespace
{
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point inStart)
{
	return std::chrono::duration<double>(Clock::now() - inStart).count();
}

std::string makeDirectory(const std::string& inPath)
{
	if (::mkdir(inPath.c_str(), 0700) != 0)
	{
		std::perror(inPath.c_str());
		std::exit(1);
	}
	return inPath;
}

double sha256sumSeconds(const std::string& inFile)
{
	const auto theStart = Clock::now();
	std::ostringstream theOutput;
	const std::string theNoInput;
	if (!yqCommand::run("sha256sum", {inFile}, &theNoInput, &theOutput, 60000, nullptr).succeeded())
		throw qvException(0xFFFF, "sha256sum failed");
	return secondsSince(theStart);
}
}

int main(int argc, char** argv)
{
	const int theRounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
	qvThread::Init();
	char theTemplate[] = "/tmp/qvupdatebench.XXXXXX";
	if (!::mkdtemp(theTemplate))
	{
		std::perror("mkdtemp");
		return 1;
	}
	const std::string theBase = theTemplate;
	const std::string theDaemonTemp = makeDirectory(theBase + "/tmp");
	const std::string theLocalTemp = makeDirectory(theBase + "/local");
	const std::string theData = makeDirectory(theBase + "/data");

	// The package: 75 MiB that do not compress.
	const std::string thePackage = theBase + "/bench.tgz";
	std::string theBytes(yqPackageManager::kMaxPackageSize, '\0');
	{
		std::mt19937_64 theRandom(4603);
		for (size_t i = 0; i + 8 <= theBytes.size(); i += 8)
		{
			const std::uint64_t theValue = theRandom();
			std::memcpy(&theBytes[i], &theValue, 8);
		}
		std::ofstream theFile(thePackage, std::ios::binary);
		theFile.write(theBytes.data(), static_cast<std::streamsize>(theBytes.size()));
	}
	const std::string theSignature = yqTestSigner::sign(theBytes);

	int theResult = 0;
	try
	{
		// The daemon's own part, in this process: the request's bytes stored and the file verified.
		std::printf("%-34s %10s %10s %7s\n", "", "seconds", "sha256sum", "ratio");
		{
			::setenv("TMPDIR", theLocalTemp.c_str(), 1);
			yqPackageManager theManager;
			qvDynamicNetWriter theBody(yqPackageManager::kMaxPackageSize + 1024);
			theBody.putUn8(1);
			theBody.putString("bench.tgz");
			theBody.putString("");
			theBody.putString(theSignature);
			theBody.putUn32(yqPackageManager::kMaxPackageSize);
			theBody.putData(theBytes.data(), static_cast<un32>(theBytes.size()));
			for (int theRound = 1; theRound <= theRounds; ++theRound)
			{
				::unlink((theLocalTemp + "/bench.tgz").c_str());
				qvNetReader theReader(theBody.getBuffer(), theBody.count());
				std::string theReturned;
				qvErrorMessage theError;
				const auto theStart = Clock::now();
				theManager.recieveUpload(theReader, theReturned, theError);
				const double theSeconds = secondsSince(theStart);
				if (theError.itsErrorCode != 0)
					throw qvException(theError);
				const double theHash = sha256sumSeconds(thePackage);
				std::printf("%-34s %9.3fs %9.3fs %7.2f\n", ("store and verify, round " + std::to_string(theRound)).c_str(),
				            theSeconds, theHash, theSeconds / theHash);
			}
			::unlink((theLocalTemp + "/bench.tgz").c_str());
		}
		theBytes.clear();
		theBytes.shrink_to_fit();

		::setenv("TMPDIR", theDaemonTemp.c_str(), 1);
		yqTestDaemon theDaemon(QV_TEST_UPDATER_DAEMON, theData, theBase + "/daemon.log");
		if (!theDaemon.start({"-ll", "1"}))
			throw qvException(0xFFFF, ("the daemon did not start: " + theDaemon.log()).c_str());
		for (const bool theCompress : {true, false})
		{
			yqTestPeer thePeer(theDaemon.port(), theCompress);
			std::string theMessage;
			if (thePeer.login("BENCH", &theMessage) != 0)
				throw qvException(0xFFFF, ("log-on failed: " + theMessage).c_str());
			for (int theRound = 1; theRound <= theRounds; ++theRound)
			{
				// The stored file of the last round goes, so that the package is accepted again.
				::unlink((theDaemonTemp + "/bench.tgz").c_str());
				const auto theStart = Clock::now();
				yqNReqUpdate theRequest(yqNResUploadToServer::yqNResUploadToServer_type);
				theRequest.doUpdate(1, thePackage, "", theSignature, yqPackageManager::kMaxPackageSize);
				const un16 theCode = thePeer.send(theRequest, &theMessage);
				const double theSeconds = secondsSince(theStart);
				if (theCode != 0)
					throw qvException(theCode, ("upload failed: " + theMessage).c_str());
				const double theHash = sha256sumSeconds(thePackage);
				const std::string theLabel = std::string("upload, ") + (theCompress ? "compressed" : "uncompressed") +
				                             ", round " + std::to_string(theRound);
				std::printf("%-34s %9.3fs %9.3fs %7.2f\n", theLabel.c_str(), theSeconds, theHash, theSeconds / theHash);
			}
		}
		theDaemon.stop();
	}
	catch (const std::exception& inException)
	{
		std::fprintf(stderr, "qvupdatebench: %s\n", inException.what());
		theResult = 1;
	}
	yqCommand::run("rm", {"-rf", theBase}, nullptr, nullptr, 60000, nullptr);
	return theResult;
}
