// Reloads a DNS server; the flag is passed through from the reload thread. No reply body is read.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"

class xwNReqServerReload : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x4016;

	void serverReload(un32 inServerID, bool inFlag);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "zxNOT_ServerReload"; }
	std::string getName() const override { return "ServerReload"; }
};
