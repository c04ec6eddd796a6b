// The requests that organise objects: saved filters, folders and folder membership, custom-field
// values of objects, and the Active Directory site of ranges.
#pragma once

#include <vector>

#include "sxRequest.h"

namespace sxIPAMOrganisationHandlers
{
const std::vector<sxRequestType>& types();
}
