/*
 * Sends one reload request per zone and reports failures while it runs, so that one bad zone does
 * not hold up the rest. The success flag tells whether all requests that were sent succeeded: with
 * three zones and one failure, two are reloaded and the flag is false. Zones that are left out do
 * not count as failures.
 */
#include "threads/xwReloadZoneThread.h"

#include "engine/xwServer.h"
#include "engine/xwZone.h"
#include "netrequests/xwNReqReloadZone.h"
#include "util/qvMessageReporter.h"

xwReloadZoneThread::xwReloadZoneThread(const std::vector<xwZone*>& inZones) : itsZones(inZones) {}

xwReloadZoneThread::~xwReloadZoneThread()
{
	stopAndWait(stopReason_none);
}

void xwReloadZoneThread::run()
{
	setProgressValues(0, static_cast<un32>(itsZones.size()), 0);
	bool theAllSent = true;
	for (xwZone* const theZone : itsZones)
	{
		const xwServer* const theServer = theZone->getServer();
		if (!theServer || !theServer->isAccessible())
			continue;
		xwNReqReloadZone theRequest;
		theRequest.reloadZone(theZone->getZoneID());
		if (!doRequest(theRequest, false, nullptr, true))
		{
			// Each failure is told at once; the other zones are still reloaded.
			theAllSent = false;
			qvMessageReporter::reportMessage(qvMessageReporter::level_error, getThreadError());
			// The message has been shown already; left on the thread, it would stand there as the
			// error of the whole run.
			clearThreadError();
			// A stop may arrive while the failure is being reported; run then ends without setting
			// success.
			if (needsToStop())
				return;
		}
		moveProgress(1);
	}
	completeProgress();
	setSuccess(theAllSent);
}
