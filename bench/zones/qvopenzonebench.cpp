// Opens the synthetic zone of qvZoneGenerator (a million records by default) from the stand-in
// central server, started as a child on 127.0.0.1 with the zone file beside a small fixture, over
// the encrypted, compressed connection, into a record collection. Prints one line: records,
// seconds, MB/s of reply bytes and the peak RSS of this process and of the stand-in; then the time
// that three parts take alone on the same reply bytes, in this process: the framing's compression
// (zlib as the packet layer calls it, for each payload as it arrived, and the inflation back), the
// AES-128-CFB encryption and decryption as the encrypted endpoint does it, and filing the records
// into a qvRecordCollection; and the open's time over the sum of the three (the aim: at most 2).
//
//   qvopenzonebench [-n <records>]
#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>

#include <cryptopp/aes.h>
#include <cryptopp/modes.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "../support/qvBenchTiming.h"
#include "datastruct/qvRecordCollection.h"
#include "datastruct/qvResourceRecord.h"
#include "messages/qvException.h"
#include "netobjects/qvNetReader.h"
#include "netrequests/vuzNReqLogin.h"
#include "netrequests/vuzNReqOpenZone.h"
#include "qvFlavour.h"
#include "qvZoneGenerator.h"
#include "support/qvRawRequest.h"
#include "support/qvStandinProcess.h"
#include "support/qvTempDirectory.h"
#include "threads/qvThread.h"
#include "voskdns/vuzNetTypes.h"

namespace
{
using Clock = std::chrono::steady_clock;

constexpr un32 kDefaultRecords = 1000000;
constexpr un32 kZoneID = 30;
constexpr const char* kOrigin = "bench.example.";
constexpr const char* kUser = "bench";
constexpr const char* kPassword = "bench-secret-1";
// The packet layer's level.
constexpr int kCompressionLevel = 6;
constexpr size_t kAESKeyLength = 16;

double secondsSince(Clock::time_point inStart)
{
	return std::chrono::duration<double>(Clock::now() - inStart).count();
}

double peakMegabytes(int inWho)
{
	rusage theUsage{};
	::getrusage(inWho, &theUsage);
	return static_cast<double>(theUsage.ru_maxrss) / 1024.0;
}

// The open-zone request that keeps the reply's payloads as they arrived.
class CapturingOpenZone : public vuzNReqOpenZone
{
public:
	un16 copyFromNet(const un8* inData, un32 inLength, bool inLast) override
	{
		itsPayloads.push_back(inLength);
		itsReply.append(reinterpret_cast<const char*>(inData), inLength);
		return vuzNReqOpenZone::copyFromNet(inData, inLength, inLast);
	}

