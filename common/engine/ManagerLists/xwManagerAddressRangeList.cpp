#include "engine/ManagerLists/xwManagerAddressRangeList.h"

#include <algorithm>

const xwTree::columnInfo xwManagerAddressRangeList::kDefaultCols[] = {
	{"Range", 0xFFFFFFFF},
	{"Type", 100},
	{"Schedule", 50},
	{"Free", 50},
	{"Utilization", 100},
	{"Title", 100},
	{"Description", 100},
	{nullptr, 0},
};

xwManagerAddressRangeList::xwManagerAddressRangeList(xwManagerWindow* inWindow)
    : xwManagerAddressRangeList(inWindow, objectType_range, kDefaultCols, "IP address range", "IP address ranges",
                                "ZNRQ:ManagerWindow:AddressRangeTree")
{
}

xwManagerAddressRangeList::xwManagerAddressRangeList(xwManagerWindow* inWindow, objectType inType,
                                                     const xwTree::columnInfo* inColumns,
                                                     const std::string& inSingularName,
                                                     const std::string& inPluralName, const std::string& inTreeKey)
    : xwManagerList(inWindow, "IP Address Ranges", inType, inColumns, inSingularName, inPluralName, inTreeKey)
{
}

void xwManagerAddressRangeList::updateRangeNodes(const std::vector<un32>& inRangeIDs)
{
	// The rows hold no cells of their own yet: a row of one of the ranges means a reload.
	xwTree::iterator theIterator(*itsTree, nullptr);
	for (xwTree::node* theNode = theIterator.next(); theNode; theNode = theIterator.next())
		if (std::find(inRangeIDs.begin(), inRangeIDs.end(), getObjID(theNode)) != inRangeIDs.end())
		{
			itsManagerWindow->reloadList(this);
			return;
		}
}
