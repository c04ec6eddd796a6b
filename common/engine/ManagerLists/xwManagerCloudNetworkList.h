// The manager window's list of cloud networks (object type 30): one row per cached network with
// its subscription, region and address blocks. A subscription's bucket narrows it to that
// subscription's networks; networks are removed through the central server's RemoveObjects.
#pragma once

#include <vector>

#include "engine/ManagerLists/xwManagerList.h"

class xwManagerCloudNetworkList : public xwManagerList
{
public:
	// Passes the rows of the networks of one cloud account subscription.
	class filterByCloudAccountSubscriptionID : public xwTree::filter
	{
	public:
		explicit filterByCloudAccountSubscriptionID(un32 inSubscriptionID) : itsSubscriptionID(inSubscriptionID) {}
		bool matches(xwTree::node* inNode) override;
		un32 getID() const { return itsSubscriptionID; }

	private:
		un32 itsSubscriptionID;
	};

	explicit xwManagerCloudNetworkList(xwManagerWindow* inWindow);
	~xwManagerCloudNetworkList() override = default;

	bool matches(bucketfilterType inType) override;
	bool supportsCommandInToolbar(commandType inCommand) override;
	void getEnabledCommands(commandMap& ioMap, bool inIsInLeftHandList, xwTree::filter* inFilter) override;
	bool doCommand(commandType inCommand, bool inIsInLeftHandList, xwTree::filter* inBucketFilter) override;
	bool getSelectedObjects(bool inIsInLeftHandList, xwTree::filter* inFilter, std::vector<un32>& outIDs) override;
	void update() override;

	// The bucket that shows the ranges of the network, under its subscription's bucket.
	xwManagerBucket* getBucketForCloudNetwork(un32 inCloudNetworkID) const;
	void doRemoveCloudNetworks(const std::vector<un32>& inIDs);

	static const xwTree::columnInfo kDefaultCols[];
	static constexpr un32 kIcon = 17;
};
