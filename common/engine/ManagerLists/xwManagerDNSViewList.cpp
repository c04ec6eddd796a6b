#include "engine/ManagerLists/xwManagerDNSViewList.h"

#include <map>
#include <string>

#include "debug/qvInfoLog.h"
#include "engine/xwView.h"

const xwTree::columnInfo xwManagerDNSViewList::kDefaultCols[] = {
	{"Name", 0xFFFFFFFF},
	{nullptr, 0},
};

xwManagerDNSViewList::xwManagerDNSViewList(xwManagerWindow* inWindow)
    : xwManagerList(inWindow, "DNS Views", objectType_dnsView, kDefaultCols, "view", "views",
                    "ZNRQ:ManagerWindow:ViewTree")
{
}

bool xwManagerDNSViewList::matches(bucketfilterType inType)
{
	return inType == xwManagerWindow::bucketfilter_dns || inType == xwManagerWindow::bucketfilter_all;
}

void xwManagerDNSViewList::update()
{
	std::map<std::string, unsigned> theNames;
	// Only when some view has a name: unnamed views alone make no list.
	if (!xwView::getViewNames(theNames, true) || theNames.empty())
		return;
	auto theNode = itsTree->addNodes(nullptr, static_cast<unsigned>(theNames.size()));
	for (const auto& [theName, theIndex] : theNames)
	{
		xwTree::node* const theRow = *theNode++;
		theRow->setStr(theName);
		theRow->userData = idAsUserData(theIndex);
		theRow->icon = kViewIcon;
	}
}

bool xwManagerDNSViewList::getSelectedObjects(bool inIsInLeftHandList, xwTree::filter*, std::vector<un32>& outIDs)
{
	qvAssert(! inIsInLeftHandList);
	outIDs.clear();
	return false;
}

void xwManagerDNSViewList::getEnabledCommands(commandMap& ioMap, bool inIsInLeftHandList, xwTree::filter* inFilter)
{
	if (!inIsInLeftHandList)
		xwManagerList::getEnabledCommands(ioMap, inIsInLeftHandList, inFilter);
}

bool xwManagerDNSViewList::doCommand(commandType inCommand, bool inIsInLeftHandList, xwTree::filter* inBucketFilter)
{
	qvAssert(! inIsInLeftHandList);
	return xwManagerList::doCommand(inCommand, inIsInLeftHandList, inBucketFilter);
}
