// The field encodings the stand-in's DNS handlers share, each written out field by field: the
// record in its change-list order (owner, TTL, type, data, comment, aging, enabled, ID), the
// record of the open-zone reply (ID first, enabled last), property sets, counted lists whose
// count the payload must be able to hold, and the history entry a change leaves.
#pragma once

#include <string>
#include <vector>

#include "sxDNSData.h"
#include "sxRequest.h"

class qvNetReader;
class qvNetWriter;

namespace sxWire
{
void putFlag(qvNetWriter& outWriter, bool inFlag);
// u32 count, then key and value texts.
void putProperties(qvNetWriter& outWriter, const sxTextPairs& inPairs);
sxTextPairs getProperties(qvNetReader& inReader);

// Owner, TTL, type (u16), data, comment, aging (u32), enabled (u8), ID (u32).
sxRecord getRecord(qvNetReader& inReader);
void putRecord(qvNetWriter& outWriter, const sxRecord& inRecord);
// The smallest record in that order: five empty texts, type, aging, enabled, ID.
constexpr un32 kMinRecordSize = 15;
// ID (u32), owner, TTL, type (u16), data, comment, aging (u32), enabled (u8).
void putOpenZoneRecord(qvNetWriter& outWriter, const sxRecord& inRecord);

// Counted field ID and value text pairs.
void putCustomFieldValues(qvNetWriter& outWriter, const std::vector<sxCustomFieldValue>& inValues);
// The counted custom-field definitions of an object kind, none for a kind the fixture does not
// define: field ID, object kind, name, field type, flag, mandatory, read-only (u32), default,
// multi-line, strict list, u32, text, cloud tags and list items (counted number and text pairs).
void putCustomFields(qvNetWriter& outWriter, const sxLoadingData& inData, un32 inObjectType);

// A list's count, refused (std::out_of_range, so 772) when the rest of the payload cannot hold
// that many elements of at least inElementSize bytes.
un32 getCount(qvNetReader& inReader, un32 inElementSize);

// The most history entries kept: beyond them the oldest go.
constexpr size_t kMaxHistory = 100000;
// Appends the history entry of a change made by the request's user now.
void addHistory(sxRequest& ioRequest, const std::string& inObjectName, un32 inObjectId, un32 inObjectType,
                const std::string& inComment, std::string inData);

// Whether inText holds inPart, ASCII letter case ignored; an empty part is held by every text.
bool containsIgnoringCase(const std::string& inText, const std::string& inPart);
}
