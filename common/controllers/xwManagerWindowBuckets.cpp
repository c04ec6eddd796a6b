// The manager window's buckets: their order, the rebuild of the bucket tree from the cache, and
// the choice of the bucket (and so of the list) on display.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>

#include "controllers/xwApplication.h"
#include "controllers/xwCustomFilter.h"
#include "controllers/xwFolderFilter.h"
#include "controllers/xwManagerWindow.h"
#include "controllers/xwManagerWindowSkinBase.h"
#include "debug/qvInfoLog.h"
#include "engine/ManagerLists/xwManagerAddressRangeList.h"
#include "engine/ManagerLists/xwManagerADSiteList.h"
#include "engine/ManagerLists/xwManagerBucket.h"
#include "engine/ManagerLists/xwManagerCloudAccountSubscriptionList.h"
#include "engine/ManagerLists/xwManagerCloudNetworkList.h"
#include "engine/ManagerLists/xwManagerDHCPServerList.h"
#include "engine/ManagerLists/xwManagerDNSServerList.h"
#include "engine/ManagerLists/xwManagerScopeList.h"
#include "engine/ManagerLists/xwManagerSuperscopeList.h"
#include "engine/ManagerLists/xwManagerZoneList.h"
#include "engine/xwServer.h"
#include "engine/xwView.h"
#include "threads/qvStMutex.h"
#include "users/xwUserInfo.h"
#include "util/qvProperties.h"
#include "util/qvStringUtils.h"

// Builds the bucket list from the configuration cache, keeps it sorted so that a bucket stands
// before its descendants, mirrors the visible buckets as tree nodes, and puts the selected
// bucket's filter on its list. On a rebuild, buildBuckets fills a second list in append mode,
// endAppending sorts it, and after a swap bucketsToTree makes the nodes and switchLists loads the
// restored selection. Nodes hold raw bucket pointers and a list's tree holds the selected bucket's
// filter, so both are detached before the buckets are destroyed. The rank table below is shared by
// the bucket lists; each constructor refills it with the same values.
std::map<un32, un32> xwManagerWindow::bucketList::sSortOrder;

namespace
{
// The place in this table, counted from 1, orders siblings of one bucket type but different kinds:
// dnsZone gets 1, dnsServer 2, dhcpScope 5. A kind left out makes orderByParents give up and trips
// the assertion in siblingStandsBefore, so a new kind of bucket needs an entry here.
const objectType kBucketRanks[] = {objectType_dnsZone,   objectType_dnsServer, objectType_dnsView,
                                   objectType_range,     objectType_dhcpScope, objectType_superscope,
                                   objectType_dhcpServer, objectType_adForest, objectType_adSite,
                                   objectType_appliance, objectType_cloudService,
                                   objectType_cloudAccountSubscription, objectType_cloudNetwork};

// Byte by byte with ASCII letters folded to upper case; a prefix stands first.
int compareBucketNames(const std::string& inA, const std::string& inB)
{
	// Only the common length is compared byte by byte; the lengths decide when that part is equal.
	// So "abc" against "ABD" gives -1 at the third byte, and "ab" against "ABC" gives -1 by
	// length.
	const size_t theLength = std::min(inA.size(), inB.size());
	for (size_t i = 0; i < theLength; ++i)
	{
		const int theA = qvStringUtils::toUpper(static_cast<unsigned char>(inA[i]));
		const int theB = qvStringUtils::toUpper(static_cast<unsigned char>(inB[i]));
		if (theA != theB)
			return theA < theB ? -1 : 1;
	}
	return inA.size() == inB.size() ? 0 : (inA.size() < inB.size() ? -1 : 1);
}

// Orders two buckets of one parent by bucket type, then by name when they show the same kind, else
// by the rank of the kinds. orderByParents repeats this rule on precomputed keys, so a change here
// must be made in compareSiblings too.
bool siblingStandsBefore(const xwManagerBucket* inA, const xwManagerBucket* inB)
{
	if (inA->getType() != inB->getType())
		return inA->getType() < inB->getType();
	if (inA->getObjType() == inB->getObjType())
		return compareBucketNames(inA->getName(), inB->getName()) < 0;
	std::map<un32, un32>& theOrder = xwManagerWindow::bucketList::sSortOrder;
	const auto theA = theOrder.find(inA->getObjType());
	const auto theB = theOrder.find(inB->getObjType());
	qvAssertAs(theA != theOrder.end() && theB != theOrder.end(),
	           "(sSortOrder[inBucket1->getObjType()] != 0) && (sSortOrder[inBucket2->getObjType()] != 0)");
	return (theA == theOrder.end() ? 0 : theA->second) < (theB == theOrder.end() ? 0 : theB->second);
}
}

// ---- the bucket list

xwManagerWindow::bucketList::bucketList()
{
	sSortOrder.clear();
	un32 theRank = 1;
	for (const objectType theType : kBucketRanks)
		sSortOrder[theType] = theRank++;
}

// Raw storage for a run of buckets. Blocks are held by pointer and do not move when the vectors
// grow, so the parent pointers and the tree's userData that refer to buckets in them stay valid.
struct xwManagerWindow::bucketList::block
{
	// Plain bytes, so freeing a block runs no bucket destructor; destroy() has to do that for each
	// bucket first.
	alignas(xwManagerBucket) unsigned char itsBytes[kBlockBuckets * sizeof(xwManagerBucket)];
};

xwManagerWindow::bucketList::~bucketList()
{
	// The list holds raw pointers and the blocks hold raw bytes, so destroying the members alone
	// would skip the buckets' destructors.
	clear();
}

// Constructs the bucket in place in the last block and hands it to add(), which returns the same
// pointer. The pointer vector grows by doubling from 64 places, and before the constructor runs,
// so add() has its room ready.
xwManagerBucket* xwManagerWindow::bucketList::addNew(objectType inListObjType, un32 inObjID, objectType inObjType,
                                                     const std::string& inName, const xwManagerBucket* inParent,
                                                     xwManagerList* inList, bool inVisible, bool inEditable,
                                                     un32 inType, xwTree::filter* inFilter, bool inHasWarnings)
{
	// Everything that can fail comes before the bucket is made: once it holds the filter, it is in
	// the list (the room for it is there, so adding cannot throw). Until then a failure leaves the
	// filter with the caller, as a failing new of the bucket did.
	if (itsBuckets.size() == itsBuckets.capacity())
		itsBuckets.reserve(std::max<size_t>(64, 2 * itsBuckets.size()));
	if (itsBlocks.empty() || itsUsedInLastBlock == kBlockBuckets)
	{
		// Left uninitialised: each place is constructed before use.
		itsBlocks.push_back(std::unique_ptr<block>(new block));
		// Reset only after the new block is in the vector, so a failed allocation leaves the
		// counter matching the block that is really last.
		itsUsedInLastBlock = 0;
	}
	// The place is taken only once the bucket stands in it: a constructor that throws leaves it free.
	void* const thePlace = itsBlocks.back()->itsBytes + itsUsedInLastBlock * sizeof(xwManagerBucket);
	xwManagerBucket* const theBucket =
	    new (thePlace) xwManagerBucket(inListObjType, inObjID, inObjType, inName, inParent, inList, inVisible,
	                                   inEditable, static_cast<xwManagerBucket::type>(inType), inFilter, inHasWarnings);
	++itsUsedInLastBlock;
	// A filter made in the filter blocks has no allocation of its own: clear() frees its bytes
	// together with the block. The bucket is told so here, while a filter made with a plain new
	// stays unmarked.
	if (inFilter && isInFilterBlocks(inFilter))
		theBucket->setFilterPlaced();
	return add(theBucket);
}

