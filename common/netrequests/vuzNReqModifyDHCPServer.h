// Changes a DHCP server's name, proxy and address. The caller's vector is emptied and receives the
// server's message lines.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"
#include "util/qvIPv6.h"

class vuzNReqModifyDHCPServer : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20E1;

	vuzNReqModifyDHCPServer(un32 inServerID, const std::string& inName, const std::string& inProxyName,
	                        const qvIPv6& inAddress, std::vector<std::string>& outLines);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_ModifyDHCPServer"; }
	std::string getName() const override { return "ModifyDHCPServer"; }

private:
	std::vector<std::string>& itsLines;
};
