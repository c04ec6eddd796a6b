// The DHCP scope window driven without a server: a /16 scope (65,534 addresses) on two pages of ISC
// servers, per page 50,000 leases, 64 pools, 1,000 exclusions and 2,000 reservations, and 20,000
// device rows; the lists reach the window through a loading thread that the benchmark fills. Each
// case is timed beside its baseline in the same run (best of five runs each):
//   - the device rows received in address order, beside appending the same entries to a vector
//     (aim: at most 2 times);
//   - the dense entries and the rows and trees of both pages, beside a plain loop building the same
//     row texts of both pages into a std::vector<std::string> (aim: at most 3 times);
//   - a page sorted by Last Seen, beside a std::sort of the same 65,534 values through an index
//     vector (aim: at most 5 times);
//   - the allocations while making the dense entries and the rows of the scope without device
//     data: a free entry or row allocates nothing (aim: a handful, not one per address).
//
//   qvscopewindowbench
// The counting operator new below pairs with free; the compiler cannot see that it is replaced.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "controllers/xwDHCPConfigWindow.h"
#include "../support/qvBenchTiming.h"
#include "controllers/xwDHCPConfigWindowSkinBase.h"
#include "engine/xwConfiguration.h"
#include "qvFlavour.h"
#include "support/xwFilledDHCPDataThread.h"
#include "util/qvDate.h"
#include "../support/qvBenchTiming.h"

namespace
{
std::atomic<unsigned long> gAllocations{0};
std::atomic<unsigned long> gAllocatedBytes{0};
}

void* operator new(std::size_t inSize)
{
	++gAllocations;
	gAllocatedBytes += inSize;
	if (void* const theMemory = std::malloc(inSize ? inSize : 1))
		return theMemory;
	throw std::bad_alloc();
}

void operator delete(void* inMemory) noexcept
{
	std::free(inMemory);
}

void operator delete(void* inMemory, std::size_t) noexcept
{
	std::free(inMemory);
}

using qvbench::bestOf;

