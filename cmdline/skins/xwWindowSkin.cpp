/*
 * Passes a tree's selection on, and copes with having no tree.
 */
#include "skins/xwWindowSkin.h"

bool xwWindowSkin::getSelectedTreeNodesInSortedOrder(const xwTree* inTree, xwTree::nodeVector& outNodes)
{
	if (!inTree)
	{
		outNodes.clear();
		return false;
	}
	return inTree->getSelectedNodes(outNodes);
}
