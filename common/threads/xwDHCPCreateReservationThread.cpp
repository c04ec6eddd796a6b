/*
 * Creates all reservations with one request, then goes through them one by one to write back the
 * new ID, copy the source's options and set option 81. The new IDs are matched to the reservations
 * by position. The steps are separate requests, so when a later one throws, the reservations
 * already exist on the server and those handled so far have their IDs in the owner's list.
 */
#include "threads/xwDHCPCreateReservationThread.h"

#include "debug/qvInfoLog.h"
#include "netrequests/qdNReqCreateReservation.h"
#include "netrequests/qdNReqGetOptions.h"
#include "netrequests/qdNReqGetOptionsInfo.h"
#include "netrequests/qdNReqSetOptions.h"
#include "netrequests/qdNReqSetSingleOption.h"
#include "threads/xwDHCPReservationSource.h"

xwDHCPCreateReservationThread::xwDHCPCreateReservationThread(std::vector<vuzReservationInfo>& ioReservations,
                                                             const vuzReservationInfo* inCopyFromReservation,
                                                             const qvFieldValue& inOption81,
                                                             const std::string& inSaveComment)
    : itsReservations(ioReservations), itsCopyFromReservation(inCopyFromReservation), itsOption81(inOption81),
      itsSaveComment(inSaveComment)
{
}

xwDHCPCreateReservationThread::~xwDHCPCreateReservationThread()
{
	stopAndWait(stopReason_none);
}

void xwDHCPCreateReservationThread::run()
{
	setProgressValues(0, 2, 0);
	moveProgress(1);
	std::vector<un32> theReservationIDs;
	{
		qdNReqCreateReservation theRequest(itsReservations, itsSaveComment, theReservationIDs);
		doRequest(theRequest, true, nullptr, true);
	}
	moveProgress(1);

	// The source is read once, ahead of the loop, and then copied to each new reservation.
	xwDHCPReservationSource theSource(itsCopyFromReservation);
	if (itsCopyFromReservation)
		theSource.read(*this, false);

	qvAssert(theReservationIDs.size() == itsReservations.size());
	// Bounded by both lists, so a shorter reply cannot lead to a read past its end.
	for (size_t i = 0; i < itsReservations.size() && i < theReservationIDs.size(); ++i)
	{
		vuzReservationInfo& theReservation = itsReservations[i];
		// Set through the reference into the owner's list, and before the requests below, which
		// address the reservation by this ID.
		theReservation.reservationId = theReservationIDs[i];
		if (itsCopyFromReservation)
			theSource.copyTo(*this, theReservation, itsSaveComment);
		// Sent after the copied options, so the value given by the owner is the last one written.
		if (!itsOption81.getValue().empty())
		{
			qdNReqSetSingleOption theRequest(kClientFQDNOption, theReservation.scopeValue1, theReservation.scopeValue2,
			                                 theReservation.reservationId, itsOption81, itsSaveComment);
			doRequest(theRequest, true, nullptr, true);
		}
	}
	completeProgress();
	setSuccess(true);
}
