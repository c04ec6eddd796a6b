// Polls a DNS server's statistics into the caller's property set. After every poll the owner
// gets status 1 (first user value 3000); status 2 when a poll fails, nothing on a stop.
#pragma once

#include "threads/xwRequestThread.h"

class qvProperties;
class xwServer;

class xwServerStatThread : public xwRequestThread
{
public:
	static constexpr unsigned kPipeTag = 3000;
	static constexpr int kStatusPolled = 1;
	static constexpr int kStatusFailed = 2;
	// Polls until stopped.
	static constexpr un32 kNoLimit = 0xFFFFFFFF;

	// The target is the caller's and must outlive the thread. A poll count of kNoLimit or 0 never
	// ends by count.
	xwServerStatThread(xwServer* inServer, qvProperties* outTarget, un32 inInterval, un32 inPollCount);
	~xwServerStatThread() override;

	void run() override;

	xwServer* itsServer;
	qvProperties* itsTarget;
	un32 itsInterval;
	un32 itsPollCount;

private:
	void poll();
};
