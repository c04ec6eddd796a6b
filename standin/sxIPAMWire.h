// The address-management records as the stand-in writes and reads them, field by field: the range
// record (four u32 with the ID second, address blocks, range type, first and last address, four
// flags, u64, flag, two utilization counters, discovery entries, time), the range of the ranges
// reply (the record, eight flags, custom-field values), the device row, and the failure of one
// element of a bulk import.
#pragma once

#include <map>
#include <string>

#include "sxDataSet.h"

class qvNetReader;
class qvNetWriter;

namespace sxIPAMWire
{
// The smallest range record: no blocks and no discovery entries.
constexpr un32 kMinRangeRecordSize = 85;

void putRangeRecord(qvNetWriter& outWriter, const sxIPRange& inRange);
// The record's members into a range; what the record does not carry keeps its default.
sxIPRange getRangeRecord(qvNetReader& inReader);
// The record, the eight flags after it and the custom-field values.
void putRange(qvNetWriter& outWriter, const sxIPRange& inRange);

// ID, address, claimed, DNS names (counted), discovery kind (u8), last seen, last checked, MAC
// address, PTR status (u8), device name, interface name, device ID, interface ID, type code,
// in use, type text, aging, state, platform, cloud DNS name, public address, custom-field values.
void putDevice(qvNetWriter& outWriter, const sxDevice& inDevice);

// The index of the element refused, then the error message: 00 00 FF FF, 00 00 FF FF, the
// template, the parameters (counted letter and value pairs).
void putFailure(qvNetWriter& outWriter, un32 inIndex, const std::string& inTemplate,
                const std::map<char, std::string>& inParameters);
}
