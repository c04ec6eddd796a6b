// The manager window over a cache built in code: 50 BIND servers with the views internal, external
// and guest, 300,000 zone instances (each zone a master on one server and slave copies in the same
// view of the next two servers), 500 zone folders (nested, with members) and 200 saved filters.
// Times the bucket tree's rebuild beside a std::sort of the bucket names, and the zone list's full
// rebuild (rows and filters) for all zones and for one view, and a quick filter, beside a loop
// that formats every zone's row cells. Each time is the best of five runs. To show that the
// filter chain and the duplicate filter stay linear, the rebuilds and the filter are timed again
// on a cache of half the size: the ratio of the two should stay near 2.
// Aims: the tree within 5 times the sort, each rebuild within 3 times the formatting loop.
//
//   qvmanagerlistbench [-z <zone instances>]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "controllers/xwCustomFilter.h"
#include "controllers/xwManagerWindow.h"
#include "controllers/xwManagerWindowSkinBase.h"
#include "engine/ManagerLists/xwManagerBucket.h"
#include "engine/ManagerLists/xwManagerZoneList.h"
#include "engine/ManagerLists/xwZoneTree.h"
#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwView.h"
#include "engine/xwZone.h"
#include "qvFlavour.h"
#include "../support/qvBenchTiming.h"
#include "threads/qvThread.h"
#include "users/xwUserInfo.h"
#include "voskdns/vuzNetTypes.h"

using qvbench::bestOf;

