// Gives DHCP servers the credentials with which the central server signs on to them (wiped from the
// request when it goes). No reply is read.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"
#include "voskdns/voskDHCPServerSecurity.h"

class vuzNReqSetCredentialsOnDHCPServer : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20EC;

	vuzNReqSetCredentialsOnDHCPServer(const std::vector<un32>& inServerIDs, const std::string& inUserName,
	                                  const std::string& inPassword, const std::string& inEnablePassword,
	                                  voskDHCPServerSecurity inSecurity);
	~vuzNReqSetCredentialsOnDHCPServer() override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_SetCredentialsOnDHCPServer"; }
	std::string getName() const override { return "SetCredentialsOnDHCPServer"; }
};
