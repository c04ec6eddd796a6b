// Reads what the IP range window shows of one range: the user's access bits, the address blocks
// and the utilisation, which goes into the cache.
#pragma once

#include <vector>

#include "engine/xwAddrBlock.h"
#include "engine/xwIPAMRange.h"
#include "engine/xwIPAMRangeAccessBits.h"
#include "threads/xwRequestThread.h"

class xwGetIPAMRangeDataThread : public xwRequestThread
{
public:
	explicit xwGetIPAMRangeDataThread(const xwIPAMRange& inRange);
	~xwGetIPAMRangeDataThread() override;

	void run() override;

	// Reads the range's utilisation on the calling thread, every time, stores it in the cache and
	// asks for the range to be refreshed in the manager window.
	static void updateUtilizationOfRangeIfNeeded(un32 inRangeID, xwRequestThread* inThread);

	// The copy of the range the thread was made with.
	const xwIPAMRange& getRange() const { return itsRange; }
	const std::vector<xwAddrBlock>& getBlocks() const { return itsBlocks; }
	bool getBlocksFlag() const { return itsBlocksFlag; }
	const xwIPAMRangeAccessBits& getAccessBits() const { return itsAccessBits; }

private:
	xwIPAMRange itsRange;
	std::vector<xwAddrBlock> itsBlocks;
	bool itsBlocksFlag = false;
	xwIPAMRangeAccessBits itsAccessBits;
};
