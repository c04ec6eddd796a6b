// Reads a fixture file (JSON) into a data set. The file is checked whole before anything is
// used: an unknown key, a value of the wrong type or out of range, a duplicate or dangling ID is
// refused with qvException 2049 naming the file and the key path ("users[1].privileges[3]");
// text that is no JSON is refused with 1793 and the parser's text.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "sxDataSet.h"

namespace sxFixture
{
// inRequestTypes: the names and types a fault or an expected payload may name (by number or name).
// inPayloadFields: per request type, the fields its expected payload may name; a type not listed
// has no expected payload.
sxDataSet load(const std::string& inPath, const std::map<std::string, un16>& inRequestTypes,
               const std::map<un16, std::vector<std::string>>& inPayloadFields = {});
sxDataSet parse(const std::string& inText, const std::string& inFileName,
                const std::map<std::string, un16>& inRequestTypes,
                const std::map<un16, std::vector<std::string>>& inPayloadFields = {});
}
