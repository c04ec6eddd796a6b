// The folders, saved filters, custom-field definitions, appliances, AD forests and sites and address
// spaces of the configuration cache.
#include <algorithm>

#include "controllers/xwCustomFilter.h"
#include "datastruct/qvObjReference.h"
#include "debug/qvInfoLog.h"
#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwZone.h"
#include "threads/qvStMutex.h"
#include "util/qvStringUtils.h"

// A failed check reported under the text of the condition as the callers know it.
#define xwCheckAs(expr, text)                                                 \
	do                                                                          \
	{                                                                           \
		if (qvInfoLog::checksEnabled() && !(expr))                              \
			qvInfoLog::assertionFailed(__FILE__, __LINE__, text);               \
	} while (0)

namespace
{
// A lasting empty list for objects that are not found, so that getCustomFieldsForObjects can take
// its address and copy from it like from a real one.
const std::vector<vuzCustomFieldValue> kNoFieldValues;

// Folder names and address space references share this comparison, so a change to its rule affects
// both lookups.
bool folderTextEquals(const std::string& inA, const std::string& inB)
{
	return qvStringUtils::stringCompare(inA.c_str(), inB.c_str(), false) == 0;
}
}

// ---- folders

void xwConfiguration::setFolders(const std::vector<xwFolder>& inFolders, const std::multimap<un32, un32>& inMembers)
{
	{
		qvStMutex theLock(itsMutex);
		itsFolders = inFolders;
		itsFolderMembers = inMembers;
		// The incoming order does not matter: the sort puts parents first, and it needs the lock
		// that is held here.
		sortFolders();
	}
	// Announced after the inner block has ended, so this function's own lock is no longer held
	// while the change is being handled.
	configurationHasChanged(change_foldersAndFilters);
}

// Replaces the whole record of a folder that is already cached. An unknown ID is asserted, and the
// function then leaves without changing or announcing anything.
void xwConfiguration::updateFolder(const xwFolder& inFolder)
{
	{
		qvStMutex theLock(itsMutex);
		auto iter = std::find_if(itsFolders.begin(), itsFolders.end(),
		                         [&inFolder](const xwFolder& inOne) { return inOne.itsID == inFolder.itsID; });
		if (iter == itsFolders.end())
		{
			qvAssert(false);
			return;
		}
		*iter = inFolder;
		// The new record may name another parent, so the parents-first order has to be restored. A
		// folder that now hangs in a cycle is dropped by the sort.
		sortFolders();
	}
	configurationHasChanged(change_foldersAndFilters);
}

// Neither the folder's existence nor an earlier membership is checked. Adding object 9 to a folder
// twice stores two entries, which getObjectsInFolder merges again through its set.
void xwConfiguration::addToFolder(un32 inFolderID, const std::vector<un32>& inObjectIDs)
{
	{
		qvStMutex theLock(itsMutex);
		// A multimap inserts after the entries with an equal key.
		for (const un32 theObject : inObjectIDs)
			itsFolderMembers.emplace(inFolderID, theObject);
	}
	configurationHasChanged(change_foldersAndFilters);
}

void xwConfiguration::getFolders(std::vector<xwFolder>& outFolders)
{
	qvStMutex theLock(itsMutex);
	outFolders = itsFolders;
}

bool xwConfiguration::getFolderByID(un32 inFolderID, xwFolder& outFolder)
{
	qvStMutex theLock(itsMutex);
	for (const xwFolder& theFolder : itsFolders)
		if (theFolder.itsID == inFolderID)
		{
			outFolder = theFolder;
			return true;
		}
	return false;
}

// Parent, object type and name must all match, since the same name may occur under another parent
// or for another type.
bool xwConfiguration::getFolderByName(un32 inObjectType, const std::string& inName, un32 inParentID,
                                      xwFolder& outFolder)
{
	qvStMutex theLock(itsMutex);
	for (const xwFolder& theFolder : itsFolders)
		if (theFolder.itsParentID == inParentID && theFolder.itsObjectType == inObjectType &&
		    folderTextEquals(theFolder.itsName, inName))
		{
			outFolder = theFolder;
			return true;
		}
	return false;
}

