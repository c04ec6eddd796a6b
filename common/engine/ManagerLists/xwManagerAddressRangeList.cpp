/*
 * Turns the cached IP ranges into rows of a tree and answers the window's questions about those
 * rows. A rebuild runs preUpdate first, which notes the IDs now in the tree, and then update,
 * which copies the ranges under the cache's lock, nests them in one pass over their address order
 * and adds the rows parent by parent. Rows carry just the range ID, so the filters, sorting,
 * icons, bars and custom fields look the range up in the cache again and must cope with one that
 * has gone. Selecting or deleting a bucket may force the flat list, and the stored mode brings the
 * tree back afterwards.
 */
#include "engine/ManagerLists/xwManagerAddressRangeList.h"

#include <algorithm>
#include <cstring>

#include "controllers/xwApplication.h"
#include "debug/qvInfoLog.h"
#include "engine/ManagerLists/xwListCheck.h"
#include "engine/ManagerLists/xwManagerBucket.h"
#include "engine/xwConfiguration.h"
#include "users/xwUserInfo.h"
#include "util/qvStringUtils.h"

namespace
{
constexpr un32 kUnknown = 0xFFFFFFFF;
constexpr un32 kMaxRangePercentage = 100;
constexpr int kContainerOverlayIcon = 18;
const char* const kTrailingGapsKey = "ShowTrailingGaps";

// The cache's lock for the life of the object.
class cacheLock
{
public:
	cacheLock() { gConfig.lock(); }
	~cacheLock() { gConfig.unlock(); }
	// A copy would unlock the cache a second time when it is destroyed.
	cacheLock(const cacheLock&) = delete;
	cacheLock& operator=(const cacheLock&) = delete;
};

// Collects the row IDs for preUpdate; false for every node, so that the walk is not ended early.
bool rangeNodeIDs(xwTree::node* inNode, void* inData)
{
	static_cast<std::set<un32>*>(inData)->insert(xwManagerList::userDataAsID(inNode->userData));
	return false;
}

// a holds b: a's bounds at or around b's, as 16-byte big-endian values.
bool holds(const xwIPAMRange& inA, const xwIPAMRange& inB)
{
	// Equal bounds count as held, so of two identical ranges the earlier in the list becomes the
	// parent of the later.
	return !(inB.from < inA.from) && !(inA.to < inB.to);
}

// Negative, zero or positive as in memcmp; since the bytes are big-endian, byte order is address
// order.
int compareBytes(const qvIPv6& inA, const qvIPv6& inB)
{
	return std::memcmp(inA.getAddress(), inB.getAddress(), 16);
}

// The utilization order: unknown (above 100) last, else fuller first.
un32 utilizationRank(const xwIPAMRange& inRange)
{
	// An empty range ranks 1 and a full one 101, which leaves 0 for unknown, below both.
	return inRange.utilization2 > kMaxRangePercentage ? 0 : inRange.utilization2 + 1;
}
}

const xwTree::columnInfo xwManagerAddressRangeList::kDefaultCols[] = {
	{"Range", 0xFFFFFFFF},
	{"Type", 100},
	{"Schedule", 50},
	{"Free", 50},
	{"Utilization", 100},
	{"Title", 100},
	{"Description", 100},
	{nullptr, 0},
};

xwManagerAddressRangeList::xwManagerAddressRangeList(xwManagerWindow* inWindow)
    : xwManagerAddressRangeList(inWindow, objectType_range, kDefaultCols, "IP address range", "IP address ranges",
                                "ZNRQ:ManagerWindow:AddressRangeTree")
{
	itsTree->setType(xwTree::type_tree);
	// The list may exist without a window; there is then nowhere to register the commands.
	if (itsManagerWindow)
	{
		itsManagerWindow->addHandledCommand(xwManagerWindow::cmd_newRange, this);
		itsManagerWindow->addHandledCommand(xwManagerWindow::cmd_ipamCommand92, this);
	}
}

xwManagerAddressRangeList::xwManagerAddressRangeList(xwManagerWindow* inWindow, objectType inType,
                                                     const xwTree::columnInfo* inColumns,
                                                     const std::string& inSingularName,
                                                     const std::string& inPluralName, const std::string& inTreeKey)
    : xwManagerList(inWindow, "IP Address Ranges", inType, inColumns, inSingularName, inPluralName, inTreeKey),
      itsUtilizationColumn(getUtilizationColIndex(inColumns))
{
}

xwManagerAddressRangeList::~xwManagerAddressRangeList()
{
	itsKnownRangeIDs.clear();
}

std::vector<xwIPAMRange> xwManagerAddressRangeList::copyOfRanges()
{
	// The returned copy is complete before the lock object is destroyed, so the unlock comes after
	// the last read.
	cacheLock theLock;
	return gConfig.itsIPAMRanges;
}

