/*
 * Clears the body first, so one object can reload several zones.
 */
#include "netrequests/xwNReqReloadZone.h"

void xwNReqReloadZone::reloadZone(un32 inZoneID)
{
	itsWriter.clear();
	itsWriter.putUn32(inZoneID);
}
