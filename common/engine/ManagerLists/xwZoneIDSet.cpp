#include "engine/ManagerLists/xwZoneIDSet.h"

#include <algorithm>

namespace
{
// Bits of the window per expected ID, beyond a small window any set may have.
constexpr un64 kBitsPerID = 16;
constexpr un64 kMinimumSpan = 1 << 16;
}

void xwZoneIDSet::reset(un32 inLowest, un32 inHighest, size_t inExpected)
{
	itsOthers.clear();
	itsCount = 0;
	if (inHighest < inLowest)
	{
		itsBase = 0;
		itsSpan = 0;
		itsBits.clear();
		return;
	}
	const un64 theLimit = kMinimumSpan + kBitsPerID * un64(inExpected);
	const un64 theSpan = std::min<un64>(un64(inHighest) - inLowest + 1, std::min<un64>(theLimit, 0xFFFFFFFFu));
	itsBase = inLowest;
	itsSpan = static_cast<un32>(theSpan);
	itsBits.assign(size_t((theSpan + 63) / 64), 0);
}

void xwZoneIDSet::clear()
{
	reset(1, 0, 0);
}
