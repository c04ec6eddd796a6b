// Removes DNS servers from the central server's management, then reloads the session and the cache.
#pragma once

#include <string>
#include <vector>

#include "threads/xwRequestThread.h"

class xwServer;

class xwRemoveServerThread : public xwRequestThread
{
public:
	xwRemoveServerThread(const std::vector<xwServer*>& inServers, const std::string& inSaveComment);
	~xwRemoveServerThread() override;

	void run() override;

	std::vector<xwServer*> itsServers;
	std::string itsSaveComment;
};
