#include "engine/ManagerLists/xwManagerApplianceList.h"

const xwTree::columnInfo xwManagerApplianceList::kDefaultCols[] = {
	{"Name", 0xFFFFFFFF},
	{"Address", 80},
	{"Type", 80},
	{"Status", 80},
	{nullptr, 0},
};

xwManagerApplianceList::xwManagerApplianceList(xwManagerWindow* inWindow)
    : xwManagerList(inWindow, "appliances", objectType_appliance, kDefaultCols, "appliance", "appliances", "ZNRQ:ManagerWindow:ApplianceTree")
{
}
