// What the end-to-end tests of the zone, DNS-server and history requests share: the stand-in's
// data set for them, a logged-on client connection, and the records of a collection as
// comparable rows.
#pragma once

#include <compare>
#include <ostream>
#include <string>
#include <vector>

#include "client/support/qvStandinSession.h"
#include "datastruct/qvRecordCollection.h"

namespace zonestest
{
constexpr un32 kServerID = 5;
constexpr un32 kZoneID = 30;
constexpr un32 kRangeID = 60;
constexpr const char* kZoneName = "example.org.";
constexpr const char* kUser = "alice";
constexpr const char* kPassword = "alice-secret-1";

// tests/client/zones/fixtures/<inName>
std::string fixturePath(const std::string& inName);

// The stand-in with the data set zones.json.
qvtest::StandinOptions standinOptions();

// A new connection logged on as kUser; null (and a test failure) when it could not.
qvtest::HandlerPtr loggedOn(const qvtest::StandinProcess& inStandin);

// One record as the tests compare it; the ID only where it is asked for.
struct RecordRow
{
	std::string itsName;
	std::string itsTTL;
	un32 itsType = 0;
	std::string itsData;
	std::string itsComment;
	un32 itsAging = 0;
	bool itsEnabled = true;
	un32 itsID = 0;
	auto operator<=>(const RecordRow&) const = default;
};
std::ostream& operator<<(std::ostream& ioStream, const RecordRow& inRow);

// The collection's records in its display order, with or without their IDs.
std::vector<RecordRow> rowsOf(const qvRecordCollection& inCollection, bool inWithIDs);
// The same, sorted.
std::vector<RecordRow> sortedRowsOf(const qvRecordCollection& inCollection, bool inWithIDs);
}
