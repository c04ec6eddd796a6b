/*
 * Writes the zone ID and then the flag, at construction.
 */
#include "netrequests/xwNReqEnableZone.h"

xwNReqEnableZone::xwNReqEnableZone(un32 inZoneID, bool inEnable)
{
	itsWriter.putUn32(inZoneID);
	itsWriter.putBool(inEnable);
}
