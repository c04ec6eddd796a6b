/*
 * Supplies the columns, titles and tree key of the DNS server list and leaves all behaviour to
 * xwManagerList.
 */
#include "engine/ManagerLists/xwManagerDNSServerList.h"

const xwTree::columnInfo xwManagerDNSServerList::kDefaultCols[] = {
	{"Name", 0xFFFFFFFF},
	{"Address", 80},
	{"Proxy", 80},
	{"Type", 150},
	{"Status", 150},
	{nullptr, 0},
};

xwManagerDNSServerList::xwManagerDNSServerList(xwManagerWindow* inWindow)
    : xwManagerList(inWindow, "DNS Servers", objectType_dnsServer, kDefaultCols, "server", "servers", "ZNRQ:ManagerWindow:DNSServerTree")
{
}
