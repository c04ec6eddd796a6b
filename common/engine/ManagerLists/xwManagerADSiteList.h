// The manager window's list of Active Directory sites.
#pragma once

#include "engine/ManagerLists/xwManagerList.h"

class xwManagerADSiteList : public xwManagerList
{
public:
	explicit xwManagerADSiteList(xwManagerWindow* inWindow);
	~xwManagerADSiteList() override = default;

	static const xwTree::columnInfo kDefaultCols[];
};
