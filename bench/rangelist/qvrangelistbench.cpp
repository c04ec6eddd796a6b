// About 100,000 IP ranges, IPv4 and IPv6, nested four levels deep (15 children per range), built
// in code into the configuration cache. Times the range list's rebuild, a sort of its rows by
// utilization, a quick filter with a utilization term, and the refresh of 1,000 rows, and beside
// them a plain std::sort of the ranges by first address. Each time is the best of five runs. The
// aim: each within 4 times the sort.
//
//   qvrangelistbench [-b <children per range>]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "controllers/xwManagerWindow.h"
#include "controllers/xwManagerWindowSkinBase.h"
#include "engine/ManagerLists/xwManagerAddressRangeList.h"
#include "engine/ManagerLists/xwManagerBucket.h"
#include "engine/xwConfiguration.h"
#include "qvFlavour.h"
#include "../support/qvBenchTiming.h"
#include "threads/qvThread.h"

using qvbench::bestOf;

namespace
{
// 15 children over four levels give 15 + 225 + 3,375 + 50,625 = 54,240 ranges per address family,
// so 108,480 for IPv4 and IPv6 together.
constexpr un32 kDefaultBranching = 15;
constexpr un32 kRefreshed = 1000;
// Stored in both utilization fields of a range whose utilization is not known.
constexpr un32 kUnknown = 0xFFFFFFFF;

class BenchSkin : public xwManagerWindowSkinBase
{
public:
	BenchSkin() { setGuts(new xwManagerWindow(this)); }
	// The cast holds because the constructor sets an xwManagerWindow as the guts.
	xwManagerWindow* window() const { return static_cast<xwManagerWindow*>(getGuts()); }
};

// A range over the 16 bytes first..last.
xwIPAMRange makeRange(un32 inID, const un8* inFirst, const un8* inLast, std::mt19937& ioRandom)
{
	xwIPAMRange theRange(0);
	theRange.rangeId = inID;
	theRange.setFromTo(qvIPv6(inFirst), qvIPv6(inLast));
	// One draw from 0 to 109 sets both fields, so they are unknown together: 101 to 109 mean
	// unknown, about 8% of the ranges. A draw of 30 gives utilization2 = 30 and utilization1 =
	// 970.
	const un32 theDraw = ioRandom() % 110;
	theRange.utilization2 = theDraw > 100 ? kUnknown : theDraw;
	theRange.utilization1 = theDraw > 100 ? kUnknown : 1000 - theDraw;
	return theRange;
}

// Four levels below a prefix: each level takes the next nibble of the address bytes from
// inByte (IPv4 ranges live in the last four bytes of the mapped address).
void addLevel(std::vector<xwIPAMRange>& ioRanges, un8* ioFirst, un8* ioLast, unsigned inNibble,
              unsigned inLevel, un32 inBranching, un32& ioID, std::mt19937& ioRandom)
{
	// Levels 0 to 3 add ranges; level 4 ends the recursion, so the deepest IPv4 range is a /16 and
	// the deepest IPv6 range a /48.
	if (inLevel == 4)
		return;
	for (un32 i = 0; i < inBranching; ++i)
	{
		// Each child starts from a fresh copy of its parent's bounds, so one sibling's nibble
		// never leaks into the next.
		un8 theFirst[16];
		un8 theLast[16];
		std::memcpy(theFirst, ioFirst, 16);
		std::memcpy(theLast, ioLast, 16);
		// Nibbles count from the high half of byte 0: nibble 24 is the high half of byte 12, the
		// first IPv4 octet, and nibble 25 its low half.
		const unsigned theByte = inNibble / 2;
		const bool theHigh = inNibble % 2 == 0;
		// The top level counts from 1, so no top-level range starts at its prefix's own first
		// address. Lower levels count from 0, so a first child shares its parent's first address;
		// with at most 15 children, value 15 stays unused there and no child fills its whole
		// parent.
		const un8 theValue = static_cast<un8>(inLevel == 0 ? i + 1 : i);
		if (theHigh)
		{
			theFirst[theByte] = static_cast<un8>((theFirst[theByte] & 0x0F) | (theValue << 4));
			theLast[theByte] = static_cast<un8>((theLast[theByte] & 0x0F) | (theValue << 4));
		}
		else
		{
			theFirst[theByte] = static_cast<un8>((theFirst[theByte] & 0xF0) | theValue);
			theLast[theByte] = static_cast<un8>((theLast[theByte] & 0xF0) | theValue);
		}
		// The parent takes its ID before its children, and ioID runs on through the whole
		// recursion, so the IDs have no gaps.
		ioRanges.push_back(makeRange(ioID++, theFirst, theLast, ioRandom));
		addLevel(ioRanges, theFirst, theLast, inNibble + 1, inLevel + 1, inBranching, ioID, ioRandom);
	}
}

std::vector<xwIPAMRange> buildRanges(un32 inBranching)
{
	// The fixed seed gives every run of the same build the same utilizations and the same shuffled
	// order.
	std::mt19937 theRandom(38);
	std::vector<xwIPAMRange> theRanges;
	un32 theID = 1;
	// IPv4: ::ffff:x.0.0.0 with every bit below the prefix open.
	un8 theFirst[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0};
	un8 theLast[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
	addLevel(theRanges, theFirst, theLast, 24, 0, inBranching, theID, theRandom);
	// IPv6: below 2001:db8::/32.
	un8 theFirst6[16] = {0x20, 0x01, 0x0D, 0xB8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
	un8 theLast6[16] = {0x20, 0x01, 0x0D, 0xB8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
	// Nibble 8 is the first one after the 32-bit prefix. The IDs continue from the IPv4 ranges.
	addLevel(theRanges, theFirst6, theLast6, 8, 0, inBranching, theID, theRandom);
	// Without the shuffle the ranges would already be in address order, and the baseline sort
	// would have almost nothing to do.
	std::shuffle(theRanges.begin(), theRanges.end(), theRandom);
	return theRanges;
}
} // namespace

int main(int argc, char** argv)
{
	qvSetLibraryFlavour(qvLibraryFlavour::client);
	qvThread::Init();
	un32 theBranching = kDefaultBranching;
	for (int i = 1; i + 1 < argc; i += 2)
		if (std::strcmp(argv[i], "-b") == 0)
			theBranching = static_cast<un32>(std::strtoul(argv[i + 1], nullptr, 10));
	// A value of 16 would not fit a nibble at the top level, where i + 1 is used. Text that is not
	// a number reads as 0 and also falls back to the default.
	if (theBranching < 1 || theBranching > 15)
		theBranching = kDefaultBranching;

	const std::vector<xwIPAMRange> theRanges = buildRanges(theBranching);
	gConfig.setIPAMRanges(theRanges);

	std::vector<xwIPAMRange> theSorted;
	// The setup step restores the shuffled order, so no run sorts an already sorted vector.
	const double theBaseline = bestOf([&] { theSorted = theRanges; },
	                                  [&] {
		                                  std::sort(theSorted.begin(), theSorted.end(),
		                                            [](const xwIPAMRange& inA, const xwIPAMRange& inB) {
			                                            // The bytes are in network order, so memcmp orders
			                                            // the addresses by value, with the mapped IPv4
			                                            // ranges ahead of 2001:db8::.
			                                            return std::memcmp(inA.from.getAddress(),
			                                                               inB.from.getAddress(), 16) < 0;
		                                            });
	                                  });

	BenchSkin theSkin;
	xwManagerAddressRangeList& theList = *theSkin.window()->getAddressRangeList();
	const double theUpdate = bestOf([] {}, [&] { theList.doUpdate(); });
	const un32 theRows = theList.getRangeCount();

	// The rows of the top level and below, sorted by the utilization column.
	xwTree::nodeVector theNodes;
	xwTree::iterator theIterator(*theList.getTree(), nullptr);
	for (xwTree::node* theNode = theIterator.next(); theNode; theNode = theIterator.next())
		theNodes.push_back(theNode);
	xwTree::nodeVector theOrder;
	const unsigned theColumn = theList.getUtilizationColumn();
	// Only a vector of node pointers is sorted, through the list's own comparison; the tree keeps
	// its order.
	const double theSort = bestOf([&] { theOrder = theNodes; },
	                              [&] {
		                              std::sort(theOrder.begin(), theOrder.end(),
		                                        [&](xwTree::node* inA, xwTree::node* inB) {
			                                        return theList.compareNodes(inA, inB, theColumn) < 0;
		                                        });
	                              });

	xwManagerBucket theBucket(objectType_range, xwManagerBucket::kNoObject, objectType_range, theList.getTitle(),
	                          nullptr, &theList, true, false, xwManagerBucket::type_list, nullptr, false);
	theSkin.window()->loadBucket(&theBucket);
	xwTreeQuickFilter& theFilter = theSkin.window()->getQuickFilter();
	theList.getTree()->addFilter(&theFilter);
	// The setup step clears the filter and applies that, so each run starts from the unfiltered
	// tree.
	const double theQuickFilter = bestOf([&] { theFilter.setFilterStr(""); theList.getTree()->applyFilters(); },
	                                     [&] {
		                                     theFilter.setFilterStr("util>50");
		                                     theList.getTree()->applyFilters();
	                                     });
	// Counted while the last run's filter is still applied, so this must come before the filter is
	// cleared.
	const unsigned theVisible = theList.getTree()->countVisibleChildren(nullptr);
	theFilter.setFilterStr("");
	theList.getTree()->applyFilters();
	theList.getTree()->removeFilter(&theFilter);
	// theBucket is a local declared after theSkin and is destroyed first, so the window lets go of
	// it here.
	theSkin.window()->loadBucket(nullptr);

	std::vector<un32> theIDs;
	// Steps of 97 spread the IDs over 1 to the number of ranges: 1, 98, 195 and so on up to 96,904
	// of 108,480. With few ranges the IDs wrap round and repeat.
	for (un32 i = 0; i < kRefreshed; ++i)
		theIDs.push_back(1 + (i * 97) % static_cast<un32>(theRanges.size()));
	const double theRefresh = bestOf([] {}, [&] { theList.updateRangeNodes(theIDs); });

	std::printf("ranges %zu (rows %u, top-level %zu), baseline sort by first address %.4f s\n", theRanges.size(),
	            theRows, theList.getTree()->getRootNodes().size(), theBaseline);
	std::printf("update %.4f s (%.2f x), sort by utilization %.4f s (%.2f x), quick filter util>50 %.4f s "
	            "(%.2f x, %u top-level rows), refresh of %u rows %.4f s (%.2f x); aim: each at most 4 x\n",
	            theUpdate, theUpdate / theBaseline, theSort, theSort / theBaseline, theQuickFilter,
	            theQuickFilter / theBaseline, theVisible, kRefreshed, theRefresh, theRefresh / theBaseline);
	qvbench::reportRatio("range list update / sort by first address", theUpdate / theBaseline, 4);
	qvbench::reportRatio("range list sort by utilization / sort by first address", theSort / theBaseline, 4);
	qvbench::reportRatio("range list quick filter / sort by first address", theQuickFilter / theBaseline, 4);
	qvbench::reportRatio("range list refresh / sort by first address", theRefresh / theBaseline, 4);
	gConfig.setIPAMRanges({});
	return 0;
}
