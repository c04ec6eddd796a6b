// The codes that describe a zone on the wire: its type (one byte), its category (u32) and the
// replication scope of a directory-integrated zone (one byte).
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

// Passed through as the central server sends it; only category 1 zones can be enabled or disabled.
enum voskZoneCategory : un32
{
	voskZoneCategory_unknown = 0,
	voskZoneCategory_static = 1,
	voskZoneCategory_agentFree = 2,
	voskZoneCategory_dynamic = 3
};

enum zxZoneReplication : un8
{
	zxZoneReplication_none = 0,
	zxZoneReplication_forest = 1,
	zxZoneReplication_domain = 2,
	zxZoneReplication_legacy = 3,
	// The partition's fully qualified name travels beside it.
	zxZoneReplication_partition = 4
};
