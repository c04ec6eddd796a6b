// Clears a DNS server's log, with the user's save comment. No reply body is read.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"

class xwNReqClearServerLog : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x4015;

	void clearLog(un32 inServerID, const std::string& inSaveComment);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "zxNOT_ClearServerLog"; }
	std::string getName() const override { return "ClearServerLog"; }
};
