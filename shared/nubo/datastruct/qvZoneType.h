// The kinds of DNS zone; a zone type travels as one byte. Values above 7 are not valid.
#pragma once

#include "qvTypes.h"

enum qvZoneType : un8
{
	zt_master = 0,
	zt_slave = 1,
	zt_hint = 2,
	zt_stub = 3,
	zt_forward = 4,
	zt_delegationOnly = 5,
	zt_staticStub = 6,
	zt_include = 7
};
