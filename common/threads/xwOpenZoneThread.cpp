/*
 * Runs one open-zone request on a worker thread and lets the reply fill containers that belong to
 * the caller. The constructor just stores where the results go; run prepares those targets, sends
 * the request and copies the reply's flags into the members. The zone, the collections and the set
 * are kept by address, so they must outlive the thread.
 */
#include "threads/xwOpenZoneThread.h"

#include "datastruct/qvRecordCollection.h"
#include "debug/qvInfoLog.h"
#include "engine/xwZone.h"
#include "netrequests/vuzNReqOpenZone.h"

xwOpenZoneThread::xwOpenZoneThread(xwZone* inZone, qvRecordCollection* outRecordCollection,
                                   qvRecordCollection* outDirectiveRecords, std::set<un32>& outLockedRecordIDs)
    : itsZone(inZone), itsRecords(outRecordCollection), itsDirectiveRecords(outDirectiveRecords),
      itsLockedRecordIDs(outLockedRecordIDs)
{
	qvAssert(inZone);
	qvAssert(outRecordCollection);
}

xwOpenZoneThread::~xwOpenZoneThread()
{
	stopAndWait(stopReason_none);
}

void xwOpenZoneThread::run()
{
	itsRecords->setDomainName(itsZone->getBaseName(), false);
	vuzNReqOpenZone theRequest;
	// The reply's record count sets the progress range; each record read moves it.
	theRequest.setProgress(&itsProgress);
	// The set is the caller's and may still hold IDs of an earlier load.
	itsLockedRecordIDs.clear();
	theRequest.openZone(itsZone->getZoneID(), itsRecords, itsDirectiveRecords, &itsLockedRecordIDs);
	// Throws on failure, so the flags below are read from an answered request; without one the
	// access members keep their initial true and itsServersResponding its false.
	doRequest(theRequest, true, nullptr, true);
	setSuccess(true);
	const vuzNReqOpenZone::flagBlock& theFlags = theRequest.getFlags();
	itsServersResponding = theFlags[0] != 0;
	itsApexFullAccess = theFlags[1] != 0;
	itsApexPartialAccess = theFlags[2] != 0;
	itsWildcardFullAccess = theFlags[3] != 0;
	itsWildcardPartialAccess = theFlags[4] != 0;
	itsOtherFullAccess = theFlags[5] != 0;
	itsOtherPartialAccess = theFlags[6] != 0;
}
