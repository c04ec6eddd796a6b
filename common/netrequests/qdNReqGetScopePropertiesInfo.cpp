/*
 * Sends a kind and an ID, then refills the caller's definition list from the reply.
 */
#include "netrequests/qdNReqGetScopePropertiesInfo.h"

#include "netrequests/qdNetRequest.h"

qdNReqGetScopePropertiesInfo::qdNReqGetScopePropertiesInfo(un32 inType, un32 inID, qvFieldDefList& outDefs)
    : itsDefs(outDefs)
{
	// The kind decides what inID refers to, so it is checked before either is written.
	qdCheck((inType == 1) || (inType == 2), "(inType == 1) || (inType == 2)");
	itsWriter.putUn32(inType);
	itsWriter.putUn32(inID);
}

un16 qdNReqGetScopePropertiesInfo::doResponse(qvNetReader& inReader)
{
	itsDefs.clear();
	inReader >> itsDefs;
	qdAssertEndOfReply(inReader);
	return 0;
}