// Hands out uninitialised room for one filter from the last filter block, opening a new block when
// the rest is too small. The room is given back only when clear() drops the blocks.
void* xwManagerWindow::bucketList::filterRoom(size_t inSize, size_t inAlignment)
{
	// The blocks are aligned for any type; a filter larger than a block gets one of its own.
	const size_t theBlockBytes = std::max(kFilterBlockBytes, inSize);
	// Rounds the used bytes up to the next multiple of the alignment: with 20 bytes used and an
	// alignment of 8, (20 + 7) / 8 * 8 gives 24.
	size_t thePlace = (itsUsedInLastFilterBlock + inAlignment - 1) / inAlignment * inAlignment;
	if (itsFilterBlocks.empty() || thePlace + inSize > kFilterBlockBytes)
	{
		itsFilterBlocks.push_back(std::unique_ptr<unsigned char[]>(new unsigned char[theBlockBytes]));
		thePlace = 0;
	}
	// After an oversized filter this exceeds kFilterBlockBytes, so the next request fails the
	// check above and opens a fresh block.
	itsUsedInLastFilterBlock = thePlace + inSize;
	return itsFilterBlocks.back().get() + thePlace;
}

// Looking at the first kFilterBlockBytes of a block is enough even for a larger block, because an
// oversized filter starts at the block's first byte and has the block to itself.
bool xwManagerWindow::bucketList::isInFilterBlocks(const void* inFilter) const
{
	// The built-in < on pointers into different arrays has no specified result; std::less gives a
	// total order, which the range test needs.
	const std::less<const void*> theLess;
	for (const std::unique_ptr<unsigned char[]>& theBlock : itsFilterBlocks)
		if (!theLess(inFilter, theBlock.get()) && theLess(inFilter, theBlock.get() + kFilterBlockBytes))
			return true;
	return false;
}

bool xwManagerWindow::bucketList::isInBlocks(const xwManagerBucket* inBucket) const
{
	const std::less<const void*> theLess;
	for (const std::unique_ptr<block>& theBlock : itsBlocks)
		if (!theLess(inBucket, theBlock->itsBytes) && theLess(inBucket, theBlock->itsBytes + sizeof(block::itsBytes)))
			return true;
	return false;
}

// A bucket inside a block gets only its destructor call, since its bytes belong to the block;
// passing it to delete would corrupt the heap. A bucket from elsewhere, handed straight to add(),
// was allocated singly and is deleted.
void xwManagerWindow::bucketList::destroy(xwManagerBucket* inBucket)
{
	if (isInBlocks(inBucket))
		inBucket->~xwManagerBucket();
	else
		delete inBucket;
}

// The bucket itself comes first and its topmost ancestor last, which is why stripCommonAncestors
// works from the back. A null bucket gives an empty vector.
void xwManagerWindow::makeAncestryVector(const xwManagerBucket* inBucket,
                                         std::vector<const xwManagerBucket*>& outVector)
{
	outVector.clear();
	// Bounded by the depth of the tree; a cycle cannot be built through the constructor.
	for (const xwManagerBucket* theBucket = inBucket; theBucket && outVector.size() < 10000;
	     theBucket = theBucket->getParent())
		outVector.push_back(theBucket);
}

// Takes the shared ancestors off the ends of two ancestry vectors. {site, forest, base} and
// {forest2, base} become {site, forest} and {forest2}; if one bucket is an ancestor of the other,
// its vector ends up empty.
void xwManagerWindow::stripCommonAncestors(std::vector<const xwManagerBucket*>& ioA,
                                           std::vector<const xwManagerBucket*>& ioB)
{
	while (!ioA.empty() && !ioB.empty() && ioA.back() == ioB.back())
	{
		ioA.pop_back();
		ioB.pop_back();
	}
}

// The strict "stands before" test that lower_bound uses in add() and del(). It follows parent
// pointers, so the ancestors of both buckets must still be alive when it runs.
bool xwManagerWindow::bucketList::findPos(const xwManagerBucket* inA, const xwManagerBucket* inB)
{
	if (inA->getParent() == inB->getParent())
		return siblingStandsBefore(inA, inB);
	// The two ancestries without their common part, walked in place (the comparison runs for every
	// step of every insertion): a bucket stands before its descendants, and otherwise the two
	// buckets below their nearest common ancestor decide.
	auto depthOf = [](const xwManagerBucket* inBucket) {
		size_t theDepth = 0;
		for (const xwManagerBucket* theBucket = inBucket; theBucket && theDepth < 10000; theBucket = theBucket->getParent())
			++theDepth;
		return theDepth;
	};
	// The deeper bucket is first lifted to the depth of the other, so that both can then climb in
	// step and meet below their nearest common ancestor.
	size_t theDepthA = depthOf(inA);
	size_t theDepthB = depthOf(inB);
	const xwManagerBucket* theA = inA;
	const xwManagerBucket* theB = inB;
	for (; theDepthA > theDepthB; --theDepthA)
		theA = theA->getParent();
	for (; theDepthB > theDepthA; --theDepthB)
		theB = theB->getParent();
	// Meeting here means that one bucket is an ancestor of the other. If inA was lifted, it is the
	// descendant and does not stand before; otherwise inA is the ancestor and stands before inB if
	// inB was lifted.
	if (theA == theB)
		return inA != theA ? false : inB != theB;
	// Climbs until the two are siblings. Buckets under different top buckets stop at the top,
	// where both parents are null and therefore equal.
	for (size_t theStep = 0; theA->getParent() != theB->getParent() && theStep < 10000; ++theStep)
	{
		theA = theA->getParent();
		theB = theB->getParent();
	}
	return siblingStandsBefore(theA, theB);
}

// Puts the bucket at its sorted place, or at the end while the list is in append mode. The parent
// places worked out earlier are dropped, as an insertion shifts the positions behind it.
xwManagerBucket* xwManagerWindow::bucketList::add(xwManagerBucket* inBucket)
{
	itsParentsKnown = false;
	if (itsAppending)
	{
		itsBuckets.push_back(inBucket);
		return inBucket;
	}
	// lower_bound finds the first place not before the new bucket, so of equal siblings the one
	// added last stands first. orderByParents reproduces this by putting the later place first.
	const auto thePlace = std::lower_bound(itsBuckets.begin(), itsBuckets.end(), inBucket, findPos);
	itsBuckets.insert(thePlace, inBucket);
	return inBucket;
}

// Ends append mode and sorts the list, at once if orderByParents can do it, else by inserting
// bucket after bucket. Without a preceding beginAppending it does nothing.
void xwManagerWindow::bucketList::endAppending()
{
	if (!itsAppending)
		return;
	// Cleared before the fallback below, whose calls to add() would otherwise just append again
	// and leave the list unsorted.
	itsAppending = false;
	if (orderByParents())
		return;
	// orderByParents leaves itsBuckets untouched when it returns false, so the buckets are still
	// in the order of their creation here, the order in which the insertions have to happen.
	std::vector<xwManagerBucket*> theAppended;
	theAppended.swap(itsBuckets);
	itsBuckets.reserve(theAppended.size());
	for (xwManagerBucket* theBucket : theAppended)
		add(theBucket);
}

