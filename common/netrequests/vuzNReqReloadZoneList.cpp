/*
 * Writes the given server IDs as the payload's only content.
 */
#include "netrequests/vuzNReqReloadZoneList.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqReloadZoneList::vuzNReqReloadZoneList(const std::vector<un32>& inServerIDs)
{
	itsWriter.clear();
	vuzWriteList(itsWriter, inServerIDs);
}
