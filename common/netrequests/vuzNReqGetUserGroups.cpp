/*
 * Sends a user ID and decodes the group IDs into the caller's vector, held by reference, which
 * must outlive the request.
 */
#include "netrequests/vuzNReqGetUserGroups.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqGetUserGroups::vuzNReqGetUserGroups(un32 inUserId, std::vector<un32>& outGroupIds)
    : itsGroupIds(outGroupIds)
{
	itsWriter.clear();
	itsWriter.putUn32(inUserId);
}

un16 vuzNReqGetUserGroups::doResponse(qvNetReader& inReader)
{
	vuzReadList(inReader, itsGroupIds);
	vuzAssertEndOfReply(inReader);
	return 0;
}
