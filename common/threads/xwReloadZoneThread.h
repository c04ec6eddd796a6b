// Reloads zones on their DNS servers; a zone whose server is not accessible is left out.
#pragma once

#include <vector>

#include "threads/xwRequestThread.h"

class xwZone;

class xwReloadZoneThread : public xwRequestThread
{
public:
	explicit xwReloadZoneThread(const std::vector<xwZone*>& inZones);
	~xwReloadZoneThread() override;

	void run() override;

	std::vector<xwZone*> itsZones;
};