namespace
{
constexpr un32 kServers = 50;
constexpr un32 kCopies = 3;
constexpr un32 kFolders = 500;
constexpr un32 kSavedFilters = 200;
constexpr un32 kDefaultInstances = 300000;
const char* const kViews[] = {"internal", "external", "guest"};

class BenchSkin : public xwManagerWindowSkinBase
{
public:
	BenchSkin() { setGuts(new xwManagerWindow(this)); }
	xwManagerWindow* window() const { return static_cast<xwManagerWindow*>(getGuts()); }
};

void logOn()
{
	gUser.setUserPriv(true, true, true, true, true, true, true, true, true, true, true, true, true, false, false,
	                  false, false);
	gUser.userHasLoggedIn(qvPlatform(0), "127.0.0.1", 4602, "", vuzClientType(0), false, nullptr);
}

// The cache: servers, views, zones, folders and saved filters; inInstances zone instances in all.
void buildCache(un32 inInstances)
{
	xwConfiguration::qvStBatchModifyMode theBatch(xwConfiguration::change_everything);
	gConfig.clear();
	std::vector<xwView*> theViews;
	for (un32 s = 0; s < kServers; ++s)
	{
		char theName[32];
		std::snprintf(theName, sizeof(theName), "ns%02u.example.", s + 1);
		xwServer* const theServer =
		    new xwServer(s + 1, theName, "", qvIPv6(10, 0, static_cast<un8>(s / 256), static_cast<un8>(s % 256)),
		                 qvIPv6(), qvPlatform(0), serverState_ok, "status", 53, voskNameServerType_bind,
		                 voskNameServerSubType_bind9, "server type", "", "", true, true, true, true, true, true, true,
		                 true, true, true);
		for (un32 v = 0; v < 3; ++v)
			theViews.push_back(theServer->getOrCreateView(kViews[v], 1000 + s * 3 + v));
	}
	const un32 theNames = inInstances / kCopies;
	un32 theID = 1;
	std::multimap<un32, un32> theMembers;
	for (un32 n = 0; n < theNames; ++n)
	{
		char theName[48];
		std::snprintf(theName, sizeof(theName), "z%06u.%s.example.", n, n % 7 == 0 ? "corp" : "net");
		const un32 theServer = n % kServers;
		const un32 theView = (n / kServers) % 3;
		for (un32 c = 0; c < kCopies; ++c)
		{
			xwView* const theTarget = theViews[((theServer + c) % kServers) * 3 + theView];
			const bool theSigned = c == 0 && n % 97 == 0;
			gConfig.addZone(theTarget, theName, theID, c == 0 ? zt_master : zt_slave, n % 53 != 0,
			                voskZoneCategory_static, false, zxZoneReplication_none, "", theSigned,
			                theSigned ? "ksk 1" : "", theSigned ? "zsk 2" : "", "", "", true);
			if (c == 0 && n % 5 == 0)
				theMembers.emplace(100 + n % kFolders, theID);
			++theID;
		}
	}
	std::vector<xwFolder> theFolders;
	for (un32 f = 0; f < kFolders; ++f)
	{
		char theName[32];
		std::snprintf(theName, sizeof(theName), "%s %03u", f % 2 ? "Folder" : "folder", (f * 37) % kFolders);
		const un32 theParent = f < 50 ? 0xFFFFFFFF : 100 + f % 50;
		theFolders.emplace_back(100 + f, theParent, theName, objectType_dnsZone);
	}
	gConfig.setFolders(theFolders, theMembers);
	std::vector<vuzFilterInfo> theFilters(kSavedFilters);
	for (un32 f = 0; f < kSavedFilters; ++f)
	{
		char theName[32];
		std::snprintf(theName, sizeof(theName), "Filter %03u", (f * 13) % kSavedFilters);
		theFilters[f].filterId = 5000 + f;
		theFilters[f].filter = xwCustomFilter::asString(objectType_dnsZone, theName, "z0",
		                                                f % 4 == 0 ? 100 + f : 0xFFFFFFFF);
	}
	gConfig.setCustomFilters(theFilters);
}

// The cells of a zone's row as the zone list shows them: name, view, authority, zone scope, type,
// DNSSEC and the two key tags, joined by TABs.
size_t formatAllRows(const std::vector<xwZone*>& inZones)
{
	size_t theLength = 0;
	for (xwZone* theZone : inZones)
	{
		std::string theText = theZone->getBaseName();
		theText += '\t';
		theText += theZone->getView() ? theZone->getView()->getName(true) : std::string();
		theText += '\t';
		theText += theZone->getAuthority();
		theText += '\t';
		theText += theZone->getZoneScope();
		theText += '\t';
		theText += xwZoneTree::getZoneTypeName(theZone->getType());
		theText += '\t';
		theText += theZone->isSigned() ? "Signed" : "";
		theText += '\t';
		theText += theZone->getKSK();
		theText += '\t';
		theText += theZone->getZSK();
		theLength += theText.size();
	}
	return theLength;
}

struct listTimes
{
	double itsFormat = 0;
	double itsAll = 0;
	double itsView = 0;
	double itsFilter = 0;
	unsigned itsAllRows = 0;
	unsigned itsViewRows = 0;
	unsigned itsFilterRows = 0;
};

// The zone list's rebuild for a bucket: the rows again, then the bucket's and the list's filters.
double rebuild(xwManagerWindow& inWindow, xwManagerBucket* inBucket, unsigned& outVisible)
{
	inWindow.switchToBucket(inBucket);
	xwManagerZoneList& theList = *inWindow.getZoneList();
	const double theTime = bestOf([] {}, [&] {
		theList.doUpdate();
		theList.getTree()->applyFilters();
	});
	outVisible = theList.getTree()->countVisibleChildren(nullptr);
	return theTime;
}

listTimes timeLists(xwManagerWindow& inWindow)
{
	listTimes theTimes;
	inWindow.updateBucketTree();
	std::vector<xwZone*> theZones;
	gConfig.getZones(theZones, nullptr, true);
	size_t theLength = 0;
	theTimes.itsFormat = bestOf([] {}, [&] { theLength += formatAllRows(theZones); });
	if (theLength == 0)
		std::printf("(no cells)\n");

	theTimes.itsAll = rebuild(inWindow, inWindow.getBaseBucket(objectType_dnsZone), theTimes.itsAllRows);
	xwManagerBucket* const theView = inWindow.findBucketByTypeAndName(objectType_dnsView, "internal");
	theTimes.itsView = theView ? rebuild(inWindow, theView, theTimes.itsViewRows) : 0;

	inWindow.switchToBucket(inWindow.getBaseBucket(objectType_dnsZone));
	xwTree& theTree = *inWindow.getZoneList()->getTree();
	xwTreeQuickFilter& theFilter = inWindow.getQuickFilter();
	theTree.addFilter(&theFilter);
	theTimes.itsFilter = bestOf(
	    [&] {
		    theFilter.setFilterStr("");
		    theTree.applyFilters();
	    },
	    [&] {
		    theFilter.setFilterStr("z01");
		    theTree.applyFilters();
	    });
	theTimes.itsFilterRows = theTree.countVisibleChildren(nullptr);
	theFilter.setFilterStr("");
	theTree.applyFilters();
	theTree.removeFilter(&theFilter);
	return theTimes;
}
} // namespace

