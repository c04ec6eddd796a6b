/*
 * Shows the configured appliances as rows of a tree and decides which commands their selection
 * allows. A rebuild writes one row per cached appliance and stores only its id in the node;
 * sorting, overlay icons and the selection later use that id to fetch the appliance from the
 * configuration again. They therefore see its present state, which can be newer than the row's
 * text, and must cope with an id that is no longer cached. Command states start from the base list
 * and are then refined by the user's rights and the selected appliances.
 */
#include "engine/ManagerLists/xwManagerApplianceList.h"

#include <cstring>

#include "debug/qvInfoLog.h"
#include "engine/ManagerLists/xwManagerListRights.h"
#include "engine/xwAppliance.h"
#include "engine/xwConfiguration.h"
#include "engine/xwCustomFieldClipboard.h"
#include "users/xwUserInfo.h"

namespace
{
typedef xwManagerWindow w;

// The appliance of a row; a default (accessible, unset address) one when it is not cached.
xwAppliance applianceOfRow(xwTree::node* inNode)
{
	xwAppliance theAppliance;
	gConfig.getApplianceByID(xwManagerList::userDataAsID(inNode->userData), theAppliance);
	return theAppliance;
}

const char* applianceTypeText(un32 inType)
{
	switch (inType)
	{
	case xwAppliance::type_ddi:
		return "DDI";
	case xwAppliance::type_caching:
		return "Caching";
	case xwAppliance::type_unknown:
		return "Unknown";
	default:
		// A new type has to be added above. Where the assertion does not stop the program, the row
		// still gets a readable text.
		qvAssert(false);
		return "Unknown";
	}
}
}

// The order has to match the cells that update() joins with tabs. The entry with the null name
// ends the table.
const xwTree::columnInfo xwManagerApplianceList::kDefaultCols[] = {
    {"Name", 0xFFFFFFFF},
    {"Address", 80},
    {"Type", 80},
    {"Status", 80},
    {nullptr, 0},
};

xwManagerApplianceList::xwManagerApplianceList(xwManagerWindow* inWindow)
    : xwManagerList(inWindow, "appliances", objectType_appliance, kDefaultCols, "appliance", "appliances",
                    "ZNRQ:ManagerWindow:ApplianceTree")
{
	// The list can be built without a window; there is then nothing to register the command with.
	if (inWindow)
		inWindow->addHandledCommand(w::cmd_newAppliance, this);
}

bool xwManagerApplianceList::matches(bucketfilterType inType)
{
	return inType == w::bucketfilter_appliances || xwManagerList::matches(inType);
}

bool xwManagerApplianceList::supportsCommandInToolbar(commandType inCommand)
{
	return inCommand == w::cmd_history || xwManagerList::supportsCommandInToolbar(inCommand);
}

void xwManagerApplianceList::update()
{
	// The base goes first, as the rows below are added to the tree it leaves behind.
	xwManagerList::update();
	std::vector<vuzCustomField> theDefinitions;
	gConfig.getCustomFieldDefinition(objectType_appliance, theDefinitions);
	std::vector<xwAppliance> theAppliances;
	gConfig.getAppliances(theAppliances);
	for (const xwAppliance& theAppliance : theAppliances)
	{
		xwTree::node* const theNode = *itsTree->addNodes(nullptr, 1);
		// An address that is not set gives an empty cell rather than a formatted zero or invalid
		// one.
		const std::string theAddress = theAppliance.itsAddress.isLegal() ? theAppliance.itsAddress.dottedFormat(true) : "";
		theNode->setStr(theAppliance.itsName + "\t" + theAddress + "\t" + applianceTypeText(theAppliance.itsType) +
		                "\t" + theAppliance.getStateAsString() + "\t");
		// This id is the row's only link to its appliance; the lookups for selection, sorting and
		// overlay depend on it.
		theNode->userData = idAsUserData(theAppliance.itsID);
		theNode->icon = kIcon;
		if (!theAppliance.isAccessible())
		{
			theNode->color = xwTree::color_grey;
			theNode->inactive = true;
		}
	}
}

// Only meant for the main list, so the filter is not passed on to the base.
bool xwManagerApplianceList::getSelectedObjects(bool inIsInLeftHandList, xwTree::filter* inFilter,
                                                std::vector<un32>& outIDs)
{
	qvAssert(!inIsInLeftHandList);
	return xwManagerList::getSelectedObjects(inIsInLeftHandList, nullptr, outIDs);
}

