// The base of every object that travels over a connection: the calling side's requests and the
// serving side's responses. It holds what the connection handler needs to move an object through
// its queues: type, reference id, current and next state, the outgoing data in its writer and the
// incoming data collected so far, and the error message. Subclasses add their payload by writing
// into the writer and by overriding doResponse.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "datastruct/qvGUID.h"
#include "messages/qvErrorMessage.h"
#include "netobjects/qvCollectedBytes.h"
#include "netobjects/qvDynamicNetWriter.h"
#include "qvTypes.h"

class qvNetObjectHandler;
class qvNetReader;

// Type codes of the transport layer; the request families of the programs add their own.
namespace qvNetObjectType
{
constexpr un16 kNop = 0;
constexpr un16 kConnect = 2;
constexpr un16 kError = 5;
constexpr un16 kReadFile = 6;
constexpr un16 kWriteFile = 7;
constexpr un16 kCrashDump = 14;
constexpr un16 kAddReverseConnection = 26;
}

class qvNetObject
{
public:
	enum State : un32
	{
		state_idle = 0,        // in no queue; a request that has sent everything and waits for its reply
		state_write = 1,       // queued for writing
		state_sleep = 2,       // parked in the handler's sleeping list
		state_done = 3,        // finished (final)
		state_cancelling = 4,  // cancel under way
		state_cancelled = 5,   // cancelled (final)
		state_error = 6        // failed (final)
	};
	// The name the client's code uses for the state type.
	typedef State netObjectState;

	typedef void (*onDoneCallback)(qvNetObject* inObject);

	static constexpr un32 kInitialWriterSize = 10240;

	qvNetObject();
	qvNetObject(const qvNetObject&) = delete;
	qvNetObject& operator=(const qvNetObject&) = delete;
	virtual ~qvNetObject();

	// State 3 without an error code.
	virtual bool successful() const;
	virtual un16 getType() const = 0;
	virtual std::string getTypeAsString() const;
	// The display name used in log lines.
	virtual std::string getName() const;
	virtual bool needsAuthenticatedConnection() const { return true; }
	// True for an object of many large packets, whose frames the connection may compress on helper
	// threads while the ones before them are written (the bytes sent are the same).
	virtual bool compressesFramesAhead() const { return false; }
	virtual bool isRequest() const = 0;
	// Clears the error message and sets both states to 0.
	virtual void clear();
	virtual void setNetObjectHandler(qvNetObjectHandler* inHandler);
	// Called by the handler only; a final state runs done() and then the on-done callback, which
	// is the last thing the object does (it may delete the object).
	virtual void setCurrentState(State inState);
	virtual void setNextState(State inState);
	virtual un16 getRefId() const;
	virtual void setRefId(un16 inRefId);
	// Hook for final states.
	virtual void done() {}
	// Milliseconds until a sleeping object wants to run.
	virtual un32 getTimeUntilNextWakeUp() { return 0; }
	// One data packet of the peer, in arrival order; decodes the whole data at the last one.
	// Returns the object's error code (0 when none).
	virtual un16 copyFromNet(const un8* inData, un32 inLength, bool inLast);
	// Decodes the complete incoming data.
	virtual un16 doResponse(qvNetReader& inReader) { return 0; }
	// Hands out the next chunk of the outgoing data: at most inRoom bytes copied to outDestination.
	virtual un32 copyToNet(un8* outDestination, un32 inRoom, un16& outError, bool& outLast);
	// Makes the writer's content the outgoing data and the next state 1. Throws std::bad_alloc
	// when an earlier write into the writer failed.
	virtual void prepareForWrite();
	virtual void readRequestContext(qvNetReader& inReader) {}
	// The bytes of a caller context at the start of the data (none in this system).
	virtual un32 readRequestContext(const un8* inData, un32 inLength) { return 0; }
	virtual un32 writeRequestContext(un8* outDestination) { return 0; }

	// Returns the callback it replaces.
	onDoneCallback setOnDone(onDoneCallback inCallback);
	// The on-done callback that deletes the object it is given.
	static void netObjectKiller(qvNetObject* inObject);

	void setErrorMessage(un16 inCode, const char* inTemplate);
	void setErrorMessage(un16 inCode, const char* inTemplate, char inC1, const std::string& inV1);
	void setErrorMessage(un16 inCode, const char* inTemplate, char inC1, const std::string& inV1, char inC2,
	                     const std::string& inV2);
	const qvErrorMessage& getErrorMessage() const { return itsErrorMessage; }
	qvErrorMessage& getErrorMessage() { return itsErrorMessage; }
	un16 getErrorCode() const { return itsErrorMessage.itsErrorCode; }
	void setErrorCode(un16 inCode) { itsErrorMessage.itsErrorCode = inCode; }

	qvNetObjectHandler* getNetObjectHandler() const { return itsNetObjectHandler; }
	State getCurrentState() const { return itsCurrentState.load(std::memory_order_acquire); }
	State getNextState() const { return itsNextState.load(std::memory_order_acquire); }
	static bool isFinalState(State inState)
	{
		return inState == state_done || inState == state_cancelled || inState == state_error;
	}
	bool isInFinalState() const { return isFinalState(getCurrentState()); }

	// The handler's connection description, or an empty text without a handler.
	std::string getConnectionDescription() const;
	// Asks the handler to look at the object again (response threads call it when their work is
	// done); false without a handler.
	bool addToNOHRefreshQueue();

	qvDynamicNetWriter& getWriter() { return itsWriter; }
	// Bytes of incoming data held until the last packet arrives (or taken on their account
	// elsewhere: the connection's bound counts them).
	virtual size_t getCollectedSize() const { return itsInData.size(); }
	const qvGUID& getRequestContext() const { return itsRequestContext; }

	// Packet counters, set by the handler before each copyFromNet / copyToNet.
	un32 itsPacketsReceived = 0;
	un32 itsPacketsSent = 0;
	// The handler's bookkeeping, touched by its thread only (and reset when a request is
	// registered): whether the object is in its write
	// queue or sleeping list, and the incoming bytes it counted for the object.
	bool itsInHandlerQueue = false;
	un64 itsCountedData = 0;
	// The last packet of the peer's data was passed in: a response may now be working on its own
	// thread and takes no more data.
	bool itsReceivedLast = false;

protected:
	qvNetObjectHandler* itsNetObjectHandler = nullptr;
	qvCollectedBytes itsInData;
	qvDynamicNetWriter itsWriter{kInitialWriterSize};
	std::atomic<un16> itsRefId{0};
	std::atomic<State> itsCurrentState{state_idle};
	// Written by a response thread before it hands the response back, read by the handler.
	std::atomic<State> itsNextState{state_idle};
	onDoneCallback itsOnDone = nullptr;
	un32 itsBytesToSend = 0;
	const un8* itsSendPos = nullptr;
	qvErrorMessage itsErrorMessage;
	qvGUID itsRequestContext;
};
