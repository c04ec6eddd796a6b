// The model behind every list and tree a window shows: rows with TAB-separated fields, the
// selection, expanded state, a three-state check mark per row and the filters that decide which
// rows are visible. It never draws; only the main thread touches it.
#pragma once

#include <list>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "qvTypes.h"

class xwTree
{
public:
	enum treeType : un32
	{
		type_list = 0,
		type_tree = 1
	};
	enum : un32
	{
		flag_multipleSelection = 0x01,
		flag_noAutoFit = 0x10,
		flag_rebuildByText = 0x40
	};
	enum textColor : un32
	{
		color_normal = 0,
		color_grey = 1
	};

	class node
	{
	public:
		virtual ~node() = default;
		virtual std::string getStr() { return text; }
		virtual void setStr(const std::string& inText) { text = inText; }
		virtual std::string getCol(unsigned inColumn);
		unsigned getLevel() const;
		textColor getColor(unsigned inColumn) const;

		un8 checkState = 0;
		un32 icon = 0;
		bool inactive = false;
		textColor color = color_normal;
		bool marker = false;
		void* userData = nullptr;
		node* parent = nullptr;
		std::vector<node*> children;
		bool expanded = false;
		std::string text;
		std::map<unsigned, textColor> columnColors;
		bool context = false;
	};
	typedef std::vector<node*> nodeVector;

	class filter
	{
	public:
		enum filterOrder : un32
		{
			order_first = 0,
			order_normal = 1,
			order_last = 2
		};
		virtual ~filter() = default;
		virtual bool isFiltering() const { return true; }
		virtual bool matches(node* inNode) = 0;
		virtual bool expandParents() const { return false; }
		virtual void wasAdded(xwTree* inTree);
		virtual void wasUpdated(xwTree* inTree);
		virtual void wasRemoved(xwTree* inTree);
		virtual void preRun() {}
		virtual void postRun() {}

		filterOrder order = order_normal;
		xwTree* itsTree = nullptr;
	};

	class iterator
	{
	public:
		iterator(const xwTree& inTree, node* inStart);
		// The node at the current place, then one step on in depth-first order; null when done.
		node* next();

	private:
		const xwTree& itsTree;
		node* itsStart;
		const nodeVector* itsVector = nullptr;
		size_t itsPosition = 0;
		std::vector<std::pair<const nodeVector*, size_t>> itsStack;
	};

	xwTree(const std::string& inPrefName, treeType inType, unsigned inFlags, unsigned inDisplayOption);
	explicit xwTree(const std::string& inPrefName);
	xwTree(const xwTree& inOther);
	xwTree& operator=(const xwTree&) = delete;
	virtual ~xwTree();

	virtual void clear();
	virtual size_t size() const { return itsNodes.size(); }
	virtual node* allocateNode(node* inParent);
	virtual void deallocateNode(node* inNode);
	virtual bool matchesFilters(node* inNode);

	treeType getType() const { return itsType; }
	void setType(treeType inType) { itsType = inType; }
	unsigned getDisplayOption() const { return itsDisplayOption; }
	void setDisplayOption(unsigned inOption) { itsDisplayOption = inOption; }
	const nodeVector& getRootNodes() const { return itsRootNodes; }

	nodeVector::iterator insertNodes(node* inParent, unsigned inPosition, unsigned inCount);
	nodeVector::iterator addNodes(node* inParent, unsigned inCount) { return insertNodes(inParent, 0xFFFFFFFF, inCount); }
	nodeVector::iterator removeNode(nodeVector::iterator inPosition);
	void removeNode(node* inNode);
	void moveNode(node* inNode, unsigned inIndex);

	unsigned nodeIndex(node* inNode);
	nodeVector::iterator nodePtrToIter(node* inNode);
	node* findByUserData(void* inData) const;
	node* findByUserData(void* inData, node* inParent) const;
	static bool isParent(const node* inNode, const node* inAncestor);
	bool _contains(const node* inNode) const;
	node* doForEachNode(bool (*inFunction)(node*, void*), void* inData);
	unsigned countVisibleChildren(node* inParent);
	node* getNthVisibleChild(node* inParent, unsigned inIndex);

	bool selectNode(node* inNode, bool inSelect, bool inExclusive, bool inExpandParents);
	bool selectFirstNode();
	void selectChildren(node* inParent, bool inSelect);
	void selectAll();
	void deselectAll() { itsSelection.clear(); }
	bool isSelected(node* inNode) const { return itsSelection.count(inNode) != 0; }
	size_t countSelectedNodes() const { return itsSelection.size(); }
	node* getSelectedNode() const;
	bool getSelectedNodes(nodeVector& outNodes) const;

	void setExpandedNode(node* inNode, bool inExpanded);
	void saveExpandedState();
	void restoreExpandedState(const std::set<unsigned>& inIDs) { itsSavedExpandedIDs = inIDs; }
	void applyExpandedState(const std::set<unsigned>& inIDs);

	void doCheckNode(node* inNode, bool inCheck, bool inRecursive);
	void doCheckAll(un8 inState);
	void doUncheckAllExcept(node* inNode);
	size_t countCheckedNodes() const;

	void addFilter(filter* inFilter);
	void removeFilter(filter* inFilter);
	bool hasFilter(filter* inFilter) const;
	void clearAllFilters();
	void updateFilters();
	void applyFilters();
	bool isFiltered() const;
	bool hasFilteringFilters() const;
	bool hasFiltersThatExpandParents() const;
	bool isFilteredNode(node* inNode) const;

	void setFlag(unsigned inFlag) { itsFlags |= inFlag; }
	void clearFlag(unsigned inFlag) { itsFlags &= ~inFlag; }
	bool hasFlag(unsigned inFlag) const { return (itsFlags & inFlag) != 0; }

	void beginRebuild();
	void endRebuild();

private:
	nodeVector& childVector(node* inParent) { return inParent ? inParent->children : itsRootNodes; }
	static unsigned nodeID(const node* inNode)
	{
		return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(inNode->userData));
	}
	void removeSubtree(node* inNode);
	static void doRecursiveCheck(node* inNode, un8 inState);
	// Copies a subtree of another tree under inParent; records the mapping.
	void copySubtree(const node* inFrom, node* inParent, std::map<const node*, node*>& ioMap);

	treeType itsType;
	un32 itsFlags;
	un32 itsDisplayOption;
	nodeVector itsRootNodes;
	std::set<node*> itsSelection;
	bool itsColumnsFitted = false;
	std::vector<filter*> itsFilters;
	nodeVector itsFilteredNodes;
	bool itsAllNodesPass = false;
	bool itsFiltersAreUpToDate = true;
	std::set<node*> itsVisibleNodes;
	std::set<unsigned> itsSavedSelectedIDs;
	std::set<unsigned> itsSavedExpandedIDs;
	std::set<std::string> itsSavedSelectedTexts;
	std::set<std::string> itsSavedExpandedTexts;
	std::list<node*> itsNodes;
	std::string itsPrefName;
};
