/*
 * Checks zone helpers against a cache of DNS servers, views and zones that the DNSCacheTest
 * fixture fills. The first tests call the helpers on small hand-made lists. The CheckboxTreeTest
 * tests follow a round trip: zoneListToCheckboxTree turns zones into rows that carry zone IDs, and
 * checkboxTreeToZoneList looks the checked IDs up in gConfig again. Expected lists are compared
 * element by element, so order counts as much as content. Server states and the work set are
 * shared state that has to be set before the call that reads it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "client/engine/xwDNSFixture.h"
#include "client/support/xwTestApplication.h"
#include "controllers/xwManagerWindow.h"
#include "controllers/xwTree.h"
#include "support/qvAssertionCapture.h"
#include "engine/xwNameIDEntry.h"
#include "engine/xwZoneFilter.h"
#include "engine/xwZoneUtil.h"

using namespace xwtest;

TEST_F(DNSCacheTest, ContainsMultipleZones)
{
	EXPECT_FALSE(xwZoneUtil::containsMultipleZones({}));
	EXPECT_FALSE(xwZoneUtil::containsMultipleZones({aOn1}));
	EXPECT_FALSE(xwZoneUtil::containsMultipleZones({aOn1, aOn2, aOn3}));
	EXPECT_TRUE(xwZoneUtil::containsMultipleZones({aOn1, b}));
}

TEST_F(DNSCacheTest, BestADInstanceWhenOnlyTheLastControllerIsReachable)
{
	auto theReach = [this](bool in1, bool in2, bool in3) {
		const bool theFlags[] = {in1, in2, in3};
		xwServer* const theDCs[] = {dc1, dc2, dc3};
		for (int i = 0; i < 3; ++i)
			theDCs[i]->update(theDCs[i]->getName(), "", theDCs[i]->getAddress(), qvIPv6(), qvPlatform(0),
			                  theFlags[i] ? serverState_ok : serverState_unknown, "", 53, voskNameServerType_win,
			                  voskNameServerSubType_win2016, "", "ad.example", "", true, true, true, true, true, true,
			                  true, true, true, true);
	};
	// Only dc3 answers now, so whichever of the three copies is passed in, the result is ad[2]. A
	// zone outside that group comes back unchanged, and null gives null.
	theReach(false, false, true);
	for (xwZone* theZone : ad)
		EXPECT_EQ(xwZoneUtil::getBestADInstance(theZone), ad[2]);
	EXPECT_EQ(xwZoneUtil::getBestADInstance(aOn1), aOn1);
	EXPECT_EQ(xwZoneUtil::getBestADInstance(nullptr), nullptr);

	struct stripCase
	{
		bool itsReach3;
		bool itsKeep;
		un32 itsFilter;
		std::vector<xwZone*> itsExpected;
	};
	// stripADReplicants reduces the three copies to the reachable one and leaves aOn1 alone. With
	// no controller reachable, itsKeep decides: false removes all three copies, true keeps the
	// first, ad[0]. The filter value 31 removes the copies even though dc3 answers; kNoObjectID
	// sets no filter.
	const stripCase theCases[] = {
	    {true, false, kNoObjectID, {aOn1, ad[2]}},
	    {true, true, kNoObjectID, {aOn1, ad[2]}},
	    {false, false, kNoObjectID, {aOn1}},
	    {false, true, kNoObjectID, {aOn1, ad[0]}},
	    {true, false, 31, {aOn1}},
	};
	for (const stripCase& theCase : theCases)
	{
		SCOPED_TRACE(std::to_string(theCase.itsReach3) + std::to_string(theCase.itsKeep));
		theReach(false, false, theCase.itsReach3);
		std::vector<xwZone*> theZones = {aOn1, ad[0], ad[1], ad[2]};
		xwZoneUtil::stripADReplicants(theZones, theCase.itsKeep, theCase.itsFilter);
		EXPECT_EQ(theZones, theCase.itsExpected);
	}
}

TEST_F(DNSCacheTest, ZoneFilters)
{
	struct filterCase
	{
		const char* itsName;
		xwZoneFilter* itsFilter;
		std::vector<xwZone*> itsExpected;
	};
	xwZoneFilterMastersOnly theExisting(true, false), theAnyMaster(false, false);
	xwZoneFilterByView theInternal(ns1Internal->getNameIndex());
	xwZoneFilterInstancesOfZone theInstances(aOn1);
	xwZoneFilterByCmdlineParam theCmdline(ns2, true, false, false);
	xwZoneFilterCanAddToReplicationGroup theReplication({b});
	// The lists are in the order getZones returns, which puts aOn3 before aOn1. aOn2 is absent
	// from the master lists but appears among the instances of a.com, so that filter does not ask
	// for masters. For the replication group, b, the zone passed in, is left out, and so are
	// scoped and temporary.
	const filterCase theCases[] = {
	    {"existing masters", &theExisting, {aOn3, aOn1, ad[0], ad[1], ad[2], b, scoped}},
	    {"masters", &theAnyMaster, {aOn3, aOn1, ad[0], ad[1], ad[2], b, scoped, temporary}},
	    {"views named internal", &theInternal, {aOn3}},
	    {"instances of a.com in unnamed views", &theInstances, {aOn1, aOn2}},
	    {"masters on ns2", &theCmdline, {temporary}},
	    {"can join a replication group", &theReplication, {aOn3, aOn1, ad[0], ad[1], ad[2]}},
	};
	for (const filterCase& theCase : theCases)
	{
		SCOPED_TRACE(theCase.itsName);
		std::vector<xwZone*> theZones;
		gConfig.getZones(theZones, theCase.itsFilter, false);
		EXPECT_EQ(theZones, theCase.itsExpected);
		// getZones leaves the filter pointing at the caller's vector, so the pointer is compared
		// while theZones still exists.
		EXPECT_EQ(theCase.itsFilter->itsOutput, &theZones);
	}
}

TEST(ZoneUtil, LegalScopeNames)
{
	// A dot is legal between two labels, as in a.b, but not at the end or alone. Blanks, asterisks
	// and the empty text are refused.
	const std::pair<const char*, bool> theCases[] = {
	    {"", false},       {"east.", false}, {"east", true},      {"East_1.a-b", true},
	    {"east west", false}, {"east*", false}, {".", false},       {"a.b", true},
	};
	for (const auto& [theText, theLegal] : theCases)
		EXPECT_EQ(xwZoneUtil::isLegalDNSScopeName(theText), theLegal) << theText;
}

TEST(ZoneUtil, NameIDEntryOrders)
{
	std::vector<xwNameIDEntry> theEntries = {{3, "b net"}, {1, "A"}, {2, "ccc (x)"}};
	std::stable_sort(theEntries.begin(), theEntries.end(), xwNameIDEntry::sortByNameLength());
	EXPECT_EQ(theEntries[0].itsID, 2u);
	std::sort(theEntries.begin(), theEntries.end(), xwNameIDEntry::sortByName());
	EXPECT_EQ(theEntries[0].itsID, 1u);
	std::sort(theEntries.begin(), theEntries.end(), xwNameIDEntry::sortByID());
	EXPECT_EQ(theEntries[2].itsID, 3u);
	EXPECT_EQ(getRealZoneNameLength("b net"), 1u);
}

namespace
{
// The rows of a check-box tree, depth first: the text, with "+" in front of a checked row and
// two blanks per level.
std::vector<std::string> checkboxRows(const xwTree& inTree)
{
	std::vector<std::string> theRows;
	// An explicit stack replaces recursion. Roots and children are pushed last to first, so the
	// first one lies on top and the rows come out in display order.
	std::vector<std::pair<const xwTree::node*, unsigned>> theStack;
	for (auto iter = inTree.getRootNodes().rbegin(); iter != inTree.getRootNodes().rend(); ++iter)
		theStack.push_back({*iter, 0});
	while (!theStack.empty() && theRows.size() < 100)
	{
		// A copy, not a reference, because pop_back destroys the stack entry.
		const auto [theNode, theLevel] = theStack.back();
		theStack.pop_back();
		theRows.push_back(std::string(2 * theLevel, ' ') + (theNode->checkState ? "+" : "") + theNode->text);
		for (auto iter = theNode->children.rbegin(); iter != theNode->children.rend(); ++iter)
			theStack.push_back({*iter, theLevel + 1});
	}
	return theRows;
}

// Four instances of t.com. with IDs of their own: ns1 (5), NS2 (3, slave), ns3's view "Internal"
// and ns3 with the zone scope "West".
class CheckboxTreeTest : public DNSCacheTest
{
protected:
	void SetUp() override
	{
		// The servers and views passed to makeZone come from the base class, so it runs first.
		// T.com. on NS2 counts as an instance of t.com. in spite of its capital letter.
		DNSCacheTest::SetUp();
		t1 = makeZone(ns1Default, "t.com.", 40);
		t2 = makeZone(ns2Default, "T.com.", 41, zt_slave);
		t3 = makeZone(ns3Internal, "t.com.", 42);
		t4 = makeZone(ns3Default, "t.com.", 43, zt_master, false, "West");
	}
	xwZone *t1, *t2, *t3, *t4;
};

bool skipServer(xwZone* inZone, void* inUserData)
{
	// True keeps an instance. inUserData is the server to leave out, so passing ns3 drops the rows
	// on ns3.
	return inZone->getServer() != static_cast<xwServer*>(inUserData);
}
}

TEST_F(CheckboxTreeTest, OneZoneIsAFlatListOfItsInstances)
{
	xwTree theTree("zones");
	EXPECT_FALSE(xwZoneUtil::zoneListToCheckboxTree({t1}, &theTree, 0xFFFFFFFF, 0xFFFFFFFF, "", false, nullptr, nullptr));
	EXPECT_EQ(theTree.getType(), xwTree::type_list);
	EXPECT_EQ(theTree.getDisplayOption(), 1u);
	// In the cache's name order, the slave last.
	EXPECT_EQ(checkboxRows(theTree), (std::vector<std::string>{"+ns3.example.com.\tInternal\t\tMaster",
	                                                           "+ns3.example.com.\t<default>\tWest\tMaster",
	                                                           "+ns1.example.com.\t<default>\t\tMaster",
	                                                           "+NS2.example.com.\t<default>\t\tSlave"}));
	ASSERT_EQ(theTree.getRootNodes().size(), 4u);
	// A row stores the zone's ID in its user data, not a zone pointer. 42 is t3, the first row;
	// reading back finds the zone through this number.
	EXPECT_EQ(theTree.getRootNodes()[0]->userData, reinterpret_cast<void*>(std::uintptr_t(42)));
}

TEST_F(CheckboxTreeTest, TheZoneScopeWinsOverServerAndView)
{
	struct checkCase
	{
		un32 itsServerID;
		bool itsByView;
		std::string itsScope;
		std::vector<xwZone*> itsChecked;
	};
	// A scope name, compared without letter case, decides alone: with server 5 and scope west the
	// checked row is t4 on ns3, not t1 on ns1. An unknown scope such as north checks nothing, even
	// with a server given. Without a scope the server decides, then the view.
	const checkCase theCases[] = {
	    {0xFFFFFFFF, false, "", {t3, t4, t1, t2}},
	    {5, false, "", {t1}},
	    {3, false, "", {t2}},
	    {0xFFFFFFFF, true, "", {t3}},
	    {5, true, "", {t1}}, // the server before the view
	    {5, true, "west", {t4}},
	    {0xFFFFFFFF, false, "WEST", {t4}},
	    {4, false, "north", {}},
	    {77, false, "", {}},
	};
	for (const checkCase& theCase : theCases)
	{
		SCOPED_TRACE(std::to_string(theCase.itsServerID) + " " + std::to_string(theCase.itsByView) + " " + theCase.itsScope);
		xwTree theTree("zones");
		const un32 theView = theCase.itsByView ? ns3Internal->getNameIndex() : 0xFFFFFFFF;
		xwZoneUtil::zoneListToCheckboxTree({t1}, &theTree, theCase.itsServerID, theView, theCase.itsScope, false,
		                                   nullptr, nullptr);
		// Starts with an unrelated zone, to show that reading back replaces the list instead of
		// extending it.
		std::vector<xwZone*> theZones = {b};
		EXPECT_EQ(xwZoneUtil::checkboxTreeToZoneList(&theTree, theZones), !theCase.itsChecked.empty());
		EXPECT_EQ(theZones, theCase.itsChecked);
	}
}

TEST_F(CheckboxTreeTest, SeveralZonesAreATreeOfNames)
{
	xwTree theTree("zones");
	// Two instances of one zone name one zone, but still make a tree.
	EXPECT_FALSE(xwZoneUtil::zoneListToCheckboxTree({t2, t1}, &theTree, 4, 0xFFFFFFFF, "", false, nullptr, nullptr));
	EXPECT_EQ(theTree.getType(), xwTree::type_tree);
	EXPECT_EQ(theTree.getDisplayOption(), 2u);
	ASSERT_EQ(theTree.getRootNodes().size(), 1u);
	EXPECT_EQ(theTree.getRootNodes()[0]->text, "T.com.");
	EXPECT_TRUE(theTree.getRootNodes()[0]->expanded);
	EXPECT_EQ(theTree.getRootNodes()[0]->children.size(), 4u);

	// The directory-integrated zone is one row however many controllers hold it; a name whose
	// instances are all filtered out leaves no node.
	EXPECT_TRUE(xwZoneUtil::zoneListToCheckboxTree({ad[1], t1, ad[0]}, &theTree, 8, 0xFFFFFFFF, "", false, skipServer, ns3));
	// The tree is filled a second time and shows no rows from the first call. Server 8 checks the
	// directory-integrated row because one of the zone's controllers has that ID.
	EXPECT_EQ(checkboxRows(theTree), (std::vector<std::string>{"ad.example.", "  +AD Integrated\t<default>\t\tMaster",
	                                                           "t.com.", "  ns1.example.com.\t<default>\t\tMaster",
	                                                           "  NS2.example.com.\t<default>\t\tSlave"}));
	std::vector<xwZone*> theZones;
	EXPECT_TRUE(xwZoneUtil::checkboxTreeToZoneList(&theTree, theZones));
	EXPECT_EQ(theZones, (std::vector<xwZone*>{gConfig.getZoneByID(30)}));

	// Without the first controller the second one makes the row; a filtered instance does not
	// check it.
	EXPECT_TRUE(xwZoneUtil::zoneListToCheckboxTree({ad[0], t1}, &theTree, 8, 0xFFFFFFFF, "", false, skipServer, dc1));
	// With dc1 left out, server 8 still checks the row through another controller. With dc2 left
	// out it no longer does, 9 does so through a remaining controller, and 5, which is ns1, does
	// not.
	EXPECT_EQ(checkboxRows(theTree)[1], "  +AD Integrated\t<default>\t\tMaster");
	EXPECT_TRUE(xwZoneUtil::zoneListToCheckboxTree({ad[0], t1}, &theTree, 8, 0xFFFFFFFF, "", false, skipServer, dc2));
	EXPECT_EQ(checkboxRows(theTree)[1], "  AD Integrated\t<default>\t\tMaster");
	EXPECT_TRUE(xwZoneUtil::zoneListToCheckboxTree({ad[0], t1}, &theTree, 9, 0xFFFFFFFF, "", false, skipServer, dc2));
	EXPECT_EQ(checkboxRows(theTree)[1], "  +AD Integrated\t<default>\t\tMaster");
	EXPECT_TRUE(xwZoneUtil::zoneListToCheckboxTree({ad[0], t1}, &theTree, 5, 0xFFFFFFFF, "", false, skipServer, dc2));
	EXPECT_EQ(checkboxRows(theTree)[1], "  AD Integrated\t<default>\t\tMaster");

	// This filter keeps only zones that are not directory-integrated. The result is still true: it
	// depends on the two names passed in, not on the one that remains.
	EXPECT_TRUE(xwZoneUtil::zoneListToCheckboxTree({ad[0], t1}, &theTree, 5, 0xFFFFFFFF, "", false,
	                                               [](xwZone* inZone, void*) { return !inZone->isADIntegrated(); },
	                                               nullptr));
	EXPECT_EQ(checkboxRows(theTree).front(), "t.com.");
	EXPECT_EQ(theTree.getRootNodes().size(), 1u);
}

TEST_F(CheckboxTreeTest, TheWorkSetLimitsTheInstances)
{
	xwManagerWindow* const theManager = app()->getManagerWindow();
	ASSERT_NE(theManager, nullptr);
	// Servers 5 and 4 are ns1 and ns3, so t1, t3 and t4 remain and t2 on NS2 drops out: 3 rows
	// instead of 4.
	theManager->setWorkSet({5, 4});
	xwTree theTree("zones");
	xwZoneUtil::zoneListToCheckboxTree({t1}, &theTree, 0xFFFFFFFF, 0xFFFFFFFF, "", true, nullptr, nullptr);
	const size_t theInWorkSet = theTree.getRootNodes().size();
	xwZoneUtil::zoneListToCheckboxTree({t1}, &theTree, 0xFFFFFFFF, 0xFFFFFFFF, "", false, nullptr, nullptr);
	const size_t theAll = theTree.getRootNodes().size();
	theManager->setWorkSet({});
	EXPECT_EQ(theInWorkSet, 3u);
	EXPECT_EQ(theAll, 4u);
}

TEST_F(CheckboxTreeTest, ReadingBackTakesTheCheckedLeavesOfZonesThatStillExist)
{
	xwTree theTree("zones");
	// The filter drops the zone scope with ID 20, which would otherwise claim the same ID as b. t4
	// is a zone scope too, but its ID is 43, so it stays.
	xwZoneUtil::zoneListToCheckboxTree({t1, b}, &theTree, 0xFFFFFFFF, 0xFFFFFFFF, "", false,
	                                   [](xwZone* inZone, void*) { return !inZone->isZoneScope() || inZone->getZoneID() != 20; },
	                                   nullptr);
	ASSERT_EQ(theTree.getRootNodes().size(), 2u);
	theTree.getRootNodes()[0]->children[2]->checkState = 0; // t1
	theTree.getRootNodes()[1]->checkState = 0;              // a name row is no zone either way
	std::vector<xwZone*> theZones;
	EXPECT_TRUE(xwZoneUtil::checkboxTreeToZoneList(&theTree, theZones));
	EXPECT_EQ(theZones, (std::vector<xwZone*>{t3, t4, t2, b}));

	// The tree still holds ID 43 after the zone is gone. Reading back finds no zone for it, raises
	// an assertion that the capture records, skips the row and goes on with the rest.
	gConfig.removeZone(t4);
	{
		qvAssertionCapture theCapture;
		EXPECT_TRUE(xwZoneUtil::checkboxTreeToZoneList(&theTree, theZones));
		EXPECT_TRUE(theCapture.saw("aZone"));
	}
	EXPECT_EQ(theZones, (std::vector<xwZone*>{t3, t2, b}));

	theTree.doCheckAll(0);
	EXPECT_FALSE(xwZoneUtil::checkboxTreeToZoneList(&theTree, theZones));
	EXPECT_TRUE(theZones.empty());
}

TEST_F(CheckboxTreeTest, OneRowPerZoneID)
{
	// A zone and its zone scope share the zone ID.
	xwTree theTree("zones");
	// The capture has to exist before the call that raises the assertion. The expected text
	// contains __null because GCC and Clang define NULL as that word. Both rows are created all
	// the same.
	qvAssertionCapture theCapture;
	xwZoneUtil::zoneListToCheckboxTree({b}, &theTree, 0xFFFFFFFF, 0xFFFFFFFF, "", false, nullptr, nullptr);
	EXPECT_TRUE(theCapture.saw("zoneIDToNodeMap[curZone->getZoneID()] == __null"));
	EXPECT_EQ(theTree.getRootNodes().size(), 2u);
}
