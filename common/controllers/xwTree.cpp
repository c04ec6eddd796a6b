/*
 * Keeps the rows twice: itsNodes owns each node in order of allocation, while the root list and
 * the child lists give the shape. Selection and filter results are plain pointers into that
 * storage, so removal has to clean them up before a node is deleted. After a filter is added or
 * removed, applyFilters must run before anything asks what is visible; it marks the nodes and
 * fills itsFilteredNodes, from which the visible children are then read. A refill is framed by
 * beginRebuild and endRebuild, which carry selection and expansion over to the new nodes by ID or
 * by text.
 */
#include "controllers/xwTree.h"

#include <algorithm>
#include <typeinfo>

#include "debug/qvInfoLog.h"
#include "util/qvStringUtils.h"

// ---- nodes

std::string xwTree::node::getCol(unsigned inColumn)
{
	return qvStringUtils::column(getStr(), inColumn, '\t');
}

// Counts the ancestors, so a root is at level 0 and its child at level 1.
unsigned xwTree::node::getLevel() const
{
	unsigned theLevel = 0;
	for (const node* theNode = parent; theNode; theNode = theNode->parent)
		++theLevel;
	return theLevel;
}

// A context row, shown only for the sake of a descendant, is grey whatever its own colours say;
// otherwise the column's colour goes before the row's.
xwTree::textColor xwTree::node::getColor(unsigned inColumn) const
{
	if (context)
		return color_grey;
	const auto iter = columnColors.find(inColumn);
	return iter != columnColors.end() ? iter->second : color;
}

// ---- filters

void xwTree::filter::wasAdded(xwTree* inTree)
{
	// A filter holds one tree pointer, so it must be removed from its tree before it is added to
	// another.
	qvAssert(! itsTree);
	itsTree = inTree;
}

void xwTree::filter::wasUpdated(xwTree* inTree)
{
	qvAssert(inTree == itsTree);
}

void xwTree::filter::wasRemoved(xwTree* inTree)
{
	qvAssert(inTree == itsTree);
	itsTree = nullptr;
}

// ---- iteration

xwTree::iterator::iterator(const xwTree& inTree, node* inStart) : itsTree(inTree), itsStart(inStart)
{
	// Without a start node the walk begins at the first root; in an empty tree itsVector stays
	// null and next ends at once.
	if (!itsStart)
	{
		if (inTree.itsRootNodes.empty())
			return;
		itsStart = inTree.itsRootNodes.front();
	}
	// Climbing from the start finds the innermost ancestor first, but the stack needs the
	// outermost at the bottom, hence the reversed copy. Each entry is a list and the ancestor's
	// place in it, as if the walk had come down from the root.
	std::vector<std::pair<const nodeVector*, size_t>> theReversed;
	for (const node* theNode = itsStart->parent; theNode; theNode = theNode->parent)
	{
		const nodeVector& theVector = theNode->parent ? theNode->parent->children : inTree.itsRootNodes;
		theReversed.push_back({&theVector, size_t(std::find(theVector.begin(), theVector.end(), theNode) -
		                                          theVector.begin())});
	}
	itsStack.assign(theReversed.rbegin(), theReversed.rend());
	itsVector = itsStart->parent ? &itsStart->parent->children : &inTree.itsRootNodes;
	itsPosition = size_t(std::find(itsVector->begin(), itsVector->end(), itsStart) - itsVector->begin());
	if (itsPosition >= itsVector->size())
		itsVector = nullptr;
}

// Visits each node once, wherever it starts. With roots A and D, A having children B and C, a walk
// from B gives B, C, D, then wraps to A and ends because the next place is B again. The child
// lists must not change during the walk, as it holds pointers to them and positions in them.
xwTree::node* xwTree::iterator::next()
{
	if (!itsVector)
		return nullptr;
	node* const theNode = (*itsVector)[itsPosition];
	if (!theNode->children.empty())
	{
		// Remembers the parent's place, so that the walk can go on with its next sibling once the
		// children are done.
		itsStack.push_back({itsVector, itsPosition});
		itsVector = &theNode->children;
		itsPosition = 0;
	}
	else
	{
		++itsPosition;
		// A loop, since the last child of a last child ends several lists at once.
		while (itsPosition >= itsVector->size())
		{
			if (itsStack.empty())
			{
				// Round from the end of the tree to its beginning.
				itsVector = &itsTree.itsRootNodes;
				itsPosition = 0;
				break;
			}
			itsVector = itsStack.back().first;
			itsPosition = itsStack.back().second + 1;
			itsStack.pop_back();
		}
	}
	// The step has already been made, so arriving at the start means that the node returned now is
	// the last one.
	if (itsVector->empty() || (*itsVector)[itsPosition] == itsStart)
		itsVector = nullptr;
	return theNode;
}

