/*
 * Lists the cached cloud networks with the name of the subscription each belongs to, and ties them
 * to the buckets on either side. Above them a subscription's bucket narrows this list and decides
 * whether a network can be created in it; below them a network's own bucket is filtered by
 * filterByCloudNetworkID. Rows carry the network ID, from which rights, names and buckets are
 * looked up anew in gConfig. Selected rows and left-hand buckets are both reduced to IDs by
 * getSelectedObjects before a command acts on them.
 */
#include "engine/ManagerLists/xwManagerCloudNetworkList.h"

#include <map>

#include "controllers/xwCustomFieldUtil.h"
#include "debug/qvInfoLog.h"
#include "engine/ManagerLists/xwCloudListRules.h"
#include "engine/ManagerLists/xwManagerListRights.h"
#include "engine/ManagerLists/xwManagerAddressRangeList.h"
#include "engine/xwConfiguration.h"
#include "users/xwUserInfo.h"
#include "util/qvStringUtils.h"

namespace
{
typedef xwManagerWindow w;

// The lookup's result is ignored, so a network that is no longer cached comes back
// default-constructed and the callers read their rights from that.
xwCloudNetwork cachedNetwork(un32 inID)
{
	xwCloudNetwork theNetwork;
	gConfig.getCloudNetwork(inID, theNetwork);
	return theNetwork;
}

// The network's "Edit cloud network properties" right, while custom fields are defined for networks.
bool networkPropertiesAllowed(const xwCloudNetwork& inNetwork)
{
	return inNetwork.canEditProperties() && gConfig.hasCustomFieldDefinition(objectType_cloudNetwork);
}

// Gives null for a null filter and for one of another kind, so callers can use the result as the
// test for being in a subscription's bucket.
const xwManagerCloudNetworkList::filterByCloudAccountSubscriptionID* subscriptionFilter(xwTree::filter* inFilter)
{
	return dynamic_cast<const xwManagerCloudNetworkList::filterByCloudAccountSubscriptionID*>(inFilter);
}
}

const xwTree::columnInfo xwManagerCloudNetworkList::kDefaultCols[] = {
    {"Name", 0xFFFFFFFF},
    {"Cloud", 100},
    {"Region", 100},
    {"Address blocks", 100},
    {nullptr, 0},
};

// The row holds just the network's ID, so the subscription is read from the cache. A network that
// has left the cache does not pass.
bool xwManagerCloudNetworkList::filterByCloudAccountSubscriptionID::matches(xwTree::node* inNode)
{
	xwCloudNetwork theNetwork;
	return gConfig.getCloudNetwork(xwManagerList::userDataAsID(inNode->userData), theNetwork) &&
	       theNetwork.itsSubscriptionID == itsSubscriptionID;
}

xwManagerCloudNetworkList::xwManagerCloudNetworkList(xwManagerWindow* inWindow)
    : xwManagerList(inWindow, "cloud networks", objectType_cloudNetwork, kDefaultCols, "cloud network",
                    "cloud networks", "ZNRQ:ManagerWindow:CloudNetworkTree")
{
	// Registration needs the window, so it is skipped when the list is built without one.
	if (inWindow)
		inWindow->addHandledCommand(w::cmd_newCloudNetwork, this);
}

bool xwManagerCloudNetworkList::matches(bucketfilterType inType)
{
	return inType == w::bucketfilter_cloud || xwManagerList::matches(inType);
}

bool xwManagerCloudNetworkList::supportsCommandInToolbar(commandType inCommand)
{
	return inCommand == w::cmd_history || xwManagerList::supportsCommandInToolbar(inCommand);
}

void xwManagerCloudNetworkList::update()
{
	xwManagerList::update();
	std::vector<vuzCustomField> theDefinitions;
	gConfig.getCustomFieldDefinition(objectType_cloudNetwork, theDefinitions);
	std::vector<xwCloudAccountSubscription> theSubscriptions;
	gConfig.getCloudAccountSubscriptions(theSubscriptions);
	// Built once so that each row finds its subscription's name by ID without going through all
	// the subscriptions again.
	std::map<un32, std::string> theNames;
	for (const xwCloudAccountSubscription& theSubscription : theSubscriptions)
		theNames[theSubscription.itsID] = theSubscription.itsName;
	std::vector<xwCloudNetwork> theNetworks;
	gConfig.getCloudNetworks(theNetworks);
	if (theNetworks.empty())
		return;
	// The count must equal the number of loop turns, because theRow is advanced once per network
	// with no test for an end.
	auto theRow = itsTree->addNodes(nullptr, static_cast<unsigned>(theNetworks.size()));
	for (const xwCloudNetwork& theNetwork : theNetworks)
	{
		xwTree::node* const theNode = *theRow++;
		// The columns follow kDefaultCols, then the custom fields. A network of subscription 4,
		// named "prod", shows "prod" under Cloud. If subscription 4 is not cached, the map's index
		// operator adds an empty name, so the cell stays blank and the columns after it keep their
		// places.
		theNode->setStr(theNetwork.itsName + "\t" + theNames[theNetwork.itsSubscriptionID] + "\t" +
		                theNetwork.itsRegion + "\t" + theNetwork.itsAddressBlocks + "\t" +
		                xwCustomFieldUtil::buildString(theDefinitions, theNetwork.itsCustomFields, '\t'));
		theNode->userData = idAsUserData(theNetwork.cloudNetworkID);
		theNode->icon = kIcon;
	}
}

