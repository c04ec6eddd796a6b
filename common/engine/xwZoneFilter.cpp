/*
 * Answers for one zone at a time whether a listing keeps it, by view name, server, type or
 * replication group. The filters borrow the zones and servers they were built with, so those must
 * outlive them. Each test reads the zone and changes nothing.
 */
#include "engine/xwZoneFilter.h"

#include "debug/qvInfoLog.h"
#include "engine/xwServer.h"
#include "engine/xwView.h"
#include "engine/xwZone.h"

xwZoneFilterByView::xwZoneFilterByView(un32 inViewNameIndex) : itsViewNameIndex(inViewNameIndex)
{
	qvAssert(inViewNameIndex != 0xFFFFFFFF);
}

bool xwZoneFilterByView::filterZone(const xwZone* inZone)
{
	return inZone->getView() && inZone->getView()->getNameIndex() == itsViewNameIndex;
}

bool xwZoneFilterByServer::filterZone(const xwZone* inZone)
{
	return inZone->getServer() == itsServer;
}

bool xwZoneFilterMastersOnly::filterZone(const xwZone* inZone)
{
	return inZone->getType() == zt_master && (!itsExistingOnly || inZone->existsOnServer()) &&
	       (!itsForwardOnly || inZone->getReverseKind() == xwZone::reverse_forward);
}

bool xwZoneFilterInstancesOfZone::filterZone(const xwZone* inZone)
{
	// Lower-case names are interned, so comparing pointers is comparing texts; zones without a
	// view never match.
	return inZone->getView() && itsZone->getView() &&
	       inZone->getView()->getNameIndex() == itsZone->getView()->getNameIndex() &&
	       inZone->getLowerCaseName() == itsZone->getLowerCaseName();
}

bool xwZoneFilterByCmdlineParam::filterZone(const xwZone* inZone)
{
	if (itsServer && inZone->getServer() != itsServer)
		return false;
	if (itsIgnoreSlaves && inZone->getType() != zt_master)
		return false;
	if (itsIgnoreReverse && inZone->getReverseKind() != xwZone::reverse_forward)
		return false;
	return !itsIgnoreDisabled || inZone->isEnabled();
}

bool xwZoneFilterCanAddToReplicationGroup::filterZone(const xwZone* inZone)
{
	return inZone->getZoneReplicationGroupName().empty() && inZone->supportsZoneReplication() &&
	       !isInZoneSkipList(inZone);
}

bool xwZoneFilterCanAddToReplicationGroup::isInZoneSkipList(const xwZone* inZone) const
{
	// IDs are compared, so a different object for the same zone also counts as skipped.
	for (const xwZone* theZone : itsSkipList)
		if (theZone->getZoneID() == inZone->getZoneID())
			return true;
	return false;
}
