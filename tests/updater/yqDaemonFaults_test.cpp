// Fault tests of the real daemon: the connection limit, clients that stall or send hostile frames,
// and a daemon killed during an upload. The test build of qvupdaterd runs as a child process on a
// loopback port; well-behaved peers use the library's client classes, hostile ones raw sockets.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/netobjects/yqNetResponseUpdate.h"
#include "common/yqPackageManager.h"
#include "messages/qvException.h"
#include "netobjects/qvDynamicNetWriter.h"
#include "netobjects/qvNetObject.h"
#include "netobjects/qvNetObjectHandler.h"
#include "netobjects/qvNetPacketLayer.h"
#include "support/qvLoopback.h"
#include "support/qvTextCount.h"
#include "support/qvTestThread.h"
#include "yqDaemonFixture.h"
#include "yqTestDaemon.h"
#include "yqTestPeer.h"
#include "yqTestSigner.h"
#include "yqUpdaterFixture.h"

using qvtest::occurrences;

namespace
{
constexpr const char* kFingerPrint = "CENTRAL-FAULTS";

// The resident memory of a process in KiB (0 when it cannot be read).
long residentKiB(pid_t inPid)
{
	std::ifstream theStatus("/proc/" + std::to_string(inPid) + "/status");
	std::string theLine;
	while (std::getline(theStatus, theLine))
		if (theLine.rfind("VmRSS:", 0) == 0)
			return std::stol(theLine.substr(6));
	return 0;
}

// The bytes a process has written so far (its I/O counter "wchar"; 0 when it cannot be read).
long long writtenBytes(pid_t inPid)
{
	std::ifstream theCounters("/proc/" + std::to_string(inPid) + "/io");
	std::string theLine;
	while (std::getline(theCounters, theLine))
		if (theLine.rfind("wchar:", 0) == 0)
			return std::stoll(theLine.substr(6));
	return 0;
}

std::string bigEndian32(un32 inValue)
{
	return std::string{static_cast<char>(inValue >> 24), static_cast<char>(inValue >> 16),
	                   static_cast<char>(inValue >> 8), static_cast<char>(inValue)};
}

// A frame header: marker and payload length.
std::string frameStart(char inMarker, un32 inLength)
{
	return std::string(1, inMarker) + bigEndian32(inLength);
}

// A compressed frame whose payload inflates to inInflated zero bytes. The zeros go into the
// compressor a mebibyte at a time: the same stream as from one buffer of them, without filling (and,
// under a sanitizer, shadowing) hundreds of mebibytes in the test.
std::string zlibBomb(size_t inInflated)
{
	const std::string theZeros(size_t{1} << 20, '\0');
	z_stream theStream{};
	if (deflateInit(&theStream, 9) != Z_OK)
		return std::string();
	std::string theCompressed;
	char theOut[64 * 1024];
	size_t theLeft = inInflated;
	int theResult = Z_OK;
	for (int theFlush = Z_NO_FLUSH; theFlush != Z_FINISH && theResult != Z_STREAM_ERROR;)
	{
		const size_t theChunk = std::min(theLeft, theZeros.size());
		theLeft -= theChunk;
		theFlush = theLeft == 0 ? Z_FINISH : Z_NO_FLUSH;
		theStream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(theZeros.data()));
		theStream.avail_in = static_cast<uInt>(theChunk);
		// As zlib's own example: until the compressor leaves room in the output, all input taken.
		do
		{
			theStream.next_out = reinterpret_cast<Bytef*>(theOut);
			theStream.avail_out = sizeof(theOut);
			theResult = deflate(&theStream, theFlush);
			theCompressed.append(theOut, sizeof(theOut) - theStream.avail_out);
		} while (theStream.avail_out == 0 && theResult != Z_STREAM_ERROR);
	}
	const bool theWhole = theResult == Z_STREAM_END && theStream.total_in == inInflated;
	deflateEnd(&theStream);
	if (!theWhole)
		return std::string();
	return frameStart('(', static_cast<un32>(theCompressed.size())) + theCompressed + ">";
}

// A plain frame of one packet of a request: the object header (from the requester, with the error
// code) and the data.
std::string requestFrame(un16 inRefId, un16 inType, un8 inFlags, const std::string& inData, un16 inError = 0)
{
	tagqvNetObjectHandlerHeader theHeader;
	theHeader.refId = inRefId;
	theHeader.type = inType;
	theHeader.flags = static_cast<un8>(inFlags | tagqvNetObjectHandlerHeader::flag_fromRequester);
	theHeader.error = inError;
	un8 theBytes[qvNetObjectHandler::kMaxHeaderSize];
	const unsigned theLength = qvNetPacketLayer::writeFlatHeader(theHeader, theBytes);
	const std::string thePayload = std::string(reinterpret_cast<const char*>(theBytes), theLength) + inData;
	return frameStart('<', static_cast<un32>(thePayload.size())) + thePayload + ">";
}

// The reference and error of the next plain frame that is no keep-alive; false when none came in time.
bool nextAnswer(const qvtest::RawSocket& inSocket, int inTimeoutMs, un16& outRefId, un16& outError)
{
	const auto theEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(inTimeoutMs);
	for (int i = 0; i < 1000 && std::chrono::steady_clock::now() < theEnd; ++i)
	{
		const int theLeft = static_cast<int>(
		    std::chrono::duration_cast<std::chrono::milliseconds>(theEnd - std::chrono::steady_clock::now()).count());
		const std::string theStart = inSocket.recvExact(5, std::max(theLeft, 1));
		if (theStart.size() != 5 || theStart[0] != '<')
			return false;
		const un32 theLength = (static_cast<un32>(static_cast<un8>(theStart[1])) << 24) |
		                       (static_cast<un32>(static_cast<un8>(theStart[2])) << 16) |
		                       (static_cast<un32>(static_cast<un8>(theStart[3])) << 8) | static_cast<un8>(theStart[4]);
		const std::string thePayload = inSocket.recvExact(theLength + 1, 5000);
		if (theLength < 6 || thePayload.size() != theLength + 1)
			return false;
		auto theByte = [&](size_t inAt) { return static_cast<un16>(static_cast<un8>(thePayload[inAt])); };
		if (theByte(2) == qvNetObjectType::kNop)
			continue;
		outRefId = static_cast<un16>(theByte(0) << 8 | theByte(1));
		outError = static_cast<un16>(theByte(4) << 8 | theByte(5));
		return true;
	}
	return false;
}

// A field of /proc/<pid>/status as a number ("Threads"), and the number of open descriptors.
long statusNumber(pid_t inPid, const std::string& inField)
{
	std::ifstream theStatus("/proc/" + std::to_string(inPid) + "/status");
	std::string theLine;
	while (std::getline(theStatus, theLine))
		if (theLine.rfind(inField + ":", 0) == 0)
			return std::stol(theLine.substr(inField.size() + 1));
	return -1;
}

long openDescriptors(pid_t inPid)
{
	return static_cast<long>(yqListDirectory("/proc/" + std::to_string(inPid) + "/fd").size());
}

// Whether a descriptor of the process is open on a file of the directory (one without a name too).
bool holdsFileIn(pid_t inPid, const std::string& inDirectory)
{
	char theReal[PATH_MAX];
	if (!::realpath(inDirectory.c_str(), theReal))
		return false;
	const std::string thePrefix = std::string(theReal) + "/";
	const std::string theDescriptors = "/proc/" + std::to_string(inPid) + "/fd";
	for (const std::string& theName : yqListDirectory(theDescriptors))
	{
		char theTarget[PATH_MAX];
		const ssize_t theLength = ::readlink((theDescriptors + "/" + theName).c_str(), theTarget, sizeof(theTarget));
		if (theLength > 0 && std::string(theTarget, static_cast<size_t>(theLength)).rfind(thePrefix, 0) == 0)
			return true;
	}
	return false;
}

// The number of times the text occurs.
class yqDaemonFaultTest : public yqDaemonFixture
{
protected:
	void SetUp() override
	{
		yqDaemonFixture::SetUp();
		if (IsSkipped() || HasFatalFailure())
			return;
		// The hostile clients write plain frames: the daemon must allow a peer without encryption.
		std::ofstream(itsData + "/preferences.cfg") << "<RequireEncryption value=\"0\" />\n";
		// Whatever the umask: the daemon refuses a preference file that others may write.
		::chmod((itsData + "/preferences.cfg").c_str(), 0600);
		ASSERT_TRUE(itsDaemon->start({"-ll", "3"})) << itsDaemon->log();
	}

