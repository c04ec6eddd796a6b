// Test objects and connections for the net-object tests: a request that carries and receives raw
// bytes, responses that echo, fail, throw or block, two connection handlers over a loopback TCP
// connection, and a raw peer that reads and writes packets byte for byte.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "net/qvIPEndpoint.h"
#include "netobjects/qvNetObjectHandler.h"
#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetRequest.h"
#include "netobjects/qvNetResponse.h"
#include "netobjects/qvThreadedNetResponse.h"
#include "support/qvLoopback.h"
#include "threads/qvEvent.h"
#include "util/qvProperties.h"

namespace qvnettest
{
// Type codes of the test objects.
constexpr un16 kEcho = 100;          // plain: replies with the request's bytes
constexpr un16 kThreadedEcho = 101;  // threaded: replies with the request's bytes reversed
constexpr un16 kFail = 102;          // plain: fails with 1234 "Test failure "$x"."
constexpr un16 kThrow = 103;         // threaded: throws 4321 "Thrown on "$t"."
constexpr un16 kNeedsLogon = 104;    // plain, needs an authenticated connection: replies "secret"
constexpr un16 kLogon = 105;         // plain: authenticates the connection
constexpr un16 kBlocker = 106;       // threaded: waits until released or stopped
constexpr un16 kPacketLog = 107;     // plain: replies with "<length>[L]" per request packet
constexpr un16 kPropertiesIn = 108;  // a property set as request body, kept in gReceivedProperties
constexpr un16 kPropertiesOut = 109; // request: u32 count, u32 value size; reply: that many pairs
// kPropertiesOut builds at most this many pairs and value bytes in all; a larger ask fails with 259.
constexpr un32 kMaxPropertiesOutCount = 4096;
constexpr un32 kMaxPropertiesOutBytes = 1024 * 1024;
constexpr un16 kUnknown = 999;       // in no factory
// Also in the test factory: ReadFile (6), WriteFile (7) and CrashDump (14).

// Released by tests to let the blocking responses end; counts the blocking threads running.
extern qvSingleEvent gReleaseBlockers;
extern std::atomic<int> gBlockersRunning;
extern std::atomic<int> gBlockersStopped;
extern std::atomic<int> gResponsesAlive;
// The last property set received by kPropertiesIn (read it after the request has ended).
extern qvProperties gReceivedProperties;

// The factory of every test type (except kUnknown).
qvNetObjectHandler::responseFactoryMap testFactory();

// A request with raw bytes as payload whose reply is kept as raw bytes.
class TestRequest : public qvNetRequest
{
public:
	TestRequest(un16 inType, const std::string& inPayload);
	un16 getType() const override { return itsType; }
	std::string getTypeAsString() const override { return "qvNOT_Test"; }
	std::string getName() const override { return "Test"; }
	bool needsAuthenticatedConnection() const override { return false; }
	un16 doResponse(qvNetReader& inReader) override;

	std::string itsReply;
	int itsDecodes = 0;
	size_t itsCollectedAtDecode = 0;

private:
	un16 itsType;
};

// The bytes of a reader from its position to its end.
std::string rest(qvNetReader& inReader);
// A payload of n bytes that does not repeat in short periods.
std::string pattern(size_t inLength);

// A handler that lets tests steer its reference ids.
class TestHandler : public qvNetObjectHandler
{
public:
	using qvNetObjectHandler::qvNetObjectHandler;
	void setLastRefId(un32 inId) { itsLastRefId = inId; }
	size_t ownRequestCount() const;
};

// A connected pair of loopback TCP endpoints (client first), or nulls on failure.
struct EndpointPair
{
	std::unique_ptr<qvNetEndpoint> itsClient;
	std::unique_ptr<qvNetEndpoint> itsServer;
};
EndpointPair connectLoopback();

// Two handlers over one loopback connection: the client side without a factory, the serving side
// with the test factory. Configure them, then start.
struct HandlerPair
{
	explicit HandlerPair(bool inCompress = false);
	~HandlerPair();
	void start();

	std::unique_ptr<TestHandler> itsClient;
	std::unique_ptr<TestHandler> itsServer;
};

// One decoded packet as the raw peer sees it.
struct RawPacket
{
	bool itsValid = false;
	un16 itsRefId = 0;
	un16 itsType = 0;
	un8 itsFlags = 0;
	un16 itsError = 0;
	std::string itsData;
};

// The peer of a handler, played byte for byte over a plain socket (uncompressed frames).
class RawPeer
{
public:
	explicit RawPeer(qvtest::RawSocket&& inSocket) : itsSocket(std::move(inSocket)) {}
	// Waits up to the time for the next frame.
	RawPacket receive(int inTimeoutMs = 5000);
	// Skips keep-alive packets (type 0).
	RawPacket receiveObject(int inTimeoutMs = 5000);
	bool send(un16 inRefId, un16 inType, un8 inFlags, un16 inError, const std::string& inData);
	// True when nothing arrives within the time.
	bool quietFor(int inTimeoutMs);
	qvtest::RawSocket& socket() { return itsSocket; }

private:
	qvtest::RawSocket itsSocket;
};

// A client handler (not started) over a TCP endpoint connected to a raw peer.
struct RawPair
{
	RawPair();
	~RawPair();

	std::unique_ptr<TestHandler> itsHandler;
	std::unique_ptr<RawPeer> itsPeer;
};
}
