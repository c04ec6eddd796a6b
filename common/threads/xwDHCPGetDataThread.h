// Loads what the DHCP configuration window shows for its scopes: the pools, exclusions,
// reservations, leases and failover peers of every scope, and the access bits, device rows and
// address blocks of the window's IP range (or of its first scope's range when it has none). All of
// it but the device rows stays in the thread until the window takes it on the main thread, once the
// thread has ended.
#pragma once

#include <vector>

#include "dhcp/qvLease.h"
#include "engine/xwAddrBlock.h"
#include "engine/xwIPAMRangeAccessBits.h"
#include "engine/xwIPAMRangeListInterface.h"
#include "engine/xwScope.h"
#include "threads/xwRequestThread.h"
#include "voskdns/qdNetTypes.h"
#include "voskdns/vuzNetTypes.h"

class xwDHCPGetDataThread : public xwRequestThread
{
public:
	// The window receives the device rows on the connection thread while the reply is read.
	xwDHCPGetDataThread(un32 inScopeRangeID, un32 inRangeID, const std::vector<xwScope>& inScopes,
	                    xwIPAMRangeListInterface* inWindow);
	~xwDHCPGetDataThread() override;

	void run() override;

	// Per scope, in the window's scope order.
	const std::vector<std::vector<vuzAddressPoolInfo>>& getPools() const { return itsPools; }
	const std::vector<std::vector<vuzExclusionInfo>>& getExclusions() const { return itsExclusions; }
	const std::vector<std::vector<vuzReservationInfo>>& getReservations() const { return itsReservations; }
	const std::vector<std::vector<qvLease>>& getLeases() const { return itsLeases; }
	const std::vector<std::vector<qdFailoverPeer>>& getFailoverPeers() const { return itsFailoverPeers; }
	bool getBlocksFlag() const { return itsBlocksFlag; }
	// The range's blocks (none for a window without a range of its own) and the user's access bits.
	const std::vector<xwAddrBlock>& getBlocks() const { return itsBlocks; }
	const xwIPAMRangeAccessBits& getAccessBits() const { return itsAccessBits; }
	// Moves the per-scope lists out, once the thread has ended; they are empty afterwards.
	void takeLists(std::vector<std::vector<vuzAddressPoolInfo>>& outPools,
	               std::vector<std::vector<vuzExclusionInfo>>& outExclusions,
	               std::vector<std::vector<vuzReservationInfo>>& outReservations,
	               std::vector<std::vector<qvLease>>& outLeases,
	               std::vector<std::vector<qdFailoverPeer>>& outFailoverPeers);

private:
	std::vector<xwScope> itsScopes;
	xwIPAMRangeListInterface* itsWindow;
	un32 itsScopeRangeID;
	un32 itsRangeID;

protected:
	// What run reads; a subclass that stands in for the central server fills it itself.
	bool itsBlocksFlag = false;
	std::vector<xwAddrBlock> itsBlocks;
	xwIPAMRangeAccessBits itsAccessBits;
	std::vector<std::vector<vuzAddressPoolInfo>> itsPools;
	std::vector<std::vector<vuzExclusionInfo>> itsExclusions;
	std::vector<std::vector<vuzReservationInfo>> itsReservations;
	std::vector<std::vector<qvLease>> itsLeases;
	std::vector<std::vector<qdFailoverPeer>> itsFailoverPeers;
};