// ---- construction and storage

xwTree::xwTree(const std::string& inPrefName, treeType inType, const columnInfo* inColumns, unsigned inFlags,
               unsigned inDisplayOption)
    : itsType(inType), itsFlags(inFlags), itsDisplayOption(inDisplayOption), itsPrefName(inPrefName)
{
	setColumns(inColumns);
	qvAssert(countCols() > 0);
}

xwTree::xwTree(const std::string& inPrefName)
    : itsType(type_list), itsFlags(0), itsDisplayOption(0), itsPrefName(inPrefName)
{
	addColumn("", 0xFFFFFFFF, 0xFFFFFFFF);
}

xwTree::xwTree(const xwTree& inOther)
    : itsType(inOther.itsType), itsFlags(inOther.itsFlags), itsDisplayOption(inOther.itsDisplayOption),
      itsColumns(inOther.itsColumns), itsColumnsFitted(inOther.itsColumnsFitted), itsFilters(inOther.itsFilters),
      itsAllNodesPass(inOther.itsAllNodesPass), itsFiltersAreUpToDate(inOther.itsFiltersAreUpToDate),
      itsSavedSelectedIDs(inOther.itsSavedSelectedIDs), itsSavedExpandedIDs(inOther.itsSavedExpandedIDs),
      itsSavedSelectedTexts(inOther.itsSavedSelectedTexts), itsSavedExpandedTexts(inOther.itsSavedExpandedTexts),
      itsPrefName(inOther.itsPrefName)
{
	// The copy gets nodes of its own; the selection and the filter results point at them.
	std::map<const node*, node*> theMap;
	for (const node* theRoot : inOther.itsRootNodes)
		copySubtree(theRoot, nullptr, theMap);
	// Nodes without a copy map to null and are left out, so that the new tree never points into
	// the old one's storage.
	auto mapped = [&theMap](const node* inNode) {
		const auto iter = theMap.find(inNode);
		return iter == theMap.end() ? nullptr : iter->second;
	};
	for (const node* theNode : inOther.itsSelection)
		if (node* const theCopy = mapped(theNode))
			itsSelection.insert(theCopy);
	for (const node* theNode : inOther.itsFilteredNodes)
		if (node* const theCopy = mapped(theNode))
			itsFilteredNodes.push_back(theCopy);
	itsVisibleMarked = inOther.itsVisibleMarked;
}

// Runs during construction, when allocateNode is this class's own even for a subclass, so the
// copies are plain nodes.
void xwTree::copySubtree(const node* inFrom, node* inParent, std::map<const node*, node*>& ioMap)
{
	node* const theCopy = allocateNode(inParent);
	*theCopy = *inFrom;
	// The assignment also brought the source's parent and children; both must be replaced before
	// the copy is linked, or it would refer to the other tree.
	theCopy->parent = inParent;
	theCopy->children.clear();
	childVector(inParent).push_back(theCopy);
	ioMap[inFrom] = theCopy;
	for (const node* theChild : inFrom->children)
		copySubtree(theChild, theCopy, ioMap);
}

xwTree::~xwTree()
{
	for (node* theNode : itsNodes)
		delete theNode;
	for (node* theNode : itsSpareNodes)
		delete theNode;
}

// Empties rows, selection and filter results but keeps columns, filters and the saved rebuild
// state, so it can stand between beginRebuild and endRebuild.
void xwTree::clear()
{
	itsRootNodes.clear();
	for (node* theNode : itsNodes)
	{
		// Only plain nodes are kept: a subclass's nodes carry more than a reset can know of.
		if (itsSpareNodes.size() < kSpareNodes && typeid(*theNode) == typeid(node))
			itsSpareNodes.push_back(theNode);
		else
			delete theNode;
	}
	itsNodes.clear();
	itsSelection.clear();
	itsFilteredNodes.clear();
	itsVisibleMarked = false;
}

