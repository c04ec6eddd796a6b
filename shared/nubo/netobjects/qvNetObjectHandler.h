// One connection: a thread that owns the connection's packet layer and multiplexes any number of
// net objects over it. The requests this side issues and the responses that serve the peer's
// requests are each known on the connection by a 16-bit reference id. The handler cuts outgoing
// data into packets, matches incoming packets to their objects, makes responses for new incoming
// requests from its response factory, carries cancels and errors in both directions, keeps an idle
// connection alive with NOP packets and ends the connection when the peer stays silent too long.
// All network I/O of the connection happens on the handler's thread; other threads only register
// requests, ask for cancels and refreshes, and wait.
#pragma once

#include <atomic>
#include <exception>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "messages/qvErrorMessage.h"
#include "netobjects/qvNetPacket.h"
#include "netobjects/qvNetPacketLayer.h"
#include "qvTypes.h"
#include "threads/qvEvent.h"
#include "threads/qvMemMutex.h"
#include "threads/qvThread.h"
#include "util/qvIPv6.h"
#include "util/qvTimer.h"

class qvConnectionInfo;
class qvNetEndpoint;
class qvNetObject;
class qvNetRequest;
class qvNetResponse;
class qvProgress;

class qvNetObjectHandler : public qvThread
{
public:
	// Makes the response object for an incoming request of the given type (null when it cannot).
	typedef qvNetResponse* (*responseFactory)(un16 inType);
	typedef std::map<un16, responseFactory> responseFactoryMap;
	typedef void (*onDoneCallback)(qvNetObjectHandler* inHandler);

	// Whether the encrypted layer of the endpoint still has to be set up by the handler's thread
	// (an accepted connection), before anything else happens on the connection.
	enum Handshake : un32
	{
		handshake_done = 0,
		handshake_server = 1
	};

	static constexpr un32 kDefaultMaxDataSize = 30000;
	// The largest object header.
	static constexpr un32 kMaxHeaderSize = 10;
	static constexpr un32 kDefaultHelloValue = 30000;
	static constexpr un32 kDefaultTimeoutValue = 15000;
	// Bound on the incoming data that the responses of one connection may hold at a time: room for
	// the largest legitimate request (an update package of 75 MiB) and a margin.
	static constexpr un64 kDefaultMaxCollectedData = 96ull * 1024ull * 1024ull;
	// Bound on the response threads that the requests of one connection may run at a time.
	static constexpr un32 kDefaultMaxResponseThreads = 16;
	// Bounds of a guarded connection (setGuardBeforeLogOn) until its peer has logged on: the
	// incoming data its responses may hold at a time (a log-on is a few hundred bytes), which also
	// bounds its packets, and the requests refused to it (unknown or not allowed before a log-on).
	// Beyond either the connection is closed.
	static constexpr un64 kMaxCollectedBeforeLogOn = 8u * 1024u;
	static constexpr un32 kMaxRefusalsBeforeLogOn = 3;
	// Connections that have not logged on write the failures of their handshakes and requests and
	// their closings into the log at most once per this interval (ms), with the number since the last
	// such line.
	static constexpr un32 kBeforeLogOnLogInterval = 10000;
	// Any other connection writes the requests of a type it does not serve into the log at most once
	// per this interval (ms), with the number since the last such line, for all such connections.
	static constexpr un32 kUnknownTypeLogInterval = 10000;
	// The refusal of a threaded request beyond that bound.
	static constexpr un16 kTooManyThreadsCode = 260;
	static constexpr const char* kTooManyThreadsText =
	    "Too many requests of this connection are being served at once. Please try again later.";

	// The handler takes ownership of the endpoint.
	qvNetObjectHandler(qvThread* inParent, qvNetEndpoint* inEndpoint, bool inCompress, un32 inMaxDataSize,
	                   Handshake inHandshake = handshake_done);
	~qvNetObjectHandler() override;

