// The history and query requests: an object's change history and the system log's rows.
#pragma once

#include <vector>

#include "sxRequest.h"

namespace sxHistoryHandlers
{
const std::vector<sxRequestType>& types();
}
