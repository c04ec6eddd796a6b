/*
 * Sets up the DNS view list with a single name column; xwManagerList provides all its behaviour.
 */
#include "engine/ManagerLists/xwManagerDNSViewList.h"

const xwTree::columnInfo xwManagerDNSViewList::kDefaultCols[] = {
	{"Name", 0xFFFFFFFF},
	{nullptr, 0},
};

xwManagerDNSViewList::xwManagerDNSViewList(xwManagerWindow* inWindow)
    : xwManagerList(inWindow, "DNS Views", objectType_dnsView, kDefaultCols, "view", "views", "ZNRQ:ManagerWindow:ViewTree")
{
}