bool xwManagerCloudNetworkList::getSelectedObjects(bool inIsInLeftHandList, xwTree::filter* inFilter,
                                                   std::vector<un32>& outIDs)
{
	return xwCloudListRules::getSelectedObjects(*this, inIsInLeftHandList, inFilter,
	                                            [](xwTree::filter* inBucketFilter, un32& outID) {
		                                            const auto* const theFilter = dynamic_cast<
		                                                const xwManagerAddressRangeList::filterByCloudNetworkID*>(
		                                                inBucketFilter);
		                                            xwCloudNetwork theNetwork;
		                                            // The network must still be cached, not merely named
		                                            // by the filter, so a bucket left over from a
		                                            // vanished network selects nothing.
		                                            if (!theFilter || !gConfig.getCloudNetwork(theFilter->itsNetworkID,
		                                                                                       theNetwork))
			                                            return false;
		                                            outID = theNetwork.cloudNetworkID;
		                                            return true;
	                                            },
	                                            outIDs);
}

void xwManagerCloudNetworkList::getEnabledCommands(commandMap& ioMap, bool inIsInLeftHandList, xwTree::filter* inFilter)
{
	const bool theManage = gUser.canAdminCloud();
	if (inIsInLeftHandList)
	{
		// Without a filter the bucket stands for no network, so the user's administration right
		// decides on creating and nothing else is set.
		if (!inFilter)
		{
			setCommandEnable(ioMap, w::cmd_newCloudNetwork, theManage);
			return;
		}
		setCommandEnable(ioMap, w::cmd_accessControl, true);
		std::vector<un32> theIDs;
		// front() below relies on a true result meaning that at least one ID was added.
		if (getSelectedObjects(true, inFilter, theIDs))
		{
			const xwCloudNetwork theNetwork = cachedNetwork(theIDs.front());
			setCommandEnable(ioMap, w::cmd_history, xwManagerListRights::historyAllowed(theNetwork.canViewHistory()));
			setCommandEnable(ioMap, w::cmd_properties, networkPropertiesAllowed(theNetwork));
			setCommandEnable(ioMap, w::cmd_delete, theNetwork.canDelete());
		}
		return;
	}
	xwManagerList::getEnabledCommands(ioMap, false, inFilter);
	std::vector<un32> theIDs;
	getSelectedObjects(false, inFilter, theIDs);
	if (!theIDs.empty())
	{
		setCommandEnable(ioMap, w::cmd_accessControl, true);
		// Opening and editing properties need a single network; history and removal are handled in
		// the loop that follows, which also runs for one.
		if (theIDs.size() == 1)
		{
			const xwCloudNetwork theNetwork = cachedNetwork(theIDs.front());
			setCommandEnable(ioMap, w::cmd_open, true);
			setCommandEnable(ioMap, w::cmd_properties, networkPropertiesAllowed(theNetwork));
		}
		for (const un32 theID : theIDs)
		{
			const xwCloudNetwork theNetwork = cachedNetwork(theID);
			setCommandEnable(ioMap, w::cmd_history, xwManagerListRights::historyAllowed(theNetwork.canViewHistory()));
			// Two conditions meet here: the network's own delete right and an unfiltered list.
			// Rows shown under a filter therefore cannot be removed from the right-hand list,
			// while the left-hand branch asks for the right alone.
			setCommandEnable(ioMap, w::cmd_delete, theNetwork.canDelete() && !inFilter);
		}
	}
	// Uses the filter of the list's own bucket and not the inFilter argument. A network is created
	// inside a subscription, so the subscription's right counts here, not the user's general one.
	// If the subscription is not cached, the && stops before asking for its right and the command
	// is disabled. Outside a subscription's bucket nothing is set here.
	if (const auto* const theBucketFilter = subscriptionFilter(getBucketFilter()))
	{
		xwCloudAccountSubscription theSubscription;
		setCommandEnable(ioMap, w::cmd_newCloudNetwork,
		                 gConfig.getCloudAccountSubscription(theBucketFilter->getID(), theSubscription) &&
		                     theSubscription.canCreateNetwork());
	}
	// Placed after the block above because cmd_newCloudNetwork must have its final state before it
	// is paired with cmd_new.
	xwCloudListRules::mirror(ioMap, w::cmd_new, w::cmd_newCloudNetwork);
	xwCloudListRules::mirror(ioMap, w::cmd_drillDown, w::cmd_open);
}

