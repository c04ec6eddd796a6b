/*
 * Runs one connection as a loop on its own thread, carrying many requests in both directions over
 * one packet stream. Callers on other threads only put objects into the refresh and cancel queues
 * under itsMutex and raise itsWakeEvent; the loop moves them on by their next state, sends one
 * packet per turn, then reads one packet and hands it to the object registered under its reference
 * id. Own requests and the peer's requests have separate maps, chosen by the requester flag.
 * Whichever way an object ends, its queue and map entries go before its final state is set, as
 * that step may delete it.
 */
#include "netobjects/qvNetObjectHandler.h"

#include <cxxabi.h>

#include <algorithm>
#include <new>
#include <stdexcept>
#include <typeinfo>
#include <vector>

#include "debug/qvInfoLog.h"
#include "debug/qvLogThrottle.h"
#include "messages/qvException.h"
#include "messages/qvStandardTexts.h"
#include "net/qvNetEndpoint.h"
#include "net/qvSecureTCPEndpoint.h"
#include "netobjects/qvNetObject.h"
#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetRequest.h"
#include "netobjects/qvNetResponse.h"
#include "netobjects/qvNetWriter.h"
#include "qvFlavour.h"
#include "threads/qvStMutex.h"

namespace
{
// The handler's source path as its internal-error texts name it.
constexpr const char* kSourcePath = "shared/nubo/netobjects/qvNetObjectHandler";
constexpr const char* kNotRunning = "Unable to complete operation. Netobject handler not running.";
constexpr const char* kNotRegistered = "Object not registered.";
constexpr const char* kNetworkError = "Network error \"$e\" occurred.";
constexpr const char* kBlocked = "Incoming requests have been disabled on this server. Please select a server that "
                                 "is in a mode that accepts incoming requests and try again.";
constexpr const char* kAcceptFailed = "Unexpected error while accepting endpoint. Unable to establish a connection.";

constexpr un8 kFromRequester = tagqvNetObjectHandlerHeader::flag_fromRequester;
constexpr un8 kFirstPacket = tagqvNetObjectHandlerHeader::flag_firstPacket;
constexpr un8 kCancel = tagqvNetObjectHandlerHeader::flag_cancel;
constexpr un8 kLastPacket = tagqvNetObjectHandlerHeader::flag_lastPacket;

// Puts the endpoint's unblock event back to the thread's abort event however the read ends.
class qvUnblockEventScope
{
public:
	// Lets inDuring interrupt the endpoint from here to the end of the scope. The destructor
	// restores inAfter on a return and on a throw alike.
	qvUnblockEventScope(qvNetEndpoint* inEndpoint, qvEvent* inDuring, qvEvent* inAfter)
	    : itsEndpoint(inEndpoint), itsAfter(inAfter)
	{
		itsEndpoint->setUnblockEvent(inDuring);
	}
	~qvUnblockEventScope() { itsEndpoint->setUnblockEvent(itsAfter); }
	qvUnblockEventScope(const qvUnblockEventScope&) = delete;
	qvUnblockEventScope& operator=(const qvUnblockEventScope&) = delete;

private:
	qvNetEndpoint* itsEndpoint;
	qvEvent* itsAfter;
};

// Time left of an interval, held at 0 so that the unsigned subtraction cannot wrap: 30000 with
// 12000 elapsed gives 18000, 30000 with 31000 elapsed gives 0.
un32 remainingOf(un32 inInterval, un32 inElapsed)
{
	return inElapsed >= inInterval ? 0 : inInterval - inElapsed;
}

// The lines of all connections of the process that have not logged on, a throttle for each kind of
// line (so that a flood of one kind leaves the others in the log): a peer that connects again and
// again writes no more of them than one that stays.
qvLogThrottle& beforeLogOnLines(qvNetObjectHandler::beforeLogOnLine inKind)
{
	// The array is a function-local static, so it is built once, at the first call, and then
	// shared by the handlers of all threads.
	constexpr un32 kInterval = qvNetObjectHandler::kBeforeLogOnLogInterval;
	// One initializer per kind: a missing one does not compile, as the throttle has no default.
	static qvLogThrottle theLines[qvNetObjectHandler::line_kinds] = {
	    qvLogThrottle(kInterval), qvLogThrottle(kInterval), qvLogThrottle(kInterval),
	    qvLogThrottle(kInterval), qvLogThrottle(kInterval), qvLogThrottle(kInterval)};
	return theLines[inKind];
}

// Requests of a type that is not served, on connections that are not held to the bounds before a
// log-on: a faulty peer that sends them without end fills the log no more than a few lines a minute.
qvLogThrottle& unknownTypeLines()
{
	static qvLogThrottle theLines(qvNetObjectHandler::kUnknownTypeLogInterval);
	return theLines;
}
}

// ---- construction

qvNetObjectHandler::qvNetObjectHandler(qvThread* inParent, qvNetEndpoint* inEndpoint, bool inCompress,
                                       un32 inMaxDataSize, Handshake inHandshake)
    : qvThread(inParent), itsMaxDataSize(inMaxDataSize), itsSendPacket(inMaxDataSize + kMaxHeaderSize),
      itsEndpoint(inEndpoint), itsCompress(inCompress), itsHandshake(inHandshake)
{
	// Address and port are copied here, so log lines can name the peer without asking the endpoint
	// again.
	if (itsEndpoint)
	{
		itsPeerAddress = itsEndpoint->getRemoteHost();
		itsPeerPort = itsEndpoint->getRemotePort();
	}
	// Builds the first description, so it has to come after the address and port are set.
	setUserName(std::string());
	// With a handshake still to do, the packet layer stays null; run() takes that as the sign to
	// call serverHandshake() on the handler's own thread.
	if (itsHandshake == handshake_done || !itsEndpoint)
		createPacketLayer(inCompress);
}

qvNetObjectHandler::~qvNetObjectHandler()
{
	// The thread has to be at its end before anything below is released, since the loop uses the
	// packet layer and the endpoint without a lock.
	stopAndWait(stopReason_none);
	// A handler that never ran still lets go of what was registered with it.
	if (getState() == starting)
		cancelAllObjects();
	// The endpoint is deleted directly only if no packet layer was ever made for it. Once there is
	// a layer, only the layer is let go, and deleting the endpoint here as well is avoided.
	if (itsPacketLayer)
		itsPacketLayer.reset();
	else
		delete itsEndpoint;
	itsEndpoint = nullptr;
}

// Called by the constructor when no handshake is due, otherwise by serverHandshake() once the
// connection stands. The payload limit is applied here because it may have been set while there
// was no layer to take it.
void qvNetObjectHandler::createPacketLayer(bool inCompress)
{
	qvStMutex theLock(itsMutex);
	itsCompress = inCompress;
	itsPacketLayer = std::make_unique<qvNetPacketLayer>(itsEndpoint, inCompress);
	if (itsPacketPayloadLimit != 0)
		itsPacketLayer->setPayloadLimit(itsPacketPayloadLimit);
	// Other threads learn from this flag whether the connection is open, so it is set last, when
	// the layer is ready for use.
	itsConnectionOpen.store(itsEndpoint != nullptr && itsEndpoint->isOpen());
}