// ---- filters

bool xwManagerAddressRangeList::filterBySiteID::matches(xwTree::node* inNode)
{
	xwIPAMRange theRange(0);
	// A range that is no longer in the cache does not pass. The lookup must come first, as it
	// fills theRange.
	return gConfig.getRangeByID(userDataAsID(inNode->userData), theRange) && theRange.value2 == itsSiteID;
}

bool xwManagerAddressRangeList::filterByCloudNetworkID::matches(xwTree::node* inNode)
{
	xwIPAMRange theRange(0);
	return gConfig.getRangeByID(userDataAsID(inNode->userData), theRange) && theRange.value3 == itsNetworkID;
}

// ---- modes

bool xwManagerAddressRangeList::matches(bucketfilterType inType)
{
	return inType == xwManagerWindow::bucketfilter_ipam || xwManagerList::matches(inType);
}

bool xwManagerAddressRangeList::supportsHierMode()
{
	xwTree::filter* const theFilter = getBucketFilter();
	// With no bucket filter both casts give null, and the hierarchy is allowed.
	return !dynamic_cast<filterBySiteID*>(theFilter) && !dynamic_cast<filterByCloudNetworkID*>(theFilter);
}

void xwManagerAddressRangeList::setHierMode(bool inOn)
{
	// The mode is kept apart from the tree's type, so that enforceTreeType can restore the tree
	// after a bucket that forced a flat list.
	itsHierMode = inOn;
	itsTree->setType(inOn ? xwTree::type_tree : xwTree::type_list);
	itsTree->applyFilters();
}

bool xwManagerAddressRangeList::getShowTrailingGaps()
{
	bool theValue = false;
	return gApp && gApp->getPrefs().getBool(kTrailingGapsKey, theValue) && theValue;
}

void xwManagerAddressRangeList::setShowTrailingGaps(bool inOn)
{
	if (gApp)
		gApp->getPrefs().putString(kTrailingGapsKey, inOn ? "1" : "0");
	itsTree->applyFilters();
}

void xwManagerAddressRangeList::enforceTreeType()
{
	// With the hierarchy allowed but the mode off nothing is set here, because setHierMode has
	// already made the tree a list.
	if (!supportsHierMode())
		itsTree->setType(xwTree::type_list);
	else if (getHierMode())
		itsTree->setType(xwTree::type_tree);
}

void xwManagerAddressRangeList::bucketSelected(xwManagerBucket* inBucket)
{
	// The base handles the bucket change first, since enforceTreeType then asks for the current
	// bucket filter.
	xwManagerList::bucketSelected(inBucket);
	enforceTreeType();
}

void xwManagerAddressRangeList::bucketDeleted(xwManagerBucket* inBucket)
{
	xwManagerList::bucketDeleted(inBucket);
	enforceTreeType();
}

bool xwManagerAddressRangeList::hasRouterScanningEnabled()
{
	return gConfig.itsSubnetDiscoveryEnabled;
}

bool xwManagerAddressRangeList::canAdminListType()
{
	return gUser.canAdminIPAM();
}

// ---- rebuild

void xwManagerAddressRangeList::preUpdate()
{
	// The IDs must be gathered before the base's step and the rebuild, while the old rows are
	// still there; update compares against them to find new ranges.
	itsKnownRangeIDs.clear();
	itsTree->doForEachNode(&rangeNodeIDs, &itsKnownRangeIDs);
	xwManagerList::preUpdate();
}

