/*
 * Lists the superscopes by name and opens the bucket of the selected one. A superscope has no
 * object ID here, so its row is known only by the text in column 0, which update writes and
 * doCommand reads back. For that reason the list never reports selected object IDs, and its own
 * command rules count the selected tree nodes instead.
 */
#include "engine/ManagerLists/xwManagerSuperscopeList.h"

#include "debug/qvInfoLog.h"
#include "engine/ManagerLists/xwListCheck.h"
#include "engine/xwConfiguration.h"

namespace
{
typedef xwManagerWindow w;
constexpr un32 kSuperscopeIcon = 13;

}

const xwTree::columnInfo xwManagerSuperscopeList::kDefaultCols[] = {
	{"Name", 0xFFFFFFFF},
	{nullptr, 0},
};

xwManagerSuperscopeList::xwManagerSuperscopeList(xwManagerWindow* inWindow)
    : xwManagerList(inWindow, "Superscopes", objectType_superscope, kDefaultCols, "superscope", "superscopes",
                    "ZNRQ:ManagerWindow:SuperscopeTree")
{
}

void xwManagerSuperscopeList::update()
{
	xwManagerList::update();
	std::vector<std::string> theNames;
	// A failed read and an empty answer both leave the list without rows.
	if (!gConfig.getSuperscopes(theNames) || theNames.empty())
		return;
	auto theNode = itsTree->addNodes(nullptr, static_cast<unsigned>(theNames.size()));
	for (const std::string& theName : theNames)
	{
		xwTree::node* const theRow = *theNode++;
		theRow->setStr(theName);
		// Each row gets ID 0, so the user data can't tell rows apart.
		theRow->userData = idAsUserData(0);
		theRow->icon = kSuperscopeIcon;
	}
}

void xwManagerSuperscopeList::getEnabledCommands(commandMap& ioMap, bool inIsInLeftHandList, xwTree::filter* inFilter)
{
	if (inIsInLeftHandList)
	{
		// Both commands need a selected row of this list, which the left-hand list does not offer.
		setCommandEnable(ioMap, w::cmd_open, false);
		setCommandEnable(ioMap, w::cmd_addressUtilization, false);
		return;
	}
	xwManagerList::getEnabledCommands(ioMap, false, inFilter);
	// Counted on the tree, because getSelectedObjects yields nothing here. A command that the base
	// rules disabled stays disabled even with one row selected.
	const bool theOne = itsTree->countSelectedNodes() == 1;
	setCommandEnable(ioMap, w::cmd_open, theOne);
	setCommandEnable(ioMap, w::cmd_addressUtilization, theOne);
}

bool xwManagerSuperscopeList::doCommand(commandType inCommand, bool inIsInLeftHandList, xwTree::filter* inBucketFilter)
{
	if (inCommand == w::cmd_open)
	{
		if (inIsInLeftHandList)
			xwListCheckFailed(__FILE__, __LINE__, "! inIsInLeftHandList");
		// The count is checked again because getSelectedNode is used below for its name; with none
		// or several rows selected the command is declined.
		if (itsTree->countSelectedNodes() != 1)
			return false;
		if (itsManagerWindow)
			itsManagerWindow->switchToBucket(objectType_superscope, itsTree->getSelectedNode()->getCol(0));
		return true;
	}
	if (inCommand == w::cmd_addressUtilization && inIsInLeftHandList)
		xwListCheckFailed(__FILE__, __LINE__, "! inIsInLeftHandList");
	return xwManagerList::doCommand(inCommand, inIsInLeftHandList, inBucketFilter);
}

bool xwManagerSuperscopeList::getSelectedObjects(bool inIsInLeftHandList, xwTree::filter*, std::vector<un32>& outIDs)
{
	if (inIsInLeftHandList)
		xwListCheckFailed(__FILE__, __LINE__, "! inIsInLeftHandList");
	// The output is emptied even though the answer is false, so a caller can't go on with IDs from
	// an earlier call.
	outIDs.clear();
	return false;
}