// Enters the node in itsNodes and sets its parent, but does not put it in the parent's child list;
// the caller has to do that.
xwTree::node* xwTree::allocateNode(node* inParent)
{
	node* theNode = nullptr;
	if (!itsSpareNodes.empty())
	{
		theNode = itsSpareNodes.back();
		itsSpareNodes.pop_back();
		// Every field as a new node has it; the text and the child list keep their room.
		static const node kFresh;
		*theNode = kFresh;
	}
	else
		theNode = new node();
	theNode->parent = inParent;
	itsNodes.push_back(theNode);
	return theNode;
}

// Deletes only a node that itsNodes holds and ignores others. It leaves child lists, selection and
// filter results alone, which is why removeSubtree clears those first.
void xwTree::deallocateNode(node* inNode)
{
	const auto iter = std::find(itsNodes.begin(), itsNodes.end(), inNode);
	if (iter == itsNodes.end())
		return;
	itsNodes.erase(iter);
	delete inNode;
}

xwTree::nodeVector::iterator xwTree::insertNodes(node* inParent, unsigned inPosition, unsigned inCount)
{
	itsSelection.clear();
	nodeVector& theVector = childVector(inParent);
	// Places beyond the end are cut to the end, which is how addNodes appends with 0xFFFFFFFF.
	const size_t thePlace = std::min<size_t>(inPosition, theVector.size());
	for (unsigned i = 0; i < inCount; ++i)
		theVector.insert(theVector.begin() + thePlace + i, allocateNode(inParent));
	// Worked out from the index after the inserts, because each of them may move the vector's
	// storage.
	return theVector.begin() + thePlace;
}

void xwTree::insertNodes(node* inParent, const std::vector<size_t>& inPlaces, nodeVector& outNodes)
{
	itsSelection.clear();
	outNodes.clear();
	outNodes.reserve(inPlaces.size());
	for (size_t i = 0; i < inPlaces.size(); ++i)
		outNodes.push_back(allocateNode(inParent));
	nodeVector& theVector = childVector(inParent);
	const size_t theOldSize = theVector.size();
	theVector.resize(theOldSize + inPlaces.size());
	// From the back: each node of the list moves up by the count of new nodes before it.
	size_t theFrom = theOldSize;
	size_t theTo = theVector.size();
	// For A, B, C and places 1 and 3, the list grows to five. The second new node goes to index 4,
	// then C and B move to 3 and 2, and the first new node lands at 1: A, new, B, C, new. Working
	// backwards, no node is overwritten before it has moved.
	for (size_t i = inPlaces.size(); i-- > 0;)
	{
		const size_t thePlace = std::min(inPlaces[i], theOldSize);
		while (theFrom > thePlace)
			theVector[--theTo] = theVector[--theFrom];
		theVector[--theTo] = outNodes[i];
	}
}

// Deletes the children before the node itself. It does not touch the parent's child list, so the
// caller must unlink the top node first; that also keeps the loop over the children valid.
void xwTree::removeSubtree(node* inNode)
{
	for (node* theChild : inNode->children)
		removeSubtree(theChild);
	inNode->children.clear();
	itsFilteredNodes.erase(std::remove(itsFilteredNodes.begin(), itsFilteredNodes.end(), inNode),
	                       itsFilteredNodes.end());
	itsSelection.erase(inNode);
	deallocateNode(inNode);
}

xwTree::nodeVector::iterator xwTree::removeNode(nodeVector::iterator inPosition)
{
	// Drops the whole selection, not just the removed nodes, as inserting does.
	itsSelection.clear();
	node* const theNode = *inPosition;
	nodeVector& theVector = childVector(theNode->parent);
	const size_t theIndex = size_t(inPosition - theVector.begin());
	theVector.erase(theVector.begin() + theIndex);
	removeSubtree(theNode);
	// Now the place of the next sibling, or the end, so a caller can go on removing from here.
	return theVector.begin() + theIndex;
}

void xwTree::removeNode(node* inNode)
{
	nodeVector& theVec = childVector(inNode->parent);
	const auto iter = std::find(theVec.begin(), theVec.end(), inNode);
	qvAssert(iter != theVec.end());
	if (iter != theVec.end())
		removeNode(iter);
}

