/*
 * Clears the body first, so one object can serve repeated reloads.
 */
#include "netrequests/xwNReqServerReload.h"

void xwNReqServerReload::serverReload(un32 inServerID, bool inFlag)
{
	itsWriter.clear();
	itsWriter.putUn32(inServerID);
	itsWriter.putBool(inFlag);
}
