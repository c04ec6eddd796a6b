// The DHCP requests: the DHCP data and scopes (reading, creating, deleting, enabling), the
// contents of a scope (pools, exclusions, reservations, leases), the option and property
// definitions and values of servers, scopes and reservations, single options across objects,
// restarting servers and their failover peers.
#pragma once

#include <vector>

#include "sxRequest.h"

namespace sxDHCPHandlers
{
const std::vector<sxRequestType>& types();
}
