// The manager window's list of cloud account subscriptions.
#pragma once

#include "engine/ManagerLists/xwManagerList.h"

class xwManagerCloudAccountSubscriptionList : public xwManagerList
{
public:
	explicit xwManagerCloudAccountSubscriptionList(xwManagerWindow* inWindow);
	~xwManagerCloudAccountSubscriptionList() override = default;

	static const xwTree::columnInfo kDefaultCols[];
};
