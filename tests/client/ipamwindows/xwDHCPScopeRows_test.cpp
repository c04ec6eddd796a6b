// The DHCP scope window over a cache filled in code, its loading handed in as the loading thread
// would read it: the refusals of the set-up, pages and titles, the rows merged from pools,
// exclusions, reservations and leases, the dense entries, subrange blocks, columns, row texts,
// ping replies and the Last Seen sort.
#include <algorithm>
#include <ctime>
#include <memory>
#include <random>
#include <thread>

#include "controllers/xwDHCPConfigWindow.h"
#include "controllers/xwDHCPConfigWindowSkinBase.h"
#include "messages/qvException.h"
#include "support/xwFilledDHCPDataThread.h"
#include "xwFakeCache.h"
#include "xwIPAMWindowTest.h"

namespace
{
typedef xwDHCPConfigWindow d;
typedef xwIPAMRangeListInterface::entry entry;
using ipamliststest::makeServer;

typedef qvtest::DHCPPageData pageData;

// The window without a central server: its loads are handed in by load.
class OfflineWindow : public xwDHCPConfigWindow
{
public:
	explicit OfflineWindow(qvControllerSkin* inSkin) : xwDHCPConfigWindow(inSkin) {}
	// Takes the place of the real reload. It empties the entries and blocks but leaves the tree
	// nodes standing, and the end of the Last Seen test relies on that. The counter lets a test
	// see that the set-up asked for one refresh; load calls this too, so the count has to be read
	// before the first load.
	void doRefresh() override
	{
		++itsRefreshes;
		itsEntries.clear();
		itsAddressBlocks.clear();
	}
	// The device rows arrive (on this thread, or with itsRowsFromAnotherThread on a thread of its
	// own, as the connection's thread hands them over), then the thread ends with the lists and blocks.
	void load(const std::vector<pageData>& inPages, const std::vector<entry>& inDevices = {},
	          const std::vector<xwAddrBlock>& inBlocks = {}, bool inShowLastSeen = false)
	{
		// Starts from empty lists, so a second load in the same window does not add to the rows
		// and blocks of the one before.
		doRefresh();
		// Captures inDevices by reference. That holds because the feed has finished, on either
		// thread, before load moves on.
		const auto theFeed = [this, &inDevices] {
			for (const entry& theDevice : inDevices)
				addIPAMEntry(theDevice);
		};
		// The thread is joined at once, so the rows come from a foreign thread but not at the same
		// time as other work here. What is exercised is the hand-over between threads, not a race.
		if (itsRowsFromAnotherThread)
			std::thread(theFeed).join();
		else
			theFeed();
		// The blocks have to be in place before the thread object is built, since itsAddressBlocks
		// is one of its arguments. They are the raw blocks; after the load getAddressBlocks
		// returns them trimmed.
		itsAddressBlocks = inBlocks;
		// A local object that carries the page data. load does not start it but passes it straight
		// to the handler that normally runs when loading ends, so everything stays on the calling
		// thread.
		qvtest::FilledDHCPDataThread theThread(itsRangeID, itsSubrange.rangeId, itsScopes, this, itsAccessBits, itsAddressBlocks, inPages,
		                       inShowLastSeen);
		setupThreadIsDone(&theThread);
		// Builds the trees now, so a test can read rows as soon as load returns.
		buildAllTrees();
	}
	int itsRefreshes = 0;
	bool itsRowsFromAnotherThread = false;
};

class OfflineSkin : public xwDHCPConfigWindowSkinBase
{
public:
	// The skin creates its window and is handed to it in turn. Because the guts are set here to an
	// OfflineWindow, the static_cast in window() is valid.
	OfflineSkin() { setGuts(new OfflineWindow(this)); }
	OfflineWindow* window() const { return static_cast<OfflineWindow*>(getGuts()); }
};

// The default range 30 is the one SetUp puts into the cache. Passing 0 for inEnabled gives a
// disabled scope, which shows in its page title.
xwScope scope(un32 inID, un32 inServerID, const char* inFrom, const char* inTo, un32 inRangeID = 30,
              un32 inEnabled = 1)
{
	// makeScope takes the range before the server, the reverse of this helper's own order. Both
	// are plain numbers, so swapping them would compile without complaint.
	xwScope theScope = ipamliststest::makeScope(inID, inRangeID, inServerID, inEnabled);
	theScope.fromAddress = qvIPAddress(inFrom);
	theScope.toAddress = qvIPAddress(inTo);
	theScope.dhcpServerAddress = qvIPv6("192.0.2.1");
	return theScope;
}

// inRole is free text that later decides isSecondary, and its case matters: the merge test passes
// "secondary" and "Secondary" and expects different results.
vuzAddressPoolInfo pool(const char* inStart, const char* inEnd, const char* inPeer = "", const char* inRole = "")
{
	return vuzAddressPoolInfo(1, 1, qvIPAddress(inStart), qvIPAddress(inEnd), inPeer, "", inRole);
}

vuzExclusionInfo exclusion(const char* inStart, const char* inEnd)
{
	return vuzExclusionInfo(1, 1, qvIPAddress(inStart), qvIPAddress(inEnd));
}

// One reservation can hold several addresses and then gives a row for each of them that lies in
// the scope. inClient may be a MAC address in either notation or some other text, which does not
// appear in the MAC column.
vuzReservationInfo reservation(const std::vector<const char*>& inAddresses, const char* inName, const char* inClient,
                               const char* inProtocol = "", const char* inDescription = "", const char* inDDNS = "")
{
	vuzReservationInfo theReservation;
	for (const char* theAddress : inAddresses)
		theReservation.addresses.push_back(qvIPAddress(theAddress));
	theReservation.name = inName;
	theReservation.clientIdentifier = inClient;
	theReservation.protocol = inProtocol;
	theReservation.description = inDescription;
	theReservation.ddnsHostName = inDDNS;
	return theReservation;
}

// The expiry is text, not a date, because it also carries the state: a word such as "inactive" or
// an empty string is valid input. The protocol travels in text2.
qvLease lease(const char* inAddress, const char* inExpiry, const char* inName = "", const char* inMAC = "",
              const char* inProtocol = "")
{
	qvLease theLease;
	theLease.address = qvIPv6(inAddress);
	theLease.expiry = inExpiry;
	theLease.name = inName;
	theLease.text2 = inProtocol;
	theLease.clientIdentifier = qv::ClientIdentifier(inMAC, qv::ClientIdentifier::MAC, false);
	return theLease;
}

// inType becomes the row's type text, so a test can give each device a recognisable mark and find
// out where it ended up.
entry device(const char* inAddress, const char* inType = "In use")
{
	entry theEntry = ipamwintest::makeEntry(inAddress);
	theEntry.typeText = inType;
	theEntry.deviceID = 7;
	return theEntry;
}

class ScopeRowsTest : public ipamwintest::RangeWindowTest
{
protected:
	void SetUp() override
	{
		ipamwintest::RangeWindowTest::SetUp();
		itsCache = std::make_unique<ipamliststest::FakeCache>();
		// gConfig is global, so custom fields left over from another test would add columns here.
		// TearDown clears them again for the same reason.
		gConfig.setCustomFieldDefinition(objectType_ipAddress, {});
		// The tests refer to these servers by number. 1 and 2 are reachable ISC servers, 3 is a
		// Microsoft server in an unknown state, 4 a reachable Microsoft server, 5 and 6 the two
		// Kea types, and 7 an ISC server that is switched off by the last argument.
		itsCache->servers({makeServer(1, "dhcp-b.example.com.", voskDHCPServerType_isc),
		                   makeServer(2, "DHCP-a.example.com.", voskDHCPServerType_isc),
		                   makeServer(3, "down.example.com.", voskDHCPServerType_microsoft, voskDHCPServerSubType_unknown,
		                              serverState_unknown),
		                   makeServer(4, "win.example.com.", voskDHCPServerType_microsoft),
		                   makeServer(5, "kea.example.com.", voskDHCPServerType_kea),
		                   makeServer(6, "kea2.example.com.", voskDHCPServerType_kea2),
		                   makeServer(7, "off.example.com.", voskDHCPServerType_isc, voskDHCPServerSubType_unknown,
		                              serverState_ok, false)});
		xwIPAMRange theRange = ipamliststest::makeRange(30, "10.0.0.0", "10.0.0.255", 1);
		theRange.updateTitle();
		itsCache->ranges({theRange});
	}
	void TearDown() override
	{
		// A test may have closed a window itself, so each pointer is checked with isOpen before it
		// is used.
		for (OfflineWindow* const theWindow : itsOpen)
			if (ipamwintest::isOpen(theWindow))
				theWindow->attemptClose(true);
		// Closing may finish only while the application idles, so this waits until no listed
		// window is open. The cache is reset after that, so it outlives the windows that were
		// opened over it.
		EXPECT_TRUE(xwtest::idleUntil([&] {
			return std::none_of(itsOpen.begin(), itsOpen.end(),
			                    [](OfflineWindow* inW) { return ipamwintest::isOpen(inW); });
		}));
		itsOpen.clear();
		gConfig.setCustomFieldDefinition(objectType_ipAddress, {});
		itsCache.reset();
		ipamwintest::RangeWindowTest::TearDown();
	}
	// A set-up window, or null when the set-up closed it; what the set-up throws passes.
	OfflineWindow* open(const std::vector<xwScope>& inScopes, const xwIPAMRange& inRange = xwIPAMRange(0))
	{
		OfflineWindow* const theWindow = (new OfflineSkin())->window();
		if (!theWindow->setupWindow(inScopes, inRange))
			return nullptr;
		// Reached only when the set-up succeeded. A window that was refused, by false or by an
		// exception, stays out of itsOpen, and TearDown does not touch it.
		itsOpen.push_back(theWindow);
		return theWindow;
	}
	// Reads one column from the root nodes in tree order, so the position in the result is the row
	// number.
	static std::vector<std::string> column(const xwTree& inTree, unsigned inColumn)
	{
		std::vector<std::string> theTexts;
		for (xwTree::node* const theNode : inTree.getRootNodes())
			theTexts.push_back(theNode->getCol(inColumn));
		return theTexts;
	}
	// Searches by the text of the address column and returns null when there is no such row.
	// Callers that use the result directly rely on the address being inside the loaded scope. A
	// node should be looked up again after a rebuild.
	static xwTree::node* nodeOf(const xwTree& inTree, const std::string& inAddress)
	{
		for (xwTree::node* const theNode : inTree.getRootNodes())
			if (theNode->getCol(0) == inAddress)
				return theNode;
		return nullptr;
	}

