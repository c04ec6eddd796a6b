// What the DNS-server and zone requests share: the source names under which their reply checks
// report, and the readers of the (entry index, value) pair lists of the zone-save replies.
#pragma once

#include <list>
#include <utility>
#include <vector>

#include "netobjects/qvNetReader.h"
#include "qvTypes.h"
#include "util/qvIPv6.h"

constexpr const char* kServerRequestSource = "common/netrequests/xwNetRequest";
constexpr const char* kZoneRequestSource = "common/netrequests/xwNetRequestZone";

#define xwAssertServerEndOfReply(inReader) vuzCheckEndOfReply(inReader, kServerRequestSource, __LINE__)
#define xwAssertServerTarget(inTarget, inName) vuzCheck((inTarget) != nullptr, inName, kServerRequestSource, __LINE__)

// Counted lists of (entry index, record ID) and (entry index, address), appended.
void xwReadPairs(qvNetReader& ioReader, std::vector<std::pair<un32, un32>>& ioPairs);
void xwReadPairs(qvNetReader& ioReader, std::list<std::pair<un32, qvIPv6>>& ioPairs);
// The (entry index, address) pairs of a zone save's reply, each naming an entry of the change list
// of inEntries entries that was sent; false, with nothing appended, when one names none (the save
// writes the address into that entry). kAnyEntry: no change list was given, none is checked.
constexpr un32 kAnyEntry = 0xFFFFFFFF;
bool xwReadAssignedAddresses(qvNetReader& ioReader, un32 inEntries, std::list<std::pair<un32, qvIPv6>>& ioPairs);