// Walks upwards from inFolderID until it meets inAncestorID. With folder 7 in 4 and 4 in 2, asking
// for ancestor 2 of 7 looks at 7, moves on to its parent 4, and finds 2 as the parent of 4. A
// folder counts as its own ancestor, even if it is not cached.
bool xwConfiguration::isParentFolder(un32 inAncestorID, un32 inFolderID)
{
	// Folders come after their parents and cycles are dropped, so the walk ends at the root; the
	// count bounds it all the same. The reply reader replaces the folders on the connection thread.
	qvStMutex theLock(itsMutex);
	un32 theFolderID = inFolderID;
	for (size_t theStep = 0; theStep <= itsFolders.size() + 1; ++theStep)
	{
		if (theFolderID == inAncestorID)
			return true;
		xwFolder theFolder;
		// getFolderByID takes itsMutex again while it is held here, so the walk relies on a mutex
		// that the same thread may lock twice.
		if (!getFolderByID(theFolderID, theFolder))
			return false;
		// Tested before the root check below, so that kNoObjectID as the ancestor gives true for a
		// cached folder instead of false.
		if (theFolder.itsParentID == inAncestorID)
			return true;
		if (theFolder.itsParentID == kNoObjectID)
			return false;
		theFolderID = theFolder.itsParentID;
	}
	return false;
}

// Gives direct content only; a caller that wants the whole tree has to descend into outSubfolders
// itself. For kNoObjectID the objects stay empty and the subfolders are the top-level folders.
void xwConfiguration::getObjectsInFolder(un32 inFolderID, std::set<un32>& outObjects, std::set<un32>& outSubfolders)
{
	qvStMutex theLock(itsMutex);
	outObjects.clear();
	outSubfolders.clear();
	if (inFolderID != kNoObjectID)
	{
		const auto theRange = itsFolderMembers.equal_range(inFolderID);
		for (auto iter = theRange.first; iter != theRange.second; ++iter)
			outObjects.insert(iter->second);
	}
	for (const xwFolder& theFolder : itsFolders)
		if (theFolder.itsParentID == inFolderID)
			outSubfolders.insert(theFolder.itsID);
}

// Searches the members of each folder of the given type and returns the first folder that holds
// the object, or kNoObjectID.
un32 xwConfiguration::getContainingFolder(un32 inObjectType, un32 inObjectID)
{
	if (inObjectType == 0 || inObjectID == kNoObjectID)
		return kNoObjectID;
	qvStMutex theLock(itsMutex);
	for (const xwFolder& theFolder : itsFolders)
	{
		// Memberships store bare IDs without a type, so the folder's own type has to tell whether
		// an ID means the object asked for.
		if (theFolder.itsObjectType != inObjectType)
			continue;
		const auto theRange = itsFolderMembers.equal_range(theFolder.itsID);
		for (auto iter = theRange.first; iter != theRange.second; ++iter)
			if (iter->second == inObjectID)
				return theFolder.itsID;
	}
	return kNoObjectID;
}

// Orders the folders so that each comes after its parent, by repeated passes over those not yet
// placed. For 3 (parent 2), 2 (parent 1) and 1 (top level) in that order, the passes place 1, then
// 2, then 3; in the order 1, 2, 3 a single pass is enough, because a folder placed in a pass
// counts at once. The caller must hold itsMutex.
void xwConfiguration::sortFolders()
{
	qvAssert(itsMutex.isLocked());
	// The root counts as placed from the start, which lets the top-level folders in first.
	std::set<un32> thePlaced = {kNoObjectID};
	std::vector<xwFolder> theSorted;
	theSorted.reserve(itsFolders.size());
	std::vector<bool> theMoved(itsFolders.size(), false);
	// Each pass places at least one folder or ends the loop, so there are at most as many passes
	// as folders.
	bool theProgress = true;
	while (theProgress && theSorted.size() < itsFolders.size())
	{
		theProgress = false;
		for (size_t i = 0; i < itsFolders.size(); ++i)
			if (!theMoved[i] && thePlaced.count(itsFolders[i].itsParentID) != 0)
			{
				theSorted.push_back(itsFolders[i]);
				thePlaced.insert(itsFolders[i].itsID);
				theMoved[i] = true;
				theProgress = true;
			}
	}
	// Folders that were never placed, because their parent is missing or they form a cycle, are
	// not in theSorted and vanish with this swap.
	itsFolders.swap(theSorted);
}