	std::unique_ptr<ipamliststest::FakeCache> itsCache;
	std::vector<OfflineWindow*> itsOpen;
};

TEST_F(ScopeRowsTest, RefusalsCloseTheWindowBeforeTheyReachTheCaller)
{
	const std::string kSmall = "This scope is too small and can not be opened. Please use the \"Manage Groups and "
	                           "Hosts\" context menu item to manage hosts within this DHCP Scope.";
	const std::string kLarge = "This scope is too large and can not be opened.";
	const std::string kTypes = "The scopes are hosted on different types of DHCP servers. Editing is not allowed.";
	struct refusal
	{
		const char* itsName;
		std::vector<xwScope> itsScopes;
		un16 itsCode; // 0: opens
		std::string itsText;
		// The number of trees expected after opening. The refusal cases leave it out, so it is
		// zero there and is not read.
		size_t itsPages;
	};
	// The cases sit on both sides of each limit. Two addresses open and one does not; a /16 with
	// 65536 addresses opens and a /15 with 131072 does not. Mixed server types are refused in
	// either order, but only if both servers are reachable: with the Microsoft server in an
	// unknown state its scope is dropped and one page remains.
	const refusal kCases[] = {
	    {"to before from", {scope(1, 1, "10.0.0.5", "10.0.0.4")}, 259, kSmall},
	    {"one address", {scope(1, 1, "10.0.0.5", "10.0.0.5")}, 259, kSmall},
	    {"two addresses", {scope(1, 1, "10.0.0.4", "10.0.0.5")}, 0, "", 1},
	    {"a /16", {scope(1, 1, "10.0.0.0", "10.0.255.255")}, 0, "", 1},
	    {"a /15", {scope(1, 1, "10.0.0.0", "10.1.255.255")}, 259, kLarge},
	    {"ISC and Microsoft, both reachable", {scope(1, 1, "10.0.0.0", "10.0.0.255"), scope(2, 4, "10.0.0.0", "10.0.0.255")},
	     4096, kTypes},
	    {"Microsoft first", {scope(2, 4, "10.0.0.0", "10.0.0.255"), scope(1, 1, "10.0.0.0", "10.0.0.255")}, 4096, kTypes},
	    {"ISC and an unreachable Microsoft", {scope(1, 1, "10.0.0.0", "10.0.0.255"), scope(2, 3, "10.0.0.0", "10.0.0.255")},
	     0, "", 1},
	    {"ISC and a disabled ISC", {scope(1, 1, "10.0.0.0", "10.0.0.255"), scope(2, 7, "10.0.0.0", "10.0.0.255")}, 0, "", 1},
	};
	for (const refusal& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsName);
		// Made directly rather than through open(), because the pointer is still needed after the
		// set-up has thrown.
		OfflineWindow* const theWindow = (new OfflineSkin())->window();
		if (theCase.itsCode == 0)
		{
			ASSERT_TRUE(theWindow->setupWindow(theCase.itsScopes, xwIPAMRange(0)));
			itsOpen.push_back(theWindow);
			EXPECT_EQ(theWindow->getTrees().size(), theCase.itsPages);
			// Checked before load, which would raise the count itself.
			EXPECT_EQ(theWindow->itsRefreshes, 1);
			// One empty page for each tree, so the rows come from the scope's address range alone.
			theWindow->load(std::vector<pageData>(theCase.itsPages));
			EXPECT_EQ(theWindow->getEntries().size(), theWindow->getAddressCount());
			EXPECT_EQ(theWindow->getTrees().front().getRootNodes().size(), theWindow->getAddressCount());
			continue;
		}
		try
		{
			theWindow->setupWindow(theCase.itsScopes, xwIPAMRange(0));
			// ADD_FAILURE does not end the test, so the window that opened against expectation is
			// listed for TearDown to close.
			ADD_FAILURE() << "no refusal";
			itsOpen.push_back(theWindow);
		}
		catch (const qvException& theError)
		{
			EXPECT_EQ(theError.code(), theCase.itsCode);
			EXPECT_EQ(theError.message().buildMessage(), theCase.itsText);
			EXPECT_FALSE(ipamwintest::isOpen(theWindow)) << "the window is closed when the caller sees the refusal";
		}
	}
	// Dropped servers cause messages of their own. They are taken here because this test is about
	// the exceptions.
	xwtest::takeMessages();
	// The two-address scope has no rows; the /16 has 65534.
	ASSERT_EQ(itsOpen.size(), 4u);
	EXPECT_TRUE(itsOpen[0]->getEntries().empty());
	EXPECT_EQ(itsOpen[1]->getEntries().size(), 65534u);
	EXPECT_EQ(itsOpen[1]->getEntries().back().addr.dottedFormat(), "10.0.255.254");
}

