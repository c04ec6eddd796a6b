/*
 * Supplies the serving side, the connections and the packet-level peer that the net-object tests
 * run against. A request reaches the serving handler, whose map from testFactory() gives the maker
 * for its type; the new response reads the body through a qvNetReader and puts its reply into
 * itsWriter, and TestRequest keeps the reply's raw bytes. The globals are shared between the tests
 * and the responses, some of which run on their own threads, so the counters are atomic.
 * HandlerPair and RawPair connect in their constructors, leave starting to the caller, and stop
 * their handlers in their destructors.
 */
#include "qvNetTestObjects.h"

#include <arpa/inet.h>
#include <unistd.h>

#include <algorithm>

#include "messages/qvException.h"
#include "messages/qvStandardTexts.h"
#include "netobjects/qvNetCrashDump.h"
#include "netobjects/qvNetFileTransfer.h"
#include "netobjects/qvNetPacketLayer.h"
#include "netobjects/qvNetPropertiesTransfer.h"
#include "threads/qvStMutex.h"

namespace qvnettest
{
// Stays raised until it is lowered, so whoever raises it must lower it again, or the blockers of
// the next test would end at once.
qvSingleEvent gReleaseBlockers;
std::atomic<int> gBlockersRunning{0};
// Only counted up here and never reset, so compare it with a value read before the test's own
// blockers began.
std::atomic<int> gBlockersStopped{0};
std::atomic<int> gResponsesAlive{0};
// Has no lock of its own: the response fills it while the request runs.
qvProperties gReceivedProperties;

namespace
{
// Counts the live test responses, so that tests can see that the handler deleted them.
template <class Base>
class Counted : public Base
{
public:
	// The count falls after the derived part of a response is gone but before Base's destructor
	// runs, so zero does not yet prove that Base is finished.
	Counted() { ++gResponsesAlive; }
	~Counted() override { --gResponsesAlive; }
};

class EchoResponse : public Counted<qvNetResponse>
{
public:
	un16 getType() const override { return kEcho; }
	std::string getName() const override { return "Echo"; }
	bool needsAuthenticatedConnection() const override { return false; }
	un16 doResponse(qvNetReader& inReader) override
	{
		const std::string theBytes = rest(inReader);
		itsWriter.putData(theBytes.data(), static_cast<un32>(theBytes.size()));
		return 0;
	}
};

class ThreadedEchoResponse : public Counted<qvThreadedNetResponse>
{
public:
	un16 getType() const override { return kThreadedEcho; }
	std::string getName() const override { return "ThreadedEcho"; }
	bool needsAuthenticatedConnection() const override { return false; }
	un16 doThreadedResponse(qvNetReader& inReader) override
	{
		std::string theBytes = rest(inReader);
		// Reversing tells this reply from the plain echo: "abc" comes back as "cba".
		std::reverse(theBytes.begin(), theBytes.end());
		itsWriter.putData(theBytes.data(), static_cast<un32>(theBytes.size()));
		return 0;
	}
};

class FailResponse : public Counted<qvNetResponse>
{
public:
	un16 getType() const override { return kFail; }
	std::string getName() const override { return "Fail"; }
	bool needsAuthenticatedConnection() const override { return false; }
	un16 doResponse(qvNetReader& inReader) override
	{
		// The request's bytes fill $x, so a body of abc gives the text: Test failure "abc". The
		// code is needed twice, with the text and as the result that reports the failure.
		setErrorMessage(1234, "Test failure \"$x\".", 'x', rest(inReader));
		return 1234;
	}
};

class ThrowResponse : public Counted<qvThreadedNetResponse>
{
public:
	un16 getType() const override { return kThrow; }
	std::string getName() const override { return "Throw"; }
	bool needsAuthenticatedConnection() const override { return false; }
	un16 doThreadedResponse(qvNetReader& inReader) override
	{
		// Leaves the response's thread function by an exception, where FailResponse reports its
		// error through the result.
		throw qvException(4321, "Thrown on \"$t\".", 't', rest(inReader));
	}
};

// Does not override needsAuthenticatedConnection(), unlike its neighbours: the inherited answer is
// what demands the log-on.
class NeedsLogonResponse : public Counted<qvNetResponse>
{
public:
	un16 getType() const override { return kNeedsLogon; }
	std::string getName() const override { return "NeedsLogon"; }
	un16 doResponse(qvNetReader&) override
	{
		itsWriter.putString("secret");
		return 0;
	}
};

class LogonResponse : public Counted<qvNetResponse>
{
public:
	un16 getType() const override { return kLogon; }
	std::string getName() const override { return "Logon"; }
	bool needsAuthenticatedConnection() const override { return false; }
	un16 doResponse(qvNetReader& inReader) override
	{
		// Both values are kept in the handler, not in this response, so they hold for later
		// requests on the same connection.
		getNetObjectHandler()->setConnectionAuthenticated(true);
		getNetObjectHandler()->setUserName(rest(inReader));
		return 0;
	}
};

class BlockerResponse : public Counted<qvThreadedNetResponse>
{
public:
	un16 getType() const override { return kBlocker; }
	std::string getName() const override { return "Blocker"; }
	bool needsAuthenticatedConnection() const override { return false; }
	un16 doThreadedResponse(qvNetReader& inReader) override
	{
		++gBlockersRunning;
		// Waiting on both events lets a release or a stop end the sleep early. The 1000 rounds
		// bound the wait if neither comes; the reply is then "released" all the same.
		qvMultiEvent theEvents(&gReleaseBlockers, getAbortEvent());
		for (int i = 0; i < 1000 && !needsToStop() && !gReleaseBlockers.isRaised(); ++i)
			qvThread::sleep(20, &theEvents);
		--gBlockersRunning;
		// A stop wins over a release, which matters because HandlerPair's destructor raises the
		// release event before it stops the handlers. The running count has already fallen here,
		// so a test that wants the stopped count must wait for that one.
		if (needsToStop())
		{
			++gBlockersStopped;
			return 0;
		}
		itsWriter.putString("released");
		return 0;
	}
};

class PacketLogResponse : public Counted<qvNetResponse>
{
public:
	un16 getType() const override { return kPacketLog; }
	std::string getName() const override { return "PacketLog"; }
	bool needsAuthenticatedConnection() const override { return false; }
	un16 copyFromNet(const un8* inData, un32 inLength, bool inLast) override
	{
		// Runs once per arriving packet, before the base class collects the bytes. A body that
		// comes as 30000 and then 12 bytes is logged as "30000 12L ".
		itsLog += std::to_string(inLength) + (inLast ? "L" : "") + " ";
		return qvNetResponse::copyFromNet(inData, inLength, inLast);
	}
	un16 doResponse(qvNetReader&) override
	{
		itsWriter.putString(itsLog);
		return 0;
	}

private:
	std::string itsLog;
};

class PropertiesInResponse : public Counted<qvNetResNetToProperties>
{
public:
	PropertiesInResponse()
	{
		// Cleared as soon as the response is made, so pairs of an earlier request cannot be taken
		// for those of this one. Two such requests at the same time would share the set.
		gReceivedProperties.clear();
		setProperties(&gReceivedProperties);
	}
	un16 getType() const override { return kPropertiesIn; }
	std::string getName() const override { return "PropertiesIn"; }
	bool needsAuthenticatedConnection() const override { return false; }
};

class PropertiesOutResponse : public Counted<qvNetResPropertiesToNet>
{
public:
	un16 getType() const override { return kPropertiesOut; }
	std::string getName() const override { return "PropertiesOut"; }
	bool needsAuthenticatedConnection() const override { return false; }
	un16 doResponse(qvNetReader& inReader) override
	{
		const un32 theCount = inReader.getUn32();
		const un32 theSize = inReader.getUn32();
		// The set is built from the peer's numbers: bounded, so that a fuzzed request cannot ask
		// for gigabytes (or billions of keys).
		if (theCount > kMaxPropertiesOutCount || theSize > kMaxPropertiesOutBytes ||
		    static_cast<un64>(theCount) * theSize > kMaxPropertiesOutBytes)
		{
			// The product above is taken in 64 bits: 4096 pairs of 1048576 bytes make 4294967296,
			// which would wrap to 0 in 32 bits and pass the bound.
			setErrorMessage(259, qvStandardTexts::kOutOfMemory);
			return 259;
		}
		for (un32 i = 0; i < theCount; ++i)
			itsSet.putString("key" + std::to_string(i), std::string(theSize, static_cast<char>('a' + i % 26)));
		setProperties(&itsSet);
		return 0;
	}

private:
	// A member because the base class is handed only its address and sends the pairs after
	// doResponse() has returned.
	qvProperties itsSet;
};

// Gives each response class a plain function with the signature the factory map wants. The type
// code is ignored since T already settles the class, and the caller owns the new object.
template <class T>
qvNetResponse* make(un16)
{
	return new T;
}
}

// A type code stands both here and in getType() of the class it makes, so change the two together.
qvNetObjectHandler::responseFactoryMap testFactory()
{
	return {{kEcho, &make<EchoResponse>},
	        {kThreadedEcho, &make<ThreadedEchoResponse>},
	        {kFail, &make<FailResponse>},
	        {kThrow, &make<ThrowResponse>},
	        {kNeedsLogon, &make<NeedsLogonResponse>},
	        {kLogon, &make<LogonResponse>},
	        {kBlocker, &make<BlockerResponse>},
	        {kPacketLog, &make<PacketLogResponse>},
	        {kPropertiesIn, &make<PropertiesInResponse>},
	        {kPropertiesOut, &make<PropertiesOutResponse>},
	        {qvNetObjectType::kReadFile, &make<qvNetResReadFile>},
	        {qvNetObjectType::kWriteFile, &make<qvNetResWriteFile>},
	        {qvNetObjectType::kCrashDump, &qvNetResCrashDump::Make_qvNetResCrashDump}};
}

TestRequest::TestRequest(un16 inType, const std::string& inPayload) : itsType(inType)
{
	itsWriter.putData(inPayload.data(), static_cast<un32>(inPayload.size()));
}

un16 TestRequest::doResponse(qvNetReader& inReader)
{
	// Counting the calls lets a test tell a reply that was decoded once from one decoded twice or
	// not at all.
	++itsDecodes;
	itsCollectedAtDecode = getCollectedSize();
	itsReply = rest(inReader);
	return 0;
}

std::string rest(qvNetReader& inReader)
{
	// Moves the reader to its end, so a second call on the same reader gives an empty string.
	std::string theBytes(inReader.remaining(), '\0');
	if (!theBytes.empty())
		inReader.getData(theBytes.data(), static_cast<un32>(theBytes.size()));
	return theBytes;
}

std::string pattern(size_t inLength)
{
	std::string theBytes(inLength, '\0');
	// The fixed start value makes the bytes repeatable: equal lengths give equal strings, and a
	// shorter pattern is the beginning of a longer one. Bits 16 to 23 are used because the lowest
	// bits of such a generator repeat after a few steps.
	un32 theState = 12345;
	for (char& theByte : theBytes)
	{
		theState = theState * 1103515245u + 12345u;
		theByte = static_cast<char>(theState >> 16);
	}
	return theBytes;
}

size_t TestHandler::ownRequestCount() const
{
	// The list belongs to the handler and may change on another thread, so it is counted under the
	// handler's mutex. The number can be out of date once the lock is gone.
	qvStMutex theLock(itsMutex);
	return itsOwnRequests.size();
}

EndpointPair connectLoopback()
{
	EndpointPair thePair;
	const qvIPv6 theLoopback = qvIPv6::from_string("127.0.0.1");
	qvTCPEndpoint theListener(nullptr, 5000);
	// Port 0 lets the system pick a free port, so test runs side by side do not collide.
	if (theListener.startListen(0, theLoopback) != 0)
		return thePair;
	// The temporary socket gets a duplicate of the descriptor, so the listener keeps its own for
	// accept().
	const un16 thePort = qvtest::RawSocket(::dup(theListener.getListenSockets().at(0))).port();
	auto theClient = std::make_unique<qvTCPEndpoint>(nullptr, 5000);
	// Connecting before accepting works on one thread because the system completes the TCP
	// handshake for a listening socket by itself.
	if (theClient->connect(theLoopback, thePort) != 0)
		return thePair;
	thePair.itsServer.reset(theListener.accept());
	// The client is handed over only when the server side exists, so a pair holds both endpoints
	// or neither.
	if (thePair.itsServer)
		thePair.itsClient = std::move(theClient);
	return thePair;
}

HandlerPair::HandlerPair(bool inCompress)
{
	EndpointPair theEndpoints = connectLoopback();
	qvThread* const theMain = qvThread::getMainThread();
	// release() passes the endpoint on to the handler, as the pair of endpoints ends with this
	// constructor.
	itsClient = std::make_unique<TestHandler>(theMain, theEndpoints.itsClient.release(), inCompress,
	                                          qvNetObjectHandler::kDefaultMaxDataSize);
	itsServer = std::make_unique<TestHandler>(theMain, theEndpoints.itsServer.release(), inCompress,
	                                          qvNetObjectHandler::kDefaultMaxDataSize);
	itsServer->setResponseFactory(testFactory());
}

HandlerPair::~HandlerPair()
{
	// Raised first so that waiting blockers can end while the handlers are stopped, and lowered
	// last so that blockers of the next test wait again. The handlers themselves are deleted after
	// this body, by their unique_ptr members.
	gReleaseBlockers.raise();
	qvNetObjectHandler::stopHandler(itsClient.get());
	qvNetObjectHandler::stopHandler(itsServer.get());
	gReleaseBlockers.lower();
}

void HandlerPair::start()
{
	// The serving side goes first, so it is running before the client can send.
	itsServer->start();
	itsClient->start();
}

RawPacket RawPeer::receive(int inTimeoutMs)
{
	RawPacket thePacket;
	// A frame is '<', a length of four bytes with the highest first, the header with the data, and
	// '>'. The length leaves out both brackets: "abc" after a header of 6 bytes gives 9, and 10
	// bytes are then read to include the '>'. On a timeout or a malformed frame the packet stays
	// invalid.
	const std::string theHead = itsSocket.recvExact(5, inTimeoutMs);
	if (theHead.size() != 5 || theHead[0] != '<')
		return thePacket;
	const un8* const theHeadBytes = reinterpret_cast<const un8*>(theHead.data());
	const un32 theLength = (static_cast<un32>(theHeadBytes[1]) << 24) | (static_cast<un32>(theHeadBytes[2]) << 16) |
	                       (static_cast<un32>(theHeadBytes[3]) << 8) | theHeadBytes[4];
	const std::string theBody = itsSocket.recvExact(theLength + 1, inTimeoutMs);
	if (theBody.size() != theLength + 1 || theBody.back() != '>' || theLength < 6)
		return thePacket;
	const un8* const theBytes = reinterpret_cast<const un8*>(theBody.data());
	thePacket.itsRefId = static_cast<un16>((theBytes[0] << 8) | theBytes[1]);
	thePacket.itsType = theBytes[2];
	thePacket.itsFlags = theBytes[3];
	thePacket.itsError = static_cast<un16>((theBytes[4] << 8) | theBytes[5]);
	size_t theHeader = 6;
	// 0xFF in the type byte marks the long header of 10 bytes with the real type in bytes 6 and 7:
	// type 999 arrives there as 03 E7.
	if (thePacket.itsType == 0xFF)
	{
		thePacket.itsType = static_cast<un16>((theBytes[6] << 8) | theBytes[7]);
		theHeader = 10;
	}
	thePacket.itsData = theBody.substr(theHeader, theLength - theHeader);
	thePacket.itsValid = true;
	return thePacket;
}

RawPacket RawPeer::receiveObject(int inTimeoutMs)
{
	// The time applies to each packet, so keep-alives can stretch the whole wait. After 100 of
	// them the result is an invalid packet.
	for (int i = 0; i < 100; ++i)
	{
		RawPacket thePacket = receive(inTimeoutMs);
		if (!thePacket.itsValid || thePacket.itsType != 0)
			return thePacket;
	}
	return RawPacket();
}

bool RawPeer::send(un16 inRefId, un16 inType, un8 inFlags, un16 inError, const std::string& inData)
{
	tagqvNetObjectHandlerHeader theHeader;
	theHeader.refId = inRefId;
	theHeader.type = inType;
	theHeader.flags = inFlags;
	theHeader.error = inError;
	un8 theBytes[10];
	// The layer picks the short or the long header and returns its length, which the frame length
	// must include: empty data after 6 header bytes gives length 6 and a frame of 12 bytes.
	const unsigned theHeaderLength = qvNetPacketLayer::writeFlatHeader(theHeader, theBytes);
	const un32 theLength = htonl(static_cast<un32>(theHeaderLength + inData.size()));
	std::string theFrame = "<";
	theFrame.append(reinterpret_cast<const char*>(&theLength), 4);
	theFrame.append(reinterpret_cast<const char*>(theBytes), theHeaderLength);
	theFrame += inData;
	theFrame += '>';
	return itsSocket.sendAll(theFrame);
}

bool RawPeer::quietFor(int inTimeoutMs)
{
	// Keep-alive packets count as noise too. A byte that does arrive is consumed, so after a false
	// result receive() would no longer start at the '<' of a frame.
	return itsSocket.recvExact(1, inTimeoutMs).empty();
}

RawPair::RawPair()
{
	qvtest::RawSocket theListener = qvtest::RawSocket::listenLoopback(AF_INET);
	auto theEndpoint = std::make_unique<qvTCPEndpoint>(nullptr, 5000);
	// On failure both members stay null, so a test has to check them before use.
	if (theEndpoint->connect(qvIPv6::from_string("127.0.0.1"), theListener.port()) != 0)
		return;
	itsPeer = std::make_unique<RawPeer>(theListener.accept());
	itsHandler = std::make_unique<TestHandler>(qvThread::getMainThread(), theEndpoint.release(), false,
	                                           qvNetObjectHandler::kDefaultMaxDataSize);
}

RawPair::~RawPair()
{
	// Stops the handler while the peer's socket is still open; the members go afterwards, the peer
	// first.
	qvNetObjectHandler::stopHandler(itsHandler.get());
}
}
