// An address range: the first and the last address, in that order.
#pragma once

#include "util/qvIPv6.h"

class qvIPRange
{
public:
	qvIPRange() = default;
	qvIPRange(const qvIPv6& inFrom, const qvIPv6& inTo) : from(inFrom), to(inTo) {}

	bool operator==(const qvIPRange& inOther) const { return from == inOther.from && to == inOther.to; }
	bool operator!=(const qvIPRange& inOther) const { return !(*this == inOther); }

	qvIPv6 from;
	qvIPv6 to;
};
