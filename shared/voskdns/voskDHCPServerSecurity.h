// How the central server signs on to a DHCP server it manages: a 32-bit code chosen with the
// server's kind (0 for Microsoft and ISC servers, 2 for Cisco IOS) and passed on unchanged.
#pragma once

#include "qvTypes.h"

enum voskDHCPServerSecurity : un32
{
};
