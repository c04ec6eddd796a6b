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

class qvProperties;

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
	enum columnVisibility : un32
	{
		visibility_visible = 0,
		// Hidden by the window because the column does not apply: never saved, never shown by a reset.
		visibility_unavailable = 1,
		visibility_hidden = 2
	};
	enum columnFormat : un32
	{
		format_text = 0,
		format_unsigned = 1,
		format_ip = 2,
		format_dateTime = 3,
		format_custom = 4
	};

	class node;

	// A window's own comparison of the cells of a column.
	class columnFormatHandler
	{
	public:
		virtual ~columnFormatHandler() = default;
		// Negative, zero or positive as a sorts before, with or after b.
		virtual int compareNodes(const xwTree* inTree, node* inA, node* inB, unsigned inCol) const = 0;
	};

	// One entry of a window's static column table; the table ends with a null name.
	struct columnInfo
	{
		const char* name;
		un32 width;
	};

	struct column
	{
		std::string name;
		un32 width = 0;
		un32 minWidth = 50;
		un32 maxWidth = 0xFFFFFFFF;
		un32 defaultWidth = 0;
		columnVisibility visibility = visibility_visible;
		// Display rank key: lower shows further left.
		un32 order = 0;
		columnFormat format = format_text;
		// Not owned.
		const columnFormatHandler* customFormatHandler = nullptr;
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
		// Set by applyFilters on the nodes that show: those that pass and the ancestors shown for them.
		bool visible = false;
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

	xwTree(const std::string& inPrefName, treeType inType, const columnInfo* inColumns, unsigned inFlags,
	       unsigned inDisplayOption);
	explicit xwTree(const std::string& inPrefName);
	xwTree(const xwTree& inOther);
	xwTree& operator=(const xwTree&) = delete;
	virtual ~xwTree();

	virtual void clear();
	virtual size_t size() const { return itsNodes.size(); }
	virtual node* allocateNode(node* inParent);
	virtual void deallocateNode(node* inNode);
	virtual bool matchesFilters(node* inNode);
	// Whether the filters in front of that filter pass the node (all of them when it is not attached).
	bool matchesFiltersBefore(node* inNode, const filter* inFilter);
	// Negative, zero or positive as a sorts before, with or after b on the column (0xFFFFFFFF: column 0).
	virtual int compareNodes(node* inA, node* inB, unsigned inCol) const;

	treeType getType() const { return itsType; }
	void setType(treeType inType) { itsType = inType; }
	unsigned getDisplayOption() const { return itsDisplayOption; }
	void setDisplayOption(unsigned inOption) { itsDisplayOption = inOption; }
	const nodeVector& getRootNodes() const { return itsRootNodes; }

	nodeVector::iterator insertNodes(node* inParent, unsigned inPosition, unsigned inCount);
	nodeVector::iterator addNodes(node* inParent, unsigned inCount) { return insertNodes(inParent, 0xFFFFFFFF, inCount); }
	// One new node before each of the places (ascending indexes into the child list as it is; a
	// place given n times takes n nodes; a place past the end means the end), moving every node
	// of the list at most once. outNodes: the new nodes in the order of the places.
	void insertNodes(node* inParent, const std::vector<size_t>& inPlaces, nodeVector& outNodes);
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
	// The selected nodes in the order the tree holds them (depth first), which is the order shown.
	bool getSelectedNodesInTreeOrder(nodeVector& outNodes) const;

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

	// ---- columns and their saved layout (under the preference name; none when it is empty)
	const std::string& getPrefName() const { return itsPrefName; }
	// Replaces all columns; a null table gives one unnamed column. Current widths stay by position.
	void setColumns(const columnInfo* inTable);
	// pos 0xFFFFFFFF (or beyond the end) appends; returns the position.
	unsigned addColumn(const std::string& inName, unsigned inWidth, unsigned inPos);
	void removeColumn(unsigned inColNo);
	unsigned countCols() const { return unsigned(itsColumns.size()); }
	unsigned countVisibleCols() const;
	// Names compared with case; 0xFFFFFFFF when none.
	unsigned getColByName(const std::string& inName) const;
	const column& getColumn(unsigned inColNo) const { return itsColumns.at(inColNo); }
	const std::vector<column>& getColumns() const { return itsColumns; }
	const std::string& getColName(unsigned inColNo) const { return itsColumns.at(inColNo).name; }

	void setColFormat(unsigned inColNo, columnFormat inFormat);
	// The first column whose name equals ignoring ASCII case; false when none.
	bool setColFormat(const std::string& inName, columnFormat inFormat);
	void setColFormat(unsigned inColNo, const columnFormatHandler* inFormatHandler);
	columnFormat getColFormat(unsigned inColNo) const;

	void setMinColWidth(unsigned inColNo, unsigned inMin);
	void setMaxColWidth(unsigned inColNo, unsigned inMax);
	unsigned getColWidth(unsigned inColNo) const;
	// With inSave the widths of all columns are written.
	void setColWidth(unsigned inColNo, unsigned inWidth, bool inSave);
	// False (the vector untouched) while the skins are to fit the widths themselves.
	bool getColWidths(std::vector<unsigned>& outWidths) const;
	bool wantsToAutoFitColumns() const;
	void setColumnsFitted(bool inFitted) { itsColumnsFitted = inFitted; }
	bool areColumnsFitted() const { return itsColumnsFitted; }

	columnVisibility getColVisibility(unsigned inColNo) const;
	void setColVisibility(unsigned inColNo, columnVisibility inVisibility);

	// The display position: the columns with a smaller order, or an equal order and a smaller index.
	unsigned getColOrder(unsigned inColNo) const;
	void setColOrder(unsigned inColNo, unsigned inPos, bool inSave);
	// Forgets the saved layout (of every tree whose preference name begins with this one) and
	// goes back to the default widths, the index order and every available column shown.
	void resetColumns();
	// Renumbers the orders 0 to n-1 in display order; nothing with an empty or a repeated name.
	void fixColumnOrder();
	static bool compare_col(const column& inA, const column& inB) { return inA.order <= inB.order; }
	// The row's texts of the visible columns, in index order, joined by TAB.
	std::string getVisibleString(node* inNode) const;
	// The preference key of a column's attribute ("order", "visible" or "colwidth").
	std::string getPrefKey(const std::string& inColName, const char* inAttribute) const;

private:
	// The application's preferences, or null when the tree keeps no layout or there is no application.
	qvProperties* layoutPrefs() const;
	un32 readPref(const std::string& inColName, const char* inAttribute, un32 inDefault) const;
	void writePref(const std::string& inColName, const char* inAttribute, un32 inValue);
	column makeColumn(const std::string& inName, unsigned inWidth, unsigned inDefaultOrder) const;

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
	std::vector<column> itsColumns;
	bool itsColumnsFitted = false;
	std::vector<filter*> itsFilters;
	nodeVector itsFilteredNodes;
	bool itsAllNodesPass = false;
	bool itsFiltersAreUpToDate = true;
	// Some node may carry the visible mark of an earlier run of the filters.
	bool itsVisibleMarked = false;
	std::set<unsigned> itsSavedSelectedIDs;
	std::set<unsigned> itsSavedExpandedIDs;
	std::set<std::string> itsSavedSelectedTexts;
	std::set<std::string> itsSavedExpandedTexts;
	// Keeps its capacity when cleared, for the tree's next fill.
	std::vector<node*> itsNodes;
	// Plain nodes that clear keeps for the next fill (up to kSpareNodes), with the room of their
	// texts and child lists: a tree that is rebuilt again and again then allocates few nodes.
	static constexpr size_t kSpareNodes = 4096;
	std::vector<node*> itsSpareNodes;
	std::string itsPrefName;
};
