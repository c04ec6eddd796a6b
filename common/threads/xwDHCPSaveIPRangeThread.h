// Saves an address pool of a scope and, with a failover partner, the partner's pool with the
// opposite role. A partner refused for its failover peer (5390) is saved once more without one.
#pragma once

#include <string>

#include "threads/xwRequestThread.h"
#include "voskdns/qdNetTypes.h"
#include "voskdns/vuzNetTypes.h"

class xwDHCPSaveIPRangeThread : public xwRequestThread
{
public:
	static constexpr un16 kPeerRefused = 5390;

	// A null partner pool saves the pool alone.
	xwDHCPSaveIPRangeThread(const vuzAddressPoolInfo& inPool, const vuzAddressPoolInfo* inPartnerPool,
	                        const qdFailoverPeer& inFailoverPeer, const std::string& inSaveComment);
	~xwDHCPSaveIPRangeThread() override;

	void run() override;

	un32 getPoolID() const { return itsPoolID; }
	un32 getPartnerPoolID() const { return itsPartnerPoolID; }
	bool getPoolSaved() const { return itsPoolSaved; }

private:
	un32 itsPoolID = kNoObjectID;
	un32 itsPartnerPoolID = kNoObjectID;
	bool itsPoolSaved = false;
	vuzAddressPoolInfo itsPool;
	vuzAddressPoolInfo itsPartnerPool;
	qdFailoverPeer itsFailoverPeer;
	std::string itsSaveComment;
};
