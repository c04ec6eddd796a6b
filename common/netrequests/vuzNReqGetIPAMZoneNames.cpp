/*
 * Decodes the zone reply by sizing the caller's vector from the leading count and then filling
 * each entry from the reader in wire order.
 */
#include "netrequests/vuzNReqGetIPAMZoneNames.h"

#include "netrequests/vuzNetRequest.h"

un16 vuzNReqGetIPAMZoneNames::doResponse(qvNetReader& inReader)
{
	const un32 theCount = vuzReadListCount(inReader, kMinEntrySize);
	itsZones.resize(theCount);
	for (xwZoneInfo& theZone : itsZones)
	{
		theZone.zoneId = inReader.getUn32();
		theZone.text1 = inReader.getConstStrPtr();
		theZone.text2 = inReader.getConstStrPtr();
		theZone.flag1 = inReader.getBool();
	}
	vuzAssertEndOfReply(inReader);
	return 0;
}
