/*
 * Shows the cached cloud services as rows and decides which commands apply to them, from the
 * user's cloud administration right and from the rights of each service. Rows hold service IDs,
 * and the service is fetched from gConfig again whenever its rights, name or type are needed. In
 * the left-hand list the service is derived from the bucket's filter, directly or by way of a
 * subscription. Removal first builds a question that fits the services chosen, then hands the IDs
 * and the question to the shared cloud helper.
 */
#include "engine/ManagerLists/xwManagerCloudList.h"

#include "controllers/xwCustomFieldUtil.h"
#include "debug/qvInfoLog.h"
#include "engine/ManagerLists/xwCloudListRules.h"
#include "engine/ManagerLists/xwManagerListRights.h"
#include "engine/ManagerLists/xwManagerCloudAccountSubscriptionList.h"
#include "engine/ManagerLists/xwManagerCloudNetworkList.h"
#include "engine/ManagerLists/xwManagerZoneList.h"
#include "engine/xwConfiguration.h"
#include "users/xwUserInfo.h"
#include "util/qvStringUtils.h"

namespace
{
typedef xwManagerWindow w;

const char* enabledText(bool inEnabled)
{
	return inEnabled ? "Enabled" : "Disabled";
}

// The service by ID; an empty one (all rights false) when it is no longer cached.
xwCloudService cachedService(un32 inID)
{
	xwCloudService theService;
	gConfig.getCloudService(inID, theService);
	return theService;
}

// Neither OpenStack nor CloudStack: removing it takes its DNS service and zones along.
bool removesDNSService(const xwCloudService& inService)
{
	// Stated as an exclusion, so a cloud type added later counts as one whose DNS service goes too
	// until it is named here.
	const vuzCloudType theType = inService.getCloudType();
	return theType != cloudType_openStack && theType != cloudType_cloudStack;
}
}

// update() writes its tab-separated text in this order, so a column added or moved here must be
// added or moved there. The null name ends the table.
const xwTree::columnInfo xwManagerCloudList::kDefaultCols[] = {
    {"Name", 0xFFFFFFFF},
    {"Type", 100},
    {"DNS Enabled", 0xFFFFFFFF},
    {"IPAM Enabled", 0xFFFFFFFF},
    {nullptr, 0},
};

xwManagerCloudList::xwManagerCloudList(xwManagerWindow* inWindow)
    : xwManagerList(inWindow, "Cloud Services", objectType_cloudService, kDefaultCols, "cloud service",
                    "cloud services", "ZNRQ:ManagerWindow:CloudServiceTree")
{
	// The list can be built without a window; there is then nothing to register the command with.
	if (inWindow)
		inWindow->addHandledCommand(w::cmd_newCloudService, this);
}

bool xwManagerCloudList::matches(bucketfilterType inType)
{
	return inType == w::bucketfilter_cloud || xwManagerList::matches(inType);
}

bool xwManagerCloudList::supportsCommandInToolbar(commandType inCommand)
{
	return inCommand == w::cmd_history || xwManagerList::supportsCommandInToolbar(inCommand);
}

void xwManagerCloudList::update()
{
	xwManagerList::update();
	std::vector<vuzCustomField> theDefinitions;
	gConfig.getCustomFieldDefinition(objectType_cloudService, theDefinitions);
	std::vector<xwCloudService> theServices;
	gConfig.getCloudServices(theServices);
	// Leaves before addNodes, so it is not asked for zero rows.
	if (theServices.empty())
		return;
	auto theRow = itsTree->addNodes(nullptr, static_cast<unsigned>(theServices.size()));
	for (const xwCloudService& theService : theServices)
	{
		xwTree::node* const theNode = *theRow++;
		// The two flags become words in the DNS and IPAM columns: a service with DNS on and IPAM
		// off gives "Enabled", a tab, then "Disabled". Custom fields follow the four fixed
		// columns.
		theNode->setStr(theService.itsName + "\t" + theService.getCloudTypeName() + "\t" +
		                enabledText(theService.dnsEnabled()) + "\t" + enabledText(theService.ipamEnabled()) + "\t" +
		                xwCustomFieldUtil::buildString(theDefinitions, theService.itsCustomFields, '\t'));
		theNode->userData = idAsUserData(theService.cloudServiceID);
		theNode->icon = kIcon;
	}
}

