#include "engine/ManagerLists/xwManagerDHCPServerList.h"

const xwTree::columnInfo xwManagerDHCPServerList::kDefaultCols[] = {
	{"Name", 0xFFFFFFFF},
	{"Address", 80},
	{"Proxy", 80},
	{"Type", 150},
	{"Status", 150},
	{nullptr, 0},
};

xwManagerDHCPServerList::xwManagerDHCPServerList(xwManagerWindow* inWindow)
    : xwManagerList(inWindow, "DHCP Servers", objectType_dhcpServer, kDefaultCols, "server", "servers", "ZNRQ:ManagerWindow:DHCPServerTree")
{
}