bool xwManagerCloudNetworkList::doCommand(commandType inCommand, bool inIsInLeftHandList,
                                          xwTree::filter* inBucketFilter)
{
	// Gathered once for all cases; it can be empty, for instance when the left-hand bucket leads
	// to no cached network.
	std::vector<un32> theIDs;
	getSelectedObjects(inIsInLeftHandList, inBucketFilter, theIDs);
	switch (inCommand)
	{
	case w::cmd_history:
		xwCloudListRules::openHistoryWindows(itsManagerWindow, objectType_cloudNetwork, theIDs);
		return xwManagerList::doCommand(inCommand, inIsInLeftHandList, inBucketFilter);
	case w::cmd_open:
		qvAssert(!inIsInLeftHandList);
		// Needs one network and a bucket for it. If either is lacking the window does not switch,
		// yet the base class still receives the command.
		if (theIDs.size() == 1)
			if (xwManagerBucket* const theBucket = getBucketForCloudNetwork(theIDs.front()))
				itsManagerWindow->switchToBucket(theBucket);
		return xwManagerList::doCommand(inCommand, inIsInLeftHandList, inBucketFilter);
	case w::cmd_delete:
		doRemoveCloudNetworks(theIDs);
		return true;
	case w::cmd_properties:
		qvAssert(theIDs.size() == 1);
		return true;
	case w::cmd_accessControl:
		// An empty selection opens no dialog, but the command goes on to the base class all the
		// same.
		if (!theIDs.empty())
			itsManagerWindow->doAccessControlDialog(objectType_cloudNetwork, theIDs);
		return xwManagerList::doCommand(inCommand, inIsInLeftHandList, inBucketFilter);
	case w::cmd_new:
	case w::cmd_newCloudNetwork:
		if (subscriptionFilter(getBucketFilter()))
			return true;
		return xwManagerList::doCommand(inCommand, inIsInLeftHandList, inBucketFilter);
	default:
		return xwManagerList::doCommand(inCommand, inIsInLeftHandList, inBucketFilter);
	}
}

// Works in two steps, because a network's bucket sits under that of its subscription. For network
// 12 of subscription 4 it first finds the bucket filtered by subscription 4, then looks beneath it
// for the one whose filter holds network 12. A network that is not cached gives null at once, as
// its subscription is unknown.
xwManagerBucket* xwManagerCloudNetworkList::getBucketForCloudNetwork(un32 inCloudNetworkID) const
{
	xwCloudNetwork theNetwork;
	if (!gConfig.getCloudNetwork(inCloudNetworkID, theNetwork))
		return nullptr;
	const xwManagerBucket* const theSubscriptionBucket =
	    xwCloudListRules::findObjectBucket<filterByCloudAccountSubscriptionID>(
	        *itsManagerWindow, objectType_cloudAccountSubscription, theNetwork.itsSubscriptionID);
	return xwCloudListRules::findBucketUnder(*itsManagerWindow, theSubscriptionBucket,
	                                         [inCloudNetworkID](xwTree::filter* inFilter) {
		                                         const auto* const theFilter =
		                                             dynamic_cast<const xwManagerAddressRangeList::filterByCloudNetworkID*>(
		                                                 inFilter);
		                                         // The cast fails for filters of other kinds, so the
		                                         // null test must come before the ID is read.
		                                         return theFilter && theFilter->itsNetworkID == inCloudNetworkID;
	                                         });
}

// A single network is named in the question, and if it is no longer cached the method ends without
// asking. Several networks get the general wording and are not looked up here, so their IDs go on
// as they were selected.
void xwManagerCloudNetworkList::doRemoveCloudNetworks(const std::vector<un32>& inIDs)
{
	if (inIDs.empty())
		return;
	std::string theQuestion = "Are you sure you want to remove the selected cloud networks?";
	if (inIDs.size() == 1)
	{
		xwCloudNetwork theNetwork;
		if (!gConfig.getCloudNetwork(inIDs.front(), theNetwork))
			return;
		theQuestion =
		    "Are you sure you want to remove the cloud network " + qvStringUtils::quoteString(theNetwork.itsName) + "?";
	}
	xwCloudListRules::removeObjects(itsManagerWindow, objectType_cloudNetwork, inIDs, theQuestion);
}
