// Reads a DNS server's statistics into the caller's property set.
#pragma once

#include <string>

#include "netobjects/qvNetPropertiesTransfer.h"
#include "util/qvProperties.h"

class xwNReqServerStatistics : public qvNetReqNetToProperties
{
public:
	static constexpr un16 kType = 0x4011;

	void getStatistics(un32 inServerID, qvProperties* inProperties);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "zxNOT_ServerStat"; }
	std::string getName() const override { return "ServerStat"; }
};
