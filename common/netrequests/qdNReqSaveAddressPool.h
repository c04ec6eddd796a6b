// Stores an address pool of a scope with its failover peer; the pool's ID comes back.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"
#include "voskdns/qdNetTypes.h"
#include "voskdns/vuzNetTypes.h"

class qdNReqSaveAddressPool : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x6051;

	qdNReqSaveAddressPool(const vuzAddressPoolInfo& inPool, const qdFailoverPeer& inPeer, bool inFlag1, bool inFlag2,
	                      const std::string& inSaveComment);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "qdNOT_SaveAddressPool"; }
	std::string getName() const override { return "SaveAddressPool"; }

	un32 getPoolID() const { return itsPoolID; }

private:
	un32 itsPoolID = kNoObjectID;
};
