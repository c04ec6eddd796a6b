// Removes DHCP servers from the central server's set, one request per server, then reloads the
// configuration cache and refreshes the session.
#pragma once

#include <string>
#include <vector>

#include "threads/xwRequestThread.h"

class xwRemoveDHCPServerThread : public xwRequestThread
{
public:
	xwRemoveDHCPServerThread(const std::vector<un32>& inServerIDs, const std::string& inSaveComment);
	~xwRemoveDHCPServerThread() override;

	void run() override;

private:
	std::vector<un32> itsServerIDs;
	std::string itsSaveComment;
};
