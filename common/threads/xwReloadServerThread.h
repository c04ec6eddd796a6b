// Reloads DNS servers; servers that are not accessible are left out, and a failure does not stop
// the others.
#pragma once

#include <vector>

#include "threads/xwRequestThread.h"

class xwServer;

class xwReloadServerThread : public xwRequestThread
{
public:
	xwReloadServerThread(const std::vector<xwServer*>& inServers, bool inFlag);
	~xwReloadServerThread() override;

	void run() override;

	std::vector<xwServer*> itsServers;
	bool itsFlag;
};
