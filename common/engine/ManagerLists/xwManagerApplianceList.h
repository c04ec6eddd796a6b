// The manager window's list of appliances.
#pragma once

#include "engine/ManagerLists/xwManagerList.h"

class xwManagerApplianceList : public xwManagerList
{
public:
	explicit xwManagerApplianceList(xwManagerWindow* inWindow);
	~xwManagerApplianceList() override = default;

	static const xwTree::columnInfo kDefaultCols[];
};
