/*
 * Carries a scope with its contents over the wire: the base scope first, then pools, exclusions
 * and reservations, each led by its count. The reader fills the target in place and in the same
 * order.
 */
#include "dhcp/qvScopeInfo.h"

#include <algorithm>

#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetWriter.h"

namespace
{
// The smallest elements on the wire, to bound what a count from the peer may reserve.
constexpr un32 kMinPoolBytes = 16 + 16 + 3;
constexpr un32 kRangeBytes = 16 + 16;
}

qvNetWriter& operator<<(qvNetWriter& ioWriter, const qvScopeInfo& inScope)
{
	// The cast selects the operator for the base scope, which keeps this one from calling itself.
	ioWriter << static_cast<const qvScope&>(inScope);
	ioWriter.putUn32(static_cast<un32>(inScope.pools.size()));
	for (const qvPool& thePool : inScope.pools)
		ioWriter << thePool;
	ioWriter.putUn32(static_cast<un32>(inScope.exclusions.size()));
	for (const qvIPRange& theRange : inScope.exclusions)
	{
		ioWriter.putIPv6(theRange.from);
		ioWriter.putIPv6(theRange.to);
	}
	ioWriter << inScope.reservations;
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, qvScopeInfo& outScope)
{
	ioReader >> static_cast<qvScope&>(outScope);

	const un32 thePoolCount = ioReader.getUn32();
	outScope.pools.clear();
	// A pool takes at least 35 bytes, so 350 bytes left reserve at most 10 places.
	outScope.pools.reserve(std::min<un32>(thePoolCount, ioReader.remaining() / kMinPoolBytes));
	for (un32 i = 0; i < thePoolCount; ++i)
	{
		outScope.pools.emplace_back();
		ioReader >> outScope.pools.back();
	}

	const un32 theRangeCount = ioReader.getUn32();
	outScope.exclusions.clear();
	outScope.exclusions.reserve(std::min<un32>(theRangeCount, ioReader.remaining() / kRangeBytes));
	for (un32 i = 0; i < theRangeCount; ++i)
	{
		// Two named reads fix the order; as arguments of one call they could be evaluated in
		// either order and swap the ends.
		const qvIPv6 theFrom = ioReader.getIPv6();
		const qvIPv6 theTo = ioReader.getIPv6();
		outScope.exclusions.emplace_back(theFrom, theTo);
	}

	ioReader >> outScope.reservations;
	return ioReader;
}