// Name and description change under one lock, so a reader on another thread sees neither of them
// half written. The getters return copies for the same reason.
void qvNetObjectHandler::setUserName(const std::string& inUserName)
{
	qvStMutex theLock(itsMutex);
	itsUserName = inUserName;
	// The description is written into log lines, and the user name is the peer's text.
	itsDescription = qvInfoLog::peerText(inUserName) + ":" + itsPeerAddress.dottedFormat(true) + "(" +
	                 std::to_string(itsPeerPort) + ")";
}

std::string qvNetObjectHandler::getUserName() const
{
	qvStMutex theLock(itsMutex);
	return itsUserName;
}

std::string qvNetObjectHandler::getDescription() const
{
	qvStMutex theLock(itsMutex);
	return itsDescription;
}

qvNetObjectHandler::onDoneCallback qvNetObjectHandler::setOnDone(onDoneCallback inCallback)
{
	qvStMutex theLock(itsMutex);
	const onDoneCallback thePrevious = itsOnDone;
	itsOnDone = inCallback;
	return thePrevious;
}

void qvNetObjectHandler::setBlockIncomingNetObjects(bool inBlock)
{
	itsBlockIncoming.store(inBlock);
}

// ---- calling side

void qvNetObjectHandler::addRequest(qvNetRequest* inRequest)
{
	// Registers the request under a free id and leaves the rest to the handler thread. The
	// request's next state must already be state_write, as prepareForWrite() sets it:
	// checkObjectStatus() queues it for writing only then.
	qvNetRequest* const aReq = inRequest;
	if (!aReq)
		throw qvException(774, kNotRegistered);
	qvStMutex theLock(itsMutex);
	if (!isConnectionActive() || itsStopping.load())
	{
		// The request gets a final state before the throw, so it does not stay pending when it was
		// not accepted.
		aReq->setCurrentState(qvNetObject::state_cancelled);
		throw qvException(773, kNotRunning);
	}
	// Ids run from 1 to 0xFFFE: after 0xFFFE the counter reaches 0xFFFF and goes back to 1. One
	// wrap is normal, as the search may start near the end. A second wrap in the same search means
	// that the whole range was tried and is taken, which ends it with an error. Id 0 is left out
	// because it stands for "not registered".
	int theWraps = 0;
	for (;;)
	{
		++itsLastRefId;
		if (itsLastRefId > 0xFFFE)
		{
			itsLastRefId = 1;
			if (++theWraps == 2)
			{
				aReq->setCurrentState(qvNetObject::state_cancelled);
				throw qvException(qvStandardTexts::makeInternalErrorAt(kSourcePath, __LINE__));
			}
		}
		// The test is for the key, not for the pointer, so an id that is kept with a null entry
		// after a cancel counts as taken too.
		if (itsOwnRequests.find(itsLastRefId) == itsOwnRequests.end())
			break;
	}
	itsOwnRequests[itsLastRefId] = aReq;
	qvAssert(aReq->getRefId() == 0);
	aReq->setRefId(static_cast<un16>(itsLastRefId));
	// Counters and flags start afresh with each registration. A stale itsInHandlerQueue would make
	// checkObjectStatus() believe that the request is queued already, and it would not be sent.
	aReq->itsPacketsReceived = 0;
	aReq->itsPacketsSent = 0;
	aReq->itsReceivedLast = false;
	aReq->itsInHandlerQueue = false;
	// The write queue belongs to the handler thread and has no lock, so the request goes through
	// the refresh queue, which itsMutex covers.
	itsRefreshQueue.push_back(aReq);
	itsWakeEvent.raise();
}

// Only asks for the cancel; the state changes later, when the handler thread reaches
// checkRefreshQuarters(). A caller that needs the request to be finished has to wait for its final
// state, as runAndWait() does.
void qvNetObjectHandler::cancelRequest(qvNetRequest* inRequest)
{
	if (!inRequest)
		throw qvException(774, kNotRegistered);
	qvStMutex theLock(itsMutex);
	const un16 theId = inRequest->getRefId();
	// A request that is finished or not registered needs no cancel, and a stopping handler cancels
	// what it holds by itself, so these cases return quietly.
	if (itsStopping.load() || theId == 0 || inRequest->isInFinalState())
		return;
	const auto theEntry = itsOwnRequests.find(theId);
	// The pointer is compared as well as the id, because the other side of a mismatch is a request
	// of another handler or an id that now belongs to something else.
	if (theEntry == itsOwnRequests.end() || theEntry->second != inRequest)
		throw qvException(774, kNotRegistered);
	if (isConnectionActive())
	{
		itsCancelQueue.push_back(inRequest);
		itsWakeEvent.raise();
	}
	else
		qvInfoLog::log(2, "Trying to cancel but connection not active");
}

void qvNetObjectHandler::addToRefreshQueue(qvNetObject* inObject)
{
	// This early return avoids the lock for objects that are plainly finished. The check that
	// counts is the one against the map below, made under the mutex.
	if (itsStopping.load() || !inObject || inObject->isInFinalState() || inObject->getRefId() == 0)
		return;
	qvStMutex theLock(itsMutex);
	const auto& theMap = inObject->isRequest() ? itsOwnRequests : itsPeerRequests;
	const auto theEntry = theMap.find(inObject->getRefId());
	// An id may meanwhile be held by a null entry or by another object, so only an exact match is
	// queued. Being queued twice does no harm: itsInHandlerQueue keeps it to one place in the
	// write queue, and a final state removes all its entries here.
	if (theEntry == theMap.end() || theEntry->second != inObject)
		return;
	itsRefreshQueue.push_back(inObject);
	itsWakeEvent.raise();
}

// Sends a request and blocks until it is finished, then turns any outcome but success into an
// exception. It must not run on this handler's own thread, which has to be free to serve the
// request.
void qvNetObjectHandler::runAndWait(qvNetRequest* inRequest)
{
	inRequest->execute(this);
	qvThread* const theThread = qvThread::getCurrentThread();
	qvEvent* const theAbort = theThread ? theThread->getAbortEvent() : nullptr;
	inRequest->waitFor(qvNetRequest::kNoLimit, theAbort);
	// The first wait has no time limit, so a request that is not final here means that the calling
	// thread was told to abort. The second wait ignores the abort event: the handler still holds a
	// pointer to the request, and the caller may not let go of it before it is final.
	if (!inRequest->isInFinalState())
	{
		inRequest->cancel();
		inRequest->waitFor(qvNetRequest::kNoLimit, nullptr);
	}
	// The abort comes before the result, so an aborted thread gets 257 even if its request
	// succeeded in the meantime.
	if (theAbort && theAbort->isRaised())
		throw qvException(257, "");
	if (inRequest->successful())
		return;
	// The request's own error is the more exact one and is preferred to the error of the
	// connection.
	if (inRequest->getErrorCode() != 0)
		throw qvException(inRequest->getErrorMessage());
	// The connection's own error is read only once the handler has ended and recorded it.
	const bool theEnded = getState() == stopped;
	// In the client flavour an outcome without an error also ends in an exception, with an empty
	// message if the handler is still running.
	if (qvIsClientFlavour())
		throw qvException(theEnded ? getErrorMessage() : qvErrorMessage());
	if (theEnded && getErrorMessage().itsErrorCode != 0)
		throw qvException(getErrorMessage());
	qvAssert(false);
	throw qvException(0xFFFF, "Request failed with unknown error.");
}

