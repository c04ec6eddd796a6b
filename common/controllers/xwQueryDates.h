// The optional date fields of the query windows: an empty text sets no date, an end date without a
// time of day covers the whole day.
#pragma once

#include <string>

#include "util/qvDateTime.h"

namespace xwQueryDates
{
// Both texts read, the from text first; a text that is not a date throws xwEntryException 2049
// with its entry field (2 from, 3 to).
void parseRange(const std::string& inFrom, const std::string& inTo, qvDateTime& outFrom, qvDateTime& outTo);
}
