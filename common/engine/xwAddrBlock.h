// One address block of an IP range: its first and last address, both inclusive.
#pragma once

#include "util/qvIPv6.h"

struct xwAddrBlock
{
	qvIPv6 from;
	qvIPv6 to;
};
