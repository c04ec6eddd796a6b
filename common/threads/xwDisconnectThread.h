// Logs the user off: once the manager window's other windows have closed, empties the
// configuration cache and closes the central connection.
#pragma once

#include "threads/qvEvent.h"
#include "threads/xwRequestThread.h"

class xwDisconnectThread : public xwRequestThread
{
public:
	// Without waiting, the user threads count as done at once.
	explicit xwDisconnectThread(bool inWaitForUserThreads);
	~xwDisconnectThread() override;

	// The manager window's last owned window has closed.
	void allUserThreadsAreDone() { itsUserThreadsDone.raise(); }

	void run() override;

private:
	qvSingleEvent itsUserThreadsDone;
};
