// The kinds of DHCP server that the central server manages: the product, and for Microsoft servers
// the Windows version. Both travel as 32-bit codes and are kept unchanged.
#pragma once

#include "qvTypes.h"

enum voskDHCPServerType : un32
{
	voskDHCPServerType_unknown = 0,
	voskDHCPServerType_microsoft = 1,
	voskDHCPServerType_isc = 2,
	voskDHCPServerType_cisco = 3,
	voskDHCPServerType_kea = 4,
	// A second Kea kind, shown with the same name but answered differently by several
	// capability questions.
	voskDHCPServerType_kea2 = 5
};

enum voskDHCPServerSubType : un32
{
	voskDHCPServerSubType_unknown = 0,
	voskDHCPServerSubType_win2003 = 2,
	voskDHCPServerSubType_win2008 = 3,
	voskDHCPServerSubType_win2008R2 = 4,
	voskDHCPServerSubType_win2012 = 5,
	voskDHCPServerSubType_win2012R2 = 6,
	voskDHCPServerSubType_win2016 = 7,
	voskDHCPServerSubType_win2019 = 8,
	voskDHCPServerSubType_win2022 = 9,
	voskDHCPServerSubType_isc = 30,
	voskDHCPServerSubType_cisco = 40,
	voskDHCPServerSubType_kea = 50
};