namespace
{
typedef xwIPAMRangeListInterface::entry entry;

constexpr un32 kFirst = 0x0A080000; // 10.8.0.0
constexpr un32 kLast = 0x0A08FFFF;  // 10.8.255.255

typedef qvtest::DHCPPageData pageData;

// The window without a server: a refresh only empties what a load fills.
class BenchWindow : public xwDHCPConfigWindow
{
public:
	explicit BenchWindow(qvControllerSkin* inSkin) : xwDHCPConfigWindow(inSkin) {}
	void doRefresh() override
	{
		itsEntries.clear();
		itsAddressBlocks.clear();
	}
	qvtest::FilledDHCPDataThread* makeThread(const std::vector<pageData>& inPages)
	{
		return new qvtest::FilledDHCPDataThread(1, kNoObjectID, itsScopes, this, itsAccessBits, itsAddressBlocks, inPages,
		                                        true);
	}
};

class BenchSkin : public xwDHCPConfigWindowSkinBase
{
public:
	BenchSkin() { setGuts(new BenchWindow(this)); }
	BenchWindow* window() const { return static_cast<BenchWindow*>(getGuts()); }
};

xwScope makeScope(un32 inID, un32 inServerID)
{
	xwScope theScope;
	theScope.scopeInstanceID = inID;
	theScope.ipRangeID = 1;
	theScope.dhcpServerID = inServerID;
	theScope.enabled = 1;
	theScope.fromAddress = qvIPAddress::fromNumber(kFirst);
	theScope.toAddress = qvIPAddress::fromNumber(kLast);
	return theScope;
}

qvIPAddress at(un32 inOffset)
{
	return qvIPAddress::fromNumber(kFirst + inOffset);
}

pageData makePage(unsigned inSeed)
{
	std::mt19937 theRandom(inSeed);
	pageData thePage;
	for (un32 i = 0; i < 64; ++i)
		thePage.itsPools.emplace_back(i, 1, at(i * 1024 + 1), at(i * 1024 + 1023), "peer-" + std::to_string(i % 4), "",
		                              i % 2 ? "secondary" : "primary");
	for (un32 i = 0; i < 1000; ++i)
		thePage.itsExclusions.emplace_back(i, 1, at(i * 65 + 2), at(i * 65 + 5));
	for (un32 i = 0; i < 2000; ++i)
	{
		vuzReservationInfo theReservation;
		theReservation.reservationId = i;
		theReservation.name = "reserved-host-" + std::to_string(i);
		theReservation.clientIdentifier = "02:00:00:00:" + std::to_string(10 + i % 80) + ":" + std::to_string(10 + i / 80);
		theReservation.addresses.push_back(at(i * 32 + 7));
		theReservation.protocol = "DHCP";
		thePage.itsReservations.push_back(std::move(theReservation));
	}
	for (un32 i = 0; i < 50000; ++i)
	{
		qvLease theLease;
		theLease.address = qvIPv6(at(1 + (theRandom() % 65534)));
		theLease.name = "client-" + std::to_string(i) + ".example.com";
		theLease.expiry = i % 10 ? "2030-01-02 03:04:05" : "INACTIVE";
		theLease.text2 = "DHCP";
		theLease.clientIdentifier = qv::ClientIdentifier("02:11:22:33:44:55", qv::ClientIdentifier::MAC, false);
		thePage.itsLeases.push_back(std::move(theLease));
	}
	return thePage;
}

// A page of the checks: 1,000 pools of 64 addresses naming one peer in either case, an
// exclusion in every tenth, 2,000 reservations alike on both pages and 20,000 leases.
pageData makeCheckPage(unsigned inSeed, bool inUpperPeers)
{
	std::mt19937 theRandom(inSeed);
	pageData thePage;
	for (un32 i = 0; i < 1000; ++i)
	{
		thePage.itsPools.emplace_back(i, 1, at(i * 65 + 1), at(i * 65 + 64), inUpperPeers ? "PEER-A" : "peer-a", "",
		                              inUpperPeers ? "secondary" : "primary");
		if (i % 10 == 0)
			thePage.itsExclusions.emplace_back(i, 1, at(i * 65 + 3), at(i * 65 + 6));
	}
	for (un32 i = 0; i < 2000; ++i)
	{
		vuzReservationInfo theReservation;
		theReservation.reservationId = i;
		theReservation.name = "reserved-host-" + std::to_string(i) + ".example.com.";
		theReservation.clientIdentifier = "02:00:00:00:" + std::to_string(10 + i % 80) + ":" + std::to_string(10 + i / 80);
		theReservation.addresses.push_back(at(i * 32 + 7));
		theReservation.protocol = "DHCP";
		thePage.itsReservations.push_back(std::move(theReservation));
	}
	for (un32 i = 0; i < 20000; ++i)
	{
		qvLease theLease;
		theLease.address = qvIPv6(at(1 + (theRandom() % 65534)));
		theLease.name = "client-" + std::to_string(i) + ".example.com";
		theLease.expiry = "2030-01-02 03:04:05";
		thePage.itsLeases.push_back(std::move(theLease));
	}
	return thePage;
}

// 20,000 device rows in address order, every third address, with Last Seen data.
std::vector<entry> makeDevices()
{
	std::mt19937 theRandom(5);
	std::vector<entry> theDevices(20000);
	for (un32 i = 0; i < theDevices.size(); ++i)
	{
		entry& theEntry = theDevices[i];
		theEntry.addr = qvIPv6(at(1 + i * 3));
		theEntry.id = 1000 + i;
		theEntry.inUse = true;
		theEntry.typeText = "Server";
		theEntry.dnsNames.push_back("host" + std::to_string(i) + ".example.com.");
		theEntry.deviceName = "device" + std::to_string(i % 97);
		theEntry.ptrStatus = 1;
		theEntry.discoveryType = 2;
		theEntry.lastSeen.setTimeAsSecSince1970(1600000000 + theRandom() % 100000000);
		theEntry.lastChecked.setTimeAsSecSince1970(1650000000);
		theEntry.macAddress = "00:11:22:33:44:55";
	}
	return theDevices;
}
}