namespace
{
// The ordering's key of one bucket, computed once: the group of its siblings (0 for the top, else
// 1 + the parent's place) and what orders them, the rank of the list's kind standing for the
// table's lookup and the name folded to upper case (in one buffer for all) standing for the
// folding comparison, with its first bytes as a number that compares the same way.
struct orderKey
{
	// Also the index into itsStarts, so the children of the bucket at place p form group p + 1 and
	// group 0 holds the buckets without a parent.
	size_t itsGroup = 0;
	un32 itsType = 0;
	un32 itsObjType = 0;
	un32 itsRank = 0;
	// The first byte is the most significant, and a short name is filled up with zero bytes: "ab"
	// gives 0x4142000000000000. Comparing two heads as numbers thus compares up to eight bytes at
	// once.
	std::uint64_t itsHead = 0;
	// Offset into the shared buffer itsNames rather than a pointer, which leaves the key cheap to
	// copy while sorting.
	size_t itsName = 0;
	size_t itsLength = 0;
	// Place in itsBuckets before the sort. It leads from a sorted key back to its bucket and
	// breaks ties between equal siblings.
	size_t itsPlace = 0;
};

// The working room of the ordering and of the tree's fill, kept from one rebuild to the next: on
// a heap that a large cache has left behind, allocating these blocks anew costs more than the
// work done in them. One per thread, as the lists of several windows may be built at once.
struct orderScratch
{
	std::vector<orderKey> itsKeys;
	std::vector<orderKey> itsOrder;
	std::vector<std::pair<const xwManagerBucket*, size_t>> itsPlaces;
	std::string itsNames;
	std::vector<size_t> itsStarts;
	std::vector<size_t> itsNewPlaces;
	std::vector<std::pair<size_t, size_t>> itsStack;
	std::vector<xwManagerBucket*> itsOrdered;
	std::vector<size_t> itsParents;
};

// What the vectors hold between calls is stale, bucket pointers included. Each user assigns,
// clears or fully overwrites a vector before reading it, and new uses must do the same.
orderScratch& scratch()
{
	thread_local orderScratch theScratch;
	return theScratch;
}
}

// Sorts the whole list in one go: a key per bucket, the keys sorted by parent and sibling order,
// then a depth-first walk that writes parents before children. Returns false, with itsBuckets
// unchanged, when a kind has no rank, a parent is not in the list, equal siblings have children,
// or some bucket cannot be reached from the top.
bool xwManagerWindow::bucketList::orderByParents()
{
	const size_t theCount = itsBuckets.size();
	orderScratch& theScratch = scratch();
	std::vector<orderKey>& theKeys = theScratch.itsKeys;
	std::vector<std::pair<const xwManagerBucket*, size_t>>& thePlaces = theScratch.itsPlaces;
	theKeys.assign(theCount, orderKey());
	thePlaces.resize(theCount);
	size_t theNameBytes = 0;
	for (size_t i = 0; i < theCount; ++i)
	{
		const xwManagerBucket* const theBucket = itsBuckets[i];
		const auto theRank = sSortOrder.find(theBucket->getObjType());
		if (theRank == sSortOrder.end())
			return false;
		theKeys[i].itsType = theBucket->getType();
		theKeys[i].itsObjType = theBucket->getObjType();
		theKeys[i].itsRank = theRank->second;
		theKeys[i].itsPlace = i;
		thePlaces[i] = {theBucket, i};
		theNameBytes += theBucket->getName().size();
	}
	std::string& theNames = theScratch.itsNames;
	// Sized once for the names together, so the buffer does not move while the keys are filled and
	// the offsets can be used against one base pointer later.
	theNames.resize(theNameBytes);
	size_t theEnd = 0;
	for (size_t i = 0; i < theCount; ++i)
	{
		const std::string& theName = itsBuckets[i]->getName();
		orderKey& theKey = theKeys[i];
		theKey.itsName = theEnd;
		theKey.itsLength = theName.size();
		// When the last names are empty, theEnd equals the string's size; indexing there yields
		// the terminator, and the loops below then write nothing.
		char* const theFolded = &theNames[theEnd];
		for (size_t c = 0; c < theName.size(); ++c)
			theFolded[c] = static_cast<char>(qvStringUtils::toUpper(static_cast<unsigned char>(theName[c])));
		for (size_t c = 0; c < 8 && c < theName.size(); ++c)
			theKey.itsHead |= std::uint64_t(static_cast<unsigned char>(theFolded[c])) << (8 * (7 - c));
		theEnd += theName.size();
	}
	const auto byAddress = [](const std::pair<const xwManagerBucket*, size_t>& inA,
	                          const std::pair<const xwManagerBucket*, size_t>& inB) {
		return std::less<const xwManagerBucket*>()(inA.first, inB.first);
	};
	// Sorted by address so that each parent pointer can be turned into its place by binary search
	// instead of a scan of the list for each bucket.
	std::sort(thePlaces.begin(), thePlaces.end(), byAddress);
	for (size_t i = 0; i < theCount; ++i)
	{
		const xwManagerBucket* const theParent = itsBuckets[i]->getParent();
		if (!theParent)
			continue;
		const auto iter =
		    std::lower_bound(thePlaces.begin(), thePlaces.end(), std::make_pair(theParent, size_t(0)), byAddress);
		// A parent outside the list has no group to sort under, so the caller falls back to
		// insertion, which needs only the parent pointers.
		if (iter == thePlaces.end() || iter->first != theParent)
			return false;
		theKeys[i].itsGroup = iter->second + 1;
	}
	// As siblingStandsBefore: -1 when a stands before b, 1 when after, 0 when they are equal. A
	// name that is a prefix of the other gives a head no greater than the other's, and is shorter.
	const char* const theText = theNames.data();
	const auto compareSiblings = [theText](const orderKey& inA, const orderKey& inB) {
		if (inA.itsType != inB.itsType)
			return inA.itsType < inB.itsType ? -1 : 1;
		if (inA.itsObjType == inB.itsObjType)
		{
			// Different heads settle the order without touching the name buffer. With equal heads
			// the first eight bytes agree, so the text comparison starts at byte 8 and is needed
			// only if both names are longer than that.
			if (inA.itsHead != inB.itsHead)
				return inA.itsHead < inB.itsHead ? -1 : 1;
			const size_t theLength = std::min(inA.itsLength, inB.itsLength);
			if (theLength > 8)
				if (const int theSide = std::memcmp(theText + inA.itsName + 8, theText + inB.itsName + 8, theLength - 8))
					return theSide < 0 ? -1 : 1;
			return inA.itsLength == inB.itsLength ? 0 : (inA.itsLength < inB.itsLength ? -1 : 1);
		}
		return inA.itsRank == inB.itsRank ? 0 : (inA.itsRank < inB.itsRank ? -1 : 1);
	};
	// Where each group starts in the order; group g ends where group g + 1 starts.
	std::vector<size_t>& theStarts = theScratch.itsStarts;
	// There are theCount + 1 possible groups, and one more entry marks the end of the last. Sizes
	// are counted one entry too high, so that the running sum turns them into starts. With a top
	// bucket at place 0 and two children, the groups 0, 1, 1 give 0, 1, 2, 0, 0 and then 0, 1, 3,
	// 3, 3.
	theStarts.assign(theCount + 2, 0);
	for (size_t i = 0; i < theCount; ++i)
		++theStarts[theKeys[i].itsGroup + 1];
	for (size_t g = 1; g < theStarts.size(); ++g)
		theStarts[g] += theStarts[g - 1];
	// The bucket at place p owns group p + 1, which runs from entry p + 1 to entry p + 2; it is
	// empty when the two are the same.
	const auto hasChildren = [&theStarts](size_t inPlace) { return theStarts[inPlace + 2] > theStarts[inPlace + 1]; };
	// The keys by group, in the order of the siblings, the later of two equal ones first.
	std::vector<orderKey>& theOrder = theScratch.itsOrder;
	theOrder.assign(theKeys.begin(), theKeys.end());
	// Sorting by group first makes each group fill exactly the range that theStarts gives it,
	// which the walk below relies on.
	std::sort(theOrder.begin(), theOrder.end(), [&compareSiblings](const orderKey& inA, const orderKey& inB) {
		if (inA.itsGroup != inB.itsGroup)
			return inA.itsGroup < inB.itsGroup;
		const int theSide = compareSiblings(inA, inB);
		return theSide != 0 ? theSide < 0 : inA.itsPlace > inB.itsPlace;
	});
	// Equal siblings are neighbours after the sort, so checking each pair is enough. If one of
	// them has children, findPos sees neither subtree as before the other, and the result depends
	// on the course of the insertions; the one-by-one path must then decide.
	for (size_t k = 1; k < theCount; ++k)
	{
		const orderKey& theA = theOrder[k - 1];
		const orderKey& theB = theOrder[k];
		if (theA.itsGroup == theB.itsGroup && compareSiblings(theA, theB) == 0 &&
		    (hasChildren(theA.itsPlace) || hasChildren(theB.itsPlace)))
			return false;
	}
	// Each bucket, then its children's subtrees, from the top; with the new place of each parent.
	std::vector<xwManagerBucket*>& theOrdered = theScratch.itsOrdered;
	theOrdered.clear();
	theOrdered.reserve(theCount);
	std::vector<size_t>& theNewPlaces = theScratch.itsNewPlaces;
	theNewPlaces.assign(theCount, 0);
	std::vector<size_t>& theParents = theScratch.itsParents;
	theParents.clear();
	theParents.reserve(theCount);
	std::vector<std::pair<size_t, size_t>>& theStack = theScratch.itsStack;
	theStack.clear();
	// Each stack entry is the part of a group not yet written, as the next and the end index into
	// theOrder. The walk starts with the buckets that have no parent.
	theStack.emplace_back(theStarts[0], theStarts[1]);
	while (!theStack.empty() && theOrdered.size() < theCount)
	{
		// This reference may dangle once emplace_back below grows the stack, so the range is
		// advanced before the children are pushed and theTop is not used after that.
		std::pair<size_t, size_t>& theTop = theStack.back();
		if (theTop.first == theTop.second)
		{
			theStack.pop_back();
			continue;
		}
		const orderKey& theKey = theOrder[theTop.first++];
		const size_t thePlace = theKey.itsPlace;
		theNewPlaces[thePlace] = theOrdered.size();
		// A parent is written before its children are pushed, so its new place is already known.
		// The group minus 1 is the parent's old place.
		theParents.push_back(theKey.itsGroup == 0 ? kNoParent : theNewPlaces[theKey.itsGroup - 1]);
		theOrdered.push_back(itsBuckets[thePlace]);
		if (hasChildren(thePlace))
			theStack.emplace_back(theStarts[thePlace + 1], theStarts[thePlace + 2]);
	}
	// Buckets whose parent links form a ring are never reached from the top, which leaves the
	// count short; the list is then left as it was.
	if (theOrdered.size() != theCount)
		return false;
	// The list takes the ordered vectors; the scratch keeps the old ones' room.
	itsBuckets.swap(theOrdered);
	itsParents.swap(theParents);
	itsParentsKnown = true;
	return true;
}

