// The manager window's list of cloud account subscriptions (object type 36): one row per cached
// subscription with its alias. A cloud service's bucket narrows it to the service's subscriptions;
// its status line names them after the cloud kind of the first visible row. It adds and removes
// nothing.
#pragma once

#include <string>
#include <vector>

#include "engine/ManagerLists/xwManagerList.h"
#include "engine/vuzCloudType.h"

class xwCloudAccountSubscription;

// "AWS cloud account", "Azure subscription", else "cloud account subscription"; the plural adds "s".
std::string getCloudSingularStatusStr(vuzCloudType inType);
std::string getCloudPluralStatusStr(vuzCloudType inType);

class xwManagerCloudAccountSubscriptionList : public xwManagerList
{
public:
	// Passes the rows of the subscriptions of one cloud service.
	class filterByCloudServiceID : public xwTree::filter
	{
	public:
		explicit filterByCloudServiceID(un32 inCloudServiceID) : itsCloudServiceID(inCloudServiceID) {}
		bool matches(xwTree::node* inNode) override;
		un32 getID() const { return itsCloudServiceID; }

	private:
		un32 itsCloudServiceID;
	};

	explicit xwManagerCloudAccountSubscriptionList(xwManagerWindow* inWindow);
	~xwManagerCloudAccountSubscriptionList() override = default;

	bool matches(bucketfilterType inType) override;
	bool supportsCommandInToolbar(commandType inCommand) override;
	void getEnabledCommands(commandMap& ioMap, bool inIsInLeftHandList, xwTree::filter* inFilter) override;
	bool doCommand(commandType inCommand, bool inIsInLeftHandList, xwTree::filter* inBucketFilter) override;
	bool getSelectedObjects(bool inIsInLeftHandList, xwTree::filter* inFilter, std::vector<un32>& outIDs) override;
	std::string getStatusString() override;
	void update() override;
	// No dialog in this client.
	virtual void doAddEditCloudAccountSubscription(un32 inSubscriptionID) {}

	// The bucket that shows the subscription's cloud networks, looked for under the base bucket of
	// the subscriptions' own type.
	xwManagerBucket* getBucketForCloudAccountSubscription(un32 inSubscriptionID) const;
	// The subscription of a subscription bucket, or the one behind a DNS server bucket.
	static bool getCloudAccountSubscriptionForFilter(xwTree::filter* inFilter, xwCloudAccountSubscription& outSubscription);

	static const xwTree::columnInfo kDefaultCols[];
	static constexpr un32 kIcon = 16;
};