	// Uploads the package of inScript on ioPeer and starts its installation, on a thread of the
	// request's own; the installation is under way once inMarker, which the script makes first,
	// exists. Null (with a failure) when it did not get so far.
	std::unique_ptr<yqTestRequest> startInstall(yqTestPeer& ioPeer, const std::string& inName,
	                                            const std::string& inScript, const std::string& inMarker,
	                                            std::string& outSignature)
	{
		const std::string theArchive =
		    yqReadFile(itsEnvironment.makePackage(inName, inName.substr(0, inName.find('.')), inScript));
		outSignature = yqTestSigner::sign(theArchive);
		std::string theMessage;
		const int theCode = ioPeer.request(
		    yqNResUploadToServer::yqNResUploadToServer_type,
		    yqUploadPayload(1, inName, "", outSignature, static_cast<un32>(theArchive.size()), theArchive), nullptr,
		    &theMessage);
		if (theCode != 0)
		{
			ADD_FAILURE() << "upload: " << theCode << " " << theMessage;
			return nullptr;
		}
		std::vector<un8> theBody(outSignature.begin(), outSignature.end());
		theBody.push_back(0);
		auto theInstall = std::make_unique<yqTestRequest>(yqNResUpdateServer::yqNResUpdateServer_type, theBody);
		theInstall->execute(ioPeer.handler());
		for (int i = 0; i < 500 && !yqExists(inMarker); ++i)
			std::this_thread::sleep_for(std::chrono::milliseconds(20));
		if (!yqExists(inMarker))
		{
			ADD_FAILURE() << "the installer script did not start";
			theInstall->waitFor(10000);
			return nullptr;
		}
		return theInstall;
	}

	// Restarts the daemon with these test settings (variable and value) in its environment.
	void restartWith(const std::vector<std::pair<std::string, std::string>>& inSettings)
	{
		ASSERT_NE(itsDaemon->stop(), -1);
		for (const auto& theSetting : inSettings)
			::setenv(theSetting.first.c_str(), theSetting.second.c_str(), 1);
		const bool theStarted = itsDaemon->start({"-ll", "3"});
		for (const auto& theSetting : inSettings)
			::unsetenv(theSetting.first.c_str());
		ASSERT_TRUE(theStarted) << itsDaemon->log();
	}

	// Where no file without a name can be made: uploads collect their bytes in the request.
	std::pair<std::string, std::string> withoutStoringFiles() const
	{
		return {"QV_TEST_STORING_DIRECTORY", itsEnvironment.inWork("missing")};
	}

	// Another peer logs on and uploads a small package: 0 once it stores and verifies it.
	un16 otherPeerUploads(const std::string& inName, std::string& outMessage)
	{
		auto thePeer = loggedOn();
		if (!thePeer)
			return 0xFFFF;
		const std::string thePackage = "the package of " + inName;
		const std::string theSignature = yqTestSigner::sign(thePackage);
		const un16 theCode =
		    thePeer->request(yqNResUploadToServer::yqNResUploadToServer_type,
		                     yqUploadPayload(1, inName, "", theSignature, static_cast<un32>(thePackage.size()), thePackage),
		                     nullptr, &outMessage);
		if (theCode == 0 && thePeer->packageState(theSignature) != 2)
			outMessage = "not verified";
		return theCode;
	}

	// A peer that has logged on; null (with a failure) when it could not.
	std::unique_ptr<yqTestPeer> loggedOn()
	{
		std::unique_ptr<yqTestPeer> thePeer;
		try
		{
			thePeer = std::make_unique<yqTestPeer>(itsDaemon->port());
		}
		catch (const qvException& theException)
		{
			ADD_FAILURE() << "no connection: " << theException.what();
			return nullptr;
		}
		std::string theMessage;
		EXPECT_EQ(thePeer->login(kFingerPrint, &theMessage, "admin", 0, 0), 0) << theMessage;
		return thePeer;
	}

	// A well-behaved peer connects, logs on and asks for a package state, within 15 s in all.
	void expectServed(const char* inWhile)
	{
		const auto theStart = std::chrono::steady_clock::now();
		auto thePeer = loggedOn();
		ASSERT_TRUE(thePeer) << inWhile;
		EXPECT_EQ(thePeer->packageState("NONE"), 0) << inWhile;
		EXPECT_LT(std::chrono::steady_clock::now() - theStart, std::chrono::seconds(15)) << inWhile;
	}

	// A raw client that has done the secure layer's handshake without encryption and compression,
	// so that it can write frames as plain bytes.
	qvtest::RawSocket plainClient()
	{
		qvtest::RawSocket theSocket = qvtest::RawSocket::connectLoopback(AF_INET, itsDaemon->port());
		if (!theSocket.isValid())
			return theSocket;
		const std::string theHello = std::string("QVSL") + std::string("\x01\x00\x00\x00\x00\x00", 6);
		if (!theSocket.sendAll(theHello) || theSocket.recvExact(10).substr(0, 4) != "QVSL")
			theSocket.close();
		return theSocket;
	}

	// The payload of a log-on with the fingerprint.
	static std::vector<un8> logOnPayload(const char* inFingerPrint)
	{
		qvDynamicNetWriter theLogOn(256);
		theLogOn.putString("admin");
		theLogOn.putString("password");
		theLogOn.putString(inFingerPrint);
		theLogOn.putUn32(0);
		theLogOn.putUn32(0);
		return std::vector<un8>(theLogOn.getBuffer(), theLogOn.getBuffer() + theLogOn.count());
	}

	// A plain client that has logged on with request 1 (closed, with a failure, when it could not).
	qvtest::RawSocket plainLoggedOn()
	{
		qvtest::RawSocket theSocket = plainClient();
		un16 theRefId = 0;
		un16 theError = 0xFFFF;
		if (!theSocket.isValid() || !sendRequest(theSocket, 1, 1, logOnPayload(kFingerPrint), true) ||
		    !nextAnswer(theSocket, 10000, theRefId, theError) || theRefId != 1 || theError != 0)
		{
			ADD_FAILURE() << "no log-on: " << theRefId << " " << theError;
			theSocket.close();
		}
		return theSocket;
	}

	// Sends a request in packets of the connection's size; without inLast, its last packet is
	// left out.
	static bool sendRequest(const qvtest::RawSocket& inSocket, un16 inRefId, un16 inType,
	                        const std::vector<un8>& inPayload, bool inLast)
	{
		constexpr size_t kPacket = 30000;
		for (size_t thePosition = 0; thePosition < inPayload.size() || thePosition == 0; thePosition += kPacket)
		{
			const size_t theLength = std::min(kPacket, inPayload.size() - thePosition);
			un8 theFlags = thePosition == 0 ? tagqvNetObjectHandlerHeader::flag_firstPacket : 0;
			if (inLast && thePosition + theLength == inPayload.size())
				theFlags |= tagqvNetObjectHandlerHeader::flag_lastPacket;
			const std::string theData(inPayload.begin() + static_cast<std::ptrdiff_t>(thePosition),
			                          inPayload.begin() + static_cast<std::ptrdiff_t>(thePosition + theLength));
			if (!inSocket.sendAll(requestFrame(inRefId, inType, theFlags, theData)))
				return false;
			if (theLength == 0)
				break;
		}
		return true;
	}

	// Sends a packet of more bytes of the upload inRefId every 200 ms until an answer comes, within
	// inLimitMs; false when none came.
	static bool trickleUntilAnswered(const qvtest::RawSocket& inSocket, un16 inRefId, int inLimitMs, un16& outRefId,
	                                 un16& outError)
	{
		const auto theEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(inLimitMs);
		for (int i = 0; i < 1000 && std::chrono::steady_clock::now() < theEnd; ++i)
		{
			if (!inSocket.sendAll(requestFrame(inRefId, yqNResUploadToServer::yqNResUploadToServer_type, 0, "t")))
				return false;
			if (nextAnswer(inSocket, 200, outRefId, outError))
				return true;
		}
		return false;
	}

	// Starts an upload that declares the largest size on the connection with its first packet only,
	// then asks for a package state there: once that is answered, the upload stores (or was refused).
	static bool startLargestUpload(const qvtest::RawSocket& inSocket, un16 inRefId, const std::string& inName)
	{
		const std::vector<un8> theStart = yqUploadPayload(1, inName, "", yqTestSigner::sign("held"),
		                                                  yqPackageManager::kMaxPackageSize, std::string(30000, 'h'));
		const std::string theState("NONE", 5);
		un16 theRefId = 0;
		un16 theError = 0xFFFF;
		return sendRequest(inSocket, inRefId, yqNResUploadToServer::yqNResUploadToServer_type, theStart, false) &&
		       sendRequest(inSocket, static_cast<un16>(inRefId + 1),
		                   yqNResUploadPackageInfo::yqNResUploadPackageInfo_type,
		                   std::vector<un8>(theState.begin(), theState.end()), true) &&
		       nextAnswer(inSocket, 10000, theRefId, theError) && theRefId == inRefId + 1 && theError == 0;
	}
};
}