TEST_F(ScopeRowsTest, PagesComeByServerNameAndUnreachableServersAreDropped)
{
	// The scopes are given in the order 11, 13, 12. Scope 13 is dropped with its unreachable
	// server, and 12 moves ahead of 11 because DHCP-a comes before dhcp-b. Scope 12 is disabled,
	// which changes its title but does not remove its page.
	OfflineWindow* const theWindow = open({scope(11, 1, "10.0.0.0", "10.0.0.255"), scope(13, 3, "10.0.0.0", "10.0.0.255"),
	                                       scope(12, 2, "10.0.0.0", "10.0.0.255", 30, 0)});
	ASSERT_TRUE(theWindow);
	ASSERT_EQ(theWindow->getScopes().size(), 2u);
	EXPECT_EQ(theWindow->getScopes()[0].scopeInstanceID, 12u);
	EXPECT_EQ(theWindow->getScopes()[1].scopeInstanceID, 11u);
	EXPECT_EQ(theWindow->getTabName(0), "disabled on DHCP-a.example.com.");
	EXPECT_EQ(theWindow->getTabName(1), "dhcp-b.example.com.");
	EXPECT_EQ(theWindow->getServerType(), voskDHCPServerType_isc);
	EXPECT_EQ(theWindow->getRangeID(), 30u);
	EXPECT_EQ(xwtest::takeMessages(),
	          std::vector<std::string>{"The server \"down.example.com.\" hosting the scope \"10.0.0.0/24\" is not "
	                                   "working.  Any changes made in this session will not be replicated to that "
	                                   "server."});
	// Starts with a foreign value to show that getScopeInstanceIDs replaces the content of the
	// vector instead of adding to it.
	std::vector<un32> theIDs{99};
	theWindow->getScopeInstanceIDs(theIDs);
	EXPECT_EQ(theIDs, (std::vector<un32>{12, 11}));
	// The two lookups take different keys: getScopeIndex a scope instance, findIndex a server.
	// Both return the page position after sorting. Server 3 lost its page, so it gives 0xFFFFFFFF,
	// the value for not found.
	EXPECT_EQ(theWindow->getScopeIndex(11), 1u);
	EXPECT_EQ(theWindow->findIndex(2), 0u);
	EXPECT_EQ(theWindow->findIndex(3), 0xFFFFFFFFu);

	// With a single page there is nothing to tell apart, so the title is "Contents", even though
	// this scope is disabled.
	OfflineWindow* const theSingle = open({scope(21, 2, "10.1.0.0", "10.1.0.255", 30, 0)});
	ASSERT_TRUE(theSingle);
	EXPECT_EQ(theSingle->getTabName(0), "Contents");
}