// Tells whether a response could hold inBytes in place of what is counted for it now. With 1000
// bytes collected, 300 of them its own, and 500 wanted, 1200 is compared with the bound. The min()
// keeps the unsigned difference from wrapping.
bool qvNetObjectHandler::mayHold(const qvNetObject& inResponse, un64 inBytes) const
{
	return itsCollectedData - std::min(itsCollectedData, inResponse.itsCountedData) + inBytes <= collectedDataBound();
}

// Before the log-on the smaller of the two bounds holds, so a low configured bound is not raised
// by the guard.
un64 qvNetObjectHandler::collectedDataBound() const
{
	return guardedBeforeLogOn() ? std::min(itsMaxCollectedData, kMaxCollectedBeforeLogOn) : itsMaxCollectedData;
}

// Writes a line about a fault of the peer, by way of the shared throttle as long as the connection
// is guarded and has not logged on.
void qvNetObjectHandler::logPeerFailure(const std::string& inText) const
{
	if (!guardedBeforeLogOn())
		qvInfoLog::log(0, inText);
	else
		logBeforeLogOn(line_request, 0, inText, itsPeerAddress);
}

void qvNetObjectHandler::logBeforeLogOn(beforeLogOnLine inKind, int inLevel, const std::string& inText,
                                        const qvIPv6& inPeer)
{
	// A line that the log level leaves out is not counted: the next one written counts only those
	// that were held back.
	if (!qvInfoLog::wants(inLevel))
		return;
	un32 theCount = 0;
	if (beforeLogOnLines(inKind).occurred(theCount))
		qvInfoLog::slog(inLevel,
		                "%s (from [%s]; %u such line(s) of connections that have not logged on since the last "
		                "report)",
		                inText.c_str(), inPeer.dottedFormat(true).c_str(), theCount);
}

// Ends a connection for what it did before its log-on. Only the log line is throttled; the close
// takes place each time. It runs on the handler thread, so it uses stop(), which the loop notices
// at its next check, and not stopAndWait().
void qvNetObjectHandler::closeBeforeLogOn(un16 inCode, const std::string& inReason)
{
	un32 theCount = 0;
	if (beforeLogOnLines(line_closing).occurred(theCount))
		qvInfoLog::slog(1,
		                "Closing the connection of [%s]: %s before its log-on (%u connection(s) closed so since the "
		                "last report).",
		                itsPeerAddress.dottedFormat(true).c_str(), inReason.c_str(), theCount);
	closeConnection(inCode);
	stop(stopReason_none);
}

// ---- response threads

bool qvNetObjectHandler::acquireResponseThread()
{
	// Takes one place below the limit without a lock. A failed exchange loads the present count
	// into theCount, and the limit is then tested again: with a limit of 8 and a count of 7, two
	// threads may both try, but the second one then sees 8 and gets false.
	un32 theCount = itsResponseThreads.load();
	do
	{
		if (theCount >= itsMaxResponseThreads.load())
			return false;
	} while (!itsResponseThreads.compare_exchange_weak(theCount, theCount + 1));
	return true;
}

void qvNetObjectHandler::releaseResponseThread()
{
	// The count stops at 0, as going below would wrap to a huge number and block further response
	// threads.
	un32 theCount = itsResponseThreads.load();
	while (theCount > 0 && !itsResponseThreads.compare_exchange_weak(theCount, theCount - 1))
	{
	}
}

// ---- connection control

void qvNetObjectHandler::sendError(bool inFromRequester, un16 inRefId, un16 inType, un16 inError,
                                   const qvErrorMessage* inMessage, un8 inFlags)
{
	// Sends a packet that has a header and at most an error message: errors, cancels, their
	// acknowledgements and keep-alives. The packet is built in itsSendPacket, which checkWriting()
	// also uses, so it belongs to the handler thread.
	tagqvNetObjectHandlerHeader theHeader;
	theHeader.refId = inRefId;
	theHeader.type = inType;
	// The direction comes from inFromRequester alone; a requester bit in inFlags is overruled. It
	// tells the peer in which of its two maps the id is to be looked up.
	theHeader.flags = inFromRequester ? static_cast<un8>(inFlags | kFromRequester)
	                                  : static_cast<un8>(inFlags & ~kFromRequester);
	theHeader.error = inError;
	theHeader.reserved = 0;
	un8* const thePayload = itsSendPacket.data();
	unsigned theLength = qvNetPacketLayer::writeFlatHeader(theHeader, thePayload);
	if (inMessage)
	{
		// The writer starts behind the header and may fill itsMaxDataSize bytes. That fits, since
		// the buffer was made kMaxHeaderSize larger than that.
		qvNetWriter theWriter(thePayload + theLength, itsMaxDataSize);
		try
		{
			theWriter.putErrorMessage(*inMessage);
			// The length grows only after the whole message was written, so a message that does
			// not fit leaves a packet with the header alone.
			theLength += theWriter.count();
		}
		catch (const std::out_of_range&)
		{
			// A message larger than a packet: the code alone still reaches the peer.
			qvInfoLog::log(6, "qvNetObjectHandler::sendError message too long for one packet");
		}
	}
	if (!itsPacketLayer)
		throw qvException(qvStandardTexts::makeUnspecifiedError(qvNetStatus::kSocketError));
	const unsigned theStatus = itsPacketLayer->sendPacket(itsSendPacket, theLength);
	// kUnblocked means that an event interrupted the call and is not taken as a network failure;
	// the loop sees a stop request by itself.
	if (theStatus != qvNetStatus::kOK && theStatus != qvNetStatus::kUnblocked)
		throw qvException(qvStandardTexts::makeUnspecifiedError(static_cast<un16>(theStatus)));
}

void qvNetObjectHandler::closeConnection(un16 inCode)
{
	// A second call, or one before the handshake made a layer, does nothing.
	if (!itsPacketLayer || !itsEndpoint || !itsEndpoint->isOpen())
		return;
	try
	{
		sendError(true, 0, qvNetObjectType::kError, inCode, nullptr, 0);
	}
	catch (const qvException& theException)
	{
		// The peer may have gone already; the connection is closed all the same.
		qvInfoLog::slog(6, "qvNetObjectHandler::closeConnection: %s", theException.what());
	}
	// The flag is cleared and the layer closed under the mutex, so addRequest() and
	// cancelRequest() do not see the connection as active in between.
	qvStMutex theLock(itsMutex);
	itsConnectionOpen.store(false);
	itsPacketLayer->close();
}

void qvNetObjectHandler::sendNop(bool inAskForAnswer)
{
	// The requester flag doubles as the wish for an answer: checkReading() replies to a nop that
	// carries it with one that does not, so two sides cannot answer each other without end.
	sendError(inAskForAnswer, 0, qvNetObjectType::kNop, 0, nullptr, kLastPacket);
}

void qvNetObjectHandler::stopHandler(qvNetObjectHandler* inHandler)
{
	if (inHandler)
		inHandler->stopAndWait(stopReason_none);
}

