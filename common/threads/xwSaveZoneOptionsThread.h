// Stores the edited option sets of several zones. On a server that checks the time of its last
// configuration change, each save carries the time read back after the one before.
#pragma once

#include <string>
#include <vector>

#include "controllers/xwZoneOptionsWindow.h"
#include "threads/xwRequestThread.h"

class xwSaveZoneOptionsThread : public xwRequestThread
{
public:
	// The records are the caller's and must outlive the thread.
	xwSaveZoneOptionsThread(std::vector<xwZoneOptionsWindow::zoneOptions>& ioZoneOptions,
	                        const std::string& inSaveComment, bool inSaveFlag);
	~xwSaveZoneOptionsThread() override;

	void run() override;

	std::vector<xwZoneOptionsWindow::zoneOptions>* itsZoneOptions;
	bool itsSaveFlag;
	std::string itsSaveComment;
};