int main()
{
	qvSetLibraryFlavour(qvLibraryFlavour::client);
	gConfig.lock();
	gConfig.itsDHCPServers = {
	    xwDHCPServer(1, "dhcp-a.example.com.", "", qvIPv6("192.0.2.1"), qvIPv6(), voskDHCPServerType_isc,
	                 voskDHCPServerSubType_unknown, serverState_ok, "OK", true, true, true, true, true, true, true, true,
	                 true, ""),
	    xwDHCPServer(2, "dhcp-b.example.com.", "", qvIPv6("192.0.2.2"), qvIPv6(), voskDHCPServerType_isc,
	                 voskDHCPServerSubType_unknown, serverState_ok, "OK", true, true, true, true, true, true, true, true,
	                 true, "")};
	gConfig.unlock();
	const std::vector<xwScope> theScopes = {makeScope(11, 1), makeScope(12, 2)};
	const std::vector<pageData> thePages = {makePage(1), makePage(2)};
	const std::vector<pageData> theEmptyPages(2);
	const std::vector<entry> theDevices = makeDevices();

	BenchSkin* theSkin = nullptr;
	qvtest::FilledDHCPDataThread* theThread = nullptr;
	const auto theFresh = [&] {
		delete theThread;
		theThread = nullptr;
		delete theSkin;
		theSkin = new BenchSkin();
		theSkin->window()->setup(theScopes, xwIPAMRange(0));
	};
	const auto theFeed = [&] {
		for (const entry& theEntry : theDevices)
			theSkin->window()->addIPAMEntry(theEntry);
	};

	// Device rows in address order, beside appends of the same entries.
	std::vector<entry> theAppended;
	const double theAppend = bestOf([&] { std::vector<entry>().swap(theAppended); }, [&] {
		for (const entry& theEntry : theDevices)
			theAppended.push_back(theEntry);
	});
	const double theReceive = bestOf(theFresh, theFeed);

	// Dense entries and both pages' rows and trees, beside the row texts alone.
	const double theBuild = bestOf(
	    [&] {
		    theFresh();
		    theFeed();
		    theThread = theSkin->window()->makeThread(thePages);
	    },
	    [&] {
		    theSkin->window()->setupThreadIsDone(theThread);
		    theSkin->window()->buildAllTrees();
	    });
	BenchWindow* const theWindow = theSkin->window();
	const size_t theRows = theWindow->getTrees().front().getRootNodes().size();
	qvDate theToday;
	theToday.getCurrentDate(true);
	std::vector<std::string> theTexts;
	const double theTextLoop = bestOf([&] { std::vector<std::string>().swap(theTexts); }, [&] {
		theTexts.reserve(2 * theWindow->getEntries().size());
		for (const auto& thePage : theWindow->getAddresses())
			for (size_t j = 0; j < thePage.size(); ++j)
			{
				std::string theText;
				theWindow->appendRowText(thePage[j], theWindow->getEntries()[j], theToday, theText);
				theTexts.push_back(std::move(theText));
			}
	});

	// A page by Last Seen, beside the same values sorted through an index vector.
	const xwTree& theTree = theWindow->getTrees().front();
	xwTree::nodeVector theNodes;
	const double theSortPage = bestOf([&] { theNodes = theTree.getRootNodes(); }, [&] {
		std::sort(theNodes.begin(), theNodes.end(), [&](xwTree::node* inA, xwTree::node* inB) {
			return theTree.compareNodes(inA, inB, xwDHCPConfigWindow::kLastSeenColumn) < 0;
		});
	});
	std::vector<un32> theSeen;
	for (const entry& theEntry : theWindow->getEntries())
		theSeen.push_back(theEntry.lastSeen.getTimeAsSecSince1970());
	std::vector<un32> theIndexes(theSeen.size());
	const double theSortValues = bestOf([&] { std::iota(theIndexes.begin(), theIndexes.end(), 0u); }, [&] {
		std::sort(theIndexes.begin(), theIndexes.end(), [&](un32 inA, un32 inB) { return theSeen[inA] < theSeen[inB]; });
	});

	// The checks and the statistics of a split scope of 1,000 pools a page, beside the row texts.
	theFresh();
	theFeed();
	theThread = theSkin->window()->makeThread({makeCheckPage(3, false), makeCheckPage(4, true)});
	theSkin->window()->setupThreadIsDone(theThread);
	theSkin->window()->buildAllTrees();
	BenchWindow* const theChecked = theSkin->window();
	const double theChecks = bestOf([] {}, [&] {
		theChecked->checkSyntax();
		theChecked->buildStatisticsTree();
	});
	const double theCheckTexts = bestOf([&] { std::vector<std::string>().swap(theTexts); }, [&] {
		theTexts.reserve(2 * theChecked->getEntries().size());
		for (const auto& thePage : theChecked->getAddresses())
			for (size_t j = 0; j < thePage.size(); ++j)
			{
				std::string theText;
				theChecked->appendRowText(thePage[j], theChecked->getEntries()[j], theToday, theText);
				theTexts.push_back(std::move(theText));
			}
	});
	size_t theFlagged = 0;
	for (const auto& theRow : theChecked->getAddresses().front())
		theFlagged += theRow.syntaxResult != 0;

	// Allocations of the dense entries and rows of the scope without device data.
	theFresh();
	theThread = theSkin->window()->makeThread(theEmptyPages);
	const unsigned long theBeforeCount = gAllocations;
	const unsigned long theBeforeBytes = gAllocatedBytes;
	theSkin->window()->setupThreadIsDone(theThread);
	const unsigned long theDenseCount = gAllocations - theBeforeCount;
	const unsigned long theDenseBytes = gAllocatedBytes - theBeforeBytes;
	theSkin->window()->buildAddressNodes();
	const unsigned long theRowsCount = gAllocations - theBeforeCount - theDenseCount;
	const unsigned long theRowsBytes = gAllocatedBytes - theBeforeBytes - theDenseBytes;
	const size_t theFree = theSkin->window()->getEntries().size();
	delete theThread;
	delete theSkin;

	std::printf("/16 split scope: %zu rows per page, %zu device rows\n", theRows, theDevices.size());
	std::printf("device rows in address order %.4f s, vector appends %.4f s; ratio %.2f (aim at most 2)\n", theReceive,
	            theAppend, theReceive / theAppend);
	std::printf("dense entries and both pages' trees %.4f s, row texts alone %.4f s; ratio %.2f (aim at most 3)\n",
	            theBuild, theTextLoop, theBuild / theTextLoop);
	std::printf("a page by Last Seen %.4f s, index sort of the values %.4f s; ratio %.2f (aim at most 5)\n", theSortPage,
	            theSortValues, theSortPage / theSortValues);
	std::printf("checks and statistics of two pages of 1,000 pools %.4f s (%zu rows flagged), row texts alone %.4f s; "
	            "ratio %.2f (aim at most 1)\n",
	            theChecks, theFlagged, theCheckTexts, theChecks / theCheckTexts);
	std::printf("%zu free entries: %lu allocations, %lu bytes (%.1f per address, an entry is %zu); two pages of rows: %lu "
	            "allocations, %lu bytes (%.1f per address and page, a row is %zu)\n",
	            theFree, theDenseCount, theDenseBytes, theFree ? double(theDenseBytes) / theFree : 0.0, sizeof(entry),
	            theRowsCount, theRowsBytes, theFree ? double(theRowsBytes) / (2 * theFree) : 0.0,
	            sizeof(xwDHCPConfigWindow::xwAddressNode));
	qvbench::reportRatio("scope window: device rows in address order / vector appends", theReceive / theAppend, 2);
	qvbench::reportRatio("scope window: dense entries and trees / row texts alone", theBuild / theTextLoop, 3);
	qvbench::reportRatio("scope window: a page by Last Seen / index sort of the values", theSortPage / theSortValues, 5);
	qvbench::reportRatio("scope window: checks and statistics of two pages / their row texts", theChecks / theCheckTexts, 1);
	return 0;
}
