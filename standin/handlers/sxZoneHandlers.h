// The zone requests: opening, saving (create and update with a record change list), creating
// slave zones, deleting, searching, reloading, enabling, backing up and restoring zones, and a
// zone's options.
#pragma once

#include <vector>

#include "sxRequest.h"

namespace sxZoneHandlers
{
const std::vector<sxRequestType>& types();
}
