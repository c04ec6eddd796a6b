/*
 * Sends just the server ID, then empties and refills the caller's definition list and checks that
 * the reply ends there.
 */
#include "netrequests/qdNReqGetServerPropertiesInfo.h"

#include "netrequests/qdNetRequest.h"

qdNReqGetServerPropertiesInfo::qdNReqGetServerPropertiesInfo(un32 inServerID, qvFieldDefList& outDefs)
    : itsDefs(outDefs)
{
	itsWriter.putUn32(inServerID);
}

un16 qdNReqGetServerPropertiesInfo::doResponse(qvNetReader& inReader)
{
	itsDefs.clear();
	inReader >> itsDefs;
	qdAssertEndOfReply(inReader);
	return 0;
}
