// An ordered tree whose nodes live in one storage list and are linked twice: as parent and
// children, and in document order (pre-order: a node, then its children's subtrees, then its next
// sibling). Nodes never move once made, so iterators stay valid until their node is erased.
#pragma once

#include <algorithm>
#include <list>
#include <stdexcept>
#include <vector>

#include "debug/qvInfoLog.h"
#include "qvTypes.h"

template <typename T>
class qvTree;

template <typename T>
class qvTreeNode
{
public:
	qvTreeNode(const T& inData, qvTreeNode* inParent, qvTreeNode* inPrev, qvTreeNode* inNext)
	    : itsData(inData), itsParent(inParent), itsPrev(inPrev), itsNext(inNext)
	{
	}

	T itsData;
	std::vector<qvTreeNode*> itsChildren;
	qvTreeNode* itsParent = nullptr;
	qvTreeNode* itsPrev = nullptr;
	qvTreeNode* itsNext = nullptr;
};

template <typename T>
class qvTree
{
public:
	typedef qvTreeNode<T> node_type;

	// A position in a tree; a null node is an invalid iterator. Iterators own nothing.
	class iterator
	{
	public:
		iterator() = default;
		iterator(qvTree* inTree, node_type* inNode) : itsTree(inTree), itsNode(inNode) {}

		bool valid() const { return itsNode != nullptr; }
		// The node; an invalid iterator reports a failed check and throws std::out_of_range.
		node_type& node() const
		{
			if (itsNode == nullptr)
			{
				qvAssert(false);
				throw std::out_of_range("Dereferenced invalid tree iterator");
			}
			return *itsNode;
		}
		T& operator*() const { return node().itsData; }
		T* operator->() const { return &node().itsData; }
		bool operator==(const iterator& inOther) const { return itsNode == inOther.itsNode; }
		bool operator!=(const iterator& inOther) const { return itsNode != inOther.itsNode; }

		// The next node with the same parent, or an invalid iterator. The last sibling is known
		// without walking its subtree, so that stepping through every level of a deep tree stays
		// linear in its size.
		iterator nextSibling() const
		{
			node_type& theNode = node();
			const std::vector<node_type*>* const theSiblings =
			    theNode.itsParent != nullptr ? &theNode.itsParent->itsChildren
			                                 : (itsTree != nullptr ? &itsTree->itsRoots : nullptr);
			if (theSiblings != nullptr && !theSiblings->empty() && theSiblings->back() == &theNode)
				return iterator(itsTree, nullptr);
			node_type* const theAfter = lastOfSubtree(&theNode)->itsNext;
			if (theAfter != nullptr && theAfter->itsParent == theNode.itsParent)
				return iterator(itsTree, theAfter);
			return iterator(itsTree, nullptr);
		}
		// The parent, or an invalid iterator for a top-level node.
		iterator parent() const { return iterator(itsTree, node().itsParent); }
		size_t countChildren() const { return node().itsChildren.size(); }
		qvTree& tree() const { return *itsTree; }
		iterator firstChild() const
		{
			node_type& theNode = node();
			return iterator(itsTree, theNode.itsChildren.empty() ? nullptr : theNode.itsChildren.front());
		}

		qvTree* itsTree = nullptr;
		node_type* itsNode = nullptr;
	};

	qvTree() = default;
	// Copies would share nodes through the links; the owner copies trees node by node.
	qvTree(const qvTree&) = delete;
	qvTree& operator=(const qvTree&) = delete;

	bool empty() const { return itsNodeStorage.empty(); }
	size_t size() const { return itsNodeStorage.size(); }
	iterator begin() { return iterator(this, itsRoots.empty() ? nullptr : itsRoots.front()); }
	iterator end() { return iterator(this, nullptr); }

	// The first root of an empty tree. A further root (a tree is expected to be empty here) is
	// linked after the last node in document order, so that the links stay whole.
	iterator addRoot(const T& inData)
	{
		qvAssert(itsRoots.empty());
		node_type* const thePrev = itsRoots.empty() ? nullptr : lastOfSubtree(itsRoots.back());
		node_type* const theNode = &itsNodeStorage.emplace_back(inData, nullptr, thePrev, nullptr);
		if (thePrev != nullptr)
			thePrev->itsNext = theNode;
		itsRoots.push_back(theNode);
		return iterator(this, theNode);
	}

