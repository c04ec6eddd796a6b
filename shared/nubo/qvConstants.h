// The constants shared by every unit that uses the exception family: the empty text, the unset
// date-time and the bounds of the two root address ranges.
#pragma once

#include "qvTypes.h"
#include "util/qvDateTime.h"
