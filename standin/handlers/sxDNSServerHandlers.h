// The DNS-server requests: statistics, options, the server log (paged and cleared) and reload.
#pragma once

#include <vector>

#include "sxRequest.h"

namespace sxDNSServerHandlers
{
const std::vector<sxRequestType>& types();
}