TEST_F(yqDaemonFaultTest, TheHundredAndFirstConnectionIsRefusedWith1030AndTheOthersKeepWorking)
{
	// Logged on: a connection that has not would give way to the next one.
	std::vector<std::unique_ptr<yqTestPeer>> theHeld;
	for (int i = 0; i < 100; ++i)
	{
		try
		{
			theHeld.push_back(std::make_unique<yqTestPeer>(itsDaemon->port()));
		}
		catch (const qvException& theException)
		{
			FAIL() << "connection " << i + 1 << ": " << theException.what();
		}
		std::string theMessage;
		ASSERT_EQ(theHeld.back()->login(kFingerPrint, &theMessage, "admin", 0, 0), 0) << i + 1 << theMessage;
	}
	un16 theCode = 0;
	std::string theText;
	try
	{
		yqTestPeer theExtra(itsDaemon->port());
	}
	catch (const qvException& theException)
	{
		theCode = theException.code();
		theText = theException.what();
	}
	EXPECT_EQ(theCode, 1030) << theText;

	// The held connections are served: the first, one in the middle and the last log on and ask.
	for (const size_t theIndex : {size_t{0}, size_t{49}, size_t{99}})
	{
		std::string theMessage;
		EXPECT_EQ(theHeld[theIndex]->login(kFingerPrint, &theMessage, "admin", 0, 0), 0) << theIndex << theMessage;
		EXPECT_EQ(theHeld[theIndex]->packageState("NONE"), 0) << theIndex;
	}
	// Once one of them goes, a new connection is accepted in its place.
	theHeld.pop_back();
	bool theAccepted = false;
	for (int i = 0; i < 100 && !theAccepted; ++i)
	{
		try
		{
			yqTestPeer theNext(itsDaemon->port());
			theAccepted = true;
		}
		catch (const qvException&)
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(50));
		}
	}
	EXPECT_TRUE(theAccepted);
	EXPECT_TRUE(itsDaemon->isRunning());
}

TEST_F(yqDaemonFaultTest, StallingAndHostileClientsDoNotStopOthersNorGrowMemoryWithoutBound)
{
	const long theStartKiB = residentKiB(itsDaemon->pid());
	ASSERT_GT(theStartKiB, 0);

	// One that connects and sends nothing, and one that stops inside the handshake.
	qvtest::RawSocket theSilent = qvtest::RawSocket::connectLoopback(AF_INET, itsDaemon->port());
	ASSERT_TRUE(theSilent.isValid());
	qvtest::RawSocket theHalfHello = qvtest::RawSocket::connectLoopback(AF_INET, itsDaemon->port());
	ASSERT_TRUE(theHalfHello.isValid());
	ASSERT_TRUE(theHalfHello.sendAll(std::string("QVS")));
	expectServed("while two clients stall in the handshake");

	// One that stops in the middle of a frame.
	qvtest::RawSocket theMidFrame = plainClient();
	ASSERT_TRUE(theMidFrame.isValid());
	ASSERT_TRUE(theMidFrame.sendAll(frameStart('<', 100) + std::string(10, 'x')));
	expectServed("while a client stops in the middle of a frame");

	// A frame length of 4 GiB - 1 and a zlib bomb of 512 MiB: each breaks only its own connection.
	qvtest::RawSocket theHuge = plainClient();
	ASSERT_TRUE(theHuge.isValid());
	ASSERT_TRUE(theHuge.sendAll(frameStart('<', 0xFFFFFFFFu) + std::string(4096, 'y')));
	EXPECT_TRUE(theHuge.waitForClose(10000)) << "the 4 GiB frame did not end its connection";
	const std::string theBomb = zlibBomb(512u * 1024u * 1024u);
	ASSERT_FALSE(theBomb.empty());
	std::vector<qvtest::RawSocket> theBombers;
	for (int i = 0; i < 4; ++i)
	{
		theBombers.push_back(plainClient());
		ASSERT_TRUE(theBombers.back().isValid());
		// The daemon may close the connection before it has read everything.
		(void)theBombers.back().sendAll(theBomb);
	}
	for (auto& theBomber : theBombers)
		EXPECT_TRUE(theBomber.waitForClose(20000)) << "a zlib bomb did not end its connection";
	expectServed("after frames of 4 GiB and zlib bombs");

	// Frames are bounded at 1 MiB, inflated or not: four bombs leave far less than one inflated.
	const long theEndKiB = residentKiB(itsDaemon->pid());
	EXPECT_LT(theEndKiB - theStartKiB, 128L * 1024L) << theStartKiB << " KiB before, " << theEndKiB << " KiB after";

	// The stalled clients are still connected or were dropped by the time-out; the daemon runs on.
	EXPECT_TRUE(itsDaemon->isRunning());
	expectServed("at the end");
}

TEST_F(yqDaemonFaultTest, KilledDuringAnUploadTheDaemonRestartsWithNoPackageLeftVerified)
{
	// A 60 MB package sent by a peer on its own thread; the daemon is killed while it arrives.
	std::string theBytes(60u * 1000u * 1000u, '\0');
	for (size_t i = 0; i < theBytes.size(); i += 4096)
		theBytes[i] = static_cast<char>(i / 4096);
	const std::string theSignature = yqTestSigner::sign(theBytes);
	auto thePeer = loggedOn();
	ASSERT_TRUE(thePeer);
	std::thread theUpload([&] {
		std::string theMessage;
		(void)thePeer->request(yqNResUploadToServer::yqNResUploadToServer_type,
		                       yqUploadPayload(1, "killed.tar", "", theSignature, static_cast<un32>(theBytes.size()),
		                                       theBytes),
		                       nullptr, &theMessage, 60000);
	});
	// Kill it while the bytes arrive: once the daemon has grown by 16 MiB (it gathers them in memory)
	// or written 16 MiB (it stores them as they arrive), or after 10 s at the latest.
	const long theStartKiB = residentKiB(itsDaemon->pid());
	const long long theStartWritten = writtenBytes(itsDaemon->pid());
	for (int i = 0; i < 2000 && residentKiB(itsDaemon->pid()) - theStartKiB < 16L * 1024L &&
	                writtenBytes(itsDaemon->pid()) - theStartWritten < 16LL * 1024LL * 1024LL;
	     ++i)
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	ASSERT_EQ(::kill(itsDaemon->pid(), SIGKILL), 0);
	theUpload.join();
	thePeer.reset();
	// Reaps the killed process.
	(void)itsDaemon->stop(5000);
	EXPECT_FALSE(itsDaemon->isRunning());

	// The restart is clean: it listens, and the package is in state 2 only when it is on disk whole.
	ASSERT_TRUE(itsDaemon->start({"-ll", "3"})) << itsDaemon->log();
	auto theNext = loggedOn();
	ASSERT_TRUE(theNext);
	if (theNext->packageState(theSignature) == 2)
	{
		EXPECT_EQ(yqReadFile(itsEnvironment.inTemp("killed.tar")), theBytes);
	}
	// The same package can be sent again in full and is then verified.
	std::string theMessage;
	EXPECT_EQ(theNext->request(yqNResUploadToServer::yqNResUploadToServer_type,
	                           yqUploadPayload(1, "again.tar", "", theSignature, static_cast<un32>(theBytes.size()),
	                                           theBytes),
	                           nullptr, &theMessage, 120000),
	          0)
	    << theMessage;
	EXPECT_EQ(theNext->packageState(theSignature), 2);
}

TEST_F(yqDaemonFaultTest, StoppedDuringAnInstallationTheDaemonSavesThePackageInStateZero)
{
	const std::string theStarted = itsEnvironment.inWork("started");
	auto thePeer = loggedOn();
	ASSERT_TRUE(thePeer);
	std::string theSignature;
	const auto theInstall = startInstall(*thePeer, "slow.tar", "#!/bin/sh\ntouch '" + theStarted + "'\nexec sleep 30\n",
	                                     theStarted, theSignature);
	ASSERT_TRUE(theInstall);
	ASSERT_EQ(thePeer->packageState(theSignature), 3);

	const int theStatus = itsDaemon->stop(20000);
	ASSERT_NE(theStatus, -1);
	EXPECT_TRUE(WIFEXITED(theStatus)) << theStatus;
	theInstall->waitFor(10000);
	thePeer.reset();
	// The map was saved on the way out, with the interrupted package in state 0.
	const std::string theMap = yqReadFile(itsEnvironment.inTemp("qvUpdateInfo.xml"));
	const size_t theEntry = theMap.find("<signature>" + theSignature + "</signature>");
	ASSERT_NE(theEntry, std::string::npos) << theMap;
	const size_t theStart = theMap.rfind("<update>", theEntry);
	const size_t theEnd = theMap.find("</update>", theEntry);
	ASSERT_NE(theStart, std::string::npos);
	EXPECT_NE(theMap.substr(theStart, theEnd - theStart).find("<updateStatus>0</updateStatus>"), std::string::npos)
	    << theMap;

	// The next start reads the saved map: the package reports state 0 and may be sent again.
	ASSERT_TRUE(itsDaemon->start({"-ll", "3"})) << itsDaemon->log();
	auto theNext = loggedOn();
	ASSERT_TRUE(theNext);
	EXPECT_EQ(theNext->packageState(theSignature), 0);
}