// Turns an exception into the code and text that are sent to the peer or kept for the waiters.
void qvNetObjectHandler::translateExceptionToErrorMessage(const std::exception& inException, qvErrorMessage& ioMessage)
{
	if (const qvException* theException = dynamic_cast<const qvException*>(&inException))
	{
		// The code already set keeps its fuller message.
		if (theException->code() != ioMessage.itsErrorCode)
			ioMessage = theException->message();
		return;
	}
	// typeid compares the exact type, so a class derived from std::out_of_range or std::bad_alloc
	// is handled as an internal error further down.
	if (typeid(inException) == typeid(std::out_of_range))
	{
		ioMessage = qvErrorMessage(772, qvStandardTexts::kUnexpectedData);
		return;
	}
	if (typeid(inException) == typeid(std::bad_alloc))
	{
		ioMessage = qvErrorMessage(259, qvStandardTexts::kOutOfMemory);
		return;
	}
	if (qvIsClientFlavour())
		ioMessage = qvStandardTexts::makeInternalErrorAt(kSourcePath, 295);
	else
		ioMessage = qvStandardTexts::makeInternalError(inException.what());
}

// Fills in a text for codes that were set as a bare number, such as the result of copyFromNet(). A
// text that is there already is kept, and other codes stay without one.
void AddErrorStrRefIfNeeded(qvErrorMessage& ioMessage)
{
	if (!ioMessage.getMessage().empty())
		return;
	switch (ioMessage.itsErrorCode)
	{
	case 259:
		ioMessage.setMessage(qvStandardTexts::kOutOfMemory);
		break;
	case 261:
	case 264:
	{
		// Assigning the internal error replaces the whole message with its code, so the original
		// code is saved and put back.
		const un16 theCode = ioMessage.itsErrorCode;
		ioMessage = qvStandardTexts::makeInternalErrorAt(kSourcePath, qvIsClientFlavour() ? 330 : 313);
		ioMessage.itsErrorCode = theCode;
		break;
	}
	case 772:
		ioMessage.setMessage(qvStandardTexts::kUnexpectedData);
		break;
	default:
		break;
	}
}

// ---- the loop

void qvNetObjectHandler::serverHandshake()
{
	// Without an endpoint of this type the status stays kNotOpen, and the function ends in the
	// exception below.
	qvSecureTCPEndpoint* const theEndpoint = dynamic_cast<qvSecureTCPEndpoint*>(itsEndpoint);
	un16 theStatus = qvNetStatus::kNotOpen;
	if (theEndpoint)
	{
		// Lets a stop request interrupt the handshake, which otherwise would wait for the peer.
		theEndpoint->setUnblockEvent(getAbortEvent());
		theStatus = theEndpoint->connectAsDaemon();
	}
	if (theStatus != qvNetStatus::kOK || !itsEndpoint->isOpen())
	{
		if (theEndpoint && theEndpoint->refusedPlainClient())
			logBeforeLogOn(line_plainRefusal, 1, theEndpoint->plainRefusalText(), itsPeerAddress);
		// A handshake broken off by a stop of this side is no fault of the peer and is not logged.
		if (!needsToStop())
			logBeforeLogOn(line_handshake, 1, kAcceptFailed, itsPeerAddress);
		throw qvException(theStatus != qvNetStatus::kOK ? theStatus : qvNetStatus::kNotOpen, kAcceptFailed);
	}
	// theEndpoint cannot be null here, as the status is kOK only after connectAsDaemon() was
	// called on it. Whether to compress comes from the handshake now and replaces the value given
	// to the constructor.
	createPacketLayer(theEndpoint->getCompress());
}

// Tells the peer why it is turned away and closes the connection in an orderly way. A failed send
// does not end it early: the reading and the close still follow.
void qvNetObjectHandler::refuseConnection(un16 inCode)
{
	try
	{
		sendError(true, 0, qvNetObjectType::kError, inCode, nullptr, 0);
	}
	catch (const qvException& theException)
	{
		qvInfoLog::slog(6, "qvNetObjectHandler::refuseConnection: %s", theException.what());
	}
	// What the peer sends meanwhile is read and dropped until it closes: a socket closed with
	// unread data resets the connection, and the peer could lose the refusal.
	itsEndpoint->setUnblockEvent(getAbortEvent());
	const qvTimer theStart(qvTimer::init_start);
	while (!needsToStop())
	{
		const un32 theElapsed = theStart.msecElapsed();
		if (theElapsed >= kRefusalLinger)
			break;
		unsigned theLength = 0;
		// Each read waits only for what is left of the linger time, so a peer that keeps sending
		// cannot extend it: after 300 ms, the next read may take kRefusalLinger less 300. The send
		// buffer can take the dropped data, as nothing more is sent.
		const unsigned theStatus = itsPacketLayer->recvPacket(itsSendPacket, theLength, kRefusalLinger - theElapsed);
		if (theStatus != qvNetStatus::kOK && theStatus != qvNetStatus::kTimeout)
			break;
	}
	qvStMutex theLock(itsMutex);
	itsConnectionOpen.store(false);
	itsPacketLayer->close();
}

void qvNetObjectHandler::run()
{
	// The handshake runs here and not in the constructor, so a slow peer holds up only its own
	// thread.
	if (!itsPacketLayer)
		serverHandshake();
	if (itsRejectCode != 0)
	{
		refuseConnection(itsRejectCode);
		return;
	}
	qvMultiEvent theEvents(&itsWakeEvent, getAbortEvent());
	itsEndpoint->setUnblockEvent(getAbortEvent());
	// The time allowed for the log-on counts from here, after the handshake.
	itsReadySince.markTime();
	// One turn takes in the queues, writes at most one packet, and reads at most one, so neither
	// direction can starve the other. The stop is checked between the steps, as each of them can
	// take time or run callbacks.
	while (!needsToStop())
	{
		checkRefreshQuarters();
		if (needsToStop())
			break;
		checkSleepingQuarters();
		if (needsToStop())
			break;
		checkWriting();
		if (needsToStop())
			break;
		keepAlive();
		// 0 means that work is queued: the read below then only looks for a packet that is there
		// already.
		const un32 theWait = computeWait();
		// Nothing of the frames compressed ahead may wait while this side waits for the peer.
		if (theWait != 0)
		{
			const unsigned theStatus = itsPacketLayer->flushAhead();
			if (theStatus != qvNetStatus::kOK && theStatus != qvNetStatus::kUnblocked)
				throw qvException(static_cast<un16>(theStatus), kNetworkError, 'e', std::to_string(theStatus));
		}
		{
			// Only the read may be interrupted by itsWakeEvent, which brings the loop round to
			// newly queued objects. While packets are sent, the abort event alone can interrupt.
			qvUnblockEventScope theScope(itsEndpoint, &theEvents, getAbortEvent());
			checkReading(theWait);
		}
		// The silence is measured after the read, so a packet that came in just now counts.
		if (itsPacketLayer->itsLastReceived.msecElapsed() >= itsTimeoutValue.load())
			throw qvException(773, kNotRunning);
		if (logOnTimeLeft() == 0)
		{
			qvInfoLog::slog(1, "Closing the connection of [%s]: no log-on within %u ms.",
			                itsPeerAddress.dottedFormat(true).c_str(), itsLogOnTimeLimit);
			return;
		}
	}
}

// 0xFFFFFFFF stands for "no limit": it loses each min() in computeWait() and is not 0, the value
// at which run() closes the connection.
un32 qvNetObjectHandler::logOnTimeLeft() const
{
	if (itsLogOnTimeLimit == 0 || connectionAuthenticated())
		return 0xFFFFFFFF;
	return remainingOf(itsLogOnTimeLimit, itsReadySince.msecElapsed());
}

