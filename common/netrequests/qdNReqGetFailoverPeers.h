// The failover peers of a DHCP server, replacing the caller's vector.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"
#include "voskdns/qdNetTypes.h"

class qdNReqGetFailoverPeers : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x6068;

	// The vector stays untouched until doResponse runs. That empties it before reading, so the old
	// peers are gone even if the reading then fails.
	qdNReqGetFailoverPeers(un32 inServerID, std::vector<qdFailoverPeer>& outPeers);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "qdNOT_GetFailoverPeers"; }
	std::string getName() const override { return "GetFailoverPeers"; }

private:
	// Held by reference: the caller's vector must stay alive until the reply is handled.
	std::vector<qdFailoverPeer>& itsPeers;
};