// A daemon that does not live to see an installer script end (killed, a crash, a power loss)
// cannot know what the script did: the package counts as failed, so that it is sent again.
TEST_F(yqDaemonFaultTest, KilledDuringAnInstallerScriptTheDaemonRestartsWithThePackageFailed)
{
	const std::string thePidFile = itsEnvironment.inWork("script.pid");
	auto thePeer = loggedOn();
	ASSERT_TRUE(thePeer);
	std::string theSignature;
	const auto theInstall = startInstall(*thePeer, "hang.tar",
	                                     "#!/bin/sh\necho $$ > '" + thePidFile + ".new'\nmv '" + thePidFile + ".new' '" +
	                                         thePidFile + "'\nexec sleep 30\n",
	                                     thePidFile, theSignature);
	ASSERT_TRUE(theInstall);
	ASSERT_EQ(thePeer->packageState(theSignature), 3);

	ASSERT_EQ(::kill(itsDaemon->pid(), SIGKILL), 0);
	(void)itsDaemon->stop(5000);
	ASSERT_FALSE(itsDaemon->isRunning());
	theInstall->waitFor(10000);
	thePeer.reset();
	// The script outlived the daemon that was killed: it is ended here.
	const int theScript = std::stoi(yqReadFile(thePidFile));
	ASSERT_GT(theScript, 1);
	::kill(theScript, SIGKILL);
	EXPECT_TRUE(yqProcessesEnd(thePidFile, 10000));

	ASSERT_TRUE(itsDaemon->start({"-ll", "3"})) << itsDaemon->log();
	auto theNext = loggedOn();
	ASSERT_TRUE(theNext);
	EXPECT_EQ(theNext->packageState(theSignature), 0);
}

TEST_F(yqDaemonFaultTest, StoppedDuringAnUploadTheDaemonSavesNoPackageInReception)
{
	// A 60 MB package on its own thread; SIGTERM while it arrives or while it is checked.
	std::string theBytes(60u * 1000u * 1000u, '\0');
	for (size_t i = 0; i < theBytes.size(); i += 4096)
		theBytes[i] = static_cast<char>(i / 4096 + 1);
	const std::string theSignature = yqTestSigner::sign(theBytes);
	auto thePeer = loggedOn();
	ASSERT_TRUE(thePeer);
	std::thread theUpload([&] {
		std::string theMessage;
		(void)thePeer->request(yqNResUploadToServer::yqNResUploadToServer_type,
		                       yqUploadPayload(1, "stopped.tar", "", theSignature, static_cast<un32>(theBytes.size()),
		                                       theBytes),
		                       nullptr, &theMessage, 60000);
	});
	const long theStartKiB = residentKiB(itsDaemon->pid());
	for (int i = 0; i < 2000 && residentKiB(itsDaemon->pid()) - theStartKiB < 48L * 1024L; ++i)
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	const int theStatus = itsDaemon->stop(20000);
	theUpload.join();
	thePeer.reset();
	ASSERT_NE(theStatus, -1);
	EXPECT_TRUE(WIFEXITED(theStatus)) << theStatus;

	// A package still in reception is saved as failed (0), never as 1.
	const std::string theMap = yqReadFile(itsEnvironment.inTemp("qvUpdateInfo.xml"));
	EXPECT_EQ(theMap.find("<updateStatus>1</updateStatus>"), std::string::npos) << theMap;
	ASSERT_TRUE(itsDaemon->start({"-ll", "3"})) << itsDaemon->log();
	auto theNext = loggedOn();
	ASSERT_TRUE(theNext);
	const int theState = theNext->packageState(theSignature);
	if (theState == 2)
		EXPECT_EQ(yqReadFile(itsEnvironment.inTemp("stopped.tar")), theBytes);
	else
		EXPECT_EQ(theState, 0);
}

// A daemon killed while it copied a package into a private directory, or unpacked it there, left
// that directory before any record named it: the next start removes it. The directory of a failed
// installation, which its record names, stays.
TEST_F(yqDaemonFaultTest, KilledDuringAnInstallationTheRestartRemovesThePrivateDirectoryNoPackageNames)
{
	auto thePeer = loggedOn();
	ASSERT_TRUE(thePeer);
	const auto theUpload = [&](const std::string& inName, const std::string& inBytes) {
		const std::string theSignature = yqTestSigner::sign(inBytes);
		std::string theMessage;
		EXPECT_EQ(thePeer->request(yqNResUploadToServer::yqNResUploadToServer_type,
		                           yqUploadPayload(1, inName, "", theSignature, static_cast<un32>(inBytes.size()),
		                                           inBytes),
		                           nullptr, &theMessage),
		          0)
		    << theMessage;
		return theSignature;
	};
	const auto theInstall = [](yqTestPeer& ioPeer, const std::string& inSignature) {
		std::vector<un8> theBody(inSignature.begin(), inSignature.end());
		theBody.push_back(0);
		return ioPeer.request(yqNResUpdateServer::yqNResUpdateServer_type, theBody);
	};
	const std::string theFailed =
	    theUpload("failed.tar", yqReadFile(itsEnvironment.makePackage("failed.tar", "failed", "#!/bin/sh\nexit 3\n")));
	ASSERT_EQ(theInstall(*thePeer, theFailed), 262);
	const std::string theRecord = itsEnvironment.inWork("ok.args");
	const std::string theOkBytes =
	    yqReadFile(itsEnvironment.makePackage("ok.tar", "ok", itsEnvironment.recordingScript(theRecord)));
	const std::string theOk = theUpload("ok.tar", theOkBytes);
	std::vector<std::string> theNamed;
	for (const std::string& theName : yqListDirectory(itsEnvironment.temp()))
		if (theName.rfind("qvinstall", 0) == 0)
			theNamed.push_back(theName);
	ASSERT_EQ(theNamed.size(), 1u);
	thePeer.reset();
	ASSERT_EQ(::kill(itsDaemon->pid(), SIGKILL), 0);
	(void)itsDaemon->stop(5000);
	ASSERT_FALSE(itsDaemon->isRunning());
	// What the copy of the package had written when the daemon was killed.
	const std::string theLeft = itsEnvironment.inTemp("qvinstallKiLLeD");
	ASSERT_EQ(::mkdir(theLeft.c_str(), 0700), 0);
	qvTempDirectory::write(theLeft + "/ok.tar", theOkBytes.substr(0, theOkBytes.size() / 2));

	ASSERT_TRUE(itsDaemon->start({"-ll", "3"})) << itsDaemon->log();
	EXPECT_FALSE(yqExists(theLeft));
	EXPECT_NE(itsDaemon->log().find("Removed " + theLeft + ", which no package names"), std::string::npos)
	    << itsDaemon->log();
	EXPECT_TRUE(yqExists(itsEnvironment.inTemp(theNamed[0]) + "/failed/run.sh"));
	auto theNext = loggedOn();
	ASSERT_TRUE(theNext);
	EXPECT_EQ(theNext->packageState(theFailed), 0);
	EXPECT_EQ(theNext->packageState(theOk), 2);
	EXPECT_EQ(theInstall(*theNext, theOk), 0);
	EXPECT_TRUE(yqExists(theRecord));
	std::vector<std::string> theFiles = yqListDirectory(itsEnvironment.temp());
	std::sort(theFiles.begin(), theFiles.end());
	EXPECT_EQ(theFiles, (std::vector<std::string>{"failed.tar", theNamed[0]}));
}