int main(int argc, char** argv)
{
	qvSetLibraryFlavour(qvLibraryFlavour::client);
	qvThread::Init();
	un32 theInstances = kDefaultInstances;
	for (int i = 1; i + 1 < argc; i += 2)
		if (std::strcmp(argv[i], "-z") == 0)
			theInstances = static_cast<un32>(std::strtoul(argv[i + 1], nullptr, 10));
	if (theInstances < 6 * kServers || theInstances > 3000000)
		theInstances = kDefaultInstances;

	logOn();
	BenchSkin theSkin;
	xwManagerWindow& theWindow = *theSkin.window();

	// Half the cache first, for the growth of the list's times.
	buildCache(theInstances / 2);
	const listTimes theHalf = timeLists(theWindow);
	buildCache(theInstances);
	const listTimes theFull = timeLists(theWindow);

	std::vector<std::string> theNames;
	for (const xwManagerBucket* theBucket : theWindow.getBucketList().getBuckets())
		theNames.push_back(theBucket->getName());
	std::vector<std::string> theSorted;
	const double theSort = bestOf([&] { theSorted = theNames; }, [&] { std::sort(theSorted.begin(), theSorted.end()); });
	theWindow.switchToBucket(theWindow.getBaseBucket(objectType_dnsZone));
	const double theTree = bestOf([] {}, [&] { theWindow.updateBucketTree(); });

	std::printf("servers %u, views %u, zone instances %u, folders %u, saved filters %u, buckets %zu\n", kServers,
	            kServers * 3, static_cast<unsigned>(gConfig.countZones()), kFolders, kSavedFilters, theNames.size());
	std::printf("bucket tree %.4f s, sort of the bucket names %.5f s: %.2f x (aim: at most 5 x)\n", theTree, theSort,
	            theTree / theSort);
	qvbench::reportRatio("manager bucket tree / sort of the bucket names", theTree / theSort, 5);
	qvbench::reportRatio("manager rebuild, all zones / formatting", theFull.itsAll / theFull.itsFormat, 3);
	qvbench::reportRatio("manager rebuild, one view / formatting", theFull.itsView / theFull.itsFormat, 3);
	std::printf("formatting every zone's cells %.4f s\n", theFull.itsFormat);
	std::printf("rebuild, all zones %.4f s (%u rows shown): %.2f x; one view %.4f s (%u rows shown): %.2f x "
	            "(aim: each at most 3 x)\n",
	            theFull.itsAll, theFull.itsAllRows, theFull.itsAll / theFull.itsFormat, theFull.itsView,
	            theFull.itsViewRows, theFull.itsView / theFull.itsFormat);
	std::printf("quick filter z01 %.4f s (%u rows): %.2f x the formatting\n", theFull.itsFilter,
	            theFull.itsFilterRows, theFull.itsFilter / theFull.itsFormat);
	std::printf("growth from %u to %u instances (linear: 2): formatting %.2f, all zones %.2f, one view %.2f, "
	            "quick filter %.2f\n",
	            theInstances / 2, theInstances, theFull.itsFormat / theHalf.itsFormat, theFull.itsAll / theHalf.itsAll,
	            theFull.itsView / theHalf.itsView, theFull.itsFilter / theHalf.itsFilter);
	theWindow.switchToBucket(nullptr);
	{
		xwConfiguration::qvStBatchModifyMode theBatch(xwConfiguration::change_everything);
		gConfig.setFolders({}, {});
		gConfig.setCustomFilters({});
		gConfig.clear();
	}
	return 0;
}