void xwManagerAddressRangeList::update()
{
	treeUpdateHelper theHelper(this, false);
	itsTree->updateFilters();
	itsTree->setColFormat("Free", xwTree::format_unsigned);

	// The walk reads a copy: worker threads merge fresh ranges into the cache meanwhile.
	const std::vector<xwIPAMRange> theRanges = copyOfRanges();
	const size_t theCount = theRanges.size();
	// List 0 holds the top-level rows, list k + 1 the children of range k.
	std::vector<std::vector<size_t>> theChildren(theCount + 1);
	std::set<un32> theIDs;
	struct openParent
	{
		size_t itsRange;
		size_t itsList;
	};
	constexpr size_t kRoot = static_cast<size_t>(-1);
	std::vector<openParent> theStack{{kRoot, 0}};
	for (size_t k = 0; k < theCount; ++k)
	{
		const xwIPAMRange& theRange = theRanges[k];
		theIDs.insert(theRange.rangeId);
		// The size test keeps the root entry on the stack; its range index is not a valid one and
		// must not reach theRanges.
		while (theStack.size() > 1 && !holds(theRanges[theStack.back().itsRange], theRange))
			theStack.pop_back();
		size_t theParentList = theStack.back().itsList;
		// IPv4 bounds are compared as 16-byte values too, so an IPv6 range can hold them. Such a
		// range moves to the top level but is still pushed, so that its own subranges nest under
		// it.
		if (theStack.size() == 1 || (theRange.isIPv4() && !theRanges[theStack.back().itsRange].isIPv4()))
			theParentList = 0;
		theChildren[theParentList].push_back(k);
		theStack.push_back({k, k + 1});
	}
	if (theStack.empty() || theStack.front().itsRange != kRoot)
		xwListCheckFailed(__FILE__, __LINE__, "the parent stack starts with the root entry");

	// No known IDs means that the tree was empty before: the top-level rows then start open and
	// the deeper ones closed.
	const bool theFirstFill = itsKnownRangeIDs.empty();
	std::vector<xwTree::node*> theParentNodes(theCount + 1, nullptr);
	// A range's children come later in the order than the range itself, so its list number is
	// lower than theirs. Going upwards, the parent's node therefore exists before its children are
	// added; entry 0 stays null for the top level.
	for (size_t theList = 0; theList <= theCount; ++theList)
	{
		const std::vector<size_t>& theMembers = theChildren[theList];
		if (theMembers.empty())
			continue;
		xwTree::node* const theParent = theParentNodes[theList];
		auto theNode = itsTree->addNodes(theParent, static_cast<unsigned>(theMembers.size()));
		for (const size_t k : theMembers)
		{
			xwTree::node* const theNew = *theNode++;
			theHelper.rangeToNode(theRanges[k], theNew);
			theParentNodes[k + 1] = theNew;
			const un32 theID = theRanges[k].rangeId;
			// After the first fill, a range that was not in the tree before has its closed
			// ancestors opened so that it can be seen. The climb stops at the first ancestor that
			// is already open.
			if (theFirstFill)
				theNew->expanded = theParent == nullptr;
			else if (itsKnownRangeIDs.count(theID) == 0)
				for (xwTree::node* theAncestor = theParent; theAncestor && !theAncestor->expanded;
				     theAncestor = theAncestor->parent)
					theAncestor->expanded = true;
		}
	}
	// Counts distinct IDs, so a range that occurs twice in the copy counts once.
	itsRangeCount = static_cast<un32>(theIDs.size());
	itsKnownRangeIDs.clear();
}

void xwManagerAddressRangeList::updateRangeNodes(const std::vector<un32>& inRangeIDs)
{
	if (inRangeIDs.empty())
		return;
	treeUpdateHelper theHelper(this, true);
	for (const un32 theID : inRangeIDs)
	{
		// An ID without a row or without a cached range is skipped; adding and removing rows is
		// left to update.
		xwTree::node* const theNode = itsTree->findByUserData(idAsUserData(theID));
		xwIPAMRange theRange(0);
		if (!theNode || !gConfig.getRangeByID(theID, theRange))
			continue;
		const bool theExpanded = theNode->expanded;
		theHelper.rangeToNode(theRange, theNode);
		// A refresh changes the cells, never the tree's shape.
		theNode->expanded = theExpanded;
	}
	// One reload after the loop serves all changed rows.
	if (xwManagerWindow* const theWindow = getManagerWindow())
		theWindow->reloadTree(itsTree);
}

// ---- status, order, cells

std::string xwManagerAddressRangeList::getStatusString()
{
	const un32 theTotal = itsRangeCount;
	std::string theText;
	// The prefix appears just when the filter hides something: 3 visible rows of 10 give "3 of 10
	// IP address ranges", while 10 of 10 give "10 IP address ranges".
	if (itsTree->isFiltered())
	{
		un32 theVisible = 0;
		xwTree::iterator theIterator(*itsTree, nullptr);
		for (xwTree::node* theNode = theIterator.next(); theNode; theNode = theIterator.next())
			if (!itsTree->isFilteredNode(theNode))
				++theVisible;
		if (theVisible != theTotal)
			theText = std::to_string(theVisible) + " of ";
	}
	return theText + std::to_string(theTotal) + " " + (theTotal == 1 ? itsSingularName : itsPluralName);
}

int xwManagerAddressRangeList::compareNodes(xwTree::node* inA, xwTree::node* inB, unsigned inColumn)
{
	if (inColumn == 0xFFFFFFFF)
		return 0;
	if (inColumn == 0 || inColumn == itsUtilizationColumn)
	{
		xwIPAMRange theA(0);
		xwIPAMRange theB(0);
		if (gConfig.getRangeByID(getObjID(inA), theA) && gConfig.getRangeByID(getObjID(inB), theB))
		{
			// The ranks become signed before the subtraction, as an unsigned difference would
			// wrap. For 80 percent against unknown it is 0 - 81 = -81, which puts the 80 percent
			// row first.
			if (inColumn == itsUtilizationColumn)
				return static_cast<int>(utilizationRank(theB)) - static_cast<int>(utilizationRank(theA));
			// IPv6 ranges sort before IPv4 ones.
			if (theA.isIPv4() != theB.isIPv4())
				return theA.isIPv4() ? 1 : -1;
			// With the same start the larger end comes first, so a range stands ahead of the
			// smaller ones that begin at its first address.
			const int theFirst = compareBytes(theA.from, theB.from);
			return theFirst != 0 ? theFirst : compareBytes(theB.to, theA.to);
		}
	}
	return xwManagerList::compareNodes(inA, inB, inColumn);
}

