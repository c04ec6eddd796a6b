// Asks the central server to reconnect DNS servers, tells of each that did not answer, and reloads
// the cache.
#pragma once

#include <vector>

#include "threads/xwRequestThread.h"

class xwServer;

class xwReconnectThread : public xwRequestThread
{
public:
	explicit xwReconnectThread(const std::vector<xwServer*>& inServers);
	~xwReconnectThread() override;

	void run() override;

	std::vector<xwServer*> itsServers;
};
