#include "engine/ManagerLists/xwManagerCloudNetworkList.h"

const xwTree::columnInfo xwManagerCloudNetworkList::kDefaultCols[] = {
	{"Name", 0xFFFFFFFF},
	{"Cloud", 100},
	{"Region", 100},
	{"Address blocks", 100},
	{nullptr, 0},
};

xwManagerCloudNetworkList::xwManagerCloudNetworkList(xwManagerWindow* inWindow)
    : xwManagerList(inWindow, "cloud networks", objectType_cloudNetwork, kDefaultCols, "cloud network", "cloud networks", "ZNRQ:ManagerWindow:CloudNetworkTree")
{
}
