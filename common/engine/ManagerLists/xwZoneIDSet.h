// A set of zone IDs for the zone list's rebuild and filters, which insert and test one ID per row.
// The IDs of a window given up front take a bit each in a bitmap; any other ID goes to a hash
// set. Zone IDs come from the central server in runs, so nearly every ID of a cache falls in the
// window and a row costs a bit test instead of a node of a hash set.
#pragma once

#include <cstddef>
#include <unordered_set>
#include <vector>

#include "qvTypes.h"

class xwZoneIDSet
{
public:
	// Forgets every ID. The window then starts at inLowest and reaches inHighest, or as far as a
	// bitmap of a few bits per expected ID allows.
	void reset(un32 inLowest, un32 inHighest, size_t inExpected);
	// Forgets every ID and the window.
	void clear();
	// True when the ID was not in the set yet.
	bool insert(un32 inID)
	{
		const un32 theOffset = inID - itsBase;
		if (theOffset < itsSpan)
		{
			un64& theWord = itsBits[theOffset >> 6];
			const un64 theBit = un64(1) << (theOffset & 63);
			if (theWord & theBit)
				return false;
			theWord |= theBit;
			++itsCount;
			return true;
		}
		if (!itsOthers.insert(inID).second)
			return false;
		++itsCount;
		return true;
	}
	bool contains(un32 inID) const
	{
		const un32 theOffset = inID - itsBase;
		if (theOffset < itsSpan)
			return (itsBits[theOffset >> 6] >> (theOffset & 63)) & 1;
		return !itsOthers.empty() && itsOthers.count(inID) != 0;
	}
	size_t size() const { return itsCount; }
	bool empty() const { return itsCount == 0; }

private:
	un32 itsBase = 0;
	// The number of IDs from itsBase on that take a bit; 0 without a window.
	un32 itsSpan = 0;
	std::vector<un64> itsBits;
	std::unordered_set<un32> itsOthers;
	size_t itsCount = 0;
};
