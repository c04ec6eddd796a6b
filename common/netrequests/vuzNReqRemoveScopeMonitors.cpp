/*
 * Writes the scope IDs as the whole payload, at construction.
 */
#include "netrequests/vuzNReqRemoveScopeMonitors.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqRemoveScopeMonitors::vuzNReqRemoveScopeMonitors(const std::vector<un32>& inScopeIDs)
{
	vuzWriteList(itsWriter, inScopeIDs);
}
