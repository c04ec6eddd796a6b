/*
 * Both list readers append to what the caller holds; xwReadAssignedAddresses adds an index check
 * on top of the second.
 */
#include "netrequests/xwNetRequest.h"

#include "datastruct/qvRecordChangeList.h"
#include "voskdns/vuzNetTypes.h"

void xwReadPairs(qvNetReader& ioReader, std::vector<std::pair<un32, un32>>& ioPairs)
{
	// A pair is two u32 values, 8 bytes.
	const un32 theCount = vuzReadListCount(ioReader, 8);
	ioPairs.reserve(ioPairs.size() + theCount);
	for (un32 i = 0; i < theCount; ++i)
	{
		std::pair<un32, un32> thePair;
		ioReader >> thePair;
		ioPairs.push_back(thePair);
	}
}

void xwReadPairs(qvNetReader& ioReader, std::list<std::pair<un32, qvIPv6>>& ioPairs)
{
	// A u32 and a 16-byte address.
	const un32 theCount = vuzReadListCount(ioReader, 20);
	for (un32 i = 0; i < theCount; ++i)
	{
		std::pair<un32, qvIPv6> thePair;
		ioReader >> thePair;
		ioPairs.push_back(thePair);
	}
}

bool xwReadAssignedAddresses(qvNetReader& ioReader, un32 inEntries, std::list<std::pair<un32, qvIPv6>>& ioPairs)
{
	// Read apart, so that a refused pair leaves ioPairs untouched.
	std::list<std::pair<un32, qvIPv6>> thePairs;
	xwReadPairs(ioReader, thePairs);
	for (const auto& thePair : thePairs)
		if (inEntries != kAnyEntry && thePair.first >= inEntries)
			return false;
	// Moves the nodes over without copying them.
	ioPairs.splice(ioPairs.end(), thePairs);
	return true;
}