TEST_F(ScopeRowsTest, WhatTheWindowIsWorkingWith)
{
	// Opened without a range argument, so the default range 0 applies and the window works on
	// whole scopes. The second window gets range 31 and works on that subrange.
	OfflineWindow* const theScopeMode = open({scope(11, 1, "10.0.0.0", "10.0.0.255"), scope(12, 2, "10.0.0.0", "10.0.0.255")});
	xwIPAMRange theSubrange = ipamliststest::makeRange(31, "10.0.0.64", "10.0.0.127");
	OfflineWindow* const theSubrangeMode = open({scope(13, 1, "10.0.0.0", "10.0.0.255")}, theSubrange);
	ASSERT_TRUE(theScopeMode && theSubrangeMode);
	struct working
	{
		objectType itsType;
		un32 itsID;
		bool itsScope;
		bool itsSubrange;
	};
	// The server rows match whichever servers have a page, in both modes. For ranges and scopes
	// the window answers to one number only: 30 in scope mode, 31 in subrange mode. The last two
	// rows reuse numbers that match under other types, to show that the type counts as well.
	const working kCases[] = {
	    {objectType_dhcpServer, 1, true, true},  {objectType_dhcpServer, 2, true, false},
	    {objectType_dhcpServer, 4, false, false}, {objectType_range, 30, true, false},
	    {objectType_range, 31, false, true},      {objectType_dhcpScope, 30, true, false},
	    {objectType_dhcpScope, 31, false, true},  {objectType_ipAddress, 30, false, false},
	    {objectType_ipAddress, 1, false, false},
	};
	for (const working& theCase : kCases)
	{
		SCOPED_TRACE(std::to_string(theCase.itsType) + " " + std::to_string(theCase.itsID));
		EXPECT_EQ(theScopeMode->isWorkingWith(theCase.itsType, theCase.itsID), theCase.itsScope);
		EXPECT_EQ(theSubrangeMode->isWorkingWith(theCase.itsType, theCase.itsID), theCase.itsSubrange);
	}
}

TEST_F(ScopeRowsTest, FreeRowsOfEveryPage)
{
	OfflineWindow* const theWindow = open({scope(11, 1, "10.0.0.0", "10.0.0.255"), scope(12, 2, "10.0.0.0", "10.0.0.255")});
	ASSERT_TRUE(theWindow);
	pageData theFirst;
	// The pool covers .10 to .19 and the exclusion .15 to .24, so .15 to .19 lie in both.
	// Exclusion wins there, and .20 to .24 are excluded without being in a pool.
	theFirst.itsPools = {pool("10.0.0.10", "10.0.0.19")};
	theFirst.itsExclusions = {exclusion("10.0.0.15", "10.0.0.24")};
	// The second page is empty although it covers the same addresses. Its rows have to stay plain
	// "Free", which shows that pools and exclusions count for their own page only.
	theWindow->load({theFirst, pageData()});
	ASSERT_EQ(theWindow->getTrees().size(), 2u);
	for (const xwTree& theTree : theWindow->getTrees())
	{
		const std::vector<std::string> theAddresses = column(theTree, 0);
		ASSERT_EQ(theAddresses.size(), 254u);
		EXPECT_EQ(theAddresses.front(), "10.0.0.1");
		EXPECT_EQ(theAddresses.back(), "10.0.0.254");
	}
	// The addresses lie at the edges of the pool and the exclusion, just outside and just inside,
	// so a range end that is off by one changes a text.
	const struct
	{
		const char* itsAddress;
		const char* itsFirst;
		const char* itsSecond;
	} kTypes[] = {{"10.0.0.9", "Free", "Free"},
	              {"10.0.0.10", "Free (Pool)", "Free"},
	              {"10.0.0.15", "Free (Excluded)", "Free"},
	              {"10.0.0.19", "Free (Excluded)", "Free"},
	              {"10.0.0.24", "Free (Excluded)", "Free"},
	              {"10.0.0.25", "Free", "Free"}};
	for (const auto& theCase : kTypes)
	{
		SCOPED_TRACE(theCase.itsAddress);
		EXPECT_EQ(nodeOf(theWindow->getTrees()[0], theCase.itsAddress)->getCol(1), theCase.itsFirst);
		EXPECT_EQ(nodeOf(theWindow->getTrees()[1], theCase.itsAddress)->getCol(1), theCase.itsSecond);
	}
}

