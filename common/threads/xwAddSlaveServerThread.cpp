/*
 * Walks the list of master zones and, for each one the slave view still lacks, sends a create
 * request and then enters the new zone in the cache with the ID and category from the reply. One
 * batch and one notice span the whole loop. A request that throws ends the run before setSuccess,
 * while the zones added before it stay in the cache.
 */
#include "threads/xwAddSlaveServerThread.h"

#include "debug/qvInfoLog.h"
#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwView.h"
#include "engine/xwZone.h"
#include "netrequests/xwNReqCreateSlaveZone.h"
#include "threads/xwSlaveZoneNotice.h"

xwAddSlaveServerThread::xwAddSlaveServerThread(const std::vector<xwZone*>& inZones, const xwView* inSlave,
                                               const std::string& inSaveComment)
    : itsZones(inZones), itsSlaveView(inSlave), itsSaveComment(inSaveComment)
{
	qvAssert(inSlave);
	qvAssert(inZones.size() != 0);
}

xwAddSlaveServerThread::~xwAddSlaveServerThread()
{
	// run uses the members of this class, so the thread must have ended before they are destroyed.
	stopAndWait(stopReason_none);
}

void xwAddSlaveServerThread::run()
{
	setProgressValues(0, 2 * static_cast<un32>(itsZones.size()), 0);
	xwConfiguration::qvStBatchModifyMode theBatch(xwConfiguration::change_zones);
	xwSlaveZoneNotice theNotice;
	const xwServer* const theServer = itsSlaveView->getServer();
	for (const xwZone* const theZone : itsZones)
	{
		// Zones already in the view are passed over, so a repeated run takes up only what is still
		// to be created.
		if (theZone->getType() == zt_stub || theZone->getType() == zt_forward ||
		    itsSlaveView->findZoneByName(theZone->getBaseName()))
			continue;
		xwNReqCreateSlaveZone theRequest;
		// The list of masters stays empty here; the master zone's own ID, the last argument, names
		// the source instead.
		theRequest.createZone(theServer->getID(), itsSlaveView->getName(false), theZone->getBaseName(), zt_slave, false,
		                      zxZoneReplication_none, std::string(), false, false, std::vector<qvIPv6>(),
		                      itsSaveComment, theZone->getZoneID());
		doRequest(theRequest, true, nullptr, true);
		if (theRequest.notifyFailed())
			theNotice.notifyFailed(theServer->getName());
		gConfig.addZone(itsSlaveView, theZone->getBaseName(), theRequest.getZoneID(), zt_slave, true,
		                theRequest.getZoneCategory(), false, zxZoneReplication_none, std::string(), false, std::string(),
		                std::string(), std::string(), std::string(), true);
		moveProgress(1);
	}
	completeProgress();
	setSuccess(true);
}
