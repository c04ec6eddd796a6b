/*
 * Asks the central server to unsign one zone and changes the local zone object only once the
 * request has gone through. The work happens in run, and postRun then tells gConfig that zones
 * have changed.
 */
#include "threads/xwUnsignZoneThread.h"

#include <tinyxml.h>

#include "datastruct/qvObjReference.h"
#include "engine/xwConfiguration.h"
#include "engine/xwReloadXML.h"
#include "engine/xwZone.h"
#include "netobjects/qvNetRequestXMLCommand.h"

xwUnsignZoneThread::xwUnsignZoneThread(xwZone* inZone, const std::string& inSaveComment)
    : itsZone(inZone), itsSaveComment(inSaveComment)
{
}

xwUnsignZoneThread::~xwUnsignZoneThread()
{
	// Joins before itsZone and itsSaveComment go away, since run reads both.
	stopAndWait(stopReason_none);
}

void xwUnsignZoneThread::postRun()
{
	gConfig.configurationHasChanged(xwConfiguration::change_zones);
}

void xwUnsignZoneThread::run()
{
	throwIfWexholdConnectionBroken();
	setProgressValues(0, 1, 0);
	TiXmlDocument theAnswer;
	qvNetRequestXMLCommand theRequest(theAnswer);
	xwReloadXML::begin(theRequest, "qv_UnsignDNSZone", false);
	theRequest.writeElementString("dnsZoneRef", qvObjReference(objectType_dnsZone, itsZone->getZoneID()).asString().c_str());
	theRequest.writeElementString("saveComment", itsSaveComment.c_str());
	theRequest.doWriteEndElement();
	doRequest(theRequest, true, nullptr, true);
	// A failed request throws above, so the zone then keeps its signed state.
	itsZone->setSigned(false, std::string(), std::string());
	completeProgress();
	setSuccess(true);
}