	// inCount copies as siblings right after the position; an iterator to the first of them.
	iterator insert_after(const iterator& inPosition, const T& inData, un32 inCount = 1)
	{
		node_type& thePosition = checked(inPosition);
		std::vector<node_type*>& theSiblings = siblingsOf(thePosition);
		// Search from the back: appending after the last child is the common case.
		auto theSlot = std::find(theSiblings.rbegin(), theSiblings.rend(), &thePosition);
		qvAssert(theSlot != theSiblings.rend());
		const size_t theIndex = theSlot == theSiblings.rend() ? theSiblings.size() : theSiblings.rend() - theSlot;
		return insert(theSiblings, theIndex, thePosition.itsParent, lastOfSubtree(&thePosition), inData, inCount);
	}

	// inCount copies as the last children of the parent; an iterator to the first of them.
	iterator insert_children(const iterator& inParent, const T& inData, un32 inCount = 1)
	{
		node_type& theParent = checked(inParent);
		return insert(theParent.itsChildren, theParent.itsChildren.size(), &theParent, lastOfSubtree(&theParent),
		              inData, inCount);
	}

	// Removes the node with its subtree; an iterator to the node that followed the subtree.
	iterator erase(const iterator& inPosition)
	{
		node_type& theNode = checked(inPosition);
		while (!theNode.itsChildren.empty())
			erase(iterator(this, theNode.itsChildren.front()));
		std::vector<node_type*>& theSiblings = siblingsOf(theNode);
		const auto theSlot = std::find(theSiblings.begin(), theSiblings.end(), &theNode);
		qvAssert(theSlot != theSiblings.end());
		if (theSlot != theSiblings.end())
			theSiblings.erase(theSlot);
		node_type* const theNext = theNode.itsNext;
		if (theNode.itsPrev != nullptr)
			theNode.itsPrev->itsNext = theNext;
		if (theNext != nullptr)
			theNext->itsPrev = theNode.itsPrev;
		const auto theEntry = std::find_if(itsNodeStorage.begin(), itsNodeStorage.end(),
		                                   [&](const node_type& inEntry) { return &inEntry == &theNode; });
		qvAssert(theEntry != itsNodeStorage.end());
		if (theEntry != itsNodeStorage.end())
			itsNodeStorage.erase(theEntry);
		return iterator(this, theNext);
	}

	// Every node at once.
	void clear()
	{
		itsRoots.clear();
		itsNodeStorage.clear();
	}

	// The same payloads, the same number of children and the children equal pairwise in order.
	static bool equalTree(const iterator& inA, const iterator& inB)
	{
		const node_type& theA = inA.node();
		const node_type& theB = inB.node();
		if (!(theA.itsData == theB.itsData) || theA.itsChildren.size() != theB.itsChildren.size())
			return false;
		for (iterator theChildA = inA.firstChild(), theChildB = inB.firstChild(); theChildA.valid() && theChildB.valid();
		     theChildA = theChildA.nextSibling(), theChildB = theChildB.nextSibling())
			if (!equalTree(theChildA, theChildB))
				return false;
		return true;
	}

	// Appends copies of the source's children, with their subtrees, as children of the target.
	void cloneChildren(const iterator& inSource, const iterator& inTarget)
	{
		for (iterator theChild = inSource.firstChild(); theChild.valid(); theChild = theChild.nextSibling())
			cloneChildren(theChild, insert_children(inTarget, *theChild));
	}

	std::vector<node_type*> itsRoots;
	std::list<node_type> itsNodeStorage;

private:
	static node_type* lastOfSubtree(node_type* inNode)
	{
		while (!inNode->itsChildren.empty())
			inNode = inNode->itsChildren.back();
		return inNode;
	}

	node_type& checked(const iterator& inPosition)
	{
		qvAssert(inPosition.itsTree == this);
		return inPosition.node();
	}

	std::vector<node_type*>& siblingsOf(node_type& inNode)
	{
		return inNode.itsParent != nullptr ? inNode.itsParent->itsChildren : itsRoots;
	}

	// The copies enter the sibling vector at inIndex and the document order after inPrev.
	iterator insert(std::vector<node_type*>& ioSiblings, size_t inIndex, node_type* inParent, node_type* inPrev,
	                const T& inData, un32 inCount)
	{
		node_type* const theNext = inPrev->itsNext;
		qvAssert(theNext == nullptr || theNext->itsPrev == inPrev);
		ioSiblings.insert(ioSiblings.begin() + static_cast<std::ptrdiff_t>(inIndex), inCount, nullptr);
		node_type* theFirst = nullptr;
		for (un32 theCopy = 0; theCopy < inCount; ++theCopy)
		{
			node_type* const theNode = &itsNodeStorage.emplace_back(inData, inParent, inPrev, theNext);
			ioSiblings[inIndex + theCopy] = theNode;
			inPrev->itsNext = theNode;
			if (theNext != nullptr)
				theNext->itsPrev = theNode;
			inPrev = theNode;
			if (theFirst == nullptr)
				theFirst = theNode;
		}
		return iterator(this, theFirst);
	}
};
