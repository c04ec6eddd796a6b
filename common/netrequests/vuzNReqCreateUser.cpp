/*
 * Sends the caller's user record and writes two reply values back into it.
 */
#include "netrequests/vuzNReqCreateUser.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqCreateUser::vuzNReqCreateUser(vuzUserInfo& ioUser) : itsUser(ioUser)
{
	itsWriter << ioUser;
}

un16 vuzNReqCreateUser::doResponse(qvNetReader& inReader)
{
	// itsUser is the caller's own object, which must still exist here.
	itsUser.userId = inReader.getUn32();
	itsUser.value1 = inReader.getUn32();
	vuzAssertEndOfReply(inReader);
	return 0;
}
