// A manager window on a skin that counts the trees it is asked to reload, with helpers that show a
// list's rows as indented text.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controllers/xwManagerWindow.h"
#include "controllers/xwManagerWindowSkinBase.h"
#include "engine/ManagerLists/xwManagerList.h"

namespace ipamliststest
{
class CountingManagerSkin : public xwManagerWindowSkinBase
{
public:
	CountingManagerSkin() { setGuts(new xwManagerWindow(this)); }
	void reloadTree(xwTree* inTree) override { ++itsReloads; }
	xwManagerWindow* window() const { return static_cast<xwManagerWindow*>(getGuts()); }
	unsigned itsReloads = 0;
};

// "title" per row, two blanks of indent per level, "+" before an expanded row with children and
// "-" before a collapsed one.
inline void dumpRows(const xwTree::nodeVector& inNodes, unsigned inLevel, std::string& ioText)
{
	for (xwTree::node* theNode : inNodes)
	{
		ioText += std::string(2 * inLevel, ' ') + (theNode->children.empty() ? "" : theNode->expanded ? "+" : "-") +
		          theNode->getCol(0) + "\n";
		dumpRows(theNode->children, inLevel + 1, ioText);
	}
}

inline std::string dumpTree(const xwTree& inTree)
{
	std::string theText;
	dumpRows(inTree.getRootNodes(), 0, theText);
	return theText;
}

// The row of the object, or null.
inline xwTree::node* rowOf(xwManagerList& inList, un32 inID)
{
	return inList.getTree()->findByUserData(xwManagerList::idAsUserData(inID));
}

// Selects exactly these objects' rows.
inline void select(xwManagerList& inList, const std::vector<un32>& inIDs)
{
	inList.getTree()->deselectAll();
	for (const un32 theID : inIDs)
		if (xwTree::node* const theNode = rowOf(inList, theID))
			inList.getTree()->selectNode(theNode, true, false, false);
}

// The command's state in the map: "on", "off", or "-" when absent.
inline std::string stateOf(const xwManagerWindow::commandMap& inMap, xwManagerWindow::commandType inCommand)
{
	const auto theEntry = inMap.find(inCommand);
	return theEntry == inMap.end() ? "-" : theEntry->second ? "on" : "off";
}

// A command and the state it must have: "on", "off" or "-" (absent).
struct expectation
{
	xwManagerWindow::commandType itsCommand;
	const char* itsState;
};

inline void expectStates(const xwManagerWindow::commandMap& inMap, const std::vector<expectation>& inExpected,
                         const std::string& inCase)
{
	for (const expectation& theExpected : inExpected)
		EXPECT_EQ(stateOf(inMap, theExpected.itsCommand), theExpected.itsState)
		    << inCase << ": command " << theExpected.itsCommand;
}
}
