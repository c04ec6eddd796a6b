/*
 * Sends one promote command per zone and then swaps the cached zones for what the server now
 * holds. run opens a batch on the cache, lets promoteZones send the commands, removes every cached
 * zone that bears a promoted name and reloads. A command that fails throws out of run before the
 * first removal, so the cached zones then stay in place.
 */
#include "threads/xwPromoteZoneThread.h"

#include <tinyxml.h>

#include "datastruct/qvObjReference.h"
#include "engine/xwConfiguration.h"
#include "engine/xwReloadXML.h"
#include "engine/xwZone.h"
#include "netobjects/qvNetRequestXMLCommand.h"

xwPromoteZoneThread::xwPromoteZoneThread(std::vector<xwZone*>& inZones, bool inChangePrimaryMaster,
                                         const std::string& inSaveComment)
    : itsZones(&inZones), itsChangePrimaryMaster(inChangePrimaryMaster), itsSaveComment(inSaveComment)
{
}

xwPromoteZoneThread::~xwPromoteZoneThread()
{
	stopAndWait(stopReason_none);
}

void xwPromoteZoneThread::promoteZones()
{
	for (const xwZone* const theZone : *itsZones)
	{
		// Declared before the request that is given it, so it is destroyed after that request.
		TiXmlDocument theAnswer;
		qvNetRequestXMLCommand theRequest(theAnswer);
		xwReloadXML::begin(theRequest, "PromoteDNSSlaveZone", false);
		theRequest.writeElementString("dnsZoneRef",
		                              qvObjReference(objectType_dnsZone, theZone->getZoneID()).asString().c_str());
		// The element states the opposite of the member: true is sent as "0", false as "1".
		theRequest.writeElementString("unchangedPrimaryMaster", itsChangePrimaryMaster ? "0" : "1");
		theRequest.writeElementString("saveComment", itsSaveComment.c_str());
		theRequest.doWriteEndElement();
		doRequest(theRequest, true, nullptr, true);
		moveProgress(1);
	}
}

void xwPromoteZoneThread::run()
{
	// A dead connection is renewed here, or ends the run with 514, before the batch is opened.
	throwIfWexholdConnectionBroken();
	// One step per zone and one for the reload: 3 zones give a range of 0 to 4.
	setProgressValues(0, static_cast<un32>(itsZones->size()) + 1, 0);
	// The removals and the reload change the cache in one batch: no window reads the zones between them.
	xwConfiguration::qvStBatchModifyMode theBatch(xwConfiguration::change_everything);
	promoteZones();
	// The names are copied before the first removal, so the loop below does not touch the zone
	// pointers again. A name that occurs twice does no harm: its second search finds nothing and
	// ends at once.
	std::vector<std::string> theNames;
	for (const xwZone* const theZone : *itsZones)
		theNames.push_back(theZone->getBaseName());
	for (const std::string& theName : theNames)
	{
		// Each removal takes one instance; the count bounds the loop.
		for (un32 theLeft = gConfig.countZones(); theLeft > 0; --theLeft)
		{
			std::vector<xwZone*> theFound;
			gConfig.findZonesByName(theName, &theFound, 0);
			if (theFound.empty())
				break;
			gConfig.removeZone(theFound.front());
		}
	}
	gConfig.reloadFromWexhold();
	completeProgress();
	setSuccess(true);
}
