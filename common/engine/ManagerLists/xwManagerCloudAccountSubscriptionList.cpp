/*
 * Fills the tree with one row per cached subscription and keeps just the subscription's ID in the
 * row. Filters, command rights and the status line go back to gConfig with that ID, so they see
 * the cache as it is now and must cope with a subscription that has left it. A command starts from
 * getSelectedObjects, which yields the selected rows or, for the left-hand list, the subscription
 * that getCloudAccountSubscriptionForFilter finds behind the bucket's filter. Opening a
 * subscription switches the window to the bucket that is filtered by its ID.
 */
#include "engine/ManagerLists/xwManagerCloudAccountSubscriptionList.h"

#include "controllers/xwCustomFieldUtil.h"
#include "debug/qvInfoLog.h"
#include "engine/ManagerLists/xwCloudListRules.h"
#include "engine/ManagerLists/xwManagerListRights.h"
#include "engine/ManagerLists/xwManagerCloudNetworkList.h"
#include "engine/ManagerLists/xwManagerZoneList.h"
#include "engine/xwConfiguration.h"

namespace
{
typedef xwManagerWindow w;

// The subscription by ID; an empty one (no rights) when it is no longer cached.
xwCloudAccountSubscription cachedSubscription(un32 inID)
{
	xwCloudAccountSubscription theSubscription;
	gConfig.getCloudAccountSubscription(inID, theSubscription);
	return theSubscription;
}
}

std::string getCloudSingularStatusStr(vuzCloudType inType)
{
	switch (inType)
	{
	case cloudType_aws:
		return "AWS cloud account";
	case cloudType_azure:
		return "Azure subscription";
	default:
		return "cloud account subscription";
	}
}

std::string getCloudPluralStatusStr(vuzCloudType inType)
{
	return getCloudSingularStatusStr(inType) + "s";
}

const xwTree::columnInfo xwManagerCloudAccountSubscriptionList::kDefaultCols[] = {
    {"Name", 0xFFFFFFFF},
    {"Alias", 0xFFFFFFFF},
    {nullptr, 0},
};

// Looks the subscription up again for each row tested. A row whose subscription is no longer
// cached fails the lookup and does not pass, whatever service it belonged to.
bool xwManagerCloudAccountSubscriptionList::filterByCloudServiceID::matches(xwTree::node* inNode)
{
	xwCloudAccountSubscription theSubscription;
	return gConfig.getCloudAccountSubscription(xwManagerList::userDataAsID(inNode->userData), theSubscription) &&
	       theSubscription.itsCloudServiceID == itsCloudServiceID;
}

xwManagerCloudAccountSubscriptionList::xwManagerCloudAccountSubscriptionList(xwManagerWindow* inWindow)
    : xwManagerList(inWindow, "Cloud Account Subscriptions", objectType_cloudAccountSubscription, kDefaultCols,
                    "cloud account subscription", "cloud account subscriptions",
                    "ZNRQ:ManagerWindow:CloudAccountSubscriptionTree")
{
}

bool xwManagerCloudAccountSubscriptionList::matches(bucketfilterType inType)
{
	return inType == w::bucketfilter_cloud || xwManagerList::matches(inType);
}

bool xwManagerCloudAccountSubscriptionList::supportsCommandInToolbar(commandType inCommand)
{
	return inCommand == w::cmd_history || xwManagerList::supportsCommandInToolbar(inCommand);
}

