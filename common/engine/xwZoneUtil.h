// Operations on lists of zone instances that treat the instances of one zone as one.
#pragma once

#include <string>
#include <vector>

#include "qvTypes.h"

class xwZone;

class xwZoneUtil
{
public:
	// At least two zones, and not all of them instances of one name.
	static bool containsMultipleZones(const std::vector<xwZone*>& inZones);
	// The instance of a directory-integrated master to work with: the first reachable one.
	static xwZone* getBestADInstance(xwZone* inZone);
	// Lists each directory-integrated master once, as its best instance.
	static void stripADReplicants(std::vector<xwZone*>& ioZones, bool inKeepInaccessible, un32 inZoneIDFilter);
	static bool isLegalDNSScopeName(const std::string& inText);
};
