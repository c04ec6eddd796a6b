// The calling side's net object: the code that wants something from the peer builds a request,
// writes its payload into the writer, hands it to a connection handler with execute and waits;
// the handler thread sends it in packets, matches the reply packets by reference id and passes
// them back in, and doResponse reads the reply. A request belongs to its creator; the handler only
// holds a pointer until the request reaches a final state.
#pragma once

#include <memory>

#include "netobjects/qvNetObject.h"
#include "threads/qvEvent.h"
#include "threads/qvMemMutex.h"
#include "util/qvTimer.h"

class qvProgress;

class qvNetRequest : public qvNetObject
{
public:
	static constexpr un32 kNoLimit = 0xFFFFFFFF;

	qvNetRequest();
	~qvNetRequest() override;

	bool isRequest() const override { return true; }
	void setCurrentState(State inState) override;
	un32 copyToNet(un8* outDestination, un32 inRoom, un16& outError, bool& outLast) override;
	un16 copyFromNet(const un8* inData, un32 inLength, bool inLast) override;
	// A payload of many frames (a new zone's records, a long change list) is compressed ahead of
	// the send, from kAheadFrom bytes on.
	bool compressesFramesAhead() const override { return itsWriter.count() >= kAheadFrom; }
	static constexpr un32 kAheadFrom = 256u * 1024u;

	// Hands the request to the handler: the writer's content becomes the payload and the handler
	// gives it a reference id and queues it. Throws qvException 773 (state 5) when the handler is
	// not running.
	virtual void execute(qvNetObjectHandler* inNetObjectHandler);
	// Asks the handler to send a cancel for the request.
	virtual void cancel();
	// Hook that starts a caller context for tracing; empty in this system.
	virtual void establishSpan() {}

	// The done event, made on first use (raised at once when the request is already final).
	std::shared_ptr<qvSingleEvent> getDoneEvent();
	// Sleeps the calling thread up to inMilliseconds (0xFFFFFFFF: no limit) until the request is
	// done or the extra event is raised; true when the request is then in a final state.
	bool waitFor(un32 inMilliseconds, qvEvent* inExtraEvent = nullptr);

	void setProgress(qvProgress* inProgress) { itsProgress = inProgress; }
	qvProgress* getProgress() const { return itsProgress; }
	const qvTimer& getTimer() const { return itsTimer; }

protected:
	qvProgress* itsProgress = nullptr;
	qvTimer itsTimer{qvTimer::init_start};

private:
	std::shared_ptr<qvSingleEvent> itsDoneEvent;
	// Guards making the done event against the final state change on the handler thread.
	qvMemMutex itsDoneMutex{nullptr};
};
