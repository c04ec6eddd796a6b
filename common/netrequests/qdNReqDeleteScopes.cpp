/*
 * Sends the scope instance IDs, two flag bytes and the save comment. The reply's two lists go into
 * the caller's vectors, which must outlive the request because only references are held.
 */
#include "netrequests/qdNReqDeleteScopes.h"

#include "netrequests/qdNetRequest.h"

qdNReqDeleteScopes::qdNReqDeleteScopes(const std::vector<un32>& inScopeInstanceIDs, un8 inFlag1, un8 inFlag2,
                                       const std::string& inSaveComment, std::vector<un32>& outFirstIDs,
                                       std::vector<un32>& outSecondIDs)
    : itsFirstIDs(outFirstIDs), itsSecondIDs(outSecondIDs)
{
	itsWriter << inScopeInstanceIDs;
	itsWriter.putUn8(inFlag1);
	itsWriter.putUn8(inFlag2);
	itsWriter.putString(inSaveComment);
}

// The two lists are read without the end-of-reply check.
un16 qdNReqDeleteScopes::doResponse(qvNetReader& inReader)
{
	// Only the order of these two reads tells the lists apart, as both have the same element type.
	vuzReadList(inReader, itsFirstIDs);
	vuzReadList(inReader, itsSecondIDs);
	return 0;
}
