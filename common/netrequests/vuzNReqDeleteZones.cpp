/*
 * Writes the zone IDs as a list, followed by the save comment.
 */
#include "netrequests/vuzNReqDeleteZones.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqDeleteZones::vuzNReqDeleteZones(const std::vector<un32>& inZoneIDs, const std::string& inSaveComment)
{
	vuzWriteList(itsWriter, inZoneIDs);
	itsWriter.putString(inSaveComment);
}
