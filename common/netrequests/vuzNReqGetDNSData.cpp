/*
 * Brings the cached servers, views and zones in line with the reply and works out what the reply
 * left out. doResponse first lists the IDs now cached, stores the custom-field definitions, then
 * walks servers, views and zones, striking each ID it meets from the lists. readServer handles the
 * fixed part of a server record and leaves the reader at its view count. What remains in the lists
 * goes to the caller's sets.
 */
#include "netrequests/vuzNReqGetDNSData.h"

#include <vector>

#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwZone.h"
#include "netrequests/vuzNetRequest.h"
#include "netrequests/vuzZoneRecordReader.h"
#include "voskdns/vuzNetTypes.h"

namespace
{
// These two select the object type under which gConfig stores the custom-field definitions.
constexpr un32 kDNSServerObjectType = 2;
constexpr un32 kDNSZoneObjectType = 4;

// One server record up to its views, applied to the cache: the cached server refreshed, else a
// new one (which registers itself). Its ID leaves the missing set.
xwServer* readServer(qvNetReader& ioReader, std::set<un32>& ioMissingServers)
{
	// The fields are read one by one into locals because C++ leaves the order in which call
	// arguments are evaluated open.
	const un32 theID = ioReader.getUn32();
	const std::string theName = ioReader.getConstStrPtr();
	const std::string theProxyName = ioReader.getConstStrPtr();
	const qvIPv6 theAddress = ioReader.getIPv6();
	const qvIPv6 theSecondAddress = ioReader.getIPv6();
	const qvPlatform thePlatform = static_cast<qvPlatform>(ioReader.getUn8());
	const vuzServerState theState = static_cast<vuzServerState>(ioReader.getUn8());
	const std::string theStatusText = ioReader.getConstStrPtr();
	const un16 thePort = ioReader.getUn16();
	const bool theUsable = ioReader.getBool();
	const bool theIsEnabled = ioReader.getBool();
	const voskNameServerType theType = static_cast<voskNameServerType>(ioReader.getUn8());
	const voskNameServerSubType theSubType = static_cast<voskNameServerSubType>(ioReader.getUn8());
	const std::string theServerTypeText = ioReader.getConstStrPtr();
	const std::string theDirectoryText = ioReader.getConstStrPtr();
	const std::string theExtraText = ioReader.getConstStrPtr();
	// The nine flags keep their reply order and are handed on by position, f[0] to f[8], both to
	// update and to the constructor.
	bool f[9];
	for (bool& theFlag : f)
		theFlag = ioReader.getBool();
	std::vector<vuzCustomFieldValue> theValues;
	vuzReadList(ioReader, theValues);

	// The enabled flag is not kept: a server that is off should say so by its state.
	vuzCheck(theIsEnabled || theState == serverState_disabled || theState == serverState_unknown,
	         "theIsEnabled || serverState == serverState_disabled || serverState == serverState_unknown", __LINE__);

	xwServer* theServer = gConfig.findServerByID(theID);
	if (theServer)
	{
		theServer->update(theName, theProxyName, theAddress, theSecondAddress, thePlatform, theState, theStatusText,
		                  thePort, theType, theSubType, theServerTypeText, theDirectoryText, theExtraText, f[0], f[1],
		                  f[2], f[3], f[4], f[5], f[6], f[7], f[8], theUsable);
		// Needed only in this branch: a server that was not cached was never in the set.
		ioMissingServers.erase(theID);
	}
	else
		theServer = new xwServer(theID, theName, theProxyName, theAddress, theSecondAddress, thePlatform, theState,
		                         theStatusText, thePort, theType, theSubType, theServerTypeText, theDirectoryText,
		                         theExtraText, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], theUsable);
	// Done after both branches, as neither update nor the constructor is given the values.
	theServer->setCustomFields(theValues);
	return theServer;
}
}

vuzNReqGetDNSData::vuzNReqGetDNSData(std::set<un32>& outMissingServers, std::set<un32>& outMissingZones)
    : itsMissingServers(outMissingServers), itsMissingZones(outMissingZones)
{
}

un16 vuzNReqGetDNSData::doResponse(qvNetReader& inReader)
{
	// What is cached now; what the reply names leaves these sets.
	std::set<un32> theMissingZones;
	const un32 theZoneCount = gConfig.countZones();
	for (un32 i = 0; i < theZoneCount; ++i)
	{
		const xwZone* const theZone = gConfig.getNthZone(i);
		// Zones without existsOnServer() are left out, so they are not reported as missing when
		// the reply does not name them.
		if (theZone->existsOnServer())
			theMissingZones.insert(theZone->getZoneID());
	}
	std::set<un32> theMissingServers;
	const un32 theServerCount = gConfig.countServers();
	for (un32 i = 0; i < theServerCount; ++i)
		theMissingServers.insert(gConfig.getNthServer(i)->getID());

	std::vector<vuzCustomField> theServerFields;
	vuzReadList(inReader, theServerFields);
	// The definitions are in place before the records that carry values for them are applied.
	gConfig.setCustomFieldDefinition(kDNSServerObjectType, theServerFields);
	std::vector<vuzCustomField> theZoneFields;
	vuzReadList(inReader, theZoneFields);
	gConfig.setCustomFieldDefinition(kDNSZoneObjectType, theZoneFields);

	// kMinServerRecordSize adds up to 67 bytes, a record with empty texts, no values and no views.
	const un32 theCount = vuzReadListCount(inReader, kMinServerRecordSize);
	for (un32 s = 0; s < theCount; ++s)
	{
		xwServer* const theServer = readServer(inReader, theMissingServers);
		// View ID, view name, zone count.
		const un32 theViews = vuzReadListCount(inReader, 4 + 1 + 4);
		for (un32 v = 0; v < theViews; ++v)
		{
			const un32 theViewID = inReader.getUn32();
			const std::string theViewName = inReader.getConstStrPtr();
			// A view new to the cache is created here, so its zones have a view to go into.
			xwView* const theView = theServer->getOrCreateView(theViewName, theViewID);
			const un32 theZones = vuzReadListCount(inReader, kMinZoneRecordSize);
			for (un32 z = 0; z < theZones; ++z)
			{
				// Starts as kNoObjectID; erasing an ID that is not in the set changes nothing.
				un32 theZoneID = kNoObjectID;
				vuzReadZoneRecord(inReader, theServer, theView, &theZoneID);
				theMissingZones.erase(theZoneID);
			}
		}
	}
	// With servers 1, 2 and 3 cached and a reply naming 1, 3 and 5, the caller gets {2}. Its
	// earlier contents are replaced.
	itsMissingServers = std::move(theMissingServers);
	itsMissingZones = std::move(theMissingZones);
	gConfig.configurationHasChanged(xwConfiguration::change_everything);
	vuzAssertEndOfReply(inReader);
	return 0;
}
