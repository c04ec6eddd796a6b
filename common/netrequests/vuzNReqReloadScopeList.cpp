/*
 * Fills the payload with a single list, the given server IDs.
 */
#include "netrequests/vuzNReqReloadScopeList.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqReloadScopeList::vuzNReqReloadScopeList(const std::vector<un32>& inServerIDs)
{
	itsWriter.clear();
	vuzWriteList(itsWriter, inServerIDs);
}
