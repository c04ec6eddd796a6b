// The constants shared by every unit that uses the exception family: the empty text, the unset
// date-time and the bounds of the two root address ranges.
#pragma once

#include "qvTypes.h"
#include "util/qvDateTime.h"
#include "util/qvIPv6.h"

// The whole IPv6 space, :: to ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff.
inline const qvIPv6 kRootIPv6FromAddress;
inline const qvIPv6 kRootIPv6ToAddress = [] {
	const un8 theBytes[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
	                          0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
	return qvIPv6(theBytes);
}();
// The whole IPv4 space as IPv4-mapped addresses, ::ffff:0.0.0.0 to ::ffff:255.255.255.255.
inline const qvIPv6 kRootIPv4FromAddress = [] {
	const un8 theBytes[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0};
	return qvIPv6(theBytes);
}();
inline const qvIPv6 kRootIPv4ToAddress = [] {
	const un8 theBytes[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
	return qvIPv6(theBytes);
}();
