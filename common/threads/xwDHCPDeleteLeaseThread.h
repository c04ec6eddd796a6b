// Deletes one lease of a scope; the DHCP window removes it from the scope's lease list afterwards.
#pragma once

#include <string>
#include <vector>

#include "threads/xwRequestThread.h"
#include "util/qvIPAddress.h"

class qvController;

class xwDHCPDeleteLeaseThread : public xwRequestThread
{
public:
	xwDHCPDeleteLeaseThread(un32 inScopeInstanceID, const qvIPAddress& inLeaseAddress, un32 inScopeIndex);
	~xwDHCPDeleteLeaseThread() override;

	void run() override;

	// One thread per lease address, each launched on the owner as "Deleting lease.".
	static void launchForLeases(un32 inScopeInstanceID, const std::vector<qvIPAddress>& inLeaseAddresses,
	                            un32 inScopeIndex, qvController* inOwner);

	un32 getScopeInstanceID() const { return itsScopeInstanceID; }
	const qvIPAddress& getLeaseAddress() const { return itsLeaseAddress; }
	un32 getScopeIndex() const { return itsScopeIndex; }

private:
	un32 itsScopeInstanceID;
	qvIPAddress itsLeaseAddress;
	un32 itsScopeIndex;
};
