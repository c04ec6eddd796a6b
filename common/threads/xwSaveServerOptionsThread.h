// Saves the options of DNS servers, one property set per server; a server that could not be
// reloaded afterwards is named on the console. The success flag is not set.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "threads/xwRequestThread.h"

class qvProperties;
class xwServer;

class xwSaveServerOptionsThread : public xwRequestThread
{
public:
	xwSaveServerOptionsThread(const std::list<xwServer*>& inServers, const std::vector<qvProperties*>& inProperties,
	                          const std::string& inSaveComment, bool inFlag);
	~xwSaveServerOptionsThread() override;

	void run() override;

	std::list<xwServer*> itsServers;
	std::vector<qvProperties*> itsProperties;
	bool itsFlag;
	std::string itsSaveComment;
};
