#include "engine/ManagerLists/xwManagerADForestList.h"

const xwTree::columnInfo xwManagerADForestList::kDefaultCols[] = {
	{"AD Forest Name", 0xFFFFFFFF},
	{"Catalog Server", 100},
	{"Read Only", 80},
	{nullptr, 0},
};

xwManagerADForestList::xwManagerADForestList(xwManagerWindow* inWindow)
    : xwManagerList(inWindow, "AD Forests", objectType_adForest, kDefaultCols, "forest", "forests", "ZNRQ:ManagerWindow:ForestTree")
{
}
