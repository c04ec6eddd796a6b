/*
 * Deletes a whole list of reservations with one request, so progress has a single step however
 * many IDs the list holds.
 */
#include "threads/xwDHCPDeleteReservationThread.h"

#include "netrequests/qdNReqDeleteReservation.h"

xwDHCPDeleteReservationThread::xwDHCPDeleteReservationThread(const std::vector<un32>& inReservationIDs, un32 inScopeIndex, const std::string& inSaveComment)
    : itsReservationIDs(inReservationIDs), itsScopeIndex(inScopeIndex), itsSaveComment(inSaveComment)
{
}

xwDHCPDeleteReservationThread::~xwDHCPDeleteReservationThread()
{
	stopAndWait(stopReason_none);
}

void xwDHCPDeleteReservationThread::run()
{
	setProgressValues(0, 1, 0);
	qdNReqDeleteReservation theRequest(itsReservationIDs, itsSaveComment);
	doRequest(theRequest, true, nullptr, true);
	completeProgress();
	// Comes last, so an exception from the request leaves the thread without its success mark.
	setSuccess(true);
}
