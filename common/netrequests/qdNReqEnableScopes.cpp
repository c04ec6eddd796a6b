/*
 * Writes the enable byte and the save comment ahead of the ID list; in the deletion of scopes the
 * list comes first.
 */
#include "netrequests/qdNReqEnableScopes.h"

#include "netrequests/qdNetRequest.h"

qdNReqEnableScopes::qdNReqEnableScopes(un8 inEnable, const std::string& inSaveComment,
                                       const std::vector<un32>& inScopeInstanceIDs)
{
	itsWriter.putUn8(inEnable);
	itsWriter.putString(inSaveComment);
	itsWriter << inScopeInstanceIDs;
}
