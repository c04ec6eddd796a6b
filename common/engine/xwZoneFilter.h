// Filters that pick zone instances out of the configuration cache (xwConfiguration::getZones).
#pragma once

#include <vector>

#include "qvTypes.h"

class xwServer;
class xwZone;

class xwZoneFilter
{
public:
	xwZoneFilter() = default;
	virtual ~xwZoneFilter() = default;
	// True to keep the zone.
	virtual bool filterZone(const xwZone* inZone) = 0;

	// Set by getZones: what has been collected so far, and the zone offered last.
	std::vector<xwZone*>* itsOutput = nullptr;
	xwZone* itsLastZone = nullptr;
};

// The zones of the views of one name, on every server.
class xwZoneFilterByView : public xwZoneFilter
{
public:
	explicit xwZoneFilterByView(un32 inViewNameIndex);
	bool filterZone(const xwZone* inZone) override;

private:
	un32 itsViewNameIndex;
};

class xwZoneFilterByServer : public xwZoneFilter
{
public:
	explicit xwZoneFilterByServer(const xwServer* inServer) : itsServer(inServer) {}
	bool filterZone(const xwZone* inZone) override;

private:
	const xwServer* itsServer;
};

class xwZoneFilterMastersOnly : public xwZoneFilter
{
public:
	xwZoneFilterMastersOnly(bool inExistingOnly, bool inForwardOnly)
	    : itsExistingOnly(inExistingOnly), itsForwardOnly(inForwardOnly)
	{
	}
	bool filterZone(const xwZone* inZone) override;

private:
	bool itsExistingOnly;
	bool itsForwardOnly;
};

// The instances of a zone in views of the same name on all servers, the zone included.
class xwZoneFilterInstancesOfZone : public xwZoneFilter
{
public:
	explicit xwZoneFilterInstancesOfZone(const xwZone* inZone) : itsZone(inZone) {}
	bool filterZone(const xwZone* inZone) override;

private:
	const xwZone* itsZone;
};

// The command line's zone listing: a server (null for any), and the zones to leave out.
class xwZoneFilterByCmdlineParam : public xwZoneFilter
{
public:
	xwZoneFilterByCmdlineParam(const xwServer* inServer, bool inIgnoreSlaves, bool inIgnoreReverse,
	                           bool inIgnoreDisabled)
	    : itsServer(inServer), itsIgnoreSlaves(inIgnoreSlaves), itsIgnoreReverse(inIgnoreReverse),
	      itsIgnoreDisabled(inIgnoreDisabled)
	{
	}
	bool filterZone(const xwZone* inZone) override;

private:
	const xwServer* itsServer;
	bool itsIgnoreSlaves;
	bool itsIgnoreReverse;
	bool itsIgnoreDisabled;
};

// Zones that may join a replication group, but for those whose zone IDs the skip list holds.
class xwZoneFilterCanAddToReplicationGroup : public xwZoneFilter
{
public:
	explicit xwZoneFilterCanAddToReplicationGroup(const std::vector<xwZone*>& inSkipList) : itsSkipList(inSkipList) {}
	bool filterZone(const xwZone* inZone) override;
	bool isInZoneSkipList(const xwZone* inZone) const;

private:
	std::vector<xwZone*> itsSkipList;
};
