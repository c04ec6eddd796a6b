// Reads the option sets of several zones into the caller's records.
#pragma once

#include <vector>

#include "controllers/xwZoneOptionsWindow.h"
#include "threads/xwRequestThread.h"

class xwGetZoneOptionsThread : public xwRequestThread
{
public:
	// The records are the caller's and must outlive the thread.
	explicit xwGetZoneOptionsThread(std::vector<xwZoneOptionsWindow::zoneOptions>& ioZoneOptions);
	~xwGetZoneOptionsThread() override;

	void run() override;

	// The reply's leading flag, kept only when one zone was read.
	bool itsReplyFlag = false;
	std::vector<xwZoneOptionsWindow::zoneOptions>* itsZoneOptions;
};
