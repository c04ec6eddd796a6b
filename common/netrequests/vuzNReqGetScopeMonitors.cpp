/*
 * Sends the scope IDs as a list and decodes the monitors into the caller's map, held by reference,
 * which must outlive the request.
 */
#include "netrequests/vuzNReqGetScopeMonitors.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqGetScopeMonitors::vuzNReqGetScopeMonitors(const std::vector<un32>& inScopeIDs,
                                                 std::map<un32, vuzScopeMonitor>& outMonitors)
    : itsMonitors(outMonitors)
{
	vuzWriteList(itsWriter, inScopeIDs);
}

un16 vuzNReqGetScopeMonitors::doResponse(qvNetReader& inReader)
{
	vuzReadMap(inReader, itsMonitors);
	vuzAssertEndOfReply(inReader);
	return 0;
}
