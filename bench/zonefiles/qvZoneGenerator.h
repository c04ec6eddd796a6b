// A synthetic zone of mixed records for the benchmarks: A, AAAA, MX, TXT with quotes, CNAME, NS and
// SRV records, many of them with the owner and the TTL of the line before.
#pragma once

#include <ostream>
#include <string>

#include "qvTypes.h"

namespace qvZoneGenerator
{
// Writes a zone of about inRecords records (an SOA and apex NS records first) for the origin; the same
// count and seed give the same text.
void writeZone(std::ostream& ioStream, const std::string& inOrigin, un32 inRecords, un32 inSeed = 1);
}