// Gives for each bucket the position of its parent: kNoParent for a top bucket, kNotListed if the
// parent is not in this list. The places kept from orderByParents are copied while no add, del or
// clear has dropped them; otherwise they are found again by address.
void xwManagerWindow::bucketList::getParentPlaces(std::vector<size_t>& outPlaces) const
{
	if (itsParentsKnown)
	{
		outPlaces = itsParents;
		return;
	}
	const size_t theCount = itsBuckets.size();
	outPlaces.assign(theCount, kNoParent);
	std::vector<std::pair<const xwManagerBucket*, size_t>> theByAddress(theCount);
	for (size_t i = 0; i < theCount; ++i)
		theByAddress[i] = {itsBuckets[i], i};
	const auto byAddress = [](const std::pair<const xwManagerBucket*, size_t>& inA,
	                          const std::pair<const xwManagerBucket*, size_t>& inB) {
		return std::less<const xwManagerBucket*>()(inA.first, inB.first);
	};
	std::sort(theByAddress.begin(), theByAddress.end(), byAddress);
	for (size_t i = 0; i < theCount; ++i)
	{
		const xwManagerBucket* const theParent = itsBuckets[i]->getParent();
		if (!theParent)
			continue;
		const auto iter = std::lower_bound(theByAddress.begin(), theByAddress.end(),
		                                   std::make_pair(theParent, size_t(0)), byAddress);
		outPlaces[i] = iter != theByAddress.end() && iter->first == theParent ? iter->second : kNotListed;
	}
}

// Removes and destroys one bucket; a bucket that is not in the list is left alone. Its children
// are not touched and would keep a pointer to it, so they have to go first.
void xwManagerWindow::bucketList::del(xwManagerBucket* inBucket)
{
	auto iter = std::lower_bound(itsBuckets.begin(), itsBuckets.end(), inBucket, findPos);
	// The binary search stops at the first of several equal siblings, so the exact pointer is
	// looked for from there on.
	iter = std::find(iter, itsBuckets.end(), inBucket);
	qvAssertAs(iter != itsBuckets.end(), "iter != itsBuckets.end()");
	if (iter == itsBuckets.end())
		return;
	itsBuckets.erase(iter);
	itsParentsKnown = false;
	destroy(inBucket);
}

// Works from the back, where descendants stand behind their ancestors, so a child is destroyed
// while its parent still exists. Each pointer leaves the list before its bucket is destroyed.
void xwManagerWindow::bucketList::clear()
{
	itsParentsKnown = false;
	while (!itsBuckets.empty())
	{
		xwManagerBucket* const theBucket = itsBuckets.back();
		itsBuckets.pop_back();
		destroy(theBucket);
	}
	// The blocks go only after the loop, since the destructors ran on buckets inside them and
	// those buckets pointed at filters in the filter blocks.
	itsBlocks.clear();
	itsUsedInLastBlock = 0;
	itsFilterBlocks.clear();
	itsUsedInLastFilterBlock = 0;
}

// Finds the top bucket of a kind by a plain scan, so it also works in append mode, when the list
// is not sorted yet. The type check skips a parentless folder or filter of the same kind.
xwManagerBucket* xwManagerWindow::bucketList::getBaseBucket(objectType inListType) const
{
	for (xwManagerBucket* theBucket : itsBuckets)
		if (!theBucket->getParent() && theBucket->getType() == xwManagerBucket::type_list &&
		    theBucket->getObjType() == inListType)
			return theBucket;
	return nullptr;
}

bool xwManagerWindow::bucketFilterTypeFilter::matches(xwTree::node* inNode)
{
	// Only top nodes are tested against the window's filter type; nodes below them pass, so a base
	// bucket is shown or hidden as a whole.
	if (inNode->parent)
		return true;
	const xwManagerBucket* const theBucket = static_cast<const xwManagerBucket*>(inNode->userData);
	return theBucket && theBucket->getList() && theBucket->getList()->matches(itsWindow->getBucketFilterType());
}

// ---- finding buckets