TEST_F(ScopeRowsTest, ReservationsLeasesPoolsAndClaims)
{
	// The rows alone: names without DNS names would be name mismatches.
	itsCache->setting("checkLeaseNames", "0");
	OfflineWindow* const theWindow = open({scope(11, 1, "10.0.0.0", "10.0.0.255")});
	ASSERT_TRUE(theWindow);
	pageData thePage;
	thePage.itsPools = {pool("10.0.0.10", "10.0.0.99", "peer-a", "secondary"), pool("10.0.0.50", "10.0.0.59", "peer-b", "Secondary")};
	thePage.itsExclusions = {exclusion("10.0.0.90", "10.0.0.99")};
	thePage.itsReservations = {
	    reservation({"10.0.0.20"}, "printer", "aa-bb-cc-dd-ee-ff", "DHCP", "Floor", "printer.example.com"),
	    reservation({"10.0.0.21", "10.0.0.22"}, "badge", "badge-17"),
	    reservation({"10.0.0.22"}, "second", "00:00:00:00:00:01"),
	    reservation({"10.0.0.95"}, "excluded", "")};
	thePage.itsLeases = {lease("10.0.0.20", "2030-01-02 03:04:05", "lease-name", "11:22:33:44:55:66", "BOOTP"),
	                     lease("10.0.0.21", "2030-01-02 03:04:05", "", "22:33:44:55:66:77"),
	                     lease("10.0.0.30", "2030-01-02 03:04:05", "active", "33:44:55:66:77:88", "DHCP"),
	                     lease("10.0.0.31", "inactive", "", "33:44:55:66:77:89"),
	                     lease("10.0.0.32", "INACTIVE"),
	                     lease("10.0.0.33", ""),
	                     lease("10.0.0.150", "2030-01-02 03:04:05"),
	                     lease("10.0.0.255", "2030-01-02 03:04:05")};
	entry theClaimed = ipamwintest::makeEntry("10.0.0.40");
	theClaimed.claimed = true;
	entry theClaimedLeased = ipamwintest::makeEntry("10.0.0.30");
	theClaimedLeased.claimed = true;
	theWindow->load({thePage}, {theClaimed, theClaimedLeased});
	struct row
	{
		const char* itsAddress;
		const char* itsType;
		const char* itsName;
		const char* itsMAC;
		const char* itsExpires;
		const char* itsProtocol;
		const char* itsPeer;
		bool itsSecondary;
		un32 itsBits;
	};
	const row kRows[] = {
	    {"10.0.0.20", "Reserved", "printer", "AA:BB:CC:DD:EE:FF", "2030-01-02 03:04:05", "DHCP", "peer-a", true,
	     d::atPool | d::atReserved | d::atLeased},
	    {"10.0.0.21", "Reserved", "badge", "22:33:44:55:66:77", "2030-01-02 03:04:05", "", "peer-a", true,
	     d::atPool | d::atReserved | d::atLeased},
	    {"10.0.0.22", "Reserved", "badge", "", "", "", "peer-a", true, d::atPool | d::atReserved},
	    {"10.0.0.30", "Leased", "active", "33:44:55:66:77:88", "2030-01-02 03:04:05", "DHCP", "peer-a", true,
	     d::atPool | d::atLeased | d::atActive},
	    {"10.0.0.31", "Leased (inactive)", "", "33:44:55:66:77:89", "inactive", "", "peer-a", true, d::atPool | d::atLeased},
	    {"10.0.0.32", "Leased (inactive)", "", "", "INACTIVE", "", "peer-a", true, d::atPool | d::atLeased},
	    {"10.0.0.33", "Leased (inactive)", "", "", "", "", "peer-a", true, d::atPool | d::atLeased},
	    {"10.0.0.40", "Claimed", "", "", "", "", "peer-a", true, d::atPool},
	    {"10.0.0.55", "Free (Pool)", "", "", "", "", "peer-b", false, d::atPool},
	    {"10.0.0.95", "Reserved", "excluded", "", "", "", "peer-a", true, d::atPool | d::atExcluded | d::atReserved},
	    {"10.0.0.150", "Leased (inactive)", "", "", "2030-01-02 03:04:05", "", "", false, d::atLeased},
	    {"10.0.0.254", "Free", "", "", "", "", "", false, 0},
	};
	const xwTree& theTree = theWindow->getTrees().front();
	for (const row& theRow : kRows)
	{
		SCOPED_TRACE(theRow.itsAddress);
		d::xwAddressNode theNode;
		// Checks the merged data through getAddress first and the displayed row after it, so a
		// failure tells whether the merge or the display differs.
		ASSERT_TRUE(theWindow->getAddress(qvIPAddress(theRow.itsAddress), 0, theNode));
		EXPECT_EQ(theNode.ip.dottedFormat(), theRow.itsAddress);
		EXPECT_EQ(theNode.type, theRow.itsBits);
		EXPECT_EQ(theNode.protocol, theRow.itsProtocol);
		EXPECT_EQ(theNode.failoverPeer, theRow.itsPeer);
		EXPECT_EQ(theNode.isSecondary, theRow.itsSecondary);
		EXPECT_EQ(theNode.syntaxResult, 0u);
		xwTree::node* const theShown = nodeOf(theTree, theRow.itsAddress);
		ASSERT_TRUE(theShown);
		EXPECT_EQ(theShown->getCol(1), theRow.itsType);
		EXPECT_EQ(theShown->getCol(2), theRow.itsName);
		EXPECT_EQ(theShown->getCol(4), theRow.itsMAC);
		EXPECT_EQ(theShown->getCol(6), theRow.itsExpires);
	}
	d::xwAddressNode theNode;
	EXPECT_FALSE(theWindow->getAddress(qvIPAddress("10.0.0.255"), 0, theNode)) << "the broadcast address is no row";
	EXPECT_FALSE(theWindow->getAddress(qvIPAddress("10.0.0.0"), 0, theNode));
	EXPECT_EQ(nodeOf(theTree, "10.0.0.20")->getCol(3), "Floor");
	EXPECT_EQ(nodeOf(theTree, "10.0.0.20")->getCol(5), "printer.example.com");
	// Icon 1 marks the claimed address; its unclaimed neighbour has icon 0.
	EXPECT_EQ(nodeOf(theTree, "10.0.0.40")->icon, 1u);
	EXPECT_EQ(nodeOf(theTree, "10.0.0.41")->icon, 0u);
}

