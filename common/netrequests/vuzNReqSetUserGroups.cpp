/*
 * Clears the writer, then puts the user ID ahead of the group IDs.
 */
#include "netrequests/vuzNReqSetUserGroups.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqSetUserGroups::vuzNReqSetUserGroups(un32 inUserId, const std::vector<un32>& inGroupIds)
{
	itsWriter.clear();
	itsWriter.putUn32(inUserId);
	vuzWriteList(itsWriter, inGroupIds);
}