xwManagerBucket* xwManagerWindow::findBucketByTypeAndID(objectType inType, un32 inObjID) const
{
	qvAssertAs(inObjID != 0xFFFFFFFF, "inObjID != qvConst_undefined");
	// The first match in list order wins. Buckets without an object of their own are made with
	// kNoObject, so those are to be looked up by name instead.
	for (xwManagerBucket* theBucket : itsBuckets.getBuckets())
		if (theBucket->getBucketObjType() == inType && theBucket->getObjID() == inObjID)
			return theBucket;
	return nullptr;
}

xwManagerBucket* xwManagerWindow::findBucketByTypeAndName(objectType inType, const std::string& inObjName) const
{
	qvAssertAs(!inObjName.empty(), "!inObjName.empty()");
	// The name has to match exactly, including case, although the ordering of the buckets ignores
	// case.
	for (xwManagerBucket* theBucket : itsBuckets.getBuckets())
		if (theBucket->getBucketObjType() == inType && theBucket->getName() == inObjName)
			return theBucket;
	return nullptr;
}

// Returns direct children only, in list order. A null bucket gives an empty result, not the base
// buckets; getBaseBuckets is there for those.
void xwManagerWindow::getSubBuckets(const xwManagerBucket* inBucket, std::vector<xwManagerBucket*>& outBuckets) const
{
	outBuckets.clear();
	if (!inBucket)
		return;
	for (xwManagerBucket* theBucket : itsBuckets.getBuckets())
		if (theBucket->getParent() == inBucket)
			outBuckets.push_back(theBucket);
}

bool xwManagerWindow::getBuckets(std::vector<xwManagerBucket*>& outBuckets, un32 inListType) const
{
	outBuckets.clear();
	// 0xFFFFFFFF serves as the wildcard that takes buckets of every kind. The return value tells
	// whether anything was found.
	for (xwManagerBucket* theBucket : itsBuckets.getBuckets())
		if (inListType == 0xFFFFFFFF || static_cast<un32>(theBucket->getObjType()) == inListType)
			outBuckets.push_back(theBucket);
	return !outBuckets.empty();
}

void xwManagerWindow::getBaseBuckets(std::vector<xwManagerBucket*>& outBuckets) const
{
	outBuckets.clear();
	for (xwManagerBucket* theBucket : itsBuckets.getBuckets())
		if (!theBucket->getParent())
			outBuckets.push_back(theBucket);
}

// The node must belong to the bucket tree, which the assertion tests by looking its userData up
// again. A null node gives a null bucket where the assertion does not stop the program.
xwManagerBucket* xwManagerWindow::getNodeBucket(xwTree::node* inNode) const
{
	qvAssertAs(inNode && itsBucketTree.findByUserData(inNode->userData) == inNode,
	           "inNode && itsBucketTree.findByUserData(inNode->userData) == inNode");
	xwManagerBucket* const theBucket = inNode ? static_cast<xwManagerBucket*>(inNode->userData) : nullptr;
	qvAssertAs(theBucket, "aBucket");
	return theBucket;
}

// Only a bucket whose filter is an xwFolderFilter stands for a folder, which the cast finds out.
// The folder is then read from the configuration by ID, so one that is no longer there gives
// false.
bool xwManagerWindow::getFolderOfNode(xwTree::node* inNode, xwFolder& outFolder) const
{
	const xwManagerBucket* const theBucket = getNodeBucket(inNode);
	const xwFolderFilter* const theFilter =
	    theBucket ? dynamic_cast<const xwFolderFilter*>(theBucket->getFilter()) : nullptr;
	return theFilter && gConfig.getFolderByID(theFilter->getFolderID(), outFolder);
}

// ---- the rebuild

void xwManagerWindow::updateBucketTree()
{
	// Each window has its own: one shared by the process would keep pointing at the first window
	// after it has gone.
	if (!itsBucketTree.hasFilter(&itsBucketFilter))
	{
		itsBucketTree.addFilter(&itsBucketFilter);
		itsBucketTree.applyFilters();
	}
	// Without a user the access rights that decide the buckets are missing, so the present buckets
	// and tree stay as they are.
	if (!gUser.isLoggedIn())
		return;

	// The new buckets are built aside: a failure leaves the old buckets, their tree nodes and the
	// current bucket as they were, and the error goes on to the caller.
	bucketList theNewBuckets;
	buildBuckets(theNewBuckets);

	// The old bucket's filter is still attached to its list's tree and goes away with the old
	// buckets, so it is detached while both exist.
	if (itsSelectedBucket && itsSelectedBucket->getFilter() && itsSelectedBucket->getList())
		itsSelectedBucket->getList()->getTree()->removeFilter(itsSelectedBucket->getFilter());
	// On the first build there is no earlier selection or expansion to take note of.
	if (!itsBuckets.empty())
		rememberSelectedAndExpandedBuckets();
	// Besides avoiding a dangling pointer, the null makes switchLists below see the restored
	// node's bucket as a change and load it, which attaches the new filter.
	itsSelectedBucket = nullptr;
	// The tree must not point at the old buckets once they are gone.
	itsBucketTree.clear();
	itsBuckets.swap(theNewBuckets);
	// After the swap this holds the old buckets; they are destroyed now, before the new nodes are
	// made.
	theNewBuckets.clear();

	bucketsToTree(itsBuckets, itsBucketTree);
	itsBucketTree.applyFilters();
	// Needs the finished and filtered tree, and has to come before switchLists, which takes the
	// bucket from the selected node.
	restoreSelectedAndExpandedBuckets();
	reloadTree(&itsBucketTree);
	switchLists();
	if (xwManagerWindowSkinBase* const theSkin = getManagerSkin())
		theSkin->updateData(xwConfiguration::change_everything);
	if (gApp)
		gApp->updateAddressSpacesStatus();
}