TEST_F(ScopeRowsTest, DeviceRowsInAnyOrderGiveTheSameDenseEntries)
{
	OfflineWindow* const theWindow = open({scope(11, 1, "10.0.0.0", "10.0.0.255")});
	ASSERT_TRUE(theWindow);
	std::vector<entry> theDevices;
	for (const char* theAddress : {"10.0.0.0", "10.0.0.3", "10.0.0.7", "10.0.0.200", "10.0.0.255", "10.0.1.9"})
		theDevices.push_back(device(theAddress, theAddress));
	std::vector<entry> theShuffled = theDevices;
	// The fixed seed keeps the order the same from run to run.
	std::shuffle(theShuffled.begin(), theShuffled.end(), std::mt19937(7));
	std::vector<entry> theRepeated = theShuffled;
	entry theStale = device("10.0.0.7", "stale");
	theRepeated.insert(theRepeated.begin(), theStale);
	const std::vector<std::vector<entry>> kOrders = {theDevices, theShuffled, theRepeated};
	// Six rounds over three orders: i % 3 picks the order, and from i = 3 the rows come from the
	// other thread. The same window is used throughout, so nothing from one round may remain in
	// the next.
	for (size_t i = 0; i < 2 * kOrders.size(); ++i)
	{
		// Each order given on the window's thread, then handed over by another thread.
		SCOPED_TRACE(i);
		theWindow->itsRowsFromAnotherThread = i >= kOrders.size();
		theWindow->load({pageData()}, kOrders[i % kOrders.size()]);
		const std::vector<entry>& theEntries = theWindow->getEntries();
		ASSERT_EQ(theEntries.size(), 254u);
		for (size_t k = 0; k < theEntries.size(); ++k)
			ASSERT_EQ(theEntries[k].addr, qvIPv6(qvIPAddress::fromNumber(qvIPAddress("10.0.0.1").asNumber() + k))) << k;
		std::vector<std::string> theUsed;
		for (const entry& theEntry : theEntries)
			if (theEntry.typeText != "Free")
				theUsed.push_back(theEntry.addr.dottedFormat() + "=" + theEntry.typeText);
		EXPECT_EQ(theUsed, (std::vector<std::string>{"10.0.0.3=10.0.0.3", "10.0.0.7=10.0.0.7", "10.0.0.200=10.0.0.200"}));
		const std::vector<std::string> theTypes = column(theWindow->getTrees().front(), 1);
		EXPECT_EQ(theTypes[2], "10.0.0.3");
		EXPECT_EQ(theTypes[3], "Free");
		EXPECT_EQ(theWindow->getAddressIndex(qvIPv6("10.0.0.200")), 199u);
	}
	const entry& theFree = theWindow->getEntries()[0];
	EXPECT_EQ(theFree.typeCode, 0u);
	EXPECT_FALSE(theFree.inUse);
	EXPECT_TRUE(theFree.empty());
}

TEST_F(ScopeRowsTest, SubrangeBlocksCountsAndIndexes)
{
	xwIPAMRange theSubrange = ipamliststest::makeRange(31, "10.0.0.0", "10.0.0.255");
	// Marks the range as a subnet, whose first and last address are not usable. That gives 256
	// less 2, or 254 addresses, before any blocks are known.
	theSubrange.subnet = true;
	OfflineWindow* const theWindow = open({scope(11, 1, "10.0.0.0", "10.0.0.255")}, theSubrange);
	ASSERT_TRUE(theWindow);
	// Before the blocks: the subnet's size without network and broadcast address.
	EXPECT_EQ(theWindow->getAddressCount(), 254u);
	struct blocksCase
	{
		const char* itsName;
		std::vector<xwAddrBlock> itsBlocks;
		std::vector<std::string> itsTrimmed;
		// The network address of a sole block is kept, but it is no row.
		bool itsAllRows = true;
	};
	using ipamwintest::block;
	// In the first case .0 and .255 are cut off, leaving 9 and 5 addresses. In the second the
	// blocks at both ends consist of nothing but the cut address and disappear. In the third that
	// would leave no block at all, so the block stays, yet yields no rows.
	const blocksCase kCases[] = {
	    {"network and broadcast trimmed", {block("10.0.0.0", "10.0.0.9"), block("10.0.0.250", "10.0.0.255")},
	     {"10.0.0.1-10.0.0.9", "10.0.0.250-10.0.0.254"}},
	    {"single-address ends dropped",
	     {block("10.0.0.0", "10.0.0.0"), block("10.0.0.5", "10.0.0.6"), block("10.0.0.255", "10.0.0.255")},
	     {"10.0.0.5-10.0.0.6"}},
	    {"a sole block is kept", {block("10.0.0.0", "10.0.0.0")}, {"10.0.0.0-10.0.0.0"}, false},
	};
	for (const blocksCase& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsName);
		theWindow->load({pageData()}, {}, theCase.itsBlocks);
		std::vector<std::string> theTrimmed;
		for (const xwAddrBlock& theBlock : theWindow->getAddressBlocks())
			theTrimmed.push_back(theBlock.from.dottedFormat() + "-" + theBlock.to.dottedFormat());
		EXPECT_EQ(theTrimmed, theCase.itsTrimmed);
		EXPECT_EQ(theWindow->getEntries().size(), theCase.itsAllRows ? theWindow->getAddressCount() : 0u);
		EXPECT_EQ(theWindow->getTrees().front().getRootNodes().size(), theWindow->getEntries().size());
	}
	pageData thePage;
	thePage.itsPools = {pool("10.0.0.1", "10.0.0.254")};
	thePage.itsLeases = {lease("10.0.0.33", "2030-01-02 03:04:05")};
	// Two blocks of ten addresses give 20 rows with a gap from .20 to .29. The devices at .20 and
	// .25 fall into the gap and are left out; the one at .35 gets index 10 + 5 = 15, and the lease
	// at .33 gets 13.
	theWindow->load({thePage}, {device("10.0.0.20"), device("10.0.0.25"), device("10.0.0.35")},
	                {block("10.0.0.10", "10.0.0.19"), block("10.0.0.30", "10.0.0.39")});
	EXPECT_EQ(theWindow->getAddressCount(), 20u);
	// Indexes run on across the gap: .19 is 9 and .30 is 10. Addresses before, between and after
	// the blocks give 0xFFFFFFFF, and so does an IPv6 address.
	const struct
	{
		const char* itsAddress;
		un32 itsIndex;
	} kIndexes[] = {{"10.0.0.9", 0xFFFFFFFF}, {"10.0.0.10", 0},  {"10.0.0.19", 9},          {"10.0.0.20", 0xFFFFFFFF},
	                {"10.0.0.29", 0xFFFFFFFF}, {"10.0.0.30", 10}, {"10.0.0.39", 19},         {"10.0.0.40", 0xFFFFFFFF},
	                {"2001:db8::1", 0xFFFFFFFF}};
	for (const auto& theCase : kIndexes)
		EXPECT_EQ(theWindow->getAddressIndex(qvIPv6(theCase.itsAddress)), theCase.itsIndex) << theCase.itsAddress;
	const std::vector<std::string> theAddresses = column(theWindow->getTrees().front(), 0);
	ASSERT_EQ(theAddresses.size(), 20u);
	EXPECT_EQ(theAddresses[9], "10.0.0.19");
	EXPECT_EQ(theAddresses[10], "10.0.0.30");
	const std::vector<std::string> theTypes = column(theWindow->getTrees().front(), 1);
	EXPECT_EQ(theTypes[13], "Leased");
	EXPECT_EQ(theTypes[15], "In use (Pool)");
	EXPECT_EQ(theTypes[0], "Free (Pool)");
	EXPECT_TRUE(theWindow->contains(qvIPv6("10.0.0.30")));
	EXPECT_FALSE(theWindow->contains(qvIPv6("10.0.0.25")));
}

