// An address range: the first and the last address, in that order.
#pragma once

#include <string>

#include "util/qvIPv6.h"

class qvIPRange
{
public:
	qvIPRange() = default;
	qvIPRange(const qvIPv6& inFrom, const qvIPv6& inTo) : from(inFrom), to(inTo) {}

	bool operator==(const qvIPRange& inOther) const { return from == inOther.from && to == inOther.to; }
	bool operator!=(const qvIPRange& inOther) const { return !(*this == inOther); }

	// A legal last address, both addresses of one family, and the first not above the last.
	bool isValid() const;
	// "10.0.0.0/24" for exactly one CIDR block, else "10.0.0.1 - 10.0.0.5"; an invalid range is
	// reported as a failed check and written all the same.
	std::string toString() const;

	qvIPv6 from;
	qvIPv6 to;
};
