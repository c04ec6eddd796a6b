// The manager window's list of cloud services (object type 35): one row per cached service with its
// kind and whether it serves DNS and IPAM. Opening a service shows the bucket of its account
// subscriptions; services are removed through the central server's RemoveObjects command.
#pragma once

#include <vector>

#include "engine/ManagerLists/xwManagerList.h"

class xwCloudService;

class xwManagerCloudList : public xwManagerList
{
public:
	explicit xwManagerCloudList(xwManagerWindow* inWindow);
	~xwManagerCloudList() override = default;

	bool matches(bucketfilterType inType) override;
	bool supportsCommandInToolbar(commandType inCommand) override;
	void getEnabledCommands(commandMap& ioMap, bool inIsInLeftHandList, xwTree::filter* inFilter) override;
	bool doCommand(commandType inCommand, bool inIsInLeftHandList, xwTree::filter* inBucketFilter) override;
	bool getSelectedObjects(bool inIsInLeftHandList, xwTree::filter* inFilter, std::vector<un32>& outIDs) override;
	void update() override;

	// The bucket that shows the service's account subscriptions; null when the service has none.
	xwManagerBucket* getBucketForCloudService(un32 inCloudServiceID) const;
	// The service a bucket filter designates: a subscription's, a service's, or the one whose
	// subscription stands behind a DNS server bucket.
	static bool getCloudServiceForFilter(xwTree::filter* inFilter, xwCloudService& outService);
	void doRemoveCloudServices(const std::vector<un32>& inIDs);

	static const xwTree::columnInfo kDefaultCols[];
	static constexpr un32 kIcon = 16;
};