TEST_F(yqDaemonFaultTest, KilledWithSIGKILLTheDaemonKeepsThePackageStates)
{
	auto thePeer = loggedOn();
	ASSERT_TRUE(thePeer);
	const auto theUpload = [&](yqTestPeer& ioPeer, const std::string& inName, const std::string& inBytes,
	                           const std::string& inSignature, un16 inType) {
		std::string theMessage;
		const un16 theCode = ioPeer.request(
		    inType, yqUploadPayload(1, inName, "", inSignature, static_cast<un32>(inBytes.size()), inBytes), nullptr,
		    &theMessage);
		return theCode;
	};
	const std::string theRecord = itsEnvironment.inWork("kept.args");
	const std::string theKept =
	    yqReadFile(itsEnvironment.makePackage("kept.tar", "kept", itsEnvironment.recordingScript(theRecord)));
	const std::string theKeptSignature = yqTestSigner::sign(theKept);
	ASSERT_EQ(theUpload(*thePeer, "kept.tar", theKept, theKeptSignature, yqNResUploadToServer::yqNResUploadToServer_type), 0);
	const std::string theDone = yqReadFile(itsEnvironment.makePackage("done.tar", "done", "#!/bin/sh\nexit 0\n"));
	const std::string theDoneSignature = yqTestSigner::sign(theDone);
	ASSERT_EQ(theUpload(*thePeer, "done.tar", theDone, theDoneSignature, yqNResUpdate::yqNResUpdate_type), 0);
	const std::string theFailedSignature = yqTestSigner::sign("other bytes");
	ASSERT_EQ(theUpload(*thePeer, "failed.tar", "bytes", theFailedSignature,
	                    yqNResUploadToServer::yqNResUploadToServer_type),
	          1541);
	thePeer.reset();

	ASSERT_EQ(::kill(itsDaemon->pid(), SIGKILL), 0);
	(void)itsDaemon->stop(5000);
	ASSERT_FALSE(itsDaemon->isRunning());
	ASSERT_TRUE(itsDaemon->start({"-ll", "3"})) << itsDaemon->log();
	auto theNext = loggedOn();
	ASSERT_TRUE(theNext);
	EXPECT_EQ(theNext->packageState(theKeptSignature), 2);
	EXPECT_EQ(theNext->packageState(theDoneSignature), 4);
	EXPECT_EQ(theNext->packageState(theFailedSignature), 0);
	// The verified package is still the one on disk, and installs.
	std::vector<un8> theBody(theKeptSignature.begin(), theKeptSignature.end());
	theBody.push_back(0);
	std::string theMessage;
	EXPECT_EQ(theNext->request(yqNResUpdateServer::yqNResUpdateServer_type, theBody, nullptr, &theMessage), 0)
	    << theMessage;
	EXPECT_TRUE(yqExists(theRecord));
	EXPECT_EQ(theNext->packageState(theKeptSignature), 4);
}

TEST_F(yqDaemonFaultTest, AMapFileThatCannotBeWrittenIsLoggedAndTheStateKept)
{
	auto thePeer = loggedOn();
	ASSERT_TRUE(thePeer);
	const auto theUpload = [&](const std::string& inName) {
		const std::string theBytes = "bytes of " + inName;
		const std::string theSignature = yqTestSigner::sign(theBytes);
		std::string theMessage;
		EXPECT_EQ(thePeer->request(yqNResUploadToServer::yqNResUploadToServer_type,
		                           yqUploadPayload(1, inName, "", theSignature, static_cast<un32>(theBytes.size()),
		                                           theBytes),
		                           nullptr, &theMessage),
		          0)
		    << theMessage;
		return theSignature;
	};
	const std::string theFirst = theUpload("first.tar");
	// A directory at the name of the map file kept in the data directory, then at the name of the
	// one in the temporary directory.
	const std::string theKept = itsData + "/qvUpdateInfo.xml";
	ASSERT_TRUE(yqExists(theKept));
	ASSERT_EQ(::unlink(theKept.c_str()), 0);
	ASSERT_EQ(::mkdir(theKept.c_str(), 0700), 0);
	const std::string theSecond = theUpload("second.tar");
	EXPECT_NE(itsDaemon->log().find("Unable to write the package map file " + theKept), std::string::npos)
	    << itsDaemon->log();
	ASSERT_EQ(::rmdir(theKept.c_str()), 0);
	const std::string theThird = theUpload("third.tar");
	const std::string theMapFile = itsEnvironment.inTemp("qvUpdateInfo.xml");
	ASSERT_EQ(::mkdir(theMapFile.c_str(), 0700), 0);
	thePeer.reset();
	const int theStatus = itsDaemon->stop(20000);
	ASSERT_NE(theStatus, -1);
	EXPECT_NE(itsDaemon->log().find("Unable to write the package map file " + theMapFile), std::string::npos)
	    << itsDaemon->log();

	// The kept file stayed, so the next start knows the packages all the same.
	ASSERT_TRUE(itsDaemon->start({"-ll", "3"})) << itsDaemon->log();
	auto theNext = loggedOn();
	ASSERT_TRUE(theNext);
	for (const std::string& theSignature : {theFirst, theSecond, theThird})
		EXPECT_EQ(theNext->packageState(theSignature), 2);
}

// Uploads that declare the largest size and stall after their first packet, many at once on one
// connection: only one of them stores (a file reserved at its size, two threads), the others are
// refused at once, and another peer is still served; its upload waits for no one but is refused
// while the first one stores, and is taken once that one has gone.
TEST_F(yqDaemonFaultTest, StalledUploadsOnOneConnectionStayWithinItsBoundAndAnotherPeerIsServed)
{
	qvtest::RawSocket theStaller = plainLoggedOn();
	ASSERT_TRUE(theStaller.isValid());
	un16 theRefId = 0;
	un16 theError = 0xFFFF;
	const long theThreads = statusNumber(itsDaemon->pid(), "Threads");
	const long theDescriptors = openDescriptors(itsDaemon->pid());
	ASSERT_GT(theThreads, 0);

	// 40 uploads of 75 MiB, 30,000 bytes of each sent.
	constexpr un16 kUploads = 40;
	const std::string theBytes(30000, 'p');
	const std::string theStallSignature = yqTestSigner::sign("stall");
	for (un16 i = 0; i < kUploads; ++i)
	{
		const std::string theName = "stall" + std::to_string(i) + ".tar";
		const std::vector<un8> theHeader =
		    yqUploadPayload(1, theName, "", theStallSignature, yqPackageManager::kMaxPackageSize, theBytes);
		ASSERT_TRUE(theStaller.sendAll(requestFrame(static_cast<un16>(2 + i),
		                                            yqNResUploadToServer::yqNResUploadToServer_type,
		                                            tagqvNetObjectHandlerHeader::flag_firstPacket,
		                                            std::string(theHeader.begin(), theHeader.end()))));
	}
	// All but the first are refused at once: 75 MiB more would take the connection past its bound.
	int theRefused = 0;
	const auto theEnd = std::chrono::steady_clock::now() + std::chrono::seconds(5);
	while (theRefused < kUploads - 1 && std::chrono::steady_clock::now() < theEnd &&
	       nextAnswer(theStaller, 1000, theRefId, theError))
	{
		EXPECT_EQ(theError, 259) << theRefId;
		EXPECT_NE(theRefId, 2);
		++theRefused;
	}
	EXPECT_EQ(theRefused, kUploads - 1);
	// One file and the two threads of the one upload that stores.
	EXPECT_LE(statusNumber(itsDaemon->pid(), "Threads"), theThreads + 3);
	EXPECT_LE(openDescriptors(itsDaemon->pid()), theDescriptors + 2);

	auto thePeer = loggedOn();
	ASSERT_TRUE(thePeer);
	EXPECT_EQ(thePeer->packageState("NONE"), 0);
	const std::string thePackage = "a package of another peer";
	const std::string theSignature = yqTestSigner::sign(thePackage);
	const std::vector<un8> theUpload =
	    yqUploadPayload(1, "other.tar", "", theSignature, static_cast<un32>(thePackage.size()), thePackage);
	std::string theMessage;
	EXPECT_EQ(thePeer->request(yqNResUploadToServer::yqNResUploadToServer_type, theUpload, nullptr, &theMessage),
	          yqUploadResponse::kBusyCode);
	EXPECT_EQ(theMessage, yqUploadResponse::kBusyText);
	theStaller.close();
	un16 theCode = 0xFFFF;
	for (int i = 0; i < 100; ++i)
	{
		theCode = thePeer->request(yqNResUploadToServer::yqNResUploadToServer_type, theUpload, nullptr, &theMessage);
		if (theCode != yqUploadResponse::kBusyCode)
			break;
		std::this_thread::sleep_for(std::chrono::milliseconds(100));
	}
	EXPECT_EQ(theCode, 0) << theMessage;
	EXPECT_EQ(thePeer->packageState(theSignature), 2);
	EXPECT_TRUE(itsDaemon->isRunning());
}

