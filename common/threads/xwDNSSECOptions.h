// A zone's denial-of-existence options as the signing thread sends them.
#pragma once

#include "qvTypes.h"

struct xwDNSSECOptions
{
	bool useNSEC3 = false;
	un32 NSEC3Iterations = 0;
	un32 NSEC3RandomSaltLength = 0;
	bool useNSEC3RandomSalt = false;
	bool NSEC3OptOut = false;
};
