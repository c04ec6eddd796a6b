/*
 * Stateless helpers that the list classes call with their own window, tree or command map. A
 * typical path starts with getSelectedObjects, which turns a bucket filter or the selected rows
 * into an ID vector; removeObjects and openHistoryWindows then act on such a vector. Removal runs
 * on a launched thread, so it has not necessarily finished when the call returns.
 */
#include "engine/ManagerLists/xwCloudListRules.h"

#include "controllers/qvDialogManager.h"
#include "controllers/xwHistoryQueryWindow.h"
#include "controllers/xwObjectXMLCommands.h"
#include "controllers/xwSaveCommentDialog.h"
#include "engine/ManagerLists/xwManagerList.h"
#include "engine/xwConfiguration.h"
#include "engine/xwThreadLauncher.h"
#include "messages/qvMessage.h"
#include "netobjects/qvNetRequestXMLCommand.h"
#include "threads/xwCommandThread.h"

xwManagerBucket* xwCloudListRules::findBucketUnder(const xwManagerWindow& inWindow, const xwManagerBucket* inParent,
                                                   const std::function<bool(xwTree::filter*)>& inTest)
{
	if (!inParent)
		return nullptr;
	std::vector<xwManagerBucket*> theBuckets;
	inWindow.getSubBuckets(inParent, theBuckets);
	// The filter goes to the test unchecked, so a test has to cope with a null one; the
	// dynamic_cast in findObjectBucket does, as it yields null for null.
	for (xwManagerBucket* const theBucket : theBuckets)
		if (inTest(theBucket->getFilter()))
			return theBucket;
	return nullptr;
}

bool xwCloudListRules::getSelectedObjects(xwManagerList& inList, bool inIsInLeftHandList, xwTree::filter* inFilter,
                                          const std::function<bool(xwTree::filter*, un32&)>& inMapping,
                                          std::vector<un32>& outIDs)
{
	outIDs.clear();
	// A bucket filter that the mapping rejects gives an empty result and false, without falling
	// back to the selected rows. A left-hand call without a filter does read the rows.
	if (inIsInLeftHandList && inFilter)
	{
		un32 theID = 0;
		if (inMapping(inFilter, theID))
			outIDs.push_back(theID);
		return !outIDs.empty();
	}
	xwTree::nodeVector theNodes;
	inList.getTree()->getSelectedNodes(theNodes);
	for (xwTree::node* const theNode : theNodes)
		outIDs.push_back(inList.getObjID(theNode));
	return !outIDs.empty();
}

void xwCloudListRules::mirror(xwManagerWindow::commandMap& ioMap, xwManagerWindow::commandType inTarget,
                              xwManagerWindow::commandType inSource)
{
	const auto theSource = ioMap.find(inSource);
	const bool theValue = theSource != ioMap.end() && theSource->second;
	// The value was read above, before either insert, so nothing relies on the iterator once the
	// map changes. Afterwards both keys exist: a missing source leaves source and target false.
	if (theSource == ioMap.end())
		ioMap[inSource] = false;
	ioMap[inTarget] = theValue;
}

void xwCloudListRules::removeObjects(xwManagerWindow* inWindow, objectType inType, const std::vector<un32>& inIDs,
                                     const std::string& inQuestion)
{
	// Both dialogs come before the command is created, so backing out of either leaves nothing to
	// clean up or send.
	if (inIDs.empty() || !qvDialogManager::askUser(inQuestion))
		return;
	std::string theComment;
	if (!xwSaveCommentDialog::doSaveCommentDialog(theComment, xwSaveCommentDialog::Clouds, "", ""))
		return;
	qvNetRequestXMLCommand* const theCommand = xwObjectXMLCommands::removeObjects(inType, inIDs, theComment);
	const std::string theTitle =
	    "Removing " + xwConfiguration::getObjectTypeName(static_cast<un32>(inType), inIDs.size() > 1) + "...";
	xwThreadLauncher::launchThread(new xwCommandThread(theCommand, true, true, std::string(), 0), qvMessage(theTitle),
	                               inWindow, xwThreadLauncher::flags_window);
}

void xwCloudListRules::openHistoryWindows(xwManagerWindow* inWindow, objectType inType, const std::vector<un32>& inIDs)
{
	for (un32 theID : inIDs)
		xwHistoryQueryWindow::createOrBringToFront(inWindow, inType, theID, std::string());
}