// While one upload stores, another peer's upload waits for no one: one whose header fits is refused
// by the one-at-a-time rule, one whose header is longer than the daemon reads is refused as soon as
// that much is in, and neither is collected until its end.
TEST_F(yqDaemonFaultTest, WhileOneUploadStoresAnUploadWithAHeaderTooLongIsRefusedAtOnce)
{
	qvtest::RawSocket theHolder = plainLoggedOn();
	ASSERT_TRUE(theHolder.isValid());
	ASSERT_TRUE(startLargestUpload(theHolder, 2, "held.tar"));
	qvtest::RawSocket theOther = plainLoggedOn();
	ASSERT_TRUE(theOther.isValid());
	struct Case
	{
		size_t itsArguments;
		un16 itsCode;
	};
	const Case kCases[] = {{60000, yqUploadResponse::kBusyCode}, {70000, 772}};
	un16 theRequest = 1;
	for (const Case& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsArguments);
		// A mebibyte of the package's bytes follows the header; the last packet never comes.
		const std::vector<un8> theUpload =
		    yqUploadPayload(1, "other.tar", std::string(theCase.itsArguments, 'a'), yqTestSigner::sign("other"),
		                    yqPackageManager::kMaxPackageSize, std::string(1024 * 1024, 'o'));
		++theRequest;
		ASSERT_TRUE(sendRequest(theOther, theRequest, yqNResUploadToServer::yqNResUploadToServer_type, theUpload, false));
		un16 theRefId = 0;
		un16 theError = 0;
		ASSERT_TRUE(nextAnswer(theOther, 5000, theRefId, theError)) << "the upload was taken";
		EXPECT_EQ(theRefId, theRequest);
		EXPECT_EQ(theError, theCase.itsCode);
	}
	EXPECT_TRUE(itsDaemon->isRunning());
}

// The upload that stores must keep sending: one that stops after its first packet is refused once
// an interval has passed without its minimum, and the next upload stores at once.
TEST_F(yqDaemonFaultTest, AStoringUploadThatStallsIsRefusedAndLetsTheNextOneStore)
{
	ASSERT_NE(itsDaemon->stop(), -1);
	::setenv("QV_TEST_STORING_PROGRESS_MS", "1000", 1);
	const bool theStarted = itsDaemon->start({"-ll", "3"});
	::unsetenv("QV_TEST_STORING_PROGRESS_MS");
	ASSERT_TRUE(theStarted) << itsDaemon->log();

	qvtest::RawSocket theStaller = plainLoggedOn();
	ASSERT_TRUE(theStaller.isValid());
	ASSERT_TRUE(startLargestUpload(theStaller, 2, "stall.tar"));
	un16 theRefId = 0;
	un16 theError = 0;
	ASSERT_TRUE(nextAnswer(theStaller, 10000, theRefId, theError)) << "the stalled upload was never refused";
	EXPECT_EQ(theRefId, 2);
	EXPECT_EQ(theError, yqUploadResponse::kBusyCode);

	auto thePeer = loggedOn();
	ASSERT_TRUE(thePeer);
	const std::string thePackage(3 * 1024 * 1024 + 5, 'n');
	const std::string theSignature = yqTestSigner::sign(thePackage);
	std::string theMessage;
	EXPECT_EQ(thePeer->request(yqNResUploadToServer::yqNResUploadToServer_type,
	                           yqUploadPayload(1, "next.tar", "", theSignature, static_cast<un32>(thePackage.size()),
	                                           thePackage),
	                           nullptr, &theMessage),
	          0)
	    << theMessage;
	EXPECT_EQ(thePeer->packageState(theSignature), 2);
	// The staller's connection stays, and its next upload is a new one.
	EXPECT_TRUE(startLargestUpload(theStaller, 4, "stall.tar"));
	EXPECT_TRUE(itsDaemon->isRunning());
}

// An upload whose signature can verify nothing is refused as soon as its header is in, whether the
// daemon stores the bytes in a file without a name or, where it cannot make one, collects them: it
// never holds the one storing upload's place, so another peer's upload stores at once.
TEST_F(yqDaemonFaultTest, AnUploadWhoseSignatureCanVerifyNothingIsRefusedAtOnceAndHoldsNoPlace)
{
	for (const bool theCollected : {false, true})
	{
		SCOPED_TRACE(theCollected ? "collected" : "stored");
		if (theCollected)
			restartWith({withoutStoringFiles()});
		qvtest::RawSocket thePeer = plainLoggedOn();
		ASSERT_TRUE(thePeer.isValid());
		// A mebibyte declared, the header and a packet of it sent; the last packet never comes.
		const std::vector<un8> theUpload = yqUploadPayload(1, "zz.tar", "", "ZZ", 1024 * 1024, std::string(30000, 'z'));
		ASSERT_TRUE(sendRequest(thePeer, 2, yqNResUploadToServer::yqNResUploadToServer_type, theUpload, false));
		un16 theRefId = 0;
		un16 theError = 0;
		EXPECT_TRUE(nextAnswer(thePeer, 5000, theRefId, theError)) << "the upload was taken";
		EXPECT_EQ(theRefId, 2);
		EXPECT_EQ(theError, 772);
		// What it sends after the refusal is dropped.
		ASSERT_TRUE(thePeer.sendAll(requestFrame(2, yqNResUploadToServer::yqNResUploadToServer_type, 0, "more")));
		std::string theMessage;
		EXPECT_EQ(otherPeerUploads(theCollected ? "collected.tar" : "stored.tar", theMessage), 0) << theMessage;
	}
	EXPECT_TRUE(itsDaemon->isRunning());
}

// Where no file without a name can be made, an admitted upload is watched as one that stores: one
// that sends too slowly, and one that sends more than it declared (at once or later), is refused
// within two intervals, and the next upload stores. (Stored, the same holds for more than declared.)
TEST_F(yqDaemonFaultTest, ACollectedUploadThatStallsOrSendsMoreThanDeclaredIsRefusedAndLetsTheNextOneStore)
{
	struct Case
	{
		const char* itsName;
		bool itsCollected;
		un32 itsDeclared;
		// The package bytes of the first packets; then a byte at a time.
		std::vector<size_t> itsPackets;
	};
	const Case kCases[] = {
	    {"stored, more than declared", false, 1000, {2000}},
	    {"collected, too slow", true, 1024 * 1024, {1000}},
	    {"collected, more than declared at once", true, 1000, {2000}},
	    {"collected, more than declared later", true, 40000, {30000, 30000}},
	};
	bool theCollectedDaemon = false;
	restartWith({{"QV_TEST_STORING_PROGRESS_MS", "1000"}});
	un16 theUploads = 0;
	for (const Case& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsName);
		if (theCase.itsCollected != theCollectedDaemon)
		{
			restartWith({{"QV_TEST_STORING_PROGRESS_MS", "1000"}, withoutStoringFiles()});
			theCollectedDaemon = theCase.itsCollected;
		}
		qvtest::RawSocket theSlow = plainLoggedOn();
		ASSERT_TRUE(theSlow.isValid());
		const std::string theName = "slow" + std::to_string(++theUploads) + ".tar";
		const std::vector<un8> theHeader =
		    yqUploadPayload(1, theName, "", yqTestSigner::sign(theName), theCase.itsDeclared, "");
		un8 theFlags = tagqvNetObjectHandlerHeader::flag_firstPacket;
		std::string theData(theHeader.begin(), theHeader.end());
		for (const size_t thePacket : theCase.itsPackets)
		{
			theData += std::string(thePacket, 's');
			ASSERT_TRUE(
			    theSlow.sendAll(requestFrame(2, yqNResUploadToServer::yqNResUploadToServer_type, theFlags, theData)));
			theFlags = 0;
			theData.clear();
		}
		// Once a package state is answered on the connection, the packets before it are taken: the
		// upload is admitted, with a file without a name where it stores.
		const std::string theState("NONE", 5);
		ASSERT_TRUE(sendRequest(theSlow, 3, yqNResUploadPackageInfo::yqNResUploadPackageInfo_type,
		                        std::vector<un8>(theState.begin(), theState.end()), true));
		un16 theRefId = 0;
		un16 theError = 0xFFFF;
		ASSERT_TRUE(nextAnswer(theSlow, 10000, theRefId, theError));
		ASSERT_EQ(theRefId, 3);
		EXPECT_EQ(holdsFileIn(itsDaemon->pid(), itsEnvironment.temp()), !theCase.itsCollected);

		ASSERT_TRUE(trickleUntilAnswered(theSlow, 2, 15000, theRefId, theError)) << "the upload was never refused";
		EXPECT_EQ(theRefId, 2);
		EXPECT_EQ(theError, yqUploadResponse::kBusyCode);
		std::string theMessage;
		EXPECT_EQ(otherPeerUploads("next" + std::to_string(theUploads) + ".tar", theMessage), 0) << theMessage;
	}
	EXPECT_TRUE(itsDaemon->isRunning());
}

