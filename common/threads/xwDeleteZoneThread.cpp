#include "threads/xwDeleteZoneThread.h"

#include "debug/qvInfoLog.h"
#include "engine/xwConfiguration.h"
#include "engine/xwZone.h"
#include "netrequests/vuzNReqDeleteZones.h"

xwDeleteZoneThread::xwDeleteZoneThread(const std::vector<xwZone*>& inZones, const std::string& inSaveComment)
    : itsZones(inZones), itsSaveComment(inSaveComment)
{
	qvAssert(itsZones.size() > 0);
}

xwDeleteZoneThread::~xwDeleteZoneThread()
{
	stopAndWait(stopReason_none);
}

void xwDeleteZoneThread::run()
{
	throwIfWexholdConnectionBroken();
	xwConfiguration::qvStBatchModifyMode theBatch(xwConfiguration::change_zones);
	setProgressValues(0, static_cast<un32>(itsZones.size()) + 1, 0);
	// Zone scopes go first, the later-listed scope first.
	std::vector<un32> theIDs;
	std::vector<un32> theZoneIDs;
	for (const xwZone* const theZone : itsZones)
	{
		if (theZone->isZoneScope())
			theIDs.insert(theIDs.begin(), theZone->getZoneID());
		else
			theIDs.push_back(theZone->getZoneID());
		theZoneIDs.push_back(theZone->getZoneID());
	}
	vuzNReqDeleteZones theRequest(theIDs, itsSaveComment);
	doRequest(theRequest, true, nullptr, true);
	// Only zones the server has deleted leave the cache, with every instance that carries the ID
	// (a directory-integrated zone lives on several servers under one ID).
	itsZones.clear();
	for (const un32 theID : theZoneIDs)
	{
		std::vector<xwZone*> theInstances;
		gConfig.getZonesByID(theID, theInstances);
		for (xwZone* const theInstance : theInstances)
			gConfig.removeZone(theInstance);
		moveProgress(1);
	}
	completeProgress();
	setSuccess(true);
}
