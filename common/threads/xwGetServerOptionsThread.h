// Reads the options of DNS servers into the caller's property sets, one per server. Stops at the
// first failure, which stays recorded on the thread; the success flag is not set.
#pragma once

#include <list>
#include <vector>

#include "threads/xwRequestThread.h"

class qvProperties;
class xwServer;

class xwGetServerOptionsThread : public xwRequestThread
{
public:
	// One target per server; the targets are the caller's and must outlive the thread.
	xwGetServerOptionsThread(const std::list<xwServer*>& inServers, const std::vector<qvProperties*>& inTargets);
	~xwGetServerOptionsThread() override;

	void run() override;

	// Every reply's flag was set.
	bool itsAllFlags = true;
	std::list<xwServer*> itsServers;
	std::vector<qvProperties*> itsTargets;
};
