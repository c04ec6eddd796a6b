// Uploads a 75 MiB package to the daemon (its test build, started as a child in the foreground on
// a loopback port) over the encrypted connection; the daemon stores it and verifies its signature.
// The time of that round, until the reply, is printed beside its floor measured in this process on
// the same bytes just before it (SHA-256, the AES-128-CFB encryption and decryption of the link,
// and for the compressed connection the deflate of each payload at the framing's level and the
// inflate of what it gives), the ratio of the two (the aim: at most 1.3) and the time sha256sum
// takes for the same file, for a connection with and without compression; the medians follow.
// Beside each round: the processor time (user and system) this process (the sending side) and the
// daemon spent in it.
// First comes the time the daemon's own part (storing the bytes of the request and verifying the
// file) takes in this process. Runs as root (the daemon refuses anything else). Argument: the
// number of rounds (default 5).
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <cryptopp/aes.h>
#include <cryptopp/modes.h>
#include <cryptopp/sha.h>
#include <zlib.h>

#include "../support/qvBenchTiming.h"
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

// The work the link cannot do without on the bytes: their SHA-256, their encryption and decryption
// with AES-128 in CFB mode as the encrypted endpoint does it and, when compressed, the deflate of each
// payload of the connection's size at the framing's level and the inflate of the streams.
double floorSeconds(const std::string& inBytes, bool inCompress)
{
	constexpr size_t kPayload = 30000;
	constexpr size_t kChunk = 64 * 1024;
	const auto theStart = Clock::now();
	std::vector<CryptoPP::byte> theScratch(kChunk);
	std::vector<CryptoPP::byte> theCompressed(compressBound(kPayload));
	std::vector<CryptoPP::byte> theInflated(kPayload);
	const auto* const theBytes = reinterpret_cast<const CryptoPP::byte*>(inBytes.data());
	CryptoPP::byte theDigest[CryptoPP::SHA256::DIGESTSIZE];
	CryptoPP::SHA256().CalculateDigest(theDigest, theBytes, inBytes.size());
	if (inCompress)
	{
		// One stream of each kind, reset for every payload.
		z_stream theDeflate{}, theInflate{};
		if (deflateInit(&theDeflate, 6) != Z_OK || inflateInit(&theInflate) != Z_OK)
			throw qvException(0xFFFF, "zlib failed");
		for (size_t thePos = 0; thePos < inBytes.size(); thePos += kPayload)
		{
			const size_t theLength = std::min(kPayload, inBytes.size() - thePos);
			deflateReset(&theDeflate);
			theDeflate.next_in = const_cast<CryptoPP::byte*>(theBytes + thePos);
			theDeflate.avail_in = static_cast<uInt>(theLength);
			theDeflate.next_out = theCompressed.data();
			theDeflate.avail_out = static_cast<uInt>(theCompressed.size());
			if (deflate(&theDeflate, Z_FINISH) != Z_STREAM_END)
				throw qvException(0xFFFF, "deflate failed");
			inflateReset(&theInflate);
			theInflate.next_in = theCompressed.data();
			theInflate.avail_in = static_cast<uInt>(theCompressed.size() - theDeflate.avail_out);
			theInflate.next_out = theInflated.data();
			theInflate.avail_out = static_cast<uInt>(theInflated.size());
			if (inflate(&theInflate, Z_FINISH) != Z_STREAM_END)
				throw qvException(0xFFFF, "inflate failed");
		}
		deflateEnd(&theDeflate);
		inflateEnd(&theInflate);
	}
	const CryptoPP::byte theKey[16] = {1, 2, 3};
	const CryptoPP::byte theIV[16] = {4, 5, 6};
	CryptoPP::AES::Encryption theCipher(theKey, sizeof theKey);
	CryptoPP::CFB_Mode_ExternalCipher::Encryption theEncryptor(theCipher, theIV, sizeof theIV);
	CryptoPP::CFB_Mode_ExternalCipher::Decryption theDecryptor(theCipher, theIV, sizeof theIV);
	for (size_t thePos = 0; thePos < inBytes.size(); thePos += kChunk)
	{
		const size_t theLength = std::min(kChunk, inBytes.size() - thePos);
		theEncryptor.ProcessData(theScratch.data(), theBytes + thePos, theLength);
		theDecryptor.ProcessData(theScratch.data(), theScratch.data(), theLength);
	}
	return secondsSince(theStart);
}

struct cpuTimes
{
	double itsUser = 0;
	double itsSystem = 0;
};

// This process's processor time.
cpuTimes ownTimes()
{
	struct rusage theUsage;
	::getrusage(RUSAGE_SELF, &theUsage);
	return {theUsage.ru_utime.tv_sec + theUsage.ru_utime.tv_usec / 1e6,
	        theUsage.ru_stime.tv_sec + theUsage.ru_stime.tv_usec / 1e6};
}

