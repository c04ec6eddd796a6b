// What the zone options window exchanges with its worker threads: one record per zone with the
// zone's option set and whether it was edited.
#pragma once

#include "util/qvProperties.h"

class xwZone;

class xwZoneOptionsWindow
{
public:
	struct zoneOptions
	{
		xwZone* zone = nullptr;
		qvProperties options;
		// Only edited records are saved.
		bool changed = false;
	};
};
