// Deletes zones at the central server and then takes every instance of them out of the cache.
#pragma once

#include <string>
#include <vector>

#include "threads/xwRequestThread.h"

class xwZone;

class xwDeleteZoneThread : public xwRequestThread
{
public:
	xwDeleteZoneThread(const std::vector<xwZone*>& inZones, const std::string& inSaveComment);
	~xwDeleteZoneThread() override;

	void run() override;

	// Emptied once the zones are gone.
	std::vector<xwZone*> itsZones;
	std::string itsSaveComment;
};
