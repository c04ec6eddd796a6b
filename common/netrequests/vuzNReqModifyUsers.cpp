/*
 * Sends the caller's user accounts and copies the reply's serials into the same vector, the first
 * serial to the first account.
 */
#include "netrequests/vuzNReqModifyUsers.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqModifyUsers::vuzNReqModifyUsers(std::vector<vuzUserInfo>& ioUsers) : itsUsers(ioUsers)
{
	vuzWriteList(itsWriter, ioUsers);
}

un16 vuzNReqModifyUsers::doResponse(qvNetReader& inReader)
{
	std::vector<un32> theSerials;
	vuzReadList(inReader, theSerials);
	vuzAssertEndOfReply(inReader);
	// The counts are compared before an account is touched.
	vuzCheck(theSerials.size() == itsUsers.size(), "serials.size() == rep_users.size()", __LINE__);
	for (size_t i = 0; i < theSerials.size() && i < itsUsers.size(); ++i)
		itsUsers[i].value1 = theSerials[i];
	return 0;
}
