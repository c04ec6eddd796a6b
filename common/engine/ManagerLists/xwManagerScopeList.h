// The manager window's list of DHCP scopes, built on the address range list.
#pragma once

#include "engine/ManagerLists/xwManagerAddressRangeList.h"

class xwManagerScopeList : public xwManagerAddressRangeList
{
public:
	explicit xwManagerScopeList(xwManagerWindow* inWindow);
	~xwManagerScopeList() override = default;

	static const xwTree::columnInfo kScopeCols[];
};
