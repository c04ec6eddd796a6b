// Promotes slave zones to master zones at the central server, then reloads the cache, whose new
// zones replace the promoted ones.
#pragma once

#include <string>
#include <vector>

#include "threads/xwRequestThread.h"

class xwZone;

class xwPromoteZoneThread : public xwRequestThread
{
public:
	// The caller's vector is read while the thread runs and must outlive it.
	xwPromoteZoneThread(std::vector<xwZone*>& inZones, bool inChangePrimaryMaster, const std::string& inSaveComment);
	~xwPromoteZoneThread() override;

	void run() override;
	void promoteZones();

	std::vector<xwZone*>* itsZones;
	bool itsChangePrimaryMaster;
	std::string itsSaveComment;
};
