// The manager window's list of DHCP servers.
#pragma once

#include "engine/ManagerLists/xwManagerList.h"

class xwManagerDHCPServerList : public xwManagerList
{
public:
	explicit xwManagerDHCPServerList(xwManagerWindow* inWindow);
	~xwManagerDHCPServerList() override = default;

	static const xwTree::columnInfo kDefaultCols[];
};