TEST_F(ScopeRowsTest, ColumnsByServerTypeLastSeenAndCustomFields)
{
	struct columnsCase
	{
		const char* itsName;
		un32 itsServer;
		bool itsShowLastSeen;
		std::vector<std::string> itsUnavailable;
	};
	const columnsCase kCases[] = {
	    {"ISC with Last Seen", 1, true, {}},
	    {"Microsoft", 4, true, {"DDNS Host Name"}},
	    {"Kea", 5, true, {"Lease Name"}},
	    {"Kea 2", 6, true, {"Lease Name"}},
	    {"ISC without Last Seen", 1, false, {"Last Seen", "Last Known MAC Address"}},
	};
	for (const columnsCase& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsName);
		// Room has the higher number but is defined first. The columns have to follow the order of
		// definition, not the numbers.
		gConfig.setCustomFieldDefinition(objectType_ipAddress,
		                                 {ipamwintest::customField(2, "Room"), ipamwintest::customField(1, "Asset tag")});
		// A new window for each case, since the server type is settled at set-up. The small scope
		// keeps the build short.
		OfflineWindow* const theWindow = open({scope(11, theCase.itsServer, "10.0.0.0", "10.0.0.7")});
		ASSERT_TRUE(theWindow);
		theWindow->load({pageData()}, {}, {}, theCase.itsShowLastSeen);
		const xwTree& theTree = theWindow->getTrees().front();
		std::vector<std::string> theNames;
		std::vector<std::string> theUnavailable;
		for (const xwTree::column& theColumn : theTree.getColumns())
		{
			theNames.push_back(theColumn.name);
			if (theColumn.visibility == xwTree::visibility_unavailable)
				theUnavailable.push_back(theColumn.name);
		}
		// The names are the same in all cases: a column that does not apply is made unavailable,
		// not removed. Column numbers such as 6 and 12 therefore hold for each server type, with
		// the custom fields following from 14.
		EXPECT_EQ(theNames, (std::vector<std::string>{"Address", "Type", "Lease Name", "Lease Description",
		                                              "Lease MAC Address", "DDNS Host Name", "Lease Expires",
		                                              "DNS Names", "PTR Status", "Aging", "Device", "Interface",
		                                              "Last Seen", "Last Known MAC Address", "Room", "Asset tag"}));
		EXPECT_EQ(theUnavailable, theCase.itsUnavailable);
		EXPECT_EQ(theTree.getColFormat(0), xwTree::format_ip);
		EXPECT_EQ(theTree.getColFormat(6), xwTree::format_dateTime);
		// Last Seen gets its custom format, and with it the handler that sorts it, only when the
		// load asks for the column.
		EXPECT_EQ(theTree.getColFormat(12), theCase.itsShowLastSeen ? xwTree::format_custom : xwTree::format_text);
		// A second build keeps the columns as they are.
		theWindow->buildAllTrees();
		EXPECT_EQ(theTree.countCols(), 16u);
	}
}

