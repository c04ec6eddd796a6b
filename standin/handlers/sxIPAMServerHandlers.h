// The server registration and address requests: adding, changing and removing DNS and DHCP
// servers, reloading their zone and scope lists, initializing a server, the scopes of a range,
// removing scope monitors, and pinging addresses.
#pragma once

#include <vector>

#include "sxRequest.h"

namespace sxIPAMServerHandlers
{
const std::vector<sxRequestType>& types();
}
