// Follows a DNS server's log and passes each new piece to its owner through the pipe. The owner
// clears the log or changes the longest wait through the pipe as well:
//   to the owner (first user value 2000): int32 4 the new offset, then string 3 the text read;
//     status 10 when the thread ends with an exception;
//   from the owner (2000): string 1 the save comment of a clear, int32 2 a new longest wait in
//     milliseconds (at least 1000).
#pragma once

#include <string>

#include "threads/xwRequestThread.h"

class xwServer;

class xwServerLogThread : public xwRequestThread
{
public:
	static constexpr unsigned kPipeTag = 2000;
	static constexpr unsigned kItemClear = 1;
	static constexpr unsigned kItemMaxInterval = 2;
	static constexpr unsigned kItemText = 3;
	static constexpr unsigned kItemOffset = 4;
	static constexpr int kStatusException = 10;
	static constexpr un32 kShortWait = 1000;

	// inInitialSize: how much of the log's end to read first.
	xwServerLogThread(xwServer* inServer, un32 inInitialSize, un32 inMaxInterval);
	~xwServerLogThread() override;

	void run() override;
	// Before the thread is started; later the owner sends the interval through the pipe.
	virtual void setMaxInterval(un32 inMilliseconds) { itsMaxInterval = inMilliseconds; }

	xwServer* itsServer;
	un32 itsInitialSize;
	un32 itsMaxInterval;
	bool itsClearRequested = false;
	std::string itsClearComment;

private:
	void pollLog();
	// Takes every item the owner sent.
	void readOwnerItems();
};
