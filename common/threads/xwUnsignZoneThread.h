// Removes the DNSSEC signing of a zone.
#pragma once

#include <string>

#include "threads/xwRequestThread.h"

class xwZone;

class xwUnsignZoneThread : public xwRequestThread
{
public:
	xwUnsignZoneThread(xwZone* inZone, const std::string& inSaveComment);
	~xwUnsignZoneThread() override;

	void run() override;
	// Announces the zone change in place of the pipe's end message.
	void postRun() override;

	xwZone* itsZone;
	std::string itsSaveComment;
};
