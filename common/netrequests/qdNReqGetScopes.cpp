/*
 * Requests scopes by ID and reads the entries of the reply straight into the caller's vector.
 */
#include "netrequests/qdNReqGetScopes.h"

#include "netrequests/qdNetRequest.h"
#include "netrequests/qdScopeConversion.h"

qdNReqGetScopes::qdNReqGetScopes(const std::vector<un32>& inScopeInstanceIDs, std::vector<xwScope>& outScopes)
    : itsScopes(outScopes)
{
	itsWriter << inScopeInstanceIDs;
}

un16 qdNReqGetScopes::doResponse(qvNetReader& inReader)
{
	const un32 theCount = vuzReadListCount(inReader, qdMinScopeEntryBytes());
	// There is no clear beforehand, so elements that remain are read over in place.
	itsScopes.resize(theCount);
	for (xwScope& theScope : itsScopes)
		qdReadScopeEntry(inReader, theScope);
	qdAssertEndOfReply(inReader);
	return 0;
}