void xwTree::moveNode(node* inNode, unsigned inIndex)
{
	nodeVector& theVector = childVector(inNode->parent);
	const auto iter = std::find(theVector.begin(), theVector.end(), inNode);
	if (iter == theVector.end() || size_t(iter - theVector.begin()) == inIndex)
		return;
	theVector.erase(iter);
	// The index counts in the list without the node: moving A to 2 in A, B, C gives B, C, A.
	// Larger values mean the end.
	theVector.insert(theVector.begin() + std::min<size_t>(inIndex, theVector.size()), inNode);
}

// ---- navigation

unsigned xwTree::nodeIndex(node* inNode)
{
	nodeVector& theVector = childVector(inNode->parent);
	return unsigned(std::find(theVector.begin(), theVector.end(), inNode) - theVector.begin());
}

xwTree::nodeVector::iterator xwTree::nodePtrToIter(node* inNode)
{
	nodeVector& theVector = childVector(inNode->parent);
	const auto iter = std::find(theVector.begin(), theVector.end(), inNode);
	if (iter != theVector.end())
		return iter;
	qvAssert(false);
	return itsRootNodes.end();
}

// Searches the whole tree in order of allocation, not of rows; the overload with a parent looks at
// direct children only.
xwTree::node* xwTree::findByUserData(void* inData) const
{
	for (node* theNode : itsNodes)
		if (theNode->userData == inData)
			return theNode;
	return nullptr;
}

xwTree::node* xwTree::findByUserData(void* inData, node* inParent) const
{
	for (node* theNode : inParent ? inParent->children : itsRootNodes)
		if (theNode->userData == inData)
			return theNode;
	return nullptr;
}

bool xwTree::isParent(const node* inNode, const node* inAncestor)
{
	// Null stands for the level above the roots, so it is an ancestor of every node. A node is not
	// its own ancestor.
	if (!inAncestor)
		return true;
	for (const node* theNode = inNode->parent; theNode; theNode = theNode->parent)
		if (theNode == inAncestor)
			return true;
	return false;
}

bool xwTree::_contains(const node* inNode) const
{
	return std::find(itsNodes.begin(), itsNodes.end(), inNode) != itsNodes.end();
}

xwTree::node* xwTree::doForEachNode(bool (*inFunction)(node*, void*), void* inData)
{
	for (node* theNode : itsNodes)
		if (inFunction(theNode, inData))
			return theNode;
	return nullptr;
}

unsigned xwTree::countVisibleChildren(node* inParent)
{
	if (!isFiltered())
		return unsigned(childVector(inParent).size());
	// A filtered list is flat: its rows are the nodes that passed, all at the top level. A tree
	// keeps its shape and goes by the visible marks.
	if (itsType == type_list)
		return inParent ? 0 : unsigned(itsFilteredNodes.size());
	unsigned theCount = 0;
	for (node* theChild : childVector(inParent))
		if (theChild->visible)
			++theCount;
	return theCount;
}

xwTree::node* xwTree::getNthVisibleChild(node* inParent, unsigned inIndex)
{
	if (!isFiltered())
	{
		nodeVector& theChildren = childVector(inParent);
		return inIndex < theChildren.size() ? theChildren[inIndex] : nullptr;
	}
	if (itsType == type_list)
	{
		if (inParent)
			return nullptr;
		return inIndex < itsFilteredNodes.size() ? itsFilteredNodes[inIndex] : nullptr;
	}
	// The index is counted down on visible children only, so hidden ones do not use up a position.
	for (node* theChild : childVector(inParent))
		if (theChild->visible && inIndex-- == 0)
			return theChild;
	return nullptr;
}

// ---- selection

bool xwTree::selectNode(node* inNode, bool inSelect, bool inExclusive, bool inExpandParents)
{
	// Without the multiple selection flag, a new selection replaces the old one even if the caller
	// did not ask for that.
	if (inExclusive || !hasFlag(flag_multipleSelection))
		itsSelection.clear();
	if (inSelect)
		itsSelection.insert(inNode);
	else
	{
		const auto iter = itsSelection.find(inNode);
		qvAssert(iter != itsSelection.end());
		if (iter != itsSelection.end())
			itsSelection.erase(iter);
	}
	for (node* theNode = inNode->parent; theNode; theNode = theNode->parent)
	{
		if (inExpandParents)
			theNode->expanded = true;
		else if (!theNode->expanded)
			return false;
	}
	return true;
}

