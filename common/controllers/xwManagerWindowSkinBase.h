// The display operations the manager window asks of its skin. A text skin shows nothing: every
// operation does nothing by default, and the save-as dialog is never available.
#pragma once

#include <string>

#include "controllers/xwTree.h"
#include "controllers/xwWindowSkinBase.h"

class xwManagerWindowSkinBase : public xwWindowSkinBase
{
public:
	virtual void switchToTree(xwTree* inTree) {}
	virtual void enableCommandsBasedOnSelection() {}
	virtual void setHierFlatButtons(bool inHier, bool inFlat) {}
	virtual void setWorkSetIndicator(bool inOn) {}
	virtual void setStatusPanel(const std::string& inText) {}
	virtual void applyExclusiveFilter(xwTree::filter* inFilter, const std::string& inName) {}
	virtual void clearExclusiveFilter() {}
	virtual void clearFilters() {}
	virtual void putFocusOnList() {}
	virtual void reloadTree(xwTree* inTree) {}
	virtual void selectNode(xwTree* inTree, xwTree::node* inNode, bool inSelect, bool inExclusive,
	                        bool inExpandParents)
	{
	}
	// The tree's selected nodes in tree order.
	virtual void getSelectedTreeNodesInSortedOrder(xwTree* inTree, xwTree::nodeVector& outNodes);
	virtual bool showFileSaveAsDialog(std::string& ioPath) { return false; }
	// A configuration change has been applied to the lists.
	virtual void updateData(unsigned inChange) {}
};