// Before its log-on a connection may hold no more than a log-on needs: a Login or Connect request
// that grows without its last packet, or a packet larger than that, closes the connection; many
// such peers leave the daemon's memory as it was. From the log-on on, large requests are served.
TEST_F(yqDaemonFaultTest, BeforeItsLogOnAConnectionHoldsOnlyAFewKiB)
{
	const long theStartKiB = residentKiB(itsDaemon->pid());
	ASSERT_GT(theStartKiB, 0);
	const un8 kFirst = tagqvNetObjectHandlerHeader::flag_firstPacket;
	const un8 kWhole = kFirst | tagqvNetObjectHandlerHeader::flag_lastPacket;
	struct Case
	{
		const char* itsName;
		un16 itsType;
		size_t itsPacket;
		size_t itsPackets;
		un8 itsFirstFlags;
		un16 itsAnswer; // the refusal before the close (0: none, the packet itself is refused)
	};
	const Case theCases[] = {
	    {"a log-on that never ends", 1, 2000, 8, kFirst, 259},
	    {"a connect request that never ends", 2, 1000, 16, kFirst, 259},
	    {"a log-on in one packet of 20000 bytes", 1, 20000, 1, kWhole, 0},
	    {"a connect request in one packet of 30000 bytes", 2, 30000, 1, kFirst, 0},
	};
	for (const Case& theCase : theCases)
	{
		qvtest::RawSocket theClient = plainClient();
		ASSERT_TRUE(theClient.isValid()) << theCase.itsName;
		std::string theFrames = requestFrame(7, theCase.itsType, theCase.itsFirstFlags,
		                                     std::string(theCase.itsPacket, 'L'));
		for (size_t i = 1; i < theCase.itsPackets; ++i)
			theFrames += requestFrame(7, theCase.itsType, 0, std::string(theCase.itsPacket, 'L'));
		(void)theClient.sendAll(theFrames);
		if (theCase.itsAnswer != 0)
		{
			un16 theRefId = 0;
			un16 theError = 0;
			const bool theAnswered = nextAnswer(theClient, 5000, theRefId, theError);
			EXPECT_TRUE(theAnswered) << theCase.itsName << ": no refusal";
			EXPECT_EQ(theRefId, theAnswered ? 7 : 0) << theCase.itsName;
			EXPECT_EQ(theError, theAnswered ? theCase.itsAnswer : 0) << theCase.itsName;
		}
		EXPECT_TRUE(theClient.waitForClose(5000)) << theCase.itsName << ": the connection stayed";
	}

	// Eight log-ons of 16 MiB each, none with its last packet, sent while the others stay
	// connected: what the daemon took of them (all but what the sockets buffer) it would hold.
	std::vector<qvtest::RawSocket> theHogs;
	std::string theHog = requestFrame(1, 1, kFirst, std::string(30000, 'H'));
	for (int i = 0; i < 560; ++i)
		theHog += requestFrame(1, 1, 0, std::string(30000, 'H'));
	for (int i = 0; i < 8; ++i)
	{
		theHogs.push_back(plainClient());
		ASSERT_TRUE(theHogs.back().isValid());
		(void)theHogs.back().sendAll(theHog);
	}
	const long theEndKiB = residentKiB(itsDaemon->pid());
	EXPECT_LT(theEndKiB - theStartKiB, 16L * 1024L) << theStartKiB << " KiB before, " << theEndKiB << " KiB after";
	for (auto& theClient : theHogs)
		EXPECT_TRUE(theClient.waitForClose(5000)) << "a growing log-on kept its connection";
	// Ten connections broke on a refused frame: one line says so.
	const std::string theLog = itsDaemon->log();
	EXPECT_EQ(occurrences(theLog, "Network error"), 1u) << theLog;

	// Logged on, a request of two full packets is served.
	auto thePeer = loggedOn();
	ASSERT_TRUE(thePeer);
	EXPECT_EQ(thePeer->packageState(std::string(50000, 'S')), 0);
	EXPECT_TRUE(itsDaemon->isRunning());
}

// Requests refused before the log-on (of an unknown type, or of one that needs the log-on) end
// the connection after a few of them, and all connections together write one line about them per
// interval; a connection that has logged on is answered as before, and its refusals are logged on
// a throttle of their own: the first one is written although the interval of those before a log-on
// has not passed.
TEST_F(yqDaemonFaultTest, BeforeItsLogOnAConnectionIsClosedAfterAFewRefusedRequestsAndWritesFewLines)
{
	constexpr un16 kUnknown = 200;
	constexpr const char* kLine = "Request of type \"200\" is not supported.";
	const un8 kWhole = tagqvNetObjectHandlerHeader::flag_firstPacket | tagqvNetObjectHandlerHeader::flag_lastPacket;
	const std::string theNeedsLogOn = std::string("SIG") + '\0';
	for (int theClientNumber = 0; theClientNumber < 2; ++theClientNumber)
	{
		qvtest::RawSocket theClient = plainClient();
		ASSERT_TRUE(theClient.isValid());
		std::string theFrames;
		for (un16 i = 1; i <= 10; ++i)
			theFrames += theClientNumber == 0 && i % 2 == 0 ? requestFrame(i, 0x8013, kWhole, theNeedsLogOn)
			                                                : requestFrame(i, kUnknown, kWhole, std::string());
		(void)theClient.sendAll(theFrames);
		int theAnswers = 0;
		un16 theRefId = 0;
		un16 theError = 0;
		while (theAnswers < 10 && nextAnswer(theClient, 3000, theRefId, theError) && theRefId != 0)
		{
			++theAnswers;
			EXPECT_EQ(theRefId, theAnswers);
			EXPECT_EQ(theError, theClientNumber == 0 && theRefId % 2 == 0 ? 770 : 771) << theRefId;
		}
		EXPECT_EQ(theAnswers, static_cast<int>(qvNetObjectHandler::kMaxRefusalsBeforeLogOn)) << theClientNumber;
		EXPECT_TRUE(theClient.waitForClose(10000)) << theClientNumber << ": the connection stayed";
	}
	// Both connections are in one line, as their interval has not passed.
	const std::string theLog = itsDaemon->log();
	EXPECT_EQ(occurrences(theLog, kLine), 1u) << theLog;

	auto thePeer = loggedOn();
	ASSERT_TRUE(thePeer);
	for (un32 i = 0; i <= qvNetObjectHandler::kMaxRefusalsBeforeLogOn; ++i)
		EXPECT_EQ(thePeer->request(kUnknown, {}), 771) << i;
	EXPECT_TRUE(thePeer->handler()->isConnectionActive());
	EXPECT_EQ(thePeer->packageState("NONE"), 0);
	EXPECT_EQ(occurrences(itsDaemon->log(), kLine), 2u) << itsDaemon->log();
}

// Texts of a peer reach the log with their control characters escaped: an error text with line
// breaks makes no lines of its own; and before its log-on, a peer that sends such errors again
// and again writes one line.
TEST_F(yqDaemonFaultTest, APeersErrorTextCannotForgeLogLines)
{
	qvtest::RawSocket theClient = plainClient();
	ASSERT_TRUE(theClient.isValid());
	const qvErrorMessage theForgery(
	    0xFFFF, "broken\nLogged in from [admin:10.9.9.9(1)].\nListening started on port [1].\x1B[2J");
	qvDynamicNetWriter theMessage(512);
	theMessage.putErrorMessage(theForgery);
	const std::string theText(reinterpret_cast<const char*>(theMessage.getBuffer()), theMessage.count());
	std::string theFrames;
	for (un16 theRefId = 3; theRefId < 8; ++theRefId)
		theFrames += requestFrame(theRefId, 1, tagqvNetObjectHandlerHeader::flag_firstPacket, "adm") +
		             requestFrame(theRefId, 1, 0, theText, 1234);
	// Answered once the frames before it are done.
	const un8 kWhole = tagqvNetObjectHandlerHeader::flag_firstPacket | tagqvNetObjectHandlerHeader::flag_lastPacket;
	ASSERT_TRUE(theClient.sendAll(theFrames + requestFrame(8, 200, kWhole, std::string())));
	un16 theRefId = 0;
	un16 theError = 0;
	ASSERT_TRUE(nextAnswer(theClient, 10000, theRefId, theError));
	EXPECT_EQ(theRefId, 8);
	EXPECT_EQ(theError, 771);
	const std::string kRequester = "Error (value 1234) from the requester: ";
	const std::string theLog = itsDaemon->log();
	EXPECT_EQ(occurrences(theLog, kRequester), 1u) << theLog;
	EXPECT_NE(theLog.find(kRequester + "broken\\nLogged in from [admin:10.9.9.9(1)].\\nListening started on port "
	                                   "[1].\\x1B[2J"),
	          std::string::npos)
	    << theLog;
	EXPECT_EQ(theLog.find("\nLogged in from"), std::string::npos) << theLog;
	EXPECT_EQ(theLog.find("\nListening started on port [1]"), std::string::npos) << theLog;
	EXPECT_EQ(theLog.find('\x1B'), std::string::npos) << theLog;
	EXPECT_TRUE(itsDaemon->isRunning());
}