void qvNetObjectHandler::keepAlive()
{
	// A packet of any kind restarts this interval, so a busy connection sends no extra nops.
	if (itsPacketLayer->itsLastSent.msecElapsed() >= itsHelloValue.load())
		sendError(false, 0, qvNetObjectType::kNop, 0, nullptr, kLastPacket);
	// A peer whose own keep-alive interval is longer than this side's time-out would be dropped
	// although it is there: half-way through the time-out it is asked to answer.
	const un32 theTimeout = itsTimeoutValue.load();
	// One probe is sent for each silence, and checkReading() clears itsProbeSent when a packet
	// arrives. With a time-out of 60000 the peer is asked after 30000 and has as long again to
	// answer before run() gives up.
	if (!itsProbeSent && itsPacketLayer->itsLastReceived.msecElapsed() >= theTimeout / 2)
	{
		sendNop(true);
		itsProbeSent = true;
	}
}

un32 qvNetObjectHandler::computeWait()
{
	{
		qvStMutex theLock(itsMutex);
		// The event is lowered under the mutex that also covers the queues. Callers push and raise
		// under the same mutex, so an object is either seen in the test below or raises the event
		// after this line; no wake-up is lost.
		itsWakeEvent.lower();
		if (!itsCancelQueue.empty() || !itsRefreshQueue.empty() || !itsWriteQueue.empty())
			return 0;
	}
	// The wait is the shortest of all deadlines. If a nop is due in 15000, the first sleeper in
	// 40000 and the time-out in 10000, the read lasts 10000 at most. The sleeping list is sorted,
	// so its first entry is enough.
	un32 theWait = remainingOf(itsHelloValue.load(), itsPacketLayer->itsLastSent.msecElapsed());
	if (!itsSleepingList.empty())
		theWait = std::min(theWait, itsSleepingList.front()->getTimeUntilNextWakeUp());
	const un32 theTimeout = itsTimeoutValue.load();
	const un32 theSilence = itsPacketLayer->itsLastReceived.msecElapsed();
	theWait = std::min(theWait, remainingOf(theTimeout, theSilence));
	// Once the probe is out, the half-way point is past and would give 0, and the loop would spin
	// until the peer answers.
	if (!itsProbeSent)
		theWait = std::min(theWait, remainingOf(theTimeout / 2, theSilence));
	return std::min(theWait, logOnTimeLeft());
}