// Makes the base buckets first, since the later ones hang below them, and then fills in servers,
// views, superscopes, folders, saved filters, forests, cloud services and warnings. Parents are
// passed as pointers, which stay good while the list grows and is sorted.
void xwManagerWindow::buildBuckets(bucketList& outBuckets)
{
	const objectType kBaseTypes[] = {objectType_dnsZone,   objectType_dnsServer, objectType_dnsView,
	                                 objectType_range,     objectType_dhcpScope, objectType_superscope,
	                                 objectType_dhcpServer, objectType_adForest, objectType_appliance,
	                                 objectType_cloudService};
	// Appended as they come and put into the order at the end.
	outBuckets.beginAppending();
	std::map<un32, xwManagerBucket*> theBase;
	for (const objectType theType : kBaseTypes)
	{
		xwManagerList* const theList = getListByType(theType);
		bool theVisible = false;
		switch (theType)
		{
		case objectType_dnsZone:
		case objectType_dnsServer:
		case objectType_dnsView:
			theVisible = gUser.canAccessDNS();
			break;
		case objectType_range:
			theVisible = gUser.canAccessIPAM();
			break;
		case objectType_dhcpScope:
		case objectType_superscope:
		case objectType_dhcpServer:
			theVisible = gUser.canAccessDHCP();
			break;
		case objectType_adForest:
			theVisible = gConfig.hasADSites() && gUser.canAccessIPAM();
			break;
		case objectType_appliance:
			theVisible = gConfig.itsAppliancesEnabled;
			break;
		case objectType_cloudService:
			theVisible = gUser.canAdminCloud() || gConfig.hasCloudServices();
			break;
		default:
			break;
		}
		// A base bucket has no filter and thus shows its list unfiltered. It is made even when
		// hidden, because the code below uses it as a parent and sets warnings on it;
		// bucketsToTree then leaves out its children as well.
		theBase[theType] = outBuckets.addNew(theType, xwManagerBucket::kNoObject, theType,
		                                     theList->getTitle(), nullptr, theList, theVisible,
		                                     false, xwManagerBucket::type_list, nullptr, false);
	}

	// DNS servers.
	xwManagerZoneList* const theZoneList = getZoneList();
	xwManagerList* const theDNSServerList = itsLists[list_dnsServers];
	std::list<xwServer*> theServers;
	getWorkSet(theServers);
	// Each server becomes a bucket that shows the zone list narrowed to that server. The bucket
	// carries the server's ID, so findBucketByTypeAndID can find it.
	for (xwServer* theServer : theServers)
		outBuckets.addNew(objectType_dnsZone, theServer->getID(), objectType_dnsServer,
		                  theServer->getName(), theBase[objectType_dnsServer], theZoneList, true,
		                  false, xwManagerBucket::type_list,
		                  outBuckets.newFilter<xwManagerZoneList::filterByServerID>(theServer->getID()),
		                  theDNSServerList->hasWarnings(theServer->getID()));
	theBase[objectType_dnsServer]->setHasWarnings(!theDNSServerList->getWarningIDs().empty());

	// Views.
	std::map<std::string, unsigned> theViews;
	if (xwView::getViewNames(theViews, true))
	{
		std::vector<std::pair<std::string, unsigned>> theNames(theViews.begin(), theViews.end());
		// The map's order depends on case, so the names are sorted again without it. The stable
		// sort keeps the map's order for names that differ only in case.
		std::stable_sort(theNames.begin(), theNames.end(),
		                 [](const auto& inA, const auto& inB) { return compareBucketNames(inA.first, inB.first) < 0; });
		for (const auto& theView : theNames)
			outBuckets.addNew(objectType_dnsZone, xwManagerBucket::kNoObject, objectType_dnsView,
			                  theView.first, theBase[objectType_dnsView], theZoneList, true, false,
			                  xwManagerBucket::type_list,
			                  outBuckets.newFilter<xwManagerZoneList::filterByViewName>(theView.second), false);
	}
	else
		theBase[objectType_dnsView]->setVisible(false);

	// DHCP servers; the scope list's server filter comes with that list.
	xwManagerList* const theScopeList = itsLists[list_scopes];
	xwManagerList* const theDHCPServerList = itsLists[list_dhcpServers];
	std::vector<xwDHCPServer> theDHCPServers;
	{
		// The servers are copied under the lock, so the mutex is not held while the buckets are
		// made.
		qvStMutex theLock(gConfig.itsMutex);
		theDHCPServers = gConfig.itsDHCPServers;
	}
	for (const xwDHCPServer& theServer : theDHCPServers)
		outBuckets.addNew(objectType_dhcpScope, theServer.getID(), objectType_dhcpServer,
		                  theServer.getName(), theBase[objectType_dhcpServer], theScopeList, true,
		                  false, xwManagerBucket::type_list,
		                  outBuckets.newFilter<xwManagerScopeList::filterByServerID>(theServer.getID()),
		                  theDHCPServerList->hasWarnings(theServer.getID()));
	theBase[objectType_dhcpServer]->setHasWarnings(!theDHCPServerList->getWarningIDs().empty());

	// Superscopes, from the superscope list's rows.
	xwTree* const theSuperscopes = itsLists[list_superscopes]->getTree();
	// The rows come from the superscope list itself, so that list has to be filled before the
	// buckets are rebuilt. With no rows the base bucket is hidden.
	if (!theSuperscopes->getRootNodes().empty())
	{
		xwTree::iterator theIterator(*theSuperscopes, nullptr);
		for (xwTree::node* theNode = theIterator.next(); theNode; theNode = theIterator.next())
			outBuckets.addNew(objectType_dhcpScope, xwManagerBucket::kNoObject,
			                  objectType_superscope, theNode->getStr(),
			                  theBase[objectType_superscope], theScopeList, true, false,
			                  xwManagerBucket::type_list,
			                  outBuckets.newFilter<xwManagerScopeList::filterBySuperscope>(theNode->getStr()), false);
	}
	else
		theBase[objectType_superscope]->setVisible(false);

	// Folders: a parent folder stands before its children in the cache's order.
	std::vector<xwFolder> theFolders;
	gConfig.getFolders(theFolders);
	// The folder buckets made, in folder order, and the folders' places by ID: of folders with
	// one ID the latest made counts.
	std::vector<xwManagerBucket*> theFolderBuckets(theFolders.size(), nullptr);
	std::vector<std::pair<un32, size_t>> theFolderPlaces(theFolders.size());
	for (size_t i = 0; i < theFolders.size(); ++i)
		theFolderPlaces[i] = {theFolders[i].itsID, i};
	std::sort(theFolderPlaces.begin(), theFolderPlaces.end());
	// Finds the bucket of a folder by ID, or null if none has been made yet. With the IDs 5, 7, 5
	// the sorted places are (5,0), (5,2), (7,1); while folder 1 is being made, a search for 5
	// starts at (5,2), finds no bucket there and returns that of (5,0).
	auto folderBucket = [&theFolderBuckets, &theFolderPlaces](un32 inID) -> xwManagerBucket* {
		// Pairing the ID with the largest size_t puts the search just past the last entry with
		// this ID, so the loop walks back from the latest folder to the earliest.
		auto iter = std::upper_bound(theFolderPlaces.begin(), theFolderPlaces.end(),
		                             std::make_pair(inID, static_cast<size_t>(-1)));
		for (; iter != theFolderPlaces.begin() && std::prev(iter)->first == inID; --iter)
			if (xwManagerBucket* const theBucket = theFolderBuckets[std::prev(iter)->second])
				return theBucket;
		return nullptr;
	};
	for (size_t i = 0; i < theFolders.size(); ++i)
	{
		const xwFolder& theFolder = theFolders[i];
		const objectType theType = static_cast<objectType>(theFolder.itsObjectType);
		xwManagerBucket* const theParentFolder = folderBucket(theFolder.itsParentID);
		// A folder whose parent is unknown, or comes later in the order, goes below the base
		// bucket of its kind instead of getting lost.
		xwManagerBucket* theParent = theParentFolder ? theParentFolder : outBuckets.getBaseBucket(theType);
		xwManagerList* const theList = getListByType(theType);
		theFolderBuckets[i] = outBuckets.addNew(theType, xwManagerBucket::kNoObject, theType, theFolder.itsName,
		                                        theParent, theList, true, gUser.canAdminIPAM(),
		                                        xwManagerBucket::type_folder,
		                                        outBuckets.newFilter<xwFolderFilter>(theType, theFolder.itsID), false);
	}

	// Saved filters; one that cannot be built is left out.
	std::vector<vuzFilterInfo> theFilters;
	std::vector<std::shared_ptr<const xwCustomFilter>> theReadFilters;
	gConfig.getCustomFilters(theFilters, theReadFilters);
	for (size_t i = 0; i < theFilters.size(); ++i)
	{
		const vuzFilterInfo& theInfo = theFilters[i];
		xwCustomFilter* theFilter = nullptr;
		try
		{
			// An already read filter is copied rather than built again from its stored form. The
			// second vector may be shorter or hold null entries; the filter is then built from
			// theInfo alone.
			theFilter = i < theReadFilters.size() && theReadFilters[i] ? new xwCustomFilter(*theReadFilters[i], theInfo)
			                                                            : new xwCustomFilter(theInfo);
			xwManagerBucket* theParent = nullptr;
			xwManagerBucket* const theFolder = folderBucket(theFilter->getFolderID());
			if (theFilter->getFolderID() != xwCustomFilter::kNoFolder && theFolder)
			{
				theParent = theFolder;
				// A saved filter inside a folder also gets the folder's filter. This is a pointer
				// to the parent bucket's own filter, not a copy made here, so the folder's bucket
				// has to exist by now.
				theFilter->setExtraFilter(theParent->getFilter());
			}
			else
				theParent = outBuckets.getBaseBucket(theFilter->getObjectType());
			xwManagerList* const theList = getListByType(theFilter->getObjectType());
			const std::string theName = theFilter->getName();
			// A set flag1 makes the bucket read-only.
			outBuckets.addNew(theFilter->getObjectType(), xwManagerBucket::kNoObject,
			                  theFilter->getObjectType(), theName, theParent, theList, true,
			                  !theInfo.flag1, xwManagerBucket::type_filter, theFilter, false);
		}
		catch (const std::exception& theException)
		{
			qvInfoLog::log(6, std::string("A saved filter is left out: ") + theException.what());
			// addNew fails only before a bucket has taken the filter, so it is still owned here
			// and is deleted once. If its constructor threw, theFilter is null and delete does
			// nothing.
			delete theFilter;
		}
	}

	// AD forests and their sites; the filters of the AD site and range lists come with them.
	if (theBase[objectType_adForest]->getVisibleFlag())
		for (const xwADForest& theForest : gConfig.itsADForests)
		{
			// The levels show different lists: a forest's bucket shows the AD site list for that
			// forest, and a site's bucket below it shows the address ranges of that site.
			xwManagerBucket* const theForestBucket = outBuckets.addNew(
			    objectType_adSite, theForest.getID(), objectType_adForest, theForest.getName(),
			    theBase[objectType_adForest], itsLists[list_adSites], true, false, xwManagerBucket::type_list,
			    outBuckets.newFilter<xwManagerADSiteList::filterByForestID>(theForest.getID()), false);
			for (const xwADSite& theSite : theForest.itsSites)
				outBuckets.addNew(objectType_range, theSite.getID(), objectType_adSite,
				                  theSite.getName(), theForestBucket, itsLists[list_addressRanges],
				                  true, false, xwManagerBucket::type_list,
				                  outBuckets.newFilter<xwManagerAddressRangeList::filterBySiteID>(theSite.getID()),
				                  false);
		}

	// Cloud services, their subscriptions and networks.
	if (theBase[objectType_cloudService]->getVisibleFlag())
	{
		std::vector<xwCloudService> theServices;
		gConfig.getCloudServices(theServices);
		std::vector<xwCloudAccountSubscription> theSubscriptions;
		gConfig.getCloudAccountSubscriptions(theSubscriptions);
		for (const xwCloudService& theService : theServices)
		{
			xwManagerBucket* theParent = theBase[objectType_cloudService];
			// Such a service gets a level of its own, with its subscriptions below. For other
			// services theParent stays the base bucket, and their subscriptions stand directly
			// under it.
			if (theService.supportsMultipleAccountSubscriptions())
				theParent = outBuckets.addNew(
				    objectType_cloudAccountSubscription, xwManagerBucket::kNoObject, objectType_cloudService,
				    theService.itsName, theParent, itsLists[list_cloudAccountSubscriptions], true, true,
				    xwManagerBucket::type_list,
				    outBuckets.newFilter<xwManagerCloudAccountSubscriptionList::filterByCloudServiceID>(
				        theService.cloudServiceID),
				    false);
			for (const xwCloudAccountSubscription& theSubscription : theSubscriptions)
			{
				if (theSubscription.itsCloudServiceID != theService.cloudServiceID)
					continue;
				// A subscription with both uses enabled gets only the IPAM bucket; one with
				// neither gets none.
				if (theSubscription.ipamEnabled())
					addIPAMCloudAccountSubscriptionBucket(outBuckets, theParent, theSubscription);
				else if (theSubscription.dnsEnabled())
					addDNSCloudAccountSubscriptionBucket(outBuckets, theParent, theSubscription);
			}
		}
	}

	// Appliances.
	xwManagerBucket* const theAppliances = theBase[objectType_appliance];
	theAppliances->setHasWarnings(false);
	if (theAppliances->getVisibleFlag())
	{
		std::vector<xwAppliance> theList;
		gConfig.getAppliances(theList);
		if (std::any_of(theList.begin(), theList.end(), [](const xwAppliance& inA) { return !inA.isAccessible(); }))
			theAppliances->setHasWarnings(true);
	}
	// Must come last: until here the list is in order of creation, and del() and bucketsToTree
	// expect the sorted one.
	outBuckets.endAppending();
}

