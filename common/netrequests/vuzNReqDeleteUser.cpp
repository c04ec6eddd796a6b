/*
 * Fills the request body with one value, the user ID.
 */
#include "netrequests/vuzNReqDeleteUser.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqDeleteUser::vuzNReqDeleteUser(un32 inUserId)
{
	itsWriter.putUn32(inUserId);
}
