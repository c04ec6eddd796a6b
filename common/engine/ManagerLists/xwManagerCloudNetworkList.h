// The manager window's list of cloud networks.
#pragma once

#include "engine/ManagerLists/xwManagerList.h"

class xwManagerCloudNetworkList : public xwManagerList
{
public:
	explicit xwManagerCloudNetworkList(xwManagerWindow* inWindow);
	~xwManagerCloudNetworkList() override = default;

	static const xwTree::columnInfo kDefaultCols[];
};
