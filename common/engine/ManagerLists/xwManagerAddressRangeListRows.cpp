// The rows of the address range list and of the scope list: the system columns a rebuild shows
// and the cells of one range.
#include <map>
#include <set>

#include "debug/qvInfoLog.h"
#include "engine/ManagerLists/xwListCheck.h"
#include "engine/ManagerLists/xwManagerAddressRangeList.h"
#include "engine/xwConfiguration.h"
#include "util/qvDateTime.h"
#include "util/qvStringUtils.h"

namespace
{
// All bits set means "no value" for the utilization figures and for the site and cloud network
// ids. Test for it before printing or looking up, or a cell would show 4294967295.
constexpr un32 kNone = 0xFFFFFFFF;
constexpr unsigned kSystemColumnWidth = 100;
constexpr unsigned kMonitoringColumnWidth = 50;
constexpr unsigned kUtilizationMinWidth = 100;
constexpr un8 kLineEndingsAsBlanks = 4;

const char* yesNo(bool inFlag)
{
	return inFlag ? "Yes" : "No";
}

// An empty setting counts as on, else its number decides.
bool rowSettingIsOn(const vuzSystemSettings& inSettings, const char* inName)
{
	// Text that is not a number falls back to 0 and so reads as off: "" is on, "1" is on, "0" and
	// "abc" are off.
	const std::string& theValue = inSettings.get(inName);
	return theValue.empty() || qvStringUtils::strToUn32Def(theValue.c_str(), 0) != 0;
}

// The set has already sorted the names and dropped duplicates, so two scopes on one server give
// its name once. An empty set gives an empty text.
std::string joinNames(const std::set<std::string>& inNames)
{
	std::string theText;
	for (const std::string& theName : inNames)
		theText += (theText.empty() ? "" : ", ") + theName;
	return theText;
}

}

// Settles once per rebuild which system columns exist. The flags set here also steer rangeToNode,
// so columns and cells stay in step. With inWithoutColumnWork the tree keeps its columns and no
// scopes are copied, but the flags are still read because the cells need them.
xwManagerAddressRangeList::treeUpdateHelper::treeUpdateHelper(xwManagerAddressRangeList* inList,
                                                              bool inWithoutColumnWork)
    : itsList(inList)
{
	const bool theScopeList = itsList->getObjectType() == objectType_dhcpScope;
	gConfig.getCustomFieldDefinition(objectType_range, itsCustomFieldDefinitions);
	vuzSystemSettings theSettings;
	{
		// The settings are copied under the same lock that covers the failover names, so both come
		// from one state of the configuration and the copy can be read after the unlock.
		gConfig.lock();
		theSettings = gConfig.itsSystemSettings;
		itsShowFailover = theScopeList && !gConfig.itsScopeFailoverRelationshipNames.empty();
		gConfig.unlock();
	}
	itsMonitorScopes = rowSettingIsOn(theSettings, "monitorDHCPScopes");
	itsVrfScanDisabled = rowSettingIsOn(theSettings, "disableVrfScan");
	itsHasADSites = gConfig.hasADSites();
	itsHasCloudNetworks = gConfig.hasCloudNetworks();
	itsShowDiscovery = !theScopeList && itsList->hasRouterScanningEnabled();

	xwTree* const theTree = itsList->getTree();
	if (!inWithoutColumnWork)
	{
		// The base added a column per definition; the built-in ones are static columns already.
		const unsigned theDefaultCount = itsList->getDefaultColCount();
		std::set<std::string> theBuiltIns;
		for (const vuzCustomField& theField : itsCustomFieldDefinitions)
			if (theField.flag1)
				theBuiltIns.insert(theField.name);
		// The index only advances when a column stays. Removing column 8 moves column 9 into its
		// place, and a plain counting loop would skip that one.
		for (unsigned theColumn = theDefaultCount; theColumn < theTree->countCols();)
		{
			const auto theName = theBuiltIns.find(theTree->getColName(theColumn));
			if (theName == theBuiltIns.end())
				++theColumn;
			else
			{
				theTree->removeColumn(theColumn);
				// Each built-in name removes one column only, so a later custom column of the same
				// name survives. Names still in the set after the loop had no column, which the
				// check below reports.
				theBuiltIns.erase(theName);
			}
		}
		if (!theBuiltIns.empty())
			xwListCheckFailed(__FILE__, __LINE__, "systemCFNames.empty()");

		// System columns go between the static columns and the custom ones. A hidden column does
		// not use up a position: with 8 static columns and no failover, Monitoring lands at 8 and
		// AD Site at 9.
		unsigned thePosition = theDefaultCount;
		const auto add = [&](const char* inName, unsigned inWidth, bool inShown) {
			if (inShown)
				theTree->addColumn(inName, inWidth, thePosition++);
		};
		// The order of these calls is the order in which rangeToNode appends its cells. A column
		// added, moved or made conditional here needs the same change there, or the later cells
		// appear under the wrong headings.
		add("Failover Relationship", kSystemColumnWidth, itsShowFailover);
		add("Monitoring", kMonitoringColumnWidth, itsMonitorScopes);
		add("AD Site", kSystemColumnWidth, itsHasADSites);
		add("Cloud Network", kSystemColumnWidth, itsHasCloudNetworks);
		for (const char* theName : {"Router Name", "Gateway", "Interface ID", "Interface Name",
		                            "Interface Description", "VLAN ID"})
			add(theName, kSystemColumnWidth, itsShowDiscovery);
		add("VRF Name", kSystemColumnWidth, itsShowDiscovery && !itsVrfScanDisabled);
		add("Creation Time", kSystemColumnWidth, itsShowDiscovery);

		if (theScopeList)
		{
			// Copies, taken under the cache's lock: a reload may replace the instances meanwhile.
			gConfig.lock();
			// Keyed by range id with repeats allowed, as one range can have a scope on several
			// servers. Each row then finds its scopes here without going back to the
			// configuration.
			for (const xwScope& theScope : gConfig.itsScopes)
				itsScopesByRange.emplace(theScope.ipRangeID, theScope);
			gConfig.unlock();
		}
	}
	// The index is compared with the column count first, so a list without that column is left
	// alone.
	if (itsList->getUtilizationColumn() < theTree->countCols())
		theTree->setMinColWidth(itsList->getUtilizationColumn(), kUtilizationMinWidth);
}

