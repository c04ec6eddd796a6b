// Registers a DNS server with the central server. No reply is read.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"
#include "util/qvIPv6.h"
#include "voskdns/voskNameServerType.h"
#include "voskdns/vuzNetTypes.h"

// Registers one server per request. Unlike vuzNReqAddDHCPServer it has no doResponse of its own
// and no getter for a new server's ID, so a caller that needs the ID cannot get it from here.
class vuzNReqAddDNSServer : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20AA;

	vuzNReqAddDNSServer(const std::string& inName, const std::string& inProxyName, const qvIPv6& inAddress,
	                    voskNameServerType inType, un16 inPort, const std::vector<vuzCustomFieldValue>& inValues);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_AddDNSServer"; }
	std::string getName() const override { return "AddDNSServer"; }
};
