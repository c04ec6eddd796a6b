// The configuration-loading requests: custom-field definitions, the DNS data (servers, views,
// zones), IP ranges, AD forests with sites and subnets, the address-management zone names, saved
// filters and folders, the system settings, and the repository's update information.
#pragma once

#include <vector>

#include "sxRequest.h"

namespace sxLoadingHandlers
{
const std::vector<sxRequestType>& types();
}