	// ---- set-up (before start unless noted)
	void setUserName(const std::string& inUserName);
	std::string getUserName() const;
	// The user name, ':', the peer's address and the peer's port in parentheses.
	std::string getDescription() const;
	// Keep-alive interval and receive time-out in milliseconds; may be called at any time.
	void setHelloValue(un32 inMilliseconds) { itsHelloValue.store(inMilliseconds); }
	void setTimeoutValue(un32 inMilliseconds) { itsTimeoutValue.store(inMilliseconds); }
	un32 getHelloValue() const { return itsHelloValue.load(); }
	un32 getTimeoutValue() const { return itsTimeoutValue.load(); }
	onDoneCallback setOnDone(onDoneCallback inCallback);
	bool isConnectionActive() const { return itsConnectionOpen.load(); }
	qvNetEndpoint* getNetEndpoint() const { return itsEndpoint; }
	const qvIPv6& getPeerAddress() const { return itsPeerAddress; }
	un32 getMaxDataSize() const { return itsMaxDataSize; }
	responseFactoryMap& getResponseFactory() { return itsResponseFactory; }
	void setResponseFactory(const responseFactoryMap& inFactory) { itsResponseFactory = inFactory; }
	// After the encrypted layer is up, end the connection with this error code instead of serving it
	// (a connection over the server's limit).
	void setRejectCode(un16 inCode) { itsRejectCode = inCode; }
	void setMaxCollectedData(un64 inBytes) { itsMaxCollectedData = inBytes; }
	void setMaxResponseThreads(un32 inCount) { itsMaxResponseThreads.store(inCount); }
	// The largest packet payload accepted from the peer (0: the packet layer's own bound).
	void setPacketPayloadLimit(un32 inBytes) { itsPacketPayloadLimit = inBytes; }
	// A serving connection whose peer has not logged on (setConnectionAuthenticated) within this
	// time from the end of the handshake is closed; 0: no limit.
	void setLogOnTimeLimit(un32 inMilliseconds) { itsLogOnTimeLimit = inMilliseconds; }
	// Until the peer has logged on (setConnectionAuthenticated), hold the connection to the bounds
	// above: a serving connection of a server whose peers must log on.
	void setGuardBeforeLogOn(bool inGuard) { itsGuardBeforeLogOn = inGuard; }
	// Counts a failed log-on of the connection (on the handler thread); the count so far.
	un32 addFailedLogOn() { return ++itsFailedLogOns; }
	// Whether the response may hold inBytes of incoming data in all (getCollectedSize) within the
	// connection's bound; asked on the handler thread, by its copyFromNet, before it takes them.
	bool mayHold(const qvNetObject& inResponse, un64 inBytes) const;

	bool getPeerTracing() const { return itsPeerTracing.load(); }
	void setPeerTracing(bool inTracing) { itsPeerTracing.store(inTracing); }
	bool getTracingAgreed() const { return itsTracingAgreed.load(); }
	void setTracingAgreed(bool inAgreed) { itsTracingAgreed.store(inAgreed); }
	bool isStopping() const { return itsStopping.load(); }

	// ---- calling side (any thread)
	// Registers a request (gives it a reference id) and queues it.
	virtual void addRequest(qvNetRequest* inRequest);
	// Asks for a cancel of a registered request.
	virtual void cancelRequest(qvNetRequest* inRequest);
	virtual void setBlockIncomingNetObjects(bool inBlock);
	virtual bool connectionAuthenticated() const { return itsAuthenticated.load(); }
	virtual void setConnectionAuthenticated(bool inAuthenticated) { itsAuthenticated.store(inAuthenticated); }
	// Asks the handler thread to look at the object again.
	virtual void addToRefreshQueue(qvNetObject* inObject);
	// Executes the request and waits for its end; throws its failure as a qvException.
	void runAndWait(qvNetRequest* inRequest);

	// ---- connection control
	// Sends a header-only error packet with the code and closes the connection (when open).
	void closeConnection(un16 inCode);
	// A NOP packet; with inAskForAnswer the peer answers it.
	void sendNop(bool inAskForAnswer);
	static void stopHandler(qvNetObjectHandler* inHandler);
	// The kinds of line about peers that have not logged on, each throttled on its own.
	enum beforeLogOnLine
	{
		line_request,       // a refusal, an error from the requester, a request that fails
		line_closing,       // a connection closed for what it sent
		line_handshake,     // a handshake that failed
		line_plainRefusal,  // a handshake that asked for no encryption, refused
		line_placeTaken,    // a connection closed to make room for another
		line_failedLogOns,  // a connection closed unanswered after too many failed log-ons
		line_kinds
	};
	// Writes a line of that kind about a peer that has not logged on when its throttle lets it
	// through, that is for all connections of the process at most once per kBeforeLogOnLogInterval,
	// naming the peer's address and the number of such lines since the last.
	static void logBeforeLogOn(beforeLogOnLine inKind, int inLevel, const std::string& inText, const qvIPv6& inPeer);
	static void translateExceptionToErrorMessage(const std::exception& inException, qvErrorMessage& ioMessage);

	// ---- response threads of the connection (called by threaded responses on the handler thread)
	bool acquireResponseThread();
	void releaseResponseThread();
	un32 runningResponseThreads() const { return itsResponseThreads.load(); }

	// ---- connecting (the calling side of a connection)
	static qvNetObjectHandler* connectToServer(const std::string& inHostName, const qvIPv6& inAddress, un16 inPort,
	                                           const std::string& inServerName, qvEvent* inAbortEvent,
	                                           un16 inRequiredVersion, qvProgress* inProgress,
	                                           qvConnectionInfo& outConnectionInfo, bool inCompress);
	static qvNetObjectHandler* connectToAnyServer(const std::string& inHostName, const qvIPv6& inAddress,
	                                              un16 inPort, const std::string& inServerName,
	                                              qvEvent* inAbortEvent, un16 inRequiredVersion,
	                                              qvProgress* inProgress, qvConnectionInfo& outConnectionInfo,
	                                              bool inCompress);

protected:
	void run() override;
	void postRun() override;
	void handleException(const std::exception& inException) override;