void qvNetObjectHandler::checkReading(un32 inWait)
{
	// The payload is read where the layer holds it, so it is not copied again and stays whole while
	// packets are built in itsSendPacket for answers.
	if (itsGuardBeforeLogOn)
	{
		// The limit is set before each read, so the normal one comes back with the first read
		// after the log-on. Until then a single packet may not be larger than the data one
		// connection may have collected, plus its header.
		const un32 theLimit = itsPacketPayloadLimit != 0 ? itsPacketPayloadLimit : qvNetPacketLayer::kMaxPayload;
		itsPacketLayer->setPayloadLimit(connectionAuthenticated()
		                                    ? theLimit
		                                    : std::min<un32>(theLimit, kMaxCollectedBeforeLogOn + kMaxHeaderSize));
	}
	unsigned theLength = 0;
	const un8* thePayload = nullptr;
	const unsigned theStatus = itsPacketLayer->recvPacketInPlace(thePayload, theLength, inWait);
	// No packet came within the wait, or an event ended it. The loop goes on and measures the
	// time-outs itself.
	if (theStatus == qvNetStatus::kUnblocked || theStatus == qvNetStatus::kTimeout || theStatus == qvNetStatus::kNoPeer)
		return;
	if (theStatus != qvNetStatus::kOK)
	{
		qvErrorMessage theMessage(static_cast<un16>(theStatus), kNetworkError, 'e', std::to_string(theStatus));
		if (theStatus == qvNetStatus::kBroken)
			theMessage.setMessage("Network connection was unexpectedly broken.");
		else
			logPeerFailure(theMessage.buildMessage());
		throw qvException(theMessage);
	}
	// Whatever the packet is, it shows that the peer is there, so the next silence may be probed
	// again.
	itsProbeSent = false;

	const un32 dataSize = theLength;
	qvNetReader theReader(thePayload, dataSize);
	// The fields are read in their order on the wire: id, type, flags, error. A type that does not
	// fit into one byte is sent as kTypeEscape, followed by the real type and a reserved field, so
	// the start of the data is taken from the reader's count and not from a fixed size.
	const un16 theRefId = theReader.getUn16();
	un16 theType = theReader.getUn8();
	const un8 theFlags = theReader.getUn8();
	const un16 theError = theReader.getUn16();
	if (theType == qvNetPacketLayer::kTypeEscape)
	{
		theType = theReader.getUn16();
		const un16 theReserved = theReader.getUn16();
		qvAssert(theReserved == 0);
	}
	const un32 un32DataHeaderSize = theReader.count();
	qvAssert(dataSize > 0);
	qvAssert(dataSize >= un32DataHeaderSize);
	const un8* const theData = thePayload + un32DataHeaderSize;
	const un32 theDataLength = dataSize - un32DataHeaderSize;
	const bool theFromRequester = (theFlags & kFromRequester) != 0;

	if (theType == qvNetObjectType::kNop)
	{
		if (theFromRequester)
			sendError(false, 0, qvNetObjectType::kNop, 0, nullptr, kLastPacket);
		return;
	}
	// An error packet without an object concerns the whole connection. The exception leaves the
	// loop and ends the handler.
	if (theType == qvNetObjectType::kError)
	{
		qvErrorMessage theMessage(theError);
		if (theDataLength > 0)
		{
			qvNetReader theMessageReader(theData, theDataLength);
			theMessageReader.getErrorMessage(theMessage);
			// The code travels in the header; the message's own code field is always 0xFFFF.
			if (theError != 0)
				theMessage.itsErrorCode = theError;
		}
		throw qvException(theMessage);
	}

	// Find the object of the packet, or make the response for a new request of the peer.
	qvNetObject* theObject = nullptr;
	qvErrorMessage theLocal;
	try
	{
		// Lookup and registration of a new response happen under one lock. createResponseObject()
		// relies on it being held.
		qvStMutex theLock(itsMutex);
		// Each side numbers its requests on its own, so the same id can be in use in both maps at
		// once. The flag says whose request is meant.
		auto& theMap = theFromRequester ? itsPeerRequests : itsOwnRequests;
		const auto theEntry = theMap.find(theRefId);
		if (theEntry != theMap.end() && theEntry->second == nullptr)
		{
			// The id of a request cancelled here: kept until the peer can send nothing more for it.
			if ((theFlags & (kCancel | kLastPacket)) != 0 || theError != 0)
				theMap.erase(theEntry);
			if (qvInfoLog::wants(6))
				qvInfoLog::slog(6, "qvNetObjectHandler::CheckReading dropped packet of cancelled ID: %u; type: 0x%02X; "
				                   "status: 0x%02X; error: 0x%02X",
				                static_cast<unsigned>(theRefId), static_cast<unsigned>(theType),
				                static_cast<unsigned>(theFlags), static_cast<unsigned>(theError));
			return;
		}
		if (theEntry != theMap.end())
			theObject = theEntry->second;
		else if (theFromRequester && (theFlags & kCancel) == 0 && theError == 0)
		{
			// A new response is made only for a packet marked as the first. Later packets of a
			// request that was refused or has ended find no object and are dropped here without
			// another error.
			if ((theFlags & kFirstPacket) == 0 || !createResponseObject(theRefId, theType, theObject) || !theObject)
				return;
		}
		else
		{
			if (qvInfoLog::wants(6))
				qvInfoLog::slog(6, "qvNetObjectHandler::CheckReading REMOTE OBJECT NOT AVAILABLE <== ID: %u; type: "
				                   "0x%02X; status: 0x%02X; error: 0x%02X",
				                static_cast<unsigned>(theRefId), static_cast<unsigned>(theType),
				                static_cast<unsigned>(theFlags), static_cast<unsigned>(theError));
			return;
		}
	}
	catch (abi::__forced_unwind&)
	{
		// Thread cancellation unwinds the stack with this exception. It has to be thrown on, since
		// the runtime ends the process if a handler swallows it.
		throw;
	}
	catch (const std::exception& theException)
	{
		translateExceptionToErrorMessage(theException, theLocal);
	}

	if (!theObject)
	{
		if (theLocal.itsErrorCode == 0)
			return;
		// Here a new request was refused: the exception of createResponseObject() was turned into
		// theLocal, and the peer gets it under its own id.
		AddErrorStrRefIfNeeded(theLocal);
		if (theFromRequester || (theFlags & (kCancel | kLastPacket)) == 0)
			sendError(!theFromRequester, theRefId, theType, theLocal.itsErrorCode, &theLocal, kLastPacket);
		// Refusals are counted over the whole time before the log-on, and the one that reaches the
		// limit closes the connection after its own error was sent.
		if (guardedBeforeLogOn() && ++itsRefusalsBeforeLogOn >= kMaxRefusalsBeforeLogOn)
			closeBeforeLogOn(theLocal.itsErrorCode, std::to_string(itsRefusalsBeforeLogOn) + " refused requests");
		return;
	}

	if (theFlags & kCancel)
	{
		if (theFromRequester)
		{
			// The peer cancels the request this response serves.
			setObjectState(theObject, qvNetObject::state_cancelling);
			// The acknowledgement lets the peer free the id. It uses the values of the packet and
			// is sent before the final state, which may delete the response.
			sendError(false, theRefId, theType, 0, nullptr, kCancel | kLastPacket);
		}
		setObjectState(theObject, qvNetObject::state_cancelled);
		return;
	}
	const bool theIsResponse = !theObject->isRequest();
	if (theIsResponse && theObject->itsReceivedLast)
	{
		// The request is complete and its response may be at work on its own thread: more data
		// is a protocol violation and is dropped, and an error of the requester only ends it.
		if (theError != 0)
			setObjectState(theObject, qvNetObject::state_cancelled);
		else if (qvInfoLog::wants(6))
			qvInfoLog::slog(6, "qvNetObjectHandler::CheckReading dropped data behind the last packet of ID: %u",
			                static_cast<unsigned>(theRefId));
		return;
	}
	// An error from the other side ends the object. Its text is decoded straight into the object's
	// message, and setObjectError() then puts the header's code over the one in the text.
	if (theError != 0)
	{
		if (theDataLength > 0)
		{
			qvNetReader theMessageReader(theData, theDataLength);
			try
			{
				theMessageReader.getErrorMessage(theObject->getErrorMessage());
			}
			catch (const std::out_of_range&)
			{
				// A cut message still leaves the code of the header.
				qvInfoLog::log(6, "qvNetObjectHandler::CheckReading error message cut short");
			}
		}
		// A requester that fails part-way through its data (its source failed) ends the response
		// with its error, which is logged as a failure of the response itself would be.
		if (theIsResponse)
			logPeerFailure(theObject->getName() + ": Error (value " + std::to_string(theError) +
			               ") from the requester: " +
			               qvInfoLog::peerText(theObject->getErrorMessage().buildMessage()));
		setObjectError(theObject, theError);
		return;
	}

	un16 theCode = 0;
	// Works out what would be held with this packet added, replacing the counted share of this
	// response by its present size. With 800 collected, 200 of them counted here, 250 held now and
	// 200 arriving, the sum is 1050, which a bound of 1000 refuses. Replies to own requests are
	// not counted.
	const bool theOverBound = theIsResponse && itsCollectedData - theObject->itsCountedData +
	                                                   theObject->getCollectedSize() + theDataLength >
	                                               collectedDataBound();
	if (theOverBound)
	{
		// One peer may not make this process hold more than the bound.
		theObject->setErrorMessage(259, qvStandardTexts::kOutOfMemory);
		theCode = 259;
	}
	else
	{
		try
		{
			++theObject->itsPacketsReceived;
			// Set before the data is passed in, because the last packet may start work on another
			// thread, and from then on the response takes no more data.
			if (theFlags & kLastPacket)
				theObject->itsReceivedLast = true;
			const un16 theResult = theObject->copyFromNet(theData, theDataLength, (theFlags & kLastPacket) != 0);
			if (theResult != 0)
			{
				theObject->setErrorCode(theResult);
				theCode = theResult;
			}
		}
		catch (abi::__forced_unwind&)
		{
			throw;
		}
		catch (const std::exception& theException)
		{
			translateExceptionToErrorMessage(theException, theObject->getErrorMessage());
			theCode = theObject->getErrorCode();
			if (theCode == 0)
			{
				qvAssert(false);
				theObject->getErrorMessage() = qvStandardTexts::makeInternalError(theException.what());
				theCode = theObject->getErrorCode();
			}
			if (theIsResponse)
				logPeerFailure(theObject->getName() + ": Error (value " + std::to_string(theCode) +
				               "): " + qvInfoLog::peerText(theObject->getErrorMessage().buildMessage()));
		}
		// The share is counted again from the real size, after a failure too, so the total matches
		// what setObjectState() later takes off.
		if (theIsResponse)
		{
			const un64 theNow = theObject->getCollectedSize();
			itsCollectedData = itsCollectedData - theObject->itsCountedData + theNow;
			theObject->itsCountedData = theNow;
		}
	}

	if (theCode == 0)
	{
		checkObjectStatus(theObject);
		return;
	}
	// The message belongs to the object, so it has to be completed and sent before
	// setObjectError(), which may delete a response.
	qvErrorMessage& theMessage = theObject->getErrorMessage();
	AddErrorStrRefIfNeeded(theMessage);
	// The peer is told only if it can still act on it: a requester waits for its reply, but a peer
	// whose reply has just ended has nothing left to stop.
	if (theFromRequester || (theFlags & (kCancel | kLastPacket)) == 0)
		sendError(!theFromRequester, theRefId, theType, theCode, &theMessage, kLastPacket);
	setObjectError(theObject, theCode);
	if (theOverBound && guardedBeforeLogOn())
		closeBeforeLogOn(theCode, "more than " + std::to_string(kMaxCollectedBeforeLogOn) + " bytes of requests");
}

