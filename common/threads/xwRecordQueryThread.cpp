/*
 * Searches all given zones with a single request. run turns the zone pointers into a list of IDs,
 * hands it over with the caller's query and result list, and waits for the answer.
 */
#include "threads/xwRecordQueryThread.h"

#include "engine/xwZone.h"

xwRecordQueryThread::xwRecordQueryThread(const vuzRecordQuery* inQuery, const std::vector<xwZone*>& inZones,
                                         std::vector<vuzRecordQueryResultElem>* outResults)
    : itsZones(inZones), itsQuery(inQuery), itsResults(outResults)
{
}

xwRecordQueryThread::~xwRecordQueryThread()
{
	stopAndWait(stopReason_none);
}

void xwRecordQueryThread::run()
{
	// No step is moved per zone, as one request covers them all; completeProgress takes the bar to
	// its end.
	setProgressValues(0, static_cast<un32>(itsZones.size()), 0);
	std::vector<un32> theIDs;
	for (const xwZone* const theZone : itsZones)
		theIDs.push_back(theZone->getZoneID());
	xwNReqRecordQuery theRequest(*itsQuery, theIDs, itsResults);
	doRequest(theRequest, true, nullptr, true);
	completeProgress();
	setSuccess(true);
}
