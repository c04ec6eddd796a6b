/*
 * Moves tagged items between two queues, one for each side: what an endpoint sends lands in the
 * other side's queue. An item's 64-bit value holds either a number or a pointer, and its kind
 * decides whether and how a payload is freed. The typed stuff methods build their item in send,
 * which goes through the pipe's virtual stuffData, so the threaded pipe can put its lock and
 * events around the same base operations.
 */
#include "controllers/qvPipe.h"

#include <cstring>

#include "debug/qvInfoLog.h"
#include "messages/qvMessage.h"
#include "threads/qvEvent.h"
#include "threads/qvStMutex.h"
#include "threads/qvThread.h"

// ---- items

void qvPipe::freePayload(const pipeData& inItem)
{
	void* const thePayload = inItem.getPointer();
	if (!thePayload)
		return;
	// The kind decides, not the pointer: a kind_int32 item with the value 7 also gets this far
	// with a non-null pointer, and must fall to the default case.
	switch (inItem.itsKind)
	{
	case kind_string:
		delete[] static_cast<char*>(thePayload);
		break;
	case kind_message:
		delete static_cast<qvMessage*>(thePayload);
		break;
	case kind_struct:
		// A structure without a deleter cannot be freed by its type; it is left to its sender.
		qvAssert(inItem.itsDeleter);
		if (inItem.itsDeleter)
			inItem.itsDeleter(thePayload);
		break;
	default:
		break;
	}
}

// ---- the plain pipe

qvPipe::qvPipe()
{
	for (unsigned char theSide = 0; theSide < 2; ++theSide)
		itsEndpoints[theSide].endpointRef = new qvPipeEndpoint(this, theSide);
}

qvPipe::~qvPipe()
{
	for (side& theSide : itsEndpoints)
	{
		// Cleared first, so that nothing more is queued for this side while the pipe goes away.
		qvPipeEndpoint* const theEndpoint = theSide.endpointRef;
		theSide.endpointRef = nullptr;
		for (const pipeData& theItem : theSide.itsQueue)
			freePayload(theItem);
		theSide.itsQueue.clear();
		delete theEndpoint;
	}
}

// Takes over an owned payload in both cases, queued or freed at once, so a sender must not free it
// after sending. The index is not checked here; both stuffData versions pass only 0 or 1.
void qvPipe::appendTo(unsigned char inReceiver, const pipeData& inItem)
{
	side& theReceiver = itsEndpoints[inReceiver];
	if (theReceiver.endpointRef)
		theReceiver.itsQueue.push_back(inItem);
	else
		freePayload(inItem);
}

bool qvPipe::takeFrom(unsigned char inSide, pipeData& outItem)
{
	side& theSide = itsEndpoints[inSide];
	if (!theSide.endpointRef || theSide.itsQueue.empty())
		return false;
	// The copy carries the payload's pointer, so from here on the receiver answers for freeing it.
	outItem = theSide.itsQueue.front();
	theSide.itsQueue.pop_front();
	return true;
}

void qvPipe::stuffData(unsigned char inSide, const pipeData& inItem)
{
	// Side 0 sends to queue 1; a nonzero side sends to queue 0.
	appendTo(inSide ? 0 : 1, inItem);
}

bool qvPipe::getData(unsigned char inSide, pipeData& outItem)
{
	// The range is checked first because takeFrom indexes the array unchecked.
	return inSide < 2 && takeFrom(inSide, outItem);
}

bool qvPipe::hasData(unsigned char inSide)
{
	return inSide < 2 && itsEndpoints[inSide].endpointRef && !itsEndpoints[inSide].itsQueue.empty();
}

unsigned qvPipe::countData(unsigned char inSide)
{
	if (inSide >= 2 || !itsEndpoints[inSide].endpointRef)
		return 0;
	return static_cast<unsigned>(itsEndpoints[inSide].itsQueue.size());
}

// ---- the threaded pipe

qvThreadedPipe::qvThreadedPipe() : itsMutex(qvGetFileLine(__FILE__, __LINE__).c_str())
{
	// The base constructor has already made both endpoints, so each can be given the event that
	// tells its reader of waiting data.
	for (side& theSide : itsEndpoints)
		theSide.endpointRef->setEvent(new qvSingleEvent());
}

qvThreadedPipe::~qvThreadedPipe()
{
	// Waits for an operation still finishing on another thread; the base empties the queues.
	qvStMutex theLock(itsMutex);
}

