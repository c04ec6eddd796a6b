/*
 * Switches zones on or off one at a time, in sorted order, and mirrors each change in the cached
 * zone once its request has succeeded. The first failure ends the run without the success flag,
 * while zones handled before it keep their new state.
 */
#include "threads/xwEnableZoneThread.h"

#include <algorithm>

#include "debug/qvInfoLog.h"
#include "engine/xwConfiguration.h"
#include "engine/xwZone.h"
#include "netrequests/xwNReqEnableZone.h"

xwEnableZoneThread::xwEnableZoneThread(const std::vector<xwZone*>& inZones, bool inEnable)
    : itsEnable(inEnable), itsZoneList(inZones)
{
	qvAssert(itsZoneList.size() > 0);
}

xwEnableZoneThread::~xwEnableZoneThread()
{
	stopAndWait(stopReason_none);
}

void xwEnableZoneThread::postRun()
{
	gConfig.configurationHasChanged(xwConfiguration::change_zones);
}

void xwEnableZoneThread::run()
{
	throwIfWexholdConnectionBroken();
	std::sort(itsZoneList.begin(), itsZoneList.end(), xwZone::sortByTypeNameServerView());
	setProgressValues(0, static_cast<un32>(itsZoneList.size()), 0);
	// A zone already in the wanted state costs no request but still counts as a progress step.
	for (xwZone* const theZone : itsZoneList)
	{
		// A zone whose server cannot enable or disable it keeps the state the server reports.
		if (theZone->supportsEnableDisableZone() && theZone->isEnabled() != itsEnable)
		{
			xwNReqEnableZone theRequest(theZone->getZoneID(), itsEnable);
			if (!doRequest(theRequest, false, nullptr, true))
				return;
			theZone->setEnabled(itsEnable);
		}
		moveProgress(1);
	}
	completeProgress();
	setSuccess(true);
}
