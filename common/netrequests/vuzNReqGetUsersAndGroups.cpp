/*
 * Decodes two lists, users before groups, into the caller's vectors.
 */
#include "netrequests/vuzNReqGetUsersAndGroups.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqGetUsersAndGroups::vuzNReqGetUsersAndGroups(std::vector<vuzUserInfo>* outUsers,
                                                   std::vector<vuzGroupInfo>* outGroups)
    : itsUsers(outUsers), itsGroups(outGroups)
{
	// Both targets are checked here, yet doResponse handles a null one too.
	vuzAssertTarget(outUsers);
	vuzAssertTarget(outGroups);
}

un16 vuzNReqGetUsersAndGroups::doResponse(qvNetReader& inReader)
{
	// A missing target still has its list read past.
	std::vector<vuzUserInfo> theNoUsers;
	std::vector<vuzGroupInfo> theNoGroups;
	// The users are read in any case, because the groups begin only where they end.
	vuzReadList(inReader, itsUsers ? *itsUsers : theNoUsers);
	vuzReadList(inReader, itsGroups ? *itsGroups : theNoGroups);
	vuzAssertEndOfReply(inReader);
	return 0;
}
