#include "engine/ManagerLists/xwManagerCloudAccountSubscriptionList.h"

const xwTree::columnInfo xwManagerCloudAccountSubscriptionList::kDefaultCols[] = {
	{"Name", 0xFFFFFFFF},
	{"Alias", 0xFFFFFFFF},
	{nullptr, 0},
};

xwManagerCloudAccountSubscriptionList::xwManagerCloudAccountSubscriptionList(xwManagerWindow* inWindow)
    : xwManagerList(inWindow, "Cloud Account Subscriptions", objectType_cloudAccountSubscription, kDefaultCols, "cloud account subscription", "cloud account subscriptions", "ZNRQ:ManagerWindow:CloudAccountSubscriptionTree")
{
}
