#include "handlers/sxLoadingHandlers.h"

#include <algorithm>
#include <set>

#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetWriter.h"
#include "sxIPAMWire.h"
#include "sxWire.h"

namespace
{
constexpr un32 kDNSServerKind = 2;
constexpr un32 kDNSZoneKind = 4;

void putCount(qvNetWriter& outWriter, size_t inCount)
{
	outWriter.putUn32(static_cast<un32>(inCount));
}

void putTexts(qvNetWriter& outWriter, const std::vector<std::string>& inTexts)
{
	putCount(outWriter, inTexts.size());
	for (const std::string& theText : inTexts)
		outWriter.putString(theText);
}

qvIPv6 addressOf(const std::string& inText)
{
	qvIPv6 theAddress;
	if (!inText.empty())
		theAddress.set(inText);
	return theAddress;
}

// ID, name, zone scope, type (u8), category (u32), replication group, directory-integrated,
// enabled, signed, KSK, ZSK, six access flags, custom-field values.
void putZone(qvNetWriter& outWriter, const sxZone& inZone)
{
	outWriter.putUn32(inZone.itsId);
	outWriter.putString(inZone.itsName);
	outWriter.putString(inZone.itsZoneScope);
	outWriter.putUn8(inZone.itsType);
	outWriter.putUn32(inZone.itsCategory);
	outWriter.putString(inZone.itsReplicationGroup);
	sxWire::putFlag(outWriter, inZone.itsADIntegrated);
	sxWire::putFlag(outWriter, inZone.itsEnabled);
	sxWire::putFlag(outWriter, inZone.itsSigned);
	outWriter.putString(inZone.itsKSK);
	outWriter.putString(inZone.itsZSK);
	for (const bool theFlag : inZone.itsAccess)
		sxWire::putFlag(outWriter, theFlag);
	sxWire::putCustomFieldValues(outWriter, inZone.itsCustomFieldValues);
}

// One view: ID, name, then its zones counted.
void putView(qvNetWriter& outWriter, const sxDataSet& inData, un32 inServerId, un32 inViewId, const std::string& inView)
{
	outWriter.putUn32(inViewId);
	outWriter.putString(inView);
	std::vector<const sxZone*> theZones;
	for (const sxZone& theZone : inData.itsZones)
		if (theZone.itsServerId == inServerId && theZone.itsView == inView)
			theZones.push_back(&theZone);
	putCount(outWriter, theZones.size());
	for (const sxZone* theZone : theZones)
		putZone(outWriter, *theZone);
}

// ID, name, proxy name, address, second address, platform, state, status text, port, usable,
// enabled, type, subtype, three texts, nine flags, custom-field values; then the views. The
// unnamed view comes first, when a zone of the server is in it or the server has no named view.
void putServer(qvNetWriter& outWriter, const sxDataSet& inData, const sxManagedServer& inServer)
{
	static const sxDNSContent kNoContent;
	const auto theEntry = inData.itsDNSContent.find(inServer.itsId);
	const sxDNSContent& theContent = theEntry == inData.itsDNSContent.end() ? kNoContent : theEntry->second;
	outWriter.putUn32(inServer.itsId);
	outWriter.putString(inServer.itsName);
	outWriter.putString(theContent.itsProxyName);
	outWriter.putIPv6(addressOf(inServer.itsAddress));
	outWriter.putIPv6(theContent.itsSecondAddress);
	outWriter.putUn8(theContent.itsPlatform);
	outWriter.putUn8(theContent.itsState);
	outWriter.putString(theContent.itsStatusText);
	outWriter.putUn16(theContent.itsPort);
	sxWire::putFlag(outWriter, theContent.itsUsable);
	sxWire::putFlag(outWriter, theContent.itsEnabled);
	outWriter.putUn8(theContent.itsType);
	outWriter.putUn8(theContent.itsSubType);
	for (const std::string& theText : theContent.itsTexts)
		outWriter.putString(theText);
	for (const bool theFlag : theContent.itsFlags)
		sxWire::putFlag(outWriter, theFlag);
	sxWire::putCustomFieldValues(outWriter, theContent.itsCustomFieldValues);

	const bool theUnnamed = theContent.itsViews.empty() ||
	                        std::any_of(inData.itsZones.begin(), inData.itsZones.end(), [&](const sxZone& inZone) {
		                        return inZone.itsServerId == inServer.itsId && inZone.itsView.empty();
	                        });
	putCount(outWriter, theContent.itsViews.size() + (theUnnamed ? 1 : 0));
	if (theUnnamed)
		putView(outWriter, inData, inServer.itsId, theContent.itsDefaultViewId, std::string());
	for (size_t i = 0; i < theContent.itsViews.size(); ++i)
		putView(outWriter, inData, inServer.itsId, theContent.itsViewIds[i], theContent.itsViews[i]);
}

// GetCustomFields (0x20DA). Payload: object kind. Reply: the kind's definitions, its texts
// (counted) and its flag.
un16 getCustomFields(sxRequest& ioRequest)
{
	const un32 theKind = ioRequest.itsReader.getUn32();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	const sxLoadingData& theData = ioRequest.itsData.itsLoading;
	const sxCustomFields* const theFields = theData.findCustomFields(theKind);
	sxWire::putCustomFields(ioRequest.itsWriter, theData, theKind);
	putTexts(ioRequest.itsWriter, theFields ? theFields->itsTexts : std::vector<std::string>());
	sxWire::putFlag(ioRequest.itsWriter, theFields && theFields->itsFlag);
	ioRequest.itsNote = "objectType=" + std::to_string(theKind);
	return 0;
}

// GetDNSData (0x2084). Payload: none. Reply: the definitions of DNS servers and of DNS zones,
// then every DNS server in fixture order with its views and zones.
un16 getDNSData(sxRequest& ioRequest)
{
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	const sxDataSet& theData = ioRequest.itsData;
	sxWire::putCustomFields(ioRequest.itsWriter, theData.itsLoading, kDNSServerKind);
	sxWire::putCustomFields(ioRequest.itsWriter, theData.itsLoading, kDNSZoneKind);
	putCount(ioRequest.itsWriter, theData.itsDNSServers.size());
	for (const sxManagedServer& theServer : theData.itsDNSServers)
		putServer(ioRequest.itsWriter, theData, theServer);
	return 0;
}

// GetIPAMRanges (0x208E). Payload: the range IDs asked for, counted; none asks for all. Reply:
// the ranges asked for, in fixture order (unknown IDs are left out).
un16 getIPAMRanges(sxRequest& ioRequest)
{
	const un32 theCount = sxWire::getCount(ioRequest.itsReader, 4);
	std::set<un32> theIds;
	for (un32 i = 0; i < theCount; ++i)
		theIds.insert(ioRequest.itsReader.getUn32());
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	std::vector<const sxIPRange*> theRanges;
	for (const sxIPRange& theRange : ioRequest.itsData.itsIPRanges)
		if (theIds.empty() || theIds.count(theRange.itsId) != 0)
			theRanges.push_back(&theRange);
	putCount(ioRequest.itsWriter, theRanges.size());
	for (const sxIPRange* theRange : theRanges)
		sxIPAMWire::putRange(ioRequest.itsWriter, *theRange);
	ioRequest.itsNote = "ranges=" + (theIds.empty() ? std::string("all") : std::to_string(theIds.size()));
	return 0;
}

// GetADSitesAndSubnets (0x207A). Payload: none. Reply: the forests (ID, four texts, flag), each
// with its sites (site ID, the forest's ID, name, description, location), each with its subnets
// (three u32, four texts).
un16 getADSitesAndSubnets(sxRequest& ioRequest)
{
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	qvNetWriter& theWriter = ioRequest.itsWriter;
	const std::vector<sxADForest>& theForests = ioRequest.itsData.itsLoading.itsADForests;
	putCount(theWriter, theForests.size());
	for (const sxADForest& theForest : theForests)
	{
		theWriter.putUn32(theForest.itsId);
		for (const std::string& theText : theForest.itsTexts)
			theWriter.putString(theText);
		sxWire::putFlag(theWriter, theForest.itsFlag);
		putCount(theWriter, theForest.itsSites.size());
		for (const sxADSite& theSite : theForest.itsSites)
		{
			theWriter.putUn32(theSite.itsId);
			theWriter.putUn32(theForest.itsId);
			theWriter.putString(theSite.itsName);
			theWriter.putString(theSite.itsDescription);
			theWriter.putString(theSite.itsLocation);
			putCount(theWriter, theSite.itsSubnets.size());
			for (const sxADSubnet& theSubnet : theSite.itsSubnets)
			{
				for (const un32 theNumber : theSubnet.itsNumbers)
					theWriter.putUn32(theNumber);
				for (const std::string& theText : theSubnet.itsTexts)
					theWriter.putString(theText);
			}
		}
	}
	return 0;
}

// GetIPAMZoneNames (0x20D6). Payload: none. Reply: count, then per entry zone ID, two texts, flag.
un16 getIPAMZoneNames(sxRequest& ioRequest)
{
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	const std::vector<sxZoneName>& theNames = ioRequest.itsData.itsLoading.itsZoneNames;
	putCount(ioRequest.itsWriter, theNames.size());
	for (const sxZoneName& theName : theNames)
	{
		ioRequest.itsWriter.putUn32(theName.itsZoneId);
		ioRequest.itsWriter.putString(theName.itsTexts[0]);
		ioRequest.itsWriter.putString(theName.itsTexts[1]);
		sxWire::putFlag(ioRequest.itsWriter, theName.itsFlag);
	}
	return 0;
}

// GetFiltersAndFolders (0x2095). Payload: none. Reply: the saved filters (ID, flag, text), the
// folders (ID, parent ID, object kind, name), then the membership pairs (folder ID, object ID),
// folder by folder in fixture order.
un16 getFiltersAndFolders(sxRequest& ioRequest)
{
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	qvNetWriter& theWriter = ioRequest.itsWriter;
	const sxLoadingData& theData = ioRequest.itsData.itsLoading;
	putCount(theWriter, theData.itsFilters.size());
	for (const sxFilter& theFilter : theData.itsFilters)
	{
		theWriter.putUn32(theFilter.itsId);
		sxWire::putFlag(theWriter, theFilter.itsFlag);
		theWriter.putString(theFilter.itsFilter);
	}
	putCount(theWriter, theData.itsFolders.size());
	size_t theMembers = 0;
	for (const sxFolder& theFolder : theData.itsFolders)
	{
		theWriter.putUn32(theFolder.itsId);
		theWriter.putUn32(theFolder.itsParentId);
		theWriter.putUn32(theFolder.itsObjectType);
		theWriter.putString(theFolder.itsName);
		theMembers += theFolder.itsMembers.size();
	}
	putCount(theWriter, theMembers);
	for (const sxFolder& theFolder : theData.itsFolders)
		for (const un32 theMember : theFolder.itsMembers)
		{
			theWriter.putUn32(theFolder.itsId);
			theWriter.putUn32(theMember);
		}
	return 0;
}

// GetSystemSettings (0x20A9). Payload: none. Reply: count, then name and value texts in byte
// order of the names.
un16 getSystemSettings(sxRequest& ioRequest)
{
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	sxWire::putProperties(ioRequest.itsWriter, ioRequest.itsData.itsLoading.itsSettings);
	return 0;
}

// GetRepositoryUpdateInfo (0x20F1). Payload: none. Reply: the version text, then the component
// names counted.
un16 getRepositoryUpdateInfo(sxRequest& ioRequest)
{
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	const sxRepositoryInfo& theInfo = ioRequest.itsData.itsLoading.itsRepository;
	ioRequest.itsWriter.putString(theInfo.itsVersion);
	putTexts(ioRequest.itsWriter, theInfo.itsComponents);
	return 0;
}
}

