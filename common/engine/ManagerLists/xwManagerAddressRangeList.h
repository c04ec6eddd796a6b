// The manager window's list of IP address ranges.
#pragma once

#include <vector>

#include "engine/ManagerLists/xwManagerList.h"

class xwManagerAddressRangeList : public xwManagerList
{
public:
	explicit xwManagerAddressRangeList(xwManagerWindow* inWindow);
	~xwManagerAddressRangeList() override = default;

	// Refreshes the rows of these ranges (the manager window's deferred row updates).
	virtual void updateRangeNodes(const std::vector<un32>& inRangeIDs);

	static const xwTree::columnInfo kDefaultCols[];

protected:
	// For the lists built on this one: the title "IP Address Ranges" and the given values.
	xwManagerAddressRangeList(xwManagerWindow* inWindow, objectType inType, const xwTree::columnInfo* inColumns,
	                          const std::string& inSingularName, const std::string& inPluralName,
	                          const std::string& inTreeKey);
};
