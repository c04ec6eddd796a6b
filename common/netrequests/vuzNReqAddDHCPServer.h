// Registers a DHCP server with the central server, with the credentials the server needs (wiped from
// the request when it goes). The new server's ID is kept here; the server's log lines go to the
// caller's vector when one is given, else to the console.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"
#include "util/qvIPv6.h"
#include "voskdns/voskDHCPServerSecurity.h"
#include "voskdns/voskDHCPServerType.h"
#include "voskdns/vuzNetTypes.h"

class vuzNReqAddDHCPServer : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20E0;

	vuzNReqAddDHCPServer(const std::string& inName, const std::string& inProxyName, const qvIPv6& inAddress,
	                     voskDHCPServerType inType, const std::string& inUserName, const std::string& inPassword,
	                     const std::string& inEnablePassword, voskDHCPServerSecurity inSecurity,
	                     const std::vector<vuzCustomFieldValue>& inValues,
	                     std::vector<std::string>* outLogLines = nullptr);
	~vuzNReqAddDHCPServer() override;
	un16 doResponse(qvNetReader& inReader) override;
	un32 getNewServerID() const { return itsNewServerID; }
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_AddDHCPServer"; }
	std::string getName() const override { return "AddDHCPServer"; }

private:
	un32 itsNewServerID = kNoObjectID;
	std::vector<std::string>* itsLogLines;
};
