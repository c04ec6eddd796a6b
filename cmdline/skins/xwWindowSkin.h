// The base of the command line's window and dialog skins. The command line shows no widgets: what
// a controller puts into a field goes nowhere, a field reads back empty, and a selection is the
// first entry. A tree's selection is handed over as the tree holds it.
#pragma once

#include <string>
#include <vector>

#include "controllers/xwTree.h"
#include "controllers/xwWindowSkinBase.h"
#include "qvTypes.h"

class xwWindowSkin : public xwWindowSkinBase
{
public:
	xwWindowSkin() = default;

	virtual void selectNode(xwTree* inTree, xwTree::node* inNode, bool inSelect, bool inExclusive,
	                        bool inExpandParents)
	{
	}

	void setEditText(un32 inID, const std::string& inText) {}
	void hiliteEditText(un32 inID) {}
	void setStaticText(un32 inID, const std::string& inText) {}
	std::string getEditText(un32 inID) { return std::string(); }
	std::string getStaticText(un32 inID) { return std::string(); }

	void setComboBox(un32 inID, const std::vector<std::string>& inEntries) {}
	// Leaves the vector as it is.
	void getComboBox(un32 inID, std::vector<std::string>& outEntries) {}
	void setComboBoxSelection(un32 inID, int inSelection) {}
	int getComboBoxSelection(un32 inID) { return 0; }

	void setList(un32 inID, const std::vector<std::string>& inEntries) {}
	// Leaves the vector as it is.
	void getList(un32 inID, std::vector<std::string>& outEntries) {}
	void setListSelection(un32 inID, int inSelection) {}
	int getListSelection(un32 inID) { return 0; }

	void reloadTree(const xwTree* inTree) {}
	// The tree's selected nodes as it gives them (not sorted); whether there is one. No tree gives
	// an empty vector.
	bool getSelectedTreeNodesInSortedOrder(const xwTree* inTree, xwTree::nodeVector& outNodes);
};
