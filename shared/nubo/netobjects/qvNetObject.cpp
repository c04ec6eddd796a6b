/*
 * Common base of the messages exchanged over a connection. Incoming packets go through
 * copyFromNet, which calls doResponse once the message is complete. Outgoing bytes are collected
 * in itsWriter, armed by prepareForWrite and handed out piecewise by copyToNet. Reaching a final
 * state runs done and then the callback, which may delete the object.
 */
#include "netobjects/qvNetObject.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "debug/qvInfoLog.h"
#include "netobjects/qvNetObjectHandler.h"
#include "netobjects/qvNetReader.h"

qvNetObject::qvNetObject() = default;

qvNetObject::~qvNetObject()
{
	// The check names the member as the log line reports it.
	[[maybe_unused]] const un16 itsRefId = this->itsRefId.load();
	qvAssert(itsRefId == 0);
}

// Being done is not enough: an object can reach state_done with an error code set.
bool qvNetObject::successful() const
{
	return getCurrentState() == state_done && itsErrorMessage.itsErrorCode == 0;
}

std::string qvNetObject::getTypeAsString() const
{
	return "NetObject";
}

std::string qvNetObject::getName() const
{
	return "NetObject";
}

void qvNetObject::clear()
{
	itsErrorMessage.clear();
	itsCurrentState.store(state_idle, std::memory_order_release);
	itsNextState.store(state_idle, std::memory_order_release);
}

void qvNetObject::setNetObjectHandler(qvNetObjectHandler* inHandler)
{
	itsNetObjectHandler = inHandler;
}

// After a call with a final state the caller must not touch the object again, since the callback
// may have deleted it. The state is stored first, so done and the callback already see it.
void qvNetObject::setCurrentState(State inState)
{
	itsCurrentState.store(inState, std::memory_order_release);
	if (!isFinalState(inState))
		return;
	done();
	// The callback is the last thing the object does: for responses it deletes the object.
	if (const onDoneCallback theCallback = itsOnDone)
		theCallback(this);
}

void qvNetObject::setNextState(State inState)
{
	itsNextState.store(inState, std::memory_order_release);
}

un16 qvNetObject::getRefId() const
{
	return itsRefId.load(std::memory_order_acquire);
}

void qvNetObject::setRefId(un16 inRefId)
{
	itsRefId.store(inRefId, std::memory_order_release);
}

// Returns 0 until the last packet, then the result of doResponse. The packet count must already
// include this packet, as the shortcut tests for 1.
un16 qvNetObject::copyFromNet(const un8* inData, un32 inLength, bool inLast)
{
	if (itsPacketsReceived == 1 && inLast)
	{
		// A single-packet message is decoded straight from the packet.
		qvNetReader theReader(inData, inLength);
		return doResponse(theReader);
	}
	if (inLength > 0)
		itsInData.append(inData, inLength);
	if (!inLast)
		return 0;
	qvNetReader theReader(itsInData.data(), static_cast<un32>(itsInData.size()));
	const un16 theResult = doResponse(theReader);
	// The reader works directly on the collected bytes, so they may be dropped only after
	// doResponse returns.
	itsInData.clear();
	return theResult;
}

// Sends at most inRoom bytes per call and continues where it stopped: 2500 bytes with room for
// 1000 go out as 1000, 1000 and 500, the last with outLast set. With nothing to send, outLast is
// set at once.
un32 qvNetObject::copyToNet(un8* outDestination, un32 inRoom, un16& outError, bool& outLast)
{
	const un32 theCount = std::min(itsBytesToSend, inRoom);
	if (theCount > 0)
	{
		std::memcpy(outDestination, itsSendPos, theCount);
		itsSendPos += theCount;
		itsBytesToSend -= theCount;
	}
	outLast = itsBytesToSend == 0;
	outError = itsErrorMessage.itsErrorCode;
	return theCount;
}

void qvNetObject::prepareForWrite()
{
	if (!itsWriter.good())
	{
		itsBytesToSend = 0;
		throw std::bad_alloc();
	}
	// This points straight into the writer's buffer, so the writer must stay unchanged until
	// copyToNet has sent everything.
	itsSendPos = itsWriter.getBuffer();
	itsBytesToSend = itsWriter.count();
	setNextState(state_write);
}

// Returns the replaced callback, so a caller can put it back or call it from its own.
qvNetObject::onDoneCallback qvNetObject::setOnDone(onDoneCallback inCallback)
{
	const onDoneCallback thePrevious = itsOnDone;
	itsOnDone = inCallback;
	return thePrevious;
}

// Suits objects made with new that nobody else deletes.
void qvNetObject::netObjectKiller(qvNetObject* inObj)
{
	qvAssert(inObj);
	delete inObj;
}

void qvNetObject::setErrorMessage(un16 inCode, const char* inTemplate)
{
	// A new error replaces the old one with its parameters.
	itsErrorMessage = qvErrorMessage(inCode, inTemplate);
}

void qvNetObject::setErrorMessage(un16 inCode, const char* inTemplate, char inC1, const std::string& inV1)
{
	// Must come before addParam, because it replaces the whole message including its parameters.
	setErrorMessage(inCode, inTemplate);
	itsErrorMessage.addParam(inC1, inV1);
}

void qvNetObject::setErrorMessage(un16 inCode, const char* inTemplate, char inC1, const std::string& inV1, char inC2,
                                  const std::string& inV2)
{
	setErrorMessage(inCode, inTemplate, inC1, inV1);
	itsErrorMessage.addParam(inC2, inV2);
}

std::string qvNetObject::getConnectionDescription() const
{
	return itsNetObjectHandler ? itsNetObjectHandler->getDescription() : std::string();
}

// Returns false when no handler is set, as there is then no queue to join.
bool qvNetObject::addToNOHRefreshQueue()
{
	if (!itsNetObjectHandler)
	{
		qvAssert(false);
		return false;
	}
	itsNetObjectHandler->addToRefreshQueue(this);
	return true;
}
