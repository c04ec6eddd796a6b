// Has the central server initialize managed DNS servers, then reloads the cache.
#pragma once

#include <vector>

#include "threads/xwRequestThread.h"

class xwInitializeServerThread : public xwRequestThread
{
public:
	xwInitializeServerThread(const std::vector<un32>& inServerIDs, bool inFlag);
	~xwInitializeServerThread() override;

	void run() override;

	std::vector<un32> itsServerIDs;
	bool itsFlag;
};
