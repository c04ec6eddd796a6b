#include "engine/ManagerLists/xwManagerCloudList.h"

const xwTree::columnInfo xwManagerCloudList::kDefaultCols[] = {
	{"Name", 0xFFFFFFFF},
	{"Type", 100},
	{"DNS Enabled", 0xFFFFFFFF},
	{"IPAM Enabled", 0xFFFFFFFF},
	{nullptr, 0},
};

xwManagerCloudList::xwManagerCloudList(xwManagerWindow* inWindow)
    : xwManagerList(inWindow, "Cloud Services", objectType_cloudService, kDefaultCols, "cloud service", "cloud services", "ZNRQ:ManagerWindow:CloudServiceTree")
{
}
