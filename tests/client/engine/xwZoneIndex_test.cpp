/*
 * Checks the cache's zone indexes, one sorted by zone ID and server ID and one by name, together
 * with the links between instances of the same name. The fixture supplies the starting zones; the
 * tests then add, remove and re-key zones through gConfig and look at the lookups, counts and
 * links that result. Deleting a server or clearing the cache must leave no trace of its zones in
 * either index. The last test repeats such changes at random and compares the cache with a plain
 * list after the changes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>

#include "client/engine/xwDNSFixture.h"
#include "client/support/xwTestApplication.h"
#include "engine/xwZoneFilter.h"
#include "support/qvAssertionCapture.h"

using namespace xwtest;

namespace
{
// The a.com instances in the cache's name order.
std::vector<xwZone*> instancesOf(const char* inName)
{
	std::vector<xwZone*> theZones;
	gConfig.findZonesByName(inName, &theZones, 0);
	return theZones;
}

// Takes the full list of instances of one name in the expected order. The first must have no
// predecessor and the last no successor, so a link that leads on to another name fails as well.
void expectLinked(const std::vector<xwZone*>& inZones)
{
	for (size_t i = 0; i < inZones.size(); ++i)
	{
		SCOPED_TRACE(i);
		EXPECT_EQ(inZones[i]->getPrevInstance(), i == 0 ? nullptr : inZones[i - 1]);
		EXPECT_EQ(inZones[i]->getNextInstance(), i + 1 == inZones.size() ? nullptr : inZones[i + 1]);
	}
}
}

TEST_F(DNSCacheTest, SameNameLinks)
{
	std::vector<xwZone*> theA = instancesOf("a.com.");
	// Masters come before slaves and then the lower server ID comes first: server 4, server 5, and
	// last the slave on server 3, although its ID is the lowest.
	ASSERT_EQ(theA, (std::vector<xwZone*>{aOn3, aOn1, aOn2}));
	expectLinked(theA);
	expectLinked(instancesOf("b.com."));
	// a.com. precedes b.com. in the name order, but links do not cross from one name to another.
	EXPECT_EQ(b->getPrevInstance(), nullptr);

	// Removes the middle instance first, which has to join its two neighbours, and then the last
	// one, which has to leave a null successor.
	gConfig.removeZone(aOn1);
	expectLinked({aOn3, aOn2});
	gConfig.removeZone(aOn2);
	expectLinked({aOn3});
	// The fixture makes nine zones, and two are gone.
	EXPECT_EQ(gConfig.countZones(), 7u);
	EXPECT_FALSE(gConfig.contains(aOn2));
}

TEST_F(DNSCacheTest, LookupsByID)
{
	EXPECT_EQ(gConfig.getZoneByID(10), aOn2); // server 3 before server 5
	std::vector<xwZone*> theZones;
	EXPECT_TRUE(gConfig.getZonesByID(10, theZones));
	EXPECT_EQ(theZones, (std::vector<xwZone*>{aOn2, aOn1}));
	// The list is reused without being emptied, so the lookup has to replace its content. A miss,
	// as for ID 12, returns false and leaves it empty.
	EXPECT_TRUE(gConfig.getZonesByID(30, theZones));
	EXPECT_EQ(theZones, ad);
	EXPECT_FALSE(gConfig.getZonesByID(12, theZones));
	EXPECT_TRUE(theZones.empty());
	EXPECT_EQ(gConfig.getZoneByID(12), nullptr);

	// kNoObjectID as the server ID accepts an instance on any server, so only the zone ID of the
	// result is fixed.
	const auto theAny = gConfig.findZoneInIndex(30, kNoObjectID, true);
	ASSERT_NE(theAny, gConfig.zoneIndexEnd());
	EXPECT_EQ((*theAny)->getZoneID(), 30u);
	const auto theExact = gConfig.findZoneInIndex(30, 8, true);
	ASSERT_NE(theExact, gConfig.zoneIndexEnd());
	EXPECT_EQ(&**theExact, ad[1]);
	// Zone 30 has instances on servers 7, 8 and 9. The search for server 6 must report the end and
	// not the next higher key (30, 7).
	EXPECT_EQ(gConfig.findZoneInIndex(30, 6, true), gConfig.zoneIndexEnd());

	// The walk by position is in ID order.
	un32 thePrevious = 0;
	for (un32 n = 0; n < gConfig.countZones(); ++n)
	{
		// Equal neighbours are allowed because instances on several servers share a zone ID.
		EXPECT_GE(gConfig.getNthZone(n)->getZoneID(), thePrevious);
		thePrevious = gConfig.getNthZone(n)->getZoneID();
	}
}

TEST_F(DNSCacheTest, TemporaryIDsCountDown)
{
	EXPECT_EQ(temporary->getZoneID(), 0xFFFFFFFFu);
	xwZone* const theSecond = makeZone(ns2Default, "new2.com.", gConfig.getNextFakeZoneID());
	EXPECT_EQ(theSecond->getZoneID(), 0xFFFFFFFEu);
	// One below the lowest temporary ID in use. The call itself reserves nothing: once the second
	// zone moves to ID 50, the same function gives 0xFFFFFFFE again.
	EXPECT_EQ(gConfig.getNextFakeZoneID(), 0xFFFFFFFDu);

	gConfig.updateZoneID(theSecond, 50);
	EXPECT_EQ(gConfig.getZoneByID(50), theSecond);
	EXPECT_EQ(gConfig.getZoneByID(0xFFFFFFFE), nullptr);
	EXPECT_EQ(gConfig.getNextFakeZoneID(), 0xFFFFFFFEu);
	// The slave of a.com joins zone 10 on its server.
	gConfig.updateZoneID(temporary, 5);
	std::vector<xwZone*> theZones;
	gConfig.getZonesByID(5, theZones);
	EXPECT_EQ(theZones, (std::vector<xwZone*>{temporary}));

	gConfig.clear();
	EXPECT_EQ(gConfig.getNextFakeZoneID(), 0xFFFFFFFFu);
}

TEST_F(DNSCacheTest, LookupsByName)
{
	struct nameCase
	{
		un32 itsExclude;
		std::vector<xwZone*> itsExpected;
	};
	// The mask leaves instances out: 4 drops the slave, 2 the two masters and 6 all three. Bit 1
	// concerns directory-integrated zones, so it changes nothing for a.com.
	const nameCase theCases[] = {
	    {0, {aOn3, aOn1, aOn2}}, {4, {aOn3, aOn1}}, {2, {aOn2}}, {6, {}}, {1, {aOn3, aOn1, aOn2}},
	};
	for (const nameCase& theCase : theCases)
	{
		SCOPED_TRACE(theCase.itsExclude);
		std::vector<xwZone*> theZones;
		xwZone* const theFirst = gConfig.findZonesByName("A.COM.", &theZones, theCase.itsExclude);
		EXPECT_EQ(theZones, theCase.itsExpected);
		EXPECT_EQ(theFirst, theCase.itsExpected.empty() ? nullptr : theCase.itsExpected.front());
		// The list is optional, and the first match returned must not depend on it.
		EXPECT_EQ(gConfig.findZonesByName("a.com.", nullptr, theCase.itsExclude), theFirst);
	}
	EXPECT_EQ(gConfig.findZonesByName("ad.example.", nullptr, 1), nullptr);
	// These zones are masters too, yet mask 2 keeps them: it drops masters that are not
	// directory-integrated.
	EXPECT_EQ(gConfig.findZonesByName("ad.example.", nullptr, 2), ad[0]);

	EXPECT_EQ(gConfig.findZone("a.com.", ns1, ""), aOn1);
	// The view name is matched without regard to case, but the zone scope is matched exactly, as
	// the lookups with "east" and "EAST" show.
	EXPECT_EQ(gConfig.findZone("a.com.", ns3, "INTERNAL"), aOn3);
	EXPECT_EQ(gConfig.findZone("a.com.", ns1, "external"), nullptr);
	EXPECT_EQ(gConfig.findZone("b.com.", ns1, "", "east"), scoped);
	EXPECT_EQ(gConfig.findZone("b.com.", ns1, "", "EAST"), nullptr);
	EXPECT_EQ(gConfig.findZone("b.com.", ns1, "", ""), b);
	EXPECT_EQ(gConfig.findZone("c.com.", ns1, ""), nullptr);
	EXPECT_EQ(gConfig.findZone("a.com.", nullptr, ""), nullptr);
}

TEST_F(DNSCacheTest, ZoneScopesDifferingInCaseAreTwoInstances)
{
	xwZone* const theUpper = makeZone(ns1Default, "b.com.", 20, zt_master, false, "EAST");
	// b.com. itself, "east" and "EAST": zone names ignore case, but scope names do not, so the new
	// zone is no duplicate.
	EXPECT_EQ(instancesOf("b.com.").size(), 3u);
	EXPECT_EQ(gConfig.findZone("b.com.", ns1, "", "EAST"), theUpper);
	EXPECT_EQ(gConfig.findZone("b.com.", ns1, "", "east"), scoped);
	expectLinked(instancesOf("b.com."));
}

TEST_F(DNSCacheTest, CountsAndListsOfZones)
{
	makeZone(ns2Default, "d.com.", 60, zt_delegationOnly);
	makeZone(ns2Default, "h.com.", 61, zt_hint);
	makeZone(ns2Default, "f.com.", 62, zt_forward);
	makeZone(ns2Default, "s.com.", 63, zt_stub);
	un32 theMaster, theSlave, theStub, theForward, theHint;
	{
		// A null server raises an assertion, which is captured here so that its text can be
		// checked. The count still runs, over the zones of all servers.
		qvAssertionCapture theCapture;
		gConfig.countZonesOnServer(nullptr, theMaster, theSlave, theStub, theForward, theHint);
		EXPECT_TRUE(theCapture.saw("false"));
	}
	// Seven masters from the fixture plus the temporary zone give 8. There are 13 zones but the
	// counts add up to 12, as the delegation-only zone falls under none of the five.
	EXPECT_EQ(std::vector<un32>({theMaster, theSlave, theStub, theForward, theHint}),
	          std::vector<un32>({8, 1, 1, 1, 1}));
	gConfig.countZonesOnServer(ns2, theMaster, theSlave, theStub, theForward, theHint);
	EXPECT_EQ(std::vector<un32>({theMaster, theSlave, theStub, theForward, theHint}),
	          std::vector<un32>({1, 1, 1, 1, 1}));

	std::vector<xwZone*> theZones;
	xwZoneFilterByServer theFilter(ns2);
	// The last argument puts the type rank before the name. The filtered list has six entries,
	// because it includes the delegation-only zone that the counts leave out.
	EXPECT_EQ(gConfig.getZones(theZones, &theFilter, true), 6u);
	std::vector<qvZoneType> theTypes;
	for (const xwZone* theZone : theZones)
		theTypes.push_back(theZone->getType());
	EXPECT_EQ(theTypes, (std::vector<qvZoneType>{zt_master, zt_delegationOnly, zt_forward, zt_hint, zt_stub, zt_slave}));
	EXPECT_EQ(gConfig.getZones(theZones, nullptr, false), gConfig.countZones());
	EXPECT_EQ(theZones.front(), aOn3); // name order without the type flag
}

TEST_F(DNSCacheTest, ServersStaySortedAndLeaveWithTheirZones)
{
	xwServer* const theMiddle = makeServer(70, "Mid.example.");
	std::vector<std::string> theNames;
	for (un32 i = 0; i < gConfig.countServers(); ++i)
		theNames.push_back(gConfig.getNthServer(i)->getName());
	// The order ignores case: "Mid" falls between dc3 and ns1, and "NS2" between ns1 and ns3. A
	// comparison by character code would put both capitals first.
	EXPECT_EQ(theNames, (std::vector<std::string>{"dc1.ad.example.", "dc2.ad.example.", "dc3.ad.example.",
	                                              "Mid.example.", "ns1.example.com.", "NS2.example.com.",
	                                              "ns3.example.com."}));
	EXPECT_EQ(gConfig.getNthServer(99), nullptr);
	EXPECT_EQ(gConfig.findServerByName("MID.EXAMPLE."), theMiddle);
	EXPECT_EQ(gConfig.findServerByID(kNoObjectID), nullptr);
	delete theMiddle;
	EXPECT_FALSE(gConfig.contains(theMiddle));

	const un32 theBefore = gConfig.countZones();
	delete ns1; // a.com, b.com and its zone scope go with it
	EXPECT_EQ(gConfig.countZones(), theBefore - 3);
	EXPECT_EQ(gConfig.findServerByID(5), nullptr);
	expectLinked(instancesOf("a.com."));
	EXPECT_EQ(instancesOf("a.com."), (std::vector<xwZone*>{aOn3, aOn2}));
	EXPECT_TRUE(instancesOf("b.com.").empty());
	// Zone 10 still has its instance on ns2, whereas both instances of zone 20 were on ns1 and
	// went with it.
	EXPECT_EQ(gConfig.getZoneByID(10), aOn2);
	EXPECT_EQ(gConfig.getZoneByID(20), nullptr);
}

TEST_F(DNSCacheTest, ClearEmptiesTheDNSPartWithOneNotification)
{
	Receiver* const theReceiver = makeWindow(app());
	gConfig.addToZoneReplicationGroupMemberRegistry("g", 10);
	gConfig.itsZoneReplicationGroups.push_back(xwZoneReplicationGroup("g", qvObjReference(objectType_zoneReplicationGroup, 1)));
	gConfig.setMissingDNSZones({1, 2});
	// Drops what the setup above has sent, so that the check below sees only the notifications
	// caused by the clearing.
	theReceiver->itsReceived.clear();
	{
		// Held back, so that the manager window (which consumes the missing IDs on a change) has
		// not yet seen it when they are looked at.
		xwConfiguration::qvStBatchModifyMode theBatch(xwConfiguration::change_servers);
		gConfig.clear();
		std::set<un32> theServers, theZones;
		EXPECT_TRUE(gConfig.getMissingDNSServerAndZones(theServers, theZones)); // left for the next reload
	}
	// Read after the batch has ended, since notifications are held back until then. Servers, zones
	// and groups all vanish, yet one message arrives.
	EXPECT_EQ(theReceiver->dataOf(xwConfiguration::kChangeNotification), (std::vector<un32>{1}));
	EXPECT_EQ(gConfig.countServers(), 0u);
	EXPECT_EQ(gConfig.countZones(), 0u);
	EXPECT_TRUE(gConfig.getZoneOrderedIndex().empty());
	EXPECT_EQ(gConfig.getZoneByID(10), nullptr);
	EXPECT_TRUE(gConfig.itsZoneReplicationGroupMembers.empty());
	EXPECT_TRUE(gConfig.itsZoneReplicationGroups.empty());
	// clear leaves the missing IDs in place, so they have to be removed here to keep them out of
	// later tests.
	gConfig.clearMissingDNSServerAndZones();
	EXPECT_FALSE(gConfig.isInBatchModifyMode());
	theReceiver->attemptClose(false);
	drainMessages();
}

TEST_F(DNSCacheTest, ReplicationGroupRegistry)
{
	// Added as 12 and then 10, but returned in ascending order. Group names are matched exactly,
	// and an unknown name such as "G" empties the list.
	gConfig.addToZoneReplicationGroupMemberRegistry("g", 12);
	gConfig.addToZoneReplicationGroupMemberRegistry("g", 10);
	std::vector<un32> theIDs;
	gConfig.getZoneReplicationGroupMembers("g", theIDs);
	EXPECT_EQ(theIDs, (std::vector<un32>{10, 12}));
	gConfig.getZoneReplicationGroupMembers("G", theIDs);
	EXPECT_TRUE(theIDs.empty());
	xwZoneReplicationGroup theGroup;
	gConfig.itsZoneReplicationGroups.push_back(xwZoneReplicationGroup("g", qvObjReference(objectType_zoneReplicationGroup, 4)));
	EXPECT_TRUE(gConfig.getZoneReplicationGroup(4, theGroup));
	EXPECT_TRUE(gConfig.getZoneReplicationGroup("g", theGroup));
	EXPECT_FALSE(gConfig.getZoneReplicationGroup("G", theGroup));
}

// A seeded random run of additions, removals and re-keyings, checked after every step against a
// plain model of which instances exist.
TEST_F(DNSCacheTest, ChurnKeepsTheIndexesConsistent)
{
	// The fixed seed makes each run take the same steps, so a failing step number can be
	// reproduced.
	std::mt19937 theRandom(23);
	std::vector<xwView*> theViews = {ns1Default, ns1Internal, ns2Default, ns3Default, ns3Internal};
	// Two spellings of a.com. make instances that must be linked as one name, while "east" and
	// "East" below must stay separate scopes.
	const char* const kNames[] = {"a.com.", "A.COM.", "b.com.", "c.org.", "1.10.in-addr.arpa."};
	const char* const kScopes[] = {"", "", "east", "East", "west"};
	std::vector<xwZone*> theModel;
	// The model starts with the fixture's zones, so these are removed and re-keyed as well.
	gConfig.getZones(theModel, nullptr, false);
	for (int theStep = 0; theStep < 3000; ++theStep)
	{
		// Values 0 to 4 add a zone, 5 to 7 remove one, and 8 and 9 change an ID. An empty model
		// forces an addition, since the other two choose an element modulo its size.
		const unsigned theAction = theRandom() % 10;
		if (theAction < 5 || theModel.empty())
		{
			xwView* const theView = theViews[theRandom() % theViews.size()];
			const std::string theName = kNames[theRandom() % 5];
			const std::string theScope = kScopes[theRandom() % 5];
			const qvZoneType theType = qvZoneType(theRandom() % 2);
			if (gConfig.findZone(theName, theView->getServer(), theView->getName(false), theScope.c_str()))
				continue; // the same instance twice is refused
			// About one zone in four gets a temporary ID. The rest share 0 to 19, a range small
			// enough to make equal IDs on one server common.
			const un32 theID = theRandom() % 4 == 0 ? gConfig.getNextFakeZoneID() : theRandom() % 20;
			theModel.push_back(makeZone(theView, theName, theID, theType, false, theScope));
		}
		else if (theAction < 8)
		{
			const size_t theIndex = theRandom() % theModel.size();
			gConfig.removeZone(theModel[theIndex]);
			theModel.erase(theModel.begin() + theIndex);
		}
		else
			gConfig.updateZoneID(theModel[theRandom() % theModel.size()], theRandom() % 20);

		ASSERT_EQ(gConfig.countZones(), theModel.size());
		// The ID index: every instance once, sorted by (zone ID, server ID).
		std::vector<std::pair<un32, un32>> theKeys;
		std::vector<xwZone*> theByID;
		for (un32 n = 0; n < gConfig.countZones(); ++n)
		{
			xwZone* const theZone = gConfig.getNthZone(n);
			theByID.push_back(theZone);
			theKeys.push_back({theZone->getZoneID(), theZone->getServer()->getID()});
		}
		// Equal pairs pass this check, because zones on one server may share an ID.
		ASSERT_TRUE(std::is_sorted(theKeys.begin(), theKeys.end())) << theStep;
		// Sorting by pointer has no meaning of its own; it lets the two lists be compared as sets,
		// so a lost or doubled entry shows up.
		std::vector<xwZone*> theSorted = theModel;
		std::sort(theSorted.begin(), theSorted.end());
		std::sort(theByID.begin(), theByID.end());
		ASSERT_EQ(theByID, theSorted) << theStep;
		// The name index and the links: the brute-force neighbours in the ordered set.
		const auto& theOrdered = gConfig.getZoneOrderedIndex();
		std::vector<xwZone*> theByName(theOrdered.begin(), theOrdered.end());
		// A copy is sorted, because theByName has to keep the index order for the neighbour check
		// below.
		std::vector<xwZone*> theNameSorted = theByName;
		std::sort(theNameSorted.begin(), theNameSorted.end());
		ASSERT_EQ(theNameSorted, theSorted) << theStep;
		for (size_t i = 0; i < theByName.size(); ++i)
		{
			// A neighbour counts only if its lower-case name is equal; otherwise the expected link
			// is null, as at either end of the index.
			xwZone* const thePrev = i > 0 && theByName[i - 1]->getLowerCaseName() == theByName[i]->getLowerCaseName()
			                            ? theByName[i - 1]
			                            : nullptr;
			xwZone* const theNext = i + 1 < theByName.size() &&
			                                theByName[i + 1]->getLowerCaseName() == theByName[i]->getLowerCaseName()
			                            ? theByName[i + 1]
			                            : nullptr;
			ASSERT_EQ(theByName[i]->getPrevInstance(), thePrev) << theStep;
			ASSERT_EQ(theByName[i]->getNextInstance(), theNext) << theStep;
		}
		// Each instance is found by its key.
		const xwZone* const theProbe = theModel.empty() ? nullptr : theModel[theRandom() % theModel.size()];
		if (theProbe)
		{
			const auto iter = gConfig.findZoneInIndex(theProbe->getZoneID(), theProbe->getServer()->getID(), true);
			ASSERT_NE(iter, gConfig.zoneIndexEnd());
			// Several zones may have the same zone ID and server ID, so the search may return
			// another one than theProbe. The ID is compared, not the pointer.
			ASSERT_EQ((*iter)->getZoneID(), theProbe->getZoneID());
		}
	}
}