// Makes and registers the response for a new request of the peer. It either returns true with an
// object or throws; the caller holds itsMutex and turns the exception into an error packet.
bool qvNetObjectHandler::createResponseObject(un16 inRefId, un16 inType, qvNetObject*& outObject)
{
	outObject = nullptr;
	const auto theFactory = itsResponseFactory.find(inType);
	// A type without a factory, an empty factory entry and a factory that returns null all end in
	// the same "not supported" error.
	qvNetResponse* theResponse =
	    theFactory != itsResponseFactory.end() && theFactory->second ? theFactory->second(inType) : nullptr;
	if (!theResponse)
	{
		const qvErrorMessage theMessage(
		    771, "Request of type \"$t\" is not supported. The server and the client might be incompatible.", 't',
		    std::to_string(inType));
		un32 theCount = 0;
		if (guardedBeforeLogOn())
			logPeerFailure(theMessage.buildMessage());
		else if (unknownTypeLines().occurred(theCount))
			qvInfoLog::slog(0, "%s (from [%s]; %u such line(s) since the last report)",
			                theMessage.buildMessage().c_str(), itsPeerAddress.dottedFormat(true).c_str(), theCount);
		throw qvException(theMessage);
	}
	// Both checks need the object, as it says itself whether it requires a log-on. It is not
	// registered yet, so it is deleted by hand before the throw. A response that needs no log-on
	// passes even while incoming requests are blocked.
	if (!connectionAuthenticated() && theResponse->needsAuthenticatedConnection())
	{
		delete theResponse;
		throw qvException(770, "Invalid authority for user \"$u\".", 'u', itsUserName);
	}
	if (itsBlockIncoming.load() && theResponse->needsAuthenticatedConnection())
	{
		delete theResponse;
		throw qvException(1037, kBlocked);
	}
	// From here on the response frees itself: a final state runs this callback, which deletes it.
	theResponse->setOnDone(&qvNetObject::netObjectKiller);
	theResponse->setNetObjectHandler(this);
	theResponse->itsPacketsReceived = 0;
	theResponse->itsPacketsSent = 0;
	theResponse->itsReceivedLast = false;
	itsPeerRequests[inRefId] = theResponse;
	theResponse->setRefId(inRefId);
	outObject = theResponse;
	return true;
}

// Sends one packet of the object at the head of the queue. If it has more, checkObjectStatus()
// puts it at the end, so several large transfers take turns packet by packet.
void qvNetObjectHandler::checkWriting()
{
	if (itsWriteQueue.empty())
		return;
	qvNetObject* const theObject = itsWriteQueue.front();
	itsWriteQueue.pop_front();
	// Cleared at once, or checkObjectStatus() would take the object for queued and not put it
	// back.
	theObject->itsInHandlerQueue = false;

	un8* const thePayload = itsSendPacket.data();
	tagqvNetObjectHandlerHeader theHeader;
	theHeader.refId = theObject->getRefId();
	theHeader.type = theObject->getType();
	// The header is written twice. This first pass gives its length, so the data can be copied
	// right behind it; the flags are known only after the copy and go in with the second pass,
	// which must have the same length.
	const unsigned theHeaderLength = qvNetPacketLayer::writeFlatHeader(theHeader, thePayload);

	++theObject->itsPacketsSent;
	un16 theError = 0;
	bool theLast = false;
	un32 theCount = 0;
	try
	{
		// The object may fill itsMaxDataSize bytes behind the header, the room for which the
		// buffer was made.
		theCount = theObject->copyToNet(thePayload + theHeaderLength, itsMaxDataSize, theError, theLast);
		if (theError != 0)
		{
			theObject->setErrorCode(theError);
			AddErrorStrRefIfNeeded(theObject->getErrorMessage());
		}
	}
	catch (abi::__forced_unwind&)
	{
		throw;
	}
	catch (const std::exception& theException)
	{
		translateExceptionToErrorMessage(theException, theObject->getErrorMessage());
		qvAssert(theObject->getErrorCode() != 0);
		if (theObject->getErrorCode() == 0)
			theObject->getErrorMessage() = qvStandardTexts::makeInternalError(theException.what());
	}

	// The error goes out in place of the data and ends the object on the peer's side too. Id and
	// type come from the header copy.
	if (theObject->getErrorCode() != 0)
	{
		sendError(theObject->isRequest(), theHeader.refId, theHeader.type, theObject->getErrorCode(),
		          &theObject->getErrorMessage(), kLastPacket);
		setObjectState(theObject, qvNetObject::state_error);
		return;
	}
	// An object that has no bytes and is not at its end sends nothing this time. An empty last
	// packet is sent, since the peer waits for its flag.
	if (theCount > 0 || theLast)
	{
		theHeader.flags = theLast ? kLastPacket : 0;
		if (theObject->isRequest())
		{
			theHeader.flags |= kFromRequester;
			// The counter was raised before the copy, so 1 means the first packet. The peer needs
			// the flag to make its response; replies do without it, as their request is registered
			// already.
			if (theObject->itsPacketsSent == 1)
				theHeader.flags |= kFirstPacket;
		}
		theHeader.error = theObject->getErrorCode();
		if (qvNetPacketLayer::writeFlatHeader(theHeader, thePayload) != theHeaderLength)
			throw qvException(261, "Message header mismatch. Please contact Corvane services.");
		const unsigned theStatus = itsPacketLayer->sendPacket(itsSendPacket, theHeaderLength + theCount,
		                                                      theObject->compressesFramesAhead());
		if (theStatus != qvNetStatus::kOK && theStatus != qvNetStatus::kUnblocked)
			throw qvException(static_cast<un16>(theStatus), kNetworkError, 'e', std::to_string(theStatus));
	}
	checkObjectStatus(theObject);
}

// Carries out the next state that an object has set for itself: queue it for writing, put it to
// sleep, or just take over the state. A final next state may delete the object, so callers do not
// touch it afterwards.
void qvNetObjectHandler::checkObjectStatus(qvNetObject* inObject)
{
	const qvNetObject::State theNext = inObject->getNextState();
	if (theNext == qvNetObject::state_write)
	{
		// A response handed back by its thread may be seen here and in the refresh queue.
		if (!inObject->itsInHandlerQueue)
		{
			itsWriteQueue.push_back(inObject);
			inObject->itsInHandlerQueue = true;
		}
	}
	else if (theNext == qvNetObject::state_sleep)
	{
		if (!inObject->itsInHandlerQueue)
			insertSleeper(inObject);
	}
	setObjectState(inObject, theNext);
}

// Keeps the list sorted by wake-up time, which lets checkSleepingQuarters() and computeWait() look
// at the first entry only. An object with the same time goes behind those there: 300 put into 100,
// 300, 500 becomes the third.
void qvNetObjectHandler::insertSleeper(qvNetObject* inObject)
{
	const un32 theTime = inObject->getTimeUntilNextWakeUp();
	auto theIt = itsSleepingList.begin();
	while (theIt != itsSleepingList.end() && (*theIt)->getTimeUntilNextWakeUp() <= theTime)
		++theIt;
	itsSleepingList.insert(theIt, inObject);
	inObject->itsInHandlerQueue = true;
}

// The flag does not say which of the two lists holds the object, so it is removed from both.
void qvNetObjectHandler::unqueue(qvNetObject* inObject)
{
	if (!inObject->itsInHandlerQueue)
		return;
	itsWriteQueue.remove(inObject);
	itsSleepingList.remove(inObject);
	inObject->itsInHandlerQueue = false;
}

