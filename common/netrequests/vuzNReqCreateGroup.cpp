/*
 * Sends the caller's group and writes two reply values back into it.
 */
#include "netrequests/vuzNReqCreateGroup.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqCreateGroup::vuzNReqCreateGroup(vuzGroupInfo& ioGroup) : itsGroup(ioGroup)
{
	itsWriter << ioGroup;
}

un16 vuzNReqCreateGroup::doResponse(qvNetReader& inReader)
{
	// Replaces the caller's fields, so ioGroup must outlive the request.
	itsGroup.groupId = inReader.getUn32();
	itsGroup.value1 = inReader.getUn32();
	vuzAssertEndOfReply(inReader);
	return 0;
}