// ---- saved filters

void xwConfiguration::setCustomFilters(const std::vector<vuzFilterInfo>& inFilters)
{
	{
		qvStMutex theLock(itsMutex);
		itsCustomFilters = inFilters;
	}
	configurationHasChanged(change_foldersAndFilters);
}

void xwConfiguration::getCustomFilters(std::vector<vuzFilterInfo>& outFilters)
{
	qvStMutex theLock(itsMutex);
	outFilters = itsCustomFilters;
}

// Returns the filters with their parsed forms, both in the same order, so outParsed[i] belongs to
// outFilters[i]. Parsed forms are cached by position and made anew only when the text at that
// position has changed, so setCustomFilters need not clear the cache.
void xwConfiguration::getCustomFilters(std::vector<vuzFilterInfo>& outFilters,
                                       std::vector<std::shared_ptr<const xwCustomFilter>>& outParsed)
{
	qvStMutex theLock(itsMutex);
	outFilters = itsCustomFilters;
	itsParsedCustomFilters.resize(itsCustomFilters.size());
	outParsed.clear();
	outParsed.reserve(itsCustomFilters.size());
	for (size_t i = 0; i < itsCustomFilters.size(); ++i)
	{
		const vuzFilterInfo& theInfo = itsCustomFilters[i];
		parsedCustomFilter& theParsed = itsParsedCustomFilters[i];
		// A filter that failed to parse stays null and is therefore tried again on each call, even
		// with unchanged text.
		if (!theParsed.itsFilter || theParsed.itsText != theInfo.filter)
		{
			theParsed.itsText = theInfo.filter;
			// Cleared before parsing, so that an exception leaves null behind and not the filter
			// of the former text.
			theParsed.itsFilter.reset();
			try
			{
				theParsed.itsFilter = std::make_shared<const xwCustomFilter>(theInfo);
			}
			catch (const std::exception&)
			{
				// Left null: the caller reads the text itself and reports the error.
			}
		}
		// The caller shares ownership, so its filter stays valid after the cache has replaced its
		// own entry.
		outParsed.push_back(theParsed.itsFilter);
	}
}

void xwConfiguration::getCustomFilter(un32 inFilterID, vuzFilterInfo& outFilter)
{
	qvStMutex theLock(itsMutex);
	// The function returns nothing, so this ID is how a caller recognises a filter that was not
	// found; the other members of outFilter are not reset.
	outFilter.filterId = kNoObjectID;
	for (const vuzFilterInfo& theFilter : itsCustomFilters)
		if (theFilter.filterId == inFilterID)
		{
			outFilter = theFilter;
			return;
		}
	qvAssert(false);
}

void xwConfiguration::updateCustomFilter(const vuzFilterInfo& inFilter)
{
	qvStMutex theLock(itsMutex);
	for (vuzFilterInfo& theFilter : itsCustomFilters)
		if (theFilter.filterId == inFilter.filterId)
		{
			// Overwritten in place, so the filter keeps its position. If its text differs, the
			// cached parsed form is renewed by the next getCustomFilters that asks for parsed
			// filters.
			theFilter = inFilter;
			return;
		}
	qvAssert(false);
}

// ---- custom-field definitions

void xwConfiguration::setCustomFieldDefinition(un32 inObjectType, const std::vector<vuzCustomField>& inDefinitions)
{
	qvStMutex theLock(itsMutex);
	// Replaces the definitions of this object type only. An empty list is stored too, but both
	// readers below treat it like a type without an entry.
	itsCustomFieldDefinitions[inObjectType] = inDefinitions;
}

