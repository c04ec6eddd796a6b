// The checks of the IP range properties dialog that need no dialog object: the AD site and cloud
// network choices, the AD site, folder and allocation pool checks, and the range text's zeros.
#include <algorithm>
#include <set>

#include "controllers/xwIPAMRangePropertiesDialog.h"
#include "controllers/qvDialogManager.h"
#include "datastruct/qvObjReference.h"
#include "engine/xwConfiguration.h"
#include "util/qvMessageReporter.h"

namespace
{
constexpr const char* kMultipleValues = "<multiple values>";
constexpr const char* kNoneEntry = "<none>";
constexpr const char* kInherited = " (inherited)";

constexpr const char* kNotInADSiteQuestion =
    "This range is not within an AD site, nor is any of its parent ranges.  Are you sure you want to continue?";
constexpr const char* kSameADSiteAsParent = "A subnet must be in the same AD Site as its parent range.";
constexpr const char* kPoolOutsideSubnet = "Allocation pools must be valid IP address ranges within the subnet.";
constexpr const char* kPoolsOverlap = "Allocation pools $a and $b overlap.";
constexpr const char* kFolderQuestion =
    "Would you like to have the IP address range placed in the same folder as its parent range?";

// Whether the setting is present and its value is the number inValue; a value that is no number
// is some other value.
bool settingIs(const char* inName, un32 inValue)
{
	un32 theValue = 0;
	// A missing setting matches no value, not even 0: enforceADSiteInheritance then counts as
	// enforced, and placeSubrangesInFolder leads to the question.
	return gConfig.getSystemSettingNumber(inName, theValue) && theValue == inValue;
}

bool inheritanceNotEnforced()
{
	return settingIs("enforceADSiteInheritance", 0);
}

void insertFront(std::vector<xwNameIDEntry>& ioChoice, const char* inName, un32 inID)
{
	xwNameIDEntry theEntry;
	theEntry.itsID = inID;
	theEntry.itsName = inName;
	ioChoice.insert(ioChoice.begin(), theEntry);
}

bool holdsOnlyNone(const std::set<un32>& inIDs)
{
	return inIDs.size() == 1 && *inIDs.begin() == kNoObjectID;
}

// The range that holds from..to, read from the cache.
bool parentRange(const qvIPv6& inFrom, const qvIPv6& inTo, xwIPAMRange& outRange)
{
	// False covers both no containing range and an ID the cache can't supply; the checks below
	// treat either as having no parent and let the range pass.
	const un32 theID = gConfig.getRangeContaining(inFrom, inTo);
	return theID != kNoObjectID && gConfig.getRangeByID(theID, outRange);
}
}

// Sorts the ranges' sites into two sets, own (value2) and inherited, and picks the selection from
// them: nothing but none selects none, one shared own site selects that site, and other mixes or
// an inherited site select ID 0. Ranges the cache doesn't hold are left out.
bool xwIPAMRangePropertiesDialog::getADSiteUIData(const std::vector<un32>& inRangeIDs,
                                                  std::vector<xwNameIDEntry>& outChoice, un32& outSelectedID,
                                                  bool& outEnabled)
{
	outChoice.clear();
	outSelectedID = kNoObjectID;
	outEnabled = false;
	if (!gConfig.hasADSites() || !gConfig.getADSites(outChoice, true))
	{
		outChoice.clear();
		return false;
	}
	outEnabled = true;
	insertFront(outChoice, kNoneEntry, kNoObjectID);

	std::set<un32> theOwn;
	std::set<un32> theInherited;
	for (const un32 theID : inRangeIDs)
	{
		xwIPAMRange theRange(0);
		if (!gConfig.getRangeByID(theID, theRange))
			continue;
		if (theRange.value2 == kNoObjectID)
			theInherited.insert(theRange.itsInheritedADSiteID);
		else
			theOwn.insert(theRange.value2);
		if (!theRange.itsAccessFlags[5] || xwIPAMRange::isRootRange(theRange.from, theRange.to))
			outEnabled = false;
	}
	// The none entry is already in and is sorted along with the sites; the multiple values entry
	// is inserted after this, so it stays in front.
	std::stable_sort(outChoice.begin(), outChoice.end(), xwNameIDEntry::sortByName());

	std::set<un32> theAll = theOwn;
	theAll.insert(theInherited.begin(), theInherited.end());
	if (theAll.empty() || holdsOnlyNone(theAll))
	{
		outSelectedID = kNoObjectID;
		return true;
	}
	if (!theInherited.empty())
	{
		outSelectedID = 0;
		// Some ranges have no site while others have their own, as the all-none case has returned
		// above. With own site 7 on one range and none on another, the sets are {7} and {none},
		// and the choice opens on multiple values.
		if (holdsOnlyNone(theInherited))
		{
			insertFront(outChoice, kMultipleValues, 0);
			return true;
		}
		const bool theNotEnforced = inheritanceNotEnforced();
		outEnabled = theNotEnforced;
		if (!theOwn.empty())
			insertFront(outChoice, kMultipleValues, 0);
		else if (theInherited.size() == 1)
		{
			const un32 theSite = *theInherited.begin();
			if (theNotEnforced)
			{
				// The inherited site's entry takes ID 0 to match outSelectedID, so leaving it
				// selected keeps the inheritance instead of naming the site as the range's own.
				// For inherited site 3, the entry with ID 3 gets ID 0 and the suffix.
				for (xwNameIDEntry& theEntry : outChoice)
					if (theEntry.itsID == theSite)
					{
						theEntry.itsName += kInherited;
						theEntry.itsID = 0;
					}
			}
			else
			{
				outChoice.clear();
				xwNameIDEntry theEntry;
				theEntry.itsID = 0;
				theEntry.itsName = gConfig.getADSiteName(theSite, true) + kInherited;
				outChoice.push_back(theEntry);
			}
		}
		else
			insertFront(outChoice, kMultipleValues, 0);
		return true;
	}
	if (theOwn.size() == 1)
		outSelectedID = *theOwn.begin();
	else
	{
		outSelectedID = 0;
		insertFront(outChoice, kMultipleValues, 0);
	}
	return true;
}

