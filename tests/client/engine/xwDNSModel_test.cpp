/*
 * Checks what servers, views and zones report about themselves: accessibility, permitted zone
 * types, sort order, reverse kind, display texts and name matching. The tests read the cache that
 * the fixture fills before each of them, and add servers or zones of their own where a case needs
 * a special state. Most run a table of cases, with a trace text that names the failing row.
 * Servers made inside a test are deleted there, because their IDs are used again by the next row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "client/engine/xwDNSFixture.h"
#include "support/qvAssertionCapture.h"

using namespace xwtest;

// Accessibility, warning and enabling are separate answers. State 6 is accessible and still warns,
// while 0 and 2 are inaccessible but enabled. An unusable server is inaccessible and warns even in
// state 1, yet stays enabled; of the states listed, 7 alone turns enabling off.
TEST_F(DNSCacheTest, ServerStatesGiveAccessibilityAndWarning)
{
	struct stateCase
	{
		un32 itsState;
		bool itsUsable;
		bool itsAccessible;
		bool itsWarning;
		bool itsEnabled;
	};
	const stateCase theCases[] = {
	    {1, true, true, false, true},  {5, true, true, false, true},   {6, true, true, true, true},
	    {7, true, false, true, false}, {0, true, false, true, true},   {2, true, false, true, true},
	    {1, false, false, true, true}, {6, false, false, true, true},  {5, false, false, true, true},
	};
	for (const stateCase& theCase : theCases)
	{
		SCOPED_TRACE(std::to_string(theCase.itsState) + (theCase.itsUsable ? " usable" : " unusable"));
		xwServer* const theServer =
		    makeServer(50, "state.example.", voskNameServerSubType_bind9, vuzServerState(theCase.itsState),
		               theCase.itsUsable);
		EXPECT_EQ(theServer->isAccessible(), theCase.itsAccessible);
		EXPECT_EQ(theServer->hasWarning(), theCase.itsWarning);
		EXPECT_EQ(theServer->isEnabled(), theCase.itsEnabled);
		// The destructor takes the server out of the cache, so the next row can register ID 50
		// again. The lookup after the loop confirms that nothing is left.
		delete theServer;
	}
	EXPECT_EQ(gConfig.findServerByID(50), nullptr);
}

// A directory-integrated zone needs a Windows server with a directory text, and the zone type
// counts too: forward is refused on 2003 but accepted on 2016, and slave is refused on 2016. For
// ordinary zones the server kind decides, so unbound takes stub and forward but not master.
TEST_F(DNSCacheTest, ZoneCreationFollowsTheServerKind)
{
	struct createCase
	{
		voskNameServerSubType itsSubType;
		bool itsDirectory;
		qvZoneType itsType;
		bool itsAD;
		bool itsExpected;
	};
	const createCase theCases[] = {
	    {voskNameServerSubType_win2003, true, zt_master, true, true},
	    {voskNameServerSubType_win2003, false, zt_master, true, false},
	    {voskNameServerSubType_win2003, true, zt_forward, true, false},
	    {voskNameServerSubType_win2016, true, zt_forward, true, true},
	    {voskNameServerSubType_win2016, true, zt_slave, true, false},
	    {voskNameServerSubType_win2016, false, zt_slave, false, true},
	    {voskNameServerSubType_bind9, true, zt_master, true, false},
	    {voskNameServerSubType_bind9, false, zt_slave, false, true},
	    {voskNameServerSubType_unbound, false, zt_stub, false, true},
	    {voskNameServerSubType_unbound, false, zt_forward, false, true},
	    {voskNameServerSubType_unbound, false, zt_master, false, false},
	    {voskNameServerSubType_unbound, true, zt_forward, true, false},
	    {voskNameServerSubType_azure, false, zt_master, false, true},
	    {voskNameServerSubType_route53, false, zt_slave, false, false},
	    {voskNameServerSubType_akamai, false, zt_forward, false, false},
	    {voskNameServerSubType_generic, false, zt_stub, false, true},
	};
	for (const createCase& theCase : theCases)
	{
		SCOPED_TRACE(std::to_string(theCase.itsSubType) + " type " + std::to_string(theCase.itsType) +
		             (theCase.itsAD ? " AD" : "") + (theCase.itsDirectory ? " directory" : ""));
		xwServer* const theServer = makeServer(50, "create.example.", theCase.itsSubType, serverState_ok, true,
		                                       theCase.itsDirectory ? "corp.example" : "");
		EXPECT_EQ(theServer->canCreateZone(theCase.itsType, theCase.itsAD), theCase.itsExpected);
		delete theServer;
	}
	// A BIND 9 master zone without directory integration is otherwise an ordinary request, so the
	// refusal here comes from the server state.
	xwServer* const theDown =
	    makeServer(50, "down.example.", voskNameServerSubType_bind9, serverState_disabled, true);
	EXPECT_FALSE(theDown->canCreateZone(zt_master, false));
	delete theDown;
}

TEST_F(DNSCacheTest, ServerTypeNames)
{
	EXPECT_EQ(ns1->getNameServerSubTypeString(), "BIND 9");
	EXPECT_EQ(dc1->getNameServerSubTypeString(), "Windows 2016");
	// A generic server has no type name, and the result is an empty string, not a placeholder.
	xwServer* const theGeneric = makeServer(50, "g.example.", voskNameServerSubType_generic);
	EXPECT_EQ(theGeneric->getNameServerSubTypeString(), "");
	delete theGeneric;
	EXPECT_STREQ(qvStringUtils::mapEnumToStr(voskNameServerType_route53, xwServer::kDNSServerTypes),
	             "Amazon Route 53");
	EXPECT_EQ(ns1->getRef(), qvObjReference(objectType_dnsServer, 5));
}

TEST_F(DNSCacheTest, ZoneTypeNamesAndOrder)
{
	// Indexed by the numeric value of the zone type, so the order of the texts has to follow the
	// enumeration. Value 8 lies just past the last entry and must throw.
	const char* const kNames[] = {"Master", "Slave", "Hint", "Stub", "Forward", "Delegation only", "Static stub",
	                              "Include"};
	for (un8 t = 0; t <= zt_include; ++t)
		EXPECT_STREQ(xwZone::getZoneTypeString(qvZoneType(t)), kNames[t]);
	EXPECT_THROW(xwZone::getZoneTypeString(qvZoneType(8)), std::out_of_range);

	// One zone of each type in one view, listed by type: the rank order.
	xwView* const theView = ns2->getOrCreateView("ranks", kNoObjectID);
	// The names run backwards, from h.rank. for type 0 to a.rank. for type 7. A list sorted by
	// name would therefore come out in reverse type order, and one sorted by the enum value in
	// plain order; the expected list matches neither.
	std::vector<xwZone*> theZones;
	for (un8 t = 0; t <= zt_include; ++t)
		theZones.push_back(makeZone(theView, std::string(1, char('h' - t)) + ".rank.", 200 + t, qvZoneType(t)));
	std::vector<qvZoneType> theOrder;
	for (const xwZone* theZone : theView->getZones())
		theOrder.push_back(theZone->getType());
	EXPECT_EQ(theOrder, (std::vector<qvZoneType>{zt_master, zt_delegationOnly, zt_forward, zt_include, zt_hint,
	                                             zt_stub, zt_staticStub, zt_slave}));

	struct orderCase
	{
		const char* itsName;
		xwZone* itsA;
		xwZone* itsB;
		bool itsNameFirst;
		int itsSign;
	};
	// With the name flag off, the type rank comes first: master b.com. precedes slave a.com. With
	// it on, the name wins and the same pair turns round. Between two a.com. masters the server ID
	// decides, 4 before 5, and an empty zone scope sorts before "east".
	const orderCase theCases[] = {
	    {"names differing only in case are equal names: the server decides", aOn1, aOn2, false, -1},
	    {"a slave after a master of any name", b, aOn2, false, -1},
	    {"name first: a.com slave before b.com master", aOn2, b, true, -1},
	    {"the lower server ID first", aOn3, aOn1, true, -1},
	    {"the zone itself before its zone scope", b, scoped, true, -1},
	    {"a zone equals itself", aOn1, aOn1, true, 0},
	};
	for (const orderCase& theCase : theCases)
	{
		SCOPED_TRACE(theCase.itsName);
		const int theResult = xwZone::compare(theCase.itsA, theCase.itsB, theCase.itsNameFirst);
		// The size of the result is not fixed, so it is reduced to its sign: 7 becomes 1 - 0 = 1
		// and -7 becomes 0 - 1 = -1.
		EXPECT_EQ((theResult > 0) - (theResult < 0), theCase.itsSign);
		// Swapping the arguments must flip the sign. A sorted container relies on this, as a
		// comparison that put both zones first would break its order.
		const int theReverse = xwZone::compare(theCase.itsB, theCase.itsA, theCase.itsNameFirst);
		EXPECT_EQ((theReverse > 0) - (theReverse < 0), -theCase.itsSign);
	}
}

// The ending is matched without regard to case, and at least one label must stand before it. The
// bare name in-addr.arpa. therefore counts as a forward zone.
TEST_F(DNSCacheTest, ReverseKindsComeFromTheNameEndings)
{
	const std::pair<const char*, xwZone::reverseKind> theCases[] = {
	    {"1.168.192.in-addr.arpa.", xwZone::reverse_ipv4}, {"2.10.IN-ADDR.ARPA.", xwZone::reverse_ipv4},
	    {"8.b.d.0.1.0.0.2.ip6.arpa.", xwZone::reverse_ipv6}, {"in-addr.arpa.", xwZone::reverse_forward},
	    {"example.com.", xwZone::reverse_forward},
	};
	un32 theID = 300;
	for (const auto& theCase : theCases)
	{
		SCOPED_TRACE(theCase.first);
		EXPECT_EQ(makeZone(ns2Default, theCase.first, theID++)->getReverseKind(), theCase.second);
	}
}

TEST_F(DNSCacheTest, DisplayTexts)
{
	// A directory-integrated zone on a server with an empty directory text, which makes the
	// display fall back to the general wording.
	xwServer* const theNoDirectory =
	    makeServer(60, "dc9.ad.example.", voskNameServerSubType_win2016, serverState_ok, true, "");
	xwZone* const theBareAD = makeZone(theNoDirectory->getOrCreateView("", kNoObjectID), "ad.example.", 31, zt_master, true);
	xwZone* const theInView = makeZone(ns1Internal, "c.com.", 40);
	// Changes the authority text of a.com. and leaves its full name and suffix as they were.
	aOn1->setZoneReplicationGroupName("group1");
	struct textCase
	{
		const char* itsName;
		xwZone* itsZone;
		const char* itsFullName;
		const char* itsSuffix;
		const char* itsSuffixWithType;
		const char* itsAuthority;
	};
	// The suffix brings its own leading space, so the form with the type has two spaces after
	// "Master". For ordinary zones the full name is the zone name plus the suffix; a
	// directory-integrated zone shows its bare name, since it is not tied to one server.
	const textCase theCases[] = {
	    {"named view", theInView, "c.com. in internal on ns1.example.com.", " in internal on ns1.example.com.",
	     "Master  in internal on ns1.example.com.", "ns1.example.com."},
	    {"unnamed view", b, "b.com. on ns1.example.com.", " on ns1.example.com.", "Master  on ns1.example.com.",
	     "ns1.example.com."},
	    {"unnamed view with a zone scope", scoped, "b.com. [east] on ns1.example.com.",
	     " [east] on ns1.example.com.", "Master  [east] on ns1.example.com.", "ns1.example.com."},
	    {"AD-integrated", ad[0], "ad.example.", " in ad.example", "Master  in ad.example", "[AD Integrated - ad.example]"},
	    {"AD-integrated without directory text", theBareAD, "ad.example.", " in Active Directory",
	     "Master  in Active Directory", "[AD Integrated]"},
	    {"replication group", aOn1, "a.com. on ns1.example.com.", " on ns1.example.com.",
	     "Master  on ns1.example.com.", "[Redundant group1 - ns1.example.com.]"},
	};
	for (const textCase& theCase : theCases)
	{
		SCOPED_TRACE(theCase.itsName);
		EXPECT_EQ(theCase.itsZone->getFullName(), theCase.itsFullName);
		EXPECT_EQ(theCase.itsZone->getFullNameSuffix(false), theCase.itsSuffix);
		EXPECT_EQ(theCase.itsZone->getFullNameSuffix(true), theCase.itsSuffixWithType);
		EXPECT_EQ(theCase.itsZone->getAuthority(), theCase.itsAuthority);
	}
	// Deleted after the loop because theBareAD belongs to a view of this server and is read in the
	// table.
	delete theNoDirectory;
}

// Flags are numbered from 1. Flag 4 reads as false on a zone scope even after it was set, while
// flag 5 comes back as set.
TEST_F(DNSCacheTest, AccessFlagFourAndEnablingRules)
{
	aOn1->setAccessFlags(true, true, true, true, true, true);
	EXPECT_TRUE(aOn1->getAccessFlag(4));
	scoped->setAccessFlags(true, true, true, true, true, true);
	EXPECT_FALSE(scoped->getAccessFlag(4));
	EXPECT_TRUE(scoped->getAccessFlag(5));

	// aOn3 is the first a.com instance and a slave follows it; b.com has only masters after it.
	EXPECT_FALSE(aOn3->supportsEnableDisableZone());
	EXPECT_TRUE(scoped->supportsEnableDisableZone());
	EXPECT_TRUE(b->supportsEnableDisableZone());
	EXPECT_FALSE(ad[0]->supportsEnableDisableZone()); // not BIND 9
	EXPECT_FALSE(temporary->supportsEnableDisableZone()); // not on the server yet
	// Clears the third flag alone. b.com. supported enabling just before, so this flag is what
	// takes the support away.
	b->setAccessFlags(true, true, false, true, true, true);
	EXPECT_FALSE(b->supportsEnableDisableZone());
	EXPECT_TRUE(aOn3->hasNonMasterInstance());
	// b.com. stands first among its instances and is followed by its zone scope; the a.com.
	// instances have no scopes.
	EXPECT_TRUE(b->isRepresentativeZoneWithScopes());
	EXPECT_FALSE(aOn3->isRepresentativeZoneWithScopes());
}

TEST_F(DNSCacheTest, ViewsByNameIgnoreCase)
{
	const size_t theViews = 2;
	// A name that differs only in case finds the existing view, and the new ID 999 creates no
	// second one. The list below still has two views.
	EXPECT_EQ(ns1->getOrCreateView("INTERNAL", 999), ns1Internal);
	std::vector<xwView*> theList;
	ns1->getViews(theList, false);
	EXPECT_EQ(theList.size(), theViews);
	EXPECT_EQ(ns1->getView(""), ns1Default);
	EXPECT_EQ(ns1->getView("intern"), nullptr);
	EXPECT_EQ(ns1Default->getName(true), "<default>");
	EXPECT_EQ(ns1Default->getName(false), "");
	// The flag says whether the unnamed view is written as "<default>" or as an empty string; both
	// directions of the lookup have to use the same setting.
	EXPECT_EQ(xwView::lookupNameIndex("<default>", true), ns1Default->getNameIndex());
	EXPECT_EQ(xwView::lookupViewName(ns1Default->getNameIndex(), true), "<default>");
	EXPECT_EQ(xwView::lookupNameIndex("INTERNAL", false), ns1Internal->getNameIndex());
	// Views on different servers share a name index when their names are equal without regard to
	// case, here "Internal" and "internal".
	EXPECT_EQ(ns3Internal->getNameIndex(), ns1Internal->getNameIndex());
	EXPECT_EQ(xwView::getRealViewName("<DEFAULT>"), "");
	EXPECT_EQ(xwView::getDisplayViewName(""), "<default>");
	EXPECT_EQ(ns1Internal->getFullName(), "internal on ns1.example.com.");
	EXPECT_EQ(ns1Default->getFullName(), "ns1.example.com.");
	std::vector<std::string> theNames;
	EXPECT_TRUE(xwView::getViewNames(theNames, true));
	// The list of names keeps both spellings apart, although they share one name index.
	EXPECT_EQ(theNames, (std::vector<std::string>{"<default>", "Internal", "internal"}));
	EXPECT_TRUE(gConfig.hasViews());
	EXPECT_EQ(ns1Default->findZoneByName("A.COM."), aOn1);
	EXPECT_EQ(gConfig.getViewByID(104), ns3Internal);
}