void qvThreadedPipe::stuffData(unsigned char inSide, const pipeData& inItem)
{
	// The append and the raise share one lock; otherwise a reader could empty the queue and lower
	// the event in between, and the late raise would announce an empty queue.
	qvStMutex theLock(itsMutex);
	const unsigned char receiverIndex = inSide ? 0 : 1;
	qvPipeEndpoint* const theReceiver = itsEndpoints[receiverIndex].endpointRef;
	appendTo(receiverIndex, inItem);
	if (!theReceiver)
		return;
	qvAssert(itsEndpoints[receiverIndex].endpointRef->getEvent());
	if (qvEvent* theEvent = theReceiver->getEvent())
		theEvent->raise();
}

bool qvThreadedPipe::getData(unsigned char inSide, pipeData& outItem)
{
	qvStMutex theLock(itsMutex);
	if (inSide >= 2 || !takeFrom(inSide, outItem))
		return false;
	// Still under the lock: if a sender could append and raise between this test and the lowering,
	// its item would wait with the event lowered.
	if (itsEndpoints[inSide].itsQueue.empty())
		if (qvEvent* theEvent = itsEndpoints[inSide].endpointRef->getEvent())
			theEvent->lower();
	return true;
}

bool qvThreadedPipe::hasData(unsigned char inSide)
{
	qvStMutex theLock(itsMutex);
	// The qualified call reaches the base version; an unqualified one would call this override
	// again without end.
	return qvPipe::hasData(inSide);
}

unsigned qvThreadedPipe::countData(unsigned char inSide)
{
	qvStMutex theLock(itsMutex);
	return qvPipe::countData(inSide);
}

// ---- endpoints

qvPipeEndpoint::~qvPipeEndpoint()
{
	delete itsEvent;
}

void qvPipeEndpoint::send(un32 inKind, un64 inValue, unsigned inUserValue1, unsigned inUserValue2,
                          qvPipe::payloadDeleter inDeleter)
{
	qvPipe::pipeData theItem;
	theItem.itsUserValue1 = inUserValue1;
	theItem.itsUserValue2 = inUserValue2;
	theItem.itsKind = inKind;
	theItem.itsValue = inValue;
	theItem.itsDeleter = inDeleter;
	stuffData(theItem);
}

namespace
{
un64 pointerValue(const void* inPointer)
{
	// The unsigned uintptr_t step widens a shorter pointer with zeros, and getPointer reverses it.
	return static_cast<un64>(reinterpret_cast<std::uintptr_t>(inPointer));
}
}

void qvPipeEndpoint::stuffControlMessage(qvPipe::pipeControlMessage inMessage)
{
	send(qvPipe::kind_control, inMessage, 0, 0);
}

void qvPipeEndpoint::stuffError(unsigned inCode, unsigned inUserValue1)
{
	send(qvPipe::kind_error, inCode, inUserValue1, 0);
}

void qvPipeEndpoint::stuffStatus(int inStatus, unsigned inUserValue1)
{
	// The cast to un32 keeps the sign out of the upper half: -1 is stored as 0xFFFFFFFF, and
	// getInt32 gives -1 again.
	send(qvPipe::kind_status, static_cast<un32>(inStatus), inUserValue1, 0);
}

void qvPipeEndpoint::stuffInt32(int inValue, unsigned inUserValue1, unsigned inUserValue2)
{
	send(qvPipe::kind_int32, static_cast<un32>(inValue), inUserValue1, inUserValue2);
}

void qvPipeEndpoint::stuffString(const char* inText, unsigned inUserValue1, unsigned inUserValue2)
{
	// The array itself is queued, and the receiver may free it before this call returns. A string
	// literal selects this overload too and must not be passed, since it did not come from new[].
	send(qvPipe::kind_string, pointerValue(inText), inUserValue1, inUserValue2);
}

void qvPipeEndpoint::stuffString(const std::string& inText, unsigned inUserValue1, unsigned inUserValue2)
{
	char* const theCopy = new char[inText.size() + 1];
	// The extra byte is the terminator: "abc" takes 4 bytes.
	std::memcpy(theCopy, inText.c_str(), inText.size() + 1);
	send(qvPipe::kind_string, pointerValue(theCopy), inUserValue1, inUserValue2);
}

void qvPipeEndpoint::stuffMessage(const qvMessage& inMessage, unsigned inUserValue1, unsigned inUserValue2)
{
	// The receiver gets its own object, so the sender may change or destroy the original at once.
	send(qvPipe::kind_message, pointerValue(new qvMessage(inMessage)), inUserValue1, inUserValue2);
}

void qvPipeEndpoint::stuffStruct(void* inStruct, qvPipe::payloadDeleter inDeleter, unsigned inUserValue1,
                                 unsigned inUserValue2)
{
	send(qvPipe::kind_struct, pointerValue(inStruct), inUserValue1, inUserValue2, inDeleter);
}

void qvPipeEndpoint::stuffPtr(void* inPointer, unsigned inUserValue1, unsigned inUserValue2)
{
	send(qvPipe::kind_pointer, pointerValue(inPointer), inUserValue1, inUserValue2);
}
