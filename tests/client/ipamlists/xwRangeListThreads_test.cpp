// The lists rebuild while worker threads merge utilization, ranges and scope instances into the
// cache: every walk reads copies taken under the cache's lock (run under ThreadSanitizer in CI).
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "engine/ManagerLists/xwManagerAddressRangeList.h"
#include "engine/ManagerLists/xwManagerScopeList.h"
#include "support/qvTestThread.h"
#include "../support/xwTestApplication.h"
#include "xwFakeCache.h"
#include "xwListWindow.h"

using namespace ipamliststest;

namespace
{
// A worker thread merges utilization, ranges and scopes into gConfig while the test thread
// rebuilds the range list and the scope list and counts their rows. The merges touch IDs that are
// already cached, so the counts must stay the same at whatever point a rebuild meets a merge. The
// two threads coordinate through an atomic stop flag, and an atomic counter shows that merging
// took place.
constexpr un32 kRangeCount = 300;
constexpr unsigned kRebuilds = 40;
constexpr unsigned kMaxMerges = 100000;

std::vector<xwIPAMRange> mergeRanges()
{
	std::vector<xwIPAMRange> theRanges{makeRange(1, "10.0.0.0", "10.255.255.255")};
	for (un32 i = 0; i < kRangeCount; ++i)
	{
		const std::string theFrom = "10." + std::to_string(i / 256) + "." + std::to_string(i % 256) + ".0";
		const std::string theTo = "10." + std::to_string(i / 256) + "." + std::to_string(i % 256) + ".255";
		theRanges.push_back(makeRange(100 + i, theFrom.c_str(), theTo.c_str(), i % 3 == 0 ? 1 : 0));
	}
	return theRanges;
}
}

TEST(RangeListThreads, UtilizationWorkersMergeWhileTheListsRebuildAndRefreshRows)
{
	xwtest::app();
	FakeCache theCache;
	const std::vector<xwIPAMRange> theRanges = mergeRanges();
	theCache.ranges(theRanges);
	theCache.servers({makeServer(1, "isc", voskDHCPServerType_isc)});
	std::vector<xwScope> theScopes;
	// The step of 3 matches the i % 3 == 0 ranges of mergeRanges, so the 100 scopes refer to
	// ranges 100, 103 and so on up to 397.
	for (un32 i = 0; i < kRangeCount; i += 3)
		theScopes.push_back(makeScope(1000 + i, 100 + i, 1));
	theCache.scopes(theScopes);
	auto theSkin = std::make_unique<CountingManagerSkin>();
	xwManagerAddressRangeList& theList = *theSkin->window()->getAddressRangeList();
	xwManagerScopeList& theScopeList = *theSkin->window()->getScopeList();

	std::atomic<bool> theDone{false};
	std::atomic<unsigned> theMerges{0};
	qvFunctionThread theWorker([&](qvFunctionThread&) {
		for (unsigned n = 0; n < kMaxMerges && !theDone.load(); ++n)
		{
			// IDs go from 100 to 399 and start again at n = 300. Index 1 + n % kRangeCount below
			// names the same range, since element 0 is the enclosing one.
			const un32 theID = 100 + n % kRangeCount;
			gConfig.updateRangeUtilization(theID, n % 200, n % 101, false);
			// A fresh copy of a range merged as a reload of its properties would.
			xwIPAMRange theFresh = theRanges[1 + n % kRangeCount];
			theFresh.utilization2 = n % 101;
			gConfig.updateIPAMRanges({theFresh});
			// And a reload of the scope instances.
			std::vector<xwScope> theUpdated{makeScope(1000 + (n % 100) * 3, 100 + (n % 100) * 3, 1, n % 2)};
			gConfig.updateScopes(theUpdated);
			theMerges.fetch_add(1);
		}
	});
	theWorker.start();
	for (unsigned i = 0; i < kRebuilds; ++i)
	{
		theList.doUpdate();
		theList.updateRangeNodes({100, 101, 102});
		theScopeList.doUpdate();
		ASSERT_EQ(theList.getRangeCount(), kRangeCount + 1);
		ASSERT_EQ(theScopeList.getRowCount(), (kRangeCount + 2) / 3);
	}
	// The flag comes before the wait, so the worker leaves its loop instead of running on to
	// kMaxMerges.
	theDone.store(true);
	theWorker.stopAndWait(qvThread::stopReason_none);
	// Without a single merge the test would have passed with no concurrency at all.
	EXPECT_GT(theMerges.load(), 0u);
	EXPECT_EQ(theList.getTree()->getRootNodes().size(), 1u);
	EXPECT_EQ(theList.getTree()->getRootNodes().front()->children.size(), kRangeCount);
}
