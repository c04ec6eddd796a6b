/*
 * Gathers a request's packets in memory, then answers the request on a separate thread. With the
 * last packet copyFromNet takes a thread slot from the handler, makes a reader for the gathered
 * bytes and starts the thread, which goes through threadedRun and then threadedPostRun. The
 * response stays in state_idle until threadedPostRun marks it for writing and queues it.
 */
#include "netobjects/qvThreadedNetResponse.h"

#include <new>

#include "debug/qvInfoLog.h"
#include "messages/qvException.h"
#include "messages/qvStandardTexts.h"
#include "netobjects/qvNetObjectHandler.h"

qvResponseThread::qvResponseThread(qvThread* inParent, qvThreadedNetResponse* inResponse)
    : qvThread(inParent), itsResponse(inResponse)
{
}

qvResponseThread::~qvResponseThread()
{
	stopAndWait(stopReason_none);
}

void qvResponseThread::run()
{
	itsResponse->threadedRun(this);
}

void qvResponseThread::postRun()
{
	itsResponse->threadedPostRun(this);
}

qvThreadedNetResponse::~qvThreadedNetResponse()
{
	stopThread();
	// The thread reads the request through this reader, so it goes only after the join.
	itsReaderPtr.reset();
	if (itsHoldsThreadSlot && itsNetObjectHandler)
		itsNetObjectHandler->releaseResponseThread();
}

void qvThreadedNetResponse::done()
{
	stopThread();
	qvNetResponse::done();
}

void qvThreadedNetResponse::stopThread()
{
	if (!itsResponseThread)
		return;
	itsResponseThread->stopAndWait(qvThread::stopReason_none);
	itsResponseThread.reset();
}

un16 qvThreadedNetResponse::copyFromNet(const un8* inData, un32 inLength, bool inLast)
{
	if (inLength > 0)
		itsInData.append(inData, inLength);
	if (!inLast)
		return 0;
	// The handler leaves the object alone until the thread hands it back.
	setNextState(state_idle);
	if (itsNetObjectHandler && !itsNetObjectHandler->acquireResponseThread())
	{
		setErrorMessage(qvNetObjectHandler::kTooManyThreadsCode, qvNetObjectHandler::kTooManyThreadsText);
		return getErrorCode();
	}
	// Set only once a slot was granted; otherwise the destructor would give back a slot this
	// response never took.
	itsHoldsThreadSlot = itsNetObjectHandler != nullptr;
	itsReaderPtr = std::make_unique<qvNetReader>(itsInData.data(), static_cast<un32>(itsInData.size()));
	readRequestContext(*itsReaderPtr);
	itsResponseThread = std::make_unique<qvResponseThread>(itsNetObjectHandler, this);
	itsResponseThread->setName(getName() + " (" + qvThread::to_string(qvThread::getCurrentThreadID()) + ")");
	itsResponseThread->start();
	return 0;
}

bool qvThreadedNetResponse::needsToStop() const
{
	return itsResponseThread ? itsResponseThread->needsToStop() : false;
}

qvEvent* qvThreadedNetResponse::getAbortEvent() const
{
	return itsResponseThread ? itsResponseThread->getAbortEvent() : nullptr;
}

void qvThreadedNetResponse::threadedRun(qvThread* inThread)
{
	addCallerContextToThread(inThread);
	const un16 theResult = doThreadedResponse(*itsReaderPtr);
	if (theResult != 0 && theResult != getErrorCode())
		setErrorCode(theResult);
}

void qvThreadedNetResponse::threadedPostRun(qvThread* inThread)
{
	logResponseElapsedTime();
	// An error the response has already recorded wins over the one its thread ended with.
	if (getErrorCode() == 0 && inThread->getErrorMessage().itsErrorCode != 0)
	{
		itsErrorMessage = inThread->getErrorMessage();
		qvInfoLog::slog(0, "%s: %s", getName().c_str(), qvInfoLog::peerText(itsErrorMessage.buildMessage()).c_str());
	}
	try
	{
		prepareForWrite();
	}
	catch (const std::bad_alloc&)
	{
		// The reply could not be built: the peer gets the error instead of no answer at all.
		setErrorMessage(259, qvStandardTexts::kOutOfMemory);
	}
	// The state changes before the response is queued, so that the handler finds it ready to
	// write.
	setNextState(state_write);
	addToNOHRefreshQueue();
}