bool xwConfiguration::getCustomFieldDefinition(un32 inObjectType, std::vector<vuzCustomField>& outDefinitions) const
{
	outDefinitions.clear();
	qvStMutex theLock(itsMutex);
	const auto iter = itsCustomFieldDefinitions.find(inObjectType);
	if (iter != itsCustomFieldDefinitions.end())
		outDefinitions = iter->second;
	return !outDefinitions.empty();
}

bool xwConfiguration::hasCustomFieldDefinition(un32 inObjectType) const
{
	qvStMutex theLock(itsMutex);
	const auto iter = itsCustomFieldDefinitions.find(inObjectType);
	return iter != itsCustomFieldDefinitions.end() && !iter->second.empty();
}

// Appends one entry per ID to outValues, in the order of inObjectIDs, without clearing what is
// already there. An object that is not found is asserted and still gets an entry, with no values,
// so the entries keep in step with the IDs.
void xwConfiguration::getCustomFieldsForObjects(un32 inObjectType, const std::vector<un32>& inObjectIDs,
                                                std::vector<vuzCustomFieldValuesObjectID>& outValues)
{
	// DHCP servers and scope instances are read under the mutex that the reload swaps them under.
	qvStMutex theLock(itsMutex);
	for (const un32 theID : inObjectIDs)
	{
		// Points into the cached object or to kNoFieldValues. The values are copied into outValues
		// at the end of each turn, while the lock still protects their source.
		const std::vector<vuzCustomFieldValue>* theValues = nullptr;
		switch (inObjectType)
		{
		case objectType_dnsServer:
		{
			xwServer* const theDNSServer = theID == kNoObjectID ? nullptr : findServerByID(theID);
			qvAssert(theDNSServer);
			theValues = theDNSServer ? &theDNSServer->getCustomFields() : &kNoFieldValues;
			break;
		}
		case objectType_dhcpServer:
		{
			const xwDHCPServer* theResult = nullptr;
			for (const xwDHCPServer& theServer : itsDHCPServers)
				if (theServer.getID() == theID)
				{
					theResult = &theServer;
					break;
				}
			qvAssert(theResult);
			theValues = theResult ? &theResult->getCustomFields() : &kNoFieldValues;
			break;
		}
		case objectType_dnsZone:
		{
			xwZone* const theZone = getZoneByID(theID);
			qvAssert(theZone);
			theValues = theZone ? &theZone->getCustomFields() : &kNoFieldValues;
			break;
		}
		case objectType_range:
		case objectType_dhcpScope:
		{
			// A scope's values are those of its IP range.
			const un32 thePosition = getRangeIndex(theID);
			const xwIPAMRange* const theResult = thePosition == kNoObjectID ? nullptr : &itsIPAMRanges[thePosition];
			qvAssert(theResult);
			theValues = theResult ? &theResult->itsCustomFields : &kNoFieldValues;
			break;
		}
		// IP addresses are not served here and asking for them is asserted; other unlisted types
		// return silently. Either way nothing is added to outValues.
		case objectType_ipAddress:
			qvAssert(false);
			return;
		default:
			return;
		}
		outValues.push_back({theID, *theValues});
	}
}

// ---- appliances

void xwConfiguration::getAppliances(std::vector<xwAppliance>& outAppliances)
{
	qvStMutex theLock(itsMutex);
	outAppliances = itsAppliances;
}

bool xwConfiguration::getApplianceByID(un32 inApplianceID, xwAppliance& outAppliance)
{
	qvStMutex theLock(itsMutex);
	for (const xwAppliance& theAppliance : itsAppliances)
		if (theAppliance.itsID == inApplianceID)
		{
			outAppliance = theAppliance;
			return true;
		}
	return false;
}

