// What a peer sends on a connection: packet frames (plain and zlib-compressed, with any announced
// length) read by the packet layer, and the secure-layer handshake as the daemon's side of a
// connection runs it and as the client's side runs it against a server on the loopback address,
// followed by frames. A hostile peer must get an error status, never a crash,
// a payload above the layer's limit, or an allocation for bytes it did not send.
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "cryptor/qvRSACryptor.h"
#include "messages/qvException.h"
#include "net/qvMemEndpoint.h"
#include "net/qvNetEndpoint.h"
#include "net/qvSecureTCPEndpoint.h"
#include "net/qvServerKeyStore.h"
#include "util/qvIPv6.h"
#include "netobjects/qvNetPacket.h"
#include "netobjects/qvNetPacketLayer.h"
#include "qvFuzz.h"

namespace
{
// The daemon's end of a connection that is already made.
class qvFuzzSecureEndpoint : public qvSecureTCPEndpoint
{
public:
	qvFuzzSecureEndpoint(bool inCompress) : qvSecureTCPEndpoint(nullptr, 200, inCompress) {}
	void adopt(int inSocket)
	{
		sockaddr_storage thePeer{};
		thePeer.ss_family = AF_UNIX;
		adoptSocket(inSocket, thePeer);
	}
};

// One key pair for the whole run: small enough to keep each input fast, large enough for the
// 64-byte exchange block under OAEP.
const qvRSACryptor& keys()
{
	static const qvRSACryptor sKeys = [] {
		qvRSACryptor theKeys;
		if (!theKeys.generateKeys(1024))
			qvFuzzFailed(__FILE__, __LINE__, "generateKeys", "no key pair");
		return theKeys;
	}();
	return sKeys;
}

void readFrames(qvNetPacketLayer& ioLayer, un32 inLimit, unsigned inTimeout)
{
	ioLayer.setPayloadLimit(inLimit);
	qvNetPacket thePacket(64);
	for (int i = 0; i < 64; ++i)
	{
		unsigned theLength = 0;
		unsigned theStatus;
		try
		{
			theStatus = ioLayer.recvPacket(thePacket, theLength, inTimeout);
		}
		catch (const std::exception&)
		{
			// A compressed body that does not inflate: the decompressor's exception leaves the call
			// and the layer stays broken.
			QV_FUZZ_CHECK(ioLayer.getRecvState() == qvNetPacketLayer::recv_broken, "a throw left the layer usable");
			return;
		}
		if (theStatus != qvNetStatus::kOK)
			return;
		QV_FUZZ_CHECK(theLength <= inLimit, "payload above the limit: " + std::to_string(theLength));
		QV_FUZZ_CHECK(theLength <= thePacket.size(), "payload longer than its buffer");
	}
}

void checkFrames(const std::string& inBytes, un32 inLimit)
{
	auto* const theEndpoint = new qvMemEndpoint(inBytes.data(), static_cast<un32>(inBytes.size()));
	qvNetPacketLayer theLayer(theEndpoint, true);
	readFrames(theLayer, inLimit, 0);
}

void checkHandshake(const std::string& inBytes, un32 inLimit, bool inCompress)
{
	int thePair[2];
	if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, thePair) != 0)
		qvFuzzFailed(__FILE__, __LINE__, "socketpair", std::strerror(errno));
	// The peer's bytes, then the end of its sending; what the daemon's side sends is never read.
	const int theFlags = ::fcntl(thePair[1], F_GETFL);
	::fcntl(thePair[1], F_SETFL, theFlags | O_NONBLOCK);
	size_t theSent = 0;
	while (theSent < inBytes.size())
	{
		const ssize_t theCount = ::send(thePair[1], inBytes.data() + theSent, inBytes.size() - theSent, MSG_NOSIGNAL);
		if (theCount <= 0)
			break;
		theSent += static_cast<size_t>(theCount);
	}
	::shutdown(thePair[1], SHUT_WR);

	auto* const theEndpoint = new qvFuzzSecureEndpoint(inCompress);
	theEndpoint->adopt(thePair[0]);
	theEndpoint->itsCryptor.itsPrivateKey = keys().itsPrivateKey;
	theEndpoint->itsCryptor.itsPublicKey = keys().itsPublicKey;
	qvNetPacketLayer theLayer(theEndpoint, inCompress);
	if (theEndpoint->connectAsDaemon() == qvNetStatus::kOK)
		readFrames(theLayer, inLimit, 200);
	theLayer.close();
	::close(thePair[1]);
}

