// The manager window's list of cloud services.
#pragma once

#include "engine/ManagerLists/xwManagerList.h"

class xwManagerCloudList : public xwManagerList
{
public:
	explicit xwManagerCloudList(xwManagerWindow* inWindow);
	~xwManagerCloudList() override = default;

	static const xwTree::columnInfo kDefaultCols[];
};