// Collects the ranges' networks (value3) and offers the list only when that set is empty or holds
// just none. Ranges that are all in network 4 give ID 4 and its name as text; networks 4 and 6, or
// 4 and none, give ID 0 and the multiple values text.
bool xwIPAMRangePropertiesDialog::getCloudNetworkUIData(const std::vector<un32>& inRangeIDs,
                                                        std::vector<xwNameIDEntry>& outChoice,
                                                        std::vector<qvIPRange>& outPools, un32& outSelectedID,
                                                        std::string& outText)
{
	outChoice.clear();
	outPools.clear();
	outSelectedID = kNoObjectID;
	outText.clear();
	if (!gConfig.hasCloudNetworks() || !gConfig.getCloudNetworks(outChoice, true))
	{
		outChoice.clear();
		return false;
	}
	insertFront(outChoice, kNoneEntry, kNoObjectID);
	std::set<un32> theNetworks;
	for (const un32 theID : inRangeIDs)
	{
		xwIPAMRange theRange(0);
		if (!gConfig.getRangeByID(theID, theRange))
			continue;
		theNetworks.insert(theRange.value3);
		if (inRangeIDs.size() == 1 && theRange.value3 != kNoObjectID)
			outPools = theRange.addressBlocks;
	}
	std::stable_sort(outChoice.begin(), outChoice.end(), xwNameIDEntry::sortByName());
	if (theNetworks.empty() || holdsOnlyNone(theNetworks))
	{
		outSelectedID = kNoObjectID;
		outText.clear();
	}
	else if (theNetworks.size() == 1)
	{
		outChoice.clear();
		outSelectedID = *theNetworks.begin();
		outText = gConfig.getCloudNetworkName(outSelectedID, true);
	}
	else
	{
		outChoice.clear();
		outSelectedID = 0;
		outText = kMultipleValues;
	}
	return !outChoice.empty();
}

bool xwIPAMRangePropertiesDialog::canAssignRangeToADSite(const xwIPAMRange& inRange)
{
	if (!inRange.itsAccessFlags[5])
		return false;
	if (inheritanceNotEnforced())
		return true;
	// With inheritance enforced, a site passed down from above rules out an own one:
	// itsInheritedADSiteID 5 with value2 none gives false, while 5 with value2 5 gives true, as
	// the site is then the range's own.
	return inRange.itsInheritedADSiteID == kNoObjectID || inRange.itsInheritedADSiteID == inRange.value2;
}

un32 xwIPAMRangePropertiesDialog::promptForFolder(const qvIPv6& inFrom, const qvIPv6& inTo)
{
	const char* const kSetting = "placeSubrangesInFolder";
	// 0 skips the parent's folder, 1 takes it without asking, and another value or a missing
	// setting asks.
	if (settingIs(kSetting, 0))
		return kNoObjectID;
	const un32 theParent = gConfig.getRangeContaining(inFrom, inTo);
	const un32 theFolder = gConfig.getContainingFolder(objectType_range, theParent);
	// Looked up before asking, so the user sees no question when there is no folder to offer.
	if (theFolder == kNoObjectID)
		return kNoObjectID;
	if (settingIs(kSetting, 1))
		return theFolder;
	return qvDialogManager::askUser(std::string(kFolderQuestion)) ? theFolder : kNoObjectID;
}