// Serves a row from the copies made by the constructor, or from the configuration when there are
// none. Once copies exist, a range id that is not among them simply has no scopes; the
// configuration is not asked again.
void xwManagerAddressRangeList::treeUpdateHelper::getScopesByRangeID(un32 inRangeID,
                                                                     std::vector<xwScope>& outScopes) const
{
	outScopes.clear();
	if (itsScopesByRange.empty())
	{
		gConfig.getScopesByRangeID(inRangeID, outScopes);
		return;
	}
	const auto theRange = itsScopesByRange.equal_range(inRangeID);
	for (auto theEntry = theRange.first; theEntry != theRange.second; ++theEntry)
		outScopes.push_back(theEntry->second);
}

// Remembers each name after the first lookup, since many rows can share a site. An empty answer is
// remembered too, so an id without a name is looked up only once per helper.
std::string xwManagerAddressRangeList::treeUpdateHelper::siteName(un32 inSiteID)
{
	const auto theEntry = itsSiteNames.find(inSiteID);
	if (theEntry != itsSiteNames.end())
		return theEntry->second;
	return itsSiteNames[inSiteID] = gConfig.getADSiteName(inSiteID, true);
}

std::string xwManagerAddressRangeList::treeUpdateHelper::cloudNetworkName(un32 inNetworkID)
{
	const auto theEntry = itsCloudNetworkNames.find(inNetworkID);
	if (theEntry != itsCloudNetworkNames.end())
		return theEntry->second;
	return itsCloudNetworkNames[inNetworkID] = gConfig.getCloudNetworkName(inNetworkID, true);
}

