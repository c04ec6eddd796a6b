// Changes a DNS server's name, proxy, address and port. No reply is read.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"
#include "util/qvIPv6.h"

class vuzNReqModifyDNSServer : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20AB;

	vuzNReqModifyDNSServer(un32 inServerID, const std::string& inName, const std::string& inProxyName,
	                       const qvIPv6& inAddress, un16 inPort);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_ModifyDNSServer"; }
	std::string getName() const override { return "ModifyDNSServer"; }
};