// Another process's processor time, from /proc/<pid>/stat (fields 14 and 15, in clock ticks).
cpuTimes processTimes(pid_t inPid)
{
	std::ifstream theFile("/proc/" + std::to_string(inPid) + "/stat");
	std::string theText((std::istreambuf_iterator<char>(theFile)), std::istreambuf_iterator<char>());
	const size_t theEnd = theText.rfind(')');
	if (theEnd == std::string::npos)
		return {};
	std::istringstream theFields(theText.substr(theEnd + 1));
	std::string theField;
	double theUser = 0, theSystem = 0;
	// After the name: state (3) and on; user time is field 14, system time field 15.
	for (int theNumber = 3; theNumber <= 15 && theFields >> theField; ++theNumber)
	{
		if (theNumber == 14)
			theUser = std::atof(theField.c_str());
		else if (theNumber == 15)
			theSystem = std::atof(theField.c_str());
	}
	const double theTick = static_cast<double>(::sysconf(_SC_CLK_TCK));
	return {theUser / theTick, theSystem / theTick};
}

double median(std::vector<double> inValues)
{
	std::sort(inValues.begin(), inValues.end());
	const size_t theMiddle = inValues.size() / 2;
	return inValues.size() % 2 ? inValues[theMiddle] : (inValues[theMiddle - 1] + inValues[theMiddle]) / 2;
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
	const int theRounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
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

		::setenv("TMPDIR", theDaemonTemp.c_str(), 1);
		yqTestDaemon theDaemon(QV_TEST_UPDATER_DAEMON, theData, theBase + "/daemon.log");
		if (!theDaemon.start({"-ll", "1"}))
			throw qvException(0xFFFF, ("the daemon did not start: " + theDaemon.log()).c_str());
		std::printf("\n%-34s %10s %10s %7s %10s %17s %17s\n", "", "seconds", "floor", "ratio", "sha256sum",
		            "sender user+sys", "daemon user+sys");
		for (const bool theCompress : {true, false})
		{
			std::vector<double> theUploads, theFloors;
			yqTestPeer thePeer(theDaemon.port(), theCompress);
			std::string theMessage;
			if (thePeer.login("BENCH", &theMessage) != 0)
				throw qvException(0xFFFF, ("log-on failed: " + theMessage).c_str());
			for (int theRound = 1; theRound <= theRounds; ++theRound)
			{
				// The stored file of the last round goes, so that the package is accepted again.
				::unlink((theDaemonTemp + "/bench.tgz").c_str());
				const double theFloor = floorSeconds(theBytes, theCompress);
				const cpuTimes theOwnBefore = ownTimes();
				const cpuTimes theDaemonBefore = processTimes(theDaemon.pid());
				const auto theStart = Clock::now();
				yqNReqUpdate theRequest(yqNResUploadToServer::yqNResUploadToServer_type);
				theRequest.doUpdate(1, thePackage, "", theSignature, yqPackageManager::kMaxPackageSize);
				const un16 theCode = thePeer.send(theRequest, &theMessage);
				const double theSeconds = secondsSince(theStart);
				const cpuTimes theOwnAfter = ownTimes();
				const cpuTimes theDaemonAfter = processTimes(theDaemon.pid());
				if (theCode != 0)
					throw qvException(theCode, ("upload failed: " + theMessage).c_str());
				const double theHash = sha256sumSeconds(thePackage);
				const std::string theLabel = std::string("upload, ") + (theCompress ? "compressed" : "uncompressed") +
				                             ", round " + std::to_string(theRound);
				std::printf("%-34s %9.3fs %9.3fs %7.2f %9.3fs %7.3f+%.3fs %7.3f+%.3fs\n", theLabel.c_str(), theSeconds,
				            theFloor, theSeconds / theFloor, theHash, theOwnAfter.itsUser - theOwnBefore.itsUser,
				            theOwnAfter.itsSystem - theOwnBefore.itsSystem,
				            theDaemonAfter.itsUser - theDaemonBefore.itsUser,
				            theDaemonAfter.itsSystem - theDaemonBefore.itsSystem);
				qvbench::reportRatio(theLabel.c_str(), theSeconds / theFloor, 1.3);
				theUploads.push_back(theSeconds);
				theFloors.push_back(theFloor);
			}
			const double theUpload = median(theUploads), theFloor = median(theFloors);
			const std::string theLabel = std::string("median, ") + (theCompress ? "compressed" : "uncompressed");
			std::printf("%-34s %9.3fs %9.3fs %7.2f (target at most 1.30)\n", theLabel.c_str(), theUpload, theFloor,
			            theUpload / theFloor);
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
