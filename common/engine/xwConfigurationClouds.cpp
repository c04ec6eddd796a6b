// The cloud services, account subscriptions and networks of the configuration cache, read under its
// mutex (the reload swaps new lists in under it).
#include "engine/xwConfiguration.h"

#include "threads/qvStMutex.h"

namespace
{
// Linear search that returns the first record whose key equals inID, or null. inKey picks the ID
// out of a record, which lets one search serve three record types with differently named ID
// members. The pointer leads into the cached vector, so callers hold itsMutex until they have
// copied what they need.
template <typename T, typename Key>
const T* findCloudRecord(const std::vector<T>& inRecords, un32 inID, Key inKey)
{
	for (const T& theRecord : inRecords)
		if (inKey(theRecord) == inID)
			return &theRecord;
	return nullptr;
}

un32 serviceKey(const xwCloudService& inService)
{
	return inService.cloudServiceID;
}

un32 subscriptionKey(const xwCloudAccountSubscription& inSubscription)
{
	return inSubscription.itsID;
}

un32 networkKey(const xwCloudNetwork& inNetwork)
{
	return inNetwork.cloudNetworkID;
}
}

// Copies the record out under the lock, so the caller's copy outlives a later swap. When the ID is
// unknown the result is false and outService keeps its former content.
bool xwConfiguration::getCloudService(un32 inServiceID, xwCloudService& outService) const
{
	qvStMutex theLock(itsMutex);
	const xwCloudService* const theService = findCloudRecord(itsCloudServices, inServiceID, serviceKey);
	if (theService)
		outService = *theService;
	return theService != nullptr;
}

un32 xwConfiguration::getCloudServices(std::vector<xwCloudService>& outServices) const
{
	qvStMutex theLock(itsMutex);
	// The assignment replaces whatever the caller's vector held, and the count is taken from the
	// copy, so the two agree even if a reload follows at once.
	outServices = itsCloudServices;
	return static_cast<un32>(outServices.size());
}

bool xwConfiguration::getCloudAccountSubscription(un32 inSubscriptionID,
                                                  xwCloudAccountSubscription& outSubscription) const
{
	qvStMutex theLock(itsMutex);
	const xwCloudAccountSubscription* const theSubscription =
	    findCloudRecord(itsCloudAccountSubscriptions, inSubscriptionID, subscriptionKey);
	if (theSubscription)
		outSubscription = *theSubscription;
	return theSubscription != nullptr;
}

un32 xwConfiguration::getCloudAccountSubscriptions(std::vector<xwCloudAccountSubscription>& outSubscriptions) const
{
	qvStMutex theLock(itsMutex);
	outSubscriptions = itsCloudAccountSubscriptions;
	return static_cast<un32>(outSubscriptions.size());
}

bool xwConfiguration::getCloudNetwork(un32 inNetworkID, xwCloudNetwork& outNetwork) const
{
	qvStMutex theLock(itsMutex);
	const xwCloudNetwork* const theNetwork = findCloudRecord(itsCloudNetworks, inNetworkID, networkKey);
	if (theNetwork)
		outNetwork = *theNetwork;
	return theNetwork != nullptr;
}

un32 xwConfiguration::getCloudNetworks(std::vector<xwCloudNetwork>& outNetworks) const
{
	qvStMutex theLock(itsMutex);
	outNetworks = itsCloudNetworks;
	return static_cast<un32>(outNetworks.size());
}

// Keeps the cached order and returns 0 with an empty vector when no network belongs to the
// subscription.
un32 xwConfiguration::getCloudNetworks(un32 inSubscriptionID, std::vector<xwCloudNetwork>& outNetworks) const
{
	qvStMutex theLock(itsMutex);
	outNetworks.clear();
	for (const xwCloudNetwork& theNetwork : itsCloudNetworks)
		if (theNetwork.itsSubscriptionID == inSubscriptionID)
			outNetworks.push_back(theNetwork);
	return static_cast<un32>(outNetworks.size());
}

// Builds ID and name pairs for the networks whose subscription is in the cache, and returns false
// when none is left.
bool xwConfiguration::getCloudNetworks(std::vector<xwNameIDEntry>& outNetworks, bool inWithSubscriptionName) const
{
	qvStMutex theLock(itsMutex);
	outNetworks.clear();
	// The suffix is only added when there are at least two subscriptions to tell apart: a network
	// "Web" of subscription "East" becomes "Web [East]", but stays "Web" if "East" is the sole
	// subscription.
	const bool theSuffix = inWithSubscriptionName && itsCloudAccountSubscriptions.size() > 1;
	for (const xwCloudNetwork& theNetwork : itsCloudNetworks)
	{
		const xwCloudAccountSubscription* const theSubscription =
		    findCloudRecord(itsCloudAccountSubscriptions, theNetwork.itsSubscriptionID, subscriptionKey);
		// A network whose subscription is not cached is left out of this list, even when no suffix
		// was asked for.
		if (!theSubscription)
			continue;
		xwNameIDEntry theEntry;
		theEntry.itsID = theNetwork.cloudNetworkID;
		theEntry.itsName = theNetwork.itsName;
		if (theSuffix)
			theEntry.itsName += " [" + theSubscription->itsName + "]";
		outNetworks.push_back(theEntry);
	}
	return !outNetworks.empty();
}

// Returns an empty string for an unknown network. Unlike the list of name entries, a network with
// an unknown subscription still yields its plain name here.
std::string xwConfiguration::getCloudNetworkName(un32 inNetworkID, bool inWithSubscriptionName) const
{
	qvStMutex theLock(itsMutex);
	const xwCloudNetwork* const theNetwork = findCloudRecord(itsCloudNetworks, inNetworkID, networkKey);
	if (!theNetwork)
		return std::string();
	std::string theName = theNetwork->itsName;
	if (inWithSubscriptionName && itsCloudAccountSubscriptions.size() > 1)
		if (const xwCloudAccountSubscription* const theSubscription =
		        findCloudRecord(itsCloudAccountSubscriptions, theNetwork->itsSubscriptionID, subscriptionKey))
			theName += " [" + theSubscription->itsName + "]";
	return theName;
}

// A network record is not asked for its type: the type is that of its subscription. An unknown
// network and a network with an unknown subscription both give cloudType_unknown, so callers
// cannot tell the two cases apart.
vuzCloudType xwConfiguration::getCloudNetworkType(un32 inNetworkID) const
{
	qvStMutex theLock(itsMutex);
	const xwCloudNetwork* const theNetwork = findCloudRecord(itsCloudNetworks, inNetworkID, networkKey);
	if (!theNetwork)
		return cloudType_unknown;
	const xwCloudAccountSubscription* const theSubscription =
	    findCloudRecord(itsCloudAccountSubscriptions, theNetwork->itsSubscriptionID, subscriptionKey);
	return theSubscription ? theSubscription->getCloudType() : cloudType_unknown;
}

// Tells whether the last list swapped in held a service. It goes false again after a reload that
// read none.
bool xwConfiguration::hasCloudServices() const
{
	qvStMutex theLock(itsMutex);
	return !itsCloudServices.empty();
}

bool xwConfiguration::hasCloudNetworks() const
{
	qvStMutex theLock(itsMutex);
	return !itsCloudNetworks.empty();
}
