#include "engine/ManagerLists/xwManagerSuperscopeList.h"

const xwTree::columnInfo xwManagerSuperscopeList::kDefaultCols[] = {
	{"Name", 0xFFFFFFFF},
	{nullptr, 0},
};

xwManagerSuperscopeList::xwManagerSuperscopeList(xwManagerWindow* inWindow)
    : xwManagerList(inWindow, "Superscopes", objectType_superscope, kDefaultCols, "superscope", "superscopes", "ZNRQ:ManagerWindow:SuperscopeTree")
{
}
