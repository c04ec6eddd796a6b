// Operations on lists of zone instances that treat the instances of one zone as one.
#pragma once

#include <string>
#include <vector>

#include "qvTypes.h"

class xwTree;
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

	// Decides whether an instance gets a node in the check-box tree.
	typedef bool (*zoneFilterFunction)(xwZone* inZone, void* inUserData);
	// Fills a check-box tree with every instance of every zone named in the list: a flat list for
	// one zone, else one expanded node per name with the instances under it. Each instance row has
	// four TAB-separated columns (server or "AD Integrated", view, zone scope, type) and holds the
	// zone ID in its user data; one row stands for all directory-integrated instances of a name.
	// A row is checked when its zone scope equals inZoneScope (letter case ignored), else, with
	// no zone scope given, when its server is inServerID, else when its view has the name index
	// inViewNameIndex, else always. True when the list names two or more different zones.
	static bool zoneListToCheckboxTree(const std::vector<xwZone*>& inZones, xwTree* inTree, un32 inServerID,
	                                   un32 inViewNameIndex, const std::string& inZoneScope, bool inWorkSetOnly,
	                                   zoneFilterFunction inFilter, void* inUserData);
	// The zones of the checked rows without children, in tree order; true when there is one.
	static bool checkboxTreeToZoneList(xwTree* inTree, std::vector<xwZone*>& outZones);
};