bool xwTree::selectFirstNode()
{
	node* const theFirst = getNthVisibleChild(nullptr, 0);
	return theFirst && selectNode(theFirst, true, true, true);
}

void xwTree::selectChildren(node* inParent, bool inSelect)
{
	for (node* theChild : childVector(inParent))
	{
		if (inSelect)
			itsSelection.insert(theChild);
		else
			itsSelection.erase(theChild);
		// Children of a collapsed node are not shown, so they are left as they are.
		if (theChild->expanded)
			selectChildren(theChild, inSelect);
	}
}

void xwTree::selectAll()
{
	itsSelection.clear();
	// Takes the nodes that passed the filters, so ancestors shown only as context stay unselected.
	if (isFiltered())
		itsSelection.insert(itsFilteredNodes.begin(), itsFilteredNodes.end());
	else
		selectChildren(nullptr, true);
}

// For callers that expect one selected node at most; with more, the assertion fails.
xwTree::node* xwTree::getSelectedNode() const
{
	if (itsSelection.empty())
		return nullptr;
	qvAssert(itsSelection.size() == 1);
	return *itsSelection.begin();
}

bool xwTree::getSelectedNodes(nodeVector& outNodes) const
{
	outNodes.assign(itsSelection.begin(), itsSelection.end());
	return !outNodes.empty();
}

bool xwTree::getSelectedNodesInTreeOrder(nodeVector& outNodes) const
{
	outNodes.clear();
	// The selection is a set of nodes, in no order of the rows.
	iterator theIterator(*this, nullptr);
	// Stops as soon as all selected nodes are found, which spares the rest of a large tree.
	for (node* theNode = theIterator.next(); theNode && outNodes.size() < itsSelection.size();
	     theNode = theIterator.next())
		if (isSelected(theNode))
			outNodes.push_back(theNode);
	return !outNodes.empty();
}

// ---- expansion and check marks

void xwTree::setExpandedNode(node* inNode, bool inExpanded)
{
	for (node* theNode = inNode; theNode; theNode = theNode->parent)
		theNode->expanded = inExpanded;
}

void xwTree::saveExpandedState()
{
	if (itsType != type_tree)
		return;
	itsSavedExpandedIDs.clear();
	itsSavedExpandedTexts.clear();
	for (node* theNode : itsNodes)
		if (theNode->expanded)
		{
			// Text serves where the user data does not survive a refill; rows with equal text then
			// share one saved state.
			if (hasFlag(flag_rebuildByText))
				itsSavedExpandedTexts.insert(theNode->getStr());
			else
				itsSavedExpandedIDs.insert(nodeID(theNode));
		}
}

void xwTree::applyExpandedState(const std::set<unsigned>& inIDs)
{
	for (node* theNode : itsNodes)
		if (inIDs.count(nodeID(theNode)))
			theNode->expanded = true;
}

void xwTree::doRecursiveCheck(node* inNode, un8 inState)
{
	inNode->checkState = inState;
	for (node* theChild : inNode->children)
		doRecursiveCheck(theChild, inState);
}

void xwTree::doCheckNode(node* inNode, bool inCheck, bool inRecursive)
{
	// The mixed state 2 counts as checked here, so asking to check such a node changes nothing,
	// while unchecking it does.
	if ((inNode->checkState != 0) == inCheck)
		return;
	if (!inRecursive)
	{
		inNode->checkState = inCheck ? 1 : 0;
		return;
	}
	doRecursiveCheck(inNode, inCheck ? 1 : 0);
	for (node* theParent = inNode->parent; theParent; theParent = theParent->parent)
	{
		// Each ancestor takes the common state of its children, or 2 when they differ: 1, 0, 1
		// starts as 1, becomes 2 at the second child and stays 2. Going upwards matters, as each
		// level reads the one just set.
		un8 theState = theParent->children.front()->checkState;
		for (const node* theChild : theParent->children)
			if (theChild->checkState != theState)
				theState = 2;
		theParent->checkState = theState;
	}
}

void xwTree::doCheckAll(un8 inState)
{
	// Rows that fail the filters keep their mark, so checking all does not reach what the user has
	// filtered out.
	for (node* theNode : itsNodes)
		if (matchesFilters(theNode))
			theNode->checkState = inState;
}

void xwTree::doUncheckAllExcept(node* inNode)
{
	for (node* theNode : itsNodes)
		if (theNode != inNode)
			theNode->checkState = 0;
}

