// The connection handler on the serving side, as the daemon runs one per connection: a peer's
// frames with object headers (requests over several packets, cancels, errors, keep-alives, unknown
// types, requests that need a log-on) are read by a real handler thread with a factory of plain and
// threaded responses. Each input is one connection whose peer sends the bytes and then ends its
// sending; the handler must end the connection by itself, without a crash or an unbounded buffer.
// The fuzzing thread plays the peer over a non-blocking socket while the handler's own thread runs:
// a thread per input is the handler's design, a second one for the peer would only halve the rate.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>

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

// One input is served at most this many threaded responses, as many as the handler's default bound
// on the response threads one connection may run at a time (16, measured for this budget; it stays
// when that bound changes). The target lets one or three run at once, so
// this many already fills every slot, is refused beyond them and takes freed slots again several
// times over. A request of a threaded type past the bound is one the factory does not know (771),
// the path of an unknown type. Without the bound an input of a few KiB starts a hundred threads and
// more (one per threaded request, as the handler is built), each a thread start and end under ASan,
// and the replay of a grown corpus covers no more edges than with it.
constexpr un32 kMaxThreadedResponses = 16;
// The threaded responses made for the current input (on the handler's thread).
std::atomic<un32> gThreadedResponses{0};

// The test factory's makers of the threaded responses.
const qvNetObjectHandler::responseFactoryMap& threadedMakers()
{
	static const qvNetObjectHandler::responseFactoryMap sMakers = [] {
		const qvNetObjectHandler::responseFactoryMap theAll = qvnettest::testFactory();
		return qvNetObjectHandler::responseFactoryMap{{qvnettest::kThreadedEcho, theAll.at(qvnettest::kThreadedEcho)},
		                                              {qvnettest::kThrow, theAll.at(qvnettest::kThrow)}};
	}();
	return sMakers;
}

qvNetResponse* makeBoundedThreaded(un16 inType)
{
	if (gThreadedResponses.fetch_add(1) >= kMaxThreadedResponses)
		return nullptr;
	return threadedMakers().at(inType)(inType);
}

// Every test response except the one that blocks until a test releases it.
const qvNetObjectHandler::responseFactoryMap& factory()
{
	static const qvNetObjectHandler::responseFactoryMap sFactory = [] {
		qvNetObjectHandler::responseFactoryMap theFactory = qvnettest::testFactory();
		theFactory.erase(qvnettest::kBlocker);
		for (const auto& theEntry : threadedMakers())
			theFactory[theEntry.first] = &makeBoundedThreaded;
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
	const int thePeer = thePair[1];
	::fcntl(thePeer, F_SETFL, ::fcntl(thePeer, F_GETFL) | O_NONBLOCK);
	// What fits into the socket goes before the handler starts; the rest while it reads.
	size_t theSent = 0;
	const auto sendMore = [&] {
		while (theSent < theBytes.size())
		{
			const ssize_t theCount =
			    ::send(thePeer, theBytes.data() + theSent, theBytes.size() - theSent, MSG_NOSIGNAL);
			if (theCount <= 0)
			{
				if (theCount < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
					return;
				theSent = theBytes.size();
				break;
			}
			theSent += static_cast<size_t>(theCount);
		}
		::shutdown(thePeer, SHUT_WR);
	};
	sendMore();

	gThreadedResponses.store(0);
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

	// The peer: the rest of the bytes, the end of its sending, and whatever comes back read and
	// dropped until the handler closes the connection (or its thread ends, bounded by its time-out).
	char theBuffer[65536];
	for (bool theOpen = true; theOpen && !theHandler->getDoneEvent()->isRaised();)
	{
		pollfd thePoll{thePeer, static_cast<short>(POLLIN | (theSent < theBytes.size() ? POLLOUT : 0)), 0};
		if (::poll(&thePoll, 1, 20) <= 0)
			continue;
		if ((thePoll.revents & POLLOUT) != 0)
			sendMore();
		if ((thePoll.revents & (POLLIN | POLLHUP | POLLERR)) != 0)
			for (;;)
			{
				const ssize_t theCount = ::recv(thePeer, theBuffer, sizeof theBuffer, 0);
				if (theCount > 0)
					continue;
				if (theCount == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
					theOpen = false;
				break;
			}
	}
	theHandler->join();
	theHandler.reset();
	::close(thePeer);
	return 0;
}
