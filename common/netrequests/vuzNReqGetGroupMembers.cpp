/*
 * Sends a group ID and reads the user IDs into the caller's vector.
 */
#include "netrequests/vuzNReqGetGroupMembers.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqGetGroupMembers::vuzNReqGetGroupMembers(un32 inGroupId, std::vector<un32>& outUserIds)
    : itsUserIds(outUserIds)
{
	// Emptied first, so the ID is all the body holds.
	itsWriter.clear();
	itsWriter.putUn32(inGroupId);
}

un16 vuzNReqGetGroupMembers::doResponse(qvNetReader& inReader)
{
	vuzReadList(inReader, itsUserIds);
	vuzAssertEndOfReply(inReader);
	return 0;
}
