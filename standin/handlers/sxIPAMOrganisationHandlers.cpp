#include "handlers/sxIPAMOrganisationHandlers.h"

#include <algorithm>
#include <set>

#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetWriter.h"
#include "sxDHCPWire.h"
#include "sxWire.h"

namespace
{
constexpr un32 kOrganisedRange = 6;
constexpr un32 kOrganisedAddress = 8;
// The smallest element of a custom-field value list per object: an ID and an empty list.
constexpr un32 kMinObjectValuesSize = 8;

sxFolder* findFolder(sxLoadingData& inData, un32 inId)
{
	const auto theFound = std::find_if(inData.itsFolders.begin(), inData.itsFolders.end(),
	                                   [inId](const sxFolder& inFolder) { return inFolder.itsId == inId; });
	return theFound == inData.itsFolders.end() ? nullptr : &*theFound;
}

void eraseMembers(std::vector<un32>& ioMembers, const std::vector<un32>& inIds)
{
	ioMembers.erase(std::remove_if(ioMembers.begin(), ioMembers.end(),
	                               [&inIds](un32 inMember) {
		                               return std::find(inIds.begin(), inIds.end(), inMember) != inIds.end();
	                               }),
	                ioMembers.end());
}

// The custom-field values and the history name of one object of an object kind, or null.
std::vector<sxCustomFieldValue>* organisedValues(sxDataSet& ioData, un32 inType, un32 inId, std::string& outName)
{
	switch (inType)
	{
	case kObjectTypeDNSServer:
		for (const sxManagedServer& theServer : ioData.itsDNSServers)
			if (theServer.itsId == inId)
			{
				outName = theServer.itsName;
				return &ioData.itsDNSContent[inId].itsCustomFieldValues;
			}
		return nullptr;
	case kObjectTypeDHCPServer:
		if (sxDHCPServer* const theServer = ioData.itsDHCP.findServer(inId))
		{
			outName = theServer->itsName;
			return &theServer->itsCustomFields;
		}
		return nullptr;
	case kObjectTypeDNSZone:
		if (sxZone* const theZone = ioData.findZone(inId))
		{
			outName = theZone->itsName;
			return &theZone->itsCustomFieldValues;
		}
		return nullptr;
	case kOrganisedRange:
		if (sxIPRange* const theRange = ioData.findRange(inId))
		{
			outName = sxRangeName(*theRange);
			return &theRange->itsCustomFieldValues;
		}
		return nullptr;
	case kObjectTypeDHCPScope:
		if (sxScope* const theScope = ioData.itsDHCP.findScope(inId))
		{
			outName = theScope->itsName;
			return &theScope->itsCustomFields;
		}
		return nullptr;
	case kOrganisedAddress:
		if (sxDevice* const theDevice = ioData.itsIPAM.findDevice(inId))
		{
			outName = theDevice->itsAddress.dottedFormat();
			return &theDevice->itsCustomValues;
		}
		return nullptr;
	default:
		return nullptr;
	}
}

// The ranges named take the AD site ID (0xFFFFFFFF: none), each with a history entry.
void setADSite(sxRequest& ioRequest, const std::vector<un32>& inIds, un32 inSite, const std::string& inComment)
{
	for (const un32 theId : inIds)
		if (sxIPRange* const theRange = ioRequest.itsData.findRange(theId))
		{
			theRange->itsNumbers[1] = inSite;
			sxWire::addHistory(ioRequest, sxRangeName(*theRange), theId, kOrganisedRange, inComment,
			                   inSite == kNoID ? "remove from AD site" : "AD site " + std::to_string(inSite));
		}
}

// ---- filters and folders

// UpdateFilter (0x2097). Payload: filter ID, filter text, which replaces the filter's; an unknown
// ID changes nothing. No reply body.
un16 updateFilter(sxRequest& ioRequest)
{
	const un32 theId = ioRequest.itsReader.getUn32();
	const std::string theText = ioRequest.itsReader.getConstStrPtr();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	for (sxFilter& theFilter : ioRequest.itsData.itsLoading.itsFilters)
		if (theFilter.itsId == theId)
			theFilter.itsFilter = theText;
	return 0;
}

// UpdateFolder (0x209A). Payload: folder ID, parent folder ID, object type, name, which the folder
// takes; an unknown ID changes nothing. No reply body.
un16 updateFolder(sxRequest& ioRequest)
{
	qvNetReader& theReader = ioRequest.itsReader;
	const un32 theId = theReader.getUn32();
	const un32 theParent = theReader.getUn32();
	const un32 theType = theReader.getUn32();
	const std::string theName = theReader.getConstStrPtr();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	if (sxFolder* const theFolder = findFolder(ioRequest.itsData.itsLoading, theId))
	{
		theFolder->itsParentId = theParent;
		theFolder->itsObjectType = theType;
		theFolder->itsName = theName;
	}
	return 0;
}

// DeleteFolder (0x209B). Payload: folder ID. The folder goes with the folders below it and their
// membership. No reply body.
un16 deleteFolder(sxRequest& ioRequest)
{
	const un32 theId = ioRequest.itsReader.getUn32();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	std::vector<sxFolder>& theFolders = ioRequest.itsData.itsLoading.itsFolders;
	std::set<un32> theGoing{theId};
	// Each round adds the children of the folders found so far; a parent cycle ends it too.
	for (size_t theRound = 0; theRound <= theFolders.size(); ++theRound)
	{
		const size_t theBefore = theGoing.size();
		for (const sxFolder& theFolder : theFolders)
			if (theGoing.count(theFolder.itsParentId) != 0)
				theGoing.insert(theFolder.itsId);
		if (theGoing.size() == theBefore)
			break;
	}
	theFolders.erase(std::remove_if(theFolders.begin(), theFolders.end(),
	                                [&theGoing](const sxFolder& inFolder) { return theGoing.count(inFolder.itsId) != 0; }),
	                 theFolders.end());
	return 0;
}

// PlaceInFolder (0x209C). Payload: folder ID, object IDs (counted). The objects become members of
// the folder, after its members, and leave the other folders of its object type; an unknown folder
// changes nothing. No reply body.
un16 placeInFolder(sxRequest& ioRequest)
{
	const un32 theId = ioRequest.itsReader.getUn32();
	const std::vector<un32> theIds = sxDHCPWire::getIds(ioRequest.itsReader);
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	sxLoadingData& theData = ioRequest.itsData.itsLoading;
	sxFolder* const theTarget = findFolder(theData, theId);
	if (!theTarget)
		return 0;
	for (sxFolder& theFolder : theData.itsFolders)
		if (theFolder.itsObjectType == theTarget->itsObjectType)
			eraseMembers(theFolder.itsMembers, theIds);
	for (const un32 theMember : theIds)
		if (std::find(theTarget->itsMembers.begin(), theTarget->itsMembers.end(), theMember) == theTarget->itsMembers.end())
			theTarget->itsMembers.push_back(theMember);
	return 0;
}

// RemoveFromFolder (0x209D). Payload: folder ID, object IDs (counted), which leave the folder. No
// reply body.
un16 removeFromFolder(sxRequest& ioRequest)
{
	const un32 theId = ioRequest.itsReader.getUn32();
	const std::vector<un32> theIds = sxDHCPWire::getIds(ioRequest.itsReader);
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	if (sxFolder* const theFolder = findFolder(ioRequest.itsData.itsLoading, theId))
		eraseMembers(theFolder->itsMembers, theIds);
	return 0;
}

// ---- custom-field values

// SetCustomFieldValues (0x20D7). Payload: object type, save comment, then per object (counted)
// its ID and custom-field values (counted). The values of each object of that type (DNS server,
// DHCP server, zone, range, scope instance, IP address) are merged with those sent, each with a
// history entry. Reply: per object found (counted) its ID and its values as stored; unknown
// objects are left out.
un16 setCustomFieldValues(sxRequest& ioRequest)
{
	qvNetReader& theReader = ioRequest.itsReader;
	const un32 theType = theReader.getUn32();
	const std::string theComment = theReader.getConstStrPtr();
	const un32 theCount = sxWire::getCount(theReader, kMinObjectValuesSize);
	std::vector<std::pair<un32, std::vector<sxCustomFieldValue>>> theSent;
	for (un32 i = 0; i < theCount; ++i)
	{
		const un32 theId = theReader.getUn32();
		theSent.emplace_back(theId, sxDHCPWire::getCustomFieldValues(theReader));
	}
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	ioRequest.itsNote = "objectType=" + std::to_string(theType);
	std::vector<std::pair<un32, const std::vector<sxCustomFieldValue>*>> theStored;
	for (const auto& [theId, theValues] : theSent)
	{
		std::string theName;
		std::vector<sxCustomFieldValue>* const theTarget = organisedValues(ioRequest.itsData, theType, theId, theName);
		if (!theTarget)
			continue;
		sxMergeCustomValues(*theTarget, theValues);
		sxWire::addHistory(ioRequest, theName, theId, theType, theComment, "custom field values");
		theStored.emplace_back(theId, theTarget);
	}
	ioRequest.itsWriter.putUn32(static_cast<un32>(theStored.size()));
	for (const auto& [theId, theValues] : theStored)
	{
		ioRequest.itsWriter.putUn32(theId);
		sxWire::putCustomFieldValues(ioRequest.itsWriter, *theValues);
	}
	return 0;
}

// ---- AD sites

// ReloadADSites (0x2079). Payload: none; nothing changes. No reply body.
un16 reloadADSites(sxRequest& ioRequest)
{
	return ioRequest.end();
}

// PlaceInADSite (0x207E). Payload: site ID, range IDs (counted), a flag (u8, journalled), save
// comment. The ranges named take the site as their own. No reply body.
un16 placeInADSite(sxRequest& ioRequest)
{
	qvNetReader& theReader = ioRequest.itsReader;
	const un32 theSite = theReader.getUn32();
	const std::vector<un32> theIds = sxDHCPWire::getIds(theReader);
	const un8 theFlag = theReader.getUn8();
	const std::string theComment = theReader.getConstStrPtr();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	ioRequest.itsNote = "flag=" + std::to_string(theFlag);
	setADSite(ioRequest, theIds, theSite, theComment);
	return 0;
}

// RemoveFromADSite (0x207F). Payload: range IDs (counted), save comment. The ranges named have no
// site of their own any more (0xFFFFFFFF). No reply body.
un16 removeFromADSite(sxRequest& ioRequest)
{
	const std::vector<un32> theIds = sxDHCPWire::getIds(ioRequest.itsReader);
	const std::string theComment = ioRequest.itsReader.getConstStrPtr();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	setADSite(ioRequest, theIds, kNoID, theComment);
	return 0;
}
}

