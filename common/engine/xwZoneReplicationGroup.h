// A zone redundancy group: zones on several servers that carry the same data.
#pragma once

#include <string>
#include <vector>

#include "datastruct/qvObjReference.h"
#include "qvTypes.h"

struct xwZoneReplicationGroupMember
{
	un32 itsZoneID = 0xFFFFFFFF;
	bool isInSync = false;
	bool acceptExternalChanges = false;
};

class xwZoneReplicationGroup
{
public:
	xwZoneReplicationGroup() = default;
	xwZoneReplicationGroup(const std::string& inName, const qvObjReference& inReference)
	    : itsReference(inReference), itsName(inName)
	{
	}

	// Adding a member that is in sync sets the group's flag; it is never cleared.
	void addZone(const xwZoneReplicationGroupMember& inMember)
	{
		itsMembers.push_back(inMember);
		if (inMember.isInSync)
			itsInSync = true;
	}
	void addZones(const std::vector<xwZoneReplicationGroupMember>& inMembers)
	{
		for (const xwZoneReplicationGroupMember& theMember : inMembers)
			addZone(theMember);
	}

	qvObjReference itsReference;
	std::string itsName;
	std::vector<xwZoneReplicationGroupMember> itsMembers;
	bool itsInSync = false;
};