// Three kinds of filter lead to a service. A service filter names it outright, while a
// subscription filter needs two lookups: subscription 7 with itsCloudServiceID 3 gives service 3,
// and the result is false if either one is not cached. A null or different filter gives false.
bool xwManagerCloudList::getCloudServiceForFilter(xwTree::filter* inFilter, xwCloudService& outService)
{
	if (!inFilter)
		return false;
	if (const auto* const theSubscriptionFilter =
	        dynamic_cast<const xwManagerCloudNetworkList::filterByCloudAccountSubscriptionID*>(inFilter))
	{
		xwCloudAccountSubscription theSubscription;
		return gConfig.getCloudAccountSubscription(theSubscriptionFilter->getID(), theSubscription) &&
		       gConfig.getCloudService(theSubscription.itsCloudServiceID, outService);
	}
	if (const auto* const theServiceFilter =
	        dynamic_cast<const xwManagerCloudAccountSubscriptionList::filterByCloudServiceID*>(inFilter))
		return gConfig.getCloudService(theServiceFilter->getID(), outService);
	if (const auto* const theServerFilter = dynamic_cast<const xwManagerZoneList::filterByServerID*>(inFilter))
	{
		std::vector<xwCloudAccountSubscription> theSubscriptions;
		gConfig.getCloudAccountSubscriptions(theSubscriptions);
		// The first subscription with this DNS server settles the answer. If its service is not
		// cached the result is false, and no later subscription is tried.
		for (const xwCloudAccountSubscription& theSubscription : theSubscriptions)
			if (theSubscription.itsDNSServerID == theServerFilter->getServerID())
				return gConfig.getCloudService(theSubscription.itsCloudServiceID, outService);
		return false;
	}
	return false;
}

bool xwManagerCloudList::getSelectedObjects(bool inIsInLeftHandList, xwTree::filter* inFilter,
                                            std::vector<un32>& outIDs)
{
	// The lambda takes the ID from the service found, not from the filter, because the filter may
	// hold the ID of a subscription or a server.
	return xwCloudListRules::getSelectedObjects(*this, inIsInLeftHandList, inFilter,
	                                            [](xwTree::filter* inBucketFilter, un32& outID) {
		                                            xwCloudService theService;
		                                            if (!getCloudServiceForFilter(inBucketFilter, theService))
			                                            return false;
		                                            outID = theService.cloudServiceID;
		                                            return true;
	                                            },
	                                            outIDs);
}

void xwManagerCloudList::getEnabledCommands(commandMap& ioMap, bool inIsInLeftHandList, xwTree::filter* inFilter)
{
	// This right belongs to the user and covers creating and removing; properties and history
	// depend on the single service.
	const bool theManage = gUser.canAdminCloud();
	if (inIsInLeftHandList)
	{
		// A left-hand bucket without a filter points to no service, so creating one is the sole
		// command set.
		if (!inFilter)
		{
			setCommandEnable(ioMap, w::cmd_newCloudService, theManage);
			return;
		}
		// Set before the lookup, so it applies to a filtered bucket even when no service is found
		// behind it.
		setCommandEnable(ioMap, w::cmd_accessControl, true);
		xwCloudService theService;
		if (getCloudServiceForFilter(inFilter, theService))
		{
			setCommandEnable(ioMap, w::cmd_properties, theService.canEditProperties());
			setCommandEnable(ioMap, w::cmd_history, theService.canViewHistory());
			setCommandEnable(ioMap, w::cmd_delete, theManage);
		}
		return;
	}
	xwManagerList::getEnabledCommands(ioMap, false, inFilter);
	std::vector<un32> theIDs;
	getSelectedObjects(false, inFilter, theIDs);
	if (!theIDs.empty())
	{
		setCommandEnable(ioMap, w::cmd_accessControl, true);
		// Removal from the rows needs an unfiltered list as well as the right. An administrator
		// with two rows selected gets it with a null inFilter and does not get it with the same
		// rows under a filter.
		setCommandEnable(ioMap, w::cmd_delete, theManage && !inFilter);
		// One service can be opened and edited; for several, just the history right of each is
		// passed on.
		if (theIDs.size() == 1)
		{
			const xwCloudService theService = cachedService(theIDs.front());
			setCommandEnable(ioMap, w::cmd_open, true);
			setCommandEnable(ioMap, w::cmd_properties, theService.canEditProperties());
			setCommandEnable(ioMap, w::cmd_history, xwManagerListRights::historyAllowed(theService.canViewHistory()));
		}
		else
			for (const un32 theID : theIDs)
				setCommandEnable(ioMap, w::cmd_history,
				                 xwManagerListRights::historyAllowed(cachedService(theID).canViewHistory()));
	}
	// Outside the selection test because creating a service needs no selected row.
	setCommandEnable(ioMap, w::cmd_newCloudService, theManage);
	// Both pairings follow the lines that set cmd_newCloudService and cmd_open, so they work with
	// the final states.
	xwCloudListRules::mirror(ioMap, w::cmd_new, w::cmd_newCloudService);
	xwCloudListRules::mirror(ioMap, w::cmd_drillDown, w::cmd_open);
}

