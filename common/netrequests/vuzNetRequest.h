// What every request of the central server's families shares: the checks that end reading a reply,
// and the readers of the containers that replies carry. Readers append to their target; a count
// from the peer is first held against the bytes that are left.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/xwAddrBlock.h"
#include "engine/xwIPAMRangeListInterface.h"
#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetWriter.h"
#include "qvTypes.h"
#include "voskdns/vuzNetTypes.h"

// Error code of a reply that does not end where a strict request expects it.
constexpr un16 kUnexpectedDataError = 772;

// At debug levels, reports a reply that was not read cleanly to its end; the request still succeeds.
void vuzCheckEndOfReply(const qvNetReader& inReader, int inLine);
#define vuzAssertEndOfReply(inReader) vuzCheckEndOfReply(inReader, __LINE__)
// The same, reported under the source name of another family of requests.
void vuzCheckEndOfReply(const qvNetReader& inReader, const char* inSource, int inLine);

// The source name under which the address-management requests report their reply checks.
constexpr const char* kIPAMSourceName = "common/netrequests/vuzNetRequestIPAM";
#define vuzAssertEndOfIPAMReply(inReader) vuzCheckEndOfReply(inReader, kIPAMSourceName, __LINE__)

// 0 when the reply was read cleanly to its end, else 772.
un16 vuzStrictEndOfReply(const qvNetReader& inReader);

// At debug levels, reports a check of a reply that does not hold.
void vuzCheck(bool inHolds, const char* inCondition, int inLine);

// Overwrites what the writer holds (a payload with a password) before its buffer is freed.
void vuzWipeWriter(qvNetWriter& ioWriter);

// At debug levels, reports a required target the caller did not give.
void vuzCheckTarget(const void* inTarget, const char* inName, int inLine);
#define vuzAssertTarget(inTarget) vuzCheckTarget(inTarget, #inTarget, __LINE__)
// The same for a check named by its own text, under the source name of another family.
void vuzCheck(bool inHolds, const char* inCondition, const char* inSource, int inLine);

// Counted lists appended to a vector (vuzReadList of the wire types serves the records).
using ::vuzReadList;
// Counted sets: an element equal to one already present is dropped.
void vuzReadSet(qvNetReader& ioReader, std::set<std::string>& ioSet);
void vuzReadSet(qvNetReader& ioReader, std::set<vuzNamedIdentity>& ioSet);
// Counted map of scope monitors by scope id; a key already present keeps its entry.
void vuzReadMap(qvNetReader& ioReader, std::map<un32, vuzScopeMonitor>& ioMap);

// Read-to-end lists: one more element while the reader is good and bytes are left.
template <typename ReadOne>
void vuzReadToEnd(qvNetReader& ioReader, ReadOne inReadOne)
{
	while (ioReader.good() && ioReader.count() < ioReader.size())
		inReadOne();
}

// The address blocks of a range: u32 count, then per block its first and last address. The vector
// is resized to exactly count blocks (grown with empty ones or cut), which are then overwritten in
// order; a count the reply cannot hold fails before the vector changes.
void vuzReadAddressBlocks(qvNetReader& ioReader, std::vector<xwAddrBlock>& ioBlocks);

// The bytes of the smallest device row (empty texts and lists).
constexpr un32 kDeviceRowMinBytes = 79;
// One device row into a fresh entry, its fields in wire order.
void vuzReadDeviceRow(qvNetReader& ioReader, xwIPAMRangeListInterface::entry& outEntry);

// Lines of the central server for the console: control characters shown escaped. Nothing is
// written while no application runs.
void vuzLogServerLinesToConsole(const std::vector<std::string>& inLines);
