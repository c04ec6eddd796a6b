// The manager window's list of DNS servers.
#pragma once

#include "engine/ManagerLists/xwManagerList.h"

class xwManagerDNSServerList : public xwManagerList
{
public:
	explicit xwManagerDNSServerList(xwManagerWindow* inWindow);
	~xwManagerDNSServerList() override = default;

	static const xwTree::columnInfo kDefaultCols[];
};