	std::vector<un32> itsPayloads;
	std::string itsReply;
};

un16 openZone(qvNetObjectHandler& inHandler, vuzNReqOpenZone& ioRequest, qvRecordCollection& outRecords)
{
	qvRecordCollection theControls(kOrigin);
	std::set<un32> theLocked;
	ioRequest.openZone(kZoneID, &outRecords, &theControls, &theLocked);
	std::string theText;
	const un16 theResult = qvtest::runRequest(inHandler, ioRequest, &theText);
	if (theResult != 0)
		throw qvException(theResult, ("the zone did not open: " + theText).c_str());
	return theResult;
}

// Each payload deflated as the sending framing does, then inflated as the receiving one does.
void timeCompression(const std::string& inReply, const std::vector<un32>& inPayloads, double& outDeflate,
                     double& outInflate, size_t& outCompressed)
{
	std::vector<std::vector<un8>> theFrames;
	theFrames.reserve(inPayloads.size());
	outCompressed = 0;
	const un8* theData = reinterpret_cast<const un8*>(inReply.data());
	auto theStart = Clock::now();
	size_t theOffset = 0;
	for (const un32 thePayload : inPayloads)
	{
		uLongf theLength = compressBound(thePayload);
		std::vector<un8> theFrame(theLength);
		if (compress2(theFrame.data(), &theLength, theData + theOffset, thePayload, kCompressionLevel) != Z_OK)
			throw qvException(0xFFFF, "zlib: compress2 failed");
		theFrame.resize(theLength);
		outCompressed += theLength;
		theFrames.push_back(std::move(theFrame));
		theOffset += thePayload;
	}
	outDeflate = secondsSince(theStart);

	std::vector<un8> thePlain;
	theStart = Clock::now();
	for (size_t i = 0; i < theFrames.size(); ++i)
	{
		thePlain.resize(inPayloads[i]);
		uLongf theLength = inPayloads[i];
		if (uncompress(thePlain.data(), &theLength, theFrames[i].data(), theFrames[i].size()) != Z_OK ||
		    theLength != inPayloads[i])
			throw qvException(0xFFFF, "zlib: uncompress failed");
	}
	outInflate = secondsSince(theStart);
}

// The reply's bytes through one AES-128-CFB stream each way, in the payloads' pieces.
void timeEncryption(const std::string& inReply, const std::vector<un32>& inPayloads, double& outEncrypt,
                    double& outDecrypt)
{
	un8 theKey[kAESKeyLength];
	un8 theIV[CryptoPP::AES::BLOCKSIZE];
	for (size_t i = 0; i < sizeof theKey; ++i)
		theKey[i] = static_cast<un8>(17 * i + 3);
	for (size_t i = 0; i < sizeof theIV; ++i)
		theIV[i] = static_cast<un8>(29 * i + 7);
	CryptoPP::AES::Encryption theCipher(theKey, kAESKeyLength);
	CryptoPP::CFB_Mode_ExternalCipher::Encryption theEncryptor(theCipher, theIV, CryptoPP::AES::BLOCKSIZE);
	CryptoPP::CFB_Mode_ExternalCipher::Decryption theDecryptor(theCipher, theIV, CryptoPP::AES::BLOCKSIZE);

	std::vector<un8> theCipherText(inReply.size());
	const un8* const thePlain = reinterpret_cast<const un8*>(inReply.data());
	auto theStart = Clock::now();
	size_t theOffset = 0;
	for (const un32 thePayload : inPayloads)
	{
		theEncryptor.ProcessData(theCipherText.data() + theOffset, thePlain + theOffset, thePayload);
		theOffset += thePayload;
	}
	outEncrypt = secondsSince(theStart);

	theStart = Clock::now();
	theOffset = 0;
	for (const un32 thePayload : inPayloads)
	{
		theDecryptor.ProcessData(theCipherText.data() + theOffset, theCipherText.data() + theOffset, thePayload);
		theOffset += thePayload;
	}
	outDecrypt = secondsSince(theStart);
	if (std::memcmp(theCipherText.data(), thePlain, inReply.size()) != 0)
		throw qvException(0xFFFF, "AES-128-CFB: the decryption does not give the reply back");
}

// The reply's records decoded (not timed), then filed into a fresh collection (timed).
double timeFiling(const std::string& inReply, un32& outFiled)
{
	qvNetReader theReader(reinterpret_cast<const un8*>(inReply.data()), static_cast<un32>(inReply.size()));
	for (un32 i = 0; i < vuzNReqOpenZone::kFlagCount; ++i)
		theReader.getBool();
	const un32 theCount = vuzReadListCount(theReader, 15);
	std::vector<qvResourceRecord> theRecords(theCount);
	for (un32 i = 0; i < theCount; ++i)
	{
		qvResourceRecord& theRecord = theRecords[i];
		theRecord.setRecordID(theReader.getUn32());
		theRecord.setName(theReader.getConstStrPtr());
		theRecord.setTTL(theReader.getConstStrPtr());
		theRecord.setType(static_cast<qvResRecType>(theReader.getUn16()));
		theRecord.setData(theReader.getConstStrPtr());
		theRecord.setComment(theReader.getConstStrPtr());
		theRecord.setAging(theReader.getUn32());
		theRecord.setEnabled(theReader.getBool());
	}
	qvRecordCollection theCollection(kOrigin);
	const auto theStart = Clock::now();
	for (un32 i = 0; i < theCount; ++i)
		theCollection.addRecord(theRecords[i], -1, kAnswerSection);
	const double theSeconds = secondsSince(theStart);
	outFiled = theCollection.size();
	return theSeconds;
}

void writeFixture(const std::string& inDirectory, un32 inRecords)
{
	{
		std::ofstream theZone(inDirectory + "/bench.zone");
		qvZoneGenerator::writeZone(theZone, kOrigin, inRecords);
		if (!theZone)
			throw qvException(0xFFFF, "the zone file could not be written");
	}
	std::ofstream theFixture(inDirectory + "/bench.json");
	theFixture << "{\n  \"users\": [{\"id\": 7, \"name\": \"" << kUser << "\", \"password\": \"" << kPassword
	           << "\"}],\n  \"dnsServers\": [\n    {\"id\": 5, \"name\": \"ns1." << kOrigin
	           << "\", \"address\": \"198.51.100.1\",\n     \"zones\": [{\"id\": " << kZoneID << ", \"name\": \""
	           << kOrigin << "\", \"zoneFile\": \"bench.zone\", \"firstRecordId\": 1000}]}\n  ]\n}\n";
	if (!theFixture)
		throw qvException(0xFFFF, "the fixture could not be written");
}
}