void xwManagerCloudAccountSubscriptionList::update()
{
	xwManagerList::update();
	std::vector<vuzCustomField> theDefinitions;
	gConfig.getCustomFieldDefinition(objectType_cloudAccountSubscription, theDefinitions);
	std::vector<xwCloudAccountSubscription> theSubscriptions;
	gConfig.getCloudAccountSubscriptions(theSubscriptions);
	if (theSubscriptions.empty())
		return;
	// Asks for exactly as many rows as there are subscriptions, since the loop below moves theRow
	// on once per subscription without testing for an end.
	auto theRow = itsTree->addNodes(nullptr, static_cast<unsigned>(theSubscriptions.size()));
	for (const xwCloudAccountSubscription& theSubscription : theSubscriptions)
	{
		xwTree::node* const theNode = *theRow++;
		// Tabs separate the columns, so the order must follow kDefaultCols: name, alias, then the
		// custom fields in the order of their definitions. An empty alias still keeps its tab,
		// otherwise the custom fields would move one column to the left.
		theNode->setStr(theSubscription.itsName + "\t" + theSubscription.getDetailField("alias") + "\t" +
		                xwCustomFieldUtil::buildString(theDefinitions, theSubscription.itsCustomFields, '\t'));
		// The filters and the selection read this ID back, so it must be the subscription's own ID
		// and not its service's.
		theNode->userData = idAsUserData(theSubscription.itsID);
		theNode->icon = kIcon;
	}
}

// Sets the names the base class is to use before asking it for the text. With an Azure
// subscription in the first visible row the names become "Azure subscription" and "Azure
// subscriptions", even if AWS accounts follow. With no visible row, or one that is not cached, the
// names are left as they were.
std::string xwManagerCloudAccountSubscriptionList::getStatusString()
{
	if (itsTree->size() != 0)
		if (xwTree::node* const theFirst = itsTree->getNthVisibleChild(nullptr, 0))
		{
			const un32 theID = getObjID(theFirst);
			xwCloudAccountSubscription theSubscription;
			if (theID != qvObjReference::kUndefinedID && gConfig.getCloudAccountSubscription(theID, theSubscription))
			{
				const vuzCloudType theType = theSubscription.getCloudType();
				setStatusSingularName(getCloudSingularStatusStr(theType));
				setStatusPluralName(getCloudPluralStatusStr(theType));
			}
		}
	return xwManagerList::getStatusString();
}

// Returns false for a null filter and for a filter of another kind. A DNS server filter carries no
// subscription ID, so the cached subscriptions are searched for the server: with server 5, the
// first one whose itsDNSServerID is 5 is taken, and later ones with the same server are not looked
// at.
bool xwManagerCloudAccountSubscriptionList::getCloudAccountSubscriptionForFilter(
    xwTree::filter* inFilter, xwCloudAccountSubscription& outSubscription)
{
	if (!inFilter)
		return false;
	if (const auto* const theSubscriptionFilter =
	        dynamic_cast<const xwManagerCloudNetworkList::filterByCloudAccountSubscriptionID*>(inFilter))
		return gConfig.getCloudAccountSubscription(theSubscriptionFilter->getID(), outSubscription);
	if (const auto* const theServerFilter = dynamic_cast<const xwManagerZoneList::filterByServerID*>(inFilter))
	{
		std::vector<xwCloudAccountSubscription> theSubscriptions;
		gConfig.getCloudAccountSubscriptions(theSubscriptions);
		for (const xwCloudAccountSubscription& theSubscription : theSubscriptions)
			if (theSubscription.itsDNSServerID == theServerFilter->getServerID())
			{
				outSubscription = theSubscription;
				return true;
			}
	}
	return false;
}

bool xwManagerCloudAccountSubscriptionList::getSelectedObjects(bool inIsInLeftHandList, xwTree::filter* inFilter,
                                                               std::vector<un32>& outIDs)
{
	// The lambda lets the shared helper turn a bucket's filter into a subscription ID; returning
	// false tells it that the bucket stands for none.
	return xwCloudListRules::getSelectedObjects(*this, inIsInLeftHandList, inFilter,
	                                            [](xwTree::filter* inBucketFilter, un32& outID) {
		                                            xwCloudAccountSubscription theSubscription;
		                                            if (!getCloudAccountSubscriptionForFilter(inBucketFilter,
		                                                                                      theSubscription))
			                                            return false;
		                                            outID = theSubscription.itsID;
		                                            return true;
	                                            },
	                                            outIDs);
}

