// Enables or disables zones on their DNS servers.
#pragma once

#include <vector>

#include "threads/xwRequestThread.h"

class xwZone;

class xwEnableZoneThread : public xwRequestThread
{
public:
	xwEnableZoneThread(const std::vector<xwZone*>& inZones, bool inEnable);
	~xwEnableZoneThread() override;

	void run() override;
	// Announces the zone change in place of the pipe's end message.
	void postRun() override;

	bool itsEnable;
	// Sorted by type, name, server and view when the thread runs.
	std::vector<xwZone*> itsZoneList;
};
