// The manager window's list of DHCP superscopes, by name.
#pragma once

#include "engine/ManagerLists/xwManagerList.h"

class xwManagerSuperscopeList : public xwManagerList
{
public:
	explicit xwManagerSuperscopeList(xwManagerWindow* inWindow);
	~xwManagerSuperscopeList() override = default;

	static const xwTree::columnInfo kDefaultCols[];
};
