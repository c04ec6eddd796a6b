/*
 * Reads the IDs of a folder's objects once, when the filter is attached to a tree, and then passes
 * a row if the ID that the tree's manager list gives for it is among them.
 */
#include "controllers/xwFolderFilter.h"

#include "controllers/xwApplication.h"
#include "engine/ManagerLists/xwManagerList.h"
#include "controllers/xwManagerWindow.h"
#include "debug/qvInfoLog.h"
#include "engine/xwConfiguration.h"

void xwFolderFilter::wasAdded(xwTree* inTree)
{
	xwTree::filter::wasAdded(inTree);
	xwManagerWindow* const theWindow = gApp ? gApp->getManagerWindow() : nullptr;
	itsList = theWindow ? theWindow->getList(inTree) : nullptr;
	qvAssert(itsList);
	// The snapshot of the folder's members serves until the filter is removed.
	gConfig.getObjectsInFolder(itsFolderID, itsObjectIDs, itsSubFolderIDs);
}

bool xwFolderFilter::matches(xwTree::node* inNode)
{
	// Without a manager list no row can be given an ID, so none passes.
	if (!itsList)
		return false;
	if (itsFolderID == 0xFFFFFFFF && qvInfoLog::checksEnabled())
		qvInfoLog::assertionFailed(__FILE__, __LINE__, "itsFolderID != qvConst_undefined");
	return itsObjectIDs.count(itsList->getObjID(inNode)) != 0;
}

void xwFolderFilter::wasRemoved(xwTree* inTree)
{
	xwTree::filter::wasRemoved(inTree);
	itsObjectIDs.clear();
	itsSubFolderIDs.clear();
}
