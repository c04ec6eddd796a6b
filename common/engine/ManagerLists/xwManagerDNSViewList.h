// The manager window's list of DNS views.
#pragma once

#include "engine/ManagerLists/xwManagerList.h"

class xwManagerDNSViewList : public xwManagerList
{
public:
	explicit xwManagerDNSViewList(xwManagerWindow* inWindow);
	~xwManagerDNSViewList() override = default;

	static const xwTree::columnInfo kDefaultCols[];
};
