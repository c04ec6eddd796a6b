// Deletes a failover peer of a DHCP server (the old and the new form of the peer, as for a change).
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"
#include "voskdns/qdNetTypes.h"

class qdNReqDeleteFailoverPeer : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x606B;

	qdNReqDeleteFailoverPeer(un32 inServerID, const qdFailoverPeer& inOldPeer, const qdFailoverPeer& inNewPeer,
	                         const std::string& inSaveComment);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "qdNOT_DeleteFailoverPeer"; }
	std::string getName() const override { return "DeleteFailoverPeer"; }
};