size_t xwTree::countCheckedNodes() const
{
	return size_t(std::count_if(itsNodes.begin(), itsNodes.end(), [](const node* n) { return n->checkState != 0; }));
}

// ---- filters

void xwTree::addFilter(filter* inFilter)
{
	qvAssert(inFilter);
	if (!inFilter || hasFilter(inFilter))
		return;
	inFilter->wasAdded(this);
	// Keeps the groups first, normal, last in that order. Within first and normal the newest goes
	// to the front: adding N2 to F, N1, L gives F, N2, N1, L. Within last it goes to the end.
	auto thePlace = itsFilters.end();
	if (inFilter->order == filter::order_first)
		thePlace = itsFilters.begin();
	else if (inFilter->order == filter::order_normal)
		thePlace = std::find_if(itsFilters.begin(), itsFilters.end(),
		                        [](const filter* f) { return f->order != filter::order_first; });
	itsFilters.insert(thePlace, inFilter);
	// Until applyFilters runs again the old results are stale, and isFiltered and matchesFilters
	// assert on this.
	itsFiltersAreUpToDate = false;
}

void xwTree::removeFilter(filter* inFilter)
{
	const auto iter = std::find(itsFilters.begin(), itsFilters.end(), inFilter);
	if (iter == itsFilters.end())
		return;
	inFilter->wasRemoved(this);
	itsFilters.erase(iter);
	itsFiltersAreUpToDate = false;
}

bool xwTree::hasFilter(filter* inFilter) const
{
	return std::find(itsFilters.begin(), itsFilters.end(), inFilter) != itsFilters.end();
}

void xwTree::clearAllFilters()
{
	for (filter* theFilter : itsFilters)
		theFilter->wasRemoved(this);
	itsFilters.clear();
	itsFiltersAreUpToDate = false;
}

// Only notifies the filters; the visible rows do not change until applyFilters runs.
void xwTree::updateFilters()
{
	for (filter* theFilter : itsFilters)
		theFilter->wasUpdated(this);
}

bool xwTree::matchesFilters(node* inNode)
{
	qvAssert(itsFiltersAreUpToDate);
	for (filter* theFilter : itsFilters)
		if (!theFilter->matches(inNode))
			return false;
	return true;
}

// Does not need up-to-date results, unlike matchesFilters, since it asks the filters directly.
bool xwTree::matchesFiltersBefore(node* inNode, const filter* inFilter)
{
	for (filter* theFilter : itsFilters)
	{
		if (theFilter == inFilter)
			break;
		if (!theFilter->matches(inNode))
			return false;
	}
	return true;
}

void xwTree::applyFilters()
{
	itsAllNodesPass = false;
	// Set before the run because matchesFilters, called below, asserts it.
	itsFiltersAreUpToDate = true;
	itsFilteredNodes.clear();
	// With the last filter gone, the marks of the earlier run are wiped once; later calls without
	// filters skip the walk.
	if (itsFilters.empty() && itsVisibleMarked)
	{
		iterator theIterator(*this, nullptr);
		for (node* theNode = theIterator.next(); theNode; theNode = theIterator.next())
			theNode->visible = false;
	}
	itsVisibleMarked = !itsFilters.empty();
	if (!itsFilters.empty())
	{
		for (filter* theFilter : itsFilters)
			theFilter->preRun();
		// Context mode shows the ancestors of a match even if they fail themselves. It takes a
		// tree, a filter that really filters and one that wants parents expanded; the last two may
		// be different filters.
		const bool theContext = hasFilteringFilters() && hasFiltersThatExpandParents() && itsType == type_tree;
		// A failing ancestor is deselected when visited, before a match below it can make it
		// visible again; this copy lets it be selected again afterwards.
		const std::set<node*> theOldSelection = itsSelection;
		auto showAncestors = [](node* inNode) {
			for (node* theNode = inNode->parent; theNode; theNode = theNode->parent)
			{
				// In context mode, whatever made this ancestor visible has also opened the way
				// above it, so the climb can end here.
				if (theNode->expanded && theNode->visible)
					break;
				theNode->visible = true;
				theNode->expanded = true;
			}
		};
		iterator theIterator(*this, nullptr);
		for (node* theNode = theIterator.next(); theNode; theNode = theIterator.next())
		{
			theNode->context = false;
			// Its ancestors were visited before it: only its descendants can still show it.
			theNode->visible = false;
			if (matchesFilters(theNode))
			{
				itsFilteredNodes.push_back(theNode);
				theNode->visible = true;
				if (theContext)
					showAncestors(theNode);
				else if (itsSelection.count(theNode))
				{
					// Outside context mode, a failing ancestor hides the match below it. A
					// selected match is therefore revealed only if all its ancestors pass;
					// otherwise a tree deselects it, so that no hidden row stays selected.
					bool theAncestorsMatch = true;
					for (node* theParent = theNode->parent; theParent && theAncestorsMatch; theParent = theParent->parent)
						theAncestorsMatch = matchesFilters(theParent);
					if (theAncestorsMatch)
						showAncestors(theNode);
					else if (itsType == type_tree)
						itsSelection.erase(theNode);
				}
			}
			else
			{
				itsSelection.erase(theNode);
				theNode->context = theContext;
			}
		}
		if (theContext && itsSelection.size() < theOldSelection.size())
			for (node* theNode : theOldSelection)
				if (theNode->visible)
					itsSelection.insert(theNode);
		for (filter* theFilter : itsFilters)
			theFilter->postRun();
	}
	// When every node of a tree passes, isFiltered answers false and the child lists are used
	// directly, without counting marks.
	if (itsType == type_tree && itsFilteredNodes.size() == itsNodes.size())
		itsAllNodesPass = true;
}