namespace sxLoadingHandlers
{
const std::vector<sxRequestType>& types()
{
	static const std::vector<sxRequestType> sTypes{
	    {0x207A, "vuzNOT_GetADSitesAndSubnets", "GetADSitesAndSubnets", sxAccess::reads, &getADSitesAndSubnets},
	    {0x2084, "vuzNOT_GetDNSData", "GetDNSData", sxAccess::reads, &getDNSData},
	    {0x208E, "vuzNOT_GetIPAMRanges", "GetIPAMRanges", sxAccess::reads, &getIPAMRanges},
	    {0x2095, "vuzNOT_GetFiltersAndFolders", "GetFiltersAndFolders", sxAccess::reads, &getFiltersAndFolders},
	    {0x20A9, "vuzNOT_GetSystemSettings", "GetSystemSettings", sxAccess::reads, &getSystemSettings},
	    {0x20D6, "vuzNOT_GetIPAMZoneNames", "GetIPAMZoneNames", sxAccess::reads, &getIPAMZoneNames},
	    {0x20DA, "vuzNOT_GetCustomFields", "GetCustomFields", sxAccess::reads, &getCustomFields},
	    {0x20F1, "vuzNOT_GetRepositoryUpdateInfo", "GetRepositoryUpdateInfo", sxAccess::reads, &getRepositoryUpdateInfo},
	};
	return sTypes;
}
}
