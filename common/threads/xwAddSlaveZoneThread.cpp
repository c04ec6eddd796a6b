/*
 * Sends the same zone definition to the server of each view in turn and enters the result in the
 * cache. The constructor brings the name into its final form, and run only reads the members. A
 * request that throws leaves the loop, so later views are not tried and setSuccess is not reached,
 * but the views already done keep their new zone.
 */
#include "threads/xwAddSlaveZoneThread.h"

#include "debug/qvInfoLog.h"
#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwView.h"
#include "netrequests/xwNReqCreateSlaveZone.h"
#include "threads/xwSlaveZoneNotice.h"

xwAddSlaveZoneThread::xwAddSlaveZoneThread(const std::string& inZoneName, qvZoneType inZoneType, bool inADIntegrated,
                                           zxZoneReplication inReplication, const std::string& inPartitionName,
                                           bool inFlagC, bool inFlagD, const std::vector<xwView*>& inViews,
                                           const std::vector<qvIPv6>& inMasters, const std::string& inSaveComment)
    : itsZoneName(inZoneName), itsZoneType(inZoneType), itsADIntegrated(inADIntegrated),
      itsReplication(inReplication), itsPartitionName(inPartitionName), itsFlagC(inFlagC), itsFlagD(inFlagD),
      itsViews(inViews), itsMasters(inMasters), itsSaveComment(inSaveComment)
{
	// "example.com" becomes "example.com.". The test for an empty name must come first, because
	// back() on an empty string is undefined; such a name stays empty and meets the assertion
	// below.
	if (!itsZoneName.empty() && itsZoneName.back() != '.')
		itsZoneName += '.';
	qvAssert(itsZoneName.size() != 0);
	qvAssert((itsZoneType == zt_slave) || (itsZoneType == zt_stub) || (itsZoneType == zt_forward));
}

xwAddSlaveZoneThread::~xwAddSlaveZoneThread()
{
	// Waits for run to end while the members it reads still exist.
	stopAndWait(stopReason_none);
}

void xwAddSlaveZoneThread::run()
{
	setProgressValues(0, 2 * static_cast<un32>(itsViews.size()), 0);
	// The zones are added one view at a time: the change is announced once, after the last, so that
	// no window reads the zones while the next one goes in.
	xwConfiguration::qvStBatchModifyMode theBatch(xwConfiguration::change_zones);
	xwSlaveZoneNotice theNotice;
	for (xwView* const theView : itsViews)
	{
		xwServer* const theServer = theView->getServer();
		// A fresh request for each view, so the ID, category and notify result read below belong
		// to this view alone.
		xwNReqCreateSlaveZone theRequest;
		// The masters are given as addresses, so no master zone ID goes along: the last argument
		// is kNoObjectID.
		theRequest.createZone(theServer->getID(), theView->getName(false), itsZoneName, itsZoneType, itsADIntegrated,
		                      itsReplication, itsPartitionName, itsFlagC, itsFlagD, itsMasters, itsSaveComment,
		                      kNoObjectID);
		doRequest(theRequest, true, nullptr, true);
		if (theRequest.notifyFailed())
			theNotice.notifyFailed(theServer->getName());
		// Must follow doRequest, as the zone ID and the category come from the reply.
		gConfig.addZone(theView, itsZoneName, theRequest.getZoneID(), itsZoneType, true, theRequest.getZoneCategory(),
		                itsADIntegrated, itsReplication, itsPartitionName, false, std::string(), std::string(),
		                std::string(), std::string(), true);
		moveProgress(1);
	}
	completeProgress();
	setSuccess(true);
}
