#include <gtest/gtest.h>

#include "client/engine/xwDNSFixture.h"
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
		EXPECT_EQ(theCase.itsFilter->itsOutput, &theZones);
	}
}

TEST(ZoneUtil, LegalScopeNames)
{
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