void xwManagerCloudAccountSubscriptionList::getEnabledCommands(commandMap& ioMap, bool inIsInLeftHandList,
                                                               xwTree::filter* inFilter)
{
	// In the left-hand list the rights come from the subscription behind the bucket, and the base
	// class is not asked. A bucket without a filter, or with one that leads to no subscription,
	// leaves the map untouched.
	if (inIsInLeftHandList)
	{
		xwCloudAccountSubscription theSubscription;
		if (inFilter && getCloudAccountSubscriptionForFilter(inFilter, theSubscription))
		{
			setCommandEnable(ioMap, w::cmd_properties, theSubscription.canEditProperties());
			setCommandEnable(ioMap, w::cmd_history, xwManagerListRights::historyAllowed(theSubscription.canViewHistory()));
		}
		return;
	}
	xwManagerList::getEnabledCommands(ioMap, false, inFilter);
	std::vector<un32> theIDs;
	getSelectedObjects(false, inFilter, theIDs);
	// Open and properties need exactly one subscription. With two or more selected, just history
	// is set here, from the right of each one in turn.
	if (theIDs.size() == 1)
	{
		const xwCloudAccountSubscription theSubscription = cachedSubscription(theIDs.front());
		setCommandEnable(ioMap, w::cmd_open, true);
		setCommandEnable(ioMap, w::cmd_properties, theSubscription.canEditProperties());
		setCommandEnable(ioMap, w::cmd_history, xwManagerListRights::historyAllowed(theSubscription.canViewHistory()));
	}
	else
		for (const un32 theID : theIDs)
			setCommandEnable(ioMap, w::cmd_history,
			                 xwManagerListRights::historyAllowed(cachedSubscription(theID).canViewHistory()));
	// Comes last so that cmd_open already has its final state when the two commands are paired.
	xwCloudListRules::mirror(ioMap, w::cmd_drillDown, w::cmd_open);
}

bool xwManagerCloudAccountSubscriptionList::doCommand(commandType inCommand, bool inIsInLeftHandList,
                                                      xwTree::filter* inBucketFilter)
{
	// Collected before the switch because the cases share it; it may be empty, so each case that
	// acts on a single subscription checks first.
	std::vector<un32> theIDs;
	getSelectedObjects(inIsInLeftHandList, inBucketFilter, theIDs);
	switch (inCommand)
	{
	case w::cmd_history:
		// After opening the windows the command still goes to the base class, whose result is
		// returned.
		xwCloudListRules::openHistoryWindows(itsManagerWindow, objectType_cloudAccountSubscription, theIDs);
		return xwManagerList::doCommand(inCommand, inIsInLeftHandList, inBucketFilter);
	case w::cmd_open:
		qvAssert(!inIsInLeftHandList);
		// A subscription without a bucket gives null and the window stays where it is; the base
		// class gets the command in either case.
		if (theIDs.size() == 1)
			if (xwManagerBucket* const theBucket = getBucketForCloudAccountSubscription(theIDs.front()))
				itsManagerWindow->switchToBucket(theBucket);
		return xwManagerList::doCommand(inCommand, inIsInLeftHandList, inBucketFilter);
	case w::cmd_properties:
		qvAssert(theIDs.size() == 1);
		// front() needs an element, so the empty test stands beside the assertion instead of
		// relying on it.
		if (!theIDs.empty())
			doAddEditCloudAccountSubscription(theIDs.front());
		return true;
	default:
		return xwManagerList::doCommand(inCommand, inIsInLeftHandList, inBucketFilter);
	}
}

xwManagerBucket* xwManagerCloudAccountSubscriptionList::getBucketForCloudAccountSubscription(
    un32 inSubscriptionID) const
{
	// The template argument is the filter that narrows the network list, not this list's own
	// filterByCloudServiceID, because the target bucket shows the subscription's networks.
	return xwCloudListRules::findObjectBucket<xwManagerCloudNetworkList::filterByCloudAccountSubscriptionID>(
	    *itsManagerWindow, objectType_cloudAccountSubscription, inSubscriptionID);
}
