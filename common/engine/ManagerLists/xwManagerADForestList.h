// The manager window's list of Active Directory forests.
#pragma once

#include "engine/ManagerLists/xwManagerList.h"

class xwManagerADForestList : public xwManagerList
{
public:
	explicit xwManagerADForestList(xwManagerWindow* inWindow);
	~xwManagerADForestList() override = default;

	static const xwTree::columnInfo kDefaultCols[];
};
