/*
 * Sends the server ID and two flags as bytes of 0 or 1, then refills the caller's definition list
 * and checks that the reply ends there.
 */
#include "netrequests/qdNReqGetOptionsInfo.h"

#include "netrequests/qdNetRequest.h"

qdNReqGetOptionsInfo::qdNReqGetOptionsInfo(un32 inServerID, bool inFlag1, bool inFlag2, qvFieldDefList& outDefs)
    : itsDefs(outDefs)
{
	itsWriter.putUn32(inServerID);
	itsWriter.putUn8(inFlag1 ? 1 : 0);
	itsWriter.putUn8(inFlag2 ? 1 : 0);
}

un16 qdNReqGetOptionsInfo::doResponse(qvNetReader& inReader)
{
	itsDefs.clear();
	inReader >> itsDefs;
	qdAssertEndOfReply(inReader);
	return 0;
}