	virtual bool createResponseObject(un16 inRefId, un16 inType, qvNetObject*& outObject);
	virtual void checkRefreshQuarters();
	virtual void checkSleepingQuarters();
	virtual void checkWriting();
	virtual void checkReading(un32 inWait);
	virtual void checkObjectStatus(qvNetObject* inObject);
	virtual void cancelAllObjects();

	void setObjectState(qvNetObject* inObject, un32 inState);
	void setObjectError(qvNetObject* inObject, un16 inCode);
	// Builds and sends a header-only packet, with the message behind the header when given.
	void sendError(bool inFromRequester, un16 inRefId, un16 inType, un16 inError, const qvErrorMessage* inMessage,
	               un8 inFlags);

	std::map<un32, qvNetObject*> itsOwnRequests;
	std::map<un32, qvNetObject*> itsPeerRequests;
	std::list<qvNetObject*> itsCancelQueue;
	std::list<qvNetObject*> itsRefreshQueue;
	std::list<qvNetObject*> itsWriteQueue;
	std::list<qvNetObject*> itsSleepingList;
	std::unique_ptr<qvNetPacketLayer> itsPacketLayer;
	responseFactoryMap itsResponseFactory;
	mutable qvMemMutex itsMutex{"qvNetObjectHandler"};
	qvSingleEvent itsWakeEvent;
	un32 itsLastRefId = 0;
	std::atomic<bool> itsAuthenticated{false};
	std::string itsUserName;
	qvIPv6 itsPeerAddress;
	un16 itsPeerPort = 0;
	std::string itsDescription;
	const un32 itsMaxDataSize;
	qvNetPacket itsSendPacket;
	std::atomic<un32> itsHelloValue{kDefaultHelloValue};
	std::atomic<un32> itsTimeoutValue{kDefaultTimeoutValue};
	std::atomic<bool> itsStopping{false};
	onDoneCallback itsOnDone = nullptr;
	std::atomic<bool> itsPeerTracing{false};
	std::atomic<bool> itsTracingAgreed{false};
	std::atomic<bool> itsBlockIncoming{false};

private:
	// How long a refused connection waits for its peer to close.
	static constexpr un32 kRefusalLinger = 2000;

	void serverHandshake();
	// Sends the error packet with the code, lets the peer close, then closes.
	void refuseConnection(un16 inCode);
	void createPacketLayer(bool inCompress);
	// Removes the object from the write queue or the sleeping list, whichever holds it.
	void unqueue(qvNetObject* inObject);
	void insertSleeper(qvNetObject* inObject);
	// Milliseconds the loop may wait for the peer before it has something to do.
	un32 computeWait();
	// Milliseconds until the connection must have logged on (0xFFFFFFFF: no limit, or logged on).
	un32 logOnTimeLeft() const;
	void keepAlive();
	bool isFinalStateValue(un32 inState) const;
	// Whether the connection is held to the bounds before a log-on now.
	bool guardedBeforeLogOn() const { return itsGuardBeforeLogOn && !connectionAuthenticated(); }
	// The incoming data the responses may hold in all now.
	un64 collectedDataBound() const;
	// A failure of the peer's traffic (a request refused or failed, a frame refused), logged at
	// level 0: for a connection held to the bounds before a log-on, at most once per
	// kBeforeLogOnLogInterval for all such connections.
	void logPeerFailure(const std::string& inText) const;
	// Ends a guarded connection that went beyond its bounds before logging on: the peer gets an
	// error packet with the code, the line says why.
	void closeBeforeLogOn(un16 inCode, const std::string& inReason);

	// The endpoint; owned by the packet layer once that exists, by the handler before.
	qvNetEndpoint* itsEndpoint;
	bool itsCompress;
	Handshake itsHandshake;
	un16 itsRejectCode = 0;
	std::atomic<bool> itsConnectionOpen{false};
	// Incoming data held by the responses, and its bound.
	un64 itsCollectedData = 0;
	un64 itsMaxCollectedData = kDefaultMaxCollectedData;
	std::atomic<un32> itsResponseThreads{0};
	std::atomic<un32> itsMaxResponseThreads{kDefaultMaxResponseThreads};
	un32 itsPacketPayloadLimit = 0;
	// A NOP asking for an answer was sent since the last bytes arrived.
	bool itsProbeSent = false;
	un32 itsLogOnTimeLimit = 0;
	// Marked when the connection is ready for requests.
	qvTimer itsReadySince;
	un32 itsFailedLogOns = 0;
	bool itsGuardBeforeLogOn = false;
	un32 itsRefusalsBeforeLogOn = 0;
};

// Fills in the standard text of a message that has a code but no template (259, 261, 264, 772).
void AddErrorStrRefIfNeeded(qvErrorMessage& ioMessage);
