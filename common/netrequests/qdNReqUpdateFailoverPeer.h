// Replaces a failover peer of a DHCP server: the peer as it was and as it is to be.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"
#include "voskdns/qdNetTypes.h"

class qdNReqUpdateFailoverPeer : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x606A;

	qdNReqUpdateFailoverPeer(un32 inServerID, const qdFailoverPeer& inOldPeer, const qdFailoverPeer& inNewPeer,
	                         const std::string& inSaveComment);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "qdNOT_UpdateFailoverPeer"; }
	std::string getName() const override { return "UpdateFailoverPeer"; }
};
