/*
 * Writes the zone IDs as a list, then the flag as one byte.
 */
#include "netrequests/vuzNReqSyncZone.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqSyncZone::vuzNReqSyncZone(std::vector<un32> inZoneIDs, bool inFlag)
{
	itsWriter.clear();
	vuzWriteList(itsWriter, inZoneIDs);
	itsWriter.putUn8(inFlag ? 1 : 0);
}