int main(int argc, char** argv)
{
	un32 theRecords = kDefaultRecords;
	for (int i = 1; i < argc; ++i)
	{
		if (std::strcmp(argv[i], "-n") == 0 && i + 1 < argc)
			theRecords = static_cast<un32>(std::strtoul(argv[++i], nullptr, 10));
		else
		{
			std::fprintf(stderr, "usage: qvopenzonebench [-n <records>]\n");
			return 2;
		}
	}
	// The library in the client's flavour, as qvcmd runs it (its key forms among others).
	qvSetLibraryFlavour(qvLibraryFlavour::client);
	qvThread::Init();
	int theResult = 0;
	try
	{
		qvTempDirectory theDirectory;
		writeFixture(theDirectory.path(), theRecords);

		qvtest::StandinProcess theStandin(QV_STANDIN_BINARY, qvtest::StandinOptions(theDirectory.path() + "/bench.json"));
		if (!theStandin.start())
			throw qvException(0xFFFF, ("the stand-in did not start: " + theStandin.log()).c_str());
		qvConnectionInfo theInfo;
		qvtest::HandlerPtr theHandler;
		try
		{
			theHandler.reset(theStandin.connect(theInfo));
		}
		catch (const qvException&)
		{
			std::fprintf(stderr, "%s\n--\n%s", theStandin.log().c_str(), theStandin.journal().c_str());
			throw;
		}
		if (!theHandler)
			throw qvException(0xFFFF, "no connection to the stand-in");
		{
			std::string theReplyText;
			bool theReplyFlag = false;
			vuzNReqLogin theLogin(kUser, kPassword, vuzClientType_commandLine, false, theReplyText, theReplyFlag);
			std::string theText;
			const un16 theCode = qvtest::runRequest(*theHandler, theLogin, &theText);
			if (theCode != 0)
				throw qvException(theCode, ("log-on failed: " + theText).c_str());
		}

		// The timed open, with the client's own request; then the same reply once more, kept.
		double theOpen = 0;
		un32 theOpened = 0;
		{
			qvRecordCollection theCollection(kOrigin);
			vuzNReqOpenZone theRequest;
			const auto theStart = Clock::now();
			openZone(*theHandler, theRequest, theCollection);
			theOpen = secondsSince(theStart);
			theOpened = theCollection.size();
		}
		const double theClientPeak = peakMegabytes(RUSAGE_SELF);
		CapturingOpenZone theCapture;
		{
			qvRecordCollection theCollection(kOrigin);
			openZone(*theHandler, theCapture, theCollection);
		}
		theHandler.reset();
		theStandin.stop();
		const double theStandinPeak = peakMegabytes(RUSAGE_CHILDREN);

		const double theMegabytes = static_cast<double>(theCapture.itsReply.size()) / 1e6;
		std::printf("open: %u records, %.3f s, %.1f MB/s (%.1f MB of reply in %zu payloads), peak RSS %.0f MB (stand-in %.0f MB)\n",
		            theOpened, theOpen, theMegabytes / theOpen, theMegabytes, theCapture.itsPayloads.size(),
		            theClientPeak, theStandinPeak);

		double theDeflate = 0, theInflate = 0, theEncrypt = 0, theDecrypt = 0;
		size_t theCompressed = 0;
		timeCompression(theCapture.itsReply, theCapture.itsPayloads, theDeflate, theInflate, theCompressed);
		timeEncryption(theCapture.itsReply, theCapture.itsPayloads, theEncrypt, theDecrypt);
		un32 theFiled = 0;
		const double theFiling = timeFiling(theCapture.itsReply, theFiled);
		if (theFiled != theOpened)
			throw qvException(0xFFFF, "filing gave another count than the open");
		const double theSum = theDeflate + theInflate + theEncrypt + theDecrypt + theFiling;
		const double theRatio = theOpen / theSum;
		qvbench::reportRatio("open of a 1,000,000-record zone / the sum of its parts", theRatio, 2);
		std::printf("parts: compression %.3f s (deflate %.3f, inflate %.3f; %.1f MB framed), AES-128-CFB %.3f s "
		            "(encrypt %.3f, decrypt %.3f), filing %.3f s; sum %.3f s; open/sum %.2f (aim <= 2: %s)\n",
		            theDeflate + theInflate, theDeflate, theInflate, static_cast<double>(theCompressed) / 1e6,
		            theEncrypt + theDecrypt, theEncrypt, theDecrypt, theFiling, theSum, theRatio,
		            theRatio <= 2.0 ? "met" : "missed");
	}
	catch (const std::exception& inException)
	{
		std::fprintf(stderr, "qvopenzonebench: %s\n", inException.what());
		theResult = 1;
	}
	return theResult;
}
