// Asks the central server for a backup of its database.
#pragma once

#include <string>

#include "threads/xwRequestThread.h"

class xwBackupThread : public xwRequestThread
{
public:
	xwBackupThread(const std::string& inText, bool inFlag);
	~xwBackupThread() override;

	void run() override;

	std::string itsText;
	bool itsFlag;
};
