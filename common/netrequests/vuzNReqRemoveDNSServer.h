// Removes a DNS server from the central server's management. No reply is read.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"

class vuzNReqRemoveDNSServer : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20AC;

	vuzNReqRemoveDNSServer(un32 inServerID, const std::string& inSaveComment);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_RemoveDNSServer"; }
	std::string getName() const override { return "RemoveDNSServer"; }
};
