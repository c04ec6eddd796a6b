// The tree behind the zone list. Its rows keep no text: each points at its zone and computes its
// cells when they are asked for. The rows live in a pool of the tree's own, made in blocks of
// many rows, so that a fill allocates once per block rather than once per row and a rebuild frees
// them at once. A row never reads a zone that has left the cache: once the cache has let any
// zone go since the row was made, the row finds its zone again by zone and server ID.
#pragma once

#include <string>
#include <vector>

#include "controllers/xwTree.h"
#include "qvTypes.h"

class xwZone;

class xwZoneTree : public xwTree
{
public:
	class node : public xwTree::node
	{
	public:
		explicit node(xwZoneTree* inTree) : itsTree(inTree) {}
		std::string getStr() override;
		void setStr(const std::string& inText) override;
		std::string getCol(unsigned inColumn) override;

		// The row's zone, or null when it has left the cache.
		xwZone* getZone();
		void setZone(xwZone* inZone);

		xwZoneTree* itsTree;

	private:
		xwZone* itsZone = nullptr;
		un32 itsZoneID = 0xFFFFFFFF;
		un32 itsServerID = 0xFFFFFFFF;
		// The cache's zone-removal count when itsZone was last known to be cached.
		un64 itsRemovalCount = 0;
	};

	xwZoneTree(const std::string& inPrefName, treeType inType, const columnInfo* inColumns, unsigned inFlags,
	           unsigned inDisplayOption);
	~xwZoneTree() override;

	void clear() override;
	size_t size() const override { return itsPool.size(); }
	int compareNodes(xwTree::node* inA, xwTree::node* inB, unsigned inCol) const override
	{
		return xwTree::compareNodes(inA, inB, inCol);
	}
	xwTree::node* allocateNode(xwTree::node* inParent) override;
	void deallocateNode(xwTree::node* inNode) override;
	bool matchesFilters(xwTree::node* inNode) override { return xwTree::matchesFilters(inNode); }

	// Reads the IDs of the zones' custom-field definitions, in definition order.
	void startUpdate();
	const std::vector<un32>& getCustomFieldIDs() const { return itsCustomFieldIDs; }

	// The names of the zone types, by type; empty for a type outside them.
	static const char* getZoneTypeName(unsigned inType);

	std::vector<un32> itsCustomFieldIDs;

private:
	void destroyPool();

	// Every node of the tree; the vector's last entry is the one allocated last.
	std::vector<node*> itsPool;
	// The storage of the nodes, block by block; a block never grows past its reserved room, so a
	// node keeps its address.
	std::vector<std::vector<node>> itsBlocks;
	// Nodes given back one by one since the last clear, to be handed out again.
	std::vector<node*> itsFreeNodes;
};