namespace sxIPAMOrganisationHandlers
{
const std::vector<sxRequestType>& types()
{
	static const std::vector<sxRequestType> sTypes{
	    {0x2079, "vuzNOT_ReloadADSites", "ReloadADSites", sxAccess::reads, &reloadADSites},
	    {0x207E, "vuzNOT_PlaceInADSite", "PlaceInADSite", sxAccess::changes, &placeInADSite},
	    {0x207F, "vuzNOT_RemoveFromADSite", "RemoveFromADSite", sxAccess::changes, &removeFromADSite},
	    {0x2097, "vuzNOT_UpdateFilter", "UpdateFilter", sxAccess::changes, &updateFilter},
	    {0x209A, "vuzNOT_UpdateFolder", "UpdateFolder", sxAccess::changes, &updateFolder},
	    {0x209B, "vuzNOT_DeleteFolder", "DeleteFolder", sxAccess::changes, &deleteFolder},
	    {0x209C, "vuzNOT_PlaceInFolder", "PlaceInFolder", sxAccess::changes, &placeInFolder},
	    {0x209D, "vuzNOT_RemoveFromFolder", "RemoveFromFolder", sxAccess::changes, &removeFromFolder},
	    {0x20D7, "vuzNOT_SetCustomFieldValues", "SetCustomFieldValues", sxAccess::changes, &setCustomFieldValues},
	};
	return sTypes;
}
}