// Sums up the scopes of one range in a single row: the server and superscope texts, the failover
// names, and whether the row is grey or stands for several instances.
void xwManagerAddressRangeList::treeUpdateHelper::scopeCells(const xwIPAMRange& inRange, std::string& outServer,
                                                             std::string& outSuperscope,
                                                             std::set<std::string>& outFailoverNames,
                                                             bool& outGreyed, bool& outSeveral) const
{
	std::vector<xwScope> theScopes;
	getScopesByRangeID(inRange.rangeId, theScopes);
	// One enabled scope is enough to clear this. With no scopes it stays true and the row is
	// greyed.
	bool theAllDisabled = true;
	// A split scope needs at least two scopes, and each server that is found must support it. A
	// server that is not found adds no name and leaves this flag as it was.
	bool theSplitCapable = theScopes.size() > 1;
	std::set<std::string> theEnabled;
	std::set<std::string> theDisabled;
	std::set<std::string> theSuperscopes;
	for (const xwScope& theScope : theScopes)
	{
		theAllDisabled = theAllDisabled && theScope.enabled == 0;
		xwDHCPServer theServer;
		if (gConfig.getDHCPServerByID(theScope.dhcpServerID, theServer))
		{
			(theScope.enabled != 0 ? theEnabled : theDisabled).insert(theServer.getName());
			theSplitCapable = theSplitCapable && theServer.supportsSplitScopes();
		}
		std::string theName;
		if (itsShowFailover && gConfig.getScopeFailoverRelationshipName(theScope.scopeInstanceID, theName))
			outFailoverNames.insert(theName);
		if (!theScope.superscope.empty())
			theSuperscopes.insert(theScope.superscope);
	}
	// The first match wins, so scopes in a failover relationship are labelled as such even when
	// their servers could also split a scope. A single scope shows the bare server text.
	std::string theTemplate;
	if (theScopes.size() == 1)
		theTemplate = "$s";
	else if (!outFailoverNames.empty())
		theTemplate = "Failover ($s)";
	else if (theSplitCapable)
		theTemplate = "Split scope ($s)";
	else
		theTemplate = "Multiple instances ($s)";
	std::string theServers = joinNames(theEnabled);
	// Enabled servers come first: A and B enabled with C disabled gives "A, B, disabled on C",
	// while C alone gives "Disabled on C". The template is put around this afterwards, as in
	// "Split scope (A, disabled on C)".
	if (!theDisabled.empty())
		theServers = theEnabled.empty() ? "Disabled on " + joinNames(theDisabled)
		                                : theServers + ", disabled on " + joinNames(theDisabled);
	outServer = qvStringUtils::replaceParam(theTemplate, 's', theServers);
	outSuperscope = joinNames(theSuperscopes);
	outGreyed = theAllDisabled;
	outSeveral = theScopes.size() > 1;
}