un32 xwManagerAddressRangeList::getUtilizationColIndex(const xwTree::columnInfo* inColumns)
{
	// For kDefaultCols the result is 4. Without a column of that name it is the index of the
	// closing null entry, which matches no real column.
	un32 theIndex = 0;
	while (inColumns && inColumns[theIndex].name &&
	       qvStringUtils::stringCompare(inColumns[theIndex].name, "Utilization", false) != 0)
		++theIndex;
	return theIndex;
}

un32 xwManagerAddressRangeList::getBarChartPercentage(xwTree::node* inNode, unsigned inColumn)
{
	xwIPAMRange theRange(0);
	if (inColumn != itsUtilizationColumn || !gConfig.getRangeByID(getObjID(inNode), theRange))
		return kUnknown;
	return theRange.utilization2;
}

int xwManagerAddressRangeList::getOverlayIcon(xwTree::node* inNode)
{
	xwIPAMRange theRange(0);
	if (gConfig.getRangeByID(getObjID(inNode), theRange) && theRange.rangeType == 2 && theRange.flag5)
		return kContainerOverlayIcon;
	return xwManagerList::getOverlayIcon(inNode);
}

bool xwManagerAddressRangeList::getCustomFields(xwTree::node* inNode, std::vector<vuzCustomFieldValue>& outValues)
{
	xwIPAMRange theRange(0);
	// On a failed lookup outValues keeps what the caller had in it.
	if (!gConfig.getRangeByID(getObjID(inNode), theRange))
		return false;
	outValues = theRange.itsCustomFields;
	return true;
}

void xwManagerAddressRangeList::updateCustomFields(const std::vector<vuzCustomFieldValuesObjectID>& inValues)
{
	if (!gConfig.hasCustomFieldDefinition(objectType_range))
		return;
	// The values go into the cache first; the change notice and the rebuild then work from the new
	// ones.
	for (const vuzCustomFieldValuesObjectID& theEntry : inValues)
		gConfig.setIPAMRangeCustomFields(theEntry.objectId, theEntry.values);
	gConfig.configurationHasChanged(xwConfiguration::change_scopesAndRanges);
	doUpdate();
}

// ---- expansion and selection

void xwManagerAddressRangeList::setExpanded(const xwTree::nodeVector& inNodes, bool inExpand)
{
	for (xwTree::node* theNode : inNodes)
	{
		// Rows without children have nothing to open or close. For the others the whole subtree is
		// handled before the row itself.
		if (theNode->children.empty())
			continue;
		setExpanded(theNode->children, inExpand);
		if (theNode->expanded != inExpand)
			itsTree->setExpandedNode(theNode, inExpand);
		// Rows below a closed one can't be seen, so they must not stay selected and be hit by the
		// next command.
		if (!inExpand)
			itsTree->selectChildren(theNode, false);
	}
}

xwTree::node* xwManagerAddressRangeList::selectRangeByID(un32 inRangeID)
{
	xwTree::node* const theNode = itsTree->findByUserData(idAsUserData(inRangeID));
	if (!theNode || !itsManagerWindow)
		return nullptr;
	// The row has to be visible before it can be selected, so the filters are cleared and the base
	// bucket is shown first.
	if (itsTree->isFilteredNode(theNode))
		itsManagerWindow->clearFilters();
	itsManagerWindow->switchToBucket(itsManagerWindow->getBaseBucket(objectType_range));
	itsManagerWindow->selectNode(itsTree, theNode, true, true, true);
	return theNode;
}

bool xwManagerAddressRangeList::getParentsOfSelectedRange(std::vector<xwNameIDEntry>& outParents)
{
	outParents.clear();
	std::vector<un32> theIDs;
	getSelectedObjects(false, nullptr, theIDs);
	if (theIDs.size() != 1)
		return false;
	xwTree::node* const theNode = itsTree->getSelectedNode();
	for (xwTree::node* theParent = theNode ? theNode->parent : nullptr; theParent; theParent = theParent->parent)
	{
		xwIPAMRange theRange(0);
		// An ancestor missing from the cache ends the climb, but the parents found up to there are
		// still returned. A top-level row gives an empty list and false.
		if (!gConfig.getRangeByID(getObjID(theParent), theRange))
			break;
		outParents.push_back({theRange.rangeId, theRange.itsTitle});
	}
	return !outParents.empty();
}