// Makes a bucket that shows the subscription's networks, with one bucket below it for each network
// showing that network's address ranges. Returns the subscription's bucket.
xwManagerBucket* xwManagerWindow::addIPAMCloudAccountSubscriptionBucket(bucketList& ioBuckets,
                                                                       xwManagerBucket* inParent,
                                                                       const xwCloudAccountSubscription& inSubscription)
{
	xwManagerBucket* const theBucket = ioBuckets.addNew(
	    objectType_cloudNetwork, xwManagerBucket::kNoObject, objectType_cloudAccountSubscription,
	    inSubscription.itsName, inParent, itsLists[list_cloudNetworks], true, true, xwManagerBucket::type_list,
	    ioBuckets.newFilter<xwManagerCloudNetworkList::filterByCloudAccountSubscriptionID>(inSubscription.itsID),
	    false);
	std::vector<xwCloudNetwork> theNetworks;
	gConfig.getCloudNetworks(inSubscription.itsID, theNetworks);
	for (const xwCloudNetwork& theNetwork : theNetworks)
		ioBuckets.addNew(objectType_range, xwManagerBucket::kNoObject, objectType_cloudNetwork,
		                 theNetwork.itsName, theBucket, itsLists[list_addressRanges], true, true,
		                 xwManagerBucket::type_list,
		                 ioBuckets.newFilter<xwManagerAddressRangeList::filterByCloudNetworkID>(theNetwork.cloudNetworkID),
		                 false);
	return theBucket;
}

xwManagerBucket* xwManagerWindow::addDNSCloudAccountSubscriptionBucket(bucketList& ioBuckets,
                                                                      xwManagerBucket* inParent,
                                                                      const xwCloudAccountSubscription& inSubscription)
{
	// A DNS subscription is shown like a server: the zone list filtered by the subscription's DNS
	// server ID, with no further level below.
	return ioBuckets.addNew(objectType_dnsZone, xwManagerBucket::kNoObject, objectType_cloudService,
	                        inSubscription.itsName, inParent, getZoneList(), true, true,
	                        xwManagerBucket::type_list,
	                        ioBuckets.newFilter<xwManagerZoneList::filterByServerID>(inSubscription.itsDNSServerID),
	                        false);
}