std::string xwIPAMRangePropertiesDialog::stripLeadingZerosFromRange(const std::string& inText)
{
	char theSeparator = 0;
	if (inText.find(':') != std::string::npos)
		theSeparator = ':';
	else if (inText.find('.') != std::string::npos)
		theSeparator = '.';
	else
		return inText;
	std::string theResult;
	size_t theStart = 0;
	while (true)
	{
		const size_t theEnd = inText.find(theSeparator, theStart);
		std::string theComponent =
		    inText.substr(theStart, theEnd == std::string::npos ? std::string::npos : theEnd - theStart);
		size_t theZeros = 0;
		// The last character of a component stays, and so does a zero before a slash: 000 becomes
		// 0 and 000/24 becomes 0/24. The empty components of :: pass through, which keeps both
		// colons.
		while (theZeros + 1 < theComponent.size() && theComponent[theZeros] == '0' &&
		       theComponent[theZeros + 1] != '/')
			++theZeros;
		theResult += theComponent.substr(theZeros);
		if (theEnd == std::string::npos)
			break;
		theResult += theSeparator;
		theStart = theEnd + 1;
	}
	return theResult;
}

bool xwIPAMRangePropertiesDialog::verifyADSite(const qvIPv6& inFrom, const qvIPv6& inTo, un32 inSiteID, bool inIsNew)
{
	if (!gConfig.hasADSites() || inheritanceNotEnforced())
		return true;
	xwIPAMRange theParent(0);
	if (!parentRange(inFrom, inTo, theParent))
		return true;
	if (inSiteID == kNoObjectID)
	{
		// Only a new range without a site, under a parent without one, brings the question; an
		// existing range left without a site passes silently.
		if (inIsNew && theParent.itsInheritedADSiteID == kNoObjectID)
			return qvDialogManager::askUser(std::string(kNotInADSiteQuestion));
		return true;
	}
	if (theParent.itsInheritedADSiteID != kNoObjectID && theParent.itsInheritedADSiteID != theParent.value2)
	{
		qvMessageReporter::reportMessage(qvMessageReporter::level_info, qvMessage(kSameADSiteAsParent));
		return false;
	}
	return true;
}

bool xwIPAMRangePropertiesDialog::verifyCloudNetwork(const qvIPv6& inFrom, const qvIPv6& inTo, un32 inCloudNetworkID,
                                                     const std::vector<qvIPRange>& inPools, bool inIsNew,
                                                     bool inCheckMove)
{
	if (!gConfig.hasCloudNetworks())
		return true;
	// For existing ranges the move check takes the place of the pool check. ID 0 and none name no
	// target network, so they pass; with the containing range in network 4, choosing 6 asks and
	// choosing 4 does not.
	if (!inIsNew && inCheckMove)
	{
		if (inCloudNetworkID == 0 || inCloudNetworkID == kNoObjectID)
			return true;
		xwIPAMRange theParent(0);
		if (parentRange(inFrom, inTo, theParent) && theParent.value3 != kNoObjectID && theParent.value3 != inCloudNetworkID)
			return qvDialogManager::askUser(std::string(kCloudNetworkMoveQuestion));
		return true;
	}
	if (inCloudNetworkID == kNoObjectID || !inIsNew || inPools.empty())
		return true;
	for (size_t i = 0; i < inPools.size(); ++i)
	{
		const qvIPRange& thePool = inPools[i];
		if (!thePool.from.isLegal() || !thePool.to.isLegal() || !(inFrom < thePool.from) || !(thePool.to < inTo))
		{
			qvMessageReporter::reportMessage(qvMessageReporter::level_error, qvMessage(kPoolOutsideSubnet));
			return false;
		}
		for (size_t j = i + 1; j < inPools.size(); ++j)
			if (qvIPv6::overlaps(thePool.from, thePool.to, inPools[j].from, inPools[j].to))
			{
				qvMessageReporter::reportMessage(
				    qvMessageReporter::level_error,
				    qvMessage(kPoolsOverlap, 'a', thePool.from.dottedFormat() + "-" + thePool.to.dottedFormat(), 'b',
				              inPools[j].from.dottedFormat() + "-" + inPools[j].to.dottedFormat()));
				return false;
			}
	}
	return true;
}