bool xwManagerCloudList::doCommand(commandType inCommand, bool inIsInLeftHandList, xwTree::filter* inBucketFilter)
{
	// For a left-hand bucket this is the service behind its filter, so history, removal and access
	// control work the same from either side.
	std::vector<un32> theIDs;
	getSelectedObjects(inIsInLeftHandList, inBucketFilter, theIDs);
	switch (inCommand)
	{
	case w::cmd_history:
		xwCloudListRules::openHistoryWindows(itsManagerWindow, objectType_cloudService, theIDs);
		return xwManagerList::doCommand(inCommand, inIsInLeftHandList, inBucketFilter);
	case w::cmd_open:
		qvAssert(!inIsInLeftHandList);
		// Opening acts on a single service and needs a bucket for it; otherwise the window does
		// not switch. The base class receives the command either way.
		if (theIDs.size() == 1)
			if (xwManagerBucket* const theBucket = getBucketForCloudService(theIDs.front()))
				itsManagerWindow->switchToBucket(theBucket);
		return xwManagerList::doCommand(inCommand, inIsInLeftHandList, inBucketFilter);
	case w::cmd_delete:
		// The command counts as handled whether or not anything is removed, since the removal
		// reports nothing back.
		doRemoveCloudServices(theIDs);
		return true;
	case w::cmd_properties:
		qvAssert(theIDs.size() == 1);
		return true;
	case w::cmd_accessControl:
		// The dialog is skipped for an empty selection, but the base class still gets the command.
		if (!theIDs.empty())
			itsManagerWindow->doAccessControlDialog(objectType_cloudService, theIDs);
		return xwManagerList::doCommand(inCommand, inIsInLeftHandList, inBucketFilter);
	case w::cmd_new:
	case w::cmd_newCloudService:
		return true;
	default:
		return xwManagerList::doCommand(inCommand, inIsInLeftHandList, inBucketFilter);
	}
}

xwManagerBucket* xwManagerCloudList::getBucketForCloudService(un32 inCloudServiceID) const
{
	return xwCloudListRules::findObjectBucket<xwManagerCloudAccountSubscriptionList::filterByCloudServiceID>(
	    *itsManagerWindow, objectType_cloudService, inCloudServiceID);
}

// Picks the question according to what will be lost. One service is named in it, and a service
// that is no longer cached ends the method without a question. For several, one service that takes
// its DNS service along is enough for the stronger wording: with OpenStack, AWS and CloudStack
// selected, the loop passes the first, changes the text at the second and stops.
void xwManagerCloudList::doRemoveCloudServices(const std::vector<un32>& inIDs)
{
	if (inIDs.empty())
		return;
	std::string theQuestion = "Are you sure you want to remove the selected cloud services?";
	if (inIDs.size() == 1)
	{
		xwCloudService theService;
		if (!gConfig.getCloudService(inIDs.front(), theService))
			return;
		const std::string theName = qvStringUtils::quoteString(theService.itsName);
		theQuestion = removesDNSService(theService)
		                  ? "Removing a cloud service also removes its associated DNS service and zones. Are you sure "
		                    "you want to remove the cloud service " + theName + "?"
		                  : "Are you sure you want to remove the cloud service " + theName + "?";
	}
	else
		for (const un32 theID : inIDs)
		{
			xwCloudService theService;
			// Reached for each ID up to the first one that brings the DNS warning; a service
			// missing among these ends the removal of the whole selection.
			if (!gConfig.getCloudService(theID, theService))
				return;
			if (removesDNSService(theService))
			{
				theQuestion = "Removing cloud services also removes its associated DNS services and zones. Are you "
				              "sure you want to remove the selected cloud services?";
				break;
			}
		}
	xwCloudListRules::removeObjects(itsManagerWindow, objectType_cloudService, inIDs, theQuestion);
}
