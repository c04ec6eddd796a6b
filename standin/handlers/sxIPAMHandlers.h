// The address-management requests: ranges (creating, changing, removing, their blocks,
// utilization and access flags, bulk imports), devices (the device list in its three forms,
// claiming, releasing, deleting, adding, changing, removing, bulk imports, creating an address
// object, the export of all devices).
#pragma once

#include <vector>

#include "sxRequest.h"

namespace sxIPAMHandlers
{
const std::vector<sxRequestType>& types();
}