// Builds the row as one tab-separated text with a cell for every column the constructor decided
// on. An empty value still needs its tab, otherwise the cells after it move one column to the
// left.
void xwManagerAddressRangeList::treeUpdateHelper::rangeToNode(const xwIPAMRange& inRange, xwTree::node* inNode)
{
	const bool theScopeList = itsList->getObjectType() == objectType_dhcpScope;
	switch (inRange.rangeType)
	{
	case 1:
		inNode->icon = 7;
		break;
	case 2:
		inNode->icon = 15;
		break;
	default:
		inNode->icon = 9;
		break;
	}

	std::string theFree;
	std::string theUtilization;
	// The count is shown only together with the percentage: 40 and 150 give "40%" and "150", but
	// without a percentage both cells stay empty.
	if (inRange.utilization2 != kNone)
	{
		theUtilization = std::to_string(inRange.utilization2) + "%";
		if (inRange.utilization1 != kNone)
			theFree = std::to_string(inRange.utilization1);
	}

	// The custom-field cells: the built-in ones fill the static Title and Description columns.
	std::map<un32, std::string> theValues;
	for (const vuzCustomFieldValue& theValue : inRange.itsCustomFields)
		theValues[theValue.fieldId] = theValue.value;
	std::string theBuiltInPart;
	std::string theCustomPart;
	unsigned theBuiltInCount = 0;
	for (const vuzCustomField& theField : itsCustomFieldDefinitions)
	{
		const auto theValue = theValues.find(theField.fieldId);
		// A field without a value still yields an empty cell, which keeps the following custom
		// fields under their own headings.
		std::string theText = theValue == theValues.end() ? std::string() : theValue->second;
		if (theField.multiLine)
			qvStringUtils::convertLineEndings(theText, kLineEndingsAsBlanks, false);
		if (theField.flag1)
		{
			theBuiltInPart += theText + '\t';
			++theBuiltInCount;
		}
		else
			theCustomPart += theText + '\t';
	}
	// There are two static columns for built-in fields, so any other count would shift the cells
	// behind them.
	if (theBuiltInCount != 2)
		xwListCheckFailed(__FILE__, __LINE__, "countBuiltIns == 2");
	if (!theCustomPart.empty())
		theCustomPart.pop_back();

	std::string theText = inRange.itsTitle + '\t';
	bool theGreyed = false;
	std::set<std::string> theFailoverNames;
	if (!theScopeList)
	{
		static const char* const kKinds[] = {"Range", "Scope", "Container"};
		// The bound keeps an unknown type from reading past the table; its cell stays empty.
		theText += std::string(inRange.rangeType <= 2 ? kKinds[inRange.rangeType] : "") + '\t';
		theGreyed = inRange.rangeType == 0 && inRange.locked;
	}
	else
	{
		std::string theServer;
		std::string theSuperscope;
		bool theSeveral = false;
		// The grey state comes from the scopes here, not from the lock as in the range list.
		// Several instances also replace the icon chosen by type above.
		scopeCells(inRange, theServer, theSuperscope, theFailoverNames, theGreyed, theSeveral);
		theText += theServer + '\t' + theSuperscope + '\t';
		if (theSeveral)
			inNode->icon = 8;
	}
	theText += std::string(yesNo(inRange.itsFlag7)) + '\t' + theFree + '\t' + theUtilization + '\t';
	theText += theBuiltInPart;
	if (itsShowFailover)
		theText += joinNames(theFailoverNames) + '\t';
	if (itsMonitorScopes)
		theText += std::string(yesNo(inRange.itsFlag8)) + '\t';
	if (itsHasADSites)
	{
		// Own 5 and effective 5 show the plain name; own unset and effective 5 add " (inherited)".
		// Without an effective site, the range's own one is shown if it is set.
		const un32 theEffective = inRange.itsInheritedADSiteID;
		const un32 theOwn = inRange.value2;
		std::string theSite;
		if (theEffective == kNone)
			theSite = theOwn == kNone ? std::string() : siteName(theOwn);
		else
		{
			theSite = siteName(theEffective);
			// Checked before the suffix is added, because afterwards the text could no longer be
			// empty.
			if (theSite.empty())
				xwListCheckFailed(__FILE__, __LINE__, "!adSiteName.empty()");
			if (theOwn != theEffective)
				theSite += " (inherited)";
		}
		theText += theSite + '\t';
	}
	if (itsHasCloudNetworks)
		theText += (inRange.value3 == kNone ? std::string() : cloudNetworkName(inRange.value3)) + '\t';
	if (itsShowDiscovery)
	{
		std::string theRouter, theGateway, theInterfaceID, theInterfaceName, theDescription, theVLAN, theVRF;
		bool theFirst = true;
		bool theDescriptionAdded = false;
		bool theVLANAdded = false;
		bool theVRFAdded = false;
		for (const vuzNetworkDiscoveryInfo& theRecord : inRange.discovery)
		{
			// Router, gateway, interface id and interface name get a comma for every further
			// record, even when a value is empty, so the nth entries of these four cells belong to
			// the same record.
			if (!theFirst)
			{
				theRouter += ", ";
				theGateway += ", ";
				theInterfaceID += ", ";
				theInterfaceName += ", ";
				if (theVLANAdded)
					theVLAN += ", ";
				if (theDescriptionAdded)
					theDescription += ", ";
				if (theVRFAdded)
					theVRF += ", ";
			}
			theFirst = false;
			theRouter += theRecord.text1;
			theGateway += theRecord.address.dottedFormat(true);
			theInterfaceID += std::to_string(theRecord.value1);
			theInterfaceName += theRecord.text2;
			theDescription += theRecord.text3;
			theDescriptionAdded = !theRecord.text3.empty();
			if (theRecord.value2 != 0)
				theVLAN += std::to_string(theRecord.value2);
			theVLANAdded = theRecord.value2 != 0;
			theVRF += theRecord.text4;
			theVRFAdded = !theRecord.text4.empty();
		}
		theText += theRouter + '\t' + theGateway + '\t' + theInterfaceID + '\t' + theInterfaceName + '\t' +
		           theDescription + '\t' + theVLAN + '\t';
		// The VRF cell is left out under the same condition as its column, so Creation Time stays
		// in place.
		if (!itsVrfScanDisabled)
			theText += theVRF + '\t';
		theText += (!inRange.time.empty() ? inRange.time.asString(qvDate::format_auto, true, false, true) : std::string()) + '\t';
	}
	// The text ends in a tab here. Custom cells need it as their separator; without custom columns
	// it would open a surplus cell and is removed.
	if (itsCustomFieldDefinitions.size() > theBuiltInCount)
		theText += theCustomPart;
	else if (!theText.empty())
		theText.pop_back();
	inNode->setStr(theText);
	inNode->userData = idAsUserData(inRange.rangeId);
	inNode->expanded = false;
	inNode->inactive = theGreyed;
	inNode->color = theGreyed ? xwTree::color_grey : xwTree::color_normal;
}
