// The zone cache driven through plain types only, for the churn check that is compiled with the
// standard library's debug mode: the configuration cache and the zones hold standard containers
// by value, so that test unit never sees their classes. Everything here is compiled in the normal
// mode (churn_fixture.cpp) and only pointers, integers and arrays of plain records cross over.
#pragma once

#include <cstddef>

namespace xwchurn
{
// One zone instance as the indexes hold it.
struct zoneKey
{
	const void* itsZone;
	unsigned itsZoneID;
	unsigned itsServerID;
	const char* itsLowerCaseName;
	const void* itsPrev;
	const void* itsNext;
};

// The servers and views the churn runs on (an empty cache otherwise); the number of views.
unsigned setUp();
void tearDown();

// Adds the instance of name inName (0 to 4) with scope inScope (0 to 4) to view inView; null when
// that instance exists already. inID 0xFFFFFFFF takes the next temporary ID.
const void* addZone(unsigned inView, unsigned inName, unsigned inScope, bool inSlave, unsigned inID);
void removeZone(const void* inZone);
void updateZoneID(const void* inZone, unsigned inZoneID);
unsigned countZones();

// The instances in the order of the ID index and of the name index; both write at most inMax
// entries and return the number of instances.
std::size_t zonesByID(zoneKey* outKeys, std::size_t inMax);
std::size_t zonesByName(zoneKey* outKeys, std::size_t inMax);
// The cache's own name order of two instances (negative when the first comes first).
int compareByName(const void* inZone1, const void* inZone2);
// The zone ID of the entry the ID index finds for (zone ID, server ID); false when none.
bool findInIDIndex(unsigned inZoneID, unsigned inServerID, unsigned& outFoundZoneID);
} // namespace xwchurn