// Selected rows whose appliance is no longer cached are skipped, so the result can be shorter than
// the selection. Returns false when nothing is left.
bool xwManagerApplianceList::getSelectedAppliances(std::vector<xwAppliance>& outAppliances)
{
	outAppliances.clear();
	xwTree::nodeVector theNodes;
	itsTree->getSelectedNodes(theNodes);
	for (xwTree::node* const theNode : theNodes)
	{
		xwAppliance theAppliance;
		if (gConfig.getApplianceByID(getObjID(theNode), theAppliance))
			outAppliances.push_back(theAppliance);
	}
	return !outAppliances.empty();
}

void xwManagerApplianceList::getEnabledCommands(commandMap& ioMap, bool inIsInLeftHandList, xwTree::filter* inFilter)
{
	qvAssert(!inFilter);
	const bool theAdmin = gUser.canAdminAppliances();
	// The left-hand list offers only the creation of an appliance, and the selection is not looked
	// at.
	if (inIsInLeftHandList)
	{
		setCommandEnable(ioMap, w::cmd_newAppliance, theAdmin);
		return;
	}
	xwManagerList::getEnabledCommands(ioMap, false, inFilter);
	// The general "new" command copies the state of the appliance one. Using find keeps a missing
	// entry from being added; it counts as disabled.
	const auto theNew = ioMap.find(w::cmd_newAppliance);
	ioMap[w::cmd_new] = theNew != ioMap.end() && theNew->second;
	std::vector<xwAppliance> theAppliances;
	getSelectedAppliances(theAppliances);
	getEnabledCommandsFor(theAppliances, ioMap);
}

void xwManagerApplianceList::getEnabledCommandsFor(const std::vector<xwAppliance>& inAppliances, commandMap& ioMap)
{
	const bool theAdmin = gUser.canAdminAppliances();
	setCommandEnable(ioMap, w::cmd_delete, !inAppliances.empty() && theAdmin);
	// These commands act on one appliance at a time, and initializing also requires that the
	// appliance still needs it.
	if (inAppliances.size() == 1)
	{
		setCommandEnable(ioMap, w::cmd_applianceCommand74, theAdmin);
		setCommandEnable(ioMap, w::cmd_applianceCommand73, theAdmin);
		setCommandEnable(ioMap, w::cmd_initialize, theAdmin && inAppliances.front().needsToBeInitialized());
	}
	if (inAppliances.empty())
		return;
	for (const xwAppliance& theAppliance : inAppliances)
	{
		setCommandEnable(ioMap, w::cmd_properties, theAppliance.isAccessible());
		setCommandEnable(ioMap, w::cmd_applianceCommand73, inAppliances.size() == 1 && theAdmin);
		setCommandEnable(ioMap, w::cmd_history, gUser.getFurtherPrivileges()[xwManagerListRights::kViewAllHistory] && theAdmin);
	}
	// Drilling down is allowed exactly when the properties are, so this has to be read after the
	// loop has settled them.
	const auto theProperties = ioMap.find(w::cmd_properties);
	setCommandEnable(ioMap, w::cmd_drillDown, theProperties != ioMap.end() && theProperties->second);
	setCommandEnable(ioMap, w::cmd_pasteCustomFields, gCustomFieldClipboard.canPaste(objectType_appliance));
}

bool xwManagerApplianceList::doCommand(commandType inCommand, bool inIsInLeftHandList, xwTree::filter* inBucketFilter)
{
	return xwManagerList::doCommand(inCommand, inIsInLeftHandList, inBucketFilter);
}

int xwManagerApplianceList::compareNodes(xwTree::node* inA, xwTree::node* inB, unsigned inColumn)
{
	if (inColumn != kAddressColumn)
		return xwManagerList::compareNodes(inA, inB, inColumn);
	const xwAppliance theA = applianceOfRow(inA);
	const xwAppliance theB = applianceOfRow(inB);
	return std::memcmp(theA.itsAddress.getAddress(), theB.itsAddress.getAddress(), 16);
}

// The warning for an inaccessible appliance takes precedence over any overlay of the base.
int xwManagerApplianceList::getOverlayIcon(xwTree::node* inNode)
{
	if (!applianceOfRow(inNode).isAccessible())
		return kWarningOverlayIcon;
	return xwManagerList::getOverlayIcon(inNode);
}

// The changed values are not applied row by row: if appliances have any custom field, the whole
// list is rebuilt, otherwise nothing happens.
void xwManagerApplianceList::updateCustomFields(const std::vector<vuzCustomFieldValuesObjectID>& inValues)
{
	if (gConfig.hasCustomFieldDefinition(objectType_appliance))
		doUpdate();
}
