/*
 * Fills the caller's zone records in place, one request per zone, and stops at the first failure
 * without setting success.
 */
#include "threads/xwGetZoneOptionsThread.h"

#include "engine/xwServer.h"
#include "engine/xwZone.h"
#include "netrequests/xwNReqGetZoneOptions.h"

xwGetZoneOptionsThread::xwGetZoneOptionsThread(std::vector<xwZoneOptionsWindow::zoneOptions>& ioZoneOptions)
    : itsZoneOptions(&ioZoneOptions)
{
}

xwGetZoneOptionsThread::~xwGetZoneOptionsThread()
{
	stopAndWait(stopReason_none);
}

void xwGetZoneOptionsThread::run()
{
	setProgressValues(0, static_cast<un32>(itsZoneOptions->size()), 0);
	for (xwZoneOptionsWindow::zoneOptions& theRecord : *itsZoneOptions)
	{
		xwNReqGetZoneOptions theRequest;
		theRequest.getZoneOption(theRecord.zone->getZoneID(), theRecord.zone->getServer()->getID(), true,
		                         &theRecord.options);
		if (!doRequest(theRequest, false, nullptr, true))
			return;
		itsReplyFlag = theRequest.getResult();
		moveProgress(1);
	}
	setSuccess(true);
	// Each reply overwrites the flag, so after three zones it would speak for the third alone; it
	// is therefore cleared unless exactly one was read.
	if (itsZoneOptions->size() != 1)
		itsReplyFlag = false;
}
