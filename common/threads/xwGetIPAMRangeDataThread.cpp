/*
 * Collects the data of one range in three requests: access bits and blocks land in members for the
 * getters, the utilisation goes straight to the configuration cache. The success flag is set after
 * the last of them.
 */
#include "threads/xwGetIPAMRangeDataThread.h"

#include "engine/xwConfiguration.h"
#include "netrequests/vuzNReqIPAMGetRangeAccessBits.h"
#include "netrequests/vuzNReqIPAMGetRangeBlocks.h"
#include "netrequests/vuzNReqIPAMGetRangeUtilization.h"

xwGetIPAMRangeDataThread::xwGetIPAMRangeDataThread(const xwIPAMRange& inRange) : itsRange(inRange) {}

xwGetIPAMRangeDataThread::~xwGetIPAMRangeDataThread()
{
	stopAndWait(stopReason_none);
}

// Static, so that another request thread can refresh a range too: the request runs through
// inThread, not through an object of this class.
void xwGetIPAMRangeDataThread::updateUtilizationOfRangeIfNeeded(un32 inRangeID, xwRequestThread* inThread)
{
	vuzNReqIPAMGetRangeUtilization theRequest(inRangeID);
	inThread->doRequest(theRequest, true, nullptr, true);
	gConfig.updateRangeUtilization(inRangeID, theRequest.getUtilization1(), theRequest.getUtilization2(), true);
}

void xwGetIPAMRangeDataThread::run()
{
	throwIfWexholdConnectionBroken();
	setProgressValues(0, 2, 0);
	const un32 theRangeID = itsRange.rangeId;
	{
		vuzNReqIPAMGetRangeAccessBits theRequest(theRangeID, itsAccessBits);
		doRequest(theRequest, true, nullptr, true);
	}
	moveProgress(1);
	{
		vuzNReqIPAMGetRangeBlocks theRequest(theRangeID, itsBlocksFlag, itsBlocks);
		doRequest(theRequest, true, nullptr, true);
	}
	// No progress step of its own; completeProgress() follows it.
	updateUtilizationOfRangeIfNeeded(theRangeID, this);
	completeProgress();
	setSuccess(true);
}