// Takes over the whole list when asked to or when nothing is cached yet. Otherwise it merges:
// unknown appliances are appended, known ones updated, and cached ones absent from inAppliances
// are kept. The marks on the servers are then derived from the resulting list.
void xwConfiguration::updateAppliances(const std::vector<xwAppliance>& inAppliances, bool inReplaceAll)
{
	qvStMutex theLock(itsMutex);
	if (itsAppliances.empty() || inReplaceAll)
		itsAppliances = inAppliances;
	else
		for (const xwAppliance& theIncoming : inAppliances)
		{
			xwCheckAs(theIncoming.itsID != kNoObjectID, "inAppliances[i].getID() != qvConst_undefined");
			auto iter = std::find_if(itsAppliances.begin(), itsAppliances.end(),
			                         [&theIncoming](const xwAppliance& inOne) { return inOne.itsID == theIncoming.itsID; });
			if (iter == itsAppliances.end())
			{
				itsAppliances.push_back(theIncoming);
				continue;
			}
			// Members are assigned one by one, so whatever else the cached record holds survives
			// the merge. A new member that should follow updates has to be added here.
			iter->itsName = theIncoming.itsName;
			iter->itsAddress = theIncoming.itsAddress;
			iter->itsType = theIncoming.itsType;
			iter->itsDNSServerID = theIncoming.itsDNSServerID;
			iter->itsDHCPServerID = theIncoming.itsDHCPServerID;
			iter->itsServerInitialized = theIncoming.itsServerInitialized;
			iter->itsState = theIncoming.itsState;
		}
	// The DNS servers' mark is only ever set here, never cleared.
	for (const xwAppliance& theAppliance : itsAppliances)
		if (theAppliance.itsDNSServerID != kNoObjectID)
			if (xwServer* const theServer = findServerByID(theAppliance.itsDNSServerID))
				theServer->setOnAppliance();
	// Worked out anew for each DHCP server from the full list, so the mark can also go away: when
	// the only appliance on server 5 moves to server 6, 5 loses it and 6 gains it.
	for (xwDHCPServer& theServer : itsDHCPServers)
		theServer.setOnAppliance(std::any_of(itsAppliances.begin(), itsAppliances.end(), [&theServer](const xwAppliance& inOne) {
			return inOne.itsDHCPServerID == theServer.getID();
		}));
}

// Handles the IDs one at a time, and an undefined or unknown one does not stop the rest. An ID
// given twice is asserted the second time, as its appliance is already gone.
void xwConfiguration::removeAppliances(const std::vector<un32>& inApplianceIDs)
{
	qvStMutex theLock(itsMutex);
	for (size_t i = 0; i < inApplianceIDs.size(); ++i)
	{
		if (inApplianceIDs[i] == kNoObjectID)
		{
			xwCheckAs(false, "inApplianceIDs[i] != qvConst_undefined");
			continue;
		}
		const auto iter = std::find_if(itsAppliances.begin(), itsAppliances.end(),
		                               [&](const xwAppliance& inOne) { return inOne.itsID == inApplianceIDs[i]; });
		const bool foundIt = iter != itsAppliances.end();
		qvAssert(foundIt);
		if (foundIt)
			itsAppliances.erase(iter);
	}
}

void xwConfiguration::removeAppliance(un32 inApplianceID)
{
	// The braces make a list with this one ID as its element, not a vector of that size.
	removeAppliances({inApplianceID});
}

// ---- Active Directory

bool xwConfiguration::getADForest(un32 inForestID, xwADForest& outForest) const
{
	for (const xwADForest& theForest : itsADForests)
		if (theForest.getID() == inForestID)
		{
			outForest = theForest;
			return true;
		}
	return false;
}

bool xwConfiguration::getADForestName(un32 inForestID, std::string& outName) const
{
	for (const xwADForest& theForest : itsADForests)
		if (theForest.getID() == inForestID)
		{
			outName = theForest.getName();
			return true;
		}
	return false;
}

