// The serving side's net object: the connection handler makes one from its response factory when
// the first packet of a peer's request arrives, feeds it the request's packets, and sends back what
// the response writes. A plain response computes its reply on the handler thread in doResponse.
// The handler owns each response and deletes it when it reaches a final state.
#pragma once

#include "netobjects/qvNetObject.h"
#include "util/qvTimer.h"

class qvThread;

class qvNetResponse : public qvNetObject
{
public:
	static constexpr un32 kDefaultSleepInterval = 500;

	qvNetResponse() = default;
	~qvNetResponse() override = default;

	bool isRequest() const override { return false; }
	void setCurrentState(State inState) override;
	un32 getTimeUntilNextWakeUp() override;
	un16 copyFromNet(const un8* inData, un32 inLength, bool inLast) override;
	un32 copyToNet(un8* outDestination, un32 inRoom, un16& outError, bool& outLast) override;

	// Hook that passes the request's caller context to the thread that serves it; empty here.
	virtual void addCallerContextToThread(qvThread* inThread) {}
	// Above log level 4: "<name> executed in <n> msec." at level 5.
	virtual void logResponseElapsedTime();

	un32 getSleepCount() const { return itsSleepCount; }
	un32 getSleepInterval() const { return itsSleepInterval; }
	void setSleepInterval(un32 inMilliseconds) { itsSleepInterval = inMilliseconds; }

protected:
	un32 itsSleepCount = 0;
	un32 itsSleepInterval = kDefaultSleepInterval;
	qvTimer itsTimer{qvTimer::init_start};
};
