/*
 * Fills the request body with one value, the group ID.
 */
#include "netrequests/vuzNReqDeleteGroup.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqDeleteGroup::vuzNReqDeleteGroup(un32 inGroupId)
{
	itsWriter.putUn32(inGroupId);
}