// Looks the site up in itsADSiteIndex instead of walking the forests, so it finds only sites
// present when rebuildADSiteIndex last ran.
bool xwConfiguration::getADSite(un32 inSiteID, xwADSite& outSite) const
{
	const auto iter = itsADSiteIndex.find(inSiteID);
	if (iter == itsADSiteIndex.end())
		return false;
	outSite = *iter->second;
	return true;
}

// Goes from the site to its forest ID and from there to the forest. It returns false if any step
// fails, and outForest is then left as it was.
bool xwConfiguration::getADForestBySiteID(un32 inSiteID, xwADForest& outForest) const
{
	if (inSiteID == kNoObjectID)
		return false;
	const auto iter = itsADSiteIndex.find(inSiteID);
	if (iter == itsADSiteIndex.end())
		return false;
	const un32 theForestID = iter->second->getForestID();
	return theForestID != kNoObjectID && getADForest(theForestID, outForest);
}

std::string xwConfiguration::getADSiteName(un32 inSiteID, bool inWithForest) const
{
	const auto iter = itsADSiteIndex.find(inSiteID);
	if (iter == itsADSiteIndex.end())
		return std::string();
	std::string theName = iter->second->getName();
	std::string theForestName;
	// The forest is named only when there are several: site "Main" in forest "corp" reads "Main
	// [corp]". If the forest's name cannot be found, the plain site name is returned.
	if (inWithForest && itsADForests.size() > 1 && getADForestName(iter->second->getForestID(), theForestName))
		theName += " [" + theForestName + "]";
	return theName;
}

// Lists the sites forest by forest, with the same suffix rule as getADSiteName, and returns false
// when there are none.
bool xwConfiguration::getADSites(std::vector<xwNameIDEntry>& outSites, bool inWithForest) const
{
	outSites.clear();
	const bool theSuffix = inWithForest && itsADForests.size() > 1;
	for (const xwADForest& theForest : itsADForests)
		for (const xwADSite& theSite : theForest.itsSites)
		{
			xwNameIDEntry theEntry;
			theEntry.itsID = theSite.getID();
			theEntry.itsName = theSite.getName();
			std::string theForestName;
			if (theSuffix && getADForestName(theSite.getForestID(), theForestName))
				theEntry.itsName += " [" + theForestName + "]";
			outSites.push_back(theEntry);
		}
	return !outSites.empty();
}

// The index holds iterators into the forests' own site lists, so it must be rebuilt whenever
// itsADForests or one of those lists is replaced; the old iterators would otherwise lead into
// lists that no longer exist. If two sites share an ID, the later one wins.
void xwConfiguration::rebuildADSiteIndex()
{
	itsADSiteIndex.clear();
	for (xwADForest& theForest : itsADForests)
		for (auto iter = theForest.itsSites.begin(); iter != theForest.itsSites.end(); ++iter)
			itsADSiteIndex[iter->getID()] = iter;
}

// ---- address spaces

un32 xwConfiguration::getAddressSpaces(std::vector<xwAddressSpace>& outSpaces) const
{
	qvStMutex theLock(itsMutex);
	outSpaces = itsAddressSpaces;
	return static_cast<un32>(outSpaces.size());
}

bool xwConfiguration::getAddressSpace(un32 inAddressSpaceID, xwAddressSpace& outSpace) const
{
	// Address spaces are found by their textual reference, so the ID is turned into one first.
	// This uses no shared state and is done before the lock is taken.
	const std::string theReference = qvObjReference(objectType_addressSpace, inAddressSpaceID).asString();
	qvStMutex theLock(itsMutex);
	for (const xwAddressSpace& theSpace : itsAddressSpaces)
		if (folderTextEquals(theSpace.itsReference, theReference))
		{
			outSpace = theSpace;
			return true;
		}
	return false;
}

// The current space is a member of its own, not a position in itsAddressSpaces, so this copy does
// not depend on that list.
void xwConfiguration::getCurrentAddressSpace(xwAddressSpace& outSpace) const
{
	qvStMutex theLock(itsMutex);
	outSpace = itsCurrentAddressSpace;
}

#undef xwCheckAs
