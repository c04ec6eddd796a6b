/*
 * Sends the server IDs as the whole request body and replaces the caller's map with the reply's
 * values.
 */
#include "netrequests/qdNReqGetServerProperties.h"

qdNReqGetServerProperties::qdNReqGetServerProperties(const std::vector<un32>& inServerIDs, qdFieldValueMap& outValues)
    : itsValues(outValues)
{
	itsWriter << inServerIDs;
}

un16 qdNReqGetServerProperties::doResponse(qvNetReader& inReader)
{
	itsValues.clear();
	inReader >> itsValues;
	qdAssertEndOfReply(inReader);
	return 0;
}
