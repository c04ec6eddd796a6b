// The manager window's work set of DNS servers and the memory of the selected and expanded
// buckets, kept as index paths so that they outlive a rebuild of every bucket.
#include <set>
#include <string>
#include <vector>

#include "controllers/xwApplication.h"
#include "controllers/xwManagerWindow.h"
#include "controllers/xwManagerWindowSkinBase.h"
#include "debug/qvInfoLog.h"
#include "engine/xwServer.h"
#include "util/qvProperties.h"
#include "util/qvStringUtils.h"

namespace
{
// Indexes 2, 0, 1 with '-' give "2-0-1"; an empty path gives an empty text.
std::string joinPath(const std::vector<un32>& inPath, char inSeparator)
{
	std::string theText;
	for (const un32 theIndex : inPath)
	{
		if (!theText.empty())
			theText += inSeparator;
		theText += std::to_string(theIndex);
	}
	return theText;
}
}

// ---- the work set

bool xwManagerWindow::isInWorkSet(un32 inServerID) const
{
	// An empty work set means no restriction, so every server counts as being in it.
	return itsWorkSet.empty() || itsWorkSet.count(inServerID) != 0;
}

bool xwManagerWindow::isInWorkSet(const xwServer* inServer) const
{
	// A null server passes only while the work set is empty.
	return itsWorkSet.empty() || (inServer && itsWorkSet.count(inServer->getID()) != 0);
}

void xwManagerWindow::setWorkSet(const std::vector<un32>& inIDs)
{
	// Stored before the change is announced, so that whoever reacts to it already sees the new
	// set. Duplicate IDs collapse into one.
	itsWorkSet = std::set<un32>(inIDs.begin(), inIDs.end());
	gConfig.configurationHasChanged(xwConfiguration::change_servers);
	if (xwManagerWindowSkinBase* const theSkin = getManagerSkin())
		theSkin->setWorkSetIndicator(!inIDs.empty());
}

void xwManagerWindow::getWorkSet(std::list<xwServer*>& outServers) const
{
	outServers.clear();
	std::list<xwServer*> theServers;
	gConfig.getAllServers(theServers);
	for (xwServer* theServer : theServers)
		if (isInWorkSet(theServer))
			outServers.push_back(theServer);
}

// ---- index paths

void xwManagerWindow::nodeToIndVector(xwTree* inTree, xwTree::node* inNode, std::vector<un32>& outPath)
{
	outPath.clear();
	qvAssert(inTree->_contains(inNode));
	// Climbs from the node to its root and puts each index in front, so the path reads from the
	// root down. The third child of the first root gives 0, 2.
	for (xwTree::node* theNode = inNode; theNode; theNode = theNode->parent)
		outPath.insert(outPath.begin(), inTree->nodeIndex(theNode));
}

// Follows the path as far as it still fits. If node 0, 2 now has four children, the path 0, 2, 5
// ends at node 0, 2. Null comes only from an empty path or a first index that is out of range.
xwTree::node* xwManagerWindow::indVectorToNode(xwTree* inTree, const std::vector<un32>& inPath)
{
	xwTree::node* theNode = nullptr;
	for (const un32 theIndex : inPath)
	{
		const xwTree::nodeVector& theChildren = theNode ? theNode->children : inTree->getRootNodes();
		if (theIndex >= theChildren.size())
			break;
		theNode = theChildren[theIndex];
	}
	return theNode;
}

void xwManagerWindow::rememberSelectedAndExpandedBuckets()
{
	if (!gApp)
		return;
	qvProperties& thePrefs = gApp->getPrefs();
	std::vector<un32> thePath;
	if (xwTree::node* const theSelected = itsBucketTree.getSelectedNode())
		nodeToIndVector(&itsBucketTree, theSelected, thePath);
	// Without a selection the path is empty, and the empty text replaces an older entry.
	thePrefs.putString("ManagerSelectedList", joinPath(thePath, ','));

	// Each expanded node strikes its parent from the set, which relies on the walk reaching
	// parents before their children. Only expanded nodes without an expanded child remain: with 0,
	// 0-1 and 3 expanded, "0-1,3" is stored. The vector keeps the order of the walk, which the set
	// of pointers does not.
	std::vector<xwTree::node*> theDeepest;
	std::set<xwTree::node*> theExpanded;
	xwTree::iterator theIterator(itsBucketTree, nullptr);
	for (xwTree::node* theNode = theIterator.next(); theNode; theNode = theIterator.next())
		if (theNode->expanded)
		{
			theExpanded.insert(theNode);
			theDeepest.push_back(theNode);
			if (theNode->parent)
				theExpanded.erase(theNode->parent);
		}
	std::string theText;
	for (xwTree::node* theNode : theDeepest)
		if (theExpanded.count(theNode))
		{
			nodeToIndVector(&itsBucketTree, theNode, thePath);
			if (!theText.empty())
				theText += ',';
			theText += joinPath(thePath, '-');
		}
	thePrefs.putString("ManagerExpandedTypes", theText);
}

// Call it once the buckets have been rebuilt, since the stored indexes are looked up in the tree
// as it is now.
void xwManagerWindow::restoreSelectedAndExpandedBuckets()
{
	if (!gApp)
		return;
	const qvProperties& thePrefs = gApp->getPrefs();
	std::vector<un32> thePath;
	xwTree::node* theNode = nullptr;
	if (qvStringUtils::strToUn32Vector(thePrefs.getStringDef("ManagerSelectedList", ""), thePath, ','))
		theNode = indVectorToNode(&itsBucketTree, thePath);
	// If the stored path is unreadable, empty or leads nowhere, the first visible top-level bucket
	// is taken. The count guards against a tree with nothing visible.
	if (!theNode && itsBucketTree.countVisibleChildren(nullptr) != 0)
		theNode = itsBucketTree.getNthVisibleChild(nullptr, 0);
	if (theNode)
		itsBucketTree.selectNode(theNode, true, true, true);

	// Commas separate the paths and dashes the indexes within one, so "0-1,3" gives the paths 0, 1
	// and 3. A piece that cannot be read or no longer leads to a node is passed over, and the
	// others are still expanded.
	for (const std::string& thePiece : qvStringUtils::split(thePrefs.getStringDef("ManagerExpandedTypes", ""), ','))
		if (!thePiece.empty() && qvStringUtils::strToUn32Vector(thePiece, thePath, '-'))
			if (xwTree::node* const theExpanded = indVectorToNode(&itsBucketTree, thePath))
				itsBucketTree.setExpandedNode(theExpanded, true);
}
