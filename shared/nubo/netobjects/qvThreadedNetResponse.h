// A response that does its work on a thread of its own, so that a slow request does not hold up
// the other requests of its connection. The handler collects the whole request, then the response
// starts its thread, which runs doThreadedResponse and hands the response back to the handler
// through the handler's refresh queue; the reply goes out on the handler thread.
#pragma once

#include <memory>

#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetResponse.h"
#include "threads/qvThread.h"

class qvThreadedNetResponse;

// The thread of one threaded response; it does not own the response.
class qvResponseThread : public qvThread
{
public:
	qvResponseThread(qvThread* inParent, qvThreadedNetResponse* inResponse);
	~qvResponseThread() override;

protected:
	void run() override;
	void postRun() override;

private:
	qvThreadedNetResponse* itsResponse;
};

class qvThreadedNetResponse : public qvNetResponse
{
public:
	qvThreadedNetResponse() = default;
	// Stops the thread (if done() has not) and waits for it before the response goes.
	~qvThreadedNetResponse() override;

	un16 copyFromNet(const un8* inData, un32 inLength, bool inLast) override;
	// A final state stops the thread and waits for it while the whole response still exists
	// (the destructor of a subclass runs before this class's own).
	void done() override;
	// The work, on the response thread: reads the request, writes the reply into the writer,
	// returns 0 or an error code.
	virtual un16 doThreadedResponse(qvNetReader& inReader) { return 0; }

	// The response thread's stop request and abort event (false and null without a thread);
	// long work polls them.
	bool needsToStop() const;
	qvEvent* getAbortEvent() const;

	// Bodies of the response thread.
	void threadedRun(qvThread* inThread);
	void threadedPostRun(qvThread* inThread);

	qvResponseThread* getResponseThread() const { return itsResponseThread.get(); }

protected:
	// Stops the thread and waits for it; a subclass whose members the thread uses calls it first
	// in its own destructor.
	void stopThread();

private:
	std::unique_ptr<qvResponseThread> itsResponseThread;
	std::unique_ptr<qvNetReader> itsReaderPtr;
	// The handler counted this response's thread against its connection's limit.
	bool itsHoldsThreadSlot = false;
};
