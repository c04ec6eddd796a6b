/*
 * Saves a list of reservations in one request, then adds options to them in further requests, one
 * reservation at a time. The order matters: options copied from the source come first and the
 * flagged option 81 last, so the flagged value replaces a copied one. An exception part way leaves
 * the earlier requests in effect.
 */
#include "threads/xwDHCPSaveReservationThread.h"

#include "netrequests/qdNReqSaveReservation.h"
#include "netrequests/qdNReqSetSingleOption.h"
#include "threads/xwDHCPReservationSource.h"

xwDHCPSaveReservationThread::xwDHCPSaveReservationThread(const std::vector<vuzReservationInfo>& inReservations,
                                                         const vuzReservationInfo* inCopyFromReservation,
                                                         const qvFieldValue& inOption81,
                                                         const std::string& inSaveComment)
    : itsReservations(inReservations), itsCopyFromReservation(inCopyFromReservation), itsOption81(inOption81),
      itsSaveComment(inSaveComment)
{
}

xwDHCPSaveReservationThread::~xwDHCPSaveReservationThread()
{
	stopAndWait(stopReason_none);
}

void xwDHCPSaveReservationThread::run()
{
	setProgressValues(0, 2, 0);
	moveProgress(1);
	{
		qdNReqSaveReservation theRequest(itsReservations, itsSaveComment);
		doRequest(theRequest, true, nullptr, true);
	}
	moveProgress(1);
	if (itsCopyFromReservation)
	{
		// The source is read once for the whole list. With three reservations copyTo is called
		// three times, and it skips one that is the source itself.
		xwDHCPReservationSource theSource(itsCopyFromReservation);
		theSource.read(*this, true);
		moveProgress(1);
		for (const vuzReservationInfo& theReservation : itsReservations)
			theSource.copyTo(*this, theReservation, itsSaveComment);
		moveProgress(1);
	}
	// The save sets option 81 when the value is flagged, whatever its text.
	if (itsOption81.getFlag())
		for (const vuzReservationInfo& theReservation : itsReservations)
		{
			// This also reaches a reservation that copyTo skipped, and it needs each entry's
			// reservationId to be set.
			qdNReqSetSingleOption theRequest(kClientFQDNOption, theReservation.scopeValue1, theReservation.scopeValue2,
			                                 theReservation.reservationId, itsOption81, itsSaveComment);
			doRequest(theRequest, true, nullptr, true);
		}
	completeProgress();
	setSuccess(true);
}