// Replaces the tree's nodes by one for each visible bucket whose ancestors are visible too. The
// list has to be sorted, because a child is placed only if its parent's node has been made
// already.
void xwManagerWindow::bucketsToTree(const bucketList& inBuckets, xwTree& ioTree)
{
	static const std::map<un32, un32> kIconIDs = {
	    {objectType_dnsZone, 1},     {objectType_dnsServer, 5},  {objectType_dnsView, 10},
	    {objectType_range, 9},       {objectType_dhcpScope, 7},  {objectType_dhcpServer, 6},
	    {objectType_superscope, 13}, {objectType_adForest, 19},  {objectType_adSite, 11},
	    {objectType_appliance, 14},  {objectType_cloudService, 16}, {objectType_cloudAccountSubscription, 16},
	    {objectType_cloudNetwork, 17}};
	ioTree.clear();
	// Per place in the list: the place of the parent, the number of children and the node made.
	const std::vector<xwManagerBucket*>& theBuckets = inBuckets.getBuckets();
	const size_t theCount = theBuckets.size();
	constexpr size_t kTop = bucketList::kNoParent;
	constexpr size_t kUnknown = bucketList::kNotListed;
	struct place
	{
		size_t itsParent = kTop;
		size_t itsChildren = 0;
		xwTree::node* itsNode = nullptr;
	};
	std::vector<place> thePlaces(theCount);
	{
		// Borrowed from the thread's scratch only within these braces; the places are copied into
		// thePlaces, so later use of the scratch cannot disturb the loop below.
		std::vector<size_t>& theParents = scratch().itsParents;
		inBuckets.getParentPlaces(theParents);
		for (size_t i = 0; i < theCount; ++i)
		{
			thePlaces[i].itsParent = theParents[i];
			// Hidden children are counted as well, so the number is an upper bound that serves
			// only to reserve room.
			if (theParents[i] != kTop && theParents[i] != kUnknown)
				++thePlaces[theParents[i]].itsChildren;
		}
	}
	for (size_t i = 0; i < theCount; ++i)
	{
		xwManagerBucket* const theBucket = theBuckets[i];
		// A parent without a node yet (hidden, or not in the list) leaves the bucket out. A parent
		// stands before its children, so one with a node is visible with all its ancestors, and
		// the bucket's own flag decides.
		const size_t theParentPlace = thePlaces[i].itsParent;
		if (!theBucket->getVisibleFlag() || theParentPlace == kUnknown ||
		    (theParentPlace != kTop && !thePlaces[theParentPlace].itsNode))
			continue;
		xwTree::node* const theParentNode = theParentPlace == kTop ? nullptr : thePlaces[theParentPlace].itsNode;
		xwTree::node* const theNode = *ioTree.addNodes(theParentNode, 1);
		theNode->children.reserve(thePlaces[i].itsChildren);
		theNode->setStr(theBucket->getName());
		// This pointer links the tree back to the list: findByUserData, getNodeBucket and
		// switchLists depend on it, so the tree must be cleared before the buckets are destroyed.
		theNode->userData = theBucket;
		switch (theBucket->getType())
		{
		case xwManagerBucket::type_folder:
			theNode->marker = false;
			theNode->icon = 12;
			break;
		case xwManagerBucket::type_filter:
			theNode->marker = false;
			theNode->icon = 18;
			break;
		default:
		{
			// Of the list buckets only the base ones, which have no parent, get the marker.
			theNode->marker = theBucket->getParent() == nullptr;
			const auto theIcon = kIconIDs.find(theBucket->getObjTypeForIcon());
			qvAssertAs(theIcon != kIconIDs.end(), "iconIDMap.find(aBucket->getObjTypeForIcon()) != iconIDMap.end()");
			theNode->icon = theIcon != kIconIDs.end() ? theIcon->second : 0;
			break;
		}
		}
		thePlaces[i].itsNode = theNode;
	}
}

// ---- switching buckets

void xwManagerWindow::loadBucket(xwManagerBucket* inBucket)
{
	qvAssertAs(!workerThreadRunning(), "! workerThreadRunning()");
	// Loading the current bucket again would only detach and attach the same filter, so nothing is
	// done.
	if (inBucket == itsSelectedBucket)
		return;
	if (itsSelectedBucket && itsSelectedBucket->getFilter() && itsSelectedBucket->getList())
		itsSelectedBucket->getList()->getTree()->removeFilter(itsSelectedBucket->getFilter());
	// Set before the early return, so a null bucket, or one without a list, still ends the old
	// selection after its filter has been removed.
	itsSelectedBucket = inBucket;
	if (!inBucket || !inBucket->getList())
		return;
	xwManagerList* const theList = inBucket->getList();
	if (inBucket->getFilter())
		theList->getTree()->addFilter(inBucket->getFilter());
	// Needed even if the new bucket has no filter: the old bucket may have used the same list, and
	// the rows it hid must come back.
	theList->getTree()->applyFilters();
	theList->bucketSelected(inBucket);
	if (xwManagerWindowSkinBase* const theSkin = getManagerSkin())
		theSkin->switchToTree(theList->getTree());
}

void xwManagerWindow::switchToBucket(xwManagerBucket* inBucket)
{
	xwTree::node* const theNode = itsBucketTree.findByUserData(inBucket);
	qvAssertAs(theNode, "bucketNode");
	// A hidden bucket has no node to select but is loaded all the same, which is why loadBucket is
	// called directly instead of through switchLists.
	if (theNode)
		itsBucketTree.selectNode(theNode, true, true, true);
	loadBucket(inBucket);
	reloadTree(&itsBucketTree);
}

void xwManagerWindow::switchToBucket(objectType inType, un32 inObjID)
{
	// An ID without a bucket leaves the present selection in place.
	if (xwManagerBucket* const theBucket = findBucketByTypeAndID(inType, inObjID))
		switchToBucket(theBucket);
}

void xwManagerWindow::switchToBucket(objectType inType, const std::string& inName)
{
	if (xwManagerBucket* const theBucket = findBucketByTypeAndName(inType, inName))
		switchToBucket(theBucket);
}

xwManagerList* xwManagerWindow::switchLists()
{
	qvAssertAs(!workerThreadRunning(), "! workerThreadRunning()");
	// Follows the tree's selection: the bucket is loaded only if it differs from the current one.
	// Without a selected node the current bucket stays, and its list is returned.
	if (xwTree::node* const theNode = itsBucketTree.getSelectedNode())
	{
		xwManagerBucket* const theBucket = static_cast<xwManagerBucket*>(theNode->userData);
		if (theBucket != itsSelectedBucket)
			loadBucket(theBucket);
	}
	return getSelectedList();
}

bool xwManagerWindow::needToSwitchLists() const
{
	xwTree::node* const theNode = itsBucketTree.getSelectedNode();
	if (!theNode)
		return false;
	const xwManagerBucket* const theBucket = static_cast<const xwManagerBucket*>(theNode->userData);
	// Compares the lists, not the buckets. Two DNS server buckets both show the zone list, so
	// moving between them gives false although switchLists would still load the other bucket's
	// filter.
	return (theBucket ? theBucket->getList() : nullptr) != getSelectedList();
}

void xwManagerWindow::setBucketfilter(bucketfilterType inType)
{
	if (inType == itsBucketFilterType)
		return;
	xwTree::node* const theSelected = itsBucketTree.getSelectedNode();
	// Set before applyFilters, because bucketFilterTypeFilter reads the type from the window while
	// the tree is filtered.
	itsBucketFilterType = inType;
	itsBucketTree.applyFilters();
	// If the filter has hidden the selected node, the first visible base bucket takes its place
	// and is loaded. When nothing is visible there is no node to pick, and the bucket loaded
	// before stays.
	if (theSelected && !itsBucketTree.getSelectedNode() && itsBucketTree.countVisibleChildren(nullptr) != 0)
	{
		itsBucketTree.selectNode(itsBucketTree.getNthVisibleChild(nullptr, 0), true, true, true);
		switchLists();
	}
	if (gApp)
		gApp->getPrefs().putString("SelectedTreeFilter", std::to_string(inType));
	reloadTree(&itsBucketTree);
}
