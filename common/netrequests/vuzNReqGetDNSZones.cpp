/*
 * Asks for zones by ID and applies each returned record to the cached server and view it names.
 */
#include "netrequests/vuzNReqGetDNSZones.h"

#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "netrequests/vuzNetRequest.h"
#include "netrequests/vuzZoneRecordReader.h"

vuzNReqGetDNSZones::vuzNReqGetDNSZones(const std::vector<un32>& inZoneIDs)
{
	vuzWriteList(itsWriter, inZoneIDs);
}

un16 vuzNReqGetDNSZones::doResponse(qvNetReader& inReader)
{
	// Server ID, view name, zone record.
	const un32 theCount = vuzReadListCount(inReader, 4 + 1 + kMinZoneRecordSize);
	for (un32 i = 0; i < theCount; ++i)
	{
		xwServer* const theServer = gConfig.findServerByID(inReader.getUn32());
		const std::string theViewName = inReader.getConstStrPtr();
		// Called even when the server is null, since the record's bytes must be consumed before
		// the next one.
		vuzReadZoneRecord(inReader, theServer, theServer ? theServer->getView(theViewName) : nullptr);
	}
	std::vector<un32> theMissing;
	vuzReadList(inReader, theMissing);
	// With an empty list the setter is not called, leaving what was set before.
	if (!theMissing.empty())
		gConfig.setMissingDNSZones(theMissing);
	gConfig.configurationHasChanged(xwConfiguration::change_zones);
	vuzAssertEndOfReply(inReader);
	return 0;
}
