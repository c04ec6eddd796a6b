// Asks the central server to reconnect to DHCP servers; each server that stays unreachable is
// reported, and the configuration cache is reloaded afterwards in one batch.
#pragma once

#include <vector>

#include "engine/xwDHCPServer.h"
#include "threads/xwRequestThread.h"

class xwReconnectDHCPThread : public xwRequestThread
{
public:
	explicit xwReconnectDHCPThread(const std::vector<xwDHCPServer>& inServers);
	~xwReconnectDHCPThread() override;

	void run() override;

private:
	std::vector<xwDHCPServer> itsServers;
};
