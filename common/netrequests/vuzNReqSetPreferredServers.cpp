/*
 * Writes the object's ID, then the server IDs as one list, at construction.
 */
#include "netrequests/vuzNReqSetPreferredServers.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqSetPreferredServers::vuzNReqSetPreferredServers(un32 inID, const std::vector<un32>& inServerIDs)
{
	itsWriter.putUn32(inID);
	vuzWriteList(itsWriter, inServerIDs);
}
