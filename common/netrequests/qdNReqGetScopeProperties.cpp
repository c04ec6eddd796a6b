/*
 * Sends the scope instance IDs as the whole request body and replaces the caller's map with the
 * values in the reply.
 */
#include "netrequests/qdNReqGetScopeProperties.h"

qdNReqGetScopeProperties::qdNReqGetScopeProperties(const std::vector<un32>& inScopeInstanceIDs, qdFieldValueMap& outValues)
    : itsValues(outValues)
{
	itsWriter << inScopeInstanceIDs;
}

un16 qdNReqGetScopeProperties::doResponse(qvNetReader& inReader)
{
	itsValues.clear();
	inReader >> itsValues;
	qdAssertEndOfReply(inReader);
	return 0;
}
