/*
 * Looks up zones, address ranges and a server's DNS content by ID, with null for an unknown ID.
 * The const lookups borrow the mutable ones through a const_cast, which is sound because those
 * loops write nothing.
 */
#include "sxDataSet.h"

sxZone* sxDataSet::findZone(un32 inId)
{
	for (sxZone& theZone : itsZones)
		if (theZone.itsId == inId)
			return &theZone;
	return nullptr;
}

const sxZone* sxDataSet::findZone(un32 inId) const
{
	return const_cast<sxDataSet*>(this)->findZone(inId);
}

const sxIPRange* sxDataSet::findRange(un32 inId) const
{
	return const_cast<sxDataSet*>(this)->findRange(inId);
}

sxIPRange* sxDataSet::findRange(un32 inId)
{
	for (sxIPRange& theRange : itsIPRanges)
		if (theRange.itsId == inId)
			return &theRange;
	return nullptr;
}

sxDNSContent* sxDataSet::findDNSContent(un32 inServerId)
{
	const auto theEntry = itsDNSContent.find(inServerId);
	return theEntry == itsDNSContent.end() ? nullptr : &theEntry->second;
}