bool xwTree::isFiltered() const
{
	qvAssert(itsFiltersAreUpToDate);
	return !itsAllNodesPass && !itsFilters.empty();
}

bool xwTree::hasFilteringFilters() const
{
	return std::any_of(itsFilters.begin(), itsFilters.end(), [](const filter* f) { return f->isFiltering(); });
}

bool xwTree::hasFiltersThatExpandParents() const
{
	return std::any_of(itsFilters.begin(), itsFilters.end(), [](const filter* f) { return f->expandParents(); });
}

// True when the node is hidden by the filters: it did not pass and none of its direct children is
// visible. Shown ancestors reach down to the match without a gap, so looking one level deep is
// enough.
bool xwTree::isFilteredNode(node* inNode) const
{
	if (!isFiltered() || std::find(itsFilteredNodes.begin(), itsFilteredNodes.end(), inNode) != itsFilteredNodes.end())
		return false;
	for (node* theChild : inNode->children)
		if (theChild->visible)
			return false;
	return true;
}

// ---- rebuild

void xwTree::beginRebuild()
{
	itsSavedSelectedIDs.clear();
	itsSavedSelectedTexts.clear();
	for (node* theNode : itsSelection)
	{
		if (hasFlag(flag_rebuildByText))
			itsSavedSelectedTexts.insert(theNode->getStr());
		else
			itsSavedSelectedIDs.insert(nodeID(theNode));
	}
	// An expanded state already waiting, such as one given to restoreExpandedState, wins over the
	// current one.
	if (itsType == type_tree && itsSavedExpandedIDs.empty() && itsSavedExpandedTexts.empty())
		saveExpandedState();
}

void xwTree::endRebuild()
{
	itsSelection.clear();
	const bool theByText = hasFlag(flag_rebuildByText);
	for (node* theNode : itsNodes)
	{
		const bool theSelected = theByText ? itsSavedSelectedTexts.count(theNode->getStr()) != 0
		                                   : itsSavedSelectedIDs.count(nodeID(theNode)) != 0;
		// In a single-selection tree the first match in order of allocation is taken, even if
		// several rows share the ID or text.
		if (theSelected && (hasFlag(flag_multipleSelection) || itsSelection.empty()))
			itsSelection.insert(theNode);
		const bool theExpanded = theByText ? itsSavedExpandedTexts.count(theNode->getStr()) != 0
		                                   : itsSavedExpandedIDs.count(nodeID(theNode)) != 0;
		// Only opens nodes; one that the refill itself expanded stays open.
		if (theExpanded)
			theNode->expanded = true;
	}
	// Emptied so that the next beginRebuild saves the expansion afresh instead of keeping this
	// one.
	itsSavedSelectedIDs.clear();
	itsSavedExpandedIDs.clear();
	itsSavedSelectedTexts.clear();
	itsSavedExpandedTexts.clear();
}
