// The skin operations an IP range window asks for. The text front end draws no rows or buttons:
// its skin does nothing here and hands the selection over in the order the tree holds its rows,
// which is the order it shows them.
#pragma once

#include <string>

#include "controllers/xwTree.h"
#include "controllers/xwWindowSkinBase.h"

class xwIPAMRangeListWindowSkinBase : public xwWindowSkinBase
{
public:
	// The rows or columns of the tree have changed. Main thread only.
	virtual void reloadTree(const xwTree* inTree) {}
	virtual void rebuildTree() {}
	virtual void enableDisableButtons() {}
	virtual void setDeleteCommandName(const std::string& inName) {}
	// The selected rows in the order they are shown; whether there is one.
	virtual bool getSelectedTreeNodesInSortedOrder(const xwTree* inTree, xwTree::nodeVector& outNodes)
	{
		outNodes.clear();
		return inTree && inTree->getSelectedNodesInTreeOrder(outNodes);
	}
};