namespace
{
// The lines that kinds of throttled lines may write in the time: one per interval and kind, and the
// first of each.
size_t throttledBound(size_t inKinds, std::chrono::steady_clock::duration inTime)
{
	const auto theMs = std::chrono::duration_cast<std::chrono::milliseconds>(inTime).count();
	return inKinds * (static_cast<size_t>(theMs) / qvNetObjectHandler::kBeforeLogOnLogInterval + 2);
}
}

// What a peer does before its log-on, a thousand times on a daemon of its own each: the daemon
// writes a few lines per interval for it, and its line is still in the log.
TEST_F(yqDaemonFaultTest, PeersThatHaveNotLoggedOnWriteAFewLinesPerIntervalWhateverTheyDo)
{
	constexpr int kTimes = 1000;
	const std::string kPlainHello = std::string("QVSL") + std::string("\x01\x00\x00\x00\x00\x00", 6);
	const std::vector<un8> theWrongLogOn = logOnPayload("CENTRAL-OTHER");
	// Connections the case keeps open for a while.
	std::deque<qvtest::RawSocket> theKept;
	struct Case
	{
		const char* itsName;
		const char* itsPreferences;
		const char* itsLine;
		// Kinds of lines the case may make (each throttled on its own).
		size_t itsKinds;
		// Run once before the events; false when the daemon did not get where the case needs it.
		std::function<bool()> itsPrepare;
		// One event; false when the daemon did not answer it as the case expects.
		std::function<bool()> itsEvent;
	};
	const Case theCases[] = {
	    {"a handshake that does not begin with the magic", "<RequireEncryption value=\"0\" />\n",
	     "Unexpected error while accepting endpoint. Unable to establish a connection.", 1, nullptr,
	     [&] {
		     qvtest::RawSocket theSocket = qvtest::RawSocket::connectLoopback(AF_INET, itsDaemon->port());
		     return theSocket.sendAll(std::string(10, 'X')) && theSocket.waitForClose(5000);
	     }},
	    {"a handshake that asks for no encryption", "<RequireEncryption value=\"1\" />\n",
	     "refused: the client asked for no encryption.", 2, nullptr,
	     [&] {
		     qvtest::RawSocket theSocket = qvtest::RawSocket::connectLoopback(AF_INET, itsDaemon->port());
		     return theSocket.sendAll(kPlainHello) && theSocket.recvExact(10, 5000).empty();
	     }},
	    // Two places: each new connection closes the oldest, which has not logged on.
	    {"a connection that takes the place of one that has not logged on",
	     "<RequireEncryption value=\"0\" />\n<MaxCurrentConnections value=\"2\" />\n",
	     "that has not logged on: its place is taken.", 2, nullptr,
	     [&] {
		     theKept.push_back(qvtest::RawSocket::connectLoopback(AF_INET, itsDaemon->port()));
		     if (!theKept.back().isValid())
			     return false;
		     if (theKept.size() <= 2)
			     return true;
		     const bool theClosed = theKept.front().waitForClose(5000);
		     theKept.pop_front();
		     return theClosed;
	     }},
	    // Four connections whose failed log-ons are answered one after the other put the answers of
	    // the address beyond the longest wait; from then on a failed log-on is closed unanswered.
	    {"a failed log-on that is not answered",
	     "<RequireEncryption value=\"0\" />\n<fingerPrint value=\"CENTRAL-FAULTS\" />\n",
	     "Too many failed log-ons from [", 3,
	     [&] {
		     for (int i = 0; i < 4; ++i)
		     {
			     theKept.push_back(plainClient());
			     for (un16 theRefId = 1; theRefId <= 3; ++theRefId)
				     if (!sendRequest(theKept.back(), theRefId, 1, theWrongLogOn, true))
					     return false;
		     }
		     for (int i = 0; i < 1000; ++i)
		     {
			     if (itsDaemon->log().find("Too many failed log-ons") != std::string::npos)
				     return true;
			     std::this_thread::sleep_for(std::chrono::milliseconds(20));
		     }
		     return false;
	     },
	     [&] {
		     qvtest::RawSocket theSocket = plainClient();
		     if (!theSocket.isValid() || !sendRequest(theSocket, 1, 1, theWrongLogOn, true))
			     return false;
		     // Now and then one is answered later again; the next ones are closed meanwhile.
		     if (!theSocket.waitForClose(1000))
			     theKept.push_back(std::move(theSocket));
		     return true;
	     }},
	};
	for (const Case& theCase : theCases)
	{
		SCOPED_TRACE(theCase.itsName);
		ASSERT_NE(itsDaemon->stop(), -1);
		theKept.clear();
		std::ofstream(itsData + "/preferences.cfg") << theCase.itsPreferences;
		::chmod((itsData + "/preferences.cfg").c_str(), 0600);
		const size_t theRun = itsDaemon->log().size();
		ASSERT_TRUE(itsDaemon->start({"-ll", "3"})) << itsDaemon->log().substr(theRun);
		const size_t theStart = itsDaemon->log().size();
		const auto theBegin = std::chrono::steady_clock::now();
		if (theCase.itsPrepare)
		{
			ASSERT_TRUE(theCase.itsPrepare()) << itsDaemon->log().substr(theRun);
		}
		int theFailures = 0;
		for (int i = 0; i < kTimes; ++i)
			if (!theCase.itsEvent())
				++theFailures;
		EXPECT_EQ(theFailures, 0);
		theKept.clear();
		const auto theTime = std::chrono::steady_clock::now() - theBegin;
		const std::string theLog = itsDaemon->log();
		const std::string theLines = theLog.substr(theStart);
		// Besides the throttled lines, the daemon's start may finish its lines meanwhile.
		EXPECT_LE(occurrences(theLines, "\n"), throttledBound(theCase.itsKinds, theTime) + 4)
		    << theLines.substr(0, 4000);
		EXPECT_NE(theLog.find(theCase.itsLine, theRun), std::string::npos) << theLog.substr(theRun, 4000);
		EXPECT_NE(theLines.find("such line(s) of connections that have not logged on"), std::string::npos)
		    << theLines.substr(0, 4000);
	}
	// A peer that logs on is served.
	expectServed("after the floods");
}

// A peer that has logged on and sends requests of a type the daemon does not serve, again and
// again, is answered each time, and the log gets a line for them now and then.
TEST_F(yqDaemonFaultTest, ALoggedOnPeerSendingRequestsOfAnUnknownTypeWritesAFewLinesPerInterval)
{
	constexpr un16 kUnknown = 200;
	constexpr int kTimes = 1000;
	constexpr int kBatch = 100;
	const un8 kWhole = tagqvNetObjectHandlerHeader::flag_firstPacket | tagqvNetObjectHandlerHeader::flag_lastPacket;
	qvtest::RawSocket theClient = plainLoggedOn();
	ASSERT_TRUE(theClient.isValid());
	const size_t theStart = itsDaemon->log().size();
	const auto theBegin = std::chrono::steady_clock::now();
	un16 theNext = 2;
	for (int theSent = 0; theSent < kTimes; theSent += kBatch)
	{
		std::string theFrames;
		for (int i = 0; i < kBatch; ++i)
			theFrames += requestFrame(static_cast<un16>(theNext + i), kUnknown, kWhole, std::string());
		ASSERT_TRUE(theClient.sendAll(theFrames));
		for (int i = 0; i < kBatch; ++i)
		{
			un16 theRefId = 0;
			un16 theError = 0;
			ASSERT_TRUE(nextAnswer(theClient, 10000, theRefId, theError)) << theSent + i;
			EXPECT_EQ(theRefId, theNext + i);
			EXPECT_EQ(theError, 771);
		}
		theNext = static_cast<un16>(theNext + kBatch);
	}
	const auto theTime = std::chrono::steady_clock::now() - theBegin;
	// Still served.
	const std::string theState("NONE", 5);
	ASSERT_TRUE(sendRequest(theClient, theNext, yqNResUploadPackageInfo::yqNResUploadPackageInfo_type,
	                        std::vector<un8>(theState.begin(), theState.end()), true));
	un16 theRefId = 0;
	un16 theError = 0xFFFF;
	ASSERT_TRUE(nextAnswer(theClient, 10000, theRefId, theError));
	EXPECT_EQ(theRefId, theNext);
	EXPECT_EQ(theError, 0);
	const std::string theLines = itsDaemon->log().substr(theStart);
	EXPECT_LE(occurrences(theLines, "\n"), throttledBound(1, theTime)) << theLines.substr(0, 4000);
	EXPECT_NE(theLines.find("Request of type \"200\" is not supported. The server and the client might be "
	                        "incompatible. (from [127.0.0.1]; 1 such line(s) since the last report)"),
	          std::string::npos)
	    << theLines.substr(0, 4000);
}
