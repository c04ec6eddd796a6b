// The message for a DNS server that could not be told of a new slave zone.
#pragma once

#include <string>

class xwSlaveZoneNotice
{
public:
	// Told the first time only.
	void notifyFailed(const std::string& inServerName);
	// Told every time.
	static void report(const std::string& inServerName);

private:
	bool itsReported = false;
};