bool qvNetObjectHandler::isFinalStateValue(un32 inState) const
{
	return qvNetObject::isFinalState(static_cast<qvNetObject::State>(inState));
}

// The one way by which the handler changes the state of a registered object. Cancelling takes it
// out of the queues but leaves its id; a final state removes each trace of it first and sets the
// state last.
void qvNetObjectHandler::setObjectState(qvNetObject* inObject, un32 inState)
{
	const qvNetObject::State theState = static_cast<qvNetObject::State>(inState);
	if (theState == qvNetObject::state_cancelling)
	{
		unqueue(inObject);
		inObject->setCurrentState(theState);
		return;
	}
	if (!isFinalStateValue(inState))
	{
		inObject->setCurrentState(theState);
		return;
	}
	unqueue(inObject);
	{
		qvStMutex theLock(itsMutex);
		// remove() takes out all entries of the object, also those from repeated calls. One left
		// behind would be a pointer to an object that may be deleted.
		itsCancelQueue.remove(inObject);
		itsRefreshQueue.remove(inObject);
		auto& theMap = inObject->isRequest() ? itsOwnRequests : itsPeerRequests;
		const auto theEntry = theMap.find(inObject->getRefId());
		// The entry is erased only if it is this object's own. For a cancelled request the id is
		// already 0 and its null entry must stay.
		if (theEntry != theMap.end() && theEntry->second == inObject)
			theMap.erase(theEntry);
		inObject->setRefId(0);
	}
	if (!inObject->isRequest())
	{
		// Gives the bytes of the response back to the connection's total.
		itsCollectedData -= std::min(itsCollectedData, inObject->itsCountedData);
		inObject->itsCountedData = 0;
	}
	// May delete a response.
	inObject->setCurrentState(theState);
}

void qvNetObjectHandler::setObjectError(qvNetObject* inObject, un16 inCode)
{
	// The code has to be there before the state, since the final state runs the callbacks that may
	// read it.
	inObject->setErrorCode(inCode);
	setObjectState(inObject, qvNetObject::state_error);
}

void qvNetObjectHandler::checkSleepingQuarters()
{
	// Takes out the sleepers that are due. The flag is cleared before the status check, so an
	// object that wants to sleep on can be sorted in again.
	while (!itsSleepingList.empty() && itsSleepingList.front()->getTimeUntilNextWakeUp() == 0)
	{
		qvNetObject* const theObject = itsSleepingList.front();
		itsSleepingList.pop_front();
		theObject->itsInHandlerQueue = false;
		checkObjectStatus(theObject);
	}
}

void qvNetObjectHandler::checkRefreshQuarters()
{
	{
		// Held over the whole cancel loop, in which setObjectState() locks the same mutex again,
		// so itsMutex has to allow its owner to do that.
		qvStMutex theLock(itsMutex);
		while (!itsCancelQueue.empty())
		{
			qvNetObject* const theObject = itsCancelQueue.front();
			itsCancelQueue.pop_front();
			// Id and sent state are read first, because the steps below clear the id.
			const un16 theId = theObject->getRefId();
			const bool theSent = theObject->itsPacketsSent > 0;
			setObjectState(theObject, qvNetObject::state_cancelling);
			sendError(true, theId, theObject->getType(), 0, nullptr, kCancel | kLastPacket);
			// The id stays taken (by no object) until the peer has acknowledged the cancel or ended
			// its reply, so that a late packet of the peer never reaches a new request. A request
			// that sent nothing is unknown to the peer and frees its id at once.
			if (theSent && theId != 0)
			{
				// With the id set to 0 here, setObjectState() finds no map entry to erase, and the
				// null entry survives until checkReading() sees the peer's last packet for it.
				itsCancelQueue.remove(theObject);
				itsRefreshQueue.remove(theObject);
				itsOwnRequests[theId] = nullptr;
				theObject->setRefId(0);
			}
			setObjectState(theObject, qvNetObject::state_cancelled);
		}
	}
	// Only the handler thread ends objects, so one taken off the queue stays valid.
	for (;;)
	{
		qvNetObject* theObject = nullptr;
		{
			// The lock covers only the removal from the queue. checkObjectStatus() may end a
			// response, and that can wait for a thread which needs the mutex to hand its work
			// back.
			qvStMutex theLock(itsMutex);
			if (itsRefreshQueue.empty())
				break;
			theObject = itsRefreshQueue.front();
			itsRefreshQueue.pop_front();
		}
		checkObjectStatus(theObject);
	}
}

// Ends everything that is registered when the handler stops. The objects are first gathered and
// cut off from all queues and maps, so nothing reaches them through the handler while their final
// states are set one by one.
void qvNetObjectHandler::cancelAllObjects()
{
	std::vector<qvNetObject*> theObjects;
	{
		qvStMutex theLock(itsMutex);
		for (auto* theMap : {&itsOwnRequests, &itsPeerRequests})
			for (const auto& theEntry : *theMap)
				if (theEntry.second)
					theObjects.push_back(theEntry.second);
		itsOwnRequests.clear();
		itsPeerRequests.clear();
		itsCancelQueue.clear();
		itsRefreshQueue.clear();
	}
	itsWriteQueue.clear();
	itsSleepingList.clear();
	itsCollectedData = 0;
	for (qvNetObject* const theObject : theObjects)
	{
		theObject->itsInHandlerQueue = false;
		theObject->itsCountedData = 0;
		// With id 0, a late addToRefreshQueue() of a response thread returns without effect.
		theObject->setRefId(0);
		// Requests carry the connection's error to their waiters; responses go at once (and a
		// response thread may still be writing the response's own message).
		if (theObject->isRequest() && itsErrorMessage.itsErrorCode != 0 && theObject->getErrorCode() == 0)
			theObject->getErrorMessage() = itsErrorMessage;
	}
	// Outside the mutex: a threaded response waits for its thread when it goes, and that thread
	// may be about to hand the response back.
	for (qvNetObject* const theObject : theObjects)
		theObject->setCurrentState(qvNetObject::state_cancelled);
}

void qvNetObjectHandler::postRun()
{
	// Set before the objects are gathered. addRequest() tests it under the mutex, so a request is
	// either in the map by the time cancelAllObjects() looks, or is refused.
	itsStopping.store(true);
	{
		qvStMutex theLock(itsMutex);
		itsConnectionOpen.store(false);
	}
	// Called without the mutex, as responses may wait here for their threads.
	cancelAllObjects();
	qvStMutex theLock(itsMutex);
	if (itsPacketLayer && itsEndpoint && itsEndpoint->isOpen())
		itsPacketLayer->close();
	// The callback comes last, when no object is left and the connection is closed.
	if (itsOnDone)
		itsOnDone(this);
}

// Keeps the error that ended the loop. cancelAllObjects() copies it into requests that have none
// of their own, and runAndWait() falls back on it.
void qvNetObjectHandler::handleException(const std::exception& inException)
{
	translateExceptionToErrorMessage(inException, itsErrorMessage);
	if (qvInfoLog::wants(6))
		qvInfoLog::slog(6, "qvNetObjectHandler %s ended: %s", getDescription().c_str(),
		                qvInfoLog::peerText(itsErrorMessage.buildMessage()).c_str());
}
