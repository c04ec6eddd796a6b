#include "engine/ManagerLists/xwManagerScopeList.h"

const xwTree::columnInfo xwManagerScopeList::kScopeCols[] = {
	{"Scope", 0xFFFFFFFF},
	{"Server", 110},
	{"Superscope", 80},
	{"Schedule", 50},
	{"Free", 50},
	{"Utilization", 100},
	{"Title", 100},
	{"Description", 100},
	{nullptr, 0},
};

xwManagerScopeList::xwManagerScopeList(xwManagerWindow* inWindow)
    : xwManagerAddressRangeList(inWindow, objectType_dhcpScope, kScopeCols, "scope", "scopes",
                                "ZNRQ:ManagerWindow:ScopeTree")
{
	itsTitle = "DHCP Scopes";
	// The custom-field columns of scopes are those of IP ranges.
	itsCustomFieldObjectType = objectType_range;
}
