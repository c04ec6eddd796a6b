/*
 * Reads eighteen flags into a local array and checks the end of the reply before touching the
 * global user, so an exception on the way leaves the old privileges in place.
 */
#include "netrequests/vuzNReqGetUserPrivileges.h"

#include "netrequests/vuzNetRequest.h"
#include "users/xwUserInfo.h"

un16 vuzNReqGetUserPrivileges::doResponse(qvNetReader& inReader)
{
	constexpr size_t kFlags = 18;
	bool theFlags[kFlags];
	for (bool& theFlag : theFlags)
		theFlag = inReader.getBool();
	vuzAssertEndOfReply(inReader);
	const bool theDNSAccess = theFlags[5];
	const bool theIPAMAccess = theFlags[6];
	const bool theDHCPAccess = theFlags[7];
	// Flag 8 needs flag 5, 9 needs 7 and 10 needs 6: with 8 set and 5 clear, false is passed.
	gUser.setUserPriv(theFlags[0], theFlags[1], theFlags[2], theFlags[3], theDNSAccess, theIPAMAccess, theDHCPAccess,
	                  theFlags[8] && theDNSAccess, theFlags[9] && theDHCPAccess, theFlags[10] && theIPAMAccess,
	                  theFlags[11], theFlags[12], theFlags[13], theFlags[14], theFlags[15], theFlags[16],
	                  theFlags[17]);
	return 0;
}
