#include "engine/ManagerLists/xwManagerADSiteList.h"

const xwTree::columnInfo xwManagerADSiteList::kDefaultCols[] = {
	{"AD Site Name", 0xFFFFFFFF},
	{"Description", 100},
	{"Location", 100},
	{nullptr, 0},
};

xwManagerADSiteList::xwManagerADSiteList(xwManagerWindow* inWindow)
    : xwManagerList(inWindow, "AD Sites", objectType_adSite, kDefaultCols, "site", "sites", "ZNRQ:ManagerWindow:SiteTree")
{
}
