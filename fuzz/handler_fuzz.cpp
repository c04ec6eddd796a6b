// The connection handler on the serving side, as the daemon runs one per connection: a peer's
// frames with object headers (requests over several packets, cancels, errors, keep-alives, unknown
// types, requests that need a log-on) are read by a real handler thread with a factory of plain and
// threaded responses. Each input is one connection whose peer sends the bytes and then ends its
// sending; the handler must end the connection by itself, without a crash or an unbounded buffer.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <thread>

#include "net/qvIPEndpoint.h"
#include "netobjects/qvNetObjectHandler.h"
#include "qvFuzz.h"
#include "qvNetTestObjects.h"
#include "threads/qvThread.h"

namespace
{
// A TCP endpoint over one end of a connected socket pair.
class qvFuzzEndpoint : public qvTCPEndpoint
{
public:
	qvFuzzEndpoint() : qvTCPEndpoint(nullptr, kNoTimeout) {}
	void adopt(int inSocket)
	{
		sockaddr_storage thePeer{};
		thePeer.ss_family = AF_UNIX;
		adoptSocket(inSocket, thePeer);
	}
};

// Every test response except the one that blocks until a test releases it.
const qvNetObjectHandler::responseFactoryMap& factory()
{
	static const qvNetObjectHandler::responseFactoryMap sFactory = [] {
		qvNetObjectHandler::responseFactoryMap theFactory = qvnettest::testFactory();
		theFactory.erase(qvnettest::kBlocker);
		return theFactory;
	}();
	return sFactory;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
	qvFuzzSetUp();
	static const bool sThreads = [] {
		qvThread::Init();
		return true;
	}();
	(void)sThreads;
	qvFuzzData theData(inData, inSize);
	const un8 theFlags = theData.takeUn8();
	const std::string theBytes = theData.takeRest();

	int thePair[2];
	if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, thePair) != 0)
		qvFuzzFailed(__FILE__, __LINE__, "socketpair", std::strerror(errno));
	// The peer: sends the bytes, ends its sending, and reads whatever comes back until the handler
	// closes the connection.
	std::thread thePeer([theSocket = thePair[1], &theBytes] {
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
		char theBuffer[65536];
		while (::recv(theSocket, theBuffer, sizeof theBuffer, 0) > 0)
		{
		}
		::close(theSocket);
	});

	auto* const theEndpoint = new qvFuzzEndpoint();
	theEndpoint->adopt(thePair[0]);
	const un32 theMaxDataSize = 64u + (theFlags >> 2) * 512u;
	auto theHandler = std::make_unique<qvNetObjectHandler>(qvThread::getMainThread(), theEndpoint,
	                                                       (theFlags & 1) != 0, theMaxDataSize);
	theHandler->setResponseFactory(factory());
	theHandler->setTimeoutValue(5000);
	theHandler->setMaxCollectedData(256u * 1024u);
	theHandler->setPacketPayloadLimit(256u * 1024u);
	theHandler->setMaxResponseThreads(1u + (theFlags & 2));
	theHandler->start();
	theHandler->join();
	theHandler.reset();
	thePeer.join();
	return 0;
}