// The server side of the client's handshake: a listening socket on 127.0.0.1 and one thread for the
// whole run (a thread per input would cost more than the handshake). For each connection it accepts
// it sends the bytes of the current input, ends its sending and reads what the client sends until
// the client closes.
class qvFuzzServer
{
public:
	qvFuzzServer()
	{
		itsSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
		sockaddr_in theAddress{};
		theAddress.sin_family = AF_INET;
		theAddress.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		socklen_t theLength = sizeof theAddress;
		if (itsSocket < 0 || ::bind(itsSocket, reinterpret_cast<sockaddr*>(&theAddress), sizeof theAddress) != 0 ||
		    ::listen(itsSocket, 4) != 0 ||
		    ::getsockname(itsSocket, reinterpret_cast<sockaddr*>(&theAddress), &theLength) != 0)
			qvFuzzFailed(__FILE__, __LINE__, "listen", std::strerror(errno));
		itsPort = ntohs(theAddress.sin_port);
		// Blocked in accept when the run ends: the process ends with it.
		std::thread([this] { serve(); }).detach();
	}

	un16 port() const { return itsPort; }

	// The bytes the next connection gets; they must live until done() returns.
	void offer(const std::string& inBytes)
	{
		std::lock_guard<std::mutex> theLock(itsMutex);
		itsBytes = &inBytes;
		itsServed = false;
	}

	// Waits until the connection of the offered bytes was served: the listener on the loopback
	// address takes every connection the client begins.
	void done()
	{
		std::unique_lock<std::mutex> theLock(itsMutex);
		if (!itsCondition.wait_for(theLock, std::chrono::seconds(30), [this] { return itsServed; }))
			qvFuzzFailed(__FILE__, __LINE__, "served", "the server did not end its connection");
		itsBytes = nullptr;
	}

private:
	void serve()
	{
		for (;;)
		{
			const int theSocket = ::accept4(itsSocket, nullptr, nullptr, SOCK_CLOEXEC);
			if (theSocket < 0)
				continue;
			std::string theBytes;
			{
				std::lock_guard<std::mutex> theLock(itsMutex);
				if (itsBytes != nullptr)
					theBytes = *itsBytes;
			}
			size_t theSent = 0;
			while (theSent < theBytes.size())
			{
				const ssize_t theCount =
				    ::send(theSocket, theBytes.data() + theSent, theBytes.size() - theSent, MSG_NOSIGNAL);
				if (theCount <= 0)
					break;
				theSent += static_cast<size_t>(theCount);
			}
			::shutdown(theSocket, SHUT_WR);
			char theBuffer[4096];
			while (::recv(theSocket, theBuffer, sizeof theBuffer, 0) > 0)
			{
			}
			::close(theSocket);
			{
				std::lock_guard<std::mutex> theLock(itsMutex);
				itsServed = true;
			}
			itsCondition.notify_all();
		}
	}

	int itsSocket = -1;
	un16 itsPort = 0;
	std::mutex itsMutex;
	std::condition_variable itsCondition;
	const std::string* itsBytes = nullptr;
	bool itsServed = false;
};

qvFuzzServer& server()
{
	static qvFuzzServer* const sServer = new qvFuzzServer();
	return *sServer;
}

void checkClientHandshake(const std::string& inBytes, un32 inLimit, bool inCompress)
{
	qvFuzzServer& theServer = server();
	theServer.offer(inBytes);
	qvServerKeyStore theStore;
	auto* const theEndpoint = new qvSecureTCPEndpoint(nullptr, 200, inCompress);
	theEndpoint->setKeyStore(&theStore);
	qvNetPacketLayer theLayer(theEndpoint, inCompress);
	try
	{
		if (theEndpoint->connect(qvIPv6(127, 0, 0, 1), theServer.port()) == qvNetStatus::kOK)
			readFrames(theLayer, inLimit, 200);
	}
	catch (const qvException&)
	{
		// The server's side of this connection ends before the next input offers its bytes.
		theLayer.close();
		theServer.done();
		throw;
	}
	theLayer.close();
	theServer.done();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
	qvFuzzSetUp();
	qvFuzzData theData(inData, inSize);
	const un8 theWhich = theData.takeUn8();
	// Payload limits from 1 KiB to 1 MiB, so that an inflating frame is cut off quickly.
	const un32 theLimit = 1u << (10 + theData.takeUn8() % 11);
	const std::string theBytes = theData.takeRest();
	try
	{
		switch (theWhich % 3)
		{
		case 0:
			checkFrames(theBytes, theLimit);
			break;
		case 1:
			checkHandshake(theBytes, theLimit, (theWhich & 4) != 0);
			break;
		default:
			checkClientHandshake(theBytes, theLimit, (theWhich & 4) != 0);
			break;
		}
	}
	catch (const qvException&)
	{
	}
	return 0;
}