TEST_F(ScopeRowsTest, RowTextColoursPingAndTheLastSeenSort)
{
	gConfig.setCustomFieldDefinition(objectType_ipAddress,
	                                 {ipamwintest::customField(1, "Asset tag"), ipamwintest::customField(2, "Room")});
	OfflineWindow* const theWindow = open({scope(11, 1, "10.0.0.0", "10.0.0.15")});
	ASSERT_TRUE(theWindow);
	entry theSeen = device("10.0.0.5", "Printer");
	theSeen.dnsNames = {"a.example.com.", "b.example.com."};
	theSeen.ptrStatus = 2;
	theSeen.deviceName = "sw1";
	theSeen.interfaceName = "ge0";
	theSeen.discoveryType = 2;
	theSeen.macAddress = "00:11:22:33:44:55";
	theSeen.lastSeen.setTimeAsSecSince1970(1700000000);
	theSeen.lastChecked.setTimeAsSecSince1970(1700000100);
	// The values arrive in the reverse order of the definitions. The row still shows "tag-5"
	// before "R1", so they are matched by field number and not by position.
	theSeen.customValues = {{2, "R1"}, {1, "tag-5"}};
	entry theToday = device("10.0.0.6");
	const un32 theNow = static_cast<un32>(time(nullptr));
	// Takes the last UTC midnight and adds 3723 seconds, that is 1 hour, 2 minutes and 3 seconds,
	// which gives the expected "Today at 01:02:03". The check time is midnight itself, so this
	// address was seen after its last check, while theSeen was seen 100 seconds before its own.
	theToday.lastSeen.setTimeAsSecSince1970(theNow - theNow % 86400 + 3723);
	theToday.lastChecked.setTimeAsSecSince1970(theNow - theNow % 86400);
	theToday.discoveryType = 1;
	theToday.ptrStatus = 1;
	entry theLate = device("10.0.0.7");
	// 0x90000000 is 2415919104, above 2^31 = 2147483648. Read as a signed number it would be
	// negative and sort before the rest.
	theLate.lastSeen.setTimeAsSecSince1970(0x90000000u);
	theLate.ptrStatus = 9;
	pageData thePage;
	thePage.itsReservations = {reservation({"10.0.0.5"}, "printer", "aa:bb:cc:dd:ee:ff", "DHCP", "Floor", "p.example.com")};
	thePage.itsLeases = {lease("10.0.0.5", "2030-01-02 03:04:05", "lease", "11:22:33:44:55:66")};
	theWindow->load({thePage}, {theSeen, theToday, theLate}, {}, true);
	const xwTree& theTree = theWindow->getTrees().front();
	xwTree::node* const theRow = nodeOf(theTree, "10.0.0.5");
	ASSERT_TRUE(theRow);
	const std::string theText = theRow->getStr();
	const std::string theDate = theText.substr(0, theText.find(" ARP"));
	// The text is compared in two parts, split at the device name. The second part holds the Last
	// Seen date, which is built with asString rather than written out, so the test does not depend
	// on how dates are set.
	EXPECT_EQ(theText.substr(0, theText.find("\tsw1\t")),
	          "10.0.0.5\tReserved\tprinter\tFloor\tAA:BB:CC:DD:EE:FF\tp.example.com\t2030-01-02 03:04:05\t"
	          "a.example.com.,b.example.com.\tVerify\t");
	EXPECT_EQ(theText.substr(theText.find("\tsw1\t")), "\tsw1\tge0\t" + theSeen.lastSeen.asString(static_cast<qvDate::dateFormat>(0), true, false, true) +
	                                                      " ARP\t00:11:22:33:44:55\ttag-5\tR1");
	EXPECT_EQ(static_cast<int>(theRow->columnColors.at(12)), 3);
	xwTree::node* const theTodayRow = nodeOf(theTree, "10.0.0.6");
	EXPECT_EQ(theTodayRow->getCol(12), "Today at 01:02:03 Ping");
	EXPECT_EQ(theTodayRow->getCol(8), "OK");
	EXPECT_EQ(static_cast<int>(theTodayRow->columnColors.at(12)), 4);
	EXPECT_EQ(nodeOf(theTree, "10.0.0.7")->getCol(8), "Unknown");
	xwTree::node* const theFree = nodeOf(theTree, "10.0.0.8");
	// A row without a device has empty cells apart from address, type and "Never". Even the PTR
	// status is blank, unlike the "Unknown" for the unlisted status 9 above.
	EXPECT_EQ(theFree->getStr(), "10.0.0.8\tFree\t\t\t\t\t\t\t\t\t\t\tNever\t\t\t");
	EXPECT_EQ(static_cast<int>(theFree->columnColors.at(12)), 2);
	EXPECT_EQ(reinterpret_cast<size_t>(theFree->userData), 7u);

	// A ping reply sets the state; the row keeps its text until the next rebuild.
	theWindow->setActivePage(0);
	theWindow->addPingReply(qvIPv6("10.0.0.8"), true);
	theWindow->addPingReply(qvIPv6("10.0.0.9"), false);
	theWindow->addPingReply(qvIPv6("10.0.0.200"), true);
	EXPECT_EQ(theWindow->getPingState(theFree), xwIPAMRangeListInterface::ping_reply);
	EXPECT_EQ(theWindow->getPingState(nodeOf(theTree, "10.0.0.9")), xwIPAMRangeListInterface::ping_noReply);
	EXPECT_EQ(theFree->getStr(), "10.0.0.8\tFree\t\t\t\t\t\t\t\t\t\t\tNever\t\t\t");
	// There is one page, so 5 is out of range. The ping state then reads as none although a reply
	// is stored for this row.
	theWindow->setActivePage(5);
	EXPECT_EQ(theWindow->getPingState(theFree), xwIPAMRangeListInterface::ping_none) << "no valid page";
	theWindow->setActivePage(0);

	// By Last Seen, unsigned: the value past 2^31 seconds comes last.
	const xwTree::columnFormatHandler* const theSort = theTree.getColumn(12).customFormatHandler;
	ASSERT_TRUE(theSort);
	xwTree::node* const theSeenRow = theRow;
	xwTree::node* const theLateRow = nodeOf(theTree, "10.0.0.7");
	// Compares 1700000000 with 2415919104. A row that was never seen comes before both.
	EXPECT_LT(theSort->compareNodes(&theTree, theSeenRow, theLateRow, 12), 0);
	EXPECT_GT(theSort->compareNodes(&theTree, theLateRow, theTodayRow, 12), 0);
	EXPECT_LT(theSort->compareNodes(&theTree, theFree, theSeenRow, 12), 0);
	EXPECT_EQ(theSort->compareNodes(&theTree, theFree, theFree, 12), 0);
	// Rows whose entries are gone (a reload under way) are level with every other.
	theWindow->doRefresh();
	EXPECT_EQ(theSort->compareNodes(&theTree, theSeenRow, theLateRow, 12), 0);
	EXPECT_EQ(theSort->compareNodes(&theTree, theLateRow, theFree, 12), 0);
}

TEST_F(ScopeRowsTest, JumpsWhileLoadingAreKept)
{
	OfflineWindow* const theWindow = open({scope(11, 1, "10.0.0.0", "10.0.0.255")});
	ASSERT_TRUE(theWindow);
	// Nothing has been loaded yet, so there is no row to select and the address is kept as
	// pending. Loading and building the trees must not drop it.
	theWindow->doJumpTo(qvIPv6("10.0.0.7"));
	EXPECT_EQ(theWindow->getPendingJumpAddress().dottedFormat(), "10.0.0.7");
	theWindow->load({pageData()});
	EXPECT_EQ(theWindow->getPendingJumpAddress().dottedFormat(), "10.0.0.7");
}
}
