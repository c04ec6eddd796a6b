/*
 * getZoneOption keeps the caller's set for doResponse, so the set must outlive the exchange; a
 * later call replaces both target and body.
 */
#include "netrequests/xwNReqGetZoneOptions.h"

#include "netrequests/vuzNetRequest.h"
#include "netrequests/xwNetRequest.h"

void xwNReqGetZoneOptions::getZoneOption(un32 inZoneID, un32 inServerID, bool inFlag, qvProperties* inProperties)
{
	vuzCheck(inProperties != nullptr, "inProperties", kZoneRequestSource, 391);
	itsProperties = inProperties;
	itsWriter.clear();
	itsWriter.putUn32(inZoneID);
	itsWriter.putUn32(inServerID);
	itsWriter.putBool(inFlag);
}

un16 xwNReqGetZoneOptions::doResponse(qvNetReader& inReader)
{
	// Lets the options be read past when there is no target, which the end check needs.
	qvProperties theNoProperties;
	itsResult = inReader.getBool();
	inReader.getProperties(itsProperties ? *itsProperties : theNoProperties);
	return vuzStrictEndOfReply(inReader);
}
