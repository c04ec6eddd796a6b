// The kinds of DNS service that the central server manages: the family, and the concrete service
// with its version. Both travel as 32-bit codes and are kept unchanged.
#pragma once

#include "qvTypes.h"

enum voskNameServerType : un32
{
	voskNameServerType_unknown = 0,
	voskNameServerType_bind = 2,
	voskNameServerType_win = 3,
	voskNameServerType_unbound = 4,
	voskNameServerType_generic = 5,
	voskNameServerType_azure = 6,
	voskNameServerType_route53 = 7,
	voskNameServerType_ns1 = 8,
	voskNameServerType_dyn = 9,
	voskNameServerType_akamai = 10
};

enum voskNameServerSubType : un32
{
	voskNameServerSubType_win2003 = 2,
	voskNameServerSubType_win2008 = 3,
	voskNameServerSubType_win2012 = 4,
	voskNameServerSubType_win2016 = 5,
	voskNameServerSubType_win2019 = 6,
	voskNameServerSubType_win2022 = 7,
	voskNameServerSubType_bind9 = 64,
	voskNameServerSubType_unbound = 80,
	voskNameServerSubType_azure = 95,
	voskNameServerSubType_azure2 = 96,
	voskNameServerSubType_route53 = 112,
	voskNameServerSubType_ns1 = 128,
	voskNameServerSubType_dyn = 144,
	voskNameServerSubType_akamai = 160,
	// A further service without a display name, which accepts every record type but the signed
	// zones' own.
	voskNameServerSubType_generic = 176
};
