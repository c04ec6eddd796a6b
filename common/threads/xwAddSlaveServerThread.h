// Makes one view of a server a slave of a list of master zones: creates there every zone of the
// list it does not hold yet (stub and forward zones are left out) and adds them to the cache.
#pragma once

#include <string>
#include <vector>

#include "threads/xwRequestThread.h"

class xwView;
class xwZone;

class xwAddSlaveServerThread : public xwRequestThread
{
public:
	xwAddSlaveServerThread(const std::vector<xwZone*>& inZones, const xwView* inSlave,
	                       const std::string& inSaveComment);
	~xwAddSlaveServerThread() override;

	void run() override;

	std::vector<xwZone*> itsZones;
	const xwView* itsSlaveView;
	std::string itsSaveComment;
};
