#include "engine/ManagerLists/xwZoneTree.h"

#include <algorithm>

#include "debug/qvInfoLog.h"
#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwView.h"
#include "engine/xwZone.h"

namespace
{
// The pool's first block holds kFirstBlockNodes nodes, each further one twice as many as the one
// before, up to kMaxBlockNodes.
constexpr size_t kFirstBlockNodes = 64;
constexpr size_t kMaxBlockNodes = 4096;

const char* const kZoneTypeNames[] = {"Master", "Slave", "Hint", "Stub", "Forward", "Delegation only", "Static stub",
                                      "Include"};
}

const char* xwZoneTree::getZoneTypeName(unsigned inType)
{
	return inType < sizeof(kZoneTypeNames) / sizeof(kZoneTypeNames[0]) ? kZoneTypeNames[inType] : "";
}

xwZoneTree::xwZoneTree(const std::string& inPrefName, treeType inType, const columnInfo* inColumns,
                       unsigned inFlags, unsigned inDisplayOption)
    : xwTree(inPrefName, inType, inColumns, inFlags, inDisplayOption)
{
}

xwZoneTree::~xwZoneTree()
{
	itsCustomFieldIDs.clear();
	// The base forgets the rows; the pool frees them.
	xwTree::clear();
	destroyPool();
}

void xwZoneTree::destroyPool()
{
	itsPool.clear();
	itsFreeNodes.clear();
	itsBlocks.clear();
}

void xwZoneTree::clear()
{
	xwTree::clear();
	destroyPool();
}

xwTree::node* xwZoneTree::allocateNode(xwTree::node* inParent)
{
	node* theNode = nullptr;
	if (!itsFreeNodes.empty())
	{
		theNode = itsFreeNodes.back();
		itsFreeNodes.pop_back();
		// A node handed out before starts again as a new one.
		*theNode = node(this);
	}
	else
	{
		// A block is full at its reserved room: growing further would move its nodes.
		if (itsBlocks.empty() || itsBlocks.back().size() == itsBlocks.back().capacity())
		{
			const size_t theRoom = itsBlocks.size() < 6 ? kFirstBlockNodes << itsBlocks.size() : kMaxBlockNodes;
			itsBlocks.emplace_back();
			itsBlocks.back().reserve(theRoom);
		}
		itsBlocks.back().emplace_back(this);
		theNode = &itsBlocks.back().back();
	}
	theNode->parent = inParent;
	itsPool.push_back(theNode);
	return theNode;
}

void xwZoneTree::deallocateNode(xwTree::node* inNode)
{
	// The last allocated nodes are the likeliest to go first.
	const auto iter = std::find(itsPool.rbegin(), itsPool.rend(), inNode);
	if (iter == itsPool.rend())
		return;
	itsPool.erase(std::next(iter).base());
	// The node's place is handed out again before the blocks grow.
	itsFreeNodes.push_back(static_cast<node*>(inNode));
}

void xwZoneTree::startUpdate()
{
	itsCustomFieldIDs.clear();
	std::vector<vuzCustomField> theDefinitions;
	if (gConfig.getCustomFieldDefinition(objectType_dnsZone, theDefinitions))
		for (const vuzCustomField& theField : theDefinitions)
			itsCustomFieldIDs.push_back(theField.fieldId);
}

// ---- rows

void xwZoneTree::node::setZone(xwZone* inZone)
{
	itsZone = inZone;
	itsZoneID = inZone ? inZone->getZoneID() : 0xFFFFFFFF;
	const xwServer* const theServer = inZone ? inZone->getServer() : nullptr;
	itsServerID = theServer ? theServer->getID() : 0xFFFFFFFF;
	itsRemovalCount = gConfig.getZoneRemovalCount();
}

xwZone* xwZoneTree::node::getZone()
{
	if (!itsZone)
		return nullptr;
	const un64 theCount = gConfig.getZoneRemovalCount();
	if (theCount == itsRemovalCount)
		return itsZone;
	// Some zone has left the cache since: the pointer may be stale, so the row finds its zone
	// again by its IDs, without reading the zone it pointed at.
	const auto iter = gConfig.findZoneInIndex(itsZoneID, itsServerID, true);
	itsZone = iter == gConfig.zoneIndexEnd() ? nullptr : &**iter;
	itsRemovalCount = theCount;
	return itsZone;
}

std::string xwZoneTree::node::getCol(unsigned inColumn)
{
	xwZone* const theZone = getZone();
	if (!theZone)
		return std::string();
	switch (inColumn)
	{
	case 0:
		return theZone->getBaseName();
	case 1:
		return theZone->getView() ? theZone->getView()->getName(true) : std::string();
	case 2:
		return theZone->getAuthority();
	case 3:
		return theZone->getZoneScope();
	case 4:
		return getZoneTypeName(theZone->getType());
	case 5:
		return theZone->isSigned() ? "Signed" : "";
	case 6:
		return theZone->getKSK();
	case 7:
		return theZone->getZSK();
	default:
		break;
	}
	const std::vector<un32>& theIDs = itsTree->itsCustomFieldIDs;
	const size_t theStatic = itsTree->countCols() - theIDs.size();
	const size_t thePosition = inColumn - theStatic;
	if (inColumn < theStatic || thePosition >= theIDs.size())
	{
		qvAssertAs(false, "cfInd >= 0 && cfInd < itsTree->itsCustomFieldIDs.size()");
		return std::string();
	}
	for (const vuzCustomFieldValue& theValue : theZone->getCustomFields())
		if (theValue.fieldId == theIDs[thePosition])
			return theValue.value;
	return std::string();
}

std::string xwZoneTree::node::getStr()
{
	std::string theText;
	const unsigned theCount = itsTree->countCols();
	for (unsigned c = 0; c < theCount; ++c)
	{
		if (c)
			theText += '\t';
		theText += getCol(c);
	}
	return theText;
}

void xwZoneTree::node::setStr(const std::string& inText)
{
	qvAssertAs(false, "false");
	text = inText;
}
