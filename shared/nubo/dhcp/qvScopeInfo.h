// A scope with its contents: its address pools, exclusion ranges and reservations.
#pragma once

#include <vector>

#include "dhcp/qvPool.h"
#include "dhcp/qvReservation.h"
#include "dhcp/qvScope.h"
#include "util/qvIPRange.h"

class qvScopeInfo : public qvScope
{
public:
	qvScopeInfo() = default;
	explicit qvScopeInfo(const qvScope& inScope) : qvScope(inScope) {}
	qvScopeInfo(const qvScope& inScope, const std::vector<qvPool>& inPools, const std::vector<qvIPRange>& inExclusions,
	            const std::vector<qv::Reservation>& inReservations)
	    : qvScope(inScope), pools(inPools), exclusions(inExclusions), reservations(inReservations)
	{
	}

	std::vector<qvPool> pools;
	std::vector<qvIPRange> exclusions;
	std::vector<qv::Reservation> reservations;
};

// The scope as qvScope writes it, then u32 count + pools, u32 count + ranges (first, last),
// u32 count + reservations.
qvNetWriter& operator<<(qvNetWriter& ioWriter, const qvScopeInfo& inScope);
qvNetReader& operator>>(qvNetReader& ioReader, qvScopeInfo& outScope);
