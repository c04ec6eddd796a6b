// Removes a DHCP server from the central server's management. The caller's vector is emptied at
// once and receives the IDs of the server's answer.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"

class vuzNReqRemoveDHCPServer : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20E2;

	vuzNReqRemoveDHCPServer(un32 inServerID, const std::string& inSaveComment, std::vector<un32>& outIDs);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_RemoveDHCPServer"; }
	std::string getName() const override { return "RemoveDHCPServer"; }

private:
	std::vector<un32>& itsIDs;
};
