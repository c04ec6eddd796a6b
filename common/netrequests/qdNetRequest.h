// What the DHCP-server requests share: the source name under which their reply checks report, the
// writer of a list of IDs, and the field lists that carry DHCP options and properties: definition
// lists, value maps (object ID -> values) and the maps of u32 pairs. Readers of counts from the
// peer hold them against the bytes that are left before reserving anything.
#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include "datastruct/qvFieldUtil.h"
#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetWriter.h"
#include "netrequests/vuzNetRequest.h"
#include "qvTypes.h"

constexpr const char* kDHCPRequestSource = "common/netrequests/qdNetRequest";

#define qdAssertEndOfReply(inReader) vuzCheckEndOfReply(inReader, kDHCPRequestSource, __LINE__)
#define qdCheck(inHolds, inCondition) vuzCheck(inHolds, inCondition, kDHCPRequestSource, __LINE__)

// The values of DHCP options or properties per object ID.
typedef std::map<un32, qvFieldValueList> qdFieldValueMap;
typedef std::map<un32, un32> qdNumberMap;

// A list of IDs: u32 count, then each value as u32.
qvNetWriter& operator<<(qvNetWriter& ioWriter, const std::vector<un32>& inValues);

// Definition list: u32 count + definitions; read definitions are appended.
qvNetWriter& operator<<(qvNetWriter& ioWriter, const qvFieldDefList& inDefs);
qvNetReader& operator>>(qvNetReader& ioReader, qvFieldDefList& ioDefs);

// Value map: u32 entry count; per entry u32 key, u32 value count and the values, in ascending key
// order. Read entries are inserted; a key already present keeps its list.
qvNetWriter& operator<<(qvNetWriter& ioWriter, const qdFieldValueMap& inMap);
qvNetReader& operator>>(qvNetReader& ioReader, qdFieldValueMap& ioMap);

// Pairs of u32: u32 count, then (key, value) in ascending key order. A key already present keeps
// its value.
qvNetWriter& operator<<(qvNetWriter& ioWriter, const qdNumberMap& inMap);
qvNetReader& operator>>(qvNetReader& ioReader, qdNumberMap& ioMap);

// The byte list that ends the single-option requests: one 4 per DHCP server ID.
void qdWriteServerBytes(qvNetWriter& ioWriter, size_t inServerCount);
